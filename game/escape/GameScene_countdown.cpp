// The countdown in the header of the timed chapters (2 to 5): the counter "esctime" drawn in
// digit pictures.
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/core/GameManager.h"
#include "game/escape/EscapeRules.h"
#include "game/escape/GameScene.h"
#include "game/escape/PuzzleRules.h"

namespace {

const char* const DIG_DIR = "images/parts/chars/dig/";

}  // namespace

bool GameScene::isTimedChapter() {
    const int chapter = GameManager::getInstance()->getChapterNo();
    return chapter >= 2 && chapter <= 5;
}

void GameScene::viewCountdown() {
    engine::Node* background = getNode("PanelHeader/SpriteCountBg");
    if (!background || !background->isVisible()) return;
    background->removeAllChildren();
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(DIG_DIR) + "dig01.plist");
    // The stored counter stays as the story set it; below 0 it is drawn as 0.
    const std::string digits =
        PuzzleRules::countdownDigits(GameManager::getInstance()->getVerts(EscapeRules::COUNTDOWN_KEY));
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::string frame = std::string(DIG_DIR) + "dig01_" + digits[i] + ".png";
        if (!engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame)) continue;  // the cache has said so
        engine::Sprite* digit = engine::Sprite::createWithSpriteFrameName(frame);
        const float width = digit->getContentSize().width;
        digit->setPosition(219.0f + static_cast<float>(i) * width, background->getContentSize().height / 2);
        digit->setName("countdown_" + std::to_string(i));
        background->addChild(digit);
    }
}
