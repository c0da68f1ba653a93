// The life gauge in the story scene's header: three hearts that the scene keeps full.
#include <algorithm>
#include <ctime>
#include <string>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/save/SaveCommonData.h"
#include "game/save/SaveManager.h"
#include "game/story_scene/NovelScene.h"

namespace {

std::string heartPath(int heart) { return "PanelHeader/SpriteLife" + std::to_string(heart); }

}  // namespace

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
            burst->setAutoRemoveOnFinish(true);
            burst->setAnchorPoint(engine::Vec2(0, 0));
            if (lost) burst->setPosition(lost->getPosition());
            header->addChild(burst);
        }
    }
    AudioManager::getInstance()->playSe("bomb", false);
}

void NovelScene::recoverPlayerLife(int hearts) {
    GameManager* game = GameManager::getInstance();
    const int life = std::min(game->getPlayerLife() + hearts, MAX_LIFE);
    game->setPlayerLife(life);
    SaveManager* saves = SaveManager::getInstance();
    if (saves->getSaveCommonData()) saves->storeCommonData(SaveManager::COMMON_LIFE);
    saves->writeCommonData();
    renderLifeGage(false);
}

void NovelScene::recoverLifeTime(float dt) {
    (void)dt;  // lives are unlimited: the time that passed changes nothing
    GameManager* game = GameManager::getInstance();
    if (game->getPlayerLife() <= MAX_LIFE - 1) {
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
    if (!common || common->getLastDateTime() == 0) return;
    const long elapsed = static_cast<long>(std::time(nullptr)) - common->getLastDateTime();
    recoverLifeTime(static_cast<float>(std::max(0L, elapsed)));
    saveCommon();
}

void NovelScene::viewLifeBalloon(bool visible) {
    if (_lifeBalloonNode) _lifeBalloonNode->setVisible(visible);
}

bool NovelScene::getLifeFlag(int heart) const { return heart >= 1 && heart <= MAX_LIFE && _lifeFlags[heart - 1]; }
