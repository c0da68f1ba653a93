// The title scene on the demo game's layouts with nine chapters of a fixture: the start touch and
// the continue button, chapter select and its unlock rules, starting a chapter part, the unlock
// announcements, the damaged-save notices and the back key.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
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
using engine::Vec2;

namespace {

// Both paths run through the title's DialogLayer child, the name dialogCount() looks for, so they
// lead to a node only while a dialog is open.
const char* const DIALOG_OK = "TitleScene/DialogLayer/PanelDialog/ButtonOK";
const char* const DIALOG_MESSAGE = "TitleScene/DialogLayer/PanelDialog/TextMessage";

// Every button of chapter select whose visibility the unlock states decide.
const char* const CHAPTER_BUTTONS[] = {
    "ButtonChapter1", "ButtonChapter2", "ButtonChapter3", "ButtonChapter4",   "ButtonChapter5",   "ButtonChapter6",
    "ButtonChapter7", "ButtonChapter8", "ButtonChapter9", "ButtonChapter7_2", "ButtonChapter9_2", "ButtonChapter9_3",
};

// Runs each test on a real title scene driven by simulated time and touches. The helpers build on
// one another: enterTitle(), then startTitle(), then openChapterSelect(). Chapter states, counters
// and save data have to be set before the helper that builds the screen under test. A later call
// replaces the running title with a new one, which lets the table tests loop over their cases.
class TitleSceneTest : public ::testing::Test {
protected:
    // The search paths come first because the settings file is looked up through them. A failed
    // ASSERT here makes gtest skip the test body, but TearDown() still runs.
    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        // Nine chapters (chapter c: FirstNo c01, SecondNo c21, scenes of the same numbers; chapter
        // 9's other part 941) over the demo game's layouts and pictures.
        files.setSearchPaths({std::string(LQ_FIXTURES_DIR) + "/title/nine_chapters/", LQ_CONTENT_DIR});
        files.setSearchResolutionsOrder({"images/16-9"});
        // Saves land below the temporary directory; the damaged-save test relies on this when it
        // writes its files to writable/save/ through _dir.
        files.setWritablePath(_dir.path() + "writable/");
        // Done after the paths have changed, so that a layout cached under another test's paths is
        // not used again.
        engine::LayoutReader::purgeCache();
        engine::setWarningSink([this](const std::string& line) { _warnings.push_back(line); });
        ASSERT_TRUE(GameManager::getInstance()->readSettingsFile());
        // State 2 is an unlocked part. Tests that assign a whole new table have to list 101
        // themselves if they want it, since assigning drops this entry.
        game()->getChapterStateTable()[101] = 2;
    }

    // The warning sink captures this fixture, so it has to be taken out before the fixture is
    // destroyed; otherwise a later warning would be written to a dead object.
    void TearDown() override {
        engine::setWarningSink(nullptr);
        lqtest::resetGame();
    }

    // Fetched at each use instead of being kept in a member: some tests delete the GameManager,
    // and readBackSlot() deletes the SaveManager, so a stored pointer would dangle.
    static GameManager* game() { return GameManager::getInstance(); }
    static SaveManager* saves() { return SaveManager::getInstance(); }

    // Null means either that no node has this path or that the node is of another type.
    template <class T = Node>
    T* find(const std::string& path) const {
        return dynamic_cast<T*>(_stage.find(path));
    }
    // False for a missing node as well as for a hidden one. Where a test must tell the two apart,
    // it also checks that the node or its parent is there.
    bool shown(const std::string& path) const {
        Node* node = _stage.find(path);
        return node && node->isVisibleInScene();
    }
    // Null once the loading scene has taken over, so dialogCount(), which goes through this
    // pointer, may be called only while the title is running.
    TitleScene* title() const { return find<TitleScene>("TitleScene"); }
    // Counts direct children of the title by name, so dialogs stacked on one another are each
    // counted and layers with other names, such as GameInfoLayer, are not.
    std::size_t dialogCount() const {
        std::size_t count = 0;
        for (Node* child : title()->getChildren()) count += child->getName() == "DialogLayer" ? 1 : 0;
        return count;
    }

    // The title as the launch and the loading scene show it: its scene running, its entry done.
    void enterTitle() {
        // The new scene is in place only after a frame has run, hence the single frame before
        // looking for it.
        engine::Director::getInstance().replaceScene(TitleScene::createScene());
        _stage.frames(1);
        ASSERT_NE(title(), nullptr);
    }
    // ... and past the start touch, with the start panel faded in.
    void startTitle() {
        enterTitle();
        // 0.3 s gets past the 0.25 s during which the title ignores touches, and 1.1 s past the 1
        // s fade, during which the panel's buttons ignore taps. Shorter waits would make the next
        // step of a test do nothing.
        _stage.advance(0.3f);
        _stage.tapAt(Vec2(320, 700));
        _stage.advance(1.1f);
        ASSERT_TRUE(shown("PanelContinue"));
    }
    // ... and chapter select slid in.
    void openChapterSelect() {
        startTitle();
        ASSERT_TRUE(_stage.tap("PanelContinue/ButtonChapter"));
        // Long enough for the slide to end; until then the chapter buttons do not react.
        _stage.advance(0.2f);
        ASSERT_NE(_stage.find("ChapterSelectLayer/PanelChapter"), nullptr);
    }

    // Returns a set, so comparing it with the expected names catches a button too many as well as
    // one missing.
    std::set<std::string> shownChapterButtons() const {
        std::set<std::string> out;
        for (const char* name : CHAPTER_BUTTONS) {
            if (shown(std::string("ChapterSelectLayer/PanelChapter/") + name)) out.insert(name);
        }
        return out;
    }

    // The slot save as a fresh launch would read it back; null when there is none.
    SaveData* readBackSlot() {
        // Dropping the manager throws away the save data held in memory, so what comes back can
        // only have been read from the file. The new manager has to be pointed at slot 1 again
        // before it reads.
        SaveManager::deleteInstance();
        saves()->setSaveDataNo(1);
        return saves()->readSaveData() ? saves()->getSaveData() : nullptr;
    }

    // Looks only for the file of slot 1, not at its contents; tests use it to show that a step
    // wrote nothing.
    bool slotFileExists() const { return engine::FileUtils::isRegularFile(saves()->getCryptSavePath(1)); }

    // Members are destroyed in reverse order of declaration: the temporary directory goes first,
    // then the kept settings are put back, and the stage goes last.
    lqtest::TestStage _stage;
    lqtest::KeptFileSettings _kept;  // put back when the fixture goes, after its TearDown
    lqtest::TempDir _dir;
    std::vector<std::string> _warnings;
};

// Compares texture pointers, which works because the cache hands out one texture per file. The
// check for a texture keeps a sprite without one from matching a picture that failed to load, as
// null would equal null.
bool showsPicture(const engine::Sprite* sprite, const char* file) {
    return sprite && sprite->getTexture() && sprite->getTexture() == engine::TextureCache::getInstance().addImage(file);
}

}  // namespace

// --- the start touch and the start panel

TEST_F(TitleSceneTest, StartTouchIsIgnoredUntilTheTitleIsReadyAndTakenOnce) {
    enterTitle();
    EXPECT_EQ(find<engine::ui::Text>("PanelBg/TextVersion")->getString(), "Ver.1.1.0");
    _stage.tapAt(Vec2(320, 700));  // before the 0.25 s: not ready
    _stage.frames(1);
    EXPECT_FALSE(shown("PanelContinue"));
    EXPECT_TRUE(shown("PanelBg/SpriteStart"));

    _stage.advance(0.3f);
    // The early touch was dropped, not remembered: the title becoming ready does not start it by
    // itself.
    EXPECT_FALSE(title()->getIsStarted());
    _stage.tapAt(Vec2(320, 700));
    EXPECT_TRUE(title()->getIsStarted());
    EXPECT_FALSE(shown("PanelBg/SpriteStart"));
    // Visibility and opacity are separate here: the panel already counts as shown while its
    // opacity is still 0.
    ASSERT_TRUE(shown("PanelContinue"));
    EXPECT_EQ(find("PanelContinue")->getOpacity(), 0);  // fading in from nothing
    _stage.advance(1.0f);
    EXPECT_EQ(find("PanelContinue")->getOpacity(), 255);
}

// The button offers to continue only if there is play time and the position differs from type 2,
// chapter 1, part 0. With 800 s played, 2/1/0 still shows the beginning picture, while changing
// just one of the three, as in 9/1/0, 2/2/0 or 2/1/1, shows the other. Without play time even
// 9/3/0 stays at the beginning.
TEST_F(TitleSceneTest, ContinueButtonShowsBeginUntilTheGameIsPastItsStartAndWasPlayed) {
    struct Case {
        int sceneType, chapter, part;
        double playTime;
        const char* picture;
    };
    const char* const BEGIN = "images/parts/title/title_beginning.png";
    const char* const CONTINUE = "images/parts/title/title_continue.png";
    const Case cases[] = {
        {0, 1, 0, 0.0, BEGIN},    // a new installation
        {2, 1, 0, 800.0, BEGIN},  // played, but still at the very beginning
        {9, 1, 0, 800.0, CONTINUE}, {2, 2, 0, 800.0, CONTINUE},
        {2, 1, 1, 800.0, CONTINUE}, {9, 3, 0, 0.0, BEGIN},  // no play time: nothing to continue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sceneType << "/" << c.chapter << "/" << c.part << " " << c.playTime);
        game()->setSceneType(c.sceneType);
        game()->setChapterNo(c.chapter);
        game()->setChapterPartNo(c.part);
        // Fresh common data for each case, so that the play time of the case before cannot leak
        // in.
        saves()->setSaveCommonData(SaveCommonData::create());
        saves()->getSaveCommonData()->setPlayTime(c.playTime);
        startTitle();
        EXPECT_TRUE(showsPicture(find<engine::Sprite>("PanelContinue/ButtonContinue/SpriteImage"), c.picture));
    }
}

TEST_F(TitleSceneTest, ContinueStartsANewGameOrRestoresTheSlotAndPicksTheNextScene) {
    // The type, chapter and next scene are expected results; only playTime is input. It decides
    // whether the slot is used at all.
    struct Case {
        double playTime;
        int sceneType, chapter;
        LoadingScene::NextSceneType next;
    };
    const Case cases[] = {
        // A new installation starts chapter 1, part 0, as a first story part; the slot is not read.
        {0.0, 2, 1, LoadingScene::NEXT_SCENE_NOVEL},
        // A played game continues from the slot record: here an escape part of chapter 4.
        {600.0, 9, 4, LoadingScene::NEXT_SCENE_GAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playTime);
        saves()->setSaveCommonData(SaveCommonData::create());
        saves()->getSaveCommonData()->setPlayTime(c.playTime);
        // The slot is filled in both cases. With 0.0 played it must be passed over for chapter 1,
        // part 0; with 600.0 its chapter 4, part 1 must win.
        SaveData* slot = SaveData::create();
        slot->setEndSceneType(SaveData::SCENE_TYPE_GAME);
        slot->setPlayingChapter(4);
        slot->setPlayingChapterPart(1);
        saves()->setSaveData(slot);
        // 3, 6 and 2 match neither expected outcome (2/1/0 or 9/4/1), so a value that the button
        // failed to set shows up as a failure.
        game()->setSceneType(3);
        game()->setChapterNo(6);
        game()->setChapterPartNo(2);
        startTitle();

        ASSERT_TRUE(_stage.tap("PanelContinue/ButtonContinue"));
        EXPECT_TRUE(shown("PanelFadeScreen"));
        // The position is already set when the tap returns; the fade only delays the change of
        // scene.
        EXPECT_EQ(game()->getSceneType(), c.sceneType);
        EXPECT_EQ(game()->getChapterNo(), c.chapter);
        EXPECT_EQ(game()->getChapterPartNo(), c.playTime == 0.0 ? 0 : 1);
        _stage.advance(2.1f);  // the 2 s fade
        auto* loading = find<LoadingScene>("LoadingScene");
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->getNextSceneType(), c.next);
        // Neither way of continuing writes the slot, unlike starting a part from chapter select.
        EXPECT_FALSE(slotFileExists());
    }
}

TEST_F(TitleSceneTest, StartPanelButtonsIgnoreTapsWhileThePanelFadesIn) {
    enterTitle();
    _stage.advance(0.3f);
    _stage.tapAt(Vec2(320, 700));
    _stage.advance(0.5f);  // half way in
    // The tap reaches the button and reports success; it is the title that does not act on it. So
    // the missing layer below is the actual check.
    ASSERT_TRUE(_stage.tap("PanelContinue/ButtonChapter"));
    _stage.frames(1);
    EXPECT_EQ(_stage.find("ChapterSelectLayer"), nullptr);
}

// --- chapter select

TEST_F(TitleSceneTest, ChapterSelectShowsTheButtonsOfTheUnlockedChapters) {
    using Names = std::set<std::string>;
    // The states are added to an unlocked 101, and buttons is the exact set expected, not a
    // minimum.
    struct Case {
        const char* what;
        std::map<int, int> states;
        Names buttons;
        bool escapeHeading, mysteryHeading;
    };
    // States 2 and 9 both unlock, 1 does not. Chapters 1 and 7 are offered in every case, chapter
    // 7 even with no state of its own. Chapter 2 needs 201, as 221 alone brings nothing, whereas
    // 921 and 941 each show their own button without 901. The headings do not follow those two:
    // with only 921 or only 941 unlocked, SpriteMystery stays hidden.
    const Case cases[] = {
        {"fresh", {}, {"ButtonChapter1", "ButtonChapter7"}, false, false},
        {"all story parts",
         {{201, 2}, {301, 9}, {401, 2}, {501, 2}, {601, 2}, {721, 2}, {801, 2}, {901, 2}, {921, 2}, {941, 2}},
         {"ButtonChapter1", "ButtonChapter2", "ButtonChapter3", "ButtonChapter4", "ButtonChapter5", "ButtonChapter6",
          "ButtonChapter7", "ButtonChapter7_2", "ButtonChapter8", "ButtonChapter9", "ButtonChapter9_2",
          "ButtonChapter9_3"},
         true,
         true},
        // State 1 is not unlocked; chapter 9's third part is keyed by 941 alone.
        {"state one and 941 alone",
         {{201, 1}, {941, 2}},
         {"ButtonChapter1", "ButtonChapter7", "ButtonChapter9_3"},
         false,
         false},
        {"second parts without first",
         {{221, 2}, {921, 2}},
         {"ButtonChapter1", "ButtonChapter7", "ButtonChapter9_2"},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the whole table, so nothing unlocked by the previous case remains.
        game()->getChapterStateTable() = {{101, 2}};
        for (const auto& state : c.states) game()->getChapterStateTable()[state.first] = state.second;
        openChapterSelect();
        EXPECT_EQ(shownChapterButtons(), c.buttons);
        EXPECT_EQ(shown("ChapterSelectLayer/PanelChapter/SpriteEscape"), c.escapeHeading);
        EXPECT_EQ(shown("ChapterSelectLayer/PanelChapter/SpriteMystery"), c.mysteryHeading);
    }
}

// Chapter 1 has both parts at 2 and keeps its badge. Chapter 2 has 201 still at 2 but 221 at 9,
// and the finished second part alone is enough to remove the badge.
TEST_F(TitleSceneTest, NewBadgeIsHiddenOnceTheChapterIsPlayedThrough) {
    game()->getChapterStateTable() = {{101, 2}, {121, 2}, {201, 2}, {221, 9}};
    openChapterSelect();
    EXPECT_TRUE(shown("ChapterSelectLayer/PanelChapter/ButtonChapter1/SpriteNew1"));
    // Checked first because a badge inside a hidden button would be reported as not shown too, and
    // the next line would then prove nothing.
    EXPECT_TRUE(shown("ChapterSelectLayer/PanelChapter/ButtonChapter2"));
    EXPECT_FALSE(shown("ChapterSelectLayer/PanelChapter/ButtonChapter2/SpriteNew2"));
}

TEST_F(TitleSceneTest, NewBadgeIsHiddenOnceTheFirstPartIsCompletedBeforeTheSecondIsThere) {
    // The demo's chapter 1: its story part played to its end, its escape unlocked.
    game()->getChapterStateTable() = {{101, 9}, {111, 2}};
    openChapterSelect();
    EXPECT_TRUE(shown("ChapterSelectLayer/PanelChapter/ButtonChapter1"));
    // 101 at 9 is enough although 121 has no state at all, and the newly unlocked 111 does not
    // bring the badge back.
    EXPECT_FALSE(shown("ChapterSelectLayer/PanelChapter/ButtonChapter1/SpriteNew1"));
}

TEST_F(TitleSceneTest, ChapterSelectsPicturesComeInThePlayersLanguage) {
    // The title bar is one picture of its heading and its close button; headings and parts'
    // labels are pictures too, with copies in each language; a button with a caption shows no label.
    GameSettings::setLanguageCode("zh-Hans");
    // Read again after the language code has changed, and before chapter select is built, since
    // the layer takes its pictures while it is being built.
    ASSERT_TRUE(game()->readLanguageFile());
    game()->getChapterStateTable() = {{101, 2}, {201, 2}, {901, 2}, {921, 2}};
    openChapterSelect();
    const std::string dir = "lang/zh-Hans/images/parts/title/";
    auto* close = find<engine::ui::Button>("ChapterSelectLayer/PanelChapter/ButtonClose");
    ASSERT_NE(close, nullptr);
    // The caption must be empty because the picture already carries the heading; text on top of it
    // would show the heading twice.
    EXPECT_EQ(close->getTitleText(), "");
    EXPECT_EQ(close->getNormalTextureName(), dir + "title_chapter_title.png");
    auto* prologue = find<engine::ui::Button>("ChapterSelectLayer/PanelChapter/ButtonChapter1");
    ASSERT_NE(prologue, nullptr);
    EXPECT_EQ(prologue->getNormalTextureName(), dir + "title_chapter_prologue.png");
    // Gives the texture itself, to be compared with the cache's texture for the localized file, in
    // the same way as showsPicture() does.
    const auto pictureOf = [this](const std::string& path) {
        auto* sprite = find<engine::Sprite>("ChapterSelectLayer/PanelChapter/" + path);
        return sprite ? sprite->getTexture() : nullptr;
    };
    const auto picture = [](const std::string& file) { return engine::TextureCache::getInstance().addImage(file); };
    EXPECT_EQ(pictureOf("SpriteEscape/SpriteTitle"), picture(dir + "title_escape_title.png"));
    EXPECT_EQ(pictureOf("SpriteMystery/SpriteTitle"), picture(dir + "title_mystery_title.png"));
    EXPECT_EQ(pictureOf("ButtonChapter9_2/SpriteText"), picture(dir + "title_mystery_ep2.png"));
    EXPECT_TRUE(shown("ChapterSelectLayer/PanelChapter/ButtonChapter9_2/SpriteText"));
    EXPECT_EQ(find<engine::ui::Button>("ChapterSelectLayer/PanelChapter/ButtonChapter9_2")->getTitleText(), "");
    EXPECT_FALSE(shown("ChapterSelectLayer/PanelChapter/ButtonChapter9/SpriteText"));
    GameSettings::setLanguageCode("");
}

TEST_F(TitleSceneTest, ChaptersWithoutChapterDataAreNotOffered) {
    // Only chapter 1 described; a chapter state alone cannot start a chapter.
    GameManager::deleteInstance();
    // Deleting the manager removed the nine chapters loaded in SetUp(), so chapter 1 from this
    // JSON is the only one described.
    ASSERT_TRUE(game()->readSettingsJson(
        R"({"Settings": {"Chapter01": {"ChapterNo": 1, "FirstNo": 101, "FirstSceneNo": 101}}})"));
    game()->getChapterStateTable() = {{101, 2}, {201, 2}, {901, 2}};
    openChapterSelect();
    // Chapter 7 is missing here although other tests show it without any state: being offered by
    // default still requires chapter data.
    EXPECT_EQ(shownChapterButtons(), std::set<std::string>{"ButtonChapter1"});
    ASSERT_TRUE(_stage.tap("ChapterSelectLayer/PanelChapter/ButtonChapter1"));
    EXPECT_EQ(dialogCount(), 1u);
}

TEST_F(TitleSceneTest, PartsThatCannotStartAreNotOfferedHoweverUnlocked) {
    // Chapter 9 without its data, and chapter 7 whose second part has no scene: their unlock
    // states alone once showed buttons whose confirmation froze the title.
    GameManager::deleteInstance();
    ASSERT_TRUE(game()->readSettingsJson(R"({"Settings": {
        "Chapter01": {"ChapterNo": 1, "FirstNo": 101, "FirstSceneNo": 101},
        "Chapter07": {"ChapterNo": 7, "FirstNo": 701, "FirstSceneNo": 701, "SecondNo": 721}}})"));
    // Unlocks more than the data can start: 721 has a number but no scene, and 901, 921 and 941
    // belong to a chapter that is not described.
    game()->getChapterStateTable() = {{101, 2}, {721, 2}, {901, 2}, {921, 2}, {941, 2}};
    openChapterSelect();
    // ButtonChapter7 is there because its first part has a scene; the unlocked 721 does not add
    // ButtonChapter7_2.
    EXPECT_EQ(shownChapterButtons(), (std::set<std::string>{"ButtonChapter1", "ButtonChapter7"}));
}

TEST_F(TitleSceneTest, AStartThatFailsAfterTheConfirmationGivesTheTitleBack) {
    openChapterSelect();
    // An extra part chapter 9 does not have, as a button of a newer layout might ask for.
    title()->confirmChapter(9, 7, 942);
    // The confirmation opens even for 942, which chapter 9 lacks, its other part being 941. The
    // failure comes to light only once the player agrees.
    ASSERT_EQ(dialogCount(), 1u);
    ASSERT_TRUE(_stage.tap(DIALOG_OK));
    // A failed start has to leave no trace: the dialog is gone, no fade covers the screen and the
    // slot is not written. A dialog or fade left behind would block the touches that follow.
    EXPECT_EQ(dialogCount(), 0u);
    EXPECT_FALSE(shown("PanelFadeScreen"));
    EXPECT_FALSE(slotFileExists());
    // The title still answers: chapter 1 starts.
    ASSERT_TRUE(_stage.tap("ChapterSelectLayer/PanelChapter/ButtonChapter1"));
    ASSERT_TRUE(_stage.tap(DIALOG_OK));
    _stage.advance(2.1f);
    EXPECT_NE(find<LoadingScene>("LoadingScene"), nullptr);
}

TEST_F(TitleSceneTest, ChapterButtonsWaitForTheSlideAndCloseSlidesTheLayerAway) {
    startTitle();
    ASSERT_TRUE(_stage.tap("PanelContinue/ButtonChapter"));
    // Three frames are shorter than the slide, so the tap lands on a button that is not yet taking
    // part.
    _stage.frames(3);  // still sliding in
    ASSERT_TRUE(_stage.tap("ChapterSelectLayer/PanelChapter/ButtonChapter1"));
    EXPECT_EQ(dialogCount(), 0u);
    _stage.advance(0.15f);
    EXPECT_FLOAT_EQ(find("ChapterSelectLayer/PanelChapter")->getPositionX(), 320.0f);  // back in its place

    ASSERT_TRUE(_stage.tap("ChapterSelectLayer/PanelChapter/ButtonClose"));
    // The layer is removed when its slide out ends, not merely hidden, so looking it up must give
    // nothing.
    _stage.advance(0.1f);
    EXPECT_EQ(_stage.find("ChapterSelectLayer"), nullptr);
    _stage.frames(1);
    // Each opening builds the layer afresh.
    ASSERT_TRUE(_stage.tap("PanelContinue/ButtonChapter"));
    EXPECT_NE(_stage.find("ChapterSelectLayer"), nullptr);
}

TEST_F(TitleSceneTest, StartingAChapterPartResetsTheSlotSaveForItAndWritesIt) {
    // The type is expected both in the running game and in the saved slot, and sceneNo is the
    // scene the slot must point to.
    struct Case {
        const char* button;
        int type;
        int chapter;
        int sceneNo;
    };
    const Case cases[] = {
        {"ButtonChapter1", 2, 1, 101},
        {"ButtonChapter9_2", 3, 9, 921},
        {"ButtonChapter9_3", 7, 9, 941},  // the extra part: the scene of other part 941
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        game()->getChapterStateTable() = {{101, 2}, {901, 2}, {921, 2}, {941, 2}};
        // The slot was playing chapter 3's escape, with progress of its own.
        SaveData* before = SaveData::create();
        // Every field set here differs from what a fresh start must hold, so each one left over
        // would be noticed after reading the slot back.
        before->setPlayingChapter(3);
        before->setPlayingGameViewNo(7);
        before->setPlayingNovelPoint("label_after_dial");
        before->getItemList()[1] = {11, 12};
        saves()->setSaveData(before);
        // One switch and one counter belong to chapter 3 (301 and hint300), and one of each must
        // survive the reset (120 and UnlockChapter).
        game()->setSW(301, true);
        game()->setSW(120, true);
        game()->setVerts("hint300", 4);
        game()->setVerts("UnlockChapter", 2);
        openChapterSelect();

        ASSERT_TRUE(_stage.tap(std::string("ChapterSelectLayer/PanelChapter/") + c.button));
        ASSERT_EQ(dialogCount(), 1u);
        EXPECT_FALSE(slotFileExists());  // nothing happens before the player agrees
        ASSERT_TRUE(_stage.tap(DIALOG_OK));
        // The dialog stays on screen during the fade, so both buttons are disabled; a second tap
        // could otherwise start the part again or cancel it halfway.
        EXPECT_FALSE(find<engine::ui::Button>(DIALOG_OK)->isEnabled());
        EXPECT_FALSE(find<engine::ui::Button>("TitleScene/DialogLayer/PanelDialog/ButtonCancel")->isEnabled());
        EXPECT_TRUE(shown("PanelFadeScreen"));
        EXPECT_EQ(game()->getSceneType(), c.type);
        EXPECT_EQ(game()->getChapterNo(), c.chapter);
        // The part number is 0 for all three buttons; chapter 9's parts are told apart by the
        // scene type, 3 or 7, and by the scene number.
        EXPECT_EQ(game()->getChapterPartNo(), 0);
        EXPECT_FALSE(game()->getSW(301));  // chapter 3's progress, where the slot was, is reset
        EXPECT_TRUE(game()->getSW(120));

        // Reading through a new manager proves that the reset state reached the file before the
        // fade ended, not just the memory.
        SaveData* slot = readBackSlot();
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->getEndSceneType(), c.type);
        EXPECT_EQ(slot->getPlayingChapter(), c.chapter);
        EXPECT_EQ(slot->getPlayingChapterPart(), 0);
        EXPECT_EQ(slot->getPlayingGameViewNo(), 0);
        EXPECT_EQ(slot->getPlayingNovelPoint(), "");
        EXPECT_EQ(slot->getPlayingNovelSceneNo(), c.sceneNo);
        EXPECT_TRUE(slot->getItemList().empty());
        // Reset progress is stored, not erased: switch 301 is still listed but false, and hint300
        // is still listed but 0.
        EXPECT_EQ(slot->getSWList().count(301), 1u);
        EXPECT_FALSE(slot->getSWList().at(301));
        EXPECT_EQ(slot->getVertsList().at("hint300"), 0);
        EXPECT_EQ(slot->getVertsList().at("UnlockChapter"), 2);

        _stage.advance(2.1f);
        ASSERT_NE(find<LoadingScene>("LoadingScene"), nullptr);
        EXPECT_EQ(find<LoadingScene>("LoadingScene")->getNextSceneType(), LoadingScene::NEXT_SCENE_NOVEL);
        // The next case expects no slot file before the player agrees, so the file written by this
        // one has to go.
        engine::FileUtils::removeFile(saves()->getCryptSavePath(1));
    }
}

TEST_F(TitleSceneTest, NoOnTheChapterConfirmationChangesNothing) {
    openChapterSelect();
    ASSERT_TRUE(_stage.tap("ChapterSelectLayer/PanelChapter/ButtonChapter1"));
    ASSERT_TRUE(_stage.tap("TitleScene/DialogLayer/PanelDialog/ButtonCancel"));
    EXPECT_EQ(dialogCount(), 0u);
    // Longer than the 2 s fade, so a start set off by mistake would have replaced the title by
    // now.
    _stage.advance(2.5f);
    EXPECT_NE(title(), nullptr);
    EXPECT_FALSE(slotFileExists());
    EXPECT_FALSE(shown("PanelFadeScreen"));
}

// --- the unlock announcements

TEST_F(TitleSceneTest, UnlockAnnouncementsFollowTheirTable) {
    // counter is UnlockChapter before the title is entered and counterAfter its value once the
    // entry is done. slotWritten is true just for the cases that reach 5 during this entry.
    struct Case {
        const char* what;
        int counter;
        std::map<int, int> states;
        int counterAfter;
        const char* message;  // null: no dialog
        bool slotWritten;
    };
    // Each step runs only from the counter value just below it, and one entry can take several.
    // From 0, 301 at 2 gives 1, then 401 at 2 gives 2, and only the last step is announced. With
    // 301 at 9 the chain stops at 0, so 401 is never reached. From 3, 601 gives 4 and 621 at 9
    // gives 5, which shows no dialog but saves. Starting at 5, nothing happens.
    const Case cases[] = {
        {"steps 1 and 2 on a fresh counter", 0, {{301, 2}, {401, 2}}, 2, "脱出パート 峰岸編 が\n解放されました", false},
        {"step 1 alone", 0, {{301, 2}}, 1, "脱出パート 高森編 が\n解放されました", false},
        {"a completed part is not newly unlocked", 0, {{301, 9}, {401, 2}}, 0, nullptr, false},
        {"only the step the counter is at",
         2,
         {{301, 2}, {401, 2}, {501, 2}},
         3,
         "脱出パート 天海編 が\n解放されました",
         false},
        {"step 5 records silently", 4, {{621, 9}}, 5, nullptr, true},
        {"step 5 after step 4: silent", 3, {{601, 2}, {621, 9}}, 5, nullptr, true},
        {"nothing new", 5, {{301, 2}, {621, 9}}, 5, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game()->getChapterStateTable() = {{101, 2}};
        for (const auto& state : c.states) game()->getChapterStateTable()[state.first] = state.second;
        // Set before the title is entered, because the steps are worked out during its entry.
        game()->setVerts("UnlockChapter", c.counter);
        enterTitle();

        EXPECT_EQ(game()->getVerts("UnlockChapter"), c.counterAfter);
        EXPECT_EQ(dialogCount(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(find<engine::ui::Text>(DIALOG_MESSAGE)->getString(), c.message);
            // Chapter select lies under the dialog, showing what was unlocked.
            EXPECT_TRUE(shown("PanelChapter/ButtonChapter1"));
            ASSERT_TRUE(_stage.tap(DIALOG_OK));
            // A single OK must be enough: steps passed on the way do not queue dialogs of their
            // own.
            EXPECT_EQ(dialogCount(), 0u);
        }
        // Checked after the dialog has been closed, so this also covers a write that the OK button
        // might cause.
        EXPECT_EQ(slotFileExists(), c.slotWritten);
        if (c.slotWritten) {
            SaveData* slot = readBackSlot();
            ASSERT_NE(slot, nullptr);
            EXPECT_EQ(slot->getVertsList().at("UnlockChapter"), 5);
            engine::FileUtils::removeFile(saves()->getCryptSavePath(1));
        }
    }
}

// --- damaged saves

TEST_F(TitleSceneTest, DamagedSavesAreToldOneDialogEachBeforeTheAnnouncements) {
    const std::string folder = saves()->getSaveDirectory();
    ASSERT_FALSE(folder.empty());
    // One file begins with the signature of a zip archive and the other does not, so both a broken
    // archive and plain rubbish are covered.
    _dir.write("writable/save/save000.sav", "PK\3\4 not an archive");
    _dir.write("writable/save/save001.sav", "damaged too");
    EXPECT_FALSE(saves()->readCommonData());
    EXPECT_FALSE(saves()->readSaveData());
    ASSERT_EQ(saves()->getMovedAsideNotices().size(), 2u);
    // A copy, because entering the title empties the manager's list, and the loop below still
    // needs the entries.
    const std::vector<SaveManager::MovedAsideNotice> notices = saves()->getMovedAsideNotices();
    // With the counter still fresh, this makes step 1 due, so an announcement has to wait behind
    // the two notices.
    game()->getChapterStateTable()[301] = 2;
    enterTitle();
    EXPECT_TRUE(saves()->getMovedAsideNotices().empty());

    // The dialogs come in the order of the notices. Exactly one is open at a time, and its OK
    // brings up the next without a frame in between.
    for (const SaveManager::MovedAsideNotice& notice : notices) {
        ASSERT_EQ(dialogCount(), 1u);
        // Keeps what follows the last slash: a path ending in save/a.sav gives a.sav. Without a
        // slash, npos + 1 wraps to 0 and the whole string is kept.
        const std::string file = notice.movedTo.substr(notice.movedTo.find_last_of('/') + 1);
        const std::string message = find<engine::ui::Text>(DIALOG_MESSAGE)->getString();
        EXPECT_NE(message.find("読み込めませんでした"), std::string::npos) << message;
        EXPECT_NE(message.find(file), std::string::npos) << message;
        EXPECT_EQ(message.find(folder), std::string::npos) << message;  // the name, not the path
        ASSERT_TRUE(_stage.tap(DIALOG_OK));
    }
    // Then the announcement that was waiting.
    ASSERT_EQ(dialogCount(), 1u);
    EXPECT_EQ(find<engine::ui::Text>(DIALOG_MESSAGE)->getString(), "脱出パート 高森編 が\n解放されました");
}

TEST_F(TitleSceneTest, DamagedSaveMessageTakesTheFileNameAsTextNotAsAFormat) {
    // The text holds several format marks on purpose. Only the first %s may be replaced by the
    // file name; %d, %n and the second %s must come out unchanged, which a printf-style call would
    // not do.
    ASSERT_TRUE(game()->readLanguageJson(R"json({"Text": {"title_save_damaged": "%d%n: %s (%s)"}})json"));
    EXPECT_EQ(TitleScene::savedDamagedMessage("/data/save/save000-unreadable-20240101-120000.sav"),
              "%d%n: save000-unreadable-20240101-120000.sav (%s)");
    // A file that could not be moved keeps its place; the message says so without a name.
    EXPECT_NE(TitleScene::savedDamagedMessage("").find("そのまま"), std::string::npos);
}

// --- the back key

TEST_F(TitleSceneTest, BackKeyOffersToQuitAndYesEndsTheGameOnTouchDown) {
    startTitle();
    _stage.backKey();
    ASSERT_EQ(dialogCount(), 1u);
    EXPECT_EQ(find<engine::ui::Text>(DIALOG_MESSAGE)->getString(), "ゲームを終了しますか？");
    _stage.backKey();  // the confirmation must be answered: the key neither closes nor doubles it
    EXPECT_EQ(dialogCount(), 1u);

    ASSERT_TRUE(_stage.tap("TitleScene/DialogLayer/PanelDialog/ButtonCancel"));
    EXPECT_EQ(dialogCount(), 0u);
    // Answering No must only close the dialog; the key has to work again afterwards, as the next
    // press shows.
    EXPECT_FALSE(engine::Director::getInstance().isEndRequested());

    _stage.backKey();
    Node* yes = find(DIALOG_OK);
    ASSERT_NE(yes, nullptr);
    // The centre of the button in its own coordinates, turned into a point on the screen for the
    // touch.
    const engine::Size size = yes->getContentSize();
    // Only the press is sent, since a full tap would also lift the finger and could not show that
    // the press alone ends the game. The touch is lifted after the check, so that none stays open.
    _stage.touchBegin(yes->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    EXPECT_TRUE(engine::Director::getInstance().isEndRequested());
    _stage.touchEnd();
}

TEST_F(TitleSceneTest, BackKeyClosesTheInformationDialogFirst) {
    startTitle();
    ASSERT_TRUE(_stage.tap("PanelContinue/ButtonInfo"));
    ASSERT_NE(_stage.find("TitleScene/GameInfoLayer"), nullptr);
    _stage.backKey();
    EXPECT_EQ(_stage.find("TitleScene/GameInfoLayer"), nullptr);
    // One press does one thing: it closes the information dialog without also opening the question
    // about quitting.
    EXPECT_EQ(dialogCount(), 0u);
}
