// The escape scene on a headless stage: views of the test's own over the demo's layouts, the
// input lock, the reserved event, story lists over the room, overlays and the saves.
#include "game/escape/GameScene.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Utf.h"
#include "engine/files/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/FontCache.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/app/ApplicationHooks.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/escape/DialManager.h"
#include "game/escape/ItemManager.h"
#include "game/front/DialogManager.h"
#include "game/front/LoadingScene.h"
#include "game/save/SaveData.h"
#include "game/save/SaveManager.h"
#include "game/story/NovelManager.h"
#include "game/story/ScriptActions.h"
#include "game/story/ScriptManager.h"
#include "tests/support/SceneFixture.h"
#include "tests/support/TestStage.h"

namespace {

// Renames onto the slot save fail, as on a full disk.
class SlotWriteFails : public SaveManager::FileLayer {
public:
    // Looks at the target name alone. A rename onto a name holding "save001" fails as the C call
    // does, with -1 and errno set; any other goes through to the real layer. So the slot save can
    // fail while the common save is still written.
    int rename(const std::string& from, const std::string& to) override {
        if (to.find("save001") != std::string::npos) {
            errno = ENOSPC;
            return -1;
        }
        return FileLayer::rename(from, to);
    }
};

// Puts the escape scene on the headless stage of SceneFixture, over views that each test writes as
// JSON, and drives it by taps, direct calls and stage time. Nothing moves by itself: animations,
// title cards and story steps go on when the test calls frames or advance. A test therefore writes
// its views and sets the game state first, then calls enter(), and looks at nodes after enough
// stage time has passed.
class GameSceneTest : public lqtest::SceneFixture {
protected:
    // The base is set up first and torn down last, so the state made here lives inside its span.
    // Chapters 1 and 8 both belong to character 1, and items 12 and 13 exist. The start is view 1
    // of chapter 1 with tutorial 1 marked as seen, so a test that wants the tutorial has to turn
    // switch 11 off again.
    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_TRUE(GameManager::getInstance()->readSettingsJson(R"({"Settings": {
            "Chapter01": {"ChapterNo": 1, "Title": "第一章", "GameCharacterNo": 1},
            "Chapter08": {"ChapterNo": 8, "Title": "八", "GameCharacterNo": 1}}})"));
        ASSERT_TRUE(ItemManager::getInstance()->readItemsJson(
            R"({"Items": [{"No": 12, "Image": "small_key.png", "ImageDetail": "small_key.png"}, {"No": 13}]})"));
        game()->setChapterNo(1);
        game()->setSceneType(SaveData::SCENE_TYPE_GAME);
        game()->setGameViewNo(1);
        game()->setSW(11, true);  // tutorial 1 seen
    }
    void TearDown() override {
        SaveManager::getInstance()->setFileLayer(nullptr);  // a test's failing layer is gone by now
        SceneFixture::TearDown();
    }
    static GameManager* game() { return GameManager::getInstance(); }

    // "escapes/viewNNN.json": a view with these members and events (JSON texts), the same in
    // every language.
    void writeView(int no, const std::string& members, const std::string& events) const {
        char name[32];
        std::snprintf(name, sizeof name, "escapes/view%03d.json", no);
        // The comma before the members is written only when there are some, so an empty string
        // still gives valid JSON.
        const std::string view = "{\"ViewNo\": " + std::to_string(no) + (members.empty() ? "" : ", " + members) +
                                 ", \"Events\": [" + events + "]}";
        for (const char* dir : {"", "lang/zh-Hant/", "lang/zh-Hans/"}) _content.write(dir + std::string(name), view);
    }

    // Built the way the loading scene builds it, then on screen; with skipTitle, play starts at once.
    GameScene* enter(bool skipTitle = true) {
        // Answers null when no scene comes back or it has no GameScene inside, so callers assert
        // on the result before using it.
        engine::Scene* scene = GameScene::createScene();
        _layer = scene ? dynamic_cast<GameScene*>(scene->getChildByName(GameScene::NODE_NAME)) : nullptr;
        if (!_layer) return nullptr;
        // Set before loading and before the scene runs, because play can start within the two
        // frames below.
        _layer->setSkipTitle(skipTitle);
        _layer->asyncLoadScenes();
        engine::Director::getInstance().replaceScene(scene);
        // Gives the director time to swap the scene in and the scene time to start before the test
        // looks at it.
        _stage->frames(2);
        return _layer;
    }
    engine::Node* node(const std::string& path) const {
        return _layer ? engine::findNodeByPath(_layer, path) : nullptr;
    }
    // True only for a widget that exists, is shown together with its parents, and takes input. A
    // locked room therefore reads as false, and so does a wrong path.
    bool enabled(const std::string& path) const {
        auto* widget = dynamic_cast<engine::ui::Widget*>(node(path));
        return widget && widget->isVisibleInScene() && widget->isEnabled();
    }
    // Counts the view layers under the background panel: one at rest, two while a change is
    // running. The panel has to exist, so call this after a successful enter().
    int viewLayers() const {
        engine::Node* bg = node("PanelMain/PanelBg");
        int count = 0;
        for (engine::Node* child : bg->getChildren()) count += child->getName() == "GameViewLayer" ? 1 : 0;
        return count;
    }

    // Points to the layer entered last and is not owned here. After another enter() or a change of
    // scene, an earlier layer and the nodes taken from it must not be used.
    GameScene* _layer = nullptr;
};

// A line of talk stays until it is tapped away, so a list that ends with it keeps the story
// running.
const char TALK[] = R"({"Command": "talk", "Args": ["", "x"]})";

TEST_F(GameSceneTest, AMissingViewOnAMoveKeepsTheRoomAndItsInput) {
    // The right arrow leads to view 2, for which no file is written; view 3 is there for the move
    // that has to work.
    writeView(1, R"("MoveRightViewNo": 2, "MoveLeftViewNo": 3)", "");
    writeView(3, "", "");
    ASSERT_TRUE(enter());
    ASSERT_TRUE(enabled("PanelMain/PanelMove/ButtonRight"));
    ASSERT_TRUE(_stage->tap("PanelMain/PanelMove/ButtonRight"));
    _stage->advance(0.5f);
    EXPECT_TRUE(warned("view 2 is missing"));
    // The number in the game state must go back as well as the room on screen, or a later save
    // would record a view that cannot be opened.
    EXPECT_EQ(game()->getGameViewNo(), 1);
    EXPECT_EQ(_layer->getViewData()->getViewNo(), 1);
    EXPECT_TRUE(enabled("PanelMain/PanelMove/ButtonRight"));
    // A view that exists is reached as ever.
    ASSERT_TRUE(_stage->tap("PanelMain/PanelMove/ButtonLeft"));
    _stage->advance(0.5f);
    EXPECT_EQ(_layer->getViewData()->getViewNo(), 3);
}

TEST_F(GameSceneTest, WithoutItsFirstViewTheChapterGoesBackToTheTitle) {
    game()->setGameViewNo(9);
    ASSERT_TRUE(enter());
    // Play never starts for a view that cannot be read; a dialog is shown instead, and its button
    // is the way out.
    EXPECT_FALSE(_layer->getTransitionEnd());
    ASSERT_TRUE(_stage->tap("ButtonOK"));
    _stage->advance(2.0f);
    // The escape scene has been replaced by now, so the search starts from the running scene and
    // not from _layer.
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    ASSERT_NE(running, nullptr);
    auto* loading = dynamic_cast<LoadingScene*>(running->getChildByName(LoadingScene::NODE_NAME));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getNextSceneType(), LoadingScene::NEXT_SCENE_TITLE);
}

TEST_F(GameSceneTest, AChangeDuringATransitionDropsTheOlderLayersAndTheOverlay) {
    writeView(
        1, R"("MoveRightViewNo": 2)",
        R"({"Name": "look", "PosX": 10, "PosY": 10, "Width": 50, "Height": 50, "ExecType": 1, "ViewTargetName": "near"},
                 {"Name": "near", "EventTrigger": 1, "Image": "desk_closeup.png"})");
    writeView(2, R"("MoveLeftViewNo": 1)", "");
    ASSERT_TRUE(enter());
    // Opened without animation, so the overlay counts as open on the very next line.
    _layer->openDetailView(_layer->getViewData()->getEventData("near"), false);
    EXPECT_EQ(_layer->getDetailViewType(), 1);
    // Two changes follow each other with no frame between them, so the second one starts while the
    // first is still sliding.
    game()->setGameViewNo(2);
    _layer->changeGameView(GameScene::SLIDE_FROM_RIGHT, engine::Rect());
    game()->setGameViewNo(1);
    _layer->changeGameView(GameScene::SLIDE_FROM_LEFT, engine::Rect());
    // The overlay belongs to the view that was left, so it must be gone at once and not when the
    // slide ends.
    EXPECT_EQ(_layer->getDetailViewType(), 0);
    EXPECT_LE(viewLayers(), 2);  // the layer on screen and the one it replaces, no older one
    _stage->advance(0.5f);
    EXPECT_EQ(viewLayers(), 1);
    EXPECT_EQ(_layer->getViewData()->getViewNo(), 1);
}

TEST_F(GameSceneTest, TheReservedEventRunsOnATitleSkipAndAtTheEndOfAChapterWithoutACard) {
    // An event with trigger 10 is reserved when its view is built and runs when play starts.
    // Switch 50 is its trace.
    writeView(1, "", R"({"Name": "auto", "EventTrigger": 10, "ExecType": 3,
                         "NovelEvent": {"Events": [{"Command": "sw_set", "Args": ["50", "true"]}]}})");
    ASSERT_TRUE(enter(true));
    EXPECT_TRUE(game()->getSW(50));
    EXPECT_EQ(_layer->getSceneMode(), GameScene::SCENE_PLAY);
    // The reserve is emptied once the event has run, so it cannot run a second time.
    EXPECT_EQ(_layer->getReserveEvent(), nullptr);

    // Chapter 8 has no title card: play starts at entry, and the reserved event runs.
    game()->setSW(50, false);
    game()->setChapterNo(8);
    // The title is not skipped here, unlike above; play starts because the chapter has no card to
    // show.
    ASSERT_TRUE(enter(false));
    EXPECT_TRUE(_layer->getTransitionEnd());
    EXPECT_TRUE(game()->getSW(50));
}

TEST_F(GameSceneTest, TheEndOfTutorialOneStartsPlayAndRunsTheReservedEvent) {
    // With its switch off, tutorial 1 comes after the title card and stands between the card and
    // the start of play.
    game()->setSW(11, false);
    writeView(1, "", R"({"Name": "auto", "EventTrigger": 10, "ExecType": 3,
                         "NovelEvent": {"Events": [{"Command": "sw_set", "Args": ["50", "true"]}]}})");
    ASSERT_TRUE(enter(false));
    _stage->advance(6.0f);  // the title card
    EXPECT_EQ(_layer->getTutorialNo(), 1);
    // The switch is set as soon as the tutorial is shown, while play and the reserved event wait
    // for the dialog to be closed.
    EXPECT_TRUE(game()->getSW(11));
    EXPECT_FALSE(_layer->getTransitionEnd());
    EXPECT_FALSE(game()->getSW(50));
    ASSERT_TRUE(_stage->tap("GameTutorialLayer/PanelDialog/ButtonClose"));
    _stage->advance(0.5f);
    EXPECT_TRUE(_layer->getTransitionEnd());
    EXPECT_TRUE(game()->getSW(50));
}

// Every card of the chapter's title card carries writing: a translated language shows its own
// pictures, the last card too.
TEST_F(GameSceneTest, TheTitleCardShowsTheLanguagesOwnPictures) {
    engine::FileUtils::getInstance().addSearchPath(std::string(LQ_CONTENT_DIR) + "/images");  // as the launch has it
    writeView(1, "", "");
    game()->setChapterNo(2);
    const struct {
        const char* code;
        const char* dir;
    } languages[] = {{"ja", "parts/avant/"}, {"zh-Hant", "lang/zh-Hant/images/"}, {"zh-Hans", "lang/zh-Hans/images/"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.code);
        // The language has to be chosen before enter(), because the cards get their pictures while
        // the scene is built.
        GameSettings::setLanguageCode(language.code);
        ASSERT_TRUE(game()->readLanguageFile());
        ASSERT_TRUE(enter(false));
        for (int card = 1; card <= 3; ++card) {
            auto* sprite = dynamic_cast<engine::Sprite*>(
                node(std::string(GameScene::AVANT_NAME) + "/PanelEffect/SpriteCard" + std::to_string(card)));
            ASSERT_NE(sprite, nullptr);
            const std::string picture = language.dir + ("avant02_" + std::to_string(card)) + ".png";
            // Looks the picture up in the cache without loading it, so a hit means the scene
            // itself loaded it. The null check is needed too: if neither texture existed, the two
            // pointers would be equal and the comparison would hold.
            engine::Texture2D* expected = engine::TextureCache::getInstance().getTextureForKey(picture);
            EXPECT_NE(expected, nullptr) << picture;
            EXPECT_EQ(sprite->getTexture(), expected) << picture;
        }
    }
}

TEST_F(GameSceneTest, StoryListsThatCouldLockTheRoomEndAndGiveItBack) {
    struct Case {
        const char* event;
        const char* warning;
    };
    // Four lists that give the scene nothing to wait for: no list at all, an empty one, one with
    // an unknown command, and an unknown function. In each case play must resume. An empty warning
    // text means that no message is checked for that row.
    const Case cases[] = {
        {R"({"Name": "empty", "ExecType": 3})", "without story events"},
        {R"({"Name": "empty", "ExecType": 3, "NovelEvent": {"Events": []}})", ""},
        {R"({"Name": "empty", "ExecType": 3, "NovelEvent": {"Events": [{"Command": "nonesuch"},
            {"Command": "sw_set", "Args": ["51", "true"]}]}})",
         "nonesuch"},
        {R"({"Name": "empty", "ExecType": 4, "FunctionName": "stage99"})", "no scene function \"stage99\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Warnings, view file and scene are made new for each row, so a message from an earlier
        // row cannot satisfy a later one.
        _warnings.clear();
        writeView(1, R"("MoveRightViewNo": 1)", c.event);
        ASSERT_TRUE(enter());
        _layer->execEvent(_layer->getViewData()->getEventData("empty"));
        _stage->frames(2);
        EXPECT_EQ(_layer->getSceneMode(), GameScene::SCENE_PLAY);
        // The right arrow leads back to view 1 just so that there is a button whose state shows
        // whether the input lock was released.
        EXPECT_TRUE(enabled("PanelMain/PanelMove/ButtonRight"));
        if (*c.warning) {
            EXPECT_TRUE(warned(c.warning));
        }
    }
    EXPECT_TRUE(game()->getSW(51));  // the unknown command was skipped, not a halt
}

TEST_F(GameSceneTest, ItemConditionsNeedTheSelectionAndTheSelectedRowOpensTheItem) {
    writeView(1, "", R"({"Name": "lock", "PosX": 100, "PosY": 100, "Width": 100, "Height": 100, "ExecType": 0,
                         "ExecConditions": {"ItemNo": 12}, "ExecSW": [{"SWNo": 60, "SW": true}]},
                        {"Name": "lock2", "PosX": 300, "PosY": 100, "Width": 100, "Height": 100, "ExecType": 3,
                         "ExecConditions": {"ItemNo": 12}, "ExecSW": [{"SWNo": 61, "SW": true}], "LostItemNo": 12,
                         "NovelEvent": {"Events": []}})");
    ItemManager::getInstance()->addPlayerItem(12, -1, false);
    ASSERT_TRUE(enter());
    // The tap lands on the event, but its item condition asks for the selection, so neither the
    // switch nor the loss is carried out.
    ASSERT_TRUE(_stage->tap("lock2"));
    EXPECT_FALSE(game()->getSW(61));  // held, not selected
    // A row in the item list is named by its item number, and the first tap on it selects the
    // item.
    ASSERT_TRUE(_stage->tap("12"));
    EXPECT_EQ(game()->getSelectedItemNo(), 12);
    EXPECT_TRUE(node("12/ItemNode/PanelBgSelect")->isVisible());
    ASSERT_TRUE(_stage->tap("12"));  // the selected row again: the item view
    _stage->advance(0.2f);
    EXPECT_EQ(_layer->getDetailViewType(), 2);
    EXPECT_EQ(_layer->getOpenItemNo(), 12);
    // The answer tells whether there was an overlay to close; the closing itself takes stage time.
    EXPECT_TRUE(_layer->closeDetailView(0.03f, true));
    _stage->advance(0.2f);
    EXPECT_EQ(_layer->getDetailViewType(), 0);

    // The same tap now passes. The event sets its switch, takes item 12 away, and with the item go
    // the selection and the row.
    ASSERT_TRUE(_stage->tap("lock2"));
    _stage->frames(2);
    EXPECT_TRUE(game()->getSW(61));
    EXPECT_FALSE(ItemManager::getInstance()->hasPlayerItem(12, -1));
    EXPECT_EQ(game()->getSelectedItemNo(), 0);
    EXPECT_EQ(node("12"), nullptr);  // its row went with it

    _layer->openItemView(999, true);  // not in the catalogue: nothing opens
    EXPECT_EQ(_layer->getDetailViewType(), 0);
}

TEST_F(GameSceneTest, OverlaysStepBackOneLevelAndArrowsWaitForTheirAnimation) {
    writeView(1, R"("MoveRightViewNo": 1)", R"({"Name": "near", "EventTrigger": 1, "Image": "desk_closeup.png"})");
    ItemManager::getInstance()->addPlayerItem(12, -1, false);
    ASSERT_TRUE(enter());
    // The detail view type tells what is open: 0 nothing, 1 a close-up, 2 an item, 3 an item over
    // a close-up, 4 the memo, 5 the memo over a close-up. Passing true opens with the animation,
    // so the tap on the next line arrives before it has ended.
    _layer->openDetailView(_layer->getViewData()->getEventData("near"), true);
    ASSERT_TRUE(_stage->tap("PanelMain/PanelMove/ButtonBack"));  // still opening: ignored
    EXPECT_EQ(_layer->getDetailViewType(), 1);
    _stage->advance(0.2f);
    _layer->openItemView(12, true);
    _stage->advance(0.2f);
    EXPECT_EQ(_layer->getDetailViewType(), 3);
    // One press takes off one level: from 3 to 1 here, and from 1 to 0 with the press after it.
    ASSERT_TRUE(_stage->tap("PanelMain/PanelMove/ButtonBack"));
    _stage->advance(0.2f);
    EXPECT_EQ(_layer->getDetailViewType(), 1);  // the close-up is back as it was
    EXPECT_EQ(_layer->getOpenDetailName(), "near");
    ASSERT_TRUE(_stage->tap("PanelMain/PanelMove/ButtonBack"));
    _stage->advance(0.2f);
    EXPECT_EQ(_layer->getDetailViewType(), 0);
    // With nothing open there is nothing to close, and the call answers false.
    EXPECT_FALSE(_layer->closeDetailView(0.03f, true));
}

TEST_F(GameSceneTest, APuzzleListenerGoesWithTheViewLayer) {
    writeView(1, "", "");
    ASSERT_TRUE(enter());
    engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
    // Counted after enter(), so the scene's own listeners are part of the figure and the puzzle's
    // is the one on top of it.
    const std::size_t before = dispatcher->getListenerCount();
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    // Once handed over, the listener is the scene's to remove. One that stayed behind would go on
    // receiving touches for a puzzle that is no longer on screen.
    _layer->setPuzzleTouchListener(listener);
    _layer->changeGameView(GameScene::NONE, engine::Rect());
    _stage->frames(2);  // the old layer goes at the end of the change
    EXPECT_EQ(dispatcher->getListenerCount(), before);
}

TEST_F(GameSceneTest, SavesUnderAStoryWaitForItsEndAndRecordItsRewards) {
    // The order inside the list matters: the save is asked for first, the item is given after it,
    // and the talk line then holds the story open. A save written at once would miss item 13.
    writeView(1, "",
              std::string(R"({"Name": "story", "PosX": 0, "PosY": 0, "Width": 100, "Height": 100, "ExecType": 3,
                         "NovelEvent": {"Events": [{"Command": "save_escape"},
                                                   {"Command": "item_get", "Args": ["13", ""]}, )") +
                  TALK + "]}}");
    ASSERT_TRUE(enter());
    SaveManager* saves = SaveManager::getInstance();
    _layer->execEvent(_layer->getViewData()->getEventData("story"));
    _stage->frames(3);
    ASSERT_EQ(_layer->getSceneMode(), GameScene::SCENE_NOVEL);
    EXPECT_TRUE(_layer->hasPendingSave());
    EXPECT_TRUE(ItemManager::getInstance()->hasPlayerItem(13, -1));
    // Nothing was written yet: the record still has no item and no time stamp.
    const SaveData* before = saves->getSaveData();
    // Any one of these shows that nothing was written: no record, no items for character 1, or an
    // end time of 0.
    EXPECT_TRUE(!before || before->getItemList().count(1) == 0 || before->getEndTime() == 0);
    // The time and the two taps bring the talk line to its end, which also ends the story and lets
    // the waiting save be written.
    _stage->advance(3.0f);
    _stage->tapAt(engine::Vec2(320, 600));
    _stage->tapAt(engine::Vec2(320, 600));
    _stage->frames(3);
    ASSERT_EQ(_layer->getSceneMode(), GameScene::SCENE_PLAY);
    EXPECT_FALSE(_layer->hasPendingSave());
    ASSERT_NE(saves->getSaveData(), nullptr);
    // Items are recorded by group, and the current character of chapter 1 is group 1.
    EXPECT_EQ(saves->getSaveData()->getItemList().at(1), std::vector<int>{13});
    EXPECT_NE(saves->getSaveData()->getEndTime(), 0);
    EXPECT_EQ(saves->getSaveData()->getEndSceneType(), SaveData::SCENE_TYPE_GAME);
}

TEST_F(GameSceneTest, AFailedWriteIsReportedAndKeepsTheOldSave) {
    writeView(1, "", "");
    ASSERT_TRUE(enter());
    // A good save comes first, so there is an old file whose bytes can be compared later.
    ASSERT_TRUE(_layer->saveGameStatus(false, false));
    const std::string path = SaveManager::getInstance()->getCryptSavePath(1);
    std::string old;
    ASSERT_TRUE(engine::FileUtils::readFile(path, old, 1u << 20));
    SlotWriteFails failing;
    SaveManager::getInstance()->setFileLayer(&failing);
    // Changes what a new save would hold; if the slot were written after all, the bytes would
    // differ.
    game()->setGameViewNo(7);
    EXPECT_FALSE(_layer->saveGameStatus(true, false));
    // With the second argument true the slot is left alone, so the failing rename is never
    // reached.
    EXPECT_TRUE(_layer->saveGameStatus(true, true));  // the common save alone still writes
    SaveManager::getInstance()->setFileLayer(nullptr);
    EXPECT_TRUE(warned("could not be saved"));
    std::string now;
    ASSERT_TRUE(engine::FileUtils::readFile(path, now, 1u << 20));
    // The new data reaches the slot by a rename, so when that fails the old file is still there
    // byte for byte.
    EXPECT_EQ(now, old);
}

}  // namespace

// --- dial locks

namespace {

// Frames for the digits 0 to 9 of a dial sheet, made in memory (the sheet file is the content's).
void addDigitFrames(const std::string& base) {
    // One white texture serves all ten frames. The dial looks its pictures up by name, so the
    // names have to fit: base, "n", the digit and ".png".
    engine::Texture2D* white = engine::TextureCache::getInstance().getWhiteTexture();
    for (char c = '0'; c <= '9'; ++c) {
        engine::SpriteFrameCache::getInstance().addSpriteFrame(
            engine::SpriteFrame::createWithTexture(white, engine::Rect(0, 0, 40, 60)), base + "n" + c + ".png");
    }
}

// Builds the JSON of one dial with four places and the digits 0 to 9 as its characters, each with
// a picture and a button. A character of the start text that is not a digit has no picture. A
// switch number of 0 sets no condition.
std::string digitDial(const std::string& name, int type, const std::string& start, const std::string& answer, int sw) {
    std::string json =
        R"({"Name": ")" + name + R"(", "Type": )" + std::to_string(type) +
        R"(, "Sound": "dial_turn", "DefaultChar": ")" + start + R"(", "Answer": ")" + answer +
        R"(", "AnswerEvent": "opened", "ConditionSw": )" + std::to_string(sw) +
        R"(, "Pos": [{"X": 20, "Y": 20}, {"X": 70, "Y": 20}, {"X": 120, "Y": 20}, {"X": 170, "Y": 20}], "Material": [)";
    // Characters and buttons go into two separate arrays, so the loop fills both texts side by
    // side and they are joined at the end.
    std::string keys;
    for (char c = '0'; c <= '9'; ++c) {
        json += std::string(c == '0' ? "" : ",") + R"({"Value": ")" + c + R"(", "Image": "n)" + c + R"(.png"})";
        // The buttons stand in a row, 45 apart: the digit 5 is at 20 + 5 * 45 = 245.
        keys += std::string(c == '0' ? "" : ",") + R"({"Value": ")" + c + R"(", "X": )" +
                std::to_string(20 + (c - '0') * 45) + R"(, "Y": 200, "Width": 40, "Height": 40})";
    }
    return json + "], \"ButtonRect\": [" + keys + "]}";
}

}  // namespace

TEST_F(GameSceneTest, AKeypadOpensOnTheRightCodeAndStartsAgainASecondAfterAWrongOne) {
    addDigitFrames("images/parts/chars/dials/");
    ASSERT_TRUE(DialManager::getInstance()->readDialsJson("{\"Dials\": [" +
                                                          digitDial("dial_pad", 1, "0000", "1234", 0) + "]}"));
    // The pad is a close-up with trigger 11, and its function name is the name of the dial. The
    // dial's answer event is "opened", so switch 60 shows that the lock gave way.
    writeView(
        1, "",
        R"({"Name": "lock", "PosX": 10, "PosY": 10, "Width": 50, "Height": 50, "ExecType": 1, "ViewTargetName": "pad"},
                        {"Name": "pad", "EventTrigger": 11, "Image": "desk_closeup.png", "FunctionName": "dial_pad"},
                        {"Name": "opened", "EventTrigger": 1, "ExecSW": [{"SWNo": 60, "SW": true}]})");
    ASSERT_TRUE(enter());
    _layer->openDetailView(_layer->getViewData()->getEventData("pad"), false);
    // The keypad has a key for each digit, up to 9, and a display for each place, up to 3.
    ASSERT_NE(node("PanelDetail/dial_num_9"), nullptr);
    ASSERT_NE(node("PanelDetail/dial_disp_3"), nullptr);
    EXPECT_EQ(_layer->getDialState().at("dial_pad"), "0000");

    // Digits come in from the right and push the others along: 0001, 0012, 0123, 1235. The fourth
    // key fills the code, and a wrong one starts the pause.
    for (const char* key : {"1", "2", "3", "5"}) _layer->onTouchDialKey("dial_pad", key);
    EXPECT_EQ(_layer->getDialState().at("dial_pad"), "1235");
    _layer->onTouchDialKey("dial_pad", "4");  // during the error pause: ignored
    EXPECT_EQ(_layer->getDialState().at("dial_pad"), "1235");
    // Just over the second that the pause lasts. The start text and the first input position must
    // both be back, or the next code would be cut short.
    _stage->advance(1.1f);
    EXPECT_EQ(_layer->getDialState().at("dial_pad"), "0000");
    EXPECT_EQ(_layer->getDialNowIndex(), 0);

    // The keys are real buttons: a tap on key 1's menu presses it.
    ASSERT_TRUE(_stage->tap("PanelDetail/dial_num_1"));
    EXPECT_EQ(_layer->getDialState().at("dial_pad"), "0001");
    // Carries on from 0001, so the code becomes 1234 with the third key and the answer event runs.
    for (const char* key : {"2", "3", "4"}) _layer->onTouchDialKey("dial_pad", key);
    EXPECT_TRUE(game()->getSW(60));
    // A function name that belongs to a dial must not be reported as an unknown scene function.
    EXPECT_FALSE(warned("no scene function"));
}

TEST_F(GameSceneTest, WheelsWaitForTheirConditionSwitchAndAMissingDialOrPictureIsTold) {
    addDigitFrames("images/parts/chars/dials/");
    // Three wheels start at 0, 9 and x. The answer is 10x, and it counts only while switch 61 is
    // on.
    ASSERT_TRUE(DialManager::getInstance()->readDialsJson("{\"Dials\": [" +
                                                          digitDial("dial_wheels", 0, "09x", "10x", 61) + "]}"));
    writeView(1, "",
              R"({"Name": "wheels", "EventTrigger": 11, "Image": "desk_closeup.png", "FunctionName": "dial_wheels"},
                        {"Name": "nolock", "EventTrigger": 11, "Image": "desk_closeup.png", "FunctionName": "dial_none"},
                        {"Name": "opened", "EventTrigger": 1, "ExecSW": [{"SWNo": 60, "SW": true}]})");
    ASSERT_TRUE(enter());
    _layer->openDetailView(_layer->getViewData()->getEventData("wheels"), false);
    EXPECT_TRUE(warned("dial \"dial_wheels\" has no picture"));  // "x" has none: that place is left out
    // The third wheel is not built, though its "x" stays in the state and still takes part in the
    // comparison.
    EXPECT_EQ(node("PanelDetail/dial_num_2"), nullptr);
    _layer->onTouchDialWheel("dial_wheels", 0);  // 0 → 1
    _layer->onTouchDialWheel("dial_wheels", 1);  // 9 → 0: the right combination, switch 61 off
    EXPECT_EQ(_layer->getDialState().at("dial_wheels"), "10x");
    EXPECT_FALSE(game()->getSW(60));
    game()->setSW(61, true);
    // Wheel 1 stands on 0, so ten turns pass through 1 to 9 and end on 0 again, this time with the
    // switch on.
    for (int i = 0; i < 10; ++i) _layer->onTouchDialWheel("dial_wheels", 1);  // round again to 0
    EXPECT_TRUE(game()->getSW(60));

    _layer->closeDetailView(0.0f, false);
    _stage->advance(0.2f);
    _layer->openDetailView(_layer->getViewData()->getEventData("nolock"), false);
    EXPECT_TRUE(warned("no dial \"dial_none\""));
}

// --- hints, memo and countdown

TEST_F(GameSceneTest, TwoHintsAreCountedOnceEachWhenTheirStoryEndsAndSaved) {
    // The hint is found by its number, which is the chapter, and not by its place: the entry for
    // chapter 1 comes second here. Its story sets switch 70, which shows that this one ran.
    _content.write("data/hints.json", R"({"Hints": [{"No": 8, "NovelEvent": {"Events": []}},
        {"No": 1, "NovelEvent": {"Events": [{"Command": "sw_set", "Args": ["70", "true"]}]}}]})");
    writeView(1, "", "");
    // The count is kept in the save record, so there has to be one before the scene starts.
    SaveManager::getInstance()->setSaveData(SaveData::create());
    ASSERT_TRUE(enter());
    ASSERT_TRUE(enabled("PanelExt/ButtonHint"));
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(_stage->tap("PanelExt/ButtonHint"));
        ASSERT_TRUE(_stage->tap("DialogLayer/ButtonOK"));
        _stage->frames(3);
        EXPECT_EQ(node("DialogLayer"), nullptr);
        EXPECT_TRUE(game()->getSW(70));
        EXPECT_EQ(_layer->getSceneMode(), GameScene::SCENE_PLAY);
        // The list is indexed by chapter. The count goes up by one for each hint that was shown to
        // its end.
        EXPECT_EQ(SaveManager::getInstance()->getSaveData()->getHintCntList()[1], i);
        // Turned off again, so the second round has to set it by its own run.
        game()->setSW(70, false);
    }
}

TEST_F(GameSceneTest, ChapterWithoutAHintHidesTheButton) {
    // There is a hint for chapter 2 alone, while the test plays chapter 1.
    _content.write("data/hints.json",
                   R"({"Hints": [{"No": 2, "NovelEvent": {"Events": [{"Command": "wait", "Args": ["1"]}]}}]})");
    writeView(1, "", "");
    ASSERT_TRUE(enter());
    EXPECT_FALSE(node("PanelExt/ButtonHint")->isVisible());
    EXPECT_EQ(_layer->getHintEvent(), nullptr);
}

TEST_F(GameSceneTest, TheMemoCountsItsPagesAndAPageIsHeldOnce) {
    ASSERT_TRUE(ItemManager::getInstance()->readItemsJson(R"({"Items": [
        {"No": 201, "ImageDetail": "desk_closeup.png"}, {"No": 202, "ImageDetail": "desk_closeup.png"},
        {"No": 203, "ImageDetail": "desk_closeup.png"}]})"));
    game()->setHooks(&ApplicationHooks::getInstance());  // memo pages are item records
    writeView(1, "", R"({"Name": "shelf", "EventTrigger": 1, "Image": "desk_closeup.png"})");
    ASSERT_TRUE(enter());
    EXPECT_FALSE(node("PanelExt/ButtonMemo")->isVisible());
    // Page 202 is handed over twice and must be kept once, so four calls leave three pages.
    for (int no : {201, 202, 202, 203}) _layer->getPlayerMemo(no, false);
    EXPECT_EQ(game()->getMemoList().size(), 3u);
    ASSERT_TRUE(_stage->tap("PanelExt/ButtonMemo"));
    EXPECT_EQ(_layer->getDetailViewType(), 4);
    auto* counter = dynamic_cast<engine::ui::Text*>(node("PanelMemoAll/TextPage"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getString(), "1 / 3");
    auto* pages = dynamic_cast<engine::ui::PageView*>(node("PanelMemoAll/PageMemo"));
    ASSERT_NE(pages, nullptr);
    // Page indexes start at 0 and the counter at 1, so index 2 shows as page 3. The handler is
    // called by hand, in place of a scroll by the player.
    pages->setCurrentPageIndex(2);
    _layer->memoPageViewEvent(pages);
    EXPECT_EQ(counter->getString(), "3 / 3");
    EXPECT_EQ(_layer->getMemoPageShown(), 3);

    // Closed and opened again over a close-up (which stays): the pages are built anew and the
    // page view still scrolls.
    EXPECT_TRUE(_layer->closeDetailView(0.03f, true));
    _stage->advance(0.2f);
    EXPECT_EQ(_layer->getDetailViewType(), 0);
    _layer->openDetailView(_layer->getViewData()->getEventData("shelf"), false);
    _stage->advance(0.2f);
    ASSERT_TRUE(_stage->tap("PanelExt/ButtonMemo"));
    EXPECT_EQ(_layer->getDetailViewType(), 5);
    EXPECT_TRUE(_layer->closeDetailView(0.03f, true));
    _stage->advance(0.2f);
    EXPECT_EQ(_layer->getDetailViewType(), 1);
    ASSERT_TRUE(_stage->tap("PanelExt/ButtonMemo"));
    _stage->advance(0.2f);
    // Fetched again because the pages were built anew; the pointer from the first opening may no
    // longer be valid. The memo also starts at its first page again.
    counter = dynamic_cast<engine::ui::Text*>(node("PanelMemoAll/TextPage"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getString(), "1 / 3");
}

TEST_F(GameSceneTest, TheCountdownDrawsItsDigitsInTheTimedChaptersOnly) {
    engine::Texture2D* white = engine::TextureCache::getInstance().getWhiteTexture();
    // The digits are looked up by frame name, so these frames have to be there before the scene
    // draws the count.
    for (char c = '0'; c <= '9'; ++c) {
        engine::SpriteFrameCache::getInstance().addSpriteFrame(
            engine::SpriteFrame::createWithTexture(white, engine::Rect(0, 0, 20, 30)),
            std::string("images/parts/chars/dig/dig01_") + c + ".png");
    }
    writeView(1, "", R"({"Name": "later", "EventTrigger": 1, "ExecType": 3,
                         "NovelEvent": {"Events": [{"Command": "esctime", "Args": ["-5"]}]}})");
    ASSERT_TRUE(game()->readSettingsJson(R"({"Settings": {"Chapter02": {"ChapterNo": 2, "GameCharacterNo": 1}}})"));
    game()->setChapterNo(2);
    // Set before enter(), so the first drawing already shows 07.
    game()->setVerts("esctime", 7);
    ASSERT_TRUE(enter());
    engine::Node* count = node("PanelHeader/SpriteCountBg");
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isVisible());
    ASSERT_EQ(count->getChildren().size(), 2u);  // 0 and 7
    // On a plate of its own, not the header's picture: each digit stands on the plate's ink.
    auto* plate = dynamic_cast<engine::Sprite*>(count);
    auto* header = dynamic_cast<engine::Sprite*>(node("PanelHeader/SpriteMenuBg"));
    ASSERT_TRUE(plate && plate->getTexture() && header);
    EXPECT_NE(plate->getTexture(), header->getTexture());
    const SDL_Surface* pixels = plate->getTexture()->getSurface();
    for (engine::Node* digit : count->getChildren()) {
        const int x = static_cast<int>(digit->getPosition().x);  // its centre, in the plate's pixels
        // Node positions count from the bottom and surface rows from the top, so y is turned over.
        const int y = pixels->h - 1 - static_cast<int>(digit->getPosition().y);
        ASSERT_TRUE(x >= 0 && x < pixels->w && y >= 0 && y < pixels->h) << digit->getName();
        // A row is pitch bytes long, which can be more than the width times four. Each pixel takes
        // four bytes, and the last one is its opacity.
        const auto* rgba = static_cast<const std::uint8_t*>(pixels->pixels) + y * pixels->pitch + x * 4;
        EXPECT_GT(rgba[3], 200) << digit->getName();
    }
    _layer->execEvent(_layer->getViewData()->getEventData("later"));
    _stage->frames(2);
    // 7 - 5 leaves 2, and the command also has the digits drawn again.
    EXPECT_EQ(game()->getVerts("esctime"), 2);
    EXPECT_EQ(count->getChildren().size(), 2u);  // 02
    game()->setVerts("esctime", -3);
    _layer->viewCountdown();
    EXPECT_EQ(game()->getVerts("esctime"), -3);  // drawn as 00, kept as it is
    EXPECT_EQ(count->getChildren().size(), 2u);
}

// --- rotation puzzles

namespace {

// Registers a white frame of the given size under a name. The size matters as well as the name,
// since buttons and keys made from it take their touch area from it.
void addFrame(const std::string& name, float width, float height) {
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::createWithTexture(engine::TextureCache::getInstance().getWhiteTexture(),
                                               engine::Rect(0, 0, width, height)),
        name);
}

}  // namespace

TEST_F(GameSceneTest, ADartRingTurnsInStepsStoresItsAngleAndTheFourthRingClearsTheBoard) {
    addFrame("images/parts/game/game_rotate_left.png", 40, 40);
    addFrame("images/parts/game/game_rotate_right.png", 40, 40);
    // The other three rings are already in place, so ring 434 is the last one the board waits for.
    for (int sw : {431, 432, 433}) game()->setSW(sw, true);
    game()->setVerts("dart4", 324);
    writeView(1, "",
              R"({"Name": "board", "EventTrigger": 11, "Image": "desk_closeup.png", "FunctionName": "stage4_darts",
                         "FunctionArgs": "desk_closeup.png,0,0,36,434,dart4"},
                        {"Name": "詳細_ダーツクリア", "EventTrigger": 1, "ExecSW": [{"SWNo": 80, "SW": true}]})");
    ASSERT_TRUE(enter());
    _layer->openDetailView(_layer->getViewData()->getEventData("board"), false);
    engine::Node* ring = node("PanelDetail/dart_ring_dart4");
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->getRotation(), 324.0f);  // built at its stored angle
    ASSERT_TRUE(_stage->tap("rotate_right"));
    // If this second tap counted, the ring would end at 36 and not at 0.
    ASSERT_TRUE(_stage->tap("rotate_right"));  // while it still turns: nothing
    _stage->advance(0.3f);
    EXPECT_EQ(game()->getVerts("dart4"), 0);  // 324 + 36 is stored as 0
    EXPECT_FALSE(game()->getSW(434));
    // The next step of 36 reaches the angle at which switch 434 comes on. With all four switches
    // on, the clear event sets 80.
    ASSERT_TRUE(_stage->tap("rotate_right"));
    _stage->advance(0.3f);
    EXPECT_EQ(game()->getVerts("dart4"), 36);
    EXPECT_TRUE(game()->getSW(434));
    EXPECT_TRUE(game()->getSW(80));  // the board's clear event ran
}

TEST_F(GameSceneTest, TheRightHandleTurnsTwoDialFacesAndTheyComeBackAtTheirAngles) {
    // One pattern for the three parts: name, x position and ExecType vary, and the last %s adds
    // further members or nothing. The handle uses it for its function, the two faces leave it
    // empty.
    const char* part =
        R"({"Name": "%s", "PosX": %d, "PosY": 300, "Width": 60, "Height": 60, "Image": "desk_closeup.png", "ExecType": %d%s})";
    char handle[400], face3[300], face4[300];
    std::snprintf(handle, sizeof handle, part, "右ハンドル", 20, 4,
                  R"(, "FunctionName": "stage2_rotate", "FunctionArgs": "右ハンドル")");
    std::snprintf(face3, sizeof face3, part, "文字盤3", 200, 0, "");
    std::snprintf(face4, sizeof face4, part, "文字盤4", 300, 0, "");
    // The "setup" event has trigger 10, so it runs each time the view comes up and turns the faces
    // to their stored angles.
    writeView(1, R"("MoveRightViewNo": 2)",
              std::string(handle) + "," + face3 + "," + face4 +
                  R"(, {"Name": "setup", "EventTrigger": 10, "ExecType": 4, "FunctionName": "stage2"})");
    writeView(2, R"("MoveLeftViewNo": 1)", "");
    ASSERT_TRUE(enter());
    for (int i = 0; i < 3; ++i) {
        // Each pull has to finish before the next one, hence the stage time after it.
        _layer->execEvent(_layer->getViewData()->getEventData("右ハンドル"));
        _stage->advance(0.3f);
    }
    // The handle and both faces keep their angles under separate numbers, each brought into one
    // turn: -210 + 360 is 150.
    EXPECT_EQ(game()->getVerts("211"), 180);
    EXPECT_EQ(game()->getVerts("215"), 150);  // −210
    EXPECT_EQ(game()->getVerts("216"), 240);
    // Away and back: the view is built again and its faces turned to the stored angles.
    game()->setGameViewNo(2);
    _layer->changeGameView(GameScene::NONE, engine::Rect());
    _stage->advance(0.3f);
    game()->setGameViewNo(1);
    _layer->changeGameView(GameScene::NONE, engine::Rect());
    _stage->advance(0.3f);
    // Looked up after the return, because the first face went with the old view layer.
    engine::Node* face = node("PanelEvents/文字盤4");
    ASSERT_NE(face, nullptr);
    EXPECT_FLOAT_EQ(face->getRotation(), 240.0f);
    EXPECT_FLOAT_EQ(face->getAnchorPoint().x, 0.5f);  // about its centre
}

// --- piano, bricks, memo box and button lock

namespace {

// The world point of a node's centre.
engine::Vec2 centreOf(engine::Node* node) {
    // The point is worked out in the node's own space and then converted, so the anchors,
    // positions and scales of its parents are all taken in.
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

}  // namespace

TEST_F(GameSceneTest, ASlideAcrossThreeKeysPlaysEachOnceAndTheTuneOpensThePiano) {
    // The key pictures have to exist before the close-up is built, as they give the keys their
    // size.
    addFrame("images/parts/game/game_pwhite_on.png", 76, 120);
    addFrame("images/parts/game/game_pblack_on.png", 50, 90);
    writeView(1, "",
              R"({"Name": "piano", "EventTrigger": 11, "Image": "desk_closeup.png", "FunctionName": "stage3_piano"},
                        {"Name": "詳細_ピアノクリア", "EventTrigger": 1, "ExecSW": [{"SWNo": 81, "SW": true}]})");
    ASSERT_TRUE(enter());
    _layer->openDetailView(_layer->getViewData()->getEventData("piano"), false);
    _stage->frames(1);
    engine::Node* detail = node("PanelDetail");
    ASSERT_NE(detail->getChildByName("piano_9"), nullptr);

    // Switch 329 off: the keys only sound.
    _stage->touchBegin(centreOf(detail->getChildByName("piano_0")));
    for (int key : {1, 2}) _stage->touchMove(centreOf(detail->getChildByName("piano_" + std::to_string(key))));
    _stage->touchMove(centreOf(detail->getChildByName("piano_2")) + engine::Vec2(2, 0));  // still on key 2
    EXPECT_EQ(detail->getChildByName("piano_2")->getOpacity(), 255);
    EXPECT_EQ(detail->getChildByName("piano_0")->getOpacity(), 0);
    _stage->touchEnd();
    // With the switch off no key is recorded, so idle playing cannot become the start of the tune.
    EXPECT_TRUE(_layer->getPlayedKeys().empty());

    game()->setSW(329, true);
    _stage->touchBegin(centreOf(detail->getChildByName("piano_0")));
    for (int key : {1, 2}) _stage->touchMove(centreOf(detail->getChildByName("piano_" + std::to_string(key))));
    // A small move inside key 2 must not play it again; that is why exactly three keys are
    // expected below.
    _stage->touchMove(centreOf(detail->getChildByName("piano_2")) + engine::Vec2(2, 0));
    _stage->touchEnd();
    EXPECT_EQ(_layer->getPlayedKeys(), (std::vector<int>{0, 1, 2}));  // three keys, each once
    // The slide has already given 0, 1, 2, and these seven follow: 0 1 2 9 1 6 5 5 4 4. Key 8 is
    // the eleventh note, and the piano opens with it and not before.
    for (int key : {9, 1, 6, 5, 5, 4, 4}) _layer->registKeyMystery03(key);
    EXPECT_FALSE(game()->getSW(81));
    _layer->registKeyMystery03(8);
    EXPECT_TRUE(game()->getSW(81));
}

TEST_F(GameSceneTest, TheBrickGoesIntoASlotComesBackAndTheSixthSlotClearsTheWall) {
    ASSERT_TRUE(ItemManager::getInstance()->readItemsJson(R"({"Items": [{"No": 83, "Image": "small_key.png"}]})"));
    ItemManager::getInstance()->changePlayerItem(83, -1, 1);
    writeView(1, "",
              R"({"Name": "wall", "EventTrigger": 11, "Image": "desk_closeup.png", "FunctionName": "stage5_stone",
                         "FunctionArgs": "small_key.png,511"},
                        {"Name": "詳細_レンガ正解イベント", "EventTrigger": 1, "ExecSW": [{"SWNo": 82, "SW": true}]})");
    ASSERT_TRUE(enter());
    _layer->openDetailView(_layer->getViewData()->getEventData("wall"), false);
    // The slots sit on the close-up's wall, whatever the close-up's anchor: slot 1 is the top
    // left one, on its fourth row.
    const engine::Vec2 slot1 = node("PanelDetail")->convertToNodeSpace(centreOf(node("PanelDetailAll/button_block_1")));
    EXPECT_NEAR(slot1.x, 72.0f, 1.0f);
    EXPECT_NEAR(slot1.y, 356.75f, 1.0f);
    game()->setSelectedItemNo(83);
    // A touch on an empty slot puts the selected brick in; the slot number is stored and the slot
    // becomes visible.
    _layer->onTouchMystery05StoneButton(3);
    EXPECT_EQ(game()->getVerts("511"), 3);
    EXPECT_EQ(node("PanelDetailAll/button_block_3")->getOpacity(), 255);
    _layer->onTouchMystery05StoneButton(6);  // nothing selected: take it out first
    EXPECT_NE(node("PanelDetailAll/puzzle_message"), nullptr);
    _stage->advance(2.0f);
    EXPECT_EQ(node("PanelDetailAll/puzzle_message"), nullptr);  // gone when its time is up
    // A touch on the filled slot takes the brick out, puts it back among the items and selects it,
    // so the next touch can place it in slot 6 directly.
    _layer->onTouchMystery05StoneButton(3);
    EXPECT_EQ(game()->getSelectedItemNo(), 83);
    EXPECT_TRUE(ItemManager::getInstance()->hasPlayerItem(83, -1));
    _layer->onTouchMystery05StoneButton(6);
    EXPECT_TRUE(game()->getSW(82));
    // The wall keeps its brick: built again, slot 6 shows it.
    _layer->closeDetailView(0.0f, false);
    _stage->advance(0.2f);
    _layer->openDetailView(_layer->getViewData()->getEventData("wall"), false);
    EXPECT_EQ(node("PanelDetailAll/button_block_6")->getOpacity(), 255);
}

TEST_F(GameSceneTest, TheMemoBoxKeepsWhatWasTypedAndTheButtonLockOpensOnItsPattern) {
    addFrame("images/parts/game/game_exchap_btblack.png", 60, 60);
    addFrame("images/parts/game/game_exchap_btwhite.png", 60, 60);
    addFrame("images/parts/game/game_exchap_btunlock.png", 80, 60);
    writeView(1, "",
              R"({"Name": "note", "EventTrigger": 11, "Image": "desk_closeup.png", "FunctionName": "stage5_memo"},
                        {"Name": "lock", "EventTrigger": 11, "Image": "desk_closeup.png", "FunctionName": "stage7_lock"},
                        {"Name": "詳細_ロッククリア", "EventTrigger": 1, "ExecSW": [{"SWNo": 83, "SW": true}]})");
    ASSERT_TRUE(enter());
    _layer->openDetailView(_layer->getViewData()->getEventData("note"), false);
    auto* box = dynamic_cast<engine::ui::EditBox*>(node("PanelDetailAll/input_namebox"));
    ASSERT_NE(box, nullptr);
    // The text handlers are static and go to the box whose keyboard is open, so it has to be
    // opened first.
    box->openKeyboard();
    engine::ui::EditBox::handleTextInput("鍵は本棚の上 and more letters than fit");
    engine::ui::EditBox::handleReturn();
    // The box shortens what does not fit, so the memo is compared with the box and not with the
    // typed text.
    EXPECT_EQ(_layer->getMysteryMemo().size(), box->getText().size());
    EXPECT_FALSE(_layer->getMysteryMemo().empty());
    _layer->closeDetailView(0.0f, false);
    _stage->advance(0.2f);
    _layer->openDetailView(_layer->getViewData()->getEventData("note"), false);
    // Reopening builds a new box, and the old pointer must not be used; the new one takes its text
    // from the stored memo.
    box = dynamic_cast<engine::ui::EditBox*>(node("PanelDetailAll/input_namebox"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), _layer->getMysteryMemo());
    _layer->closeDetailView(0.0f, false);
    _stage->advance(0.2f);

    _layer->openDetailView(_layer->getViewData()->getEventData("lock"), false);
    // Buttons 0, 1, 3, 4 and 7 make the pattern. Button 2 is one too many, so every button has to
    // be right, the ones that must be off as well.
    for (int i : {0, 1, 3, 4, 7, 2}) ASSERT_TRUE(_stage->tap("PanelDetail/menu_" + std::to_string(i)));
    _stage->touchBegin(centreOf(node("PanelDetail/lock_unlock")));
    _stage->touchEnd();
    EXPECT_FALSE(game()->getSW(83));  // button 2 is on too
    // A second tap turns the button off again. The pattern is compared when unlock is pressed, so
    // it can be corrected and tried once more.
    ASSERT_TRUE(_stage->tap("PanelDetail/menu_2"));
    _stage->touchBegin(centreOf(node("PanelDetail/lock_unlock")));
    _stage->touchEnd();
    EXPECT_TRUE(game()->getSW(83));
    EXPECT_EQ(_layer->getLockStates().at(2), false);
}

// What the player types into the memo box is drawn through the labels' glyph lookup, so a
// language's font that lacks Latin letters and digits borrows them from its fallback font.
TEST_F(GameSceneTest, TheMemoBoxDrawsLatinLettersAndDigitsInEveryLanguage) {
    writeView(1, "",
              R"({"Name": "note", "EventTrigger": 11, "Image": "desk_closeup.png", "FunctionName": "stage5_memo"})");
    for (const char* code : {"ja", "zh-Hant", "zh-Hans"}) {
        SCOPED_TRACE(code);
        // The language decides the font, so it is set and its file read before the scene is built.
        GameSettings::setLanguageCode(code);
        ASSERT_TRUE(game()->readLanguageFile());
        ASSERT_TRUE(enter());
        _layer->openDetailView(_layer->getViewData()->getEventData("note"), false);
        auto* box = dynamic_cast<engine::ui::EditBox*>(node("PanelDetailAll/input_namebox"));
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->getPlaceholderRenderer()->getString().empty());
        box->openKeyboard();
        engine::ui::EditBox::handleTextInput("0725 kura AZ9");
        engine::ui::EditBox::handleReturn();
        for (engine::Label* label : {box->getTextRenderer(), box->getPlaceholderRenderer()}) {
            // Opens the font by the label's own file and size, so the glyphs are looked for in the
            // font that the label uses.
            TTF_Font* font = engine::openLabelFont(label->getFontFile(), label->getFontSize(), 0);
            ASSERT_NE(font, nullptr) << label->getFontFile();
            // The text is turned into whole characters first, as the placeholder may hold some
            // that take several bytes. Spaces are skipped because nothing is drawn for them.
            for (char32_t c : engine::utf::utf8ToUtf32(label->getString())) {
                if (c == U' ') continue;
                EXPECT_TRUE(engine::FontCache::getInstance().hasGlyph(font, c)) << std::hex << c;
            }
        }
    }
}

// --- the item exchange

namespace {

// An exchange screen with the nodes the scene reaches for.
const char EXCHANGE_LAYOUT[] =
    R"({"Version": 1, "Root": {"Kind": "Panel", "Name": "ItemExchangeLayer", "Size": [640, 1136], "Children": [
    {"Kind": "Sprite", "Name": "SpriteOtherText", "Position": [320, 900]},
    {"Kind": "Sprite", "Name": "SpriteRequestText", "Position": [320, 300]},
    {"Kind": "Sprite", "Name": "SpriteRequestFrame", "Position": [60, 200]},
    {"Kind": "Sprite", "Name": "SpriteRequestArrow", "Position": [60, 260]},
    {"Kind": "Sprite", "Name": "SpriteDisplay", "Position": [320, 600], "Children": [
        {"Kind": "Button", "Name": "ButtonExchange", "Position": [420, 100], "Size": [160, 80], "Normal": "images/items/small_key.png"},
        {"Kind": "Button", "Name": "ButtonCancel", "Position": [220, 100], "Size": [160, 80], "Normal": "images/items/small_key.png"}]},
    {"Kind": "Panel", "Name": "PanelItems", "Position": [40, 300], "Size": [560, 120], "Children": [
        {"Kind": "ListView", "Name": "ListViewItem", "Size": [560, 120], "Direction": "Horizontal"}]},
    {"Kind": "Panel", "Name": "PanelFade", "Size": [640, 1136], "Visible": false}]}})";

}  // namespace

TEST_F(GameSceneTest, AnExchangeSwapsBothInventoriesAndACancelGoesOnWithTheNextEvent) {
    _content.write("layers/ItemExchangeLayer.csb", EXCHANGE_LAYOUT);
    _content.write("layers/ItemExchange2Layer.csb", EXCHANGE_LAYOUT);
    ASSERT_TRUE(ItemManager::getInstance()->readItemsJson(R"({"Items": [{"No": 7, "Image": "small_key.png"},
        {"No": 40, "Image": "small_key.png"}, {"No": 41, "Image": "small_key.png"}]})"));
    ItemManager* items = ItemManager::getInstance();
    // Group 2 is the other side of the trade, with items 40 and 41; the current character holds
    // item 7.
    items->changePlayerItem(7, -1, 1);
    items->changePlayerItem(40, 2, 1);
    items->changePlayerItem(41, 2, 1);
    writeView(1, "", R"({"Name": "trade", "EventTrigger": 1, "ExecType": 3, "NovelEvent": {"Events": [
        {"Command": "exec_exchange", "Args": ["2", " 9, 7", "traded", "done"]},
        {"Command": "sw_set", "Args": ["90", "true"]},
        {"Command": "label", "Args": ["done"]},
        {"Command": "sw_set", "Args": ["91", "true"]}]}})");
    ASSERT_TRUE(enter());

    // Cancelled: the story goes on with the event after the command.
    _layer->execEvent(_layer->getViewData()->getEventData("trade"));
    _stage->advance(0.5f);
    ASSERT_NE(node(GameScene::EXCHANGE_NAME), nullptr);
    EXPECT_EQ(_layer->getExchangeItemWidgetList().size(), 2u);  // group 2's items
    ASSERT_TRUE(_stage->tap("ButtonCancel"));
    // The screen is still closing here, and a trade started now would change the items after the
    // story had been told of a cancel.
    ASSERT_TRUE(_stage->tap("ButtonExchange"));  // after a cancel: nothing
    _stage->advance(0.5f);
    EXPECT_EQ(node(GameScene::EXCHANGE_NAME), nullptr);
    // Switch 90 is set by the event right after the command, so it tells a cancel from a trade.
    EXPECT_TRUE(game()->getSW(90));
    EXPECT_TRUE(items->hasPlayerItem(7, -1));

    // Exchanged: item 7 goes to group 2, item 40 comes back, and the story goes on at the label.
    game()->setSW(90, false);
    game()->setSW(91, false);
    _layer->execEvent(_layer->getViewData()->getEventData("trade"));
    _stage->advance(0.5f);
    ASSERT_TRUE(_stage->tap("ButtonExchange"));  // nothing chosen: the screen stays
    ASSERT_NE(node(GameScene::EXCHANGE_NAME), nullptr);
    auto* list = dynamic_cast<engine::ui::ListView*>(node("ListViewItem"));
    ASSERT_NE(list, nullptr);
    // The full path is needed because rows are named by item number, and a row of the room's own
    // item list could have the same name.
    ASSERT_TRUE(_stage->tap("ItemExchangeLayer/ListViewItem/40"));
    EXPECT_EQ(_layer->getExchangeItemNo(), 40);
    ASSERT_TRUE(_stage->tap("ButtonExchange"));
    _stage->advance(2.0f);
    EXPECT_EQ(node(GameScene::EXCHANGE_NAME), nullptr);
    // The story can read from this variable which item was obtained.
    EXPECT_EQ(game()->getVerts("traded"), 40);
    EXPECT_TRUE(items->hasPlayerItem(40, -1));
    EXPECT_FALSE(items->hasPlayerItem(7, -1));
    EXPECT_TRUE(items->hasPlayerItem(7, 2));
    EXPECT_FALSE(items->hasPlayerItem(40, 2));
    // The jump to "done" passes over the event that sets 90 and runs the one that sets 91.
    EXPECT_FALSE(game()->getSW(90));
    EXPECT_TRUE(game()->getSW(91));
    EXPECT_EQ(_layer->getOpenItemNo(), 40);  // the item that came back, in the item view
}

TEST_F(GameSceneTest, TheBackKeyClosesTheOverlayOnTopThenOpensAndClosesTheMenu) {
    writeView(
        1, "",
        R"({"Name": "look", "PosX": 10, "PosY": 10, "Width": 50, "Height": 50, "ExecType": 1, "ViewTargetName": "near"},
                        {"Name": "near", "EventTrigger": 1, "Image": "desk_closeup.png"})");
    ASSERT_TRUE(enter());
    // Sends a press and a release, as a real key does, then leaves time for the overlay or menu to
    // open or close before the checks.
    const auto back = [this]() {
        engine::EventDispatcher* keys = engine::Director::getInstance().getEventDispatcher();
        keys->dispatchKey(engine::KeyCode::KEY_BACK, true);
        keys->dispatchKey(engine::KeyCode::KEY_BACK, false);
        _stage->advance(0.3f);
    };
    _layer->openDetailView(_layer->getViewData()->getEventData("near"), false);
    ASSERT_EQ(_layer->getDetailViewType(), 1);
    back();
    EXPECT_EQ(_layer->getDetailViewType(), 0);
    // One press does one thing: closing the close-up must not open the menu as well.
    EXPECT_EQ(_layer->getChildByName(GameScene::MENU_NAME), nullptr);
    back();
    EXPECT_NE(_layer->getChildByName(GameScene::MENU_NAME), nullptr);
    back();
    EXPECT_EQ(_layer->getChildByName(GameScene::MENU_NAME), nullptr);
}
