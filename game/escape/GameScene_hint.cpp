// Hints: one story per chapter that the player may ask for at any moment, counted in the slot
// save; and the camera button of close-ups, through which memo pages are photographed.
#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/files/Json.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/escape/GameScene.h"
#include "game/escape/PuzzleRules.h"
#include "game/front/DialogManager.h"
#include "game/story/NovelManager.h"

namespace {

using engine::ui::TouchEventType;

// Offers the chapter's hint story and the camera button on close-ups. A hint passes through three
// steps: the touch opens a confirm dialog, its OK sets a flag, and runPendingHint later closes the
// dialog and starts the story, which is counted and saved when it ends. The camera button sits on
// the frame of the open close-up and either photographs a memo page or runs a named event of the
// view.
const char* const HINTS_FILE = "data/hints.json";
const char* const CAMERA_BUTTON = "camera_button";
const char* const CAMERA_FRAME = "images/parts/game/game_button_camera.png";

void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }

}  // namespace

// Clears the old hint first, so a failed read leaves none and onTouchHint then ignores the button.
// The first entry for the chapter that has events wins; a matching entry without them is passed
// over and the search goes on.
bool GameScene::readHintData() {
    setHintEvent(nullptr);
    std::string file = HINTS_FILE;
    // Language type 0 reads the plain path; with another type and the key "en" the path would be
    // lang/en/data/hints.json.
    if (GameSettings::getLanguageType() != 0) file = "lang/" + GameSettings::getLanguageDicKey() + "/" + HINTS_FILE;
    rapidjson::Document document;
    if (!engine::json::parseFile(file, document) || !document.IsObject()) return false;
    const int chapter = GameManager::getInstance()->getChapterNo();
    for (const rapidjson::Value& hint : engine::json::optArray(document, "Hints")) {
        // An entry without "No" is skipped explicitly, as its default of 0 could otherwise match a
        // chapter 0.
        if (!hint.IsObject() || !engine::json::has(hint, "No") || engine::json::optInt(hint, "No", 0) != chapter)
            continue;
        const rapidjson::Value* story = engine::json::member(hint, "NovelEvent");
        const rapidjson::Value* events = story && story->IsObject() ? engine::json::member(*story, "Events") : nullptr;
        if (!events || events->IsNull()) continue;
        setHintEvent(OrvaneNovel::SceneData::create(*events));
        return true;
    }
    return false;
}

void GameScene::onTouchHint(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || !_transitionEnd || _sceneMode == SCENE_NOVEL) return;
    if (_viewLayer && _viewLayer->getNumberOfRunningActions() > 0) return;
    if (!_hintEvent || _hintEvent->getEventCount() == 0) return;
    if (_hintStoryRunning) return;  // a hint asked for while one plays is dropped
    playSe("ui_ok");
    const std::string text = GameManager::getInstance()->getTextLanguage("game_confirm_hint", "ヒントを見ますか？");
    DialogManager::getInstance()->createConfirmDialog(
        this, text,
        [this](engine::Ref*, TouchEventType answer) {
            if (answer != TouchEventType::ENDED) return;
            DialogManager::getInstance()->setEnableButton(this, "ButtonOK", false);
            // Just leaves a request: the dialog is still open and in the middle of its button's
            // handler, so closing it and starting the story are left to runPendingHint.
            _hintRequested = true;
        },
        DialogManager::DIALOG_THEME_0, engine::Size(CONFIRM_WIDTH, CONFIRM_HEIGHT));
}

// Acts once per request, since the flag is cleared before anything else. The hint is checked again
// because time has passed since the question was asked.
void GameScene::runPendingHint() {
    if (!_hintRequested) return;
    _hintRequested = false;
    DialogManager::getInstance()->closeDialog(this);
    if (!_hintEvent || _hintStoryRunning) return;
    // Must be set before startStoryList: an empty list calls the end handler at once, and setting
    // the flag afterwards would leave it true and block later hints.
    _hintStoryRunning = true;
    startStoryList(_hintEvent.get(), [this]() {
        _hintStoryRunning = false;
        countHint();
        // onStoryListEnd flushes the waiting saves before it calls this handler, so the new count
        // needs a save of its own.
        saveGameStatus(true, false);
    });
    saveGameStatus(true, false);
    AudioManager::getInstance()->resumeBgm(BGM_FADE);
}

void GameScene::countHint() { PuzzleRules::countHint(); }

// --- the camera button

engine::Node* GameScene::detailFramePanel() const {
    if (_detailViewType == 1) return getViewNode("PanelEvents/PanelDetailAll/PanelDetailFrame");
    if (_detailViewType == 2 || _detailViewType == 3) return getViewNode("PanelEvents/PanelItemAll/PanelItemFrame");
    return nullptr;
}

// A new button is returned without a parent, and the caller adds it to the frame. Both
// setDetailCameraButton methods remove the old one first, so they do not add a button that already
// has a parent.
engine::ui::Button* GameScene::createDetailPhoneButton(bool show) {
    engine::Node* frame = detailFramePanel();
    if (!frame) return nullptr;
    if (auto* existing = dynamic_cast<engine::ui::Button*>(frame->getChildByName(CAMERA_BUTTON))) {
        existing->setVisible(show);
        return existing;
    }
    engine::ui::Button* button =
        engine::ui::Button::create(CAMERA_FRAME, CAMERA_FRAME, CAMERA_FRAME, engine::ui::TextureResType::PLIST);
    button->setName(CAMERA_BUTTON);
    button->setVisible(show);
    // Centred on the frame's top edge, one button's width in from its right end: on the corner it
    // would stand under the room's hint button (and off a frame as wide as the screen), and lower
    // down the close-up's panel, which takes the touches over its picture, would hide it.
    const engine::Size size = button->getContentSize();
    // On a frame 600 wide with a button 80 wide, x is 600 - 120 = 480, so the button ends 80 short
    // of the right edge.
    button->setPosition(frame->getContentSize().width - size.width * 1.5f, frame->getContentSize().height);
    return button;
}

// Replaces the button instead of changing it, so the old handler with its memo and switch numbers
// goes too. With show false the removal is the whole effect.
void GameScene::setDetailCameraButton(int memoNo, bool show, int switchNo) {
    engine::Node* frame = detailFramePanel();
    if (!frame) return;
    frame->removeChildByName(CAMERA_BUTTON, true);
    engine::ui::Button* button = createDetailPhoneButton(show);
    if (!show || !button) return;
    button->addTouchEventListener([this, memoNo, switchNo](engine::Ref* sender, TouchEventType type) {
        if (type != TouchEventType::ENDED) return;
        auto* pressed = dynamic_cast<engine::Node*>(sender);
        // A running action on the button is the photograph sequence itself, so a second press
        // during it is dropped.
        if (!pressed || pressed->getNumberOfRunningActions() > 0 || _sceneMode == SCENE_NOVEL) return;
        photograph(pressed, memoNo, switchNo);
    });
    frame->addChild(button);
}

void GameScene::setDetailCameraButton(const std::string& eventName, bool show) {
    engine::Node* frame = detailFramePanel();
    if (!frame) return;
    frame->removeChildByName(CAMERA_BUTTON, true);
    engine::ui::Button* button = createDetailPhoneButton(show);
    if (!show || !button) return;
    button->addTouchEventListener([this, eventName](engine::Ref*, TouchEventType type) {
        if (type != TouchEventType::ENDED || _sceneMode == SCENE_NOVEL) return;
        // The event is looked up by name at the press rather than held from the start, as the view
        // data may have been replaced since.
        if (OrvaneEscape::EventData* event = _viewData ? _viewData->getEventData(eventName) : nullptr) execEvent(event);
    });
    frame->addChild(button);
}

// The flash comes at once, the memo at 1.4 seconds and the save at 2.15, after the memo and switch
// are set, so the save can record them.
void GameScene::photograph(engine::Node* button, int memoNo, int switchNo) {
    NovelManager* player = NovelManager::getInstance();
    auto flash = [player]() {
        playSe("camera");
        if (engine::Sprite* sprite = player->getFlashSprite()) {
            sprite->setColor(engine::Color3B(168, 168, 168));
            sprite->setVisible(true);
            sprite->setOpacity(0);
            // These steps last 0.4 seconds, the same as the first wait of the button's sequence.
            sprite->runAction(engine::Sequence::create(
                {engine::FadeIn::create(0.1f), engine::FadeOut::create(0.1f), engine::Wait::create(0.2f)}));
        }
    };
    button->runAction(engine::Sequence::create({
        engine::CallFunc::create(flash),
        engine::Wait::create(0.4f),
        engine::Wait::create(1.0f),
        engine::CallFunc::create([this, button, memoNo, switchNo]() {
            getPlayerMemo(memoNo, true);
            if (switchNo > 0) GameManager::getInstance()->setSW(switchNo, true);
            // Hidden, not removed: the button is running this sequence, and the save step is still
            // to come.
            button->setVisible(false);
        }),
        engine::Wait::create(0.75f),
        engine::CallFunc::create([this, player]() {
            playSe("get_item");
            const bool saving = player->viewSavingAnimation();
            saveGameStatus(true, false);
            // The closing animation is shown only if viewSavingAnimation returned true, so the two
            // stay paired.
            if (saving) player->viewSaveEndAnimation();
        }),
    }));
}
