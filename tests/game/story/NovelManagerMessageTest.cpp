// The message display: letter timing, skip, taps during display, tap waits, letter groups, the
// abort marker, name plates and the backlog.
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "tests/game/story/NovelManagerTest.h"

namespace {

class NovelMessageTest : public NovelManagerTest {
protected:
    // A line followed by a host command that holds the story, so a step can be seen.
    void talk(const std::string& text, const std::string& interval = "") {
        _host->known = {"hold"};
        _host->answer = false;
        play(scene({storyEvent("talk", {"", text, "", interval}), storyEvent("hold")}));
    }
    bool stepped() const { return _player->getEventNum() == 1; }
    void addCharacters() {
        GameManager* game = GameManager::getInstance();
        ASSERT_TRUE(game->readCharactersJson(R"({"Characters": [
            {"No": 1, "Name": "陽菜", "Voice": "girl01", "BaseColor": "0xff336699"},
            {"No": 2, "Name": "蒼", "Voice": "boy01"}]})"));
        ScriptManager::getInstance()->setCharacterData(game->getCharacterTable());
    }
};

}  // namespace

TEST_F(NovelMessageTest, LettersAppearOneIntervalApart) {
    talk("あいうえおかきくけこ");
    ASSERT_EQ(_player->getLabelMessage()->getStringLength(), 10);
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_RUNNING);
    // Letter i starts to appear 0.05 × i s after the start (the ticks are 0.01 s).
    for (int frame = 1; frame <= 50; ++frame) {
        _stage->frames(1);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(testing::Message() << "letter " << i << " at frame " << frame);
            if (frame < 5 * i) { EXPECT_EQ(letterOpacity(i), 0); }
            if (frame > 5 * i) { EXPECT_GT(letterOpacity(i), 0); }
            if (frame >= 5 * i + 5) { EXPECT_EQ(letterOpacity(i), 255); }
        }
    }
    // The position after the last letter ends 0.5 + 0.05 s after the start.
    _stage->frames(4);
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_RUNNING);
    _stage->frames(2);
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_END);
    EXPECT_TRUE(_player->getIsTouchEnable());
    EXPECT_FALSE(stepped());
    tapStage();
    EXPECT_TRUE(stepped());
}

TEST_F(NovelMessageTest, SkipShowsAllAtOnceWithoutPausesAndStepsOn) {
    _player->setIsSkip(true);
    talk("あい[w time=5]うえ[l]お[abort time=3]か");
    _stage->frames(1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(letterOpacity(i), 255) << "letter " << i;
    _stage->advance(0.1f);
    EXPECT_TRUE(stepped());
    EXPECT_EQ(_player->getTapWaitPos(), 0);   // tap waits do not stop a skip
}

TEST_F(NovelMessageTest, TapDuringDisplayShowsTheRestWithoutRunningEffectsAgain) {
    // The screen shake at the second letter runs long enough to still be running at the tap.
    talk("あ[shake time=5]いうえおかきくけこ");
    engine::Node* screen = node("PanelMain");
    _stage->advance(0.2f);
    const std::size_t shaking = screen->getNumberOfRunningActions();
    ASSERT_GE(shaking, 1u);
    ASSERT_EQ(letterOpacity(9), 0);

    tapStage();
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_RUNNING);
    _stage->frames(1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(letterOpacity(i), 255) << "letter " << i;
    EXPECT_EQ(screen->getNumberOfRunningActions(), shaking);
    _stage->advance(0.1f);
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_END);
    EXPECT_FALSE(stepped());
}

TEST_F(NovelMessageTest, TapWaitStopsWithTheCursorAndResumesAtTheInterval) {
    talk("あい[l]うえ", "0.1");
    engine::Node* cursor = node("PanelMain/PanelMessage/SpriteNext");
    _stage->advance(0.5f);
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_TAP_WAIT);
    EXPECT_TRUE(cursor->isVisible());
    EXPECT_EQ(letterOpacity(1), 255);
    EXPECT_EQ(letterOpacity(2), 0);

    tapStage();
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_RUNNING);
    _stage->frames(2);
    EXPECT_FALSE(cursor->isVisible());
    EXPECT_GT(letterOpacity(2), 0);   // the first letter after the marker at once
    EXPECT_EQ(letterOpacity(3), 0);   // the next one 0.1 s later
    _stage->advance(0.1f);
    EXPECT_GT(letterOpacity(3), 0);
    _stage->advance(0.15f);   // the end: two intervals and a fade after the tap
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_END);
    EXPECT_TRUE(cursor->isVisible());
    EXPECT_FALSE(stepped());
}

TEST_F(NovelMessageTest, TapDuringDisplayStopsAtTheNextTapWait) {
    talk("あいう[l]えお");
    _stage->advance(0.03f);
    tapStage();
    _stage->frames(1);
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_TAP_WAIT);
    EXPECT_EQ(letterOpacity(2), 255);
    EXPECT_EQ(letterOpacity(3), 0);
    tapStage();
    _stage->advance(0.2f);
    EXPECT_EQ(letterOpacity(4), 255);
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_END);
}

TEST_F(NovelMessageTest, GroupedLettersAppearTogether) {
    talk("あ[us]いうえ[ue]お");
    std::vector<int> firstFrame(5, -1);
    for (int frame = 1; frame <= 40; ++frame) {
        _stage->frames(1);
        for (int i = 0; i < 5; ++i) {
            if (firstFrame[static_cast<std::size_t>(i)] < 0 && letterOpacity(i) > 0)
                firstFrame[static_cast<std::size_t>(i)] = frame;
        }
    }
    EXPECT_EQ(firstFrame[1], firstFrame[2]);
    EXPECT_EQ(firstFrame[2], firstFrame[3]);
    EXPECT_EQ(firstFrame[4] - firstFrame[3], 5);   // the letter after the group one interval later
}

TEST_F(NovelMessageTest, AbortStepsByItselfOneSecondAfterItsPosition) {
    // The marker stands at position 2: reached at 0.1 s, the story goes on at 1.1 s.
    talk("あい[abort time=1]うえ");
    _stage->advance(0.5f);
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_ABORT);
    EXPECT_FALSE(_player->getIsTouchEnable());
    tapStage();
    EXPECT_FALSE(stepped());
    _stage->advance(0.58f);
    EXPECT_FALSE(stepped());
    _stage->advance(0.04f);
    EXPECT_TRUE(stepped());
}

TEST_F(NovelMessageTest, NamePlatesTakeTheCharactersColourAndSound) {
    addCharacters();
    struct Case {
        const char* name;
        const char* sound;
        const char* shown;
        bool plate;
        engine::Color3B color;
        const char* voice;   // the letter sound, as the tap wait keeps it
    };
    const Case cases[] = {
        {"", "", "", false, engine::Color3B::WHITE, ""},
        {"語り手", "", "語り手", true, engine::Color3B::WHITE, ""},
        {"[c no=1]", "", "陽菜", true, engine::Color3B(0x33, 0x66, 0x99), "girl01"},
        {" [c no=1]\n", "", " 陽菜\n", true, engine::Color3B(0x33, 0x66, 0x99), "girl01"},
        {"[c no=1]", "boy01", "陽菜", true, engine::Color3B(0x33, 0x66, 0x99), "boy01"},
        {"[c no=1]", "-", "陽菜", true, engine::Color3B(0x33, 0x66, 0x99), ""},
        {"[c no=2]", "", "蒼", true, engine::Color3B::WHITE, "boy01"},
    };
    _host->known = {"hold"};
    _host->answer = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(scene({storyEvent("talk", {c.name, "あ[l]い", c.sound}), storyEvent("hold")}));
        _stage->advance(0.2f);
        ASSERT_EQ(_player->getTextProcess(), NovelManager::TEXT_TAP_WAIT);
        engine::Node* plate = node("PanelMain/PanelMessage/SpriteCharNameBg");
        EXPECT_EQ(plate->isVisible(), c.plate);
        EXPECT_EQ(plate->getColor(), c.color);
        auto* name = dynamic_cast<engine::ui::Text*>(node("PanelMain/PanelMessage/TextCharName"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), c.shown);
        EXPECT_EQ(_player->getTapWaitVoice(), c.voice);
        _player->resetNovelSceneData();
    }
}

TEST_F(NovelMessageTest, TalkWindowFrames) {
    struct Case {
        const char* type;
        bool frame, frameSk, plate;
    };
    const Case cases[] = {
        {"0", true, false, true},
        {"1", false, false, false},
        {"2", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A story scene's list simply stops at its end, so the window stays as the command left it.
        play(scene({storyEvent("talkwin", {"true", c.type, "1", "false"})}), NovelManager::NOVEL_SCENE, "NovelScene");
        EXPECT_TRUE(messageVisible());
        EXPECT_EQ(node("PanelMain/PanelMessage/SpriteMsgBg")->isVisible(), c.frame);
        EXPECT_EQ(node("PanelMain/PanelMessage/SpriteMsgBgSk")->isVisible(), c.frameSk);
        EXPECT_EQ(node("PanelMain/PanelMessage/SpriteCharNameBg")->isVisible(), c.plate);
        EXPECT_EQ(node("PanelMain/PanelMessage")->getPositionY(), 10 + 800 / 2);
        EXPECT_FALSE(_player->getIsKeepWindow());
    }
}

TEST_F(NovelMessageTest, BacklogKeepsTheLatestFortyNineLines) {
    for (int i = 1; i <= 49; ++i) _player->addBacklog("名:" + std::to_string(i) + "\r行");
    ASSERT_EQ(_player->getBackLogList().size(), 49u);
    EXPECT_EQ(_player->getBackLogList().front(), "名:1行");
    _player->addBacklog("名:50");
    ASSERT_EQ(_player->getBackLogList().size(), 49u);
    EXPECT_EQ(_player->getBackLogList().front(), "名:2行");
    EXPECT_EQ(_player->getBackLogList().back(), "名:50");
}

TEST_F(NovelMessageTest, TalkAddsItsLineToTheBacklogUnlessAsked) {
    addCharacters();
    _host->known = {"hold"};
    _host->answer = false;
    play(scene({storyEvent("talk", {"[c no=1]", "こん[w time=0.1]にちは"}),
                storyEvent("talk", {"", "独り言", "", "", "false"}), storyEvent("talk", {"", "地の文"}),
                storyEvent("hold")}));
    _player->setIsSkip(true);   // run through the lines
    _stage->advance(1.0f);
    EXPECT_EQ(_player->getBackLogList(), (NovelManager::BackLogList{"陽菜:こんにちは", ":地の文"}));
}

TEST_F(NovelMessageTest, BacklogViewerListsEntriesWithNamePlates) {
    engine::FileUtils::getInstance().setSearchPaths({LQ_CONTENT_DIR});
    for (const char* entry : {"陽菜:おはよう", "no colon here", ": ＞ 右の扉を調べる",
                              "蒼:一行目\n二行目\n三行目\n四行目\n五行目\n六行目"}) {
        _player->addBacklog(entry);
    }
    _player->viewBackLog();
    engine::Node* layer = _layout->getChildByName("BackLogLayer");
    ASSERT_NE(layer, nullptr);
    auto* list = dynamic_cast<engine::ui::ListView*>(engine::findNodeByPath(layer, "PanelFrame/ListViewLog"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 3u);
    const auto nameOf = [&](std::size_t i) {
        return dynamic_cast<engine::ui::Text*>(engine::findNodeByPath(list->getItems()[i], "PanelLog/TextName"))
            ->getString();
    };
    const auto messageOf = [&](std::size_t i) {
        return dynamic_cast<engine::ui::Text*>(engine::findNodeByPath(list->getItems()[i], "PanelLog/TextMessage"));
    };
    EXPECT_EQ(nameOf(0), "【陽菜】");
    EXPECT_EQ(nameOf(1), "");
    EXPECT_EQ(messageOf(1)->getString(), " ＞ 右の扉を調べる");
    EXPECT_EQ(messageOf(2)->getString(), "一行目\n二行目\n三行目\n四行目\n五行目\n六行目");
    // Six lines grow their entry beyond the one of a single line (measuring needs the game's font).
    if (messageOf(2)->getVirtualRenderer()->isFontLoaded()) {
        EXPECT_GT(list->getItems()[2]->getContentSize().height, list->getItems()[0]->getContentSize().height);
    }

    ASSERT_TRUE(_stage->tap("BackLogLayer/PanelFrame/ButtonClose"));
    _stage->frames(1);
    EXPECT_EQ(_layout->getChildByName("BackLogLayer"), nullptr);
}

TEST_F(NovelMessageTest, TheOpenBacklogTakesEveryTouchOnTheScreen) {
    // A backlog layout without a panel of its own over the screen: taps beside its frame still
    // never reach the story below; its close button closes it, and then taps read on.
    engine::FileUtils::getInstance().setSearchPaths(
        {std::string(LQ_FIXTURES_DIR) + "/backlog-bare", std::string(LQ_CONTENT_DIR)});
    _host->known = {"next"};
    _host->answer = false;
    play(scene({storyEvent("talk", {"", "一行"}), storyEvent("next")}));
    _stage->advance(1.0f);
    ASSERT_EQ(_player->getTextProcess(), NovelManager::TEXT_END);

    _player->viewBackLog();
    ASSERT_NE(_layout->getChildByName("BackLogLayer"), nullptr);
    for (const engine::Vec2& beside : {engine::Vec2(320, 40), engine::Vec2(5, 600), engine::Vec2(320, 500)}) {
        _stage->tapAt(beside);
    }
    _stage->frames(1);
    EXPECT_TRUE(_host->handed.empty());
    EXPECT_EQ(_player->getEventNum(), 0);

    ASSERT_TRUE(_stage->tap("BackLogLayer/PanelFrame/ButtonClose"));
    _stage->frames(1);
    EXPECT_EQ(_layout->getChildByName("BackLogLayer"), nullptr);
    tapStage();
    EXPECT_EQ(_host->handed, std::vector<std::string>{"next"});
}

// Draws a line half typed out with its name plate, as the game shows it; a check of the drawing,
// and the source of docs/pictures/message_half_typed.png: with LQ_PICTURE_DIR set, the frame is
// also written into that folder.
TEST_F(NovelMessageTest, PictureOfAHalfTypedLine) {
    const std::string systemFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!engine::FileUtils::isRegularFile(systemFont)) GTEST_SKIP() << systemFont << " is not installed";
    const std::string dir = testing::TempDir() + "lq_novel_picture/";
    engine::FileUtils::createDirectory(dir);
    engine::FileUtils::createDirectory(dir + "fonts");
    const std::string font = dir + "fonts/message.ttc";
    if (!engine::FileUtils::isRegularFile(font)) {
        ASSERT_EQ(symlink(systemFont.c_str(), font.c_str()), 0);
    }
    // The link's target must lie inside a content root too.
    engine::FileUtils::getInstance().setSearchPaths({dir, LQ_CONTENT_DIR, "/usr/share/fonts/opentype/noto"});
    engine::FileUtils::getInstance().setSearchResolutionsOrder({"images/16-9"});
    GameSettings::getInstance()->setOtherFontPath("message.ttc");
    addCharacters();

    std::string error;
    std::unique_ptr<engine::SdlRenderer> renderer = engine::SdlRenderer::createHeadless(640, 1136, &error);
    ASSERT_TRUE(renderer) << error;
    engine::Director::getInstance().setRenderer(renderer.get());

    // The window in the game's own pictures.
    const auto picture = [&](const char* path, const char* file) {
        static_cast<engine::Sprite*>(node(path))->setTexture(file);
        node(path)->setColor(engine::Color3B::WHITE);
    };
    picture("PanelMain/PanelMessage/SpriteMsgBg", "images/parts/novel/msg_window.png");
    picture("PanelMain/PanelMessage/SpriteCharNameBg", "images/parts/novel/msg_nameplate.png");
    picture("PanelMain/PanelMessage/SpriteNext", "images/parts/novel/msg_next.png");
    node("PanelMain/PanelMessage")->setPosition(0, 28);
    node("PanelMain/PanelMessage/SpriteCharNameBg")->setPosition(24, 214);
    node("PanelMain/PanelMessage/TextCharName")->setPosition(44, 226);

    OrvaneNovel::SceneData* list =
        scene({storyEvent("talk", {"[c no=1]", "この手紙、差出人の名前がないの。\nでも、封蝋の紋には見覚えがある。"}),
               storyEvent("hold")});
    list->setInitBg("study.png");
    _host->known = {"hold"};
    _host->answer = false;
    play(list);
    _stage->advance(0.6f);   // a dozen letters of the line
    ASSERT_EQ(_player->getTextProcess(), NovelManager::TEXT_RUNNING);
    _stage->frames(1);

    // The name plate takes the speaker's colour; the first letters are drawn, the last are not.
    const engine::Color4B plate = renderer->readPixel(24 + 200, 1136 - (28 + 214 + 8));
    EXPECT_GT(plate.b, plate.r);
    ASSERT_TRUE(renderer->saveFrame(dir + "message_half_typed.png"));
    if (const char* out = std::getenv("LQ_PICTURE_DIR")) {
        EXPECT_TRUE(renderer->saveFrame(std::string(out) + "/message_half_typed.png"));
    }
    engine::Director::getInstance().setRenderer(nullptr);
    _stage.reset();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::FileUtils::getInstance().setSearchResolutionsOrder({});
}
