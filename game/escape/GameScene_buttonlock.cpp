// The eight-button lock: each button flips between black and white; touching the unlock button
// checks the pattern. The buttons keep their states while the escape scene lives.
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/audio/AudioManager.h"
#include "game/escape/EscapeSettings.h"
#include "game/escape/GameScene.h"
#include "game/escape/PuzzleRules.h"

namespace {

using engine::ui::TouchEventType;

const char* const BLACK_FRAME = "images/parts/game/game_exchap_btblack.png";
const char* const WHITE_FRAME = "images/parts/game/game_exchap_btwhite.png";
const char* const UNLOCK_FRAME = "images/parts/game/game_exchap_btunlock.png";
// Heights shared by the two columns: buttons 0 to 3 stand on the left and 4 to 7 on the right.
// Button 5 takes index 5 % 4 = 1 and so sits at (258, 205).
const float BUTTON_Y[4] = {285.0f, 205.0f, 125.0f, 45.0f};

// Makes a new sprite on each call, so a flip swaps in a fresh picture instead of altering the old
// one. True is black, false is white.
engine::Sprite* buttonPicture(bool on) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(on ? BLACK_FRAME : WHITE_FRAME);
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    return sprite;
}

}  // namespace

// Draws the buttons from _lockStates without resetting it, so a reopened close-up shows the
// pattern as it was left.
void GameScene::createMystery07Lock(const FunctionArgs&) {
    engine::Node* detail = getViewNode("PanelEvents/PanelDetailAll/PanelDetail");
    if (!detail) return;
    for (int i = 0; i < PuzzleRules::LOCK_BUTTONS; ++i) {
        auto* item =
            engine::ui::MenuItemSprite::create(buttonPicture(_lockStates[i]), nullptr, [this, i](engine::Ref* sender) {
                if (_sceneMode == SCENE_NOVEL) return;
                AudioManager::getInstance()->playSe("switch01", false);
                // The state is flipped before the picture is made, since buttonPicture has to see
                // the new value.
                _lockStates[i] = !_lockStates[i];
                if (auto* pressed = dynamic_cast<engine::ui::MenuItemSprite*>(sender))
                    pressed->setNormalImage(buttonPicture(_lockStates[i]));
            });
        item->setAnchorPoint(engine::Vec2(0, 0));
        engine::ui::Menu* menu = engine::ui::Menu::createWithItem(item);
        // openButtonLock finds these menus by the "menu_" prefix. They are children of
        // PanelDetail, which setTouchEnableDetail does not search, so the callback checks for a
        // running story itself.
        menu->setName("menu_" + std::to_string(i));
        menu->setPosition(i < 4 ? 131.0f : 258.0f, BUTTON_Y[i % 4]);
        detail->addChild(menu);
    }
    engine::ui::Button* unlock =
        engine::ui::Button::create(UNLOCK_FRAME, UNLOCK_FRAME, UNLOCK_FRAME, engine::ui::TextureResType::PLIST);
    unlock->setName("lock_unlock");
    // Adding half the size puts the button's lower-left corner at (249, 415) when its anchor is in
    // the centre.
    unlock->setPosition(249 + unlock->getContentSize().width / 2, 415 + unlock->getContentSize().height / 2);
    unlock->setOpacity(0);
    unlock->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) {
        auto* button = dynamic_cast<engine::ui::Button*>(sender);
        if (!button) return;
        // The pattern is checked when the touch begins, not when it is released. The picture is
        // visible only while the button is held.
        if (type == TouchEventType::BEGAN) {
            if (_sceneMode == SCENE_NOVEL) return;
            AudioManager::getInstance()->playSe("button_push01", false);
            button->setOpacity(255);
            if (checkMyster07Lock()) openButtonLock(button);
        } else if (type == TouchEventType::ENDED || type == TouchEventType::CANCELED) {
            button->setOpacity(0);
        }
    });
    detail->addChild(unlock);
}

bool GameScene::checkMyster07Lock() const { return PuzzleRules::buttonLockOpens(_lockStates); }

// Switches off the unlock button and the eight menus before the clear event runs, so the solved
// pattern can no longer be changed or checked a second time.
void GameScene::openButtonLock(engine::ui::Button* unlock) {
    unlock->setEnabled(false);
    if (engine::Node* detail = getViewNode("PanelEvents/PanelDetailAll/PanelDetail")) {
        for (engine::Node* child : detail->getChildren()) {
            // rfind with start position 0 can match only at the beginning of the name, which makes
            // this a prefix test.
            if (child->getName().rfind("menu_", 0) != 0) continue;
            if (auto* menu = dynamic_cast<engine::ui::Menu*>(child)) menu->setEnabled(false);
        }
    }
    if (OrvaneEscape::EventData* clear =
            _viewData ? _viewData->getEventData(EscapeSettings::MYSTERY7_CLEAR_EVENT) : nullptr) {
        execEvent(clear);
    }
}
