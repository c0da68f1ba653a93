// The story commands the player hands to the story scene: items, the evidence button, lives,
// and the debate, picture and tutorial commands, which say that they are not here yet.
#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/escape/ItemManager.h"
#include "game/story/EventData.h"
#include "game/story_scene/NovelScene.h"

using OrvaneNovel::EventData;

// Compared in this order; the first name that matches runs. true: the story goes on at once.
const NovelScene::CommandEntry NovelScene::COMMANDS[] = {
    {"item_get", &NovelScene::execItemGet},          {"item_lost", &NovelScene::execItemLost},
    {"item_reset", &NovelScene::execItemReset},      {"evidence_button", &NovelScene::execEvidenceButton},
    {"argument_start", &NovelScene::execNotYetHere}, {"argument_show", &NovelScene::execNotYetHere},
    {"argument_label", &NovelScene::execNotYetHere}, {"argument_hide", &NovelScene::execNotYetHere},
    {"argument_end", &NovelScene::execNotYetHere},   {"criminal_show", &NovelScene::execNotYetHere},
    {"life_damage", &NovelScene::execLifeDamage},    {"life_recover", &NovelScene::execLifeRecover},
    {"life_apply", &NovelScene::execLifeApply},      {"life_check", &NovelScene::execLifeCheck},
    {"frame_view", &NovelScene::execNotYetHere},     {"frame_open", &NovelScene::execNotYetHere},
    {"frame_close", &NovelScene::execNotYetHere},    {"tutorial", &NovelScene::execNotYetHere},
};

namespace {

// An integer argument; "" gives the default, anything else reads as decimal (a non-number is 0).
int intArg(const EventData* event, int n, int fallback) {
    const std::string text = event->getArgs(n);
    return text.empty() ? fallback : Converter::toInt(text);
}

bool boolArg(const EventData* event, int n, bool fallback) {
    const std::string text = event->getArgs(n);
    return text.empty() ? fallback : Converter::stringToBool(text);
}

}  // namespace

bool NovelScene::execOtherNovelEvent(EventData* event) {
    if (!event) return true;
    const std::string& command = event->getCommand();
    for (const CommandEntry& entry : COMMANDS) {
        if (command == entry.name) return (this->*entry.handler)(event);
    }
    return true;  // the player has already reported a command nobody handles
}

bool NovelScene::hasNovelCommand(const std::string& command) const {
    return std::any_of(std::begin(COMMANDS), std::end(COMMANDS),
                       [&command](const CommandEntry& entry) { return command == entry.name; });
}

// --- items

bool NovelScene::execItemGet(EventData* event) {
    // Group 0 unless the story names one; only a negative group means the current character.
    ItemManager::getInstance()->addPlayerItem(intArg(event, 1, 0), intArg(event, 2, 0), false);
    return true;
}

bool NovelScene::execItemLost(EventData* event) {
    const int item = intArg(event, 1, 0);
    ItemManager::getInstance()->removePlayerItem(item, intArg(event, 2, 0));
    GameManager* game = GameManager::getInstance();
    if (game->getSelectedItemNo() == item) game->setSelectedItemNo(0);
    return true;
}

bool NovelScene::execItemReset(EventData* event) {
    (void)event;
    ItemManager::getInstance()->resetPlayerItem(true, -1);
    GameManager::getInstance()->setSelectedItemNo(0);
    return true;
}

bool NovelScene::execEvidenceButton(EventData* event) {
    // Only the button: an evidence file already open stays open.
    if (engine::Node* button = getNode("PanelMenu/ButtonEvidence")) button->setVisible(boolArg(event, 1, false));
    return true;
}

// --- lives

bool NovelScene::execLifeDamage(EventData* event) {
    GameManager* game = GameManager::getInstance();
    game->setPlayerLife(std::max(0, game->getPlayerLife() - intArg(event, 1, 1)));
    saveCommon();
    return true;
}

bool NovelScene::execLifeRecover(EventData* event) {
    recoverPlayerLife(intArg(event, 1, 1));
    return true;
}

bool NovelScene::execLifeApply(EventData* event) {
    renderLifeGage(boolArg(event, 1, true));
    return true;
}

bool NovelScene::execLifeCheck(EventData* event) {
    (void)event;
    if (GameManager::getInstance()->getPlayerLife() < 1) viewGameOver();
    return true;
}

// --- the debate, the picture popups and the tutorials

bool NovelScene::execNotYetHere(EventData* event) {
    // The story must not stall on a command whose screen is missing: say so and go on.
    engine::warn("story scene: \"%s\" is not available in this build; the story goes on", event->getCommand().c_str());
    return true;
}

void NovelScene::viewArgumentLayer(bool visible, float fadeSeconds) {
    (void)fadeSeconds;
    if (_argumentNode) _argumentNode->setVisible(visible);
}

void NovelScene::viewGameOver() { engine::warn("story scene: the game-over dialog is not available in this build"); }

void NovelScene::execTutorial(int no, const std::function<void()>& callback) {
    engine::warn("story scene: tutorial %d is not available in this build", no);
    if (callback) callback();
}
