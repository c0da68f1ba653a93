// The flow and state commands: tests and their jumps, switches, counters and chapter states,
// save points and what they write, leaving a scene, and the dialogs the story waits for.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "game/escape/ItemManager.h"
#include "game/platform/Host.h"
#include "game/platform/NativeBridge.h"
#include "game/save/SaveManager.h"
#include "tests/game/story/NovelManagerTest.h"
#include "tests/support/GameReset.h"
#include "tests/support/TempDir.h"

using OrvaneNovel::EventData;
using TouchType = engine::ui::TouchEventType;

namespace {

// Chapters 2 to 5 with the numbers the scene changes and the tests read.
const char* const SETTINGS = R"({"Settings": {
    "Chapter02": {"ChapterNo": 2, "SecondNo": 202},
    "Chapter03": {"ChapterNo": 3, "FirstSceneNo": 301, "SecondNo": 302, "SecondSceneNo": 351,
                  "OtherPart": [{"No": 7, "SceneNo": 371}]},
    "Chapter04": {"ChapterNo": 4, "FirstSceneNo": 401, "GameViewNo": 412},
    "Chapter05": {"ChapterNo": 5, "SecondNo": 502}}})";

// The scenes and dialogs above the story, as the story asks for them.
class RecordingFrontEnd : public NovelManager::FrontEnd {
public:
    // One record serves both kinds of dialog: createOKDialog leaves onCancel null and
    // createConfirmDialog leaves the title empty. The handlers are kept so that a test can press a
    // button later by calling them with a touch event type.
    struct Dialog {
        std::string title;  // "" for a confirmation dialog
        std::string message;
        engine::Size size;
        TouchHandler onOK;
        TouchHandler onCancel;  // confirmation dialogs only
        std::map<std::string, std::string> buttonTitles;
    };

    // Every request is logged and the scene handed out is remembered, so a test can check both
    // which scene type comes next and that a fade leads to exactly this scene.
    engine::Scene* createLoadingScene(int nextSceneType, bool saved) override {
        loadings.emplace_back(nextSceneType, saved);
        loadingScene = engine::Scene::create();
        return loadingScene;
    }
    engine::Scene* createNovelScene() override {
        novelScene = engine::Scene::create();
        return novelScene;
    }
    // The loading color is sampled during the call, because the color that matters is the one in
    // force while the new scene is being set up. The expectation also fixes the order:
    // createNovelScene must have run before, and its scene must be the one passed in.
    void prepareNovelScene(engine::Scene* scene) override {
        EXPECT_EQ(scene, novelScene);
        colorWhilePreparing = NovelManager::getInstance()->getLoadingColor();
    }
    void createOKDialog(engine::Node*, const std::string& title, const std::string& message, const TouchHandler& onOK,
                        const engine::Size& size) override {
        dialogs.push_back({title, message, size, onOK, nullptr, {}});
    }
    void createConfirmDialog(engine::Node*, const std::string& message, const TouchHandler& onOK,
                             const TouchHandler& onCancel, const engine::Size& size) override {
        dialogs.push_back({"", message, size, onOK, onCancel, {}});
    }
    // Closing is counted and nothing is removed from dialogs, so references a test holds into that
    // list stay valid while it presses buttons.
    void closeDialog(engine::Node*) override { ++closed; }
    // A title goes to the dialog opened last, so it has to be set after that dialog was created.
    // With no dialog recorded the call is ignored.
    void setTitleStringButton(engine::Node*, const std::string& button, const std::string& title) override {
        if (!dialogs.empty()) dialogs.back().buttonTitles[button] = title;
    }

    std::vector<std::pair<int, bool>> loadings;  // next scene type, saved
    // The tests compare these two pointers with the incoming scene of a transition and do not look
    // inside the scenes.
    engine::Scene* loadingScene = nullptr;
    engine::Scene* novelScene = nullptr;
    engine::Color3B colorWhilePreparing;
    std::vector<Dialog> dialogs;
    int closed = 0;
};

// What reaches the platform: analytics events and store pages.
class RecordingPlatform : public PlatformEx::Host {
public:
    struct Analytics {
        std::string screen, category, action, label;
        int value;
    };
    // Screen views are dropped, which lets the tests count entries in events without screen views
    // adding to them.
    void sendAnalyticsScreen(const std::string&) override {}
    void sendAnalyticsEvent(const std::string& screen, const std::string& category, const std::string& action,
                            const std::string& label, int value) override {
        events.push_back({screen, category, action, label, value});
    }
    void openStorePage(const std::string& address) override { storePages.push_back(address); }
    void openReview(const std::string&) override {}
    // The store pages in the review test are counted under this answer. openReview records
    // nothing, so a request that went there would not show up in storePages.
    bool isNewReviewController() override { return false; }
    std::string getLanguageCode() override { return ""; }
    void openShareDialog(const std::string&, const std::string&) override {}
    std::string getRemoteConfig(const std::string&) override { return ""; }

    std::vector<Analytics> events;
    std::vector<std::string> storePages;
};

}  // namespace

// Saves really are written and read back here, in a temporary directory that stands in for the
// writable path. GoogleTest builds a new fixture for each test, so the recorders start empty in
// each test but keep their content across the cases of one loop; loops that count entries clear
// them first.
class NovelManagerFlowTest : public NovelManagerTest {
protected:
    // The base set-up goes first because the steps below already use the player and the host. If
    // the settings cannot be read, the fatal assertion ends SetUp and GoogleTest skips the test
    // body but still runs TearDown.
    void SetUp() override {
        NovelManagerTest::SetUp();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        // The old path must be read before it is replaced, or TearDown would have nothing to
        // restore.
        _oldWritablePath = files.getWritablePath();
        files.setWritablePath(_dir.path());
        PlatformEx::NativeBridge::setHost(&_platform);
        // Reading saves that were never written logs; that is expected here.
        engine::setLogSink([](const std::string&) {});
        _player->setFrontEnd(&_front);
        ASSERT_TRUE(game()->readSettingsJson(SETTINGS));
        // The host keeps "on" (the test held) and "jumped" (the label was taken) without stepping.
        _host->known = {"on", "jumped", "hold"};
        _host->answer = false;
    }
    // The bridge holds a plain pointer to _platform, which dies with the fixture, so it has to be
    // detached here. The writable path goes back last: whatever the reset still does with files
    // then happens in the temporary directory.
    void TearDown() override {
        NovelManagerTest::TearDown();
        PlatformEx::NativeBridge::setHost(nullptr);
        engine::setLogSink({});
        lqtest::resetGame();
        engine::FileUtils::getInstance().setWritablePath(_oldWritablePath);
    }

    static GameManager* game() { return GameManager::getInstance(); }
    // The saves as a fresh start of the game reads them.
    static SaveManager* reread() {
        // Dropping the instance is what makes the check meaningful: the new one has nothing in
        // memory, so what it returns comes from the files. Pointers and references taken from the
        // earlier SaveManager must not be used after this call. A common save that was never
        // written comes back as null.
        SaveManager::deleteInstance();
        SaveManager* saves = SaveManager::getInstance();
        saves->readCommonData();
        saves->readSaveData();
        return saves;
    }
    // Plays a list from its first event and lets deferred steps run (the step count runs on
    // across lists, so any chain may wait a frame).
    void run(OrvaneNovel::SceneData* list, NovelManager::NovelMode mode = NovelManager::GAME_SCENE,
             const std::string& hostName = "GameScene") {
        // The player keeps its event position between lists, so a test that runs several lists
        // would otherwise start the next one at the old position.
        _player->setEventNum(0);
        play(list, mode, hostName);
        _stage->frames(2);
    }
    // A new stage, as when the game comes back from another scene.
    void freshStage() {
        // The host set-up from SetUp is repeated for the rebuilt stage. Game state and saves are
        // not touched here, so callers that need those fresh drop the managers themselves.
        buildStage();
        _host->known = {"on", "jumped", "hold"};
        _host->answer = false;
    }
    // A test followed by what the host sees when it holds, and the label it jumps to otherwise.
    static OrvaneNovel::SceneData* testScene(EventData* test) {
        // The host takes "on" without stepping, so a test that holds stops there and never reaches
        // "jumped". A test that fails skips "on", lands on label L and hands over "jumped".
        // Exactly one of the two names is therefore expected in the host's list, and the test's
        // own arguments must name L as the target.
        return scene({test, storyEvent("on"), storyEvent("label", {"L"}), storyEvent("jumped")});
    }
    // One command, then a host command that stops the story there.
    static OrvaneNovel::SceneData* thenHold(EventData* command) { return scene({command, storyEvent("hold")}); }

    RecordingFrontEnd _front;
    RecordingPlatform _platform;

private:
    // Destroyed with the fixture, and so after TearDown has already pointed the file utilities
    // away from it.
    lqtest::TempDir _dir;
    std::string _oldWritablePath;
};

// Each case starts from a new GameManager, prepares its state, and plays one test command. The
// command's effect is read from the one name the host was handed.
TEST_F(NovelManagerFlowTest, TestsGoOnWhenTheyHoldAndJumpOtherwise) {
    struct Case {
        const char* name;
        std::function<void()> state;
        std::string command;
        std::vector<std::string> args;
        bool holds;
    };
    // The returned function looks the GameManager up when it is called, not when the table is
    // built. That matters because the loop replaces the instance before each case; a reference
    // taken here would be left dangling.
    const auto chapterState = [](int key, int state) {
        return [key, state]() { game()->getChapterStateTable()[key] = state; };
    };
    const auto nothing = []() {};
    // For "if_chapter_allend" the chapter number leads through the settings to a part key: chapter
    // 2 gives SecondNo 202, where state 6 is enough and 5 is not. Chapter 5 gives 502 and needs
    // 522 as well, so 502 at 9 alone still jumps. "if_chapter_cleared" takes the part key directly
    // and wants 9, not 8. In the modulo case chapter 3 with " %2" leaves 1, which equals the
    // second argument, so the test holds.
    const Case cases[] = {
        {"a counter never set compares 0", nothing, "if_verts", {"never", "=", "0", "L"}, true},
        {"a counter never set is not above 0", nothing, "if_verts", {"never", ">", "0", "L"}, false},
        {"the operator is trimmed", [] { game()->setVerts("k", 3); }, "if_verts", {"k", " >=\t", "3", "L"}, true},
        {"a switch equals", [] { game()->setSW(5, true); }, "if_sw", {"5", "==", "true", "L"}, true},
        {"a switch never set is off", nothing, "if_sw", {"5", "=", "1", "L"}, false},
        {"a switch differs", nothing, "if_sw", {"5", "!=", "true", "L"}, true},
        {"\">\" on a switch always goes on", nothing, "if_sw", {"5", ">", "true", "L"}, true},
        {"a cleared part", chapterState(101, 9), "if_chapter_cleared", {"101", "L"}, true},
        {"a part finished but not cleared", chapterState(101, 8), "if_chapter_cleared", {"101", "L"}, false},
        {"a part never played", nothing, "if_chapter_cleared", {"101", "L"}, false},
        {"the second part finished", chapterState(202, 6), "if_chapter_allend", {"2", "L"}, true},
        {"the second part not finished", chapterState(202, 5), "if_chapter_allend", {"2", "L"}, false},
        {"the last chapter also needs 522", chapterState(502, 9), "if_chapter_allend", {"5", "L"}, false},
        {"the last chapter with 522",
         [] {
             game()->getChapterStateTable()[502] = 9;
             game()->getChapterStateTable()[522] = 6;
         },
         "if_chapter_allend",
         {"5", "L"},
         true},
        {"a chapter the settings lack", nothing, "if_chapter_allend", {"8", "L"}, false},
        {"a choice taken", [] { game()->addSelectedNum(7); }, "if_selected", {"7", "L"}, true},
        {"a choice not taken", nothing, "if_selected", {"7", "L"}, false},
        {"the chapter compared", [] { game()->setChapterNo(3); }, "if_chapter", {"<=", "2", "L"}, false},
        {"the chapter modulo", [] { game()->setChapterNo(3); }, "if_chapter", {" %2", "1", "L"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::deleteInstance();
        // The settings live in the GameManager that was just deleted, so they are read again
        // before the case's state goes on top.
        ASSERT_TRUE(game()->readSettingsJson(SETTINGS));
        c.state();
        _host->handed.clear();
        EventData* test = storyEvent(c.command);
        test->setArgList(c.args);
        run(testScene(test));
        // Comparing the whole list catches a command that hands over both names or neither, not
        // just the wrong one.
        EXPECT_EQ(_host->handed, std::vector<std::string>{c.holds ? "on" : "jumped"});
    }
}

// The comparison 0 >= 0 holds, but the point is the side effect: merely testing a counter adds its
// key to the table, so an absent key and a key with 0 stop being distinguishable after the first
// test.
TEST_F(NovelManagerFlowTest, IfVertsOnACounterNeverSetCreatesItWithZero) {
    run(testScene(storyEvent("if_verts", {"never", ">=", "0", "L"})));
    const auto& verts = game()->getVertsTable();
    ASSERT_EQ(verts.count("never"), 1u);
    EXPECT_EQ(verts.at("never"), 0);
}

// The same list runs twice over one GameManager, first normally and then as a restore. In the
// first run a becomes 4 - 1 = 3 and b, never set before, becomes 0 + 3 = 3.
TEST_F(NovelManagerFlowTest, StateCommandsChangeTheStateAndStepButOnlyStepWhileRestoring) {
    const auto commands = [] {
        return scene({storyEvent("verts_set", {"a", "4"}), storyEvent("verts_plus", {"b", "3"}),
                      storyEvent("verts_plus", {"a", "-1"}), storyEvent("sw_set", {"12", "true"}),
                      storyEvent("chapter_state", {"201", "2"}), storyEvent("save_selected", {"9"}),
                      storyEvent("analytics", {"cat", "5", "lab", "on"}), storyEvent("hold")});
    };
    run(commands());
    // With "hold" as the sole entry, all seven commands before it were handled by the player and
    // stepped on without reaching the host.
    EXPECT_EQ(_host->handed, std::vector<std::string>{"hold"});
    EXPECT_EQ(game()->getVertsTable(), (GameManager::CounterTable{{"a", 3}, {"b", 3}}));
    EXPECT_TRUE(game()->getSW(12));
    EXPECT_EQ(game()->getChapterStateTable().at(201), 2);
    EXPECT_TRUE(game()->isExistSelectedNum(9));
    ASSERT_EQ(_platform.events.size(), 1u);
    EXPECT_EQ(_platform.events[0].screen, "GameScene");
    EXPECT_EQ(_platform.events[0].category, "cat");
    EXPECT_EQ(_platform.events[0].action, "5");
    EXPECT_EQ(_platform.events[0].value, 5);  // argument 4 switches argument 2's number on

    // A restore replays the same commands over the restored state: nothing may change twice.
    _host->handed.clear();
    _player->setIsLoadSkip(true);
    run(commands());
    EXPECT_EQ(_host->handed, std::vector<std::string>{"hold"});
    // The counter b is the telling one: a repeated "verts_plus" would make it 6, whereas a would
    // be set to 4 and lowered to 3 again even if the commands had run. The event count below
    // likewise shows that analytics are not sent twice.
    EXPECT_EQ(game()->getVertsTable(), (GameManager::CounterTable{{"a", 3}, {"b", 3}}));
    EXPECT_EQ(_platform.events.size(), 1u);
}

// The command keeps the larger of the stored and the given state, so replaying an earlier part
// cannot take a cleared one back: stored 9 and given 2 stays 9.
TEST_F(NovelManagerFlowTest, ChapterStateOnlyRisesAndIsSavedInTheCommonSave) {
    struct Case {
        const char* name;
        int stored;  // -1: no state yet
        int given;
        int expected;
    };
    const Case cases[] = {
        {"a new key", -1, 2, 2},
        {"a higher state", 2, 9, 9},
        {"a lower state keeps the stored one", 9, 2, 9},
        {"an equal state", 5, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The GameManager is shared by the cases, so the table is emptied to make "no state yet"
        // true for the first case and to keep earlier values out of the later ones.
        game()->getChapterStateTable().clear();
        if (c.stored >= 0) game()->getChapterStateTable()[301] = c.stored;
        run(thenHold(storyEvent("chapter_state", {"301", std::to_string(c.given)})));
        EXPECT_EQ(game()->getChapterStateTable().at(301), c.expected);
        // The command itself must have written the file, since nothing else in the case saves.
        // This also replaces the SaveManager, while the GameManager's table stays as it was.
        EXPECT_EQ(reread()->getSaveCommonData()->getChapterUnlockedList().at(301), c.expected);
    }
}

// The second argument chooses between adding and removing, and an empty one counts as adding; the
// third asks for a save. "3, false, false" therefore removes 3 in memory only.
TEST_F(NovelManagerFlowTest, SaveSelectedRemovesOnRequestAndSavesOnlyWhenAsked) {
    game()->addSelectedNum(3);
    game()->addSelectedNum(4);
    run(scene({storyEvent("save_selected", {"3", "false", "false"}), storyEvent("hold")}));
    EXPECT_FALSE(game()->isExistSelectedNum(3));
    EXPECT_EQ(reread()->getSaveCommonData(), nullptr);  // nothing written

    run(scene({storyEvent("save_selected", {"5", "", "true"}), storyEvent("hold")}));
    // Rereading dropped the saves but not the GameManager, which still holds 4 from the start.
    // Adding 5 and saving therefore writes both, without the removed 3.
    EXPECT_EQ(reread()->getSaveCommonData()->getNovelSelectedList(), (std::vector<int>{4, 5}));
}

// The arguments are the point's own name, an optional other point to resume at, and the saving
// indicator. An empty second argument falls back to the first, so {"P1", "", "false"} stores P1
// and shows no indicator.
TEST_F(NovelManagerFlowTest, SaveStoresItsPointWithTheStateAndWritesBothSaves) {
    struct Case {
        std::vector<std::string> args;
        const char* stored;
        bool indicator;
    };
    const Case cases[] = {
        {{"P1"}, "P1", true},
        {{"P1", "P2"}, "P2", true},  // resumes at another save point
        {{"P1", "", "false"}, "P1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        freshStage();
        // Without an instance in memory, the command has to work with no slot prepared by the
        // test.
        SaveManager::deleteInstance();
        game()->setChapterNo(3);
        // From here on the case fills each place the slot is gathered from: switches and counters
        // in the GameManager, and scene number, choices and back log in the player. All of them
        // are checked after the reread.
        game()->setSW(301, true);
        game()->setVerts("hint301", 2);
        _player->setSceneNo(351);
        _player->setSceneSelectedList({"A", "B"});
        _player->setBackLogList({"line"});
        EventData* save = storyEvent("save");
        save->setArgList(c.args);
        run(thenHold(save));
        EXPECT_EQ(_host->handed.back(), "hold");
        EXPECT_EQ(_layout->getChildByName("SavingCircle") != nullptr, c.indicator);

        SaveManager* saves = reread();
        ASSERT_NE(saves->getSaveData(), nullptr);
        ASSERT_NE(saves->getSaveCommonData(), nullptr);
        const SaveData& slot = *saves->getSaveData();
        EXPECT_EQ(slot.getPlayingNovelPoint(), c.stored);
        EXPECT_EQ(slot.getPlayingNovelSceneNo(), 351);
        EXPECT_EQ(slot.getPlayingChapter(), 3);
        EXPECT_EQ(slot.getSceneSelectedList(), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(slot.getBackLogList(), std::vector<std::string>{"line"});
        EXPECT_EQ(slot.getSWList(), (SaveData::SwitchTable{{301, true}}));
        EXPECT_EQ(slot.getVertsList(), (SaveData::CounterTable{{"hint301", 2}}));
        EXPECT_NE(saves->getSaveCommonData()->getLastDateTime(), 0);
    }
}

// The slot names P2, so the restore must run past P1 and P0 and stop at P2. The skip and touch
// flags are set to the opposite of what is expected at the end, so the final checks show that
// ending the restore changed them.
TEST_F(NovelManagerFlowTest, ARestoreEndsOnlyAtTheSavePointOfTheSlot) {
    SaveManager::getInstance()->setSaveData(SaveData::create());
    SaveManager::getInstance()->getSaveData()->setPlayingNovelPoint("P2");
    _player->setIsLoadSkip(true);
    _player->setIsSkip(true);
    _player->setIsTouchEnable(false);
    _host->known.insert("passed");
    run(scene({storyEvent("save", {"P1"}), storyEvent("debug", {"P0"}), storyEvent("passed"),
               storyEvent("save", {"P2"}), storyEvent("hold")}));
    // The host commands between are passed on (the restore replays them); only P2 ends it.
    EXPECT_EQ(_host->handed, std::vector<std::string>{"passed"});
    // The host took "passed" without stepping, so the test steps in its place. This carries the
    // player on to P2, where the cover starts to fade.
    _player->stepNextEvent();
    // The story goes on once the loading cover has faded.
    _stage->advance(0.3f);
    // After 0.3 s the list still ends in "passed"; with the further 0.2 s below, 0.5 s in all,
    // "hold" follows. The two halves show that the story waits for the fade.
    EXPECT_EQ(_host->handed.back(), "passed");
    // Passing save points writes nothing.
    EXPECT_FALSE(engine::FileUtils::isRegularFile(SaveManager::getInstance()->getCryptSavePath(1)));
    _stage->advance(0.2f);
    EXPECT_FALSE(_player->getIsLoadSkip());
    EXPECT_FALSE(_player->getIsSkip());
    EXPECT_TRUE(_player->getIsTouchEnable());
    EXPECT_EQ(_host->handed.back(), "hold");
    // Going on at the point writes the story's status, with the slot's point.
    EXPECT_EQ(SaveManager::getInstance()->getSaveData()->getPlayingNovelPoint(), "P2");
    // Rereading deletes the SaveManager, so the check on the slot in memory has to come before it.
    const SaveData* written = reread()->getSaveData();
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->getPlayingNovelPoint(), "P2");
}

// The slot starts with point P1 to show that it is removed. An empty point together with scene
// number 120 means the start of that scene, and the choices are emptied in the player as well as
// in the slot.
TEST_F(NovelManagerFlowTest, SaveClearEmptiesTheChoicesAndResumesAtTheSceneStart) {
    _player->setSceneNo(120);
    _player->setSceneSelectedList({"A"});
    SaveManager::getInstance()->setSaveData(SaveData::create());
    SaveManager::getInstance()->getSaveData()->setPlayingNovelPoint("P1");
    run(thenHold(storyEvent("save_clear")));
    EXPECT_TRUE(_player->getSceneSelectedList().empty());
    const SaveData& slot = *reread()->getSaveData();
    EXPECT_EQ(slot.getPlayingNovelPoint(), "");
    EXPECT_EQ(slot.getPlayingNovelSceneNo(), 120);
    EXPECT_TRUE(slot.getSceneSelectedList().empty());
}

// Leaving is checked in two stages: during the pause nothing is requested, and afterwards the
// loading scene, the game state, the player and the written slot must agree on where the story
// goes.
TEST_F(NovelManagerFlowTest, EndLeavesThroughTheLoadingSceneAfterItsPause) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int nextType;
        int sceneType;
        int chapter;
        int sceneNo;  // the player's and the slot's
        int viewNo;
        int otherKey;  // the other-part entry the case reads; 0 for none
    };
    // The first argument picks the next scene, the second reads "chapter,part,key". "3,2" takes
    // SecondSceneNo 351 of chapter 3, "3" alone takes FirstSceneNo 301, and "3,5,7" finds key 7
    // among the other parts and takes 371. Key 8 is not listed and gives scene 0. Chapter 4's
    // escape has no story scene but takes GameViewNo 412.
    const Case cases[] = {
        {"chapter 4's escape", {"1", "4"}, 9, 9, 4, 0, 412, 0},
        {"chapter 3's second part", {"2", "3,2"}, 2, 3, 3, 351, 0, 0},
        {"chapter 3's first part", {"2", "3"}, 2, 2, 3, 301, 0, 0},
        {"another part of chapter 3", {"2", "3,5,7"}, 2, 7, 3, 371, 0, 7},
        {"a part chapter 3 does not list gets one with no scene", {"2", "3,5,8"}, 2, 7, 3, 0, 0, 8},
        {"the title, by default chapter 1", {"x"}, 0, 2, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStage();
        GameManager::deleteInstance();
        ASSERT_TRUE(game()->readSettingsJson(SETTINGS));
        _front.loadings.clear();
        EventData* end = storyEvent("end");
        end->setArgList(c.args);
        run(scene({end}), NovelManager::NOVEL_SCENE, "NovelScene");
        // At 0.2 s touches are off but no loading scene has been asked for; the next 0.1 s
        // completes the pause. Advancing in one go would not show that the pause exists.
        _stage->advance(0.2f);
        EXPECT_FALSE(_player->getIsTouchEnable());
        EXPECT_TRUE(_front.loadings.empty());
        _stage->advance(0.1f);
        ASSERT_EQ(_front.loadings.size(), 1u);
        EXPECT_EQ(_front.loadings[0], std::make_pair(c.nextType, true));
        EXPECT_EQ(game()->getSceneType(), c.sceneType);
        EXPECT_EQ(game()->getChapterNo(), c.chapter);
        EXPECT_EQ(_player->getSceneNo(), c.sceneNo);
        EXPECT_EQ(game()->getGameViewNo(), c.viewNo);
        if (c.otherKey != 0) {
            EXPECT_EQ(game()->getChapterData(3)->getOtherSceneNo(c.otherKey), c.sceneNo);
        }
        EXPECT_TRUE(_player->getIsTouchEnable());  // the player is reset for the next scene

        const SaveData& slot = *reread()->getSaveData();
        EXPECT_EQ(slot.getEndSceneType(), c.sceneType);
        EXPECT_EQ(slot.getPlayingChapter(), c.chapter);
        EXPECT_EQ(slot.getPlayingNovelSceneNo(), c.sceneNo);
        EXPECT_EQ(slot.getPlayingGameViewNo(), c.viewNo);
        EXPECT_EQ(slot.getPlayingNovelPoint(), "");
    }
}

// Chapter 2 is being left from scene type 9 while the command leads to chapter 3. The hints
// reported must be the 4 stored under chapter 2, so the report has to use the chapter number from
// before the change.
TEST_F(NovelManagerFlowTest, EndFadesToTheLoadingSceneOverItsDuration) {
    game()->setSceneType(9);
    game()->setChapterNo(2);
    SaveManager::getInstance()->setSaveData(SaveData::create());
    SaveManager::getInstance()->getSaveData()->getHintCntList()[2] = 4;
    run(scene({storyEvent("end", {"2", "3,2", "0.5"})}));
    _stage->advance(0.3f);
    auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene());
    // The cast gives null when the running scene is not a fade, and the fatal assertion stops the
    // test before the pointer is used.
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getInScene(), _front.loadingScene);
    EXPECT_DOUBLE_EQ(fade->getDuration(), 0.5);
    // Leaving an escape chapter reports how many hints it took.
    ASSERT_EQ(_platform.events.size(), 1u);
    EXPECT_EQ(_platform.events[0].screen, "GameScene");
    EXPECT_EQ(_platform.events[0].category, "第2章脱出");
    EXPECT_EQ(_platform.events[0].action, "ヒント回数");
    EXPECT_EQ(_platform.events[0].label, "第2章");
    EXPECT_EQ(_platform.events[0].value, 4);
}

// The "2,1" is given on purpose: with next scene 0 it must have no effect, so chapter 4 and scene
// type 3 stay. This differs from the "x" case above, which also reaches the title but sets chapter
// 1 and type 2.
TEST_F(NovelManagerFlowTest, EndWithNextSceneZeroGoesToTheTitleWithoutBookkeeping) {
    game()->setChapterNo(4);
    game()->setSceneType(3);
    run(scene({storyEvent("end", {"0", "2,1"})}));
    _stage->advance(0.3f);
    ASSERT_EQ(_front.loadings.size(), 1u);
    EXPECT_EQ(_front.loadings[0].first, 0);
    EXPECT_EQ(game()->getChapterNo(), 4);
    EXPECT_EQ(game()->getSceneType(), 3);
}

TEST_F(NovelManagerFlowTest, GotoSceneReplacesTheSceneWithItsTransition) {
    struct Case {
        std::vector<std::string> args;
        std::function<bool(engine::Scene*)> isTransition;
        double seconds;
        engine::Color3B color;
    };
    // Arguments are the scene number, the kind of transition, its seconds and its color. Left out,
    // the seconds default to 1 and the color to black; an empty kind gives a plain fade. In
    // "0xff336699" the leading ff is not part of the color, which leaves 0x33, 0x66 and 0x99 for
    // red, green and blue.
    const Case cases[] = {
        {{"205", "1", "0.5"},
         [](engine::Scene* s) { return dynamic_cast<engine::TransitionFadeTR*>(s) != nullptr; },
         0.5,
         engine::Color3B::BLACK},
        {{"205", "2"},
         [](engine::Scene* s) { return dynamic_cast<engine::TransitionCrossFade*>(s) != nullptr; },
         1.0,
         engine::Color3B::BLACK},
        {{"205", "", "2", "0xff336699"},
         [](engine::Scene* s) { return dynamic_cast<engine::TransitionFade*>(s) != nullptr; },
         2.0,
         engine::Color3B(0x33, 0x66, 0x99)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        freshStage();
        // Filled beforehand so that the empty list below proves the scene change cleared it.
        _player->setSceneSelectedList({"A"});
        EventData* go = storyEvent("goto_scene");
        go->setArgList(c.args);
        run(scene({go}), NovelManager::NOVEL_SCENE, "NovelScene");
        EXPECT_EQ(_player->getSceneNo(), 205);
        EXPECT_TRUE(_player->getSceneSelectedList().empty());
        EXPECT_EQ(_front.colorWhilePreparing, c.color);
        _stage->frames(1);
        // The common base class is enough for the incoming scene and the duration; the case's own
        // predicate checks the concrete kind.
        auto* transition = dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance().getRunningScene());
        ASSERT_NE(transition, nullptr);
        EXPECT_TRUE(c.isTransition(transition));
        EXPECT_EQ(transition->getInScene(), _front.novelScene);
        EXPECT_DOUBLE_EQ(transition->getDuration(), c.seconds);
        const SaveData& slot = *reread()->getSaveData();
        EXPECT_EQ(slot.getPlayingNovelSceneNo(), 205);
        EXPECT_EQ(slot.getPlayingNovelPoint(), "");
    }
}

TEST_F(NovelManagerFlowTest, DialogsOpenAtTheirSizeAndTheStoryWaitsForTheirButton) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* command;
        engine::Size size;
        std::string message;
        std::string okTitle;  // "" when the command sets none
    };
    // A bonus dialog is 360 high for one line and grows by 60 for each further one: two lines give
    // 420, three give 480. Empty arguments are not counted, so {"A", "", "C"} is two lines. For
    // "ok_view" the third argument is "width" or "width,height", with 540 standing in for whatever
    // is not given, and an empty button title becomes "OK".
    const Case cases[] = {
        {"a bonus of one line", {"A"}, "bonus_view", engine::Size(540, 360), "\n\nA", ""},
        {"a bonus of two lines", {"A", "", "C"}, "bonus_view", engine::Size(540, 420), "\n\nA\nC", ""},
        {"a bonus of three lines", {"A", "B", "C"}, "bonus_view", engine::Size(540, 480), "\n\nA\nB\nC", ""},
        {"a width alone", {"M", "", "600"}, "ok_view", engine::Size(600, 540), "M", "OK"},
        {"no size", {"M", "はい"}, "ok_view", engine::Size(540, 540), "M", "はい"},
        {"a width and a height", {"M", "", "600,700"}, "ok_view", engine::Size(600, 700), "M", "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _front.dialogs.clear();
        _front.closed = 0;
        _host->handed.clear();
        EventData* view = storyEvent(c.command);
        view->setArgList(c.args);
        run(thenHold(view));
        ASSERT_EQ(_front.dialogs.size(), 1u);
        // The reference stays valid because no further dialog opens before the end of the case and
        // closing does not touch the list.
        const RecordingFrontEnd::Dialog& dialog = _front.dialogs[0];
        EXPECT_EQ(dialog.size, c.size);
        EXPECT_EQ(dialog.message, c.message);
        EXPECT_EQ(dialog.title, std::string(c.command) == "bonus_view" ? "images/parts/common/common_bonus.png" : "");
        // Bonus dialogs expect no title here, and at() would throw for a button whose title was
        // never set.
        if (!c.okTitle.empty()) {
            EXPECT_EQ(dialog.buttonTitles.at("ButtonOK"), c.okTitle);
        }

        dialog.onOK(nullptr, TouchType::BEGAN);
        EXPECT_TRUE(_host->handed.empty());  // waits for the end of the touch
        dialog.onOK(nullptr, TouchType::ENDED);
        _stage->frames(1);
        EXPECT_EQ(_front.closed, 1);
        EXPECT_EQ(_host->handed, std::vector<std::string>{"hold"});
    }
}

// Both answers must let the story go on; the difference is the store page, one for yes and none
// for no.
TEST_F(NovelManagerFlowTest, ReviewOpensTheStorePageOnlyOnYes) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        _front.dialogs.clear();
        _host->handed.clear();
        _platform.storePages.clear();
        run(thenHold(storyEvent("review_view", {"2"})));
        ASSERT_EQ(_front.dialogs.size(), 1u);
        const RecordingFrontEnd::Dialog& dialog = _front.dialogs[0];
        EXPECT_EQ(dialog.size, engine::Size(540, 600));
        EXPECT_EQ(dialog.buttonTitles.at("ButtonOK"), "いいよ");
        EXPECT_EQ(dialog.buttonTitles.at("ButtonCancel"), "結構です");
        (yes ? dialog.onOK : dialog.onCancel)(nullptr, TouchType::ENDED);
        _stage->frames(1);
        EXPECT_EQ(_platform.storePages.size(), yes ? 1u : 0u);
        EXPECT_EQ(_host->handed, std::vector<std::string>{"hold"});
    }
}

// With nobody to open a dialog, no button could ever release the story, so the command has to warn
// and step on by itself. A scene change has nothing to change to and must leave the running scene
// in place.
TEST_F(NovelManagerFlowTest, WithoutAFrontEndDialogsAndSceneChangesWarnAndNeverHang) {
    _player->setFrontEnd(nullptr);
    run(thenHold(storyEvent("ok_view", {"M"})));
    EXPECT_EQ(_host->handed, std::vector<std::string>{"hold"});
    EXPECT_TRUE(warned("ok_view"));
    run(scene({storyEvent("goto_scene", {"205"})}), NovelManager::NOVEL_SCENE, "NovelScene");
    EXPECT_TRUE(warned("goto_scene"));
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), _stage->scene());
}

TEST_F(NovelManagerFlowTest, PauseWaitsForSomeoneElseAndResumeSteps) {
    run(scene({storyEvent("pause"), storyEvent("hold")}));
    EXPECT_FALSE(_player->getIsTouchEnable());
    EXPECT_TRUE(_host->handed.empty());
    _stage->frames(3);
    EXPECT_TRUE(_host->handed.empty());

    // The "resume" right after "pause" does not help on its own, because the player stops before
    // reaching it. A step from outside moves on to "resume", which turns touches back on and steps
    // to "hold".
    run(scene({storyEvent("pause"), storyEvent("resume"), storyEvent("hold")}));
    EXPECT_TRUE(_host->handed.empty());
    _player->stepNextEvent();  // another part of the game steps on
    EXPECT_TRUE(_player->getIsTouchEnable());
    EXPECT_EQ(_host->handed, std::vector<std::string>{"hold"});
}

// Skipping is on at the start, so "true" must leave it on, and the second list shows that "false"
// turns it off. The single store page comes from "store_jump", which opens it and steps on without
// waiting.
TEST_F(NovelManagerFlowTest, SwitchesThatOnlyStep) {
    _player->setIsSkip(true);
    run(scene({storyEvent("skip_enabled", {"true"}), storyEvent("menu_enabled", {"false"}), storyEvent("award_get"),
               storyEvent("input_name"), storyEvent("store_jump", {"2"}), storyEvent("hold")}));
    EXPECT_EQ(_host->handed, std::vector<std::string>{"hold"});
    EXPECT_TRUE(_player->getIsSkip());
    EXPECT_EQ(_platform.storePages.size(), 1u);

    run(thenHold(storyEvent("skip_enabled", {"false"})));
    EXPECT_FALSE(_player->getIsSkip());
}
