// The director: fitting, scene replacement and transitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "tests/support/TestStage.h"

using namespace engine;

TEST(View, ShowAllLetterBoxesAndNoBorderCrops) {
    struct Case {
        Size frame;
        ResolutionPolicy policy;
        float scale;
        Rect viewport;
        Size visible;
    };
    // SHOW_ALL takes the smaller of the two ratios, NO_BORDER the larger. For 1080 × 1920 these
    // are 1080 / 640 = 1.6875 and 1920 / 1136 = 1.690, so the width decides, the height becomes
    // 1917 and 1.5 is left above and below. For 1280 × 1136 they are 2 and 1: SHOW_ALL leaves bars
    // of 320 at the sides, while NO_BORDER doubles the height to 2272, cuts 568 off at both ends
    // and shows 1136 / 2 = 568 design units of height.
    const Case cases[] = {
        {{640, 1136}, ResolutionPolicy::SHOW_ALL, 1.0f, {0, 0, 640, 1136}, {640, 1136}},
        {{1080, 1920},
         ResolutionPolicy::SHOW_ALL,
         1.6875f,
         {0, (1920 - 1136 * 1.6875f) / 2, 1080, 1136 * 1.6875f},
         {640, 1136}},
        {{1280, 1136}, ResolutionPolicy::SHOW_ALL, 1.0f, {320, 0, 640, 1136}, {640, 1136}},
        {{1280, 1136}, ResolutionPolicy::NO_BORDER, 2.0f, {0, -568, 1280, 2272}, {640, 568}},
    };
    for (const Case& c : cases) {
        View view(c.frame);
        view.setDesignResolutionSize(640, 1136, c.policy);
        EXPECT_FLOAT_EQ(view.getScale(), c.scale);
        EXPECT_NEAR(view.getViewportRect().origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(view.getViewportRect().origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(view.getViewportRect().size.width, c.viewport.size.width, 1e-3);
        EXPECT_EQ(view.getVisibleSize(), c.visible);
        // A frame point round-trips through design space.
        const Vec2 design = view.frameToDesign(Vec2(c.frame.width / 2, c.frame.height / 2));
        EXPECT_TRUE(design.fuzzyEquals(Vec2(320, 568), 1e-3f));
        EXPECT_TRUE(view.designToFrame(design).fuzzyEquals(Vec2(c.frame.width / 2, c.frame.height / 2), 1e-3f));
    }
    View view(Size(640, 1136));
    view.setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
    // Frame y grows downwards and design y upwards, so the top left of the window lands on the
    // full design height.
    EXPECT_EQ(view.frameToDesign(Vec2(0, 0)), Vec2(0, 1136));  // windows count from the top
}

namespace {
// Writes each life cycle call to a shared log. The hooks call the base class first, so an entry
// stands for a step that Scene has already finished.
struct LoggingScene : Scene {
    // Not owned, and used by the hooks without a null check: scenes have to come from make(), and
    // the log has to outlive them.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    static LoggingScene* make(std::vector<std::string>& log, const char* tag) {
        auto* scene = new LoggingScene();
        scene->init();
        // From here on the pool holds the scene, so it lives past the end of the frame only if
        // something else, such as the director, has taken hold of it.
        scene->autorelease();
        scene->log = &log;
        scene->tag = tag;
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        log->push_back(tag + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log->push_back(tag + ".finish");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        log->push_back(tag + ".exitStart");
    }
    void onExit() override {
        Scene::onExit();
        log->push_back(tag + ".exit");
    }
};
}  // namespace

TEST(Director, ReplaceSceneTakesEffectInTheNextFrame) {
    std::vector<std::string> log;  // outlives the stage, whose end exits the scenes
    lqtest::TestStage stage;
    Scene* first = stage.scene();
    LoggingScene* next = LoggingScene::make(log, "next");
    Director::getInstance().replaceScene(next);
    // replaceScene only notes the request; the old scene goes on running until the next frame
    // begins.
    EXPECT_EQ(Director::getInstance().getRunningScene(), first);
    stage.frames(1);
    EXPECT_EQ(Director::getInstance().getRunningScene(), next);
    // Without a transition, entering and finishing follow each other in one frame. The first scene
    // is a plain one and logs nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"next.enter", "next.finish"}));
}

TEST(Director, FadeTransitionTimingAndCalls) {
    std::vector<std::string> log;
    lqtest::TestStage stage(0.1f);
    LoggingScene* a = LoggingScene::make(log, "a");
    Director::getInstance().replaceScene(a);
    stage.frames(1);
    // Drops the entries of a's own entrance, so that what follows belongs to the transition alone.
    log.clear();

    LoggingScene* b = LoggingScene::make(log, "b");
    auto* fade = TransitionFade::create(1.5, b);
    Director::getInstance().replaceScene(fade);
    stage.frames(1);
    // In its first frame the transition tells a that its exit has begun and lets b enter. a.exit
    // and b.finish have to wait until the end, since both scenes are needed in between.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "b.enter"}));
    // Input is off for as long as the transition runs, and is checked to be on again at the end.
    EXPECT_FALSE(Director::getInstance().getEventDispatcher()->isEnabled());
    stage.frames(7);  // 0.7 s in: still the colour over the first scene
    // The frame that started the transition adds no time, so seven more make 0.7 s. The overlay
    // reaches full strength at half time, hence twice the progress: 0.467 gives an opacity of
    // 0.933.
    EXPECT_NEAR(fade->getProgress(), 0.7f / 1.5f, 1e-4);
    EXPECT_NEAR(fade->getOverlayOpacity(), 2 * 0.7f / 1.5f, 1e-4);
    log.clear();
    stage.frames(8);  // 1.5 s: finished, then handed over in the same frame
    EXPECT_EQ(Director::getInstance().getRunningScene(), b);
    EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "b.finish"}));
    EXPECT_TRUE(Director::getInstance().getEventDispatcher()->isEnabled());
}

TEST(Director, TiledFadeRemovesTilesFromTheBottomLeft) {
    lqtest::TestStage stage(0.1f);
    auto* tiles = TransitionFadeTR::create(1.0, Scene::create());
    Director::getInstance().replaceScene(tiles);
    stage.frames(1);
    EXPECT_EQ(tiles->getRemainingTiles().size(),
              static_cast<std::size_t>(TransitionFadeTR::TILES_X * TransitionFadeTR::TILES_Y));
    // Half of the 1.0 s: some tiles must be gone by now, but not all of them.
    stage.frames(5);
    const auto remaining = tiles->getRemainingTiles();
    ASSERT_FALSE(remaining.empty());
    for (const Rect& r : remaining) EXPECT_GT(r.getMaxX() + r.getMaxY(), 0.0f);
    EXPECT_EQ(remaining.front().origin.x + remaining.front().origin.y > 0, true);  // (0,0) is gone
    stage.frames(6);
    // Eleven frames make 1.1 s, past the end. Only the address of the transition is compared, as
    // the object itself may be gone.
    EXPECT_NE(Director::getInstance().getRunningScene(), tiles);
}

TEST(Director, StoppedLoopRunsNothing) {
    lqtest::TestStage stage;
    int calls = 0;
    // An interval of 0 means one call in each frame, so calls count frames that really ran.
    stage.scene()->schedule([&](float) { ++calls; }, 0, "tick");
    Director::getInstance().stopAnimation();
    stage.frames(3);
    EXPECT_EQ(calls, 0);
    Director::getInstance().startAnimation();
    stage.frames(3);
    // Three and not six: the frames skipped while stopped are not made up for.
    EXPECT_EQ(calls, 3);
}

TEST(Director, PoolDrainsOnceAFrame) {
    lqtest::TestStage stage;
    Node* loose = Node::create();
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(loose));
    // The pool holds the only reference to the node, so this frame frees it and the pointer must
    // not be followed afterwards.
    stage.frames(1);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
    RefPtr<Node> held(Node::create());
    stage.frames(1);
    // The RefPtr adds a second reference to that of the pool; once the pool has let go, exactly
    // one remains.
    EXPECT_EQ(held->getReferenceCount(), 1u);
}
