// Skipping with its confirmation, resuming a saved position by replaying the scene, and the
// story's save status.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Utf.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/escape/ItemManager.h"
#include "game/save/SaveManager.h"
#include "tests/game/story/NovelManagerTest.h"
#include "tests/support/GameReset.h"
#include "tests/support/TempDir.h"

using OrvaneNovel::EventData;
using TouchType = engine::ui::TouchEventType;

namespace {

// The dialogs the story opens, with their buttons' handlers to press.
class DialogFrontEnd : public NovelManager::FrontEnd {
public:
    struct Dialog {
        bool confirm;
        std::string message;
        engine::Size size;
        TouchHandler onOK;
        TouchHandler onCancel;
    };
    engine::Scene* createLoadingScene(int, bool) override {
        ++loadingScenes;
        return nullptr;
    }
    engine::Scene* createNovelScene() override {
        ++novelScenes;
        return buildNovelScene ? buildNovelScene() : nullptr;
    }
    void prepareNovelScene(engine::Scene*) override {}
    void createOKDialog(engine::Node*, const std::string&, const std::string& message, const TouchHandler& onOK,
                        const engine::Size& size) override {
        dialogs.push_back({false, message, size, onOK, nullptr});
    }
    void createConfirmDialog(engine::Node*, const std::string& message, const TouchHandler& onOK,
                             const TouchHandler& onCancel, const engine::Size& size) override {
        dialogs.push_back({true, message, size, onOK, onCancel});
    }
    void closeDialog(engine::Node*) override { ++closed; }
    void setTitleStringButton(engine::Node*, const std::string&, const std::string&) override {}

    static void press(const TouchHandler& handler) {
        handler(nullptr, TouchType::BEGAN);   // only the end of a touch counts
        handler(nullptr, TouchType::ENDED);
    }

    std::vector<Dialog> dialogs;
    int closed = 0;
    int loadingScenes = 0;                         // loading scenes asked for
    int novelScenes = 0;                           // story scenes asked for
    std::function<engine::Scene*()> buildNovelScene;   // what createNovelScene gives; null: nothing
};

}  // namespace

class NovelManagerSkipTest : public NovelManagerTest {
protected:
    void SetUp() override {
        NovelManagerTest::SetUp();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        _oldWritablePath = files.getWritablePath();
        files.setWritablePath(_dir.path());
        engine::setLogSink([](const std::string&) {});   // reading saves never written logs
        _player->setFrontEnd(&_front);
        _layout->setName("NovelScene");
        _host->known = {"mark", "hold", "after", "wrong"};
        _host->answer = false;
    }
    void TearDown() override {
        _player->setSliceClock(nullptr);
        NovelManagerTest::TearDown();
        engine::setLogSink({});
        lqtest::resetGame();
        engine::FileUtils::getInstance().setWritablePath(_oldWritablePath);
    }

    static GameManager* game() { return GameManager::getInstance(); }
    static SaveData& slot() {
        SaveManager* saves = SaveManager::getInstance();
        if (!saves->getSaveData()) saves->setSaveData(SaveData::create());
        return *saves->getSaveData();
    }
    // The saves as the next launch reads them.
    static SaveManager* reread() {
        SaveManager::deleteInstance();
        SaveManager* saves = SaveManager::getInstance();
        saves->readCommonData();
        saves->readSaveData();
        return saves;
    }
    // The story scene's order: the saved state, the scene, the wiring, then the first event once
    // the scene is on screen.
    void startScene(OrvaneNovel::SceneData* list) {
        _player->loadFromSaveObject();
        _player->startNovelEvent(list, NovelManager::NOVEL_SCENE, nullptr);
        _player->asyncLoadNovelEvent();
    }
    // Asks to skip and answers OK.
    void skip() {
        const std::size_t before = _front.dialogs.size();
        _player->execSkip();
        ASSERT_EQ(_front.dialogs.size(), before + 1);
        DialogFrontEnd::press(_front.dialogs.back().onOK);
    }
    // A new stage, for a test whose story scene was replaced.
    void freshStage() {
        _player->resetNovelSceneData();
        buildStage();
        _layout->setName("NovelScene");
        _host->known = {"mark", "hold", "after", "wrong"};
        _host->answer = false;
    }
    engine::Sprite* cover() const { return static_cast<engine::Sprite*>(node("PanelLoading/SpriteFade")); }
    bool enabled(const std::string& path) const {
        const auto* button = dynamic_cast<engine::ui::Widget*>(node(path));
        EXPECT_NE(button, nullptr) << path;
        return button && button->isEnabled();
    }

    DialogFrontEnd _front;

private:
    lqtest::TempDir _dir;
    std::string _oldWritablePath;
};

// --- skipping

TEST_F(NovelManagerSkipTest, SkipAsksFirstAndCancelLeavesTheStoryAsItIs) {
    play(scene({storyEvent("talk", {"", "まだ読んでいる途中の、少し長めの一文です。"}), storyEvent("hold")}),
         NovelManager::NOVEL_SCENE, "NovelScene");
    _stage->frames(3);
    ASSERT_EQ(_player->getTextProcess(), NovelManager::TEXT_RUNNING);

    _player->execSkip();
    ASSERT_EQ(_front.dialogs.size(), 1u);
    const DialogFrontEnd::Dialog& asked = _front.dialogs[0];
    EXPECT_TRUE(asked.confirm);
    EXPECT_EQ(asked.message, "次のシーンまでスキップしますか？");
    EXPECT_EQ(asked.size, engine::Size(540, 300));

    DialogFrontEnd::press(asked.onCancel);
    EXPECT_EQ(_front.closed, 1);
    EXPECT_FALSE(_player->getIsSkip());
    EXPECT_TRUE(_player->getIsTouchEnable());
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_RUNNING);
    EXPECT_EQ(_player->getEventNum(), 0);
    EXPECT_TRUE(enabled("PanelMenu/ButtonLog"));
}

TEST_F(NovelManagerSkipTest, SkipDuringAMessageShowsItWholeAndRunsOnToTheNextChoice) {
    _host->answer = true;   // "mark" steps on
    const std::string first = "まだ読んでいる途中の、少し長めの一文です。";
    play(scene({storyEvent("talk", {"", first}), storyEvent("mark"), storyEvent("wait", {"5"}),
                storyEvent("talk", {"", "二行目"}), storyEvent("fadeout", {"3"}),
                storyEvent("select", {"はい:A:1", "いいえ:B:2"}), storyEvent("label", {"A"}), storyEvent("after")}),
         NovelManager::NOVEL_SCENE, "NovelScene");
    _stage->frames(3);
    ASSERT_EQ(_player->getTextProcess(), NovelManager::TEXT_RUNNING);
    const engine::RefPtr<engine::Label> shown(_player->getLabelMessage());

    skip();
    EXPECT_EQ(_front.closed, 1);
    EXPECT_TRUE(_player->getIsSkip());
    EXPECT_FALSE(enabled("PanelMenu/ButtonLog"));
    EXPECT_EQ(_player->getLabelMessage(), shown.get());
    const int letters = static_cast<int>(engine::utf::utf8ToUtf16(first).size());
    for (int i = 0; i < letters; ++i) {
        const engine::Sprite* letter = shown->getLetter(i);
        ASSERT_NE(letter, nullptr) << "letter " << i;
        ASSERT_EQ(letter->getOpacity(), 255) << "letter " << i;
    }

    _stage->advance(1.0f);
    // Unattended up to the choice, each event once; the choice hands control back.
    EXPECT_EQ(_host->handed, std::vector<std::string>{"mark"});
    EXPECT_EQ(_player->getBackLogList(), (NovelManager::BackLogList{":" + first, ":二行目"}));
    EXPECT_TRUE(_player->getIsSelectView());
    EXPECT_FALSE(_player->getIsSkip());
    EXPECT_EQ(_player->getEventNum(), 5);
}

TEST_F(NovelManagerSkipTest, AMessageCutShortBySkipStepsOnlyOnce) {
    // The host holds at "hold"; stepping twice would run over it to "after".
    play(scene({storyEvent("talk", {"", "まだ読んでいる途中の、少し長めの一文です。"}), storyEvent("hold"),
                storyEvent("after")}),
         NovelManager::NOVEL_SCENE, "NovelScene");
    _stage->frames(3);
    skip();
    _stage->advance(0.5f);
    EXPECT_EQ(_host->handed, std::vector<std::string>{"hold"});
    EXPECT_EQ(_player->getEventNum(), 1);
}

TEST_F(NovelManagerSkipTest, ALongSkipRunsInAFewFramesAndLaysOutOnlyTheLineOnShow) {
    // 300 lines and 300 switches before the choice: a line a letter's fade and a pause each would
    // take 300 × 0.1 s. Skipped lines are not laid out; the one on show when the frame is drawn
    // is, whole, in the colour its font command gives. The frame's share is measured with a clock
    // of the test's: stopped, the whole skip runs in one frame; ticking a millisecond a look, it
    // is cut into shares and goes on frame after frame to the same end.
    struct Case {
        const char* what;
        std::chrono::steady_clock::duration tick;
    };
    const Case cases[] = {
        {"the clock stopped", std::chrono::steady_clock::duration::zero()},
        {"a millisecond a look", std::chrono::milliseconds(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::FileUtils::getInstance().setSearchPaths({std::string(LQ_CONTENT_DIR)});
        OrvaneNovel::SceneData::EventList events;
        events.emplace_back(storyEvent("talk", {"", "最初の行"}));
        for (int i = 0; i < 300; ++i) {
            events.emplace_back(storyEvent("talk", {"A" + std::to_string(i), "line " + std::to_string(i)}));
            events.emplace_back(storyEvent("sw_set", {"7", i % 2 ? "true" : "false"}));
        }
        events.emplace_back(storyEvent("talk", {"B", "ab[f color=0xff00ff00]cd"}));
        events.emplace_back(storyEvent("select", {"はい:A:1"}));
        events.emplace_back(storyEvent("label", {"A"}));
        OrvaneNovel::SceneData* list = OrvaneNovel::SceneData::create();
        list->setEventList(events);
        game()->setSW(7, false);
        _player->resetNovelSceneData();   // the last case's choice is still open
        play(list, NovelManager::NOVEL_SCENE, "NovelScene");
        _stage->advance(1.0f);
        ASSERT_EQ(_player->getTextProcess(), NovelManager::TEXT_END);

        auto time = std::chrono::steady_clock::time_point();
        _player->setSliceClock([&time, tick = c.tick] { return time += tick; });
        skip();
        int frames = 0;
        while (!_player->getIsSelectView() && frames < 1000) {
            _stage->frames(1);
            ++frames;
        }
        _player->setSliceClock(nullptr);
        if (c.tick == std::chrono::steady_clock::duration::zero()) {
            EXPECT_EQ(frames, 1);
        } else {
            EXPECT_GT(frames, 5);   // some 8 looks a share: shares of a few events each
            EXPECT_LT(frames, 1000);
        }
        EXPECT_TRUE(game()->getSW(7));
        EXPECT_FALSE(_player->getIsSkip());
        EXPECT_EQ(_player->getBackLogList().back(), "B:abcd");
        engine::Label* shown = _player->getLabelMessage();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getString(), "ab\rcd");   // the command's place is marked
        ASSERT_EQ(shown->getStringLength(), 4);
        EXPECT_EQ(shown->getLetter(1)->getColor(), engine::Color3B::WHITE);
        EXPECT_EQ(shown->getLetter(2)->getColor(), engine::Color3B(0, 255, 0));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(shown->getLetter(i)->getOpacity(), 255) << i;
        auto* name = dynamic_cast<engine::ui::Text*>(node("PanelMain/PanelMessage/TextCharName"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), "B");
    }
}

TEST_F(NovelManagerSkipTest, SkipLeavesAHalfWayFadeAtItsEnd) {
    struct Case {
        const char* command;
        const char* overlay;
    };
    const Case cases[] = {
        {"fadeout", "PanelMain/PanelFadeScreen/SpriteFade"},
        {"screenset", "PanelMain/PanelEffectScreen/SpriteScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        _host->handed.clear();
        _player->setEventNum(0);
        play(scene({storyEvent(c.command, {"2", "0xc0336699", "0x00000000"}), storyEvent("hold"), storyEvent("after")}),
             NovelManager::NOVEL_SCENE, "NovelScene");
        _stage->advance(1.0f);
        engine::Node* overlay = node(c.overlay);
        ASSERT_NE(overlay, nullptr);
        ASSERT_GT(overlay->getOpacity(), 40);
        ASSERT_LT(overlay->getOpacity(), 150);
        EXPECT_TRUE(_host->handed.empty());   // the fade holds the story

        skip();
        EXPECT_EQ(overlay->getOpacity(), 0xc0);
        EXPECT_EQ(overlay->getColor(), engine::Color3B(0x33, 0x66, 0x99));
        EXPECT_EQ(overlay->getNumberOfRunningActions(), 0u);
        // The skip steps in place of the fade's end, once.
        _stage->advance(1.5f);
        EXPECT_EQ(_host->handed, std::vector<std::string>{"hold"});
        _player->resetNovelSceneData();
    }
}

TEST_F(NovelManagerSkipTest, SkipWhileACommandWaitsStepsOnce) {
    // Each command holds the story for 3 s; skipped half a second in, the skip's step stands in
    // for the command's own, which must not come later and run over "hold" to "after".
    engine::FileUtils::getInstance().setSearchPaths({std::string(LQ_CONTENT_DIR)});
    engine::FileUtils::getInstance().setSearchResolutionsOrder({"images/16-9", "images"});
    struct Case {
        const char* name;
        std::string command;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"a wait", "wait", {"3"}},
        {"a veil over the background", "bgscreen_set", {"3"}},
        {"a script with a pause", "script", {"[w time=3]"}},
        {"a picture fading in", "picset", {"p1", "letter.png", "3"}},
        {"a character fading in", "charset", {"0", "3,5", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _host->handed.clear();
        EventData* waiting = storyEvent(c.command);
        waiting->setArgList(c.args);
        play(scene({waiting, storyEvent("hold"), storyEvent("after")}), NovelManager::NOVEL_SCENE, "NovelScene");
        _stage->advance(0.5f);
        ASSERT_TRUE(_host->handed.empty()) << "the command does not hold the story";

        skip();
        _stage->advance(4.0f);   // well past the command's own end
        EXPECT_EQ(_host->handed, std::vector<std::string>{"hold"});
        EXPECT_EQ(_player->getEventNum(), 1);
        _player->resetNovelSceneData();
    }
}

TEST_F(NovelManagerSkipTest, AStoppedStoryIsNotSteppedByWhatItStarted) {
    // Back to the title while a wait, a fade or an "end"'s pause runs: nothing of the old list
    // goes on (its music, a scene change, a save).
    struct Case {
        const char* name;
        std::string command;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"a wait", "wait", {"2"}},
        {"a fade", "fadeout", {"2"}},
        {"a pause before leaving", "end", {"2", "1,1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _host->handed.clear();
        EventData* running = storyEvent(c.command);
        running->setArgList(c.args);
        play(scene({running, storyEvent("hold")}), NovelManager::NOVEL_SCENE, "NovelScene");
        _stage->advance(0.1f);
        _player->resetNovelSceneData();
        _stage->advance(3.0f);
        EXPECT_TRUE(_host->handed.empty());
        EXPECT_EQ(_player->getEventNum(), 0);
        EXPECT_EQ(_front.loadingScenes, 0);
    }
}

// --- resuming a saved position

TEST_F(NovelManagerSkipTest, AResumeReplaysSilentlyAndGoesOnAtItsPoint) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(LQ_CONTENT_DIR)});
    AudioManager* audio = AudioManager::getInstance();
    ASSERT_TRUE(audio->readAudioList(R"({"BGM": {"mystery": ["sounds/bgm/mystery", 0]}, "SE": {}})", "audio.json"));
    game()->setSW(5, true);
    game()->setVerts("x", 2);
    SaveData& saved = slot();
    saved.setPlayingNovelSceneNo(0);   // none stored: the first scene
    saved.setPlayingNovelPoint("P2");
    saved.setEndSceneType(SaveData::SCENE_TYPE_NOVEL_SECOND);
    saved.getSceneSelectedList() = {"B"};
    saved.getBackLogList() = {"前の場面", "A:一行目"};
    // Choices made in earlier scenes of this run do not shift the replayed ones.
    _player->setSceneSelectCnt(3);

    startScene(scene({storyEvent("playbgm", {"mystery"}), storyEvent("talk", {"A", "一行目"}),
                      storyEvent("sw_set", {"5", "false"}), storyEvent("verts_plus", {"x", "1"}),
                      storyEvent("select", {"はい:A:1", "いいえ:B:2"}), storyEvent("label", {"A"}), storyEvent("wrong"),
                      storyEvent("label", {"B"}), storyEvent("save", {"P1"}), storyEvent("save", {"P2"}),
                      storyEvent("after")}));
    EXPECT_EQ(_player->getSceneNo(), NovelManager::DEFAULT_SCENE_NO);
    EXPECT_EQ(game()->getSceneType(), SaveData::SCENE_TYPE_NOVEL_SECOND);
    EXPECT_TRUE(_player->getIsSkip());
    EXPECT_TRUE(_player->getIsLoadSkip());
    EXPECT_FALSE(_player->getIsTouchEnable());
    EXPECT_EQ(cover()->getOpacity(), 255);
    EXPECT_NE(_layout->getChildByName("LoadingCircle"), nullptr);

    _player->execStartupEvent();
    _stage->frames(5);
    // At the point, under the cover that is still going: no music yet, nothing shown.
    EXPECT_TRUE(_player->getIsLoadSkip());
    EXPECT_FALSE(audio->isPlayingBgm());
    EXPECT_FALSE(messageVisible());
    EXPECT_GT(cover()->getOpacity(), 0);

    _stage->advance(0.5f);
    EXPECT_FALSE(_player->getIsLoadSkip());
    EXPECT_FALSE(_player->getIsSkip());
    EXPECT_TRUE(_player->getIsTouchEnable());
    EXPECT_EQ(cover()->getOpacity(), 0);
    EXPECT_TRUE(enabled("PanelMenu/ButtonSkip"));
    EXPECT_TRUE(enabled("PanelMenu/ButtonLog"));
    EXPECT_TRUE(audio->isPlayingBgm());
    EXPECT_EQ(audio->getBgmKey(), "mystery");
    EXPECT_EQ(_host->handed, std::vector<std::string>{"after"});   // the saved choice, not the other
    EXPECT_TRUE(game()->getSW(5));
    EXPECT_EQ(game()->getVerts("x"), 2);
    EXPECT_EQ(_player->getBackLogList(), (NovelManager::BackLogList{"前の場面", "A:一行目"}));
    EXPECT_EQ(_player->getSceneSelectedList(), std::vector<std::string>{"B"});
}

TEST_F(NovelManagerSkipTest, ALongReplayReachesItsPointInAFewFramesAndShowsItsLastLine) {
    // 300 lines and 300 switches before the point: at five events a frame this would take 120 frames under
    // the cover. Only the last line replayed is laid out, when the restore ends; the cover lets
    // the director pass over the stage while it is opaque.
    engine::FileUtils::getInstance().setSearchPaths({std::string(LQ_CONTENT_DIR)});
    slot().setPlayingNovelPoint("P");
    game()->setSW(7, false);
    OrvaneNovel::SceneData::EventList events;
    for (int i = 0; i < 300; ++i) {
        events.emplace_back(storyEvent("talk", {"A" + std::to_string(i), "line " + std::to_string(i)}));
        events.emplace_back(storyEvent("sw_set", {"7", i % 2 ? "true" : "false"}));
    }
    events.emplace_back(storyEvent("talk", {"B", "the last line"}));
    events.emplace_back(storyEvent("save", {"P"}));
    events.emplace_back(storyEvent("hold"));
    OrvaneNovel::SceneData* list = OrvaneNovel::SceneData::create();
    list->setEventList(events);
    startScene(list);
    _player->execStartupEvent();
    EXPECT_EQ(engine::Director::getInstance().getScreenCover(), cover());
    int frames = 0;
    while (_player->getEventNum() != 601 && frames < 100) {
        _stage->frames(1);
        ++frames;
    }
    EXPECT_LE(frames, 10);   // a share of the frame is a time slice: slower machines take a few more
    ASSERT_NE(_player->getLabelMessage(), nullptr);
    EXPECT_EQ(_player->getLabelMessage()->getString(), "the last line");
    auto* name = dynamic_cast<engine::ui::Text*>(node("PanelMain/PanelMessage/TextCharName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "B");
    EXPECT_FALSE(game()->getSW(7));   // the replay leaves the switches as they were saved
    _stage->advance(0.5f);
    EXPECT_FALSE(_player->getIsLoadSkip());
    EXPECT_EQ(engine::Director::getInstance().getScreenCover(), nullptr);
    EXPECT_EQ(_host->handed, std::vector<std::string>{"hold"});
}

TEST_F(NovelManagerSkipTest, ARestoreStartsAtTheFirstEventWhereverTheStoryBeforeItStood) {
    // A continue builds the story scene anew; the list played before (another scene, an escape's
    // list) may have stopped anywhere, even past the end of the scene now restored.
    slot().setPlayingNovelPoint("");
    OrvaneNovel::SceneData::EventList events;
    for (int i = 0; i < 8; ++i) events.emplace_back(storyEvent("sw_set", {"7", "true"}));
    events.emplace_back(storyEvent("hold"));
    OrvaneNovel::SceneData* before = OrvaneNovel::SceneData::create();
    before->setEventList(events);
    startScene(before);
    _player->execStartupEvent();
    _stage->frames(5);
    ASSERT_EQ(_player->getEventNum(), 8);

    _host->handed.clear();
    slot().setPlayingNovelPoint("P");
    startScene(scene({storyEvent("sw_set", {"8", "true"}), storyEvent("save", {"P"}), storyEvent("after")}));
    ASSERT_TRUE(_player->getIsLoadSkip());
    _player->execStartupEvent();
    _stage->frames(5);
    EXPECT_EQ(_player->getEventNum(), 1);   // at the point, under the cover
    _stage->advance(0.5f);
    EXPECT_FALSE(_player->getIsLoadSkip());
    EXPECT_EQ(_host->handed, std::vector<std::string>{"after"});
}

TEST_F(NovelManagerSkipTest, TheRestoreStartsOnlyWhenTheSceneHoldsItsPoint) {
    struct Case {
        const char* name;
        const char* command;
        const char* point;
        bool restores;
    };
    const Case cases[] = {
        {"a save point", "save", "P", true},
        {"a debug point", "debug", "P", true},
        {"another save point", "save", "Q", false},
        {"a label of that name", "label", "P", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _front.dialogs.clear();
        _warnings.clear();
        slot().setPlayingNovelPoint("P");
        startScene(scene({storyEvent("talk", {"", "はじまり"}), storyEvent(c.command, {c.point}), storyEvent("hold")}));
        EXPECT_EQ(_player->getIsLoadSkip(), c.restores);
        EXPECT_EQ(_layout->getChildByName("LoadingCircle") != nullptr, c.restores);
        EXPECT_EQ(warned("no save point \"P\""), !c.restores);
        _player->execStartupEvent();
        EXPECT_EQ(_front.dialogs.size(), c.restores ? 0u : 1u);
        _player->resetNovelSceneData();
        _layout->removeChildByName("LoadingCircle");
        _layout->removeChildByName("LoadingText");
    }
}

TEST_F(NovelManagerSkipTest, ARestoreDecodesThePicturesOfItsReplayBeforeItsFirstFrame) {
    // Backgrounds, free pictures and figures before the point are decoded together when the
    // restore begins; what comes after the point is left to when the story gets there.
    // As the game finds them: the 16:9 pictures, then the others below "images".
    const std::string content = LQ_CONTENT_DIR;
    engine::FileUtils::getInstance().setSearchPaths({content, content + "/images/16-9", content + "/images"});
    engine::TextureCache& pictures = engine::TextureCache::getInstance();
    pictures.removeAllTextures();
    slot().setPlayingNovelPoint("P");
    startScene(scene({storyEvent("bgset", {"riverside.png"}), storyEvent("picset", {"1", "letter.png"}),
                      storyEvent("charset", {"1", "1,4"}), storyEvent("save", {"P"}),
                      storyEvent("bgset", {"bg_teahouse.png"}), storyEvent("hold")}));
    ASSERT_TRUE(_player->getIsLoadSkip());
    EXPECT_TRUE(pictures.hasTexture("bg/riverside.png"));
    EXPECT_TRUE(pictures.hasTexture("pictures/letter.png"));
    EXPECT_TRUE(pictures.hasTexture("characters/char01/char01_04.png"));
    EXPECT_FALSE(pictures.hasTexture("bg/bg_teahouse.png"));
    _player->resetNovelSceneData();
    pictures.removeAllTextures();
}

TEST_F(NovelManagerSkipTest, AMissingSavePointStartsTheSceneOverAfterANotice) {
    slot().setPlayingNovelSceneNo(120);
    slot().setPlayingNovelPoint("消えた場所");
    slot().getSceneSelectedList() = {"B"};
    startScene(scene({storyEvent("talk", {"", "はじまり"}), storyEvent("save", {"P1"}), storyEvent("hold")}));
    EXPECT_FALSE(_player->getIsSkip());
    EXPECT_TRUE(_player->getIsTouchEnable());
    // The old choices belonged to the replay that no longer happens.
    EXPECT_TRUE(_player->getSceneSelectedList().empty());
    EXPECT_EQ(slot().getPlayingNovelPoint(), "");

    _player->execStartupEvent();
    ASSERT_EQ(_front.dialogs.size(), 1u);
    EXPECT_FALSE(_front.dialogs[0].confirm);
    EXPECT_EQ(_front.dialogs[0].size, engine::Size(540, 300));
    EXPECT_FALSE(_front.dialogs[0].message.empty());
    _stage->advance(1.1f);
    EXPECT_EQ(cover()->getOpacity(), 0);   // the player sees the scene and the notice
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_NONE);   // the story waits for OK

    DialogFrontEnd::press(_front.dialogs[0].onOK);
    EXPECT_EQ(_front.closed, 1);
    EXPECT_TRUE(messageVisible());
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_RUNNING);
}

TEST_F(NovelManagerSkipTest, ARestoreWhoseChoicesNoLongerFitStartsTheSceneOver) {
    // Scenes changed by an update under a save made at P after choosing A.
    const auto updated = [](const char* which) {
        const std::string kind = which;
        if (kind == "renamed") {   // label A is now A2
            return scene({storyEvent("select", {"a:A2:1", "b:B:2"}), storyEvent("label", {"A2"}),
                          storyEvent("save", {"P"}), storyEvent("hold")});
        }
        if (kind == "added") {   // a new question between the old one and P
            return scene({storyEvent("select", {"a:A:1", "b:B:2"}), storyEvent("label", {"A"}),
                          storyEvent("select", {"y:Y:3"}), storyEvent("label", {"Y"}), storyEvent("save", {"P"}),
                          storyEvent("hold")});
        }
        // A now leads past P: the replay runs off the end.
        return scene({storyEvent("select", {"a:A:1", "b:B:2"}), storyEvent("label", {"B"}), storyEvent("save", {"P"}),
                       storyEvent("hold"), storyEvent("label", {"A"}), storyEvent("talk", {"", "A の先"})});
    };
    for (const char* which : {"renamed", "added", "off the end"}) {
        SCOPED_TRACE(which);
        freshStage();
        _front.dialogs.clear();
        _front.novelScenes = 0;
        _warnings.clear();
        slot().setPlayingNovelSceneNo(120);
        slot().setPlayingNovelPoint("P");
        slot().getSceneSelectedList() = {"A"};

        // The new story scene, as the story scene's own start builds it.
        engine::Node* newLayout = nullptr;
        _front.buildNovelScene = [&]() {
            engine::Scene* built = engine::Scene::create();
            RecordingHost* host = RecordingHost::create();
            built->addChild(host);
            newLayout = engine::LayoutReader::createNode(std::string(LQ_FIXTURES_DIR) + "/novel/contract_layout.csb");
            newLayout->setName("NovelScene");
            host->addChild(newLayout);
            _player->setTargetNode(newLayout);
            startScene(updated(which));
            return built;
        };
        startScene(updated(which));
        ASSERT_TRUE(_player->getIsLoadSkip());
        _player->execStartupEvent();
        _stage->advance(0.1f);

        EXPECT_TRUE(warned("starts from its first event"));
        ASSERT_EQ(_front.novelScenes, 1);
        ASSERT_NE(newLayout, nullptr);
        EXPECT_EQ(engine::Director::getInstance().getRunningScene(), newLayout->getParent()->getParent());
        EXPECT_FALSE(_player->getIsLoadSkip());
        EXPECT_FALSE(_player->getIsSkip());
        EXPECT_EQ(slot().getPlayingNovelPoint(), "");
        EXPECT_TRUE(_player->getSceneSelectedList().empty());
        EXPECT_TRUE(_front.dialogs.empty());   // nothing is asked under the cover

        // The new scene's entry: the notice of a missing save point, then its first event.
        _player->execStartupEvent();
        ASSERT_EQ(_front.dialogs.size(), 1u);
        EXPECT_EQ(_front.dialogs[0].message, "セーブした場所が見つからないため、このシーンの最初から始めます。");
        DialogFrontEnd::press(_front.dialogs[0].onOK);
        EXPECT_TRUE(_player->getIsSelectView());
        _player->resetNovelSceneData();
    }
}

TEST_F(NovelManagerSkipTest, APlainStartLiftsTheCoverAndPlays) {
    startScene(scene({storyEvent("talk", {"", "はじまり"}), storyEvent("hold")}));
    EXPECT_FALSE(_player->getIsLoadSkip());
    EXPECT_EQ(cover()->getOpacity(), 255);
    _player->execStartupEvent();
    EXPECT_TRUE(_front.dialogs.empty());
    EXPECT_EQ(_player->getTextProcess(), NovelManager::TEXT_RUNNING);
    _stage->advance(1.1f);
    EXPECT_EQ(cover()->getOpacity(), 0);
}

// --- the save status

TEST_F(NovelManagerSkipTest, LoadFromSaveObjectTakesTheSceneToOpen) {
    struct Case {
        const char* name;
        bool slot;
        int stored;
        int expected;
    };
    const Case cases[] = {
        {"a stored scene", true, 120, 120},
        {"none stored", true, 0, NovelManager::DEFAULT_SCENE_NO},
        {"a damaged number", true, -4, NovelManager::DEFAULT_SCENE_NO},
        {"no slot save", false, 0, NovelManager::DEFAULT_SCENE_NO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveManager::deleteInstance();
        game()->setSceneType(SaveData::SCENE_TYPE_GAME);
        _player->setSceneSelectedList({"stale"});
        _player->setBackLogList({"stale"});
        if (c.slot) {
            slot().setPlayingNovelSceneNo(c.stored);
            slot().setEndSceneType(SaveData::SCENE_TYPE_NOVEL_OTHER);
            slot().getSceneSelectedList() = {"A", "B"};
            slot().getBackLogList() = {"line"};
        }
        _player->loadFromSaveObject();
        EXPECT_EQ(_player->getSceneNo(), c.expected);
        EXPECT_EQ(game()->getSceneType(), c.slot ? SaveData::SCENE_TYPE_NOVEL_OTHER : SaveData::SCENE_TYPE_GAME);
        EXPECT_EQ(_player->getSceneSelectedList(),
                  c.slot ? (std::vector<std::string>{"A", "B"}) : std::vector<std::string>{});
        EXPECT_EQ(_player->getBackLogList(), c.slot ? NovelManager::BackLogList{"line"} : NovelManager::BackLogList{});
    }
}

TEST_F(NovelManagerSkipTest, SaveNovelStatusWritesWhereTheStoryIsAndStampsTheTimeOnlyWhenAsked) {
    for (const bool updateTime : {false, true}) {
        SCOPED_TRACE(updateTime);
        SaveManager::deleteInstance();
        SaveManager::getInstance()->setSaveCommonData(SaveCommonData::create());
        SaveManager::getInstance()->getSaveCommonData()->setLastDateTime(5);
        slot().setEndTime(77);
        slot().setPlayingNovelPoint("P1");
        game()->setChapterNo(3);
        game()->setChapterPartNo(2);
        game()->setSceneType(SaveData::SCENE_TYPE_NOVEL_SECOND);
        game()->setPlayTime(50.0);
        _player->setSceneNo(351);

        _player->saveNovelStatus(updateTime);
        SaveManager* saves = reread();
        ASSERT_NE(saves->getSaveData(), nullptr);
        ASSERT_NE(saves->getSaveCommonData(), nullptr);
        const SaveData& written = *saves->getSaveData();
        EXPECT_EQ(written.getPlayingChapter(), 3);
        EXPECT_EQ(written.getPlayingChapterPart(), 2);
        EXPECT_EQ(written.getEndSceneType(), SaveData::SCENE_TYPE_NOVEL_SECOND);
        EXPECT_EQ(written.getPlayingNovelSceneNo(), 351);
        EXPECT_EQ(written.getEndTime(), 0);
        EXPECT_EQ(written.getPlayingNovelPoint(), "P1");   // the point is the save points' business
        EXPECT_DOUBLE_EQ(saves->getSaveCommonData()->getPlayTime(), 50.0);
        if (updateTime) {
            EXPECT_GT(saves->getSaveCommonData()->getLastDateTime(), 5);
        } else {
            EXPECT_EQ(saves->getSaveCommonData()->getLastDateTime(), 5);
        }
    }
}

TEST_F(NovelManagerSkipTest, AStorySceneWritesTheStatusAsItStartsAndAnEscapeListDoesNot) {
    slot().setPlayingNovelSceneNo(120);
    slot().setEndSceneType(SaveData::SCENE_TYPE_NOVEL_SECOND);
    slot().setPlayingNovelPoint("");
    game()->setChapterNo(2);
    game()->setChapterPartNo(1);
    game()->setPlayTime(12.5);
    const std::string slotPath = SaveManager::getInstance()->getCryptSavePath(1);
    const std::string commonPath = SaveManager::getInstance()->getCryptSavePath(0);

    // An escape's short list is no scene of the story: nothing is written.
    _player->startNovelEvent(scene({storyEvent("talk", {"", "扉"})}), NovelManager::GAME_SCENE, nullptr);
    EXPECT_FALSE(engine::FileUtils::isRegularFile(slotPath));
    EXPECT_FALSE(engine::FileUtils::isRegularFile(commonPath));

    startScene(scene({storyEvent("talk", {"", "はじまり"}), storyEvent("hold")}));
    SaveManager* saves = reread();
    ASSERT_NE(saves->getSaveData(), nullptr);
    ASSERT_NE(saves->getSaveCommonData(), nullptr);
    EXPECT_EQ(saves->getSaveData()->getPlayingNovelSceneNo(), 120);
    EXPECT_EQ(saves->getSaveData()->getEndSceneType(), SaveData::SCENE_TYPE_NOVEL_SECOND);
    EXPECT_EQ(saves->getSaveData()->getPlayingChapter(), 2);
    EXPECT_EQ(saves->getSaveData()->getPlayingChapterPart(), 1);
    EXPECT_DOUBLE_EQ(saves->getSaveCommonData()->getPlayTime(), 12.5);
}

TEST_F(NovelManagerSkipTest, ARestoreWritesTheStatusWhenTheStoryGoesOnAtItsPoint) {
    engine::FileUtils::getInstance().setSearchPaths({std::string(LQ_CONTENT_DIR)});
    slot().setPlayingNovelSceneNo(120);
    slot().setEndSceneType(SaveData::SCENE_TYPE_NOVEL_SECOND);
    slot().setPlayingNovelPoint("P1");
    game()->setChapterNo(2);
    game()->setChapterPartNo(1);
    game()->setPlayTime(12.5);
    const std::string slotPath = SaveManager::getInstance()->getCryptSavePath(1);
    const std::string commonPath = SaveManager::getInstance()->getCryptSavePath(0);

    startScene(scene({storyEvent("talk", {"", "前"}), storyEvent("save", {"P1"}), storyEvent("hold")}));
    ASSERT_TRUE(_player->getIsLoadSkip());
    _player->execStartupEvent();
    _stage->frames(5);
    // The replay and its cover wait for no file: the slot it came from already holds the point.
    ASSERT_TRUE(_player->getIsLoadSkip());
    EXPECT_FALSE(engine::FileUtils::isRegularFile(slotPath));
    EXPECT_FALSE(engine::FileUtils::isRegularFile(commonPath));

    _stage->advance(0.5f);
    ASSERT_FALSE(_player->getIsLoadSkip());
    SaveManager* saves = reread();
    ASSERT_NE(saves->getSaveData(), nullptr);
    ASSERT_NE(saves->getSaveCommonData(), nullptr);
    EXPECT_EQ(saves->getSaveData()->getPlayingNovelSceneNo(), 120);
    EXPECT_EQ(saves->getSaveData()->getPlayingNovelPoint(), "P1");
    EXPECT_EQ(saves->getSaveData()->getEndSceneType(), SaveData::SCENE_TYPE_NOVEL_SECOND);
    EXPECT_EQ(saves->getSaveData()->getPlayingChapter(), 2);
    EXPECT_EQ(saves->getSaveData()->getPlayingChapterPart(), 1);
    EXPECT_GE(saves->getSaveCommonData()->getPlayTime(), 12.5);
}
