// The story player: plays one list of story events over the layout of the scene that hosts it.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "game/story/EventData.h"
#include "game/story/SceneData.h"
#include "game/story/ScriptActions.h"
#include "game/story/ScriptManager.h"

namespace engine {
class Action;
class EventListenerTouchOneByOne;
class Label;
class Node;
class Scene;
class Sprite;
}  // namespace engine

class NovelHost;

// One process-wide player, used by the story scene (whole scenes) and the escape scene (short
// embedded lists). It executes one event at a time; a command either steps the story at once or
// starts something whose end steps it (an animation's last call-back, a tap, a dialog button).
// Commands in none of its tables go to the host scene (NovelHost.h).
class NovelManager {
public:
    enum NovelMode {
        NOVEL_SCENE = 0,   // a whole story scene, hosted by "NovelScene"
        GAME_SCENE = 1,    // an embedded list, hosted by another scene; ends through the end call-back
    };
    // The stored numbers of the letter-by-letter display's states.
    enum TextProcessType {
        TEXT_NONE = 0,       // a message is being prepared, or the last one was stepped past
        TEXT_RUNNING = 1,    // letters are appearing
        TEXT_RESUME = 2,     // restarting after a tap wait: letters before TapWaitPos appear at once
        TEXT_SHOW_ALL = 5,   // tapped during display: all up to the next tap wait at once
        TEXT_TAP_WAIT = 7,   // stopped at a tap-wait marker
        TEXT_ABORT = 8,      // an abort marker took over; the story moves on by itself
        TEXT_END = 9,        // the whole message is shown; a tap steps on
    };

    using EventList = OrvaneNovel::SceneData::EventList;
    using EndCallback = std::function<void()>;
    using BackLogList = std::vector<std::string>;
    // A command handler steps the story itself, at once or when what it started has ended.
    using Handler = void (NovelManager::*)(OrvaneNovel::EventData* event);
    struct Command {
        const char* name;
        Handler handler;
    };

    static constexpr int DEFAULT_SCENE_NO = 101;
    static constexpr int MAX_NESTED_STEPS = 5;              // the sixth step waits for the next frame
    // How long a frame may replay a restored scene before the loading animation gets its turn.
    static constexpr std::chrono::milliseconds RESTORE_SLICE{12};
    // How long a frame may run a skip's lines before the frame is drawn (half of a 60 Hz frame).
    static constexpr std::chrono::milliseconds SKIP_SLICE{8};
    static constexpr std::size_t BACKLOG_LIMIT = 50;        // reaching it drops the oldest entry
    static constexpr float DEFAULT_ESCAPEMENT_SPEED = 0.05f;   // seconds per letter
    static constexpr float LETTER_FADE_TIME = 0.05f;        // seconds a letter takes to appear
    static constexpr float MESSAGE_FONT_SIZE = 28.0f;
    // Letters one message lays out at most; the window shows some 60 in its three lines.
    static constexpr std::size_t MAX_MESSAGE_LETTERS = 4096;
    static constexpr float MESSAGE_X = 30.0f;               // message label in "PanelText"
    static constexpr float MESSAGE_Y_OFFSET = 62.0f;        // below the top of "PanelText"
    static constexpr float MESSAGE_WIDTH = 600.0f;          // a message line's room, from MESSAGE_X
    // From the centre of the last letter shown to the centre of the tap-wait cursor ("SpriteNext");
    // after a line that leaves it no room the cursor stands at the line's room's right edge.
    static constexpr float CURSOR_X_OFFSET = 62.0f;
    static constexpr float BUTTON_HIDE_X = 610.0f;
    static constexpr const char* DEFAULT_NAME_COLOR = "0xffffffff";

    static NovelManager* getInstance();
    static void deleteInstance();
    NovelManager(const NovelManager&) = delete;
    NovelManager& operator=(const NovelManager&) = delete;

    // --- properties
    virtual engine::Node* getTargetNode() const { return _targetNode; }
    virtual void setTargetNode(engine::Node* node) { _targetNode = node; }   // not owned
    virtual engine::Sprite* getNextSprite() const { return _nextSprite; }
    virtual void setNextSprite(engine::Sprite* sprite) { _nextSprite = sprite; }   // not owned
    virtual engine::Label* getLabelMessage() const;
    virtual void setLabelMessage(engine::Label* label);   // retained
    virtual EventList getEventList() const { return _eventList; }   // a copy with its own references
    virtual void setEventList(const EventList& list) { _eventList = list; }
    virtual NovelMode getNovelMode() const { return _novelMode; }
    virtual void setNovelMode(NovelMode mode) { _novelMode = mode; }
    virtual int getSceneNo() const { return _sceneNo; }
    virtual void setSceneNo(int no) { _sceneNo = no; }
    virtual bool getIsTouchBegan() const { return _isTouchBegan; }
    virtual void setIsTouchBegan(bool began) { _isTouchBegan = began; }
    virtual int getNowStepNextEventCnt() const { return _nowStepNextEventCnt; }
    virtual void setNowStepNextEventCnt(int count) { _nowStepNextEventCnt = count; }
    virtual bool getIsAutoEvent() const { return _isAutoEvent; }
    virtual void setIsAutoEvent(bool on) { _isAutoEvent = on; }
    virtual int getEventNum() const { return _eventNum; }
    virtual void setEventNum(int index) { _eventNum = index; }
    virtual bool getIsTouchEnable() const { return _isTouchEnable; }
    virtual void setIsTouchEnable(bool on) { _isTouchEnable = on; }
    virtual bool getIsHideWindow() const { return _isHideWindow; }
    virtual void setIsHideWindow(bool hidden) { _isHideWindow = hidden; }
    virtual bool getIsKeepWindow() const { return _isKeepWindow; }
    virtual void setIsKeepWindow(bool keep) { _isKeepWindow = keep; }
    virtual bool getIsSkip() const { return _isSkip; }
    virtual void setIsSkip(bool on) { _isSkip = on; }
    virtual bool getIsLoadSkip() const { return _isLoadSkip; }
    virtual void setIsLoadSkip(bool on) { _isLoadSkip = on; }
    virtual bool getIsSelectView() const { return _isSelectView; }
    virtual void setIsSelectView(bool open) { _isSelectView = open; }
    virtual int getSceneSelectCnt() const { return _sceneSelectCnt; }
    virtual void setSceneSelectCnt(int count) { _sceneSelectCnt = count; }
    virtual int getLoadSelectCnt() const { return _loadSelectCnt; }
    virtual void setLoadSelectCnt(int count) { _loadSelectCnt = count; }
    virtual const std::string& getLastBgmKey() const { return _lastBgmKey; }
    virtual void setLastBgmKey(const std::string& key) { _lastBgmKey = key; }
    virtual TextProcessType getTextProcess() const { return _textProcess; }
    virtual void setTextProcess(TextProcessType state) { _textProcess = state; }
    virtual int getViewAcharCount() const { return _viewAcharCount; }
    virtual void setViewAcharCount(int index) { _viewAcharCount = index; }
    virtual float getEscapementSpeed() const { return _escapementSpeed; }
    virtual void setEscapementSpeed(float seconds) { _escapementSpeed = seconds; }
    virtual int getTapWaitPos() const { return _tapWaitPos; }
    virtual void setTapWaitPos(int position) { _tapWaitPos = position; }
    virtual float getTapWaitSpeed() const { return _tapWaitSpeed; }
    virtual void setTapWaitSpeed(float seconds) { _tapWaitSpeed = seconds; }
    virtual const std::string& getTapWaitVoice() const { return _tapWaitVoice; }
    virtual void setTapWaitVoice(const std::string& voice) { _tapWaitVoice = voice; }
    virtual const engine::Color3B& getLoadingColor() const { return _loadingColor; }
    virtual void setLoadingColor(const engine::Color3B& color) { _loadingColor = color; }
    virtual int getSelectViewType() const { return _selectViewType; }
    virtual void setSelectViewType(int type) { _selectViewType = type; }

    // --- NovelManager.cpp: life cycle, stepping, update, touches, dispatch
    // Prepares a list: the opening background, the events, the label table. `end` is called when
    // a GAME_SCENE list runs off its end.
    void startNovelEvent(OrvaneNovel::SceneData* scene, NovelMode mode, EndCallback end);
    // Wires the layout (hide button, cursor), the touch listener, the sounds and the frame update.
    void asyncLoadNovelEvent();
    void execStartupEvent();
    // Executes one event; null: the event at EventNum.
    void execEvent(OrvaneNovel::EventData* event = nullptr);
    void stepNextEvent();
    void stepNextEvent(int index);
    // To the "label" event of that name; an unknown label logs "label is not found." and the
    // story stays where it is.
    void stepNextEvent(const std::string& label);
    void update(float dt);   // seconds
    // A frame's share of a restore's silent replay or of a skip: events one after the other, the
    // deferred chains and the effects of no length included, until the story waits on time.
    void runUnattended();
    // What the share of a frame is measured with: the steady clock, unless a test gives one of
    // its own (null: the steady clock again), so that how far a frame gets does not hang on the
    // machine's speed.
    using SliceClock = std::function<std::chrono::steady_clock::time_point()>;
    void setSliceClock(SliceClock clock) { _sliceClock = std::move(clock); }
    void setupEventListener();
    // An instant action that sets IsTouchEnable (left alone while skipping), then steps if asked.
    // The step is the one the current event owes at its end: it is not taken when the story has
    // moved on meanwhile (a skip stepped past the event) or was stopped (resetNovelSceneData).
    engine::Action* setActionTouchEnable(bool enable, bool step = false);
    // Argument 1 → index of each event with that command; of two equal arguments the later wins.
    std::map<std::string, int> getCommandMap(const std::string& command, const EventList& events) const;
    void preloadSound();
    // GAME_SCENE only: reset and call the end call-back.
    void endNovelEvent();
    // Back to idle: flags, timings, the message label, the listener and the frame update. The
    // events, the tables and the backlog stay.
    void resetNovelSceneData();
    // The effects of a script text for the commands that take one: skipped as the player skips,
    // on the nodes below the target node; never empty (a do-nothing call-back at least).
    ScriptActions::ActionList getActionListFromScript(const std::string& script);
    // How characters enter (fade in, tint to white, over t) and leave (fade out over t, tint to
    // black over 1.5 t). t in seconds.
    engine::Action* setActionCharacterFade(bool fadeIn, float t);
    // The label table built by startNovelEvent.
    const std::map<std::string, int>& getLabelList() const { return _labelList; }

    // --- NovelManager_message.cpp: the message display and the backlog
    // Starts or restarts the letter-by-letter display of LabelMessage: `interval` seconds per
    // letter (0 shows everything at once), `voice` the letter sound ("" for none).
    void setEscapementEffect(float interval, const std::string& voice);
    void addBacklog(const std::string& entry);
    void viewBackLog();
    const BackLogList& getBackLogList() const { return _backLog; }
    void setBackLogList(const BackLogList& list) { _backLog = list; }

private:
    NovelManager() = default;
    virtual ~NovelManager();

    // The command tables, one per unit, merged once on first use.
    static const Command CORE_COMMANDS[];
    static const std::size_t CORE_COMMAND_COUNT;
    static const Command MESSAGE_COMMANDS[];
    static const std::size_t MESSAGE_COMMAND_COUNT;
    static const std::map<std::string, Handler>& getCommandTable();

    // --- NovelManager.cpp
    void execLabel(OrvaneNovel::EventData* event);
    void execGoto(OrvaneNovel::EventData* event);
    void execHostEvent(OrvaneNovel::EventData* event);
    void onTouchEnded();
    void onTouchButtonHide();
    engine::Node* getNode(const std::string& path) const;   // below the target node; null when absent
    void setNodeVisible(const std::string& path, bool visible) const;
    NovelHost* getHost() const;
    // The step owed by the event that was current when `stepNo` was taken (getStepNo()); nothing
    // when the story has moved on or was stopped since.
    std::uint64_t getStepNo() const { return _stepNo; }
    void stepNextEventFrom(std::uint64_t stepNo);

    // --- NovelManager_message.cpp
    void execTalk(OrvaneNovel::EventData* event);
    void capMessage(std::string& text);
    void showMessageLabel(const std::string& text, bool framed);
    // The last line a skip or a restore ran past without laying it out: shown before a frame is
    // drawn during a skip, when a restore ends.
    void showPendingMessage();
    void placeCursorAfter(const engine::Node* letter);
    void execTalkWin(OrvaneNovel::EventData* event);
    void execComment(OrvaneNovel::EventData* event);
    void onLetterShown(int position, engine::Node* letter, float interval, const std::string& voice, bool inGroup);
    void onMessageEnd(bool aborted);
    // The inline commands of a message, one handler a name, as setEscapementEffect lays out each
    // position: false ends that position's commands (a tap wait).
    struct EscapementPass;
    using InlineHandler = bool (NovelManager::*)(const ScriptCommand& command, EscapementPass& pass);
    struct InlineCommand {
        const char* name;
        InlineHandler handler;
    };
    static const InlineCommand INLINE_COMMANDS[];
    static const std::map<std::string, InlineHandler>& getInlineCommandTable();
    bool execInlineTapWait(const ScriptCommand& command, EscapementPass& pass);
    bool execInlineAbort(const ScriptCommand& command, EscapementPass& pass);
    bool execInlineFont(const ScriptCommand& command, EscapementPass& pass);
    bool execInlineWait(const ScriptCommand& command, EscapementPass& pass);
    bool execInlineGroupStart(const ScriptCommand& command, EscapementPass& pass);
    bool execInlineGroupEnd(const ScriptCommand& command, EscapementPass& pass);
    bool execInlineScreen(const ScriptCommand& command, EscapementPass& pass);      // shake, flash
    bool execInlineSound(const ScriptCommand& command, EscapementPass& pass);       // se
    bool execInlineNodeEffect(const ScriptCommand& command, EscapementPass& pass);  // tint, move, zoom, rotate, jump

    // --- NovelManager_flow.cpp: the flow and state commands: tests and jumps, switches and
    // counters, chapter states, save points, scene changes, dialogs, the touch and menu switches
public:
    // What the flow commands reach above story/: the scenes the story leaves for and the dialogs
    // it opens. story/ includes neither front/ nor the scenes, so the game installs one
    // (setFrontEnd). With none, a scene change or a dialog warns and the story goes on.
    class FrontEnd {
    public:
        using TouchHandler = engine::ui::Widget::TouchCallback;
        virtual ~FrontEnd() = default;
        // The loading scene, told the next scene type (0 title, 2 story, 9 escape) and whether a
        // save was just made, with its setupScene() called. Autoreleased; null when it cannot be built.
        virtual engine::Scene* createLoadingScene(int nextSceneType, bool saved) = 0;
        // A new story scene, which plays the player's SceneNo; not prepared yet. Autoreleased;
        // null when it cannot be built.
        virtual engine::Scene* createNovelScene() = 0;
        // Lets that scene prepare now (the asyncLoadScenes() of its "NovelScene" layer).
        virtual void prepareNovelScene(engine::Scene* scene) = 0;
        // The dialog manager's calls, with theme 0. The handlers see every touch phase and close
        // the dialog themselves.
        virtual void createOKDialog(engine::Node* parent, const std::string& title, const std::string& message,
                                    const TouchHandler& onOK, const engine::Size& size) = 0;
        virtual void createConfirmDialog(engine::Node* parent, const std::string& message, const TouchHandler& onOK,
                                         const TouchHandler& onCancel, const engine::Size& size) = 0;
        virtual void closeDialog(engine::Node* parent) = 0;
        virtual void setTitleStringButton(engine::Node* parent, const std::string& button, const std::string& title) = 0;
    };
    void setFrontEnd(FrontEnd* frontEnd) { _frontEnd = frontEnd; }   // not owned; null removes it
    FrontEnd* getFrontEnd() const { return _frontEnd; }
    // The labels chosen at "select" events of the scene, in order; saved as "SceneSelectedList".
    const std::vector<std::string>& getSceneSelectedList() const { return _sceneSelectedList; }
    void setSceneSelectedList(const std::vector<std::string>& list) { _sceneSelectedList = list; }

private:
    static const Command FLOW_COMMANDS[];
    static const std::size_t FLOW_COMMAND_COUNT;
    void execIfChapterCleared(OrvaneNovel::EventData* event);
    void execIfChapterAllEnd(OrvaneNovel::EventData* event);
    void execIfSelected(OrvaneNovel::EventData* event);
    void execIfChapter(OrvaneNovel::EventData* event);
    void execIfVerts(OrvaneNovel::EventData* event);
    void execIfSw(OrvaneNovel::EventData* event);
    void execVertsSet(OrvaneNovel::EventData* event);
    void execVertsPlus(OrvaneNovel::EventData* event);
    void execSwSet(OrvaneNovel::EventData* event);
    void execChapterState(OrvaneNovel::EventData* event);
    void execSaveSelected(OrvaneNovel::EventData* event);
    void execSave(OrvaneNovel::EventData* event);
    void execDebug(OrvaneNovel::EventData* event);
    void execSaveClear(OrvaneNovel::EventData* event);
    void execGotoScene(OrvaneNovel::EventData* event);
    void execEnd(OrvaneNovel::EventData* event);
    void execResetEscape(OrvaneNovel::EventData* event);
    void execAnalytics(OrvaneNovel::EventData* event);
    void execBonusView(OrvaneNovel::EventData* event);
    void execOkView(OrvaneNovel::EventData* event);
    void execReviewView(OrvaneNovel::EventData* event);
    void execStoreJump(OrvaneNovel::EventData* event);
    void execMenuEnabled(OrvaneNovel::EventData* event);
    void execSkipEnabled(OrvaneNovel::EventData* event);
    void execPause(OrvaneNovel::EventData* event);
    void execResume(OrvaneNovel::EventData* event);
    void execStepOnly(OrvaneNovel::EventData* event);
    // A test: on with the next event when it holds, else to the label.
    void stepOnTest(bool holds, const std::string& label);
    // "end" after its pause: the bookkeeping, then through the loading scene.
    void leaveScene(const std::string& next, const std::string& where, float seconds);
    // The OK handler of the one-button dialogs.
    FrontEnd::TouchHandler closeDialogAndStep(const std::string& sound);

    FrontEnd* _frontEnd = nullptr;
    std::vector<std::string> _sceneSelectedList;

    // --- NovelManager_stage.cpp: the stage commands: background, particles, veils, free
    // pictures, overlay fades, layout animations, script chains, sound and music, evidence card
    // --- NovelManager_overlay.cpp: the fade, screen, flash and loading overlays, the saving and
    // loading indicators, the ending credits and the menu switches
public:
    // Overlays, each made when missing (its panel emptied first) as a transparent picture of the
    // panel's size: screen white, fade black, flash white, loading cover LoadingColor.
    engine::Sprite* getScreenSprite();
    engine::Sprite* getFadeSprite();
    engine::Sprite* getFlashSprite();
    engine::Sprite* getLoadingSprite();
    // The turning "saving" circle and its text; false when the circle is turning already.
    bool viewSavingAnimation();
    // "saved", then both fade out and go (about 2.5 s). Nothing without a saving indicator.
    void viewSaveEndAnimation();
    void viewLoadingAnimation();
    void viewLoadEndAnimation();
    // One fade in, stay and fade out per credit panel of the ending layout, 13 s each.
    ScriptActions::ActionList getEndingAction();
    // NOVEL_SCENE only: the menu buttons follow `enable`, and stay off while skipping.
    void setEnableMenu(bool enable);
    // NOVEL_SCENE only. `flag` is accepted for the callers' sake and changes nothing.
    void setEnableSkipButton(bool enable, bool flag);
    // Preparation of a layout animation by name ("dive_title"); other names do nothing.
    void execLayerAnimationPreFunction(const std::string& name, engine::Node* layout);
    // Overlay name ("SpriteFade", "SpriteScreen") → the colour and opacity its latest fade ends
    // on; a skip puts the overlay there at once.
    using OverlayColorTable = std::map<std::string, engine::Color4B>;
    const OverlayColorTable& getOverlayTargetColors() const { return _overlayTargetColors; }

private:
    static const Command STAGE_COMMANDS[];
    static const std::size_t STAGE_COMMAND_COUNT;
    static const Command OVERLAY_COMMANDS[];
    static const std::size_t OVERLAY_COMMAND_COUNT;
    // --- NovelManager_stage.cpp
    void execWait(OrvaneNovel::EventData* event);
    void execBgSet(OrvaneNovel::EventData* event);
    void execBgEffectSet(OrvaneNovel::EventData* event);
    void execBgEffectMove(OrvaneNovel::EventData* event);
    void execBgEffectEnd(OrvaneNovel::EventData* event);
    void execBgScreenSet(OrvaneNovel::EventData* event);
    void execBgScreenEnd(OrvaneNovel::EventData* event);
    void execPicSet(OrvaneNovel::EventData* event);
    static std::string picturePath(const std::string& file);   // "picset"'s picture in the language
    void execPicTint(OrvaneNovel::EventData* event);
    void execPicMove(OrvaneNovel::EventData* event);
    void execPicEnd(OrvaneNovel::EventData* event);
    void execFadeOut(OrvaneNovel::EventData* event);   // also "screenset"
    void execFadeIn(OrvaneNovel::EventData* event);    // also "screenend"
    void execLayerAnimation(OrvaneNovel::EventData* event);
    void execScript(OrvaneNovel::EventData* event);
    void execPlaySe(OrvaneNovel::EventData* event);
    void execPlayBgm(OrvaneNovel::EventData* event);
    void execStopBgm(OrvaneNovel::EventData* event);
    void execEvidenceGet(OrvaneNovel::EventData* event);
    // Touch off (when waiting), a fade and a tint to `target` together over `seconds`, touch on
    // (stepping when waiting); without waiting the story steps at once.
    void runColorFade(engine::Node* node, const engine::Color4B& target, float seconds, bool wait);
    // --- NovelManager_overlay.cpp
    void execEnding(OrvaneNovel::EventData* event);
    engine::Sprite* getOverlay(const std::string& panelPath, const char* name, const engine::Color3B& color);

    OverlayColorTable _overlayTargetColors;

    // --- NovelManager_chars.cpp: characters on stage: bringing them on, lighting up the speaker,
    // scripted moves, zooms and turns, emotion bubbles, taking them off
public:
    // One character on stage, kept by its position (0 centre, 1 right, 2 left).
    struct StageCharacter {
        int position = 0;
        engine::RefPtr<engine::Node> node;   // "CharMain_<position>", a child of "PanelCharacter"
        int characterNo = 0;
        int faceNo = 1;
        bool isFlipped = false;              // drawn mirrored left to right
        bool isHighlighted = true;           // at full brightness; dimmed ones are darker and smaller
    };
    using StageTable = std::map<int, StageCharacter>;
    const StageTable& getStageTable() const { return _stage; }
    // Where a character at `position` stands in "PanelCharacter": 150 points in from the right
    // (1) or the left (2) edge, else centred; 20 points below the panel's foot; plus `offset`.
    engine::Vec2 getCharacterPos(int position, const engine::Vec2& offset) const;

private:
    static const Command CHARS_COMMANDS[];
    static const std::size_t CHARS_COMMAND_COUNT;
    void execCharSet(OrvaneNovel::EventData* event);
    static std::pair<int, int> figureOf(const std::string& who);   // "charset"'s "character,face"
    static std::string figureLayoutPath(int characterNo, int faceNo);
    void execCharChange(OrvaneNovel::EventData* event);
    void execCharMove(OrvaneNovel::EventData* event);
    void execCharZoom(OrvaneNovel::EventData* event);
    void execCharRotate(OrvaneNovel::EventData* event);
    void execCharStop(OrvaneNovel::EventData* event);
    void execCharEnd(OrvaneNovel::EventData* event);
    void execCharEndAll(OrvaneNovel::EventData* event);
    void execEmotion(OrvaneNovel::EventData* event);
    // Forgets the characters whose nodes are no longer in the current layout's "PanelCharacter"
    // (a new scene brings a new layout); returns that panel, or null.
    engine::Node* pruneStage();
    // Runs a built effect script plus the command's own script on a character: touch off, the
    // effects in order, touch on and step. Steps at once when nobody stands there.
    void runCharacterScript(int position, const std::string& script);
    // Takes a character off: touch off, its script and the fade out together, touch on, then it
    // goes. Its going steps the story always, or with `stepWhenEmpty` only once the stage is empty.
    void runCharacterExit(int position, float fade, const std::string& script, bool stepWhenEmpty);

    StageTable _stage;

    // --- NovelManager_select.cpp: choices: the "select" menu in its two looks, choices locked
    // behind a counter, the replay of saved choices while a restore runs
public:
    // Choice number → the counter that unlocks it; while that counter is missing or 0 the choice
    // is shown locked.
    using CondSelectTable = std::map<int, std::string>;
    // Opens the menu of a "select" event: one row per choice argument ("text:label:number" in
    // arguments 1 to 4) over the dimmed stage. The story waits until a choice is made.
    void viewSelectMode(OrvaneNovel::EventData* event);
    // Closes the menu and goes on at `label`; a label the scene lacks leaves the story there.
    void endSelectMode(const std::string& label);
    CondSelectTable getCondSelectList() const;

private:
    static const Command SELECT_COMMANDS[];
    static const std::size_t SELECT_COMMAND_COUNT;
    void execSelect(OrvaneNovel::EventData* event);
    void execSelectType(OrvaneNovel::EventData* event);
    void onSelectChoice(const std::string& label, const std::string& text);
    bool isSelectLocked(int number) const;

    CondSelectTable _condSelectList;           // built by startNovelEvent
    float _selectCenterY = 0.0f;               // "PanelCenter"'s own y, given back when the menu closes

    // --- NovelManager_skip.cpp: skipping to the next choice, resuming a saved position by
    // replaying its scene, and what the story keeps in the saves
public:
    // The skip button: asks first; on OK the story runs unattended up to the next choice.
    void execSkip();
    // The common record's time stamp (with `updateTime`) and play time; the slot's chapter, part,
    // scene type and scene; then both saves are written.
    void saveNovelStatus(bool updateTime);
    // The story status of a save point, into the save records in memory: where to resume (scene,
    // point) and the state to resume with. The callers write the records.
    void setSaveData(int sceneNo, const std::string& point);
    // Leaving a scene, or "save_clear": no choices kept, and both saves rewritten so that the
    // scene starts from its first event next time.
    void resetSceneStatus();
    // Before the story scene builds its scene: the scene to play, the scene type, the choices and
    // the backlog, from the slot save.
    void loadFromSaveObject();

private:
    // The end of startNovelEvent: in a story scene the loading cover goes opaque and the restore
    // of the slot's save point begins when the scene has that point.
    void beginSceneRestore(NovelMode mode);
    // The pictures the replay up to the point will show (backgrounds, free pictures, figures),
    // decoded side by side before it starts rather than one by one as it reaches them.
    void preloadReplayPictures(const std::string& point);
    // execStartupEvent of a story scene: the cover goes (it stays while restoring), and the first
    // event runs, after the notice that the scene restarts when its save point was not found.
    void startSceneEvents();
    // A restore reached its save point: once the loading cover has gone, the story goes on from
    // there, playing as usual.
    void endLoadSkip();
    void onSkipConfirmed();
    bool hasSavePoint(const std::string& point) const;
public:
    // A restore that found the scene changed under its save (a saved choice is no label of it, it
    // meets a choice more than were saved, or it runs off the end before the point): the scene is
    // built anew and starts from its first event after the notice of a missing save point.
    // `why` goes to the content warning.
    void restartRestoredScene(const std::string& why);

private:
    bool _isRestartNotice = false;   // the saved point is not in the scene: it restarts, and says so
    bool _isRestartPending = false;  // the next scene built starts over, with that notice

    static NovelManager* _instance;

    engine::Node* _targetNode = nullptr;
    engine::Sprite* _nextSprite = nullptr;     // inside the target node's layout
    engine::RefPtr<engine::Label> _labelMessage;
    EventList _eventList;
    NovelMode _novelMode = NOVEL_SCENE;
    int _sceneNo = 0;
    int _listSceneNo = 0;                      // the started scene's own number; 0 for embedded lists
    bool _isTouchBegan = false;
    // Counts the story's moves and stops, so that an animation's end knows whether the event
    // that started it is still the current one.
    std::uint64_t _stepNo = 0;
    std::uint64_t _runNo = 0;   // counts the stops alone (resetNovelSceneData)
    int _nowStepNextEventCnt = 0;
    bool _isAutoEvent = false;
    int _eventNum = 0;                         // 0-based
    bool _isTouchEnable = true;
    bool _isHideWindow = false;
    bool _isKeepWindow = false;
    bool _isSkip = false;
    bool _isLoadSkip = false;
    SliceClock _sliceClock;   // null: std::chrono::steady_clock
    bool _isSelectView = false;
    int _sceneSelectCnt = 0;
    int _loadSelectCnt = 0;
    std::string _lastBgmKey;
    TextProcessType _textProcess = TEXT_NONE;
    int _viewAcharCount = 0;                   // position of the last letter shown
    float _escapementSpeed = DEFAULT_ESCAPEMENT_SPEED;
    int _tapWaitPos = 0;                       // position after the tap-wait marker
    float _tapWaitSpeed = DEFAULT_ESCAPEMENT_SPEED;
    std::string _tapWaitVoice;
    engine::Color3B _loadingColor = engine::Color3B::BLACK;
    int _selectViewType = 0;

    EndCallback _endCallback;
    std::map<std::string, int> _labelList;     // label name → event index
    BackLogList _backLog;                      // oldest first
    // The inline commands of the message shown, by position: the parser's own index is replaced
    // by whatever text it reads next, and a tap redisplays the message later.
    ScriptManager::CommandIndex _messageCommands;
    int _effectPos = -1;                       // last position of the message whose effects ran
    // The last line a skip or a restore ran past, laid out only when it is to be seen.
    struct PendingMessage {
        std::string name;
        std::string text;
        bool framed = true;
        bool pending = false;
    } _pendingMessage;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
};
