// Launch: the resolution table, the file lookup order and the first scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/app/ApplicationHooks.h"
#include "game/app/GameApplication.h"
#include "game/core/GameManager.h"
#include "game/story/NovelManager.h"
#include "game/story_scene/NovelFrontEnd.h"
#include "tests/support/GameReset.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestStage.h"

using engine::ResolutionPolicy;
using engine::Size;
using engine::TargetPlatform;

// Checks the launch in parts: the choice of resolution as a plain function of platform and frame,
// then whole launches on a stage with a temporary content root, and last the wiring of the
// managers alone. The launch tests set the search paths and the platform before they create the
// application, because launching builds on both. Afterwards they delete the application, reset the
// game and reset the file lookup, in that order, so that nothing points into the removed
// directory.
TEST(GameApplication, ResolutionTableByTargetAndFrame) {
    struct Case {
        TargetPlatform platform;
        Size frame;
        Size design;
        ResolutionPolicy policy;
        const char* images;
        bool is43;
    };
    // On the iPhone the shape of the frame decides: 1136 / 640 = 1.775 still gets the tall design,
    // while one pixel less, 1135 / 640 = 1.773, gets the 4:3 one. The Android row of 768 × 1024
    // keeps the tall design although its frame is 4:3.
    const Case cases[] = {
        {TargetPlatform::ANDROID, {1080, 1920}, {640, 1136}, ResolutionPolicy::SHOW_ALL, "images/16-9", false},
        {TargetPlatform::ANDROID, {768, 1024}, {640, 1136}, ResolutionPolicy::SHOW_ALL, "images/16-9", false},
        {TargetPlatform::IPHONE, {640, 1136}, {640, 1136}, ResolutionPolicy::NO_BORDER, "images/16-9", false},
        {TargetPlatform::IPHONE, {640, 1135}, {768, 1024}, ResolutionPolicy::SHOW_ALL, "images/4-3", true},
        {TargetPlatform::IPHONE, {1170, 2532}, {640, 1136}, ResolutionPolicy::NO_BORDER, "images/16-9", false},
        {TargetPlatform::IPAD, {2048, 2732}, {768, 1024}, ResolutionPolicy::SHOW_ALL, "images/4-3", true},
        {TargetPlatform::DESKTOP, {640, 1136}, {640, 1136}, ResolutionPolicy::NO_BORDER, "images/16-9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.platform) << " " << c.frame.width << "x"
                                        << c.frame.height);
        const GameApplication::Resolution r = GameApplication::chooseResolution(c.platform, c.frame);
        EXPECT_EQ(r.designSize, c.design);
        EXPECT_EQ(r.policy, c.policy);
        EXPECT_EQ(r.imagesPath, c.images);
        EXPECT_EQ(r.is43, c.is43);
    }
}

TEST(GameApplication, LaunchSetsLookupOrderAndFadesToTheFirstScene) {
    lqtest::TempDir root;
    // Each file's text names the directory it lies in. "a.png" is in three places, "b.png" in two
    // and "c.png" in one, so each lookup below shows one step of the order.
    root.write("images/16-9/a.png", "aspect");
    root.write("a.png", "root");
    root.write("images/a.png", "images");
    root.write("b.png", "root");
    root.write("images/b.png", "images");
    root.write("images/c.png", "images");
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.reset();
    files.setSearchPaths({root.path()});
    lqtest::TestStage stage(0.1f);
    engine::Application::setTargetPlatform(TargetPlatform::ANDROID);

    GameApplication* app = GameApplication::create();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    EXPECT_EQ(GameApplication::_designResolutionSize, Size(640, 1136));
    EXPECT_EQ(files.getStringFromFile("a.png"), "aspect");  // the image directory first
    EXPECT_EQ(files.getStringFromFile("b.png"), "root");    // then the content root
    EXPECT_EQ(files.getStringFromFile("c.png"), "images");  // then "images"
    EXPECT_DOUBLE_EQ(engine::Director::getInstance().getAnimationInterval(), 1.0 / 30.0);

    // At 0.1 s a frame the fade takes 15 frames, and this runs 17.
    stage.advance(1.7f);  // the 1.5 s fade is over
    EXPECT_NE(stage.find("TitleScene"), nullptr);
    delete app;
    lqtest::resetGame();
    files.reset();
}

TEST(GameApplication, PreloadLeavesTheFirstFrameAloneThenBuildsOneLayoutAFrame) {
    // No layouts in this root: building one warns "<name>: layout not found", which shows when.
    lqtest::TempDir root;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.reset();
    files.setSearchPaths({root.path()});
    const std::vector<std::string> names = GameApplication::preloadLayouts();
    std::vector<std::string> built;
    // The sink must be in place before the launch, since these warnings are the only sign of a
    // build. It refers to local variables, so it has to be removed before the test returns.
    engine::setWarningSink([&](const std::string& line) {
        for (const std::string& name : names) {
            // Searching backwards from position 0 tests for a prefix. The colon keeps a name from
            // matching a longer one that starts with it.
            if (line.rfind(name + ":", 0) == 0) built.push_back(name);
        }
    });
    lqtest::TestStage stage(0.1f);
    engine::Application::setTargetPlatform(TargetPlatform::ANDROID);

    GameApplication* app = GameApplication::create();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    stage.frames(1);
    EXPECT_TRUE(built.empty());  // neither the launch nor its first frame waits for them
    for (std::size_t frame = 1; frame <= names.size(); ++frame) {
        stage.frames(1);
        // After pass n exactly the first n names are built, in list order: after the second pass,
        // the first two.
        EXPECT_EQ(built, std::vector<std::string>(names.begin(), names.begin() + static_cast<long>(frame)));
    }
    EXPECT_FALSE(app->isPreloadPending());
    stage.frames(3);
    // Three more frames must add nothing to the list.
    EXPECT_EQ(built.size(), names.size());  // once each

    delete app;
    lqtest::resetGame();
    engine::setWarningSink(nullptr);
    files.reset();
}

// The escape scene plays story lists too: the story player's way to dialogs and scenes must not
// wait for a story scene to be registered or built.
TEST(GameApplication, ConnectingGivesTheStoryPlayerItsFrontEndWithoutAStoryScene) {
    // Clears what earlier tests connected, so the pointers checked below can only come from
    // connectGame.
    lqtest::resetGame();
    GameApplication::connectGame();
    EXPECT_EQ(NovelManager::getInstance()->getFrontEnd(), &NovelFrontEnd::getInstance());
    EXPECT_EQ(GameManager::getInstance()->getHooks(), &ApplicationHooks::getInstance());
    lqtest::resetGame();
}
