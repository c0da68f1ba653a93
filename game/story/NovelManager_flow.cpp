// The story commands that steer the story rather than draw it: tests and jumps on the game state,
// switches and counters, chapter states, save points, scene changes, dialogs, touch and menu switches.
#include <cstdio>
#include <iterator>
#include <vector>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "game/audio/AudioManager.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/core/MathHelper.h"
#include "game/platform/NativeBridge.h"
#include "game/save/SaveManager.h"
#include "game/story/NovelManager.h"
#include "game/story/StateCommands.h"

using OrvaneNovel::EventData;

// Decides which event the story runs next and which scene follows. A command reads its arguments,
// acts on the game state or the saves, and then steps on, jumps to a label, or leaves the step to
// a dialog button or a later resume. While _isLoadSkip is set the scene is being replayed towards
// the stored point: switches, counters and saves are passed over until a matching save or debug
// event ends the replay. goto_scene and end replace the engine's scene instead of stepping; end
// does so through leaveScene, which records the chapter and part before it asks for the loading
// scene.
const NovelManager::Command NovelManager::FLOW_COMMANDS[] = {
    {"if_chapter_cleared", &NovelManager::execIfChapterCleared},
    {"if_chapter_allend", &NovelManager::execIfChapterAllEnd},
    {"if_selected", &NovelManager::execIfSelected},
    {"if_chapter", &NovelManager::execIfChapter},
    {"if_verts", &NovelManager::execIfVerts},
    {"if_sw", &NovelManager::execIfSw},
    {"verts_set", &NovelManager::execVertsSet},
    {"verts_plus", &NovelManager::execVertsPlus},
    {"sw_set", &NovelManager::execSwSet},
    {"chapter_state", &NovelManager::execChapterState},
    {"save_selected", &NovelManager::execSaveSelected},
    {"save", &NovelManager::execSave},
    {"debug", &NovelManager::execDebug},
    {"save_clear", &NovelManager::execSaveClear},
    {"goto_scene", &NovelManager::execGotoScene},
    {"end", &NovelManager::execEnd},
    {"reset_escape", &NovelManager::execResetEscape},
    {"analytics", &NovelManager::execAnalytics},
    {"bonus_view", &NovelManager::execBonusView},
    {"ok_view", &NovelManager::execOkView},
    {"review_view", &NovelManager::execReviewView},
    {"store_jump", &NovelManager::execStoreJump},
    {"menu_enabled", &NovelManager::execMenuEnabled},
    {"skip_enabled", &NovelManager::execSkipEnabled},
    {"pause", &NovelManager::execPause},
    {"resume", &NovelManager::execResume},
    {"award_get", &NovelManager::execStepOnly},
    {"input_name", &NovelManager::execStepOnly},
};
const std::size_t NovelManager::FLOW_COMMAND_COUNT = std::size(FLOW_COMMANDS);

namespace {

const char* const TRIM_CHARS = " \t\v\r\n";

constexpr int CHAPTER_CLEARED = 9;         // the chapter state of a cleared part
constexpr int CHAPTER_FINISHED_ABOVE = 5;  // states above it count as finished
constexpr int LAST_CHAPTER = 5;
constexpr int LAST_CHAPTER_EXTRA_KEY = 522;  // the last chapter also needs this part finished

constexpr float END_PAUSE = 0.25f;      // seconds between "end" and leaving
constexpr float DIALOG_WIDTH = 540.0f;  // points
constexpr float BONUS_LINE_HEIGHT = 60.0f;
constexpr float BONUS_BASE_HEIGHT = 300.0f;
constexpr float REVIEW_HEIGHT = 600.0f;
const char* const BONUS_TITLE = "images/parts/common/common_bonus.png";

// The loading scene's next scene types.
constexpr int NEXT_TITLE = 0;
constexpr int NEXT_NOVEL = 2;
constexpr int NEXT_GAME = 9;

SaveManager* saves() { return SaveManager::getInstance(); }

// The save point a restore replays to.
std::string savedPoint() {
    // Without a save slot the point is the empty string.
    const SaveData* slot = saves()->getSaveData();
    return slot ? slot->getPlayingNovelPoint() : std::string();
}

// An empty name means no sound, so commands can pass an optional argument straight through.
void playSe(const std::string& name) {
    if (!name.empty()) AudioManager::getInstance()->playSe(name, false);
}

// The format must hold exactly one int conversion; a result longer than 63 bytes is cut off.
std::string formatNumber(const char* format, int number) {
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// Blank text gives the default of 540, for a width and for a height alike.
float parseLength(const std::string& text) {
    const std::string trimmed = Converter::trim(text, TRIM_CHARS);
    return trimmed.empty() ? DIALOG_WIDTH : static_cast<float>(Converter::toDouble(trimmed));
}

// "ok_view"'s size: "W,H", "W" (W × 540) or "" (540 × 540).
engine::Size parseDialogSize(const std::string& text) {
    const std::vector<std::string> pieces = Converter::split(text, ',');
    // Needs split to return at least one piece, even for empty text. A blank first piece falls
    // back too, so ",300" gives 540 × 300.
    const float width = parseLength(pieces[0]);
    const float height = pieces.size() > 1 ? parseLength(pieces[1]) : DIALOG_WIDTH;
    return engine::Size(width, height);
}

}  // namespace

// --- tests

void NovelManager::stepOnTest(bool holds, const std::string& label) {
    // A test that holds falls through to the event below it; one that fails jumps to the label.
    // All the if_ commands end here.
    if (holds) {
        stepNextEvent();
    } else {
        stepNextEvent(label);
    }
}

void NovelManager::execIfChapterCleared(EventData* event) {
    const auto& states = GameManager::getInstance()->getChapterStateTable();
    const auto found = states.find(Converter::toInt(event->getArgs(1)));
    // The state must be exactly 9. A part with no entry in the table counts as not cleared, and
    // the story jumps to argument 2.
    stepOnTest(found != states.end() && found->second == CHAPTER_CLEARED, event->getArgs(2));
}

void NovelManager::execIfChapterAllEnd(EventData* event) {
    GameManager* game = GameManager::getInstance();
    const auto& states = game->getChapterStateTable();
    const auto finished = [&states](int key) {
        const auto found = states.find(key);
        // Anything above 5 will do, so 6 holds and 5 does not; a part without an entry is
        // unfinished.
        return found != states.end() && found->second > CHAPTER_FINISHED_ABOVE;
    };
    const int chapterNo = Converter::toInt(event->getArgs(1));
    const OrvaneNovel::ChapterData* chapter = game->getChapterData(chapterNo);
    if (!chapter) engine::warn("story: \"if_chapter_allend\" names chapter %d, which the settings lack", chapterNo);
    // An unknown chapter makes the test fail before the pointer is used, so the story takes the
    // label.
    bool holds = chapter && finished(chapter->getSecondNo());
    // Chapter 5 holds only when both its second part and part 522 are finished.
    if (chapterNo == LAST_CHAPTER) holds = holds && finished(LAST_CHAPTER_EXTRA_KEY);
    stepOnTest(holds, event->getArgs(2));
}

void NovelManager::execIfSelected(EventData* event) {
    stepOnTest(GameManager::getInstance()->isExistSelectedNum(Converter::toInt(event->getArgs(1))), event->getArgs(2));
}

void NovelManager::execIfChapter(EventData* event) {
    const std::string op = Converter::trim(event->getArgs(1), TRIM_CHARS);
    // The current chapter is the left side of the comparison and argument 2 the right; argument 3
    // is the label.
    stepOnTest(MathHelper::isComparisonValue(GameManager::getInstance()->getChapterNo(), op,
                                             Converter::toInt(event->getArgs(2))),
               event->getArgs(3));
}

void NovelManager::execIfVerts(EventData* event) {
    // Arguments 1 to 3 are left to the test, and the label comes fourth, as in if_sw.
    stepOnTest(StateCommands::counterTestHolds(*event), event->getArgs(4));
}

void NovelManager::execIfSw(EventData* event) { stepOnTest(StateCommands::switchTestHolds(*event), event->getArgs(4)); }

// --- switches, counters, chapter states and choices
// While a restore replays the scene these only step: their effects are in the restored state.

void NovelManager::execVertsSet(EventData* event) {
    // Only the replay of a restore leaves the setting out. A skip by _isSkip still applies it, or
    // later tests would see other values than in normal play.
    if (!_isLoadSkip) StateCommands::runSetting(*event);
    stepNextEvent();
}

void NovelManager::execVertsPlus(EventData* event) {
    if (!_isLoadSkip) StateCommands::runSetting(*event);
    stepNextEvent();
}

void NovelManager::execSwSet(EventData* event) {
    if (!_isLoadSkip) StateCommands::runSetting(*event);
    stepNextEvent();
}

void NovelManager::execChapterState(EventData* event) {
    if (!_isLoadSkip) {
        // Taken by reference, so the assignment below changes the game's own table.
        GameManager::ChapterStateTable& states = GameManager::getInstance()->getChapterStateTable();
        const int key = Converter::toInt(event->getArgs(1));
        const int state = Converter::toInt(event->getArgs(2));
        // A chapter state only ever rises: replaying an early scene must not lock a cleared chapter.
        const auto found = states.find(key);
        // A stored 9 stays 9 when the event says 3, and a stored 3 becomes 6 when it says 6. A
        // part with no entry takes whatever value the event gives.
        if (found == states.end() || found->second < state) states[key] = state;
        // Chapter states are stored and written right here, without waiting for a save point.
        saves()->storeCommonData(SaveManager::COMMON_CHAPTER_STATES);
        if (!saves()->writeCommonData()) saves()->tellWriteFailed();
    }
    stepNextEvent();
}

void NovelManager::execSaveSelected(EventData* event) {
    if (!_isLoadSkip) {
        GameManager* game = GameManager::getInstance();
        const int no = Converter::toInt(event->getArgs(1));
        // Argument 2 chooses between adding the number and removing it; left out, it adds.
        if (Converter::stringToBool(event->getArgs(2), true)) {
            game->addSelectedNum(no);
        } else {
            game->removeSelectedNum(no);
        }
        // With argument 3 false the choice changes only in the game state and is not stored or
        // written by this event.
        if (Converter::stringToBool(event->getArgs(3), true)) {
            saves()->storeCommonData(SaveManager::COMMON_SELECTED_NUMBERS);
            if (!saves()->writeCommonData()) saves()->tellWriteFailed();
        }
    }
    stepNextEvent();
}

// --- save points

void NovelManager::execSave(EventData* event) {
    // Argument 1 names this save point. In a replay the name is compared with the stored one: a
    // match ends the replay, any other save is passed over, and neither writes anything.
    const std::string point = event->getArgs(1);
    if (_isLoadSkip) {
        if (point == savedPoint()) {
            endLoadSkip();
        } else {
            stepNextEvent();
        }
        return;
    }
    // The animation is started only if argument 3 allows it, and its result is kept so that the
    // end animation runs only after one that did start.
    const bool indicator = Converter::stringToBool(event->getArgs(3), true) && viewSavingAnimation();
    // Argument 2 lets this save resume at another save point of the scene.
    const std::string stored = event->getArgs(2).empty() ? point : event->getArgs(2);
    setSaveData(_sceneNo, stored);
    if (!saves()->writeCommonData()) saves()->tellWriteFailed();
    // The common data and the slot are written separately, and a failure of either is reported by
    // itself.
    if (!saves()->writeSaveData()) saves()->tellWriteFailed();
    if (indicator) viewSaveEndAnimation();
    stepNextEvent();
}

void NovelManager::execDebug(EventData* event) {
    // A debug event can serve as the stopping point of a restore, though it never saves; in normal
    // play it just steps.
    if (_isLoadSkip && event->getArgs(1) == savedPoint()) {
        endLoadSkip();
        return;
    }
    stepNextEvent();
}

void NovelManager::execSaveClear(EventData* event) {
    (void)event;
    resetSceneStatus();
    stepNextEvent();
}

// --- scene changes

void NovelManager::execGotoScene(EventData* event) {
    // Argument 1 is the scene, 2 the transition, 3 its length with 1 second as the default, and 4
    // an ARGB colour with opaque black as the default.
    const int sceneNo = Converter::toInt(event->getArgs(1));
    const std::string transitionText = event->getArgs(2);
    const int transition = Converter::toInt(transitionText);
    const std::string secondsText = event->getArgs(3);
    const double seconds = secondsText.empty() ? 1.0 : Converter::toDouble(secondsText);
    const std::string colorText = event->getArgs(4).empty() ? std::string("0xff000000") : event->getArgs(4);
    const engine::Color4B argb = Converter::fromARGB(colorText);
    // The alpha is dropped, as the fade and the loading cover take a plain RGB colour.
    const engine::Color3B color(argb.r, argb.g, argb.b);

    resetNovelSceneData();
    // The number has to be in place before the new story scene is created and prepared below.
    _sceneNo = sceneNo;
    resetSceneStatus();

    engine::Scene* scene = _frontEnd ? _frontEnd->createNovelScene() : nullptr;
    if (!scene) {
        engine::warn("story: \"goto_scene\" %d: no story scene could be built; the story stays", sceneNo);
        return;
    }
    // The new scene colours its loading cover with this while it prepares.
    _loadingColor = color;
    _frontEnd->prepareNovelScene(scene);

    engine::Scene* change = nullptr;
    // Only the default fade uses the colour; 1 and 2 ignore it. Any other number ends up at the
    // fade.
    switch (transition) {
        case 1:
            change = engine::TransitionFadeTR::create(seconds, scene);
            break;
        case 2:
            change = engine::TransitionCrossFade::create(seconds, scene);
            break;
        default:
            change = engine::TransitionFade::create(seconds, scene, color);
            break;
    }
    // If no transition could be made, the new scene is shown directly.
    engine::Director::getInstance().replaceScene(change ? change : scene);
}

void NovelManager::execEnd(EventData* event) {
    LQ_ASSERT(_targetNode && "call setTargetNode() before playing \"end\"");
    // The pause and the call-back run as actions on this node, so without it nothing could carry
    // them.
    if (!_targetNode) return;
    const std::string next = event->getArgs(1);
    const std::string where = event->getArgs(2);
    const std::string secondsText = event->getArgs(3);
    const float seconds = secondsText.empty() ? 1.0f : static_cast<float>(Converter::toDouble(secondsText));
    // The texts are copied into the call-back because it runs 0.25 seconds after this method has
    // returned. Touch goes off first, so that a tap in the pause cannot step the story.
    _targetNode->runAction(engine::Sequence::create(
        {setActionTouchEnable(false), engine::Wait::create(END_PAUSE),
         engine::CallFunc::create([this, next, where, seconds, runNo = _runNo]() {
             // Not after the story was stopped in the pause (back to the title).
             if (runNo == _runNo) leaveScene(next, where, seconds);
         })}));
}

// Argument "where" reads "chapter,part,key", with 1, 1 and 0 for pieces that are missing or blank.
// "3,3,7" means chapter 3, another part, key 7; "3" means the first part of chapter 3.
void NovelManager::leaveScene(const std::string& next, const std::string& where, float seconds) {
    // "0" would hand the loading scene a type it builds nothing for, leaving the player on the
    // loading screen for good: it goes to the title instead, without the chapter bookkeeping.
    const bool bookkeeping = next != "0";
    if (!bookkeeping) engine::warn("story: \"end\" with next scene \"0\" goes to the title");
    // "1" gives 9 and "2" gives 2. Everything else, the empty string included, gives 0, the title.
    const int nextType = next == "1" ? NEXT_GAME : next == "2" ? NEXT_NOVEL : NEXT_TITLE;
    const std::vector<std::string> pieces = Converter::split(where, ',');
    const auto piece = [&pieces](std::size_t i, int fallback) {
        return i < pieces.size() && !Converter::trim(pieces[i], TRIM_CHARS).empty() ? Converter::toInt(pieces[i])
                                                                                    : fallback;
    };
    const int chapterNo = piece(0, 1);
    const int part = piece(1, 1);
    const int key = piece(2, 0);

    AudioManager::getInstance()->stopBgm(0.0f, true);
    resetSceneStatus();

    GameManager* game = GameManager::getInstance();
    // This has to come before the bookkeeping, which overwrites both the scene type and the
    // chapter number: the report is about the chapter being left. Without a slot record it reports
    // 0 hints.
    if (game->getSceneType() == SaveData::SCENE_TYPE_GAME) {
        // How many hints the escape chapter took.
        const int current = game->getChapterNo();
        SaveData* slot = saves()->getSlotRecord();
        const int hints = slot ? slot->getHintCntList()[current] : 0;
        game->sendAnalyticsEvent(_targetNode ? _targetNode->getName() : std::string(),
                                 formatNumber("第%d章脱出", current), "ヒント回数", formatNumber("第%d章", current),
                                 hints);
    }

    if (bookkeeping) {
        game->setChapterNo(chapterNo);
        OrvaneNovel::ChapterData* chapter = game->getChapterData(chapterNo);
        if (!chapter) engine::warn("story: \"end\" names chapter %d, which the settings lack", chapterNo);
        // A game chapter is chosen by the next scene alone; part and key are not looked at.
        if (nextType == NEXT_GAME) {
            game->setSceneType(SaveData::SCENE_TYPE_GAME);
            game->setGameViewNo(chapter ? chapter->getGameViewNo() : 0);
        } else if (part == 1) {
            game->setSceneType(SaveData::SCENE_TYPE_NOVEL_FIRST);
            // An unknown chapter gives scene 0 here, as in the other story branches, after the
            // warning above.
            _sceneNo = chapter ? chapter->getFirstSceneNo() : 0;
        } else if (part == 2) {
            game->setSceneType(SaveData::SCENE_TYPE_NOVEL_SECOND);
            _sceneNo = chapter ? chapter->getSecondSceneNo() : 0;
        } else {
            // Every part other than 1 and 2 lands here, and only here does the key choose the
            // scene.
            game->setSceneType(SaveData::SCENE_TYPE_NOVEL_OTHER);
            int sceneNo = 0;
            if (chapter) {
                sceneNo = chapter->getOtherSceneNo(key);
                // A negative number means the chapter does not list the key. If the list has 7
                // with scene 40, key 7 gives 40, while an unlisted key 8 is entered with 0 and
                // gives 0.
                if (sceneNo < 0) {  // not listed: the part gets an entry with no scene
                    chapter->setOtherSceneNo(key, 0);
                    sceneNo = 0;
                }
            }
            _sceneNo = sceneNo;
        }
        // The new chapter, part, scene type and view must be set in the game state before they are
        // stored, and the store calls must come before the write that puts them in the file.
        saves()->storeSlotData(SaveManager::SLOT_CHAPTER | SaveManager::SLOT_CHAPTER_PART |
                               SaveManager::SLOT_SCENE_TYPE | SaveManager::SLOT_VIEW);
        saves()->storeStoryScene(_sceneNo);
        if (!saves()->writeSaveData()) saves()->tellWriteFailed();
    }

    resetNovelSceneData();
    engine::Scene* loading = _frontEnd ? _frontEnd->createLoadingScene(nextType, true) : nullptr;
    if (!loading) {
        engine::warn("story: \"end\": no loading scene could be built; the story stays");
        // Without a loading scene there is nothing to change to, so the current scene stays up.
        return;
    }
    engine::Director::getInstance().replaceScene(engine::TransitionFade::create(seconds, loading));
}

void NovelManager::execResetEscape(EventData* event) {
    GameManager::getInstance()->resetGameChapterData(Converter::toInt(event->getArgs(1)), true);
    stepNextEvent();
}

void NovelManager::execAnalytics(EventData* event) {
    // placeholder
    if (!_isLoadSkip) {
        // Argument 4 only switches the value on; the value itself is argument 2's number.
        const int value = event->getArgs(4).empty() ? 0 : Converter::toInt(event->getArgs(2));
        GameManager::getInstance()->sendAnalyticsEvent(_targetNode ? _targetNode->getName() : std::string(),
                                                       event->getArgs(1), event->getArgs(2), event->getArgs(3), value);
    }
    stepNextEvent();
}

// --- dialogs: the story waits for their buttons

NovelManager::FrontEnd::TouchHandler NovelManager::closeDialogAndStep(const std::string& sound) {
    // The button reports each phase of a touch, and only its end counts, so one press closes and
    // steps once. The sound name is copied because the handler outlives this call, and the manager
    // must outlive the dialog.
    return [this, sound](engine::Ref*, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::ENDED) return;
        playSe(sound);
        if (_frontEnd) _frontEnd->closeDialog(_targetNode);
        // The dialog is closed before the step, since the next event may open another one on the
        // same node.
        stepNextEvent();
    };
}

void NovelManager::execBonusView(EventData* event) {
    playSe("lvup");
    // The first line is counted even when argument 1 is empty; arguments 2 and 3 add a line only
    // if they have text.
    std::string message = "\n\n" + event->getArgs(1);
    int lines = 1;
    for (int i = 2; i <= 3; ++i) {
        if (event->getArgs(i).empty()) continue;
        message += "\n" + event->getArgs(i);
        ++lines;
    }
    if (!_frontEnd || !_targetNode) {
        // No dialog means no button that could step the story, so it is stepped here; the other
        // dialog commands do the same.
        engine::warn("story: \"bonus_view\" has no dialogs to open; the story goes on");
        stepNextEvent();
        return;
    }
    _frontEnd->createOKDialog(
        _targetNode, BONUS_TITLE, message, closeDialogAndStep("ui_ok"),
        engine::Size(DIALOG_WIDTH, BONUS_LINE_HEIGHT * static_cast<float>(lines) + BONUS_BASE_HEIGHT));
}

void NovelManager::execOkView(EventData* event) {
    // Argument 4 is the sound, 1 the message, 2 the button's text and 3 the size. The sound plays
    // even if no dialog can be opened.
    playSe(event->getArgs(4));
    if (!_frontEnd || !_targetNode) {
        engine::warn("story: \"ok_view\" has no dialogs to open; the story goes on");
        stepNextEvent();
        return;
    }
    _frontEnd->createOKDialog(_targetNode, "", event->getArgs(1), closeDialogAndStep("ui_ok"),
                              parseDialogSize(event->getArgs(3)));
    const std::string title = event->getArgs(2).empty() ? std::string("OK") : event->getArgs(2);
    // The button is found by its name on the target node, so the dialog must have been created
    // first.
    _frontEnd->setTitleStringButton(_targetNode, "ButtonOK", title);
}

void NovelManager::execReviewView(EventData* event) {
    playSe(event->getArgs(2));
    if (!_frontEnd || !_targetNode) {
        engine::warn("story: \"review_view\" has no dialogs to open; the story goes on");
        stepNextEvent();
        return;
    }
    GameManager* game = GameManager::getInstance();
    // Argument 1 picks the app whose store page the OK button opens; argument 2 is the opening
    // sound.
    const int app = Converter::toInt(event->getArgs(1));
    // Does the work of closeDialogAndStep with the store page opened in between, so both buttons
    // end by closing the dialog and stepping once.
    const FrontEnd::TouchHandler onOK = [this, app](engine::Ref*, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::ENDED) return;
        playSe("ui_ok");
        // c_str() points into a temporary string that lives until the call returns, so the address
        // must not be kept after it.
        PlatformEx::NativeBridge::openStorePage(GameSettings::getOtherAppStoreURL(app).c_str());
        if (_frontEnd) _frontEnd->closeDialog(_targetNode);
        stepNextEvent();
    };
    _frontEnd->createConfirmDialog(
        _targetNode,
        game->getTextLanguage("review_dialog_default",
                              "クリアおめでとうございます！\n\nゲームはお楽しみいただけたでしょうか？\n\n"
                              "よろしければレビューで応援していただけると、開発者の励みになります！"),
        onOK, closeDialogAndStep("ui_cancel"), engine::Size(DIALOG_WIDTH, REVIEW_HEIGHT));
    _frontEnd->setTitleStringButton(_targetNode, "ButtonOK", game->getTextLanguage("review_dialog_yes", "いいよ"));
    _frontEnd->setTitleStringButton(_targetNode, "ButtonCancel", game->getTextLanguage("review_dialog_no", "結構です"));
}

void NovelManager::execStoreJump(EventData* event) {
    // Opens the page without asking, and the story steps on without waiting for the player to come
    // back.
    PlatformEx::NativeBridge::openStorePage(
        GameSettings::getOtherAppStoreURL(Converter::toInt(event->getArgs(1))).c_str());
    stepNextEvent();
}

// --- touch, menu and skip switches

void NovelManager::execMenuEnabled(EventData* event) {
    // An argument left out enables the menu.
    setEnableMenu(Converter::stringToBool(event->getArgs(1), true));
    stepNextEvent();
}

void NovelManager::execSkipEnabled(EventData* event) {
    const bool enable = Converter::stringToBool(event->getArgs(1), true);
    setEnableSkipButton(enable, true);
    // Taking the button away also ends a skip in progress, so the commands that follow use their
    // own times again. Enabling it does not start a skip. The flag is cleared before the step, so
    // the next event already sees it.
    if (!enable) _isSkip = false;
    stepNextEvent();
}

void NovelManager::execPause(EventData* event) {
    (void)event;
    // There is no step here, so the story stands still until something steps it.
    _isTouchEnable = false;  // some other part of the game steps the story on
}

void NovelManager::execResume(EventData* event) {
    (void)event;
    // Touch is switched on before the step, so that a pause coming next has the last word.
    _isTouchEnable = true;
    stepNextEvent();
}

void NovelManager::execStepOnly(EventData* event) {
    (void)event;
    // award_get and input_name have no effect of their own here; stepping lets scenes that contain
    // them go on.
    stepNextEvent();
}
