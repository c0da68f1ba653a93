// The wall of seven brick slots: the brick item goes into a slot and comes back out of it; the
// sixth slot clears the wall. The slot that holds the brick is a counter, so the wall keeps it.
#include <cstdio>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/escape/EscapeSettings.h"
#include "game/escape/GameScene.h"
#include "game/escape/PuzzleRules.h"

namespace {

using engine::ui::TouchEventType;

// Slots are numbered from 1 in names, in the counter and in the puzzle rules, while the two tables
// below start at 0, so a lookup needs slot - 1. Slot 6, for instance, reads index 5 in both
// tables: column 3, row 2.
constexpr int BRICK_SLOTS = 7;
const int SLOT_COLUMN[BRICK_SLOTS] = {0, 1, 1, 2, 2, 3, 3};
const int SLOT_ROW[BRICK_SLOTS] = {3, 1, 0, 3, 2, 2, 0};
constexpr float CELL_WIDTH = 112.0f;
constexpr float CELL_HEIGHT = 80.5f;

std::string slotName(int slot) {
    char name[32];
    // The "button_" part of the name matters: setTouchEnableDetail looks for it among the children
    // of PanelDetailAll to switch these buttons on and off.
    std::snprintf(name, sizeof name, "button_block_%d", slot);
    return name;
}

}  // namespace

// Works out the corner from position, anchor and size. A panel at (300, 200) that measures 400 x
// 300 with anchor (0.5, 0.5) has its corner at (100, 50). Without the panel the result is a
// default vector, so callers get no sign of failure.
engine::Vec2 GameScene::detailOrigin() const {
    engine::Node* detail = getViewNode("PanelEvents/PanelDetailAll/PanelDetail");
    if (!detail) return engine::Vec2();
    // The close-up's bottom-left corner in its parent, wherever its anchor is.
    const engine::Size size = detail->getContentSize();
    const engine::Vec2 anchor = detail->getAnchorPoint();
    return detail->getPosition() - engine::Vec2(anchor.x * size.width, anchor.y * size.height);
}

// Takes the brick picture from args[0] and the counter's name from args[1]; with fewer arguments
// it builds nothing. The counter name is kept in _brickCounter because later taps need it to
// change the same counter.
void GameScene::createMystery05Stone(const FunctionArgs& args) {
    engine::Node* all = getViewNode("PanelEvents/PanelDetailAll");
    if (!all || args.size() < 2) return;
    _brickCounter = args[1];
    const engine::Vec2 origin = detailOrigin();
    const int held = GameManager::getInstance()->getVerts(_brickCounter);
    const std::string picture = GameManager::getInstance()->getFilePathNovelEvents(args[0]);
    for (int slot = 1; slot <= BRICK_SLOTS; ++slot) {
        engine::ui::Button* button = engine::ui::Button::create(picture, picture, picture);
        button->setName(slotName(slot));
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // An empty slot is transparent but still has its listener, so it can be tapped to receive
        // the brick. A counter value outside 1 to 7 matches no slot and leaves the whole wall
        // looking empty.
        button->setOpacity(slot == held ? 255 : 0);
        // The 56 and 40.25 are half a cell, which turns a cell's corner into its centre for the
        // centred anchor. Slot 6 lands at origin.x + 72 + 3 * 112 = origin.x + 408 and origin.y +
        // 115.25 + 2 * 80.5 = origin.y + 276.25.
        button->setPosition(origin.x + 16 + 56 + static_cast<float>(SLOT_COLUMN[slot - 1]) * CELL_WIDTH,
                            origin.y + 75 + 40.25f + static_cast<float>(SLOT_ROW[slot - 1]) * CELL_HEIGHT);
        button->addTouchEventListener([this, slot](engine::Ref*, TouchEventType type) {
            if (type == TouchEventType::ENDED) onTouchMystery05StoneButton(slot);
        });
        // The parent is PanelDetailAll and not PanelDetail, which is why the panel's origin was
        // added to the position.
        all->addChild(button);
    }
}

void GameScene::onTouchMystery05StoneButton(int slot) {
    engine::Node* all = getViewNode("PanelEvents/PanelDetailAll");
    // The panel's own actions are its scaling in and out, so a tap during either is dropped, as is
    // a tap while a story runs.
    if (!all || all->getNumberOfRunningActions() > 0 || _sceneMode == SCENE_NOVEL) return;
    bool cleared = false;
    // The rules decide what the tap means and report through cleared whether the wall is solved;
    // this method then brings pictures, item list and sound into line with that result.
    switch (PuzzleRules::tapBrickSlot(slot, _brickCounter, cleared)) {
        case PuzzleRules::BrickTap::TAKE_BACK:
            if (engine::Node* button = all->getChildByName(slotName(slot))) button->setOpacity(0);
            createItemListLayer();
            setSelectedItemRender();
            AudioManager::getInstance()->playSe("block_set", false);
            break;
        case PuzzleRules::BrickTap::NOTHING:
            break;
        case PuzzleRules::BrickTap::TAKE_IT_OUT:
            showPuzzleMessage("game_mystery5_block2", "一度、レンガを外そう");
            break;
        case PuzzleRules::BrickTap::NOT_HOLDING_IT:
            showPuzzleMessage("game_mystery5_block1", "妙な空間だわ……");
            break;
        case PuzzleRules::BrickTap::PUT:
            if (engine::Node* button = all->getChildByName(slotName(slot))) button->setOpacity(255);
            createItemListLayer();
            AudioManager::getInstance()->playSe("block_set", false);
            if (cleared) {
                OrvaneEscape::EventData* clear =
                    _viewData ? _viewData->getEventData(EscapeSettings::MYSTERY5_CLEAR_EVENT) : nullptr;
                // SCENE_NOVEL was ruled out on entry, so this branch is for a mode that changed
                // during the calls above. The event is then reserved instead of being run on top
                // of the story.
                if (_sceneMode == SCENE_NOVEL) {
                    setReserveEvent(clear);
                } else if (clear) {
                    execEvent(clear);
                }
            }
            break;
    }
}

// Shows a short text in the middle of the close-up. Box and label fade in, wait and fade out over
// 0.2 + 1.2 + 0.4 = 1.8 seconds, then remove themselves, so the caller has nothing to tidy up.
void GameScene::showPuzzleMessage(const std::string& key, const std::string& fallback) {
    engine::Node* all = getViewNode("PanelEvents/PanelDetailAll");
    if (!all) return;
    const engine::Vec2 centre(all->getContentSize().width / 2, all->getContentSize().height / 2);
    engine::Sprite* box = engine::Sprite::createWithTexture(engine::TextureCache::getInstance().getWhiteTexture(),
                                                            engine::Rect(0, 0, 400, 60));
    box->setColor(engine::Color3B(0, 0, 0));
    box->setOpacity(0);
    box->setPosition(centre);
    box->setName("puzzle_message_box");
    const std::string text = GameManager::getInstance()->getTextLanguage(key, fallback);
    engine::Label* label = engine::Label::createWithTTF(text, GameSettings::getInstance()->getFontPath(), 24);
    label->setColor(engine::Color3B(255, 255, 255));
    label->setOpacity(0);
    label->setPosition(centre);
    label->setName("puzzle_message");
    all->addChild(box, 200);
    all->addChild(label, 201);
    AudioManager::getInstance()->playSe("kiduki", false);
    // The actions run on the box and the label, not on the panel, so the running-action check in
    // onTouchMystery05StoneButton does not hold back taps while a message is showing.
    box->runAction(engine::Sequence::create({engine::FadeTo::create(0.2f, 128), engine::Wait::create(1.2f),
                                             engine::FadeTo::create(0.4f, 0), engine::RemoveSelf::create()}));
    label->runAction(engine::Sequence::create({engine::FadeTo::create(0.2f, 255), engine::Wait::create(1.2f),
                                               engine::FadeTo::create(0.4f, 0), engine::RemoveSelf::create()}));
}
