// Scenes and layers: full-screen nodes sized to the design resolution.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

// A new scene holding one new layer of type T (made as createAutoreleased makes it) named `name`;
// nullptr when the layer does not initialise.
template <typename T>
Scene* createSceneWithLayer(const std::string& name) {
    T* layer = createAutoreleased<T>();
    if (!layer) return nullptr;
    Scene* scene = Scene::create();
    layer->setName(name);
    scene->addChild(layer);
    return scene;
}

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& transform) override;
};

}  // namespace engine
