// The debate side of the story scene: the statement list, the judgement, drops, the evidence
// file, the game-over dialog, the picture popups and the tutorials.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "game/save/SaveCommonData.h"
#include "game/story/EventData.h"
#include "tests/game/story_scene/NovelSceneTest.h"

namespace {

// Runs the debate half of the story scene against small scenes written as JSON: a test writes its
// scene, sets the chapter part or save data it needs, enters, then runs story commands, calls the
// layer directly or sends touches. Results are read back from the layer, the player's event
// number, the warnings and the saves. Event numbers count a scene's commands from 0, labels
// included, so expected positions can be counted off the JSON. Whatever the scene takes at its
// start must be set before enter(). The item data loaded for each test gives item 101 a short
// description and item 102 a long one, which the height comparison relies on.
class NovelSceneDebateTest : public NovelSceneTest {
protected:
    // The base fixture is set up first. A failed ASSERT here ends the test before its body runs,
    // so no test goes on with missing item data.
    void SetUp() override {
        NovelSceneTest::SetUp();
        ASSERT_TRUE(ItemManager::getInstance()->readItemsJson(R"({"Items": [
            {"No": 3, "Name": "石", "Image": "teacup.png", "ImageDetail": "teacup.png", "Description": "ひとこと"},
            {"No": 101, "Name": "湯のみ", "Image": "teacup.png", "ImageDetail": "teacup.png", "Description": "短い"},
            {"No": 102, "Name": "手紙", "Image": "letter.png", "ImageDetail": "letter.png",
             "Description": "長い説明。長い説明。長い説明。長い説明。長い説明。長い説明。長い説明。長い説明。長い説明。長い説明。長い説明。長い説明。長い説明。長い説明。長い説明。長い説明。長い説明。"}]})"));
    }
    // Labels in the order they are held. The last one is the statement on screen, so comparing the
    // whole list also shows which statement would be judged.
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const auto& record : _layer->getArgumentLabels()) out.push_back(record.label);
        return out;
    }
};

}  // namespace

TEST_F(NovelSceneDebateTest, StatementsRegisterOnceAndARepeatedOneBecomesTheStatementOnScreen) {
    writeScene(101, R"({"Command": "talk", "Args": ["", "せりふ"]})");
    ASSERT_NE(enter(), nullptr);
    // No argument_start runs in this test, so the answer is set by hand: item 102 shown at S2
    // leads to RIGHT, and anything else follows the label given with the statement on screen.
    _layer->setArgumentCorrectLabel("S2");
    _layer->setArgumentCorrectItem(102);
    _layer->setArgumentCorrectGotoLabel("RIGHT");
    // Nothing registered: nothing to judge.
    EXPECT_EQ(_layer->judgeArgument(102), "");
    // The arguments are the statement's label, the story row it stands on, and the label to jump
    // to when wrong evidence is shown there.
    _layer->registerArgumentLabel("S1", 4, "W1");
    _layer->registerArgumentLabel("S2", 6, "W2");
    _layer->registerArgumentLabel("S3", 8, "W3");
    // The previous label is the last record but one: with S1, S2, S3 held that is S2.
    EXPECT_EQ(_layer->getArgumentPreLabel(), "S2");
    struct Case {
        int item;
        const char* expected;
    };
    // At S3 the right evidence is wrong: it follows S3's own label.
    for (const Case& c : {Case{102, "W3"}, Case{101, "W3"}}) EXPECT_EQ(_layer->judgeArgument(c.item), c.expected);
    // The story loops back to S2: it keeps its first row and is on screen again.
    _layer->registerArgumentLabel("S2", 20, "other");
    // Registering a held label again cuts off what follows it, so S3 goes. S2 keeps its first row
    // and wrong label, and the new 20 and "other" are dropped. A row lookup for the removed S3
    // then gives -1.
    EXPECT_EQ(labels(), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(_layer->getArgumentRowNum("S2"), 6);
    EXPECT_EQ(_layer->getArgumentRowNum("S3"), -1);
    EXPECT_EQ(_layer->getArgumentPreLabel(), "S1");
    // Item 102 gave W3 a moment ago and gives RIGHT now, because S2 is the statement on screen
    // again. Item 101 is wrong here and takes S2's first wrong label, W2, not "other".
    for (const Case& c : {Case{102, "RIGHT"}, Case{101, "W2"}}) EXPECT_EQ(_layer->judgeArgument(c.item), c.expected);
}

TEST_F(NovelSceneDebateTest, BackStepNeedsTwoStatementsAndReplaysFromThePreviousOne) {
    writeScene(101, R"({"Command": "talk", "Args": ["", "一"]}, {"Command": "talk", "Args": ["", "二"]},
                       {"Command": "talk", "Args": ["", "三"]})");
    ASSERT_NE(enter(), nullptr);
    // Row 1 is the second line of the scene, where stepping back to S1 must land.
    _layer->registerArgumentLabel("S1", 1, "W");
    _layer->stepArgumentBack();   // one record: nothing happens
    EXPECT_EQ(labels(), std::vector<std::string>{"S1"});
    _layer->registerArgumentLabel("S2", 2, "W");
    _layer->stepArgumentBack();
    EXPECT_TRUE(labels().empty());   // S1 registers itself again when its command runs
    // With S1 at row 1 and S2 at row 2, stepping back goes to the row of the record before the
    // last, which is 1.
    EXPECT_EQ(NovelManager::getInstance()->getEventNum(), 1);
}

TEST_F(NovelSceneDebateTest, ADebateWithoutEvidenceWarnsAndGoesOnAtTheRightAnswer) {
    writeScene(101, R"({"Command": "talk", "Args": ["", "一"]}, {"Command": "label", "Args": ["RIGHT"]},
                       {"Command": "talk", "Args": ["", "正解"]})");
    ASSERT_NE(enter(), nullptr);
    // The evidence list holds one id that the item data lacks, followed by a stray comma, so no
    // piece is left to offer. The command returns false although no debate opens: it has already
    // sent the story to RIGHT.
    EXPECT_FALSE(run("argument_start", {"999,", "S1", "999", "RIGHT"}));
    EXPECT_TRUE(warned("item 999"));
    // Two separate warnings are expected: one names the unknown item, the other reports that the
    // debate as a whole has nothing to show.
    EXPECT_TRUE(warned("offers no evidence"));
    // The label RIGHT is event 1. It does not hold the story, which runs on to the line after it,
    // event 2.
    EXPECT_EQ(NovelManager::getInstance()->getEventNum(), 2);
    EXPECT_EQ(_layer->getArgumentNode(), nullptr);
}

TEST_F(NovelSceneDebateTest, ChoiceFormBuildsTheStripAndADropOutsideKeepsTheStoryWaiting) {
    writeScene(101, R"({"Command": "talk", "Args": ["", "一"]})");
    ASSERT_NE(enter(), nullptr);
    // The fifth argument, "false", selects the choice form. The command returns true and the strip
    // can be used at once, whereas the four-argument form in startDebate returns false and first
    // plays an opening animation.
    EXPECT_TRUE(run("argument_start", {"101,102", "Q", "102", "RIGHT", "false"}));
    EXPECT_TRUE(_layer->getIsSingleArgument());
    EXPECT_TRUE(run("argument_show"));
    EXPECT_TRUE(run("argument_label", {"Q", "WRONG"}));
    ASSERT_EQ(_layer->getItemWidgetList().size(), 2u);
    // The first piece of the list, 101, is selected before any touch, so the 102 found after the
    // drag shows that picking a piece up selects it.
    EXPECT_EQ(GameManager::getInstance()->getSelectedItemNo(), 101);
    EXPECT_NE(node("PanelArgument/argument_chance1"), nullptr);
    // Pick up the second piece and let go far from the submit area.
    engine::ui::Widget* cell = _layer->getItemWidgetList()[1].get();
    // Touches are given in world coordinates, so a point 20 by 20 inside the cell is converted
    // first.
    const engine::Vec2 at = cell->convertToWorldSpace(engine::Vec2(20, 20));
    _stage->touchBegin(at);
    _stage->touchMove(engine::Vec2(at.x + 5, 40));
    ASSERT_NE(_layer->getItemHoldSprite(), nullptr);
    EXPECT_TRUE(visible("PanelArgument/PanelSubmit"));
    _stage->touchEnd();
    EXPECT_EQ(_layer->getItemHoldSprite(), nullptr);
    // In the choice form taps are off after a missed drop, so the player cannot read past the
    // question without answering. An ordinary debate turns them on again, as the drop test further
    // down expects.
    EXPECT_FALSE(NovelManager::getInstance()->getIsTouchEnable());
    EXPECT_EQ(GameManager::getInstance()->getSelectedItemNo(), 102);
    EXPECT_TRUE(run("argument_end"));
    EXPECT_EQ(_layer->getArgumentNode(), nullptr);
}

TEST_F(NovelSceneDebateTest, EvidenceFileOpensOnAHeldItemAndTheDescriptionGrowsWithItsText) {
    writeScene(101, R"({"Command": "talk", "Args": ["", "一"]})");
    ASSERT_NE(enter(), nullptr);
    // The group follows from the item number: 101 belongs to group 5 and 3 to group 0. Opening the
    // file on an item therefore also picks the group it shows.
    EXPECT_EQ(ItemManager::getGroupIndex(101), 5);
    EXPECT_EQ(ItemManager::getGroupIndex(3), 0);
    // Nothing held in group 5: an empty detail area.
    _layer->viewEvidence(101);
    EXPECT_EQ(_layer->getEvidenceGroup(), 5);
    // Item 0 stands for no item: the group is switched to 5 even though the asked item is not held
    // and cannot be shown.
    EXPECT_EQ(_layer->getEvidenceItem(), 0);
    _stage->frames(20);
    EXPECT_TRUE(_layer->closeEvidence());
    // The second call returns false at once, before further frames run: the file counts as closed
    // from the first call on.
    EXPECT_FALSE(_layer->closeEvidence());
    _stage->frames(20);

    ItemManager::getInstance()->addPlayerItem(101, 5, false);
    ItemManager::getInstance()->addPlayerItem(102, 5, false);
    _layer->viewEvidence(102);
    EXPECT_EQ(_layer->getEvidenceItem(), 102);
    // The height belongs to the item now shown, so it has to be read before the file is turned to
    // item 101.
    const float longHeight = _layer->getEvidenceDescriptionHeight();
    _layer->viewEvidence(101);   // open already: nothing
    EXPECT_EQ(_layer->getEvidenceItem(), 102);
    // Within an open file the item is changed through its detail area, since viewEvidence does
    // nothing while the file is open.
    _layer->viewEvidenceDetail(node("EvidenceViewNode/PanelEvents"), 101);
    const float shortHeight = _layer->getEvidenceDescriptionHeight();
    EXPECT_GT(longHeight, shortHeight);
    // The back key closes the file, as its close button does.
    _stage->frames(20);
    _layer->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);
    EXPECT_FALSE(_layer->isEvidenceOpen());
    // The node grows by what the text has beyond the second argument: at 34 nothing is added and
    // 190 stays, at 170 the result is 190 + (170 - 34) = 326.
    EXPECT_FLOAT_EQ(NovelScene::descriptionNodeHeight(190, 34, 34), 190);
    EXPECT_FLOAT_EQ(NovelScene::descriptionNodeHeight(190, 34, 170), 326);
}

TEST_F(NovelSceneDebateTest, GameOverOpensAtNoLifeAndItsResumeButtonIsReadyTheNextFrame) {
    writeScene(101, R"({"Command": "talk", "Args": ["", "一"]})");
    // The life gauge depends on chapter and part. This part has one, which the life commands below
    // work on.
    setPart(9, SaveData::SCENE_TYPE_NOVEL_SECOND);
    ASSERT_NE(enter(), nullptr);
    GameManager::getInstance()->setPlayerLife(3);
    EXPECT_TRUE(run("life_damage", {"3"}));
    EXPECT_TRUE(run("life_check"));
    EXPECT_TRUE(_layer->getIsGameOver());
    ASSERT_NE(_layer->getGameOverNode(), nullptr);
    _stage->frames(1);
    // The frame update refills the hearts even while the game-over dialog is open, and the dialog
    // stays.
    EXPECT_EQ(GameManager::getInstance()->getPlayerLife(), 3);
    for (int heart = 1; heart <= 3; ++heart) EXPECT_TRUE(_layer->getLifeFlag(heart));
    _layer->viewGameOver();   // a second one replaces the first
    // The children are counted by name, because a lookup by name would return one dialog and hide
    // a second.
    int dialogs = 0;
    for (engine::Node* child : _layer->getMainNode()->getChildren()) dialogs += child->getName() == "gameover_dialog";
    EXPECT_EQ(dialogs, 1);
    _layer->closeGameOver();
    EXPECT_FALSE(_layer->getIsGameOver());
    _layer->closeGameOver();   // none open: nothing
}

TEST_F(NovelSceneDebateTest, StoryPicturesReplaceEachOtherAndClosingClearsThem) {
    writeScene(101, R"({"Command": "talk", "Args": ["", "一"]})");
    ASSERT_NE(enter(), nullptr);
    EXPECT_TRUE(run("frame_close"));   // none open
    EXPECT_TRUE(run("frame_view", {"teacup.png"}));
    engine::Node* first = _layer->getDetailNode();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(run("frame_open", {"no_such_picture.png"}));
    EXPECT_TRUE(warned("no_such_picture.png"));
    // The missing picture does not leave the old popup in place. The pointer `first` is compared
    // and not read, as the popup behind it may already be gone.
    EXPECT_NE(_layer->getDetailNode(), first);
    EXPECT_TRUE(run("frame_close"));
    EXPECT_EQ(_layer->getDetailNode(), nullptr);
}

TEST_F(NovelSceneDebateTest, DebateTutorialSetsItsSwitchAndSavesBeforeTheStoryWaitsForIt) {
    writeScene(101, R"({"Command": "tutorial", "Args": ["1"]}, {"Command": "talk", "Args": ["", "次"]})");
    saveSceneNo(101);
    ASSERT_NE(enter(), nullptr);
    EXPECT_EQ(_layer->getTutorialNo(), 1);
    // Tutorial 1 is recorded in switch 21.
    EXPECT_TRUE(GameManager::getInstance()->getSW(21));
    const std::vector<std::string> saves = saveFolder();
    EXPECT_NE(std::find(saves.begin(), saves.end(), "save001.sav"), saves.end());
    // The tutorial command is event 0 and holds the story there, so the line at event 1 is not
    // reached yet.
    EXPECT_EQ(NovelManager::getInstance()->getEventNum(), 0);
}

// Picks up the strip's first piece of evidence and drags it to the middle of the submit area.
class NovelSceneDropTest : public NovelSceneDebateTest {
protected:
    // Brings an ordinary debate to the point where the strip can be touched, with no statement
    // registered; a test that needs one registers it afterwards. The ASSERTs in this helper and in
    // moveToSubmit leave just the helper, not the test that called it.
    void startDebate() {
        writeScene(101, R"({"Command": "talk", "Args": ["", "一"]}, {"Command": "talk", "Args": ["", "二"]},
                           {"Command": "label", "Args": ["WRONG"]}, {"Command": "talk", "Args": ["", "ちがう"]})");
        ASSERT_NE(enter(), nullptr);
        // Item 102 is the right answer, while pickUp takes the first piece, 101. WRONG is the one
        // label this scene has, so it also serves as the target of a right answer.
        EXPECT_FALSE(run("argument_start", {"101,102", "S1", "102", "WRONG"}));
        _stage->advance(3.0f);   // the opening animation
        // The debate node does not exist until the opening animation has ended, so this check must
        // come after the 3 seconds.
        ASSERT_NE(_layer->getArgumentNode(), nullptr);
        EXPECT_FALSE(_layer->getIsSingleArgument());
        EXPECT_TRUE(run("argument_show"));
    }
    // Leaves the touch down on the first cell; the caller has to move, release or cancel it.
    void pickUp() {
        engine::ui::Widget* cell = _layer->getItemWidgetList()[0].get();
        _stage->touchBegin(cell->convertToWorldSpace(engine::Vec2(20, 20)));
    }
    // The panel's position is given in its parent's space, so the parent converts it to world
    // coordinates.
    void moveToSubmit() {
        engine::Node* submit = node("PanelArgument/PanelSubmit");
        ASSERT_NE(submit, nullptr);
        _stage->touchMove(submit->getParent()->convertToWorldSpace(submit->getPosition()));
    }
};

TEST_F(NovelSceneDropTest, DropOnTheSubmitAreaBeforeAnyStatementIsADropOutside) {
    startDebate();
    const int before = NovelManager::getInstance()->getEventNum();
    pickUp();
    moveToSubmit();
    _stage->touchEnd();
    // Without a statement judgeArgument has no label to give, so there is no objection and no
    // jump: the story keeps its event and taps are on again.
    EXPECT_FALSE(_layer->getIsArgumentBusy());
    EXPECT_TRUE(NovelManager::getInstance()->getIsTouchEnable());
    EXPECT_EQ(NovelManager::getInstance()->getEventNum(), before);
}

TEST_F(NovelSceneDropTest, ACancelledTouchLeavesNothingHeldAndTapsOn) {
    startDebate();
    pickUp();
    ASSERT_NE(_layer->getItemHoldSprite(), nullptr);
    // The handler is called directly with null for the touch and the event, so its cleanup must
    // not read either.
    _layer->onTouchCancelled(nullptr, nullptr);
    EXPECT_EQ(_layer->getItemHoldSprite(), nullptr);
    EXPECT_TRUE(NovelManager::getInstance()->getIsTouchEnable());
}

TEST_F(NovelSceneDropTest, OneDropMakesOneJumpAndALayoutWithoutItsAnimationEndsWithItsTimeline) {
    // An objection layout whose timeline has no "animation_0".
    _content.write("layers/ArgumentSubmitLayer.csb", R"({"Version": 1, "Root": {"Name": "ArgumentSubmitLayer"},
        "Timeline": {"FrameRate": 60, "Duration": 20, "Tracks": []}})");
    startDebate();
    // Now there is a statement to judge: item 101 is wrong at S1, so the drop follows S1's label.
    _layer->registerArgumentLabel("S1", 0, "WRONG");
    pickUp();
    moveToSubmit();
    _stage->touchEnd();
    EXPECT_TRUE(_layer->getIsArgumentBusy());
    // While the objection plays, the strip, the back button and drops are ignored.
    pickUp();
    EXPECT_EQ(_layer->getItemHoldSprite(), nullptr);
    _stage->touchEnd();
    _stage->advance(1.0f);
    EXPECT_FALSE(_layer->getIsArgumentBusy());
    EXPECT_TRUE(warned("has no animation"));
    // WRONG is event 2, and the story runs through it to the line at event 3.
    EXPECT_EQ(NovelManager::getInstance()->getEventNum(), 3);   // the wrong answer's line, once
}

TEST_F(NovelSceneDebateTest, TutorialIsPassedWhileASavedPositionIsReplayed) {
    writeScene(101, R"({"Command": "tutorial", "Args": ["2"]}, {"Command": "save", "Args": ["P1"]},
                       {"Command": "talk", "Args": ["", "次"]})");
    saveSceneNo(101);
    // The saved point is set before the scene is entered. The story then replays from the start up
    // to the save command P1 at event 1, passing the tutorial at event 0 on the way.
    SaveManager::getInstance()->getSaveData()->setPlayingNovelPoint("P1");
    ASSERT_NE(enter(), nullptr);
    _stage->advance(2.0f);
    NovelManager* player = NovelManager::getInstance();
    EXPECT_FALSE(player->getIsLoadSkip());
    // -1 means no tutorial is open.
    EXPECT_EQ(_layer->getTutorialNo(), -1);
    EXPECT_EQ(_layer->getChildByName(NovelScene::TUTORIAL_NAME), nullptr);
    EXPECT_EQ(player->getEventNum(), 2);  // at the saved point's next line, not held by the tutorial
}

// A tutorial layout of three pages: help and the debate tutorial ask for page index 6.
TEST_F(NovelSceneDebateTest, TutorialPagesAreClampedToThePagesTheLayoutHas) {
    const std::string page = R"({"Kind": "Panel", "Name": "PanelPage%d", "Size": [520, 620]})";
    std::string pages;
    for (int no = 1; no <= 3; ++no) {
        std::string one = page;
        // Replaces the two characters of the placeholder with the number, giving PanelPage1 to
        // PanelPage3.
        one.replace(one.find("%d"), 2, std::to_string(no));
        pages += (no > 1 ? "," : "") + one;
    }
    // The page list is passed in as JSON text, so the same dialog can be written with three pages
    // and with none.
    const auto layout = [](const std::string& children) {
        return R"({"Version": 1, "Root": {"Name": "NovelTutorialLayer", "Kind": "Node", "Size": [640, 1136], "Children": [
            {"Kind": "Panel", "Name": "PanelDialog", "Size": [600, 860], "Children": [
                {"Kind": "Button", "Name": "ButtonClose", "Position": [556, 810],
                 "Normal": "images/parts/common/common_button_close.png"},
                {"Kind": "PageView", "Name": "PageViewHelp", "Size": [520, 620], "Children": [)" +
               children + "]}]}]}}";
    };
    _content.write("layers/NovelTutorialLayer.csb", layout(pages));
    writeScene(101, R"({"Command": "talk", "Args": ["", "一"]})");
    ASSERT_NE(enter(), nullptr);
    // -2 means the page view itself was not found, which keeps that failure apart from the -1 of a
    // view without pages.
    const auto shownPage = [this] {
        auto* view = dynamic_cast<engine::ui::PageView*>(node(std::string(NovelScene::TUTORIAL_NAME) + "/PageViewHelp"));
        return view ? view->getCurrentPageIndex() : -2;
    };
    struct Case {
        int no;
        int page;
    };
    // Three pages have the indexes 0 to 2, so a request for index 6 becomes 2. Tutorial 3 opens on
    // page 0, which needs no clamping.
    for (const Case& c : {Case{0, 2}, Case{1, 2}, Case{3, 0}}) {
        SCOPED_TRACE(c.no);
        _layer->execTutorial(c.no, nullptr);
        EXPECT_EQ(shownPage(), c.page);
    }
    // A page view without pages: the dialog opens, and its close button still lets the story on.
    engine::LayoutReader::purgeCache();
    // The cache has to be emptied first, or the three-page layout read earlier would be used
    // again.
    _content.write("layers/NovelTutorialLayer.csb", layout(""));
    bool closed = false;
    // The callback stands for the story waiting on the dialog: it must run on closing even when
    // there was no page to show. It writes to a local by reference, so the dialog has to be closed
    // within this test.
    _layer->execTutorial(2, [&closed] { closed = true; });
    EXPECT_EQ(shownPage(), -1);
    _stage->advance(1.0f);
    ASSERT_TRUE(_stage->tap(std::string(NovelScene::TUTORIAL_NAME) + "/ButtonClose"));
    _stage->advance(1.0f);
    EXPECT_TRUE(closed);
    EXPECT_EQ(_layer->getTutorialNo(), -1);
}

TEST_F(NovelSceneDebateTest, RecoverButtonGivesItsHeartOnTheNextFrame) {
    writeScene(101, R"({"Command": "talk", "Args": ["", "一"]})");
    setPart(9, SaveData::SCENE_TYPE_NOVEL_SECOND);
    ASSERT_NE(enter(), nullptr);
    GameManager* game = GameManager::getInstance();
    EXPECT_TRUE(run("life_damage", {"3"}));
    EXPECT_TRUE(run("life_check"));
    ASSERT_TRUE(_layer->getIsGameOver());
    ASSERT_TRUE(_stage->tap("gameover_dialog/PanelDialog/ButtonVideo"));
    // Not at once: the heart comes with the next frame, after its life step.
    EXPECT_TRUE(_layer->getIsGameOver());
    EXPECT_EQ(game->getPlayerLife(), 0);
    // One frame both refills the hearts to 3 and closes the dialog, and the common save gets the
    // new life count as well.
    _stage->frames(1);
    EXPECT_FALSE(_layer->getIsGameOver());
    EXPECT_EQ(_layer->getGameOverNode(), nullptr);
    EXPECT_EQ(game->getPlayerLife(), 3);
    ASSERT_NE(SaveManager::getInstance()->getSaveCommonData(), nullptr);
    EXPECT_EQ(SaveManager::getInstance()->getSaveCommonData()->getPlayerLife(), 3);
    // Once: the next frames have nothing left to recover or close.
    _layer->viewGameOver();
    _stage->frames(2);
    // If the request to recover were still pending, one of these two frames would close the new
    // dialog too.
    EXPECT_TRUE(_layer->getIsGameOver());
}

TEST_F(NovelSceneDebateTest, TapsDuringTheOpeningAnimationAreIgnoredAndItStepsOnOnce) {
    writeScene(101, R"({"Command": "talk", "Args": ["", "前"]},
                       {"Command": "argument_start", "Args": ["101,102", "S1", "102", "RIGHT"]},
                       {"Command": "talk", "Args": ["", "一"]}, {"Command": "talk", "Args": ["", "二"]},
                       {"Command": "label", "Args": ["RIGHT"]}, {"Command": "talk", "Args": ["", "正解"]})");
    ASSERT_NE(enter(), nullptr);
    NovelManager* player = NovelManager::getInstance();
    // Lets the first line finish typing, so that the next tap reads on instead of completing the
    // text.
    _stage->advance(2.0f);
    _stage->tapAt(engine::Vec2(320, 568));   // reads on into the debate
    _stage->frames(2);
    ASSERT_TRUE(_layer->getIsArgumentBusy());
    // The story stands on argument_start, event 1, for as long as the opening plays.
    EXPECT_EQ(player->getEventNum(), 1);
    for (int i = 0; i < 3; ++i) {
        _stage->tapAt(engine::Vec2(320, 568));
        _stage->frames(5);
    }
    EXPECT_EQ(player->getEventNum(), 1);
    EXPECT_EQ(_layer->getArgumentNode(), nullptr);
    _stage->advance(3.0f);
    EXPECT_FALSE(_layer->getIsArgumentBusy());
    EXPECT_NE(_layer->getArgumentNode(), nullptr);
    // The end of the animation moves the story on by exactly one, from 1 to 2. Had the three taps
    // been kept for later, it would stand further on.
    EXPECT_EQ(player->getEventNum(), 2);
}

// The evidence file, its zoom popup, a rule page, the tutorial and the game-over dialog take the
// taps that fall on them: the line underneath stays.
TEST_F(NovelSceneDebateTest, OverlaysTakeTheTapsThatFallOnThem) {
    writeScene(101, R"({"Command": "talk", "Args": ["", "一"]}, {"Command": "talk", "Args": ["", "二"]})");
    setPart(9, SaveData::SCENE_TYPE_NOVEL_SECOND);
    // The item is held before the evidence file opens, so the detail area has a name and a picture
    // to tap.
    ItemManager::getInstance()->addPlayerItem(101, 5, false);
    ASSERT_NE(enter(), nullptr);
    _stage->advance(3.0f);   // the line typed out: a tap would read on
    NovelManager* player = NovelManager::getInstance();
    ASSERT_EQ(player->getEventNum(), 0);
    engine::Node* log = node("PanelMenu/ButtonLog");
    ASSERT_NE(log, nullptr);
    // The button's place is worked out once, with nothing open, so that the same screen point can
    // be tapped under each overlay and again at the end.
    const engine::Vec2 logButton = log->getParent()->convertToWorldSpace(log->getPosition());
    struct Case {
        const char* name;
        std::function<void()> open;
        std::vector<std::string> taps;   // node paths whose centres are tapped
        std::function<void()> close;
    };
    // Each row opens one overlay, lists points on its contents and its backdrop, and closes it
    // again, so that the next row starts from the bare scene.
    const Case cases[] = {
        {"evidence file", [this] { _layer->viewEvidence(101); },
         {"EvidenceViewNode/PanelDetail/TextName", "EvidenceViewNode/PanelImage", "EvidenceViewNode/PanelBg"},
         [this] { _layer->closeEvidence(); }},
        {"zoom popup", [this] { _layer->viewDetail("teacup.png", false); },
         {"NovelDetailViewLayer/PanelDetail", "NovelDetailViewLayer/PanelBg"},
         [this] { _layer->closeDetail(node("NovelDetailViewLayer")); }},
        {"rule page", [this] { _layer->viewRule(1, false); }, {"RuleViewLayer/PanelEvents", "RuleViewLayer/PanelBg"},
         [this] { _layer->closeDetail(node("RuleViewLayer")); }},
        {"tutorial", [this] { _layer->execTutorial(0, nullptr); },
         {std::string(NovelScene::TUTORIAL_NAME) + "/TextTitle", std::string(NovelScene::TUTORIAL_NAME) + "/PanelShade"},
         [this] { _layer->removeChildByName(NovelScene::TUTORIAL_NAME); }},
        {"game over", [this] { _layer->viewGameOver(); },
         {"gameover_dialog/TextDescription", "gameover_dialog/PanelShade"}, [this] { _layer->closeGameOver(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        _stage->advance(0.5f);
        for (const std::string& path : c.taps) {
            EXPECT_TRUE(_stage->tap(path)) << path;
            _stage->frames(2);
        }
        // Nor do the buttons underneath: the backlog's stays shut.
        _stage->tapAt(logButton);
        _stage->frames(2);
        EXPECT_EQ(node(NovelScene::BACKLOG_NAME), nullptr);
        // The line is typed out, so a tap that got through would have moved the story to event 1.
        EXPECT_EQ(player->getEventNum(), 0);
        c.close();
        _stage->advance(0.5f);
    }
    // With nothing over them, the same taps open the backlog and read on.
    _stage->tapAt(logButton);
    _stage->frames(2);
    // This is the counter-check: the point that did nothing under the overlays does open the
    // backlog, so the taps above were aimed at a working button.
    EXPECT_NE(node(NovelScene::BACKLOG_NAME), nullptr);
    // The backlog has to close first, or it would take the tap that is meant to read on.
    _layer->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);
    _stage->tapAt(engine::Vec2(320, 568));
    _stage->frames(2);
    EXPECT_EQ(player->getEventNum(), 1);
}
