// Scene transitions.
#include "engine/scene/Transition.h"

#include <algorithm>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

// Drives a transition's progress from 0 to 1 over its duration.
class TransitionProgress : public TimedAction {
public:
    // The scene pointer is not retained; the action is run on that same scene by
    // TransitionScene::onEnter().
    TransitionProgress(double seconds, TransitionScene* scene) : TimedAction(seconds), _scene(scene) {}

protected:
    void apply(Node&, float t) override { _scene->setProgress(t); }

private:
    TransitionScene* _scene;
};

}  // namespace

TransitionScene::~TransitionScene() {
    // Either pointer can be unset here, because initWithDuration() refuses a null scene before
    // storing anything.
    if (_inScene) _inScene->release();
    if (_outScene) _outScene->release();
}

// Retains both scenes for the life of the transition. It fails for a null scene and when the
// target is already the running scene; in the second case both references are already held, and
// the destructor gives them back when create() deletes the object.
bool TransitionScene::initWithDuration(double seconds, Scene* scene) {
    if (!scene) return false;
    Scene::init();
    _duration = std::max(0.0, seconds);
    _inScene = scene;
    _inScene->retain();
    _outScene = Director::getInstance().getRunningScene();
    // With nothing running, an empty scene stands in, so the other methods can use _outScene
    // without a null check.
    if (!_outScene) _outScene = Scene::create();
    _outScene->retain();
    return _inScene != _outScene;
}

// Starts the hand-over with event dispatch disabled. The outgoing scene is told its exit has begun
// but stays entered until onExit(), so both scenes are live while they are drawn together.
void TransitionScene::onEnter() {
    Scene::onEnter();
    getEventDispatcher()->setEnabled(false);
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    auto* progress = new TransitionProgress(_duration, this);
    progress->autorelease();
    // The sequence calls finish() only after the progress action has run its whole duration.
    runAction(Sequence::create({progress, CallFunc::create([this]() { finish(); })}));
}

void TransitionScene::finish() { Director::getInstance().replaceScene(_inScene); }

// Completes what onEnter() began: events are enabled again, the outgoing scene leaves, and the
// incoming scene, already entered, learns that the transition is over.
void TransitionScene::onExit() {
    Scene::onExit();
    getEventDispatcher()->setEnabled(true);
    _outScene->onExit();
    _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // Only the outgoing scene is cleaned up along with the transition; the incoming one goes on
    // and must keep its actions and schedules.
    _outScene->cleanup();
}

// --- fade through a colour

TransitionFade* TransitionFade::create(double seconds, Scene* scene) { return create(seconds, scene, Color3B::BLACK); }

TransitionFade* TransitionFade::create(double seconds, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(seconds, scene)) {
        delete transition;
        return nullptr;
    }
    transition->_fadeColor = color;
    transition->autorelease();
    return transition;
}

// Rises to full cover at the midpoint and falls again: progress 0.25 gives 0.5, 0.5 gives 1, and
// 0.75 gives 0.5.
float TransitionFade::getOverlayOpacity() const {
    return _progress < 0.5f ? _progress * 2.0f : (1.0f - _progress) * 2.0f;
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // The scenes are swapped at the midpoint, when the overlay is opaque and hides the change.
    Scene* shown = _progress < 0.5f ? _outScene : _inScene;
    shown->visit(renderer, parentTransform);
    const Size size = Director::getInstance().getWinSize();
    // Adding 0.5 rounds to the nearest step instead of cutting off: an overlay of 0.5 gives 128.
    const auto alpha = static_cast<std::uint8_t>(std::clamp(getOverlayOpacity(), 0.0f, 1.0f) * 255.0f + 0.5f);
    renderer.fillRect(parentTransform, Rect(0, 0, size.width, size.height), Color4B(_fadeColor, alpha));
}

// --- cross-fade

TransitionCrossFade* TransitionCrossFade::create(double seconds, Scene* scene) {
    auto* transition = new TransitionCrossFade();
    if (!transition->initWithDuration(seconds, scene)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

// The incoming scene is drawn in full underneath, and the outgoing one is grouped on top so that
// one opacity applies to it as a whole. At progress 0.25 that opacity is 191.
void TransitionCrossFade::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    _inScene->visit(renderer, parentTransform);
    renderer.beginGroup();
    _outScene->visit(renderer, parentTransform);
    renderer.endGroup(static_cast<std::uint8_t>(std::clamp(1.0f - _progress, 0.0f, 1.0f) * 255.0f + 0.5f));
}

// --- tiled fade

TransitionFadeTR* TransitionFadeTR::create(double seconds, Scene* scene) {
    auto* transition = new TransitionFadeTR();
    if (!transition->initWithDuration(seconds, scene)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

std::vector<Rect> TransitionFadeTR::getRemainingTiles() const {
    const Size size = Director::getInstance().getWinSize();
    const float w = size.width / TILES_X;
    const float h = size.height / TILES_Y;
    std::vector<Rect> tiles;
    // A tile goes when the sweep line x + y = progress · (both edges) has passed its far corner.
    const float sweep = _progress * static_cast<float>(TILES_X + TILES_Y);
    for (int y = 0; y < TILES_Y; ++y) {
        for (int x = 0; x < TILES_X; ++x) {
            // Tiles vanish diagonally from the origin. At progress 0 all remain; tile (0, 0) goes
            // once the sweep reaches 1, and the last one at TILES_X + TILES_Y - 1, shortly before
            // progress 1.
            if (static_cast<float>(x + y + 1) > sweep) tiles.emplace_back(x * w, y * h, w, h);
        }
    }
    return tiles;
}

void TransitionFadeTR::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    _inScene->visit(renderer, parentTransform);
    const std::vector<Rect> tiles = getRemainingTiles();
    // Once no tile is left, the outgoing scene need not be drawn at all.
    if (tiles.empty()) return;
    renderer.beginGroup();
    _outScene->visit(renderer, parentTransform);
    // The group keeps full opacity; the effect comes from the list of remaining tiles alone.
    renderer.endGroup(255, &tiles);
}

}  // namespace engine
