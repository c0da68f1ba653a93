// The story commands that the story player hands to the escape scene: items and the selection,
// tests that jump, close-ups and the item view opened from a story, an overlay picture, the
// room's background, saving, changing view and the topic tutorials.
#include <algorithm>
#include <iterator>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "game/audio/AudioManager.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/escape/EscapeRules.h"
#include "game/escape/GameScene.h"
#include "game/story/NovelManager.h"

using OrvaneNovel::EventData;

// Compared in this order; the first name that matches runs.
const GameScene::NovelCommandEntry GameScene::NOVEL_COMMANDS[] = {
    {"item_get", &GameScene::execItemCommand},
    {"item_lost", &GameScene::execItemCommand},
    {"memo_get", &GameScene::execMemoGet},
    {"memo_lost", &GameScene::execMemoLost},
    {"detail_open", &GameScene::execDetailOpen},
    {"frame_view", &GameScene::execFrameOpen},
    {"frame_open", &GameScene::execFrameOpen},
    {"detail_image", &GameScene::execDetailImage},
    {"detail_memo", &GameScene::execDetailMemo},
    {"detail_close", &GameScene::execDetailClose},
    {"frame_close", &GameScene::execDetailClose},
    {"view_reset", &GameScene::execViewReset},
    {"if_program", &GameScene::execItemCommand},
    {"if_item_equip", &GameScene::execItemCommand},
    {"if_item_have", &GameScene::execItemCommand},
    {"item_open", &GameScene::execItemOpen},
    {"item_equip", &GameScene::execItemCommand},
    {"image_set_view", &GameScene::execImageSetView},
    {"image_remove_view", &GameScene::execImageRemoveView},
    {"bgset_escape", &GameScene::execBgSetEscape},
    {"save_escape", &GameScene::execSaveEscape},
    {"goto_esc_view", &GameScene::execGotoEscView},
    {"tutorial", &GameScene::execTutorialCommand},
    {"exec_exchange", &GameScene::execExchangeCommand},
    {"exec_exchange2", &GameScene::execExchange2Command},
    {"esctime", &GameScene::execItemCommand},
};

namespace {

const char* const TRIM_CHARS = " \t\v\r\n";

// A flag argument: "true"/"1" and "false"/"0", anything else the default.
bool flagArg(const EventData* event, int n, bool fallback) {
    return Converter::stringToBool(event->getArgs(n), fallback);
}

int intArg(const EventData* event, int n) { return Converter::toInt(event->getArgs(n)); }

// The handlers that open or close a view call this first; none of them switches the touches on
// again.
void stopStoryTouches() { NovelManager::getInstance()->setIsTouchEnable(false); }

}  // namespace

// Scans the same table that execGameNovelEvent dispatches from, so a name accepted here has a
// handler there.
bool GameScene::isGameNovelCommand(const std::string& command) {
    return std::any_of(std::begin(NOVEL_COMMANDS), std::end(NOVEL_COMMANDS),
                       [&command](const NovelCommandEntry& entry) { return command == entry.name; });
}

bool GameScene::hasNovelCommand(const std::string& command) const { return isGameNovelCommand(command); }

// The result tells the story player whether to go on to the next command: true steps on, false
// leaves the story where the handler put it. A null event counts as done.
bool GameScene::execGameNovelEvent(EventData* event) {
    if (!event) return true;
    for (const NovelCommandEntry& entry : NOVEL_COMMANDS) {
        if (event->getCommand() == entry.name) return (this->*entry.handler)(event);
    }
    // The player has already reported it; skipping it keeps the room from locking up for good.
    return true;
}

// Called after an overlay is opened or reset, so that the story's lock is the last word on the
// room's input. Outside SCENE_NOVEL the input state is left as it is.
void GameScene::lockUnderStory() {
    if (_sceneMode == SCENE_NOVEL) setEscapeEventEnable(false, true, true);
}

// --- state

bool GameScene::execItemCommand(EventData* event) {
    // The program's effect on screen comes first, before the rules evaluate the same event and
    // possibly jump away.
    if (event->getCommand() == "if_program") runSceneProgram(event->getArgs(1));
    EscapeRules::StoryOutcome outcome;
    EscapeRules::runStateCommand(*event, outcome);
    // Rebuilding the list ends by drawing the selection, so a selection change needs its own
    // redraw only when the items stayed the same.
    if (outcome.inventoryChanged) {
        createItemListLayer();
    } else if (outcome.selectionChanged) {
        setSelectedItemRender();
    }
    if (outcome.countdownChanged) viewCountdown();
    // stepNextEvent has already moved the story to the label; returning true as well would make
    // the player step on from there.
    if (!outcome.jumpLabel.empty()) {
        NovelManager::getInstance()->stepNextEvent(outcome.jumpLabel);
        return false;
    }
    return outcome.stepOn;
}

void GameScene::runSceneProgram(const std::string& program) {
    // What a program does on screen; its value is the rules'.
    std::string name;
    std::vector<std::string> params;
    EscapeRules::splitProgram(program, name, params);
    // A program not named here has no screen side and falls through. For stage3_phone1 the first
    // parameter goes on as text and the second is a flag that is false when missing.
    if (name == "stage3_phone1") {
        setDetailCameraButton(params.empty() ? std::string() : params[0],
                              params.size() > 1 && Converter::stringToBool(params[1], false));
    } else if (name == "stage4_darts_check") {
        execCorrectDartsMystery();
    }
}

// A missing or unreadable second argument means true, so the photograph flies to the button unless
// the story says false.
bool GameScene::execMemoGet(EventData* event) {
    getPlayerMemo(intArg(event, 1), flagArg(event, 2, true));
    return true;
}

bool GameScene::execMemoLost(EventData* event) {
    removePlayerMemo(intArg(event, 1));
    return true;
}

bool GameScene::execDetailMemo(EventData* event) {
    const int memoNo = intArg(event, 1);
    const int switchNo = intArg(event, 2);
    // A page photographed before offers no second photograph.
    setDetailCameraButton(memoNo, !GameManager::getInstance()->getSW(switchNo), switchNo);
    return true;
}

// --- overlays

bool GameScene::execDetailOpen(EventData* event) {
    stopStoryTouches();
    // The name is looked up among the current view's events. With no view data the target is null,
    // and the call and the lock still follow.
    OrvaneEscape::EventData* target = _viewData ? _viewData->getEventData(event->getArgs(1)) : nullptr;
    openDetailView(target, flagArg(event, 2, true));
    lockUnderStory();
    return true;
}

bool GameScene::execFrameOpen(EventData* event) {
    stopStoryTouches();
    // Unlike detail_open, the argument goes on as it is, without a lookup in the view data.
    openDetailView(event->getArgs(1), flagArg(event, 2, true));
    lockUnderStory();
    return true;
}

bool GameScene::execDetailImage(EventData* event) {
    engine::Node* detail = getViewNode("PanelEvents/PanelDetailAll/PanelDetail");
    if (!detail) return true;
    // Swaps the contents of the close-up without opening or closing it. Everything in the panel
    // goes, including an overlay picture that image_set_view put there.
    detail->removeAllChildrenWithCleanup(true);
    engine::Sprite* picture =
        engine::Sprite::create(GameManager::getInstance()->getFilePathNovelEvents(event->getArgs(1)));
    picture->setAnchorPoint(engine::Vec2(0, 0));
    picture->setPosition(0, 0);
    detail->addChild(picture);
    return true;
}

bool GameScene::execDetailClose(EventData* event) {
    stopStoryTouches();
    // With nothing open, or with the flag false, there is nothing to animate and the view is reset
    // at once, without the sound.
    if (_detailViewType != 0 && flagArg(event, 1, true)) {
        // Both panels are shrunk, so the code need not know which of the two is open.
        for (const char* path : {"PanelEvents/PanelDetailAll", "PanelEvents/PanelItemAll"}) {
            if (engine::Node* node = getViewNode(path)) node->runAction(engine::ScaleTo::create(DETAIL_TIME, 0.0f));
        }
        AudioManager::getInstance()->playSe("ui_close", false);
        // Run on the scene, not the view layer: resetView waits while the layer animates.
        runAction(engine::Sequence::create(
            {engine::Wait::create(DETAIL_TIME), engine::CallFunc::create([this]() {
                 for (const char* path : {"PanelEvents/PanelDetailAll", "PanelEvents/PanelItemAll"}) {
                     // The wait lasts exactly as long as the scaling, so a scaling may still count
                     // as running at this moment. Stopping it first keeps resetView from meeting a
                     // running action.
                     if (engine::Node* node = getViewNode(path)) node->stopAllActions();
                 }
                 resetView();
                 // This runs DETAIL_TIME after the lock at the end of the method, so the story's
                 // lock has to be set again after the reset.
                 lockUnderStory();
             })}));
    } else {
        resetView();
    }
    // Locks the room at once, whatever the scene mode, which also covers the time while the panels
    // shrink.
    setEscapeEventEnable(false, true, true);
    return true;
}

bool GameScene::execViewReset(EventData* event) {
    (void)event;
    // The reset has neither animation nor sound, unlike detail_close, and the lock after it does
    // not depend on the scene mode.
    resetView();
    setEscapeEventEnable(false, true, true);
    return true;
}

bool GameScene::execItemOpen(EventData* event) {
    openItemView(intArg(event, 1), flagArg(event, 2, true));
    lockUnderStory();
    return true;
}

// --- the overlay picture

engine::Node* GameScene::overlayTargetPanel() const {
    // Chooses the panel that carries the overlay picture: the close-up for 1, the item view for
    // other non-zero values, the room itself for 0. Setting and removing both ask here, so a
    // picture is found again only while the state still leads to the same panel.
    if (_detailViewType == 1) return getViewNode("PanelEvents/PanelDetailAll/PanelDetail");
    if (_detailViewType != 0) return getViewNode("PanelEvents/PanelItemAll/PanelItem");
    return getViewNode("PanelBg");
}

bool GameScene::execImageSetView(EventData* event) {
    engine::Node* panel = overlayTargetPanel();
    // The test comes before the sound, so a command that is ignored is also silent.
    if (!panel || panel->getChildByName("optional_image")) return true;  // one at a time
    // Argument 4 packs close flag, x, y and rotation: "true,100,-50,15" gives a close button, an
    // offset of (100, -50) and 15 degrees. Fields left off the end read as empty strings.
    const std::vector<std::string> placing = Converter::split(event->getArgs(4), ',');
    const auto field = [&placing](std::size_t i) { return i < placing.size() ? placing[i] : std::string(); };
    const bool closeButton = Converter::stringToBool(Converter::trim(field(0), TRIM_CHARS), false);
    const float x = static_cast<float>(Converter::toDouble(field(1)));
    const float y = static_cast<float>(Converter::toDouble(field(2)));
    const float rotation = static_cast<float>(Converter::toDouble(field(3)));
    const std::string mode = Converter::split(event->getArgs(5), ',').front();

    if (!event->getArgs(2).empty()) AudioManager::getInstance()->playSe(event->getArgs(2), false);
    engine::Sprite* picture =
        engine::Sprite::create(GameManager::getInstance()->getFilePathNovelEvents(event->getArgs(1)));
    picture->setName("optional_image");
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size = panel->getContentSize();
    // The offset counts from the panel's centre: (100, -50) in a 600 by 400 panel lands on (400,
    // 150).
    picture->setPosition(x + size.width / 2, y + size.height / 2);
    picture->setRotation(rotation);
    panel->addChild(picture, 5);

    engine::Node* parent = panel->getParent();
    if (!parent) return true;
    engine::Node* buttons = parent->getChildByName("optional_buttonPanel");
    // The buttons sit in a sibling one step above the panel, with the same size, anchor and
    // position, so the coordinates of both agree and the panel's contents cannot cover them.
    if (!buttons) {
        engine::ui::Layout* layout = engine::ui::Layout::create();
        layout->setName("optional_buttonPanel");
        layout->setContentSize(size);
        layout->setAnchorPoint(panel->getAnchorPoint());
        layout->setPosition(panel->getPosition());
        parent->addChild(layout, panel->getLocalZOrder() + 1);
        buttons = layout;
    }
    if (closeButton) {
        engine::ui::Button* close = engine::ui::Button::create();
        close->loadTextures(CLOSE_BUTTON_FRAME, CLOSE_BUTTON_FRAME, CLOSE_BUTTON_FRAME,
                            engine::ui::TextureResType::PLIST);
        close->setName("ButtonOptionalClose");
        close->setPosition(engine::Vec2(size.width, size.height));
        close->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
            if (type != engine::ui::TouchEventType::ENDED) return;
            AudioManager::getInstance()->playSe("ui_cancel", false);
            // Passes no event, so execImageRemoveView must never read its argument.
            execImageRemoveView(nullptr);
        });
        buttons->addChild(close);
    }
    if (mode == "rotate") {
        const std::vector<std::string> fields = Converter::split(event->getArgs(5), ',');
        // The mode itself is dropped and the rest handed on: "rotate,a,b" passes a and b. A
        // matching mode proves there is a first field, so begin() + 1 is valid.
        setDetailRotateImage(picture, buttons, FunctionArgs(fields.begin() + 1, fields.end()));
    }
    return true;
}

bool GameScene::execImageRemoveView(EventData* event) {
    (void)event;
    engine::Node* panel = overlayTargetPanel();
    if (!panel) return true;
    panel->removeChildByName("optional_image", true);
    // The button panel is a sibling of the picture's panel and not its child, so it has to be
    // removed through the parent.
    if (engine::Node* parent = panel->getParent()) parent->removeChildByName("optional_buttonPanel", true);
    return true;
}

// --- the room

bool GameScene::execBgSetEscape(EventData* event) {
    engine::Node* panel = getViewNode("PanelBg");
    if (!panel) return true;
    // The picture of an earlier command is taken out first, so repeated commands replace the
    // background and do not stack.
    panel->removeChildByName("NovelBgSprite", true);
    engine::Sprite* bg = engine::Sprite::create(GameManager::getInstance()->getFilePathNovelBg(event->getArgs(1)));
    bg->setName("NovelBgSprite");
    bg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bg->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
    const std::string scale = event->getArgs(2);
    // An empty argument means natural size; "1.5" enlarges the picture by half.
    bg->setScale(scale.empty() ? 1.0f : static_cast<float>(Converter::toDouble(scale)));
    panel->addChild(bg);
    return true;
}

bool GameScene::execSaveEscape(EventData* event) {
    (void)event;
    NovelManager* player = NovelManager::getInstance();
    const bool started = player->viewSavingAnimation();
    saveGameStatus(true, false);
    // The closing animation is asked for only when the opening one started; the save between them
    // happens either way.
    if (started) player->viewSaveEndAnimation();
    return true;
}

bool GameScene::execGotoEscView(EventData* event) {
    // The number has to be stored before the change, because changeGameView is not given it.
    GameManager::getInstance()->setGameViewNo(intArg(event, 1));
    changeGameView(NONE, engine::Rect());
    return true;
}

bool GameScene::execTutorialCommand(EventData* event) {
    // No end step is passed, and the command reports done at once, without waiting for the player
    // to close the tutorial.
    execTutorial(intArg(event, 1), nullptr);
    return true;
}
