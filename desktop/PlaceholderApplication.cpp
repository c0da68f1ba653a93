// The placeholder first scene.
#include "desktop/PlaceholderApplication.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace desktop {

// Sets up a 640 by 1136 design resolution and starts the director on an empty scene, so that the
// fade has something to replace when the scene with two coloured layers comes in. The background
// and foreground hooks stop and restart the director's animation.
bool PlaceholderApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::getInstance();
    director.getView()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::SHOW_ALL);
    director.runWithScene(engine::Scene::create());

    engine::Scene* scene = engine::Scene::create();
    auto* layer = engine::LayerColor::create(engine::Color4B(24, 30, 54, 255));
    layer->setName("PlaceholderScene");
    scene->addChild(layer);
    auto* band = engine::LayerColor::create(engine::Color4B(232, 190, 96, 255), 640, 120);
    // 508 is (1136 - 120) / 2, which centres a 120-high band when its position is its lower edge.
    band->setPosition(0, 508);
    band->setName("PanelBand");
    layer->addChild(band);
    director.replaceScene(engine::TransitionFade::create(1.5, scene));
    return true;
}

void PlaceholderApplication::applicationDidEnterBackground() { engine::Director::getInstance().stopAnimation(); }

void PlaceholderApplication::applicationWillEnterForeground() { engine::Director::getInstance().startAnimation(); }

}  // namespace desktop
