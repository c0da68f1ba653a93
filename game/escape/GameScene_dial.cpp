// Dial locks in a close-up: a row of wheels turned one character at a time, or a keypad whose
// keys push characters into a display. The lock's rules are PuzzleRules'; this unit builds the
// nodes, takes the taps and runs the lock's answer event when it opens.
#include <string>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/escape/DialData.h"
#include "game/escape/DialManager.h"
#include "game/escape/GameScene.h"
#include "game/escape/PuzzleRules.h"

using OrvaneEscape::DialData;

namespace {

const char* const DIAL_DIR = "images/parts/chars/dials/";
// Shared by wheels, named by place, and keypad keys, named by value, so setDialMenusEnabled
// reaches both kinds. The display's pictures have their own prefix and are left alone.
const char* const WHEEL_PREFIX = "dial_num_";
const char* const DISPLAY_PREFIX = "dial_disp_";
constexpr float KEYPAD_ERROR_PAUSE = 1.0f;  // seconds before a failed keypad starts again

}  // namespace

// The arguments are not used: the dial is found by the name of the called function, so
// _calledFunctionName has to be set before this runs.
void GameScene::openDialFunction(const FunctionArgs&) { createDialLock(_calledFunctionName); }

void GameScene::createDialLock(const std::string& name) {
    DialData* dial = DialManager::getInstance()->getDialObject(name);
    engine::Node* detail = getViewNode("PanelEvents/PanelDetailAll/PanelDetail");
    const int viewNo = _viewData ? _viewData->getViewNo() : 0;
    // An unknown dial is reported before any dial state is touched.
    if (!dial) {
        engine::warn("escape scene: view %d: no dial \"%s\" in data/dials.json; the close-up has no lock", viewNo,
                     name.c_str());
        return;
    }
    if (!detail) return;

    // The wheels' pictures: the language's own sheet when it has one, else the default one. A
    // keypad's display always reads the default sheet, so it is loaded in every language.
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    const std::string defaultSheet = std::string(DIAL_DIR) + name + ".plist";
    std::string base = DIAL_DIR;
    if (GameSettings::getLanguageType() != 0) {
        const std::string languageDir = GameManager::getInstance()->getImageLanguageDir() + "dials/";
        const std::string languageSheet = languageDir + name + ".plist";
        // The language folder becomes the base only if its sheet exists and also loads. Otherwise
        // base keeps the default, and the next check loads the default sheet.
        if (engine::FileUtils::getInstance().isFileExist(languageSheet) &&
            frames.addSpriteFramesWithFile(languageSheet)) {
            base = languageDir;
        }
    }
    if (base == DIAL_DIR || dial->getType() == DialData::DIAL_KEYPAD) {
        if (!frames.addSpriteFramesWithFile(defaultSheet))
            engine::warn("escape scene: dial \"%s\": no sheet \"%s\"", name.c_str(), defaultSheet.c_str());
    }

    // Each opening starts the lock afresh, with its starting characters and no keys counted. The
    // base folder is stored too, because later turns must take pictures from the sheet used here.
    _dialNowIndex = 0;
    _dialState[name] = PuzzleRules::dialStart(*dial);
    _openDialName = name;
    _dialBaseDir = base;
    const std::string& state = _dialState[name];
    const std::size_t places = dial->getAnswer().size();

    if (dial->getType() == DialData::DIAL_WHEELS) {
        // Both limits are needed: a place is drawn only if the answer has it and the starting
        // state holds a character for it.
        for (std::size_t i = 0; i < places && i < state.size(); ++i) {
            engine::Sprite* picture = dialSprite(*dial, base, state[i]);
            if (!picture) continue;  // told; the other places still turn
            auto* item = engine::ui::MenuItemSprite::create(
                picture, nullptr, [this, name, i](engine::Ref*) { onTouchDialWheel(name, i); });
            item->setAnchorPoint(engine::Vec2(0, 0));
            engine::ui::Menu* menu = engine::ui::Menu::createWithItem(item);
            // onTouchDialWheel finds the menu again through this name, so the number in it has to
            // be the wheel's place.
            menu->setName(WHEEL_PREFIX + std::to_string(i));
            menu->setPosition(dial->getPosition(static_cast<int>(i)));
            detail->addChild(menu);
        }
    } else if (dial->getType() == DialData::DIAL_KEYPAD) {
        drawDialDisplay(*dial, detail);
        for (const auto& [value, rect] : dial->getButtonRectDic()) {
            // A key has no picture of its own: the item is just a tap area the size of its
            // rectangle. The capture is written value = value because a name from a structured
            // binding cannot be captured directly in C++17.
            auto* item = engine::ui::MenuItem::create(
                [this, name, value = value](engine::Ref*) { onTouchDialKey(name, value); });
            item->setContentSize(rect.size);
            item->setAnchorPoint(engine::Vec2(0, 0));
            engine::ui::Menu* menu = engine::ui::Menu::createWithItem(item);
            menu->setName(WHEEL_PREFIX + value);
            menu->setPosition(rect.origin);
            detail->addChild(menu);
        }
    }
}

// Turns a character into a picture in two steps: the dial's table gives the image name, and the
// base folder in front of it gives the frame name. A null result tells the caller that there is no
// picture for that place.
engine::Sprite* GameScene::dialSprite(const DialData& dial, const std::string& base, char c) const {
    const std::string image = dial.getMaterialDicKey(std::string(1, c));
    const std::string frame = base + image;
    if (image.empty() || !engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame)) {
        engine::warn("escape scene: view %d: dial \"%s\" has no picture \"%s\" for \"%c\"; that place is left out",
                     _viewData ? _viewData->getViewNo() : 0, dial.getName().c_str(), frame.c_str(), c);
        return nullptr;
    }
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    return sprite;
}

void GameScene::drawDialDisplay(const DialData& dial, engine::Node* detail) {
    const std::string& state = _dialState[dial.getName()];
    for (std::size_t i = 0; i < state.size(); ++i) {
        const std::string nodeName = DISPLAY_PREFIX + std::to_string(i);
        // The old picture goes first, so a redraw does not pile up sprites, and a character
        // without a picture leaves its place empty instead of showing the previous one. Only
        // places within the current state are redrawn.
        detail->removeChildByName(nodeName, true);
        engine::Sprite* sprite = dialSprite(dial, DIAL_DIR, state[i]);
        if (!sprite) continue;
        sprite->setName(nodeName);
        sprite->setPosition(dial.getPosition(static_cast<int>(i)));
        detail->addChild(sprite);
    }
}

void GameScene::setDialMenusEnabled(bool enabled) {
    engine::Node* detail = getViewNode("PanelEvents/PanelDetailAll/PanelDetail");
    if (!detail) return;
    for (engine::Node* child : detail->getChildren()) {
        if (child->getName().find(WHEEL_PREFIX) == std::string::npos) continue;
        if (auto* menu = dynamic_cast<engine::ui::Menu*>(child)) menu->setEnabled(enabled);
    }
}

// Switches the controls off before running the answer event, so no further turn or key can change
// a lock that has opened. A missing event is reported with the view and dial it belongs to.
void GameScene::openDialLock(const DialData& dial) {
    setDialMenusEnabled(false);
    OrvaneEscape::EventData* answer = _viewData ? _viewData->getEventData(dial.getAnswerEvent()) : nullptr;
    if (!answer) {
        engine::warn("escape scene: view %d: dial \"%s\" opened, but the view has no event \"%s\"",
                     _viewData ? _viewData->getViewNo() : 0, dial.getName().c_str(), dial.getAnswerEvent().c_str());
        return;
    }
    execEvent(answer);
}

void GameScene::onTouchDialWheel(const std::string& name, std::size_t place) {
    if (_sceneMode == SCENE_NOVEL) return;
    DialData* dial = DialManager::getInstance()->getDialObject(name);
    engine::Node* detail = getViewNode("PanelEvents/PanelDetailAll/PanelDetail");
    if (!dial || !detail) return;
    // This is a reference, so turnWheel changes the stored state itself, and the picture and the
    // opening check below see the new character.
    std::string& state = _dialState[name];
    // When the rules refuse the turn, the method ends with no new picture, no sound and no check.
    if (!PuzzleRules::turnWheel(*dial, state, place)) return;
    if (auto* menu = detail->getChildByName(WHEEL_PREFIX + std::to_string(place))) {
        // The menu was built around a single item, so its first child is the wheel's item.
        // Swapping the item's picture keeps the item and its callback in place.
        if (!menu->getChildren().empty()) {
            if (auto* item = dynamic_cast<engine::ui::MenuItemSprite*>(menu->getChildren().front())) {
                if (engine::Sprite* picture = dialSprite(*dial, _dialBaseDir, state[place]))
                    item->setNormalImage(picture);
            }
        }
    }
    if (!dial->getSoundFileName().empty()) AudioManager::getInstance()->playSe(dial->getSoundFileName(), false);
    // The check follows every successful turn, so a wheel lock opens as soon as the last character
    // is right, with no button to confirm.
    if (PuzzleRules::dialOpens(*dial, state)) openDialLock(*dial);
}

void GameScene::onTouchDialKey(const std::string& name, const std::string& value) {
    engine::Node* detail = getViewNode("PanelEvents/PanelDetailAll/PanelDetail");
    // The pause after a failed entry runs as an action on this panel, so keys are ignored until it
    // is over.
    if (_sceneMode == SCENE_NOVEL || !detail || detail->getNumberOfRunningActions() > 0) return;
    DialData* dial = DialManager::getInstance()->getDialObject(name);
    if (!dial) return;
    if (!dial->getSoundFileName().empty()) AudioManager::getInstance()->playSe(dial->getSoundFileName(), false);
    std::string& state = _dialState[name];
    PuzzleRules::pressKey(state, value);
    drawDialDisplay(*dial, detail);
    // Counts keys since the last start, so the first key makes it 1. keypadFailed judges the
    // attempt by this count.
    ++_dialNowIndex;
    // Success is tested before failure, so a final key that completes the answer opens the lock
    // and is not treated as the end of a failed attempt.
    if (PuzzleRules::dialOpens(*dial, state)) {
        openDialLock(*dial);
        return;
    }
    if (!PuzzleRules::keypadFailed(*dial, _dialNowIndex)) return;
    AudioManager::getInstance()->playSe("ui_error", false);
    setDialMenusEnabled(false);
    // The reset waits so that the player can see the wrong entry for a second. The callback
    // captures the dial's name and looks up panel and dial again, since either may be gone by
    // then; in that case it does nothing.
    detail->runAction(
        engine::Sequence::create({engine::Wait::create(KEYPAD_ERROR_PAUSE), engine::CallFunc::create([this, name]() {
                                      engine::Node* panel = getViewNode("PanelEvents/PanelDetailAll/PanelDetail");
                                      DialData* lock = DialManager::getInstance()->getDialObject(name);
                                      if (!panel || !lock) return;
                                      setDialMenusEnabled(true);
                                      // Count and characters must be reset together, as a count
                                      // left over from the failed attempt would end the next one
                                      // too early. The display is drawn last because it reads the
                                      // new state.
                                      _dialNowIndex = 0;
                                      _dialState[name] = PuzzleRules::dialStart(*lock);
                                      drawDialDisplay(*lock, panel);
                                  })}));
}
