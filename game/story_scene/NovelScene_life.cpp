// The life gauge in the story scene's header, three hearts that the scene keeps full, and the
// game-over dialog.
#include <algorithm>
#include <ctime>
#include <iterator>
#include <string>

#include "engine/layout/LayoutReader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/save/SaveCommonData.h"
#include "game/save/SaveManager.h"
#include "game/story_scene/NovelScene.h"

namespace {

std::string heartPath(int heart) { return "PanelHeader/SpriteLife" + std::to_string(heart); }

// A null root gives null, so the dialog's methods can pass on a panel that was not found without
// checking it first.
engine::Node* findIn(engine::Node* root, const std::string& name) { return root ? root->findDescendant(name) : nullptr; }

}  // namespace

// Changes visibility and the flag only; which hearts are full is up to renderLifeGage.
void NovelScene::viewLifeGage(bool show) {
    _isLifeGage = show;
    if (auto* countdown = dynamic_cast<engine::ui::Text*>(getNode("PanelHeader/TextCountdown"))) {
        countdown->setFontName(GameSettings::getInstance()->getFontPath());
        countdown->setVisible(show);
    }
    for (int heart = 1; heart <= MAX_LIFE; ++heart) {
        if (engine::Node* node = getNode(heartPath(heart))) node->setVisible(show);
    }
}

// Hearts count from 1 and fill from the left number up: with 2 lives, hearts 1 and 2 are full, 3
// is empty, and the flags become true, true, false. The flags are updated even where a sprite is
// missing.
void NovelScene::renderLifeGage(bool damage) {
    const int life = std::min(GameManager::getInstance()->getPlayerLife(), MAX_LIFE);
    for (int heart = MAX_LIFE; heart >= 1; --heart) {
        const bool full = life >= heart;
        if (auto* sprite = dynamic_cast<engine::Sprite*>(getNode(heartPath(heart)))) {
            sprite->setSpriteFrame(full ? LIFE_FULL_FRAME : LIFE_EMPTY_FRAME);
        }
        _lifeFlags[heart - 1] = full;
    }
    if (!damage) return;
    // The heart just lost; with all three still full the burst marks the middle one.
    engine::Node* lost = getNode(heartPath(life + 1));
    if (!lost) lost = getNode(heartPath(2));
    engine::Node* header = getNode("PanelHeader");
    if (header) {
        if (engine::ParticleSystem* burst = engine::ParticleSystem::create(DAMAGE_PARTICLE_FILE)) {
            burst->setName("DamageParticle");
            burst->setColor(engine::Color3B::WHITE);
            // Nothing keeps a pointer to the burst, so it has to leave the header by itself once
            // it has finished.
            burst->setAutoRemoveOnFinish(true);
            burst->setAnchorPoint(engine::Vec2(0, 0));
            // The hearts are children of the header as well, so their position can be used
            // unchanged.
            if (lost) burst->setPosition(lost->getPosition());
            header->addChild(burst);
        }
    }
    AudioManager::getInstance()->playSe("bomb", false);
}

void NovelScene::recoverPlayerLife(int hearts) {
    GameManager* game = GameManager::getInstance();
    // Hearts beyond the maximum are dropped: 3 lives plus 1 stay 3.
    const int life = std::min(game->getPlayerLife() + hearts, MAX_LIFE);
    game->setPlayerLife(life);
    SaveManager* saves = SaveManager::getInstance();
    // The new value has to be in the common data before that is written, or the file would keep
    // the old number of lives.
    if (saves->getSaveCommonData()) saves->storeCommonData(SaveManager::COMMON_LIFE);
    if (!saves->writeCommonData()) saves->tellWriteFailed();
    renderLifeGage(false);
}

// Tops the lives up to MAX_LIFE, whatever the time passed in, and resets the recover time to zero.
void NovelScene::recoverLifeTime(float dt) {
    (void)dt;  // lives are unlimited: the time that passed changes nothing
    GameManager* game = GameManager::getInstance();
    if (game->getPlayerLife() <= MAX_LIFE - 1) {
        // Copied before renderLifeGage overwrites the flags; afterwards the state before the
        // refill could no longer be told. getLifeFlagBeforeRefill reads this copy, which keeps its
        // value until the next refill.
        std::copy(std::begin(_lifeFlags), std::end(_lifeFlags), std::begin(_lifeFlagsBeforeRefill));
        game->setPlayerLife(MAX_LIFE);
        renderLifeGage(false);
    }
    if (auto* countdown = dynamic_cast<engine::ui::Text*>(getNode("PanelHeader/TextCountdown"))) {
        countdown->setString(game->getTextLanguage("life_unlimited", "ライフ無制限"));
    }
    game->setPlayerRecoverTime(0.0f);
}

void NovelScene::renewLifeFromTime() {
    const SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
    // A stored time of 0 counts as none recorded; the elapsed time would otherwise run from the
    // start of the clock.
    if (!common || common->getLastDateTime() == 0) return;
    const long elapsed = static_cast<long>(std::time(nullptr)) - common->getLastDateTime();
    // A clock set back gives a negative span, which is raised to 0: last time 1000 and now 900
    // give 0, not -100.
    recoverLifeTime(static_cast<float>(std::max(0L, elapsed)));
    saveCommon();
}

void NovelScene::viewLifeBalloon(bool visible) {
    if (_lifeBalloonNode) _lifeBalloonNode->setVisible(visible);
}

// The range check comes first and stops the evaluation, so a heart number outside 1 to MAX_LIFE
// gives false and never reaches the array.
bool NovelScene::getLifeFlag(int heart) const { return heart >= 1 && heart <= MAX_LIFE && _lifeFlags[heart - 1]; }

bool NovelScene::getLifeFlagBeforeRefill(int heart) const {
    return heart >= 1 && heart <= MAX_LIFE && _lifeFlagsBeforeRefill[heart - 1];
}

// --- the game-over dialog

void NovelScene::viewGameOver() {
    if (!_mainNode) return;
    AudioManager::getInstance()->playSe("slide_open", false);
    // A dialog already open is replaced, so two never lie on top of each other.
    if (_gameOverNode) _gameOverNode->removeFromParent();
    engine::Node* dialog = engine::LayoutReader::createNode(GAME_OVER_FILE);
    if (!dialog) return;   // the reader has said why
    dialog->setName(GAME_OVER_NAME);
    dialog->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size design = designSize();
    dialog->setPosition(design.width / 2, design.height / 2);
    _mainNode->addChild(dialog);
    setGameOverNode(dialog);
    // Set only once the dialog is in the tree; a layout that fails to load leaves the flag as it
    // was.
    _isGameOver = true;

    GameManager* game = GameManager::getInstance();
    engine::Node* panel = dialog->getChildByName("PanelDialog");
    if (auto* text = dynamic_cast<engine::ui::Text*>(findIn(panel, "TextDescription"))) {
        // The dialog can also open with lives left, and then offers recovery instead of announcing
        // the end.
        if (game->getPlayerLife() < 1) {
            game->setTextLanguage(text, "life_gameover", "");
        } else {
            game->setTextLanguage(text, "life_dialog_recover", "ライフを回復");
        }
    }
    if (auto* video = dynamic_cast<engine::ui::Button*>(findIn(panel, "ButtonVideo"))) {
        game->setTextLanguage(video, "life_recover_video", "");
        video->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
            // The button just raises a flag. The life itself is given in recoverFromGameOver,
            // which also lowers the flag again.
            if (type == engine::ui::TouchEventType::ENDED) _isRecoverPending = true;
        });
    }
    if (auto* close = dynamic_cast<engine::ui::Button*>(findIn(panel, "ButtonClose"))) {
        close->setTitleFontName(GameSettings::getInstance()->getFontPath());
        close->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
            if (type == engine::ui::TouchEventType::ENDED) closeGameOver();
        });
    }
}

// Leaves _isRecoverPending alone, so closing by the button does not withdraw a recovery already
// asked for.
void NovelScene::closeGameOver() {
    if (!_gameOverNode) return;
    AudioManager::getInstance()->playSe("ui_ok", false);
    _isGameOver = false;
    _gameOverNode->removeFromParent();
    setGameOverNode(nullptr);
}

void NovelScene::setGameOverEnabled(bool enabled) {
    // With no dialog open the panel is null, both lookups give null and the call has no effect.
    engine::Node* panel = _gameOverNode ? _gameOverNode->getChildByName("PanelDialog") : nullptr;
    for (const char* name : {"ButtonVideo", "ButtonClose"}) {
        if (auto* button = dynamic_cast<engine::ui::Widget*>(findIn(panel, name))) button->setEnabled(enabled);
    }
}

void NovelScene::refreshGameOver() {
    engine::Node* dialog = _mainNode->getChildByName(GAME_OVER_NAME);
    auto* close = dynamic_cast<engine::ui::Button*>(findIn(dialog->getChildByName("PanelDialog"), "ButtonClose"));
    if (!close) return;
    close->setEnabled(true);
    close->setColor(engine::Color3B::WHITE);
    close->setTitleText(GameManager::getInstance()->getTextLanguage("life_recover_close", "再開する"));
    close->setTitleColor(engine::Color3B::WHITE);
}

void NovelScene::recoverFromGameOver() {
    // The heart is added and written before the dialog goes, and the request is marked as done
    // after that.
    recoverPlayerLife(1);
    closeGameOver();
    _isRecoverPending = false;
    saveCommon();
    AudioManager::getInstance()->resumeBgm(1.0f);
    setGameOverEnabled(true);
}
