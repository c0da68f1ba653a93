// Executing an escape event: its conditions, switches, lost item and sound, then what its type
// does; the reserved AUTO event; story lists run over the room; the table of scene functions.
#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/escape/EscapeRules.h"
#include "game/escape/GameScene.h"
#include "game/story/NovelManager.h"

using OrvaneEscape::EventData;

// Tested one after another: every row whose test holds runs, in this order. The dial locks
// (every name containing "dial") and the puzzles add their rows when they come; until then an
// event calling them is reported.
const GameScene::SceneFunctionEntry GameScene::SCENE_FUNCTIONS[] = {
    {"dial", true, &GameScene::openDialFunction},
    {"dial02", false, &GameScene::execDetailPicture},
    {"stage2", false, &GameScene::createMystery02},
    {"stage2_rotate", false, &GameScene::rotateMystery02},
    {"stage3_piano", false, &GameScene::createMystery03},
    {"stage4_darts", false, &GameScene::createDartRing},
    {"stage5_stone", false, &GameScene::createMystery05Stone},
    {"stage5_memo", false, &GameScene::createMystery05Memo},
    {"stage7_lock", false, &GameScene::createMystery07Lock},
};

bool GameScene::isSceneFunction(const std::string& name) {
    return std::any_of(std::begin(SCENE_FUNCTIONS), std::end(SCENE_FUNCTIONS), [&name](const SceneFunctionEntry& row) {
        if (!row.function) return false;
        return row.contains ? name.find(row.name) != std::string::npos : name == row.name;
    });
}

void GameScene::execEvent(EventData* event) {
    if (_sceneMode == SCENE_NOVEL || !event) return;
    if (event->getName().empty()) return;
    if (!_reserveEventPlaying && isViewAnimating()) return;  // taps during animations are dropped
    engine::RefPtr<EventData> keep(event);                   // the view (and the event) may be rebuilt below
    setReserveEvent(nullptr);
    _reserveEventPlaying = false;

    if (!EscapeRules::conditionsHold(*event)) return;
    if (EscapeRules::applyEvent(*event)) createItemListLayer();
    if (!event->getSuccessSound().empty()) AudioManager::getInstance()->playSe(event->getSuccessSound(), false);

    switch (event->getExecType()) {
        case EventData::DETAIL: {
            EventData* target = _viewData ? _viewData->getEventData(event->getViewTargetName()) : nullptr;
            if (!target) {
                engine::warn("escape scene: view %d, event \"%s\": no close-up \"%s\" in the view",
                             _viewData ? _viewData->getViewNo() : 0, event->getName().c_str(),
                             event->getViewTargetName().c_str());
                return;
            }
            AudioManager::getInstance()->playSe("ui_open", false);
            openDetailView(target, true);
            break;
        }
        case EventData::MOVE:
            moveTo(EscapeRules::moveTarget(*event), ZOOM_IN, event->getRectangle());
            break;
        case EventData::NOVEL:
            if (!event->getNovelEvent()) {
                engine::warn("escape scene: view %d, event \"%s\" is a story event without story events",
                             _viewData ? _viewData->getViewNo() : 0, event->getName().c_str());
            }
            startStoryList(event->getNovelEvent(), [this]() { execReservedEvent(); });
            break;
        case EventData::FUNCTION:
            callEventFunction(event);
            break;
        default:
            break;
    }
}

void GameScene::execReservedEvent() {
    if (!_transitionEnd || !_reserveEvent) return;
    _reserveEventPlaying = true;
    execEvent(_reserveEvent.get());
}

void GameScene::startStoryList(OrvaneNovel::SceneData* scene, std::function<void()> end) {
    if (!scene || scene->getEventCount() == 0) {
        // Nothing to play: done at once, so the room is never left locked.
        flushPendingSave();
        if (end) end();
        return;
    }
    _sceneMode = SCENE_NOVEL;
    setEscapeEventEnable(false, true, true);
    _storyEnd = std::move(end);
    NovelManager* player = NovelManager::getInstance();
    player->setTargetNode(_mainNode.get());
    player->startNovelEvent(scene, NovelManager::GAME_SCENE, [this]() { onStoryListEnd(); });
    player->asyncLoadNovelEvent();
    player->execEvent(nullptr);
}

void GameScene::onStoryListEnd() {
    _sceneMode = SCENE_PLAY;
    setEscapeEventEnable(true, true, true);
    // Saves asked for under the story wait for its end, so they record its rewards too.
    flushPendingSave();
    std::function<void()> end = std::move(_storyEnd);
    _storyEnd = nullptr;
    if (end) end();
}

void GameScene::callEventFunction(EventData* event) {
    _functionEventName = event->getName();
    callFunction(event->getFunctionName(), event->getFunctionArgs());
    _functionEventName.clear();
}

void GameScene::callFunction(const std::string& name, const std::string& args) {
    callFunction(name, EscapeRules::splitArgs(args));
}

void GameScene::callFunction(const std::string& name, const FunctionArgs& args) {
    bool handled = false;
    for (const SceneFunctionEntry& row : SCENE_FUNCTIONS) {
        if (!row.function) continue;
        const bool matches = row.contains ? name.find(row.name) != std::string::npos : name == row.name;
        if (!matches) continue;
        _calledFunctionName = name;
        (this->*row.function)(args);
        handled = true;
    }
    if (!handled) {
        engine::warn("escape scene: view %d, event \"%s\": no scene function \"%s\"; nothing happens",
                     _viewData ? _viewData->getViewNo() : 0, _functionEventName.c_str(), name.c_str());
    }
}
