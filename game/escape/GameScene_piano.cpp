// The ten-key piano: keys sound while a finger is on them, sliding across keys plays each once,
// and with switch 329 on the last seven keys played open it when they are the tune.

#include "engine/input/EventDispatcher.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "game/audio/AudioManager.h"
#include "game/escape/EscapeSettings.h"
#include "game/escape/GameScene.h"
#include "game/escape/PuzzleRules.h"

namespace {

constexpr int PIANO_KEYS = 10;  // 0 to 5 white, 6 to 9 black
// Centres in the panel's own coordinates, indexed by key - 6, so key 6 stands at 96 and key 9 at
// 404.
const float BLACK_KEY_X[4] = {96.0f, 232.0f, 318.0f, 404.0f};

// One string is both the child name of the key's sprite and the name of its sound, so key 3 is
// "piano_3" in both places.
std::string keyName(int key) { return "piano_" + std::to_string(key); }

}  // namespace

void GameScene::createMystery03(const FunctionArgs&) {
    engine::Node* detail = getViewNode("PanelEvents/PanelDetailAll/PanelDetail");
    if (!detail) return;
    // Keys played before the panel was built do not count towards the tune.
    _playedKeys.clear();
    _keyStates.clear();
    for (int key = 0; key < PIANO_KEYS; ++key) {
        const bool white = key < 6;
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(
            white ? "images/parts/game/game_pwhite_on.png" : "images/parts/game/game_pblack_on.png");
        sprite->setName(keyName(key));
        // White centres lie 79 apart, from 45 for key 0 to 45 + 79 * 5 = 440 for key 5.
        sprite->setPosition(white ? 45.0f + 79.0f * static_cast<float>(key) : BLACK_KEY_X[key - 6],
                            white ? 70.0f : 240.0f);
        sprite->setOpacity(0);  // a key is drawn only while it is held
        detail->addChild(sprite);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (_sceneMode != SCENE_NOVEL) touchPianoKeys(touch->getLocation(), true);
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        if (_sceneMode != SCENE_NOVEL) touchPianoKeys(touch->getLocation(), false);
    };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { releasePianoKeys(); };
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { releasePianoKeys(); };
    // Keeping the listener lets registKeyMystery03 switch it off after the tune and changeGameView
    // drop it with the old view.
    setPuzzleTouchListener(listener);
    // Over the close-up's own touch handling: the listener's node is drawn after the panel.
    engine::Node* keys = engine::Node::create();
    keys->setName("piano_touch");
    keys->setContentSize(detail->getContentSize());
    detail->addChild(keys);
    engine::Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, keys);
}

// Tests the finger against each key's rectangle in the panel's space. A new touch sounds the key
// under it whatever its state; a move sounds a key only when its state says the finger was not on
// it yet.
void GameScene::touchPianoKeys(const engine::Vec2& world, bool began) {
    engine::Node* detail = getViewNode("PanelEvents/PanelDetailAll/PanelDetail");
    if (!detail) return;
    const engine::Vec2 point = detail->convertToNodeSpace(world);
    for (int key = 0; key < PIANO_KEYS; ++key) {
        engine::Node* sprite = detail->getChildByName(keyName(key));
        if (!sprite) continue;
        const engine::Size size = sprite->getContentSize();
        const engine::Vec2 centre = sprite->getPosition();
        const engine::Rect area(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
        const bool under = area.containsPoint(point);
        if (under && (began || !_keyStates[key])) {
            // A key that stays under the finger sounds once.
            AudioManager::getInstance()->playSe(keyName(key), false);
            _keyStates[key] = true;
            sprite->setOpacity(255);
            // Registered last, because a finished tune calls releasePianoKeys: were the state and
            // opacity set afterwards, the key would stay lit.
            registKeyMystery03(key);
        } else if (!under && !began) {
            // Forgetting the key when the finger slides off lets it sound again if the finger
            // comes back.
            _keyStates[key] = false;
            sprite->setOpacity(0);
        }
    }
}

void GameScene::releasePianoKeys() {
    // The states are cleared before the panel is looked up, so they reset even when the panel is
    // gone. A key without an entry reads as not held.
    _keyStates.clear();
    engine::Node* detail = getViewNode("PanelEvents/PanelDetailAll/PanelDetail");
    if (!detail) return;
    for (int key = 0; key < PIANO_KEYS; ++key) {
        if (engine::Node* sprite = detail->getChildByName(keyName(key))) sprite->setOpacity(0);
    }
}

void GameScene::registKeyMystery03(int key) {
    if (!PuzzleRules::registerPianoKey(_playedKeys, key)) return;
    // Switched off before the event starts, so no further touch adds to the played keys while it
    // runs.
    if (_puzzleTouchListener) _puzzleTouchListener->setEnabled(false);
    releasePianoKeys();
    if (OrvaneEscape::EventData* clear =
            _viewData ? _viewData->getEventData(EscapeSettings::MYSTERY3_CLEAR_EVENT) : nullptr) {
        execEvent(clear);
    }
}
