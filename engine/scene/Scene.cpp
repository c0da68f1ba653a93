// Scenes and layers.
#include "engine/scene/Scene.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {
// Scenes and layers get one shared set-up: the anchor is centred but ignored for positioning, and
// the size comes from the director. LayerColor runs the same set-up through Layer::init(), then
// replaces the size and adds its colour and opacity, which draw() paints as a rectangle.
void fillDesignArea(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint(Vec2(0.5f, 0.5f));
    node.setContentSize(Director::getInstance().getWinSize());
}
}  // namespace

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    fillDesignArea(*this);
    return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    fillDesignArea(*this);
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = Director::getInstance().getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must run before setContentSize(), since it sets the full design size and would overwrite the
    // requested one.
    Layer::init();
    setContentSize(Size(width, height));
    // The alpha goes to the node's opacity, so draw() uses the cascaded value.
    setColor(color.rgb());
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    renderer.fillRect(transform, Rect(0, 0, _contentSize.width, _contentSize.height),
                      Color4B(_displayedColor, _displayedOpacity));
}

}  // namespace engine
