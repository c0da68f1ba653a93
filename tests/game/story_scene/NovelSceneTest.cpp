// The story scene shell: its layout, the start of the saved scene, the entry, the header and
// menu bar, the game menu, the back key and the way back to the title.
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/save/SaveCommonData.h"
#include "tests/game/story_scene/NovelSceneTest.h"

namespace {

enum class Kind { PANEL, SPRITE, TEXT, BUTTON };

bool isKind(engine::Node* node, Kind kind) {
    switch (kind) {
        case Kind::PANEL:
            return dynamic_cast<engine::ui::Layout*>(node) != nullptr;
        case Kind::SPRITE:
            return dynamic_cast<engine::Sprite*>(node) != nullptr;
        case Kind::TEXT:
            return dynamic_cast<engine::ui::Text*>(node) != nullptr;
        case Kind::BUTTON:
            return dynamic_cast<engine::ui::Button*>(node) != nullptr;
    }
    return false;
}

const char* const TWO_LINES = R"({"Command": "talk", "Args": ["", "一行目のせりふ"]},
                                 {"Command": "talk", "Args": ["", "二行目のせりふ"]})";

}  // namespace

// Every node the story player and the scene look up, with the kind they take it for; and the
// pictures of the demo are all there (a missing one is a content warning).
TEST_F(NovelSceneTest, LayoutHasEveryNodeOfTheContract) {
    struct Case {
        const char* path;
        Kind kind;
    };
    const Case cases[] = {
        {"PanelAds/SpriteTitle", Kind::SPRITE},
        {"PanelHeader/TextTitle", Kind::TEXT},
        {"PanelHeader/SpriteMenuBg", Kind::SPRITE},
        {"PanelHeader/ButtonMenu", Kind::BUTTON},
        {"PanelHeader/TextCountdown", Kind::TEXT},
        {"PanelHeader/SpriteLife1", Kind::SPRITE},
        {"PanelHeader/SpriteLife2", Kind::SPRITE},
        {"PanelHeader/SpriteLife3", Kind::SPRITE},
        {"PanelMenu/ButtonSkip", Kind::BUTTON},
        {"PanelMenu/ButtonLog", Kind::BUTTON},
        {"PanelMenu/ButtonEvidence", Kind::BUTTON},
        {"PanelMenu/ButtonConfig", Kind::BUTTON},
        {"PanelMenu/ButtonTitle", Kind::BUTTON},
        {"PanelMenu/SpriteBalloon", Kind::SPRITE},
        {"PanelMenu/SpriteBalloon/ButtonBalloon", Kind::BUTTON},
        {"PanelMain/PanelArgument", Kind::PANEL},
        {"PanelMain/PanelBg", Kind::PANEL},
        {"PanelMain/PanelCharacter", Kind::PANEL},
        {"PanelMain/PanelPicture", Kind::PANEL},
        {"PanelMain/PanelEffectScreen", Kind::PANEL},
        {"PanelMain/PanelFadeScreen", Kind::PANEL},
        {"PanelMain/PanelFlashScreen", Kind::PANEL},
        {"PanelMain/PanelCenter", Kind::PANEL},
        {"PanelMain/PanelMessage", Kind::PANEL},
        {"PanelMain/PanelMessage/PanelText", Kind::PANEL},
        {"PanelMain/PanelMessage/SpriteMsgBg", Kind::SPRITE},
        {"PanelMain/PanelMessage/SpriteMsgBgSk", Kind::SPRITE},
        {"PanelMain/PanelMessage/SpriteCharNameBg", Kind::SPRITE},
        {"PanelMain/PanelMessage/TextCharName", Kind::TEXT},
        {"PanelMain/PanelMessage/ButtonHide", Kind::BUTTON},
        {"PanelMain/PanelMessage/SpriteNext", Kind::SPRITE},
        {"PanelLoading", Kind::PANEL},
    };
    engine::Node* root = engine::LayoutReader::createNode(NovelScene::LAYOUT_FILE);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "NovelScene");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::Node* found = engine::findNodeByPath(root, c.path);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(isKind(found, c.kind)) << typeid(*found).name();
        if (auto* sprite = dynamic_cast<engine::Sprite*>(found)) {
            if (std::string(c.path) != "PanelMenu/SpriteBalloon") {
                EXPECT_NE(sprite->getTexture(), nullptr);
            }
        }
    }
    // The player's own nodes sit directly below the root.
    for (const char* name : {"PanelMain", "PanelLoading", "PanelHeader", "PanelMenu"}) {
        EXPECT_NE(root->getChildByName(name), nullptr) << name;
    }
    engine::Node* menu = engine::LayoutReader::createNode(NovelScene::GAME_MENU_FILE);
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"ButtonClose", "ButtonConfig", "ButtonHelp", "ButtonTitle"}) {
        EXPECT_TRUE(isKind(engine::findNodeByPath(menu, std::string("PanelDialog/") + name), Kind::BUTTON)) << name;
    }
    EXPECT_TRUE(_warnings.empty()) << _warnings.front();
}

TEST_F(NovelSceneTest, InitHandsTheLayoutToThePlayerAndStartsTheSavedScene) {
    writeScene(102, TWO_LINES);
    saveSceneNo(102);
    engine::Scene* scene = NovelScene::createScene();
    ASSERT_NE(scene, nullptr);
    auto* layer = dynamic_cast<NovelScene*>(scene->getChildByName("NovelScene"));
    ASSERT_NE(layer, nullptr);
    NovelManager* player = NovelManager::getInstance();
    ASSERT_NE(layer->getMainNode(), nullptr);
    EXPECT_EQ(player->getTargetNode(), layer->getMainNode());
    EXPECT_EQ(layer->getMainNode()->getParent(), layer);
    EXPECT_EQ(player->getSceneNo(), 102);
    EXPECT_EQ(player->getEventList().size(), 2u);
    auto* title = dynamic_cast<engine::ui::Text*>(engine::findNodeByPath(layer, "PanelHeader/TextTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "第一章　灯籠町の夜");
    // Built but not yet playing: the story starts when the scene is on screen.
    EXPECT_EQ(player->getTextProcess(), NovelManager::TEXT_NONE);
    EXPECT_FALSE(engine::findNodeByPath(layer, "PanelMain/PanelMessage")->isVisible());
}

TEST_F(NovelSceneTest, WithoutASavedSceneTheFirstSceneIsPlayed) {
    writeScene(NovelManager::DEFAULT_SCENE_NO, TWO_LINES);
    ASSERT_NE(enter(), nullptr);
    EXPECT_EQ(NovelManager::getInstance()->getSceneNo(), NovelManager::DEFAULT_SCENE_NO);
    EXPECT_TRUE(visible("PanelMain/PanelMessage"));
}

TEST_F(NovelSceneTest, EnteringAgainNeitherRestartsTheStoryNorTheUpdate) {
    writeScene(101, TWO_LINES);
    ASSERT_NE(enter(), nullptr);
    NovelManager* player = NovelManager::getInstance();
    _stage->advance(1.0f);  // the first line is shown whole
    ASSERT_EQ(player->getTextProcess(), NovelManager::TEXT_END);
    _stage->tapAt(engine::Vec2(320, 600));
    ASSERT_EQ(player->getEventNum(), 1);

    GameManager* game = GameManager::getInstance();
    const double before = game->getPlayTime();
    _layer->onEnterTransitionDidFinish();
    EXPECT_EQ(player->getEventNum(), 1);
    EXPECT_TRUE(_layer->getIsEndedTransitionDidFinish());
    // One update a frame: the play time grows by the frames' time, not twice as fast.
    _stage->frames(60);
    EXPECT_NEAR(game->getPlayTime() - before, 1.0, 1e-6);
    EXPECT_NEAR(game->getSessionPlayTime(), game->getPlayTime(), 1e-6);
}

TEST_F(NovelSceneTest, LifeGaugeAndDebateHelpDependOnChapterAndPart) {
    struct Case {
        int chapter;
        int type;
        bool gauge;
        bool help;
    };
    const Case cases[] = {
        {9, SaveData::SCENE_TYPE_NOVEL_SECOND, true, true},  {9, SaveData::SCENE_TYPE_NOVEL_OTHER, true, true},
        {7, SaveData::SCENE_TYPE_NOVEL_SECOND, true, false}, {7, SaveData::SCENE_TYPE_NOVEL_OTHER, true, false},
        {9, SaveData::SCENE_TYPE_NOVEL_FIRST, false, false}, {1, SaveData::SCENE_TYPE_NOVEL_SECOND, false, false},
    };
    writeScene(101, TWO_LINES);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << ", type " << c.type);
        setPart(c.chapter, c.type);
        ASSERT_NE(enter(), nullptr);
        EXPECT_EQ(_layer->getIsLifeGage(), c.gauge);
        for (const char* heart : {"PanelHeader/SpriteLife1", "PanelHeader/SpriteLife2", "PanelHeader/SpriteLife3",
                                  "PanelHeader/TextCountdown"}) {
            EXPECT_EQ(visible(heart), c.gauge) << heart;
        }
        _stage->frames(1);  // the frame update writes the countdown line
        if (c.gauge) {
            EXPECT_TRUE(_layer->getLifeFlag(1) && _layer->getLifeFlag(2) && _layer->getLifeFlag(3));
            EXPECT_EQ(static_cast<engine::ui::Text*>(node("PanelHeader/TextCountdown"))->getString(), "ライフ無制限");
        }
        ASSERT_TRUE(_stage->tap("PanelHeader/ButtonMenu"));
        ASSERT_NE(node("GameMenuLayer"), nullptr);
        EXPECT_EQ(visible("GameMenuLayer/PanelDialog/ButtonHelp"), c.help);
        EXPECT_FALSE(visible("PanelMenu/SpriteBalloon"));  // the hearts are kept full
    }
}

TEST_F(NovelSceneTest, SceneSixTwentyOnePlaysWithoutHeaderAndMenuBar) {
    writeScene(NovelScene::NO_MENU_SCENE_NO, TWO_LINES);
    saveSceneNo(NovelScene::NO_MENU_SCENE_NO);
    ASSERT_NE(enter(), nullptr);
    EXPECT_FALSE(visible("PanelHeader"));
    EXPECT_FALSE(visible("PanelMenu"));
    EXPECT_TRUE(visible("PanelMain/PanelMessage"));

    saveSceneNo(101);
    writeScene(101, TWO_LINES);
    ASSERT_NE(enter(), nullptr);
    EXPECT_TRUE(visible("PanelHeader"));
    EXPECT_TRUE(visible("PanelMenu"));
    EXPECT_FALSE(visible("PanelMenu/ButtonEvidence"));  // until a story command shows it
}

TEST_F(NovelSceneTest, MenuBarAndGameMenuButtons) {
    writeScene(101, TWO_LINES);
    ASSERT_NE(enter(), nullptr);
    _stage->advance(1.0f);

    ASSERT_TRUE(_stage->tap("PanelMenu/ButtonLog"));
    ASSERT_NE(_layer->getMainNode()->getChildByName(NovelScene::BACKLOG_NAME), nullptr);
    ASSERT_TRUE(_stage->tap("BackLogLayer/PanelFrame/ButtonClose"));
    _stage->frames(1);
    EXPECT_EQ(_layer->getMainNode()->getChildByName(NovelScene::BACKLOG_NAME), nullptr);

    // The game menu lies on the layer, centred; its settings entry opens the settings dialog
    // above it and the menu stays; its close button takes it away.
    ASSERT_TRUE(_stage->tap("PanelHeader/ButtonMenu"));
    engine::Node* menu = _layer->getChildByName(NovelScene::GAME_MENU_NAME);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getBoundingBox().getMidX(), 320.0f);
    EXPECT_EQ(menu->getBoundingBox().getMidY(), 568.0f);
    ASSERT_TRUE(_stage->tap("GameMenuLayer/PanelDialog/ButtonConfig"));
    EXPECT_NE(_layer->getChildByName(DialogManager::CONFIG_LAYER), nullptr);
    EXPECT_NE(_layer->getChildByName(NovelScene::GAME_MENU_NAME), nullptr);
    ASSERT_TRUE(_stage->tap("ConfigLayer/PanelDialog/ButtonClose"));
    ASSERT_TRUE(_stage->tap("GameMenuLayer/PanelDialog/ButtonClose"));
    _stage->frames(1);
    EXPECT_EQ(_layer->getChildByName(NovelScene::GAME_MENU_NAME), nullptr);

    // A tap on the open menu does not step the story below it.
    const int eventNum = NovelManager::getInstance()->getEventNum();
    ASSERT_TRUE(_stage->tap("PanelHeader/ButtonMenu"));
    _stage->tap("GameMenuLayer/PanelDialog/TextTitle");
    EXPECT_EQ(NovelManager::getInstance()->getEventNum(), eventNum);
}

TEST_F(NovelSceneTest, BackKeyClosesTheBacklogThenTheSettingsThenTheMenuThenOpensIt) {
    writeScene(101, TWO_LINES);
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(_stage->tap("PanelHeader/ButtonMenu"));
    ASSERT_TRUE(_stage->tap("GameMenuLayer/PanelDialog/ButtonConfig"));
    NovelManager::getInstance()->viewBackLog();
    engine::Node* main = _layer->getMainNode();
    ASSERT_NE(main->getChildByName(NovelScene::BACKLOG_NAME), nullptr);

    _stage->backKey();
    EXPECT_EQ(main->getChildByName(NovelScene::BACKLOG_NAME), nullptr);
    EXPECT_NE(_layer->getChildByName(DialogManager::CONFIG_LAYER), nullptr);
    _stage->backKey();
    _stage->frames(1);
    EXPECT_EQ(_layer->getChildByName(DialogManager::CONFIG_LAYER), nullptr);
    // Then the game menu under them closes, and with nothing open the key opens it again.
    _stage->backKey();
    _stage->frames(1);
    EXPECT_EQ(_layer->getChildByName(NovelScene::GAME_MENU_NAME), nullptr);
    _stage->backKey();
    _stage->frames(1);
    EXPECT_NE(_layer->getChildByName(NovelScene::GAME_MENU_NAME), nullptr);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene()->getChildByName("NovelScene"), _layer);
}

TEST_F(NovelSceneTest, BackToTitleAsksThenFadesToTheTitleSavingNothing) {
    writeScene(101, TWO_LINES);
    ASSERT_NE(enter(), nullptr);
    // Entering the scene wrote where the player is; returning changes none of it.
    const std::vector<std::string> entered = saveFiles();
    ASSERT_EQ(saveFolder(), (std::vector<std::string>{"save000.sav", "save001.sav"}));
    ASSERT_TRUE(_stage->tap("PanelHeader/ButtonMenu"));
    ASSERT_TRUE(_stage->tap("GameMenuLayer/PanelDialog/ButtonTitle"));
    ASSERT_NE(_layer->getChildByName(DialogManager::DIALOG_LAYER), nullptr);
    EXPECT_EQ(static_cast<engine::ui::Text*>(node("DialogLayer/PanelDialog/TextMessage"))->getString(),
              "タイトルに戻りますか？");
    EXPECT_EQ(node("DialogLayer/PanelDialog")->getContentSize(), engine::Size(540, 300));

    // No: the dialog closes and the story stays.
    ASSERT_TRUE(_stage->tap("DialogLayer/PanelDialog/ButtonCancel"));
    _stage->frames(1);
    EXPECT_EQ(_layer->getChildByName(DialogManager::DIALOG_LAYER), nullptr);

    ASSERT_TRUE(_stage->tap("GameMenuLayer/PanelDialog/ButtonTitle"));
    ASSERT_TRUE(_stage->tap("DialogLayer/PanelDialog/ButtonOK"));
    auto* ok = static_cast<engine::ui::Widget*>(node("DialogLayer/PanelDialog/ButtonOK"));
    auto* cancel = static_cast<engine::ui::Widget*>(node("DialogLayer/PanelDialog/ButtonCancel"));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(NovelManager::getInstance()->getEventNum(), 0);  // the player is back at rest

    // The fade takes 1.5 s; the title is running after it, and no save file was written.
    _stage->frames(1);
    ASSERT_NE(dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene()), nullptr);
    EXPECT_DOUBLE_EQ(
        static_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene())->getDuration(),
        NovelScene::TITLE_FADE);
    _stage->advance(1.6f);
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running->getChildByName("TitleScene"), nullptr);
    EXPECT_EQ(saveFiles(), entered);
}

TEST_F(NovelSceneTest, SaveCommonStoresLifeAndPlayTime) {
    writeScene(101, TWO_LINES);
    ASSERT_NE(enter(), nullptr);
    const std::vector<std::string> entered = saveFiles();
    GameManager* game = GameManager::getInstance();
    game->setPlayTime(125.5);
    game->setPlayerLife(2);
    _layer->saveCommon();
    SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
    ASSERT_NE(common, nullptr);
    EXPECT_DOUBLE_EQ(common->getPlayTime(), 125.5);
    EXPECT_EQ(common->getPlayerLife(), 2);
    EXPECT_GT(common->getLastDateTime(), 0);
    // The common save alone is written again.
    ASSERT_EQ(saveFiles().size(), 2u);
    EXPECT_NE(saveFiles()[0], entered[0]);
    EXPECT_EQ(saveFiles()[1], entered[1]);
    // Read back from the file, as the next launch would.
    SaveManager::deleteInstance();
    ASSERT_TRUE(SaveManager::getInstance()->readCommonData());
    EXPECT_DOUBLE_EQ(SaveManager::getInstance()->getSaveCommonData()->getPlayTime(), 125.5);
}

TEST_F(NovelSceneTest, LoadingSceneBuildsTheStorySceneOnceRegistered) {
    writeScene(101, TWO_LINES);
    NovelScene::registerSceneFactory();
    engine::Scene* loading = LoadingScene::createScene();
    auto* layer = dynamic_cast<LoadingScene*>(loading->getChildByName(LoadingScene::NODE_NAME));
    ASSERT_NE(layer, nullptr);
    layer->setNextSceneType(LoadingScene::NEXT_SCENE_NOVEL);
    engine::Scene* next = layer->createNextScene();
    ASSERT_NE(next, nullptr);
    auto* story = dynamic_cast<NovelScene*>(next->getChildByName(NovelScene::NODE_NAME));
    ASSERT_NE(story, nullptr);
    layer->asyncLoadScene(next);
    // Prepared: the menu bar is wired, the evidence button waits for its command.
    EXPECT_FALSE(engine::findNodeByPath(story, "PanelMenu/ButtonEvidence")->isVisible());
    EXPECT_NE(story->getLifeBalloonNode(), nullptr);
}

// The story scene as the game draws it: header, menu bar, background and a line half typed out.
// A check that the layout draws its pictures, and the source of docs/pictures/story_scene_line.png:
// with LQ_PICTURE_DIR set, the frame is also written into that folder.
TEST_F(NovelSceneTest, PictureOfAStoryLine) {
    GameSettings::getInstance()->setOtherFontPath("ipag.ttf");
    _content.write("scenes/scene101.json", R"({"SceneNo": 101, "InitBg": "study.png", "Events": [
        {"Command": "talk", "Args": ["灯里", "先生、この手紙……差出人がありません。\nでも、封蝋の紋には見覚えが。"]}]})");
    std::string error;
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createHeadless(640, 1136, &error);
    ASSERT_TRUE(renderer) << error;
    engine::Director::getInstance().setRenderer(renderer.get());
    ASSERT_NE(enter(), nullptr);
    _stage->advance(1.2f);
    ASSERT_EQ(NovelManager::getInstance()->getTextProcess(), NovelManager::TEXT_RUNNING);
    _stage->frames(1);

    // The header's dark lacquer at the top, the window's frame gold at its edge.
    const engine::Color4B header = renderer->readPixel(320, 20);
    EXPECT_LT(header.r, 90);
    EXPECT_LT(header.g, 90);
    const engine::Color4B frame = renderer->readPixel(320, 1136 - (28 + 52 + 250 - 4));
    EXPECT_GT(frame.r, frame.b);
    ASSERT_TRUE(renderer->saveFrame(_data.path() + "story_scene_line.png"));
    if (const char* out = std::getenv("LQ_PICTURE_DIR")) {
        EXPECT_TRUE(renderer->saveFrame(std::string(out) + "/story_scene_line.png"));
    }
    engine::Director::getInstance().setRenderer(nullptr);
    _stage.reset();
    engine::TextureCache::getInstance().removeAllTextures();
}
