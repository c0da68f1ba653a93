// The story player's life cycle, stepping, frame update, touches and command dispatch.
#include "game/story/NovelManager.h"

#include <chrono>
#include <iterator>
#include <utility>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/Widget.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/story/NovelHost.h"

using OrvaneNovel::EventData;

NovelManager* NovelManager::_instance = nullptr;

// "label" is only a jump target and "goto" only a jump: both are the label table's, so they
// live with it rather than with the flow commands.
const NovelManager::Command NovelManager::CORE_COMMANDS[] = {
    {"label", &NovelManager::execLabel},
    {"goto", &NovelManager::execGoto},
};
const std::size_t NovelManager::CORE_COMMAND_COUNT = std::size(CORE_COMMANDS);

namespace {

const char* const HOST_GAME_SCENE = "GameScene";
const char* const HOST_NOVEL_SCENE = "NovelScene";

// Commands that keep the message window up when it is not kept by "talkwin".
bool keepsMessageWindow(const std::string& command) {
    return command == "talk" || command == "label" || command == "comment" || command == "debug" ||
           command == "select";
}

// Sounds every story may play before its list names any.
const char* const PRELOADED_SOUNDS[] = {"ui_ok", "ui_cancel", "girl01", "boy01", "kiduki",
                                        "ginen", "hirameki", "bomb", "damage", "damage2"};

}  // namespace

NovelManager* NovelManager::getInstance() {
    if (!_instance) _instance = new NovelManager();
    return _instance;
}

void NovelManager::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

NovelManager::~NovelManager() {
    // The scheduler and the dispatcher outlive the player; nothing of it may stay with them.
    engine::Director::getInstance().getScheduler()->unscheduleAllForTarget(this);
    engine::Director::getInstance().removeBeforeDraw(this);
    if (_touchListener) engine::Director::getInstance().getEventDispatcher()->removeEventListener(_touchListener.get());
}

engine::Label* NovelManager::getLabelMessage() const { return _labelMessage.get(); }

void NovelManager::setLabelMessage(engine::Label* label) { _labelMessage = label; }

const std::map<std::string, NovelManager::Handler>& NovelManager::getCommandTable() {
    static const std::map<std::string, Handler> table = [] {
        struct Table {
            const Command* commands;
            std::size_t count;
        };
        const Table tables[] = {
            {CORE_COMMANDS, CORE_COMMAND_COUNT},
            {MESSAGE_COMMANDS, MESSAGE_COMMAND_COUNT},
            {STAGE_COMMANDS, STAGE_COMMAND_COUNT},
            {OVERLAY_COMMANDS, OVERLAY_COMMAND_COUNT},
            {FLOW_COMMANDS, FLOW_COMMAND_COUNT},
            {CHARS_COMMANDS, CHARS_COMMAND_COUNT},
            {SELECT_COMMANDS, SELECT_COMMAND_COUNT},
        };
        std::map<std::string, Handler> merged;
        for (const Table& t : tables) {
            for (std::size_t i = 0; i < t.count; ++i) {
                const bool added = merged.emplace(t.commands[i].name, t.commands[i].handler).second;
                LQ_ASSERT(added && "a story command is listed in two command tables");
                (void)added;
            }
        }
        return merged;
    }();
    return table;
}

// --- nodes of the layout

engine::Node* NovelManager::getNode(const std::string& path) const {
    return _targetNode ? engine::findNodeByPath(_targetNode, path) : nullptr;
}

void NovelManager::setNodeVisible(const std::string& path, bool visible) const {
    if (engine::Node* node = getNode(path)) node->setVisible(visible);
}

NovelHost* NovelManager::getHost() const {
    if (!_targetNode || !_targetNode->getParent()) return nullptr;
    return dynamic_cast<NovelHost*>(_targetNode->getParent());
}

// --- life cycle

void NovelManager::startNovelEvent(OrvaneNovel::SceneData* scene, NovelMode mode, EndCallback end) {
    LQ_ASSERT(_targetNode && "call setTargetNode() before startNovelEvent()");
    LQ_ASSERT(scene && "startNovelEvent() needs a scene");
    _endCallback = std::move(end);
    _novelMode = mode;

    if (engine::Node* panel = getNode("PanelMain/PanelBg")) {
        panel->removeChildByName("NovelBgSprite");
        const std::string initBg = scene ? scene->getInitBg() : std::string();
        engine::Sprite* bg = nullptr;
        if (!initBg.empty()) {
            bg = engine::Sprite::create(GameManager::getInstance()->getFilePathNovelBg(initBg));
            if (!bg->getTexture()) bg = nullptr;
        }
        const engine::Size size = panel->getContentSize();
        if (!bg) {
            bg = engine::Sprite::createWithTexture(engine::TextureCache::getInstance().getWhiteTexture(),
                                                   engine::Rect(0, 0, size.width, size.height));
            bg->setColor(engine::Color3B::BLACK);
            if (mode == GAME_SCENE) bg->setOpacity(0);
        }
        bg->setName("NovelBgSprite");
        bg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        bg->setPosition(size.width / 2, size.height / 2);
        panel->addChild(bg);
    }

    _eventList = scene ? scene->getEventList() : EventList();
    // A new list plays from its first event, wherever the one before it stopped (a continue
    // builds the story scene anew without stopping the story it replaces).
    _eventNum = 0;
    _listSceneNo = scene ? scene->getSceneNo() : 0;
    _labelList = getCommandMap("label", _eventList);
    _condSelectList = getCondSelectList();
    // Counted from the list's first event, whatever played before in this run: a restore replays
    // the saved choices by this count.
    _sceneSelectCnt = 0;
    beginSceneRestore(mode);   // NovelManager_skip.cpp
}

void NovelManager::asyncLoadNovelEvent() {
    LQ_ASSERT(_targetNode && "call setTargetNode() before asyncLoadNovelEvent()");
    if (!_targetNode) return;
    setNodeVisible("PanelMain/PanelMessage", false);
    // A scene reached by "goto_scene" arrives through that command's fade colour.
    if (_novelMode == NOVEL_SCENE) {
        if (engine::Sprite* cover = getLoadingSprite()) cover->setColor(_loadingColor);
    }

    if (auto* button = dynamic_cast<engine::ui::Widget*>(getNode("PanelMain/PanelMessage/ButtonHide"))) {
        button->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
            if (type == engine::ui::TouchEventType::ENDED) onTouchButtonHide();
        });
    }

    _nextSprite = dynamic_cast<engine::Sprite*>(getNode("PanelMain/PanelMessage/SpriteNext"));
    if (_nextSprite) {
        _nextSprite->stopAllActions();
        _nextSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveBy::create(0.25, engine::Vec2(0, 10)), engine::MoveBy::create(0.25, engine::Vec2(0, -10))})));
    }

    setupEventListener();
    preloadSound();
    engine::Director::getInstance().getScheduler()->scheduleUpdate(this, 0, false, [this](float dt) { update(dt); });
    // A skip runs past lines without laying them out; the one a frame shows is laid out for it.
    engine::Director::getInstance().setBeforeDraw(this, [this]() {
        if (!_isLoadSkip) showPendingMessage();
    });
}

void NovelManager::execStartupEvent() {
    if (_novelMode == NOVEL_SCENE) {
        startSceneEvents();   // NovelManager_skip.cpp
        return;
    }
    execEvent(nullptr);
}

void NovelManager::endNovelEvent() {
    if (_novelMode != GAME_SCENE) return;   // a story scene leaves through its own commands
    resetNovelSceneData();
    LQ_ASSERT(_endCallback && "a GAME_SCENE list needs an end call-back");
    // The call-back may start the next list at once, which stores a new call-back.
    EndCallback end = std::move(_endCallback);
    _endCallback = nullptr;
    if (end) end();
}

void NovelManager::resetNovelSceneData() {
    setNodeVisible("PanelMain/PanelMessage", false);
    if (_labelMessage) _labelMessage->removeFromParent();
    _labelMessage.reset();
    _pendingMessage = PendingMessage();
    if (_isLoadSkip) engine::Director::getInstance().setScreenCover(nullptr);
    _nowStepNextEventCnt = 0;
    _isAutoEvent = false;
    _eventNum = 0;
    _isTouchEnable = true;
    _isHideWindow = false;
    _isKeepWindow = false;
    _isSkip = false;
    _isLoadSkip = false;
    _isSelectView = false;
    _textProcess = TEXT_NONE;
    _escapementSpeed = DEFAULT_ESCAPEMENT_SPEED;
    _tapWaitSpeed = DEFAULT_ESCAPEMENT_SPEED;
    _tapWaitPos = 0;
    _loadingColor = engine::Color3B::BLACK;
    _selectViewType = 0;
    if (_touchListener) engine::Director::getInstance().getEventDispatcher()->removeEventListener(_touchListener.get());
    _touchListener.reset();
    engine::Director::getInstance().getScheduler()->unscheduleAllForTarget(this);
    engine::Director::getInstance().removeBeforeDraw(this);
    // What the stopped story had started may still end (a wait, a fade during the way out); it
    // must not step a story that is no longer played.
    ++_stepNo;
    ++_runNo;
}

// --- executing and stepping

void NovelManager::execEvent(EventData* event) {
    if (!event) {
        if (_eventNum < 0 || _eventNum >= static_cast<int>(_eventList.size())) return;
        event = _eventList[static_cast<std::size_t>(_eventNum)].get();
    }
    // The handler may replace the list that holds the event.
    const engine::RefPtr<EventData> keep(event);
    const std::string& command = event->getCommand();
    if (!_isKeepWindow && !keepsMessageWindow(command)) setNodeVisible("PanelMain/PanelMessage", false);

    const auto& table = getCommandTable();
    const auto found = table.find(command);
    if (found != table.end()) {
        (this->*(found->second))(event);
    } else {
        execHostEvent(event);
    }
}

void NovelManager::execHostEvent(EventData* event) {
    if (!_targetNode) return;
    const std::string command = event->getCommand();
    const std::string& hostName = _targetNode->getName();
    NovelHost* host = getHost();
    const bool isGameScene = hostName == HOST_GAME_SCENE;
    const bool isNovelScene = hostName == HOST_NOVEL_SCENE;
    if (!host || !(isGameScene || isNovelScene) || !host->hasNovelCommand(command)) {
        // A content author's typo or a command of the other host: say where, so the author can
        // see why the story stopped (or skipped a line).
        const std::string where =
            _listSceneNo != 0 ? "scene " + std::to_string(_listSceneNo) : std::string("an embedded event list");
        engine::warn("story: no handler for the command \"%s\" at event %d of %s (%s host)%s", command.c_str(),
                     _eventNum, where.c_str(), hostName.c_str(),
                     isGameScene ? "; the escape skips it" : "");
    }
    if (!host) return;
    bool stepOn = false;
    if (isGameScene) {
        stepOn = host->execGameNovelEvent(event);
    } else if (isNovelScene) {
        stepOn = host->execOtherNovelEvent(event);
    }
    if (stepOn) stepNextEvent();
}

void NovelManager::stepNextEvent() { stepNextEvent(_eventNum + 1); }

void NovelManager::stepNextEvent(const std::string& label) {
    const auto found = _labelList.find(label);
    if (found == _labelList.end()) {
        engine::log("label is not found.");
        return;
    }
    stepNextEvent(found->second);
}

void NovelManager::stepNextEventFrom(std::uint64_t stepNo) {
    if (stepNo == _stepNo) stepNextEvent();
}

void NovelManager::stepNextEvent(int index) {
    if (_isSelectView) return;   // the choice menu owns the story
    ++_stepNo;
    _tapWaitPos = 0;
    _tapWaitVoice.clear();
    _viewAcharCount = 0;
    _eventNum = index;
    // A negative index cannot name an event: it ends the list like one past its end.
    if (index < 0 || index >= static_cast<int>(_eventList.size())) {
        _eventNum = 0;
        if (_isLoadSkip && _novelMode == NOVEL_SCENE) {
            restartRestoredScene("it ran off the end of the scene before its save point");
            return;
        }
        endNovelEvent();
        return;
    }
    // Immediate commands nest; the sixth step since the last deferral waits for the next frame
    // so that a long chain cannot run the stack down. The count runs on across chains.
    ++_nowStepNextEventCnt;
    if (_nowStepNextEventCnt <= MAX_NESTED_STEPS) {
        execEvent(nullptr);
        return;
    }
    _nowStepNextEventCnt = 0;
    _isAutoEvent = true;
    if (!_isKeepWindow) setNodeVisible("PanelMain/PanelMessage", false);
}

void NovelManager::update(float dt) {
    (void)dt;
    if (_nextSprite) {
        _nextSprite->setVisible(!_isSelectView && (_textProcess == TEXT_TAP_WAIT || _textProcess == TEXT_END));
    }
    if (_isLoadSkip || _isSkip) {
        runUnattended();
        return;
    }
    if (_isAutoEvent) {
        _isAutoEvent = false;
        execEvent(nullptr);
    }
}

void NovelManager::runUnattended() {
    // Nobody reads a skipped line and nobody sees a restore's replay under its cover: the deferred
    // chains run on in this frame one after the other (the stack stays as flat as in play), and
    // the effects of no length they start end at once instead of a frame each, until the story
    // waits on time of its own, the skip or restore ends, or the frame's share is used up.
    engine::ActionManager* actions = engine::Director::getInstance().getActionManager();
    const bool restoring = _isLoadSkip;
    const auto slice = restoring ? RESTORE_SLICE : SKIP_SLICE;
    const auto now = [this] { return _sliceClock ? _sliceClock() : std::chrono::steady_clock::now(); };
    const auto start = now();
    while ((restoring ? _isLoadSkip : _isSkip && !_isLoadSkip) && now() - start < slice) {
        if (_isAutoEvent) {
            _isAutoEvent = false;
            execEvent(nullptr);
            continue;
        }
        const std::uint64_t before = _stepNo;
        actions->stepWithoutTime();
        if (!_isAutoEvent && _stepNo == before) return;   // the story waits on time
    }
}

// --- touches

void NovelManager::setupEventListener() {
    if (!_targetNode) return;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
    if (_touchListener) dispatcher->removeEventListener(_touchListener.get());
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        _isTouchBegan = true;
        return true;
    };
    _touchListener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        if (!_isTouchBegan) return;
        _isTouchBegan = false;
        onTouchEnded();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener.get(), _targetNode);
}

void NovelManager::onTouchEnded() {
    if (_isHideWindow) {
        setNodeVisible("PanelMenu", true);
        setNodeVisible("PanelMain/PanelMessage", true);
        setNodeVisible("PanelMain/PanelCenter", true);
        if (_targetNode && _targetNode->getName() == HOST_NOVEL_SCENE) {
            if (NovelHost* host = getHost()) host->onTouchButtonMessageHide(true);
        }
        _isHideWindow = false;
        return;
    }
    if (!_isTouchEnable) return;
    switch (_textProcess) {
    case TEXT_TAP_WAIT:
        _textProcess = TEXT_RESUME;
        setEscapementEffect(_tapWaitSpeed, _tapWaitVoice);
        break;
    case TEXT_END:
        _textProcess = TEXT_NONE;
        stepNextEvent();
        break;
    case TEXT_RUNNING:
        _textProcess = TEXT_SHOW_ALL;
        setEscapementEffect(0.0f, "");
        break;
    default:
        break;
    }
}

void NovelManager::onTouchButtonHide() {
    AudioManager::getInstance()->playSe("ui_ok", false);
    _isHideWindow = true;
    setNodeVisible("PanelMenu", false);
    setNodeVisible("PanelMain/PanelMessage", false);
    setNodeVisible("PanelMain/PanelCenter", false);
    if (_targetNode && _targetNode->getName() == HOST_NOVEL_SCENE) {
        if (NovelHost* host = getHost()) host->onTouchButtonMessageHide(false);
    }
}

engine::Action* NovelManager::setActionTouchEnable(bool enable, bool step) {
    const std::uint64_t stepNo = _stepNo;
    return engine::CallFunc::create([this, enable, step, stepNo]() {
        if (!_isSkip) _isTouchEnable = enable;
        if (step) stepNextEventFrom(stepNo);
    });
}

// --- tables and sounds

std::map<std::string, int> NovelManager::getCommandMap(const std::string& command, const EventList& events) const {
    std::map<std::string, int> map;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i] && events[i]->getCommand() == command) map[events[i]->getArgs(1)] = static_cast<int>(i);
    }
    return map;
}

void NovelManager::preloadSound() {
    AudioManager* audio = AudioManager::getInstance();
    for (const char* name : PRELOADED_SOUNDS) audio->preloadSe(name);
    for (const auto& entry : getCommandMap("playbgm", _eventList)) audio->preloadBgm(entry.first);
    for (const auto& entry : getCommandMap("playse", _eventList)) audio->preloadSe(entry.first);
}

// --- the commands of the label table

void NovelManager::execLabel(EventData* event) {
    (void)event;
    stepNextEvent();
}

void NovelManager::execGoto(EventData* event) { stepNextEvent(event->getArgs(1)); }

// --- script effects for the commands that take a script

ScriptActions::ActionList NovelManager::getActionListFromScript(const std::string& script) {
    ScriptActions::ActionList actions =
        ScriptActions::getInstance()->getActionListFromScript(script, _targetNode, _isSkip || _isLoadSkip);
    // Callers build a sequence from the list, and a sequence needs a member.
    if (actions.empty()) actions.emplace_back(engine::CallFunc::create([]() {}));
    return actions;
}

engine::Action* NovelManager::setActionCharacterFade(bool fadeIn, float t) {
    engine::Action* change = fadeIn ? static_cast<engine::Action*>(engine::Parallel::create(
                                          {engine::FadeIn::create(t), engine::TintTo::create(t, engine::Color3B::WHITE)}))
                                    : engine::Parallel::create({engine::FadeOut::create(t),
                                                                engine::TintTo::create(1.5 * t, engine::Color3B::BLACK)});
    return engine::Parallel::create({change, engine::Wait::create(t)});
}
