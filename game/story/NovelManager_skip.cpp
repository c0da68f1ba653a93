// Skipping to the next choice, resuming a saved position by replaying its scene at full speed,
// and what the story writes into and reads from the saves.
#include <set>
#include <string>
#include <vector>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/save/SaveManager.h"
#include "game/story/NovelManager.h"

namespace {

constexpr float DIALOG_WIDTH = 540.0f;   // points
constexpr float DIALOG_HEIGHT = 300.0f;
constexpr float COVER_FADE = 1.0f;       // seconds the loading cover takes to go at a start
constexpr float RESTORE_COVER_FADE = 0.4f;

// The overlays whose fades a skip completes, by their paths below the target node.
const char* const SKIPPED_OVERLAYS[] = {"PanelMain/PanelFadeScreen/SpriteFade", "PanelMain/PanelEffectScreen/SpriteScreen"};

SaveManager* saves() { return SaveManager::getInstance(); }

void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }

bool isEnd(engine::ui::TouchEventType type) { return type == engine::ui::TouchEventType::ENDED; }

}  // namespace

// --- skipping

void NovelManager::execSkip() {
    playSe("ui_ok");
    if (!_frontEnd || !_targetNode) {
        engine::warn("story: the skip has no dialog to ask with; the story goes on as it is");
        return;
    }
    const FrontEnd::TouchHandler onOK = [this](engine::Ref*, engine::ui::TouchEventType type) {
        if (!isEnd(type)) return;
        playSe("ui_ok");
        if (_frontEnd) _frontEnd->closeDialog(_targetNode);
        onSkipConfirmed();
    };
    const FrontEnd::TouchHandler onCancel = [this](engine::Ref*, engine::ui::TouchEventType type) {
        if (!isEnd(type)) return;
        playSe("ui_cancel");
        if (_frontEnd) _frontEnd->closeDialog(_targetNode);
    };
    const std::string message =
        GameManager::getInstance()->getTextLanguage("novel_confirm_skip", "次のシーンまでスキップしますか？");
    _frontEnd->createConfirmDialog(_targetNode, message, onOK, onCancel, engine::Size(DIALOG_WIDTH, DIALOG_HEIGHT));
}

void NovelManager::onSkipConfirmed() {
    _isSkip = true;
    _isTouchEnable = false;
    setEnableMenu(false);

    // A message half shown appears whole at once; under skip its end steps the story on, so it
    // must not be stepped past here as well (that would jump over the event after it).
    const bool messageRunning = _textProcess == TEXT_RUNNING;
    if (messageRunning) {
        _textProcess = TEXT_SHOW_ALL;
        setEscapementEffect(0.0f, "");
    }

    // Fades under way end where they were going. Their own end would step the story; the step
    // below stands in for it.
    for (const char* path : SKIPPED_OVERLAYS) {
        engine::Node* overlay = getNode(path);
        if (!overlay || overlay->getNumberOfRunningActions() == 0) continue;
        const auto target = _overlayTargetColors.find(overlay->getName());
        if (target == _overlayTargetColors.end()) continue;
        overlay->stopAllActions();
        overlay->setColor(target->second.rgb());
        overlay->setOpacity(target->second.a);
    }

    if (!messageRunning) stepNextEvent();
}

// --- the save status

void NovelManager::saveNovelStatus(bool updateTime) {
    SaveManager* records = saves();
    records->storeCommonData(updateTime ? SaveManager::COMMON_PROGRESS : SaveManager::COMMON_PLAY_TIME);
    records->storeSlotData(SaveManager::SLOT_CHAPTER | SaveManager::SLOT_CHAPTER_PART | SaveManager::SLOT_SCENE_TYPE |
                           SaveManager::SLOT_END_TIME);
    records->storeStoryScene(_sceneNo);
    if (!records->writeCommonData()) records->tellWriteFailed();
    if (!records->writeSaveData()) records->tellWriteFailed();
}

void NovelManager::setSaveData(int sceneNo, const std::string& point) {
    SaveManager* records = saves();
    records->storeCommonData(SaveManager::COMMON_PROGRESS);
    unsigned parts = SaveManager::SLOT_CHAPTER | SaveManager::SLOT_SWITCHES | SaveManager::SLOT_COUNTERS |
                     SaveManager::SLOT_ITEMS;
    // A new game's first save point is the slot's first write: without the scene type it would
    // resume as "no scene" and the story would run under type 0.
    const int type = GameManager::getInstance()->getSceneType();
    if (SaveData::isSceneType(type) && type != SaveData::SCENE_TYPE_NONE) parts |= SaveManager::SLOT_SCENE_TYPE;
    records->storeSlotData(parts);
    records->storeStoryPosition(sceneNo, point, _sceneSelectedList, _backLog);
}

void NovelManager::resetSceneStatus() {
    _sceneSelectedList.clear();
    setSaveData(_sceneNo, "");
    if (!saves()->writeCommonData()) saves()->tellWriteFailed();
    if (!saves()->writeSaveData()) saves()->tellWriteFailed();
}

void NovelManager::loadFromSaveObject() {
    const SaveData* slot = saves()->getSaveData();
    // A missing or damaged number opens the first scene.
    const int saved = slot ? slot->getPlayingNovelSceneNo() : 0;
    _sceneNo = saved > 0 ? saved : DEFAULT_SCENE_NO;
    if (!slot) {
        _sceneSelectedList.clear();
        _backLog.clear();
        return;
    }
    // Saves whose first save point did not record the type say "none"; the story scene that reads
    // them is a story part all the same: the type in force stays, or the first part when none is.
    GameManager* game = GameManager::getInstance();
    if (slot->getEndSceneType() != SaveData::SCENE_TYPE_NONE) {
        game->setSceneType(slot->getEndSceneType());
    } else if (game->getSceneType() == SaveData::SCENE_TYPE_NONE) {
        game->setSceneType(SaveData::SCENE_TYPE_NOVEL_FIRST);
    }
    _sceneSelectedList = slot->getSceneSelectedList();
    _backLog = slot->getBackLogList();
}

// --- resuming a saved position

bool NovelManager::hasSavePoint(const std::string& point) const {
    for (const auto& event : _eventList) {
        if (!event) continue;
        const std::string& command = event->getCommand();
        if ((command == "save" || command == "debug") && event->getArgs(1) == point) return true;
    }
    return false;
}

void NovelManager::preloadReplayPictures(const std::string& point) {
    // Each name once: a long scene sets the same few backgrounds and figures again and again.
    std::set<std::string> pictures;
    std::set<std::string> figures;
    for (const auto& event : _eventList) {
        if (!event) continue;
        const std::string& command = event->getCommand();
        if ((command == "save" || command == "debug") && event->getArgs(1) == point) break;
        if (command == "bgset") {
            pictures.insert(GameManager::getInstance()->getFilePathNovelBg(event->getArgs(1)));
        } else if (command == "picset") {
            pictures.insert(picturePath(event->getArgs(2)));
        } else if (command == "charset") {
            const auto [characterNo, faceNo] = figureOf(event->getArgs(2));
            figures.insert(figureLayoutPath(characterNo, faceNo));
        }
    }
    for (const std::string& layout : figures) {
        // A figure that is missing is said so when the replay reaches it.
        if (engine::FileUtils::getInstance().fullPathForFilename(layout).empty()) continue;
        for (const std::string& picture : engine::LayoutReader::pictureFiles(layout)) pictures.insert(picture);
    }
    engine::TextureCache::getInstance().preloadImages(std::vector<std::string>(pictures.begin(), pictures.end()));
}

void NovelManager::beginSceneRestore(NovelMode mode) {
    _isRestartNotice = false;
    if (mode != NOVEL_SCENE) return;
    if (engine::Sprite* cover = getLoadingSprite()) {
        cover->stopAllActions();
        cover->setOpacity(255);
    }

    const SaveData* slot = saves()->getSaveData();
    const std::string point = slot ? slot->getPlayingNovelPoint() : std::string();
    const bool restore = !point.empty() && hasSavePoint(point);
    if (_isRestartPending) {
        // Built anew by restartRestoredScene: the point is gone from the slot already.
        _isRestartPending = false;
        _sceneSelectedList.clear();
        _isRestartNotice = true;
    } else if (!point.empty() && !restore) {
        // An update took the point out of the scene: replaying would never reach it and the
        // player would wait under the cover for ever. The scene starts over instead, without the
        // choices made before the point, which belong to a replay that no longer happens.
        engine::warn("story: scene %d has no save point \"%s\"; it starts from its first event", _listSceneNo,
                     point.c_str());
        saves()->getSaveData()->setPlayingNovelPoint("");
        _sceneSelectedList.clear();
        _isRestartNotice = true;
    }
    // Entering a scene records where the player is, so that a Continue after a crash or a kill
    // before the first save point comes back to this scene. A restore's slot says so already (it
    // is what the restore came from): its status is written when the story goes on at its point,
    // so that the player does not wait for two flushed files before the replay.
    if (!restore) {
        saveNovelStatus(false);
        return;
    }

    preloadReplayPictures(point);
    _isSkip = true;
    _isLoadSkip = true;
    _isTouchEnable = false;
    _lastBgmKey.clear();
    _pendingMessage = PendingMessage();
    // Nothing under the cover is seen until the point: the frames of the replay draw only the cover.
    engine::Director::getInstance().setScreenCover(getLoadingSprite());
    viewLoadingAnimation();
}

void NovelManager::startSceneEvents() {
    if (!_isLoadSkip) {
        if (engine::Sprite* cover = getLoadingSprite()) {
            cover->stopAllActions();
            cover->runAction(engine::FadeTo::create(COVER_FADE, 0));
        }
    }
    if (!_isRestartNotice) {
        execEvent(nullptr);
        return;
    }
    _isRestartNotice = false;
    if (!_frontEnd || !_targetNode) {
        engine::warn("story: no dialog to say that the scene restarts; it starts from its first event");
        execEvent(nullptr);
        return;
    }
    // The story waits for the player to read why it starts over.
    const FrontEnd::TouchHandler onOK = [this](engine::Ref*, engine::ui::TouchEventType type) {
        if (!isEnd(type)) return;
        playSe("ui_ok");
        if (_frontEnd) _frontEnd->closeDialog(_targetNode);
        execEvent(nullptr);
    };
    const std::string message = GameManager::getInstance()->getTextLanguage(
        "novel_restart_scene", "セーブした場所が見つからないため、このシーンの最初から始めます。");
    _frontEnd->createOKDialog(_targetNode, "", message, onOK, engine::Size(DIALOG_WIDTH, DIALOG_HEIGHT));
}

void NovelManager::restartRestoredScene(const std::string& why) {
    engine::warn("story: the restore of scene %d stops: %s; the scene starts from its first event", _listSceneNo,
                 why.c_str());
    // What the replay built on the stage belongs to a path the scene no longer has: a new story
    // scene starts clean. The point goes from the slot in memory alone, as for a missing point;
    // the files stay as they are until the next save point.
    if (SaveData* slot = saves()->getSaveData()) slot->setPlayingNovelPoint("");
    resetNovelSceneData();
    _isRestartPending = true;   // the new scene's start reads it
    engine::Scene* scene = _frontEnd ? _frontEnd->createNovelScene() : nullptr;
    if (!scene) {
        _isRestartPending = false;
        engine::warn("story: no story scene could be built to start over");
        return;
    }
    _frontEnd->prepareNovelScene(scene);
    engine::Director::getInstance().replaceScene(scene);
}

void NovelManager::endLoadSkip() {
    showPendingMessage();
    viewLoadEndAnimation();
    const auto goOn = [this, runNo = _runNo]() {
        if (runNo != _runNo) return;   // the story was stopped meanwhile
        engine::Director::getInstance().setScreenCover(nullptr);
        _isSkip = false;
        _isLoadSkip = false;
        // The replay added the scene's lines once more; the backlog is the one saved with the point.
        const SaveData* slot = saves()->getSaveData();
        _backLog = slot ? slot->getBackLogList() : std::vector<std::string>();
        setEnableSkipButton(true, false);
        setEnableMenu(true);
        _isTouchEnable = true;
        if (!_lastBgmKey.empty()) AudioManager::getInstance()->playBgm(_lastBgmKey, 0.0f, true);
        saveNovelStatus(false);
        stepNextEvent();
    };
    engine::Sprite* cover = getLoadingSprite();
    if (!cover) {
        goOn();
        return;
    }
    cover->stopAllActions();
    cover->runAction(
        engine::Sequence::create({engine::FadeTo::create(RESTORE_COVER_FADE, 0), engine::CallFunc::create(goOn)}));
}
