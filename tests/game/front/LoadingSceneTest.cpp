// The loading scene on the demo game's layout: the "saved" badge's timing, building the next
// scene only once on screen, the closing animation and the move on, and the scene types nobody
// builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/front/DialogManager.h"
#include "game/front/LoadingScene.h"
#include "game/front/TitleScene.h"
#include "game/save/SaveManager.h"
#include "tests/support/GameReset.h"
#include "tests/support/KeptFileSettings.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestStage.h"

using engine::Node;

namespace {

class LoadingSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths({LQ_CONTENT_DIR});
        files.setSearchResolutionsOrder({"images/16-9"});
        files.setWritablePath(_dir.path() + "writable/");
        engine::LayoutReader::purgeCache();
        engine::setWarningSink([this](const std::string& line) { _warnings.push_back(line); });
    }

    void TearDown() override {
        engine::setWarningSink(nullptr);
        lqtest::resetGame();
    }

    // A loading scene set up as callers do, faded to over `fade` seconds; its layer.
    LoadingScene* fadeToLoading(LoadingScene::NextSceneType type, bool saved, float fade) {
        engine::Scene* scene = LoadingScene::createScene();
        auto* loading = dynamic_cast<LoadingScene*>(scene->getChildByName("LoadingScene"));
        if (!loading) return nullptr;
        loading->setNextSceneType(type);
        loading->setIsSaved(saved);
        loading->setupScene();
        engine::Director::getInstance().replaceScene(engine::TransitionFade::create(fade, scene));
        _stage.frames(1);
        return loading;
    }

    std::string runningName() const {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front()->getName() : "";
    }

    bool warned(const std::string& part) const {
        for (const std::string& line : _warnings) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    lqtest::TestStage _stage;
    lqtest::KeptFileSettings _kept;  // put back when the fixture goes, after its TearDown
    lqtest::TempDir _dir;
    std::vector<std::string> _warnings;
};

// A scene with one named layer, standing in for the story and escape scenes.
engine::Scene* sceneWithLayer(const std::string& name) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    layer->setName(name);
    scene->addChild(layer);
    return scene;
}

}  // namespace

TEST_F(LoadingSceneTest, SavedBadgeSpinsThenShrinksAndFadesTheTextAfter) {
    LoadingScene* loading = fadeToLoading(LoadingScene::NEXT_SCENE_NONE, true, 2.0f);
    ASSERT_NE(loading, nullptr);
    Node* ring = engine::findNodeByPath(loading, "PanelSaved/SpriteSavedCircle");
    Node* text = engine::findNodeByPath(loading, "PanelSaved/TextSaved");
    ASSERT_TRUE(ring && text);
    EXPECT_TRUE(ring->isVisibleInScene());
    // Counted from setupScene. The badge's clock starts when the scene enters, at the end of the
    // frame run so far, in which the caller's replacement took effect.
    struct Step {
        float until;
        int ringOpacity;
        float ringScale;
        int textOpacity;
    };
    const Step steps[] = {
        {1.25f, 255, 1.0f, 255},  // the long turn: whole
        {1.50f, 128, 0.5f, 255},  // half shrunk and faded; the text still whole
        {1.75f, 0, 0.0f, 128},
        {2.00f, 0, 0.0f, 0},
    };
    float now = 0.0f;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.until);
        _stage.advance(s.until - now);
        now = s.until;
        EXPECT_NEAR(ring->getOpacity(), s.ringOpacity, 1);
        EXPECT_NEAR(ring->getScale(), s.ringScale, 0.01f);
        EXPECT_NEAR(text->getOpacity(), s.textOpacity, 1);
    }
}

TEST_F(LoadingSceneTest, WithoutASaveTheBadgeNeverShows) {
    LoadingScene* loading = fadeToLoading(LoadingScene::NEXT_SCENE_NONE, false, 0.5f);
    ASSERT_NE(loading, nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(engine::findNodeByPath(loading, "PanelSaved")->isVisibleInScene());
        _stage.advance(0.5f);
    }
}

TEST_F(LoadingSceneTest, NextSceneIsBuiltOnceOnScreenPreparedAndMovedToAfterTheClosingAnimation) {
    std::vector<std::string> calls;
    LoadingScene::SceneFactory escape;
    escape.create = [&calls] {
        calls.push_back("create");
        return sceneWithLayer("GameScene");
    };
    escape.prepare = [&calls](engine::Scene* scene, const LoadingScene& loading) {
        ASSERT_NE(scene->getChildByName("GameScene"), nullptr);
        calls.push_back(loading.getGameStageLogoSkip() ? "prepare skipping the title" : "prepare");
    };
    LoadingScene::setSceneFactory(LoadingScene::NEXT_SCENE_GAME, escape);

    engine::Scene* scene = LoadingScene::createScene();
    auto* loading = dynamic_cast<LoadingScene*>(scene->getChildByName("LoadingScene"));
    ASSERT_NE(loading, nullptr);
    loading->setNextSceneType(LoadingScene::NEXT_SCENE_GAME);
    loading->setGameStageLogoSkip(true);
    loading->setupScene();
    engine::Director::getInstance().replaceScene(engine::TransitionFade::create(1.5f, scene));
    _stage.advance(1.4f);
    EXPECT_TRUE(calls.empty());  // the caller's fade still runs
    Node* spinner = engine::findNodeByPath(loading, "PanelLoading/SpriteLoadingCircle");
    ASSERT_NE(spinner, nullptr);
    _stage.advance(0.2f);
    EXPECT_EQ(calls, (std::vector<std::string>{"create", "prepare skipping the title"}));
    EXPECT_EQ(runningName(), "LoadingScene");
    EXPECT_TRUE(loading->getIsEndLoadScene());
    EXPECT_NE(loading->getNextSceneObj(), nullptr);
    EXPECT_NE(spinner->getRotation(), 0.0f);  // it turns meanwhile

    // 0.75 s, then the spinner and text fade over 0.5 s; the move on starts 1 s after the fade
    // starts (1.75 s into the close) and is a 0.5 s fade. The close began about 0.08 s ago.
    _stage.advance(0.6f);
    EXPECT_EQ(spinner->getOpacity(), 255);
    _stage.advance(0.7f);
    EXPECT_EQ(spinner->getOpacity(), 0);
    EXPECT_EQ(runningName(), "LoadingScene");
    _stage.advance(0.3f);  // 1.68 s into the close
    EXPECT_NE(engine::findNodeByPath(loading, "PanelLoading/SpriteLoadingCircle"), nullptr);
    _stage.advance(0.15f);  // 1.83 s: the move has begun
    EXPECT_EQ(engine::findNodeByPath(loading, "PanelLoading/SpriteLoadingCircle"), nullptr);
    _stage.advance(0.3f);  // 2.13 s: the fade on still runs
    EXPECT_NE(runningName(), "GameScene");
    _stage.advance(0.2f);  // 2.33 s
    EXPECT_EQ(runningName(), "GameScene");
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(LoadingSceneTest, TitleTypeBuildsTheTitleScene) {
    fadeToLoading(LoadingScene::NEXT_SCENE_TITLE, false, 0.5f);
    _stage.advance(0.5f + 1.75f + 0.6f);
    EXPECT_EQ(runningName(), "TitleScene");
}

TEST_F(LoadingSceneTest, ATypeNobodyBuildsTellsThePlayerAndGoesBackToTheTitle) {
    struct Case {
        LoadingScene::NextSceneType type;
        bool factoryFails;  // registered, but its scene does not build
        const char* warning;
    };
    const Case cases[] = {
        {LoadingScene::NEXT_SCENE_NOVEL, false, "the story scene is not built yet"},
        {LoadingScene::NEXT_SCENE_GAME, false, "the escape scene is not built yet"},
        {LoadingScene::NEXT_SCENE_GAME, true, "the next scene (type 9) could not be built"},
        {LoadingScene::NEXT_SCENE_NONE, false, "next scene type 1 names no scene"},
        {static_cast<LoadingScene::NextSceneType>(5), false, "next scene type 5 names no scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        _warnings.clear();
        LoadingScene::clearSceneFactories();
        if (c.factoryFails) {
            LoadingScene::SceneFactory broken;
            broken.create = []() -> engine::Scene* { return nullptr; };
            LoadingScene::setSceneFactory(c.type, broken);
        }
        LoadingScene* loading = fadeToLoading(c.type, false, 0.5f);
        ASSERT_NE(loading, nullptr);
        _stage.advance(1.0f);
        EXPECT_TRUE(warned(c.warning));
        // The player is told, in the game's dialog, and nothing moves until he has read it.
        const std::string ok = "LoadingScene/DialogLayer/PanelDialog/ButtonOK";
        ASSERT_NE(_stage.find(ok), nullptr);
        auto* message =
            dynamic_cast<engine::ui::Text*>(_stage.find("LoadingScene/DialogLayer/PanelDialog/TextMessage"));
        ASSERT_NE(message, nullptr);
        EXPECT_NE(message->getString().find("タイトルに戻ります"), std::string::npos);
        _stage.advance(5.0f);
        EXPECT_EQ(runningName(), "LoadingScene");
        ASSERT_TRUE(_stage.tap(ok));
        EXPECT_EQ(_stage.find(ok), nullptr);
        _stage.advance(1.75f + 0.6f);
        EXPECT_EQ(runningName(), "TitleScene");
    }
}

TEST_F(LoadingSceneTest, WithoutItsLayoutTheSceneStillMovesOn) {
    engine::FileUtils::getInstance().setSearchPaths({_dir.path()});  // no layouts at all
    engine::LayoutReader::purgeCache();
    LoadingScene::SceneFactory story;
    story.create = [] { return sceneWithLayer("NovelScene"); };
    LoadingScene::setSceneFactory(LoadingScene::NEXT_SCENE_NOVEL, story);
    fadeToLoading(LoadingScene::NEXT_SCENE_NOVEL, true, 0.5f);
    _stage.advance(0.5f + 1.75f + 0.6f);
    EXPECT_TRUE(warned("LoadingScene.csb"));
    EXPECT_EQ(runningName(), "NovelScene");
}
