// The escape scene: the room seen one view at a time, its hot spots, close-ups, the item view,
// the inventory, story events played over the room, the opening title card and the tutorials.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "game/escape/EventData.h"
#include "game/escape/ItemData.h"
#include "game/escape/ViewData.h"
#include "game/front/GameMenu.h"
#include "game/story/NovelHost.h"
#include "game/story/SceneData.h"

namespace OrvaneEscape {
class DialData;
}

namespace engine {
namespace ui {
class Button;
}
class EventListener;
class EventListenerKeyboard;
class Sprite;
}  // namespace engine

// The layout root "GameScene.csb" is named "GameScene" too: the story player tells its host by
// that name. The scene's rules (conditions, switches, items, next views, state commands) live in
// EscapeRules; the scene draws, animates and takes touches.
class GameScene : public engine::Layer, public NovelHost, public engine::ui::EditBoxDelegate {
public:
    enum LayerChangeType { NONE = 0, SLIDE_FROM_RIGHT = 1, SLIDE_FROM_LEFT = 2, ZOOM_OUT = 3, ZOOM_IN = 5 };
    // 0 nothing open; 1 a close-up; 2 the item view over the room; 3 over a close-up; 4 to 7 the
    // memo over 0 to 3.
    using DetailViewType = int;
    enum SceneMode { SCENE_PLAY = 0, SCENE_NOVEL = 1 };
    using WidgetList = std::vector<engine::RefPtr<engine::ui::Widget>>;
    using FunctionArgs = std::vector<std::string>;

    static constexpr const char* NODE_NAME = "GameScene";
    static constexpr const char* LAYOUT_FILE = "GameScene.csb";
    static constexpr const char* VIEW_LAYER_FILE = "layers/GameViewLayer.csb";
    static constexpr const char* MENU_FILE = GameMenu::FILE;
    static constexpr const char* MENU_NAME = GameMenu::NAME;
    static constexpr int MENU_Z_ORDER = 1000;
    static constexpr const char* ITEM_NODE_FILE = "layers/ItemNode.csb";
    static constexpr const char* AVANT_FILE = "layers/AvantTitleLayer.csb";
    static constexpr const char* AVANT_NAME = "AvantTitleLayer";
    static constexpr const char* TUTORIAL_FILE = "layers/GameTutorialLayer.csb";
    static constexpr const char* TUTORIAL_NAME = "GameTutorialLayer";
    static constexpr const char* SHEET_FILE = "images/parts/GameScenePlist.plist";
    static constexpr const char* MOVE_BACK_FRAME = "images/parts/game/game_move_back.png";
    static constexpr const char* MOVE_CLOSE_FRAME = "images/parts/game/game_move_close.png";
    static constexpr const char* CLOSE_BUTTON_FRAME = "images/parts/common/common_button_close.png";
    static constexpr float DETAIL_TIME = 0.06f;    // seconds, close-ups and the item view open and close
    static constexpr float MOVE_TIME = 0.075f;     // seconds, each half of a view transition
    static constexpr float BGM_FADE = 1.0f;        // seconds
    static constexpr float TITLE_FADE = 1.5f;      // seconds, back to the title
    static constexpr float TITLE_BGM_FADE = 0.5f;  // seconds
    static constexpr float CONFIRM_WIDTH = 540.0f;
    static constexpr float CONFIRM_HEIGHT = 300.0f;

    static engine::Scene* createScene();  // autoreleased; one initialised layer named "GameScene"
    static GameScene* create();
    // Lets the loading scene build this scene for scene type 9. Calling it again changes nothing.
    static void registerSceneFactory();
    // The story commands this scene runs (for the checker, with the story player's own).
    static bool isGameNovelCommand(const std::string& command);
    // The scene functions an event may call (the puzzles register theirs as they come).
    static bool isSceneFunction(const std::string& name);

    GameScene() = default;
    ~GameScene() override;

    // --- properties
    virtual engine::Node* getMainNode() const { return _mainNode.get(); }
    virtual void setMainNode(engine::Node* node) { _mainNode.reset(node); }
    virtual engine::Node* getViewLayer() const { return _viewLayer.get(); }
    virtual void setViewLayer(engine::Node* node) { _viewLayer.reset(node); }
    virtual OrvaneEscape::ViewData* getViewData() const { return _viewData.get(); }
    virtual void setViewData(OrvaneEscape::ViewData* data) { _viewData.reset(data); }
    virtual OrvaneNovel::SceneData* getHintEvent() const { return _hintEvent.get(); }
    virtual void setHintEvent(OrvaneNovel::SceneData* scene) { _hintEvent.reset(scene); }
    virtual OrvaneEscape::EventData* getReserveEvent() const { return _reserveEvent.get(); }
    virtual void setReserveEvent(OrvaneEscape::EventData* event) { _reserveEvent.reset(event); }
    virtual bool getReserveEventPlaying() const { return _reserveEventPlaying; }
    virtual void setReserveEventPlaying(bool playing) { _reserveEventPlaying = playing; }
    virtual bool getIsEndedTransitionDidFinish() const { return _isEndedTransitionDidFinish; }
    virtual void setIsEndedTransitionDidFinish(bool ended) { _isEndedTransitionDidFinish = ended; }
    virtual DetailViewType getDetailViewType() const { return _detailViewType; }
    virtual void setDetailViewType(DetailViewType type) { _detailViewType = type; }
    virtual SceneMode getSceneMode() const { return _sceneMode; }
    virtual void setSceneMode(SceneMode mode) { _sceneMode = mode; }
    virtual const WidgetList& getItemWidgetList() const { return _itemWidgetList; }
    virtual void setItemWidgetList(const WidgetList& list) { _itemWidgetList = list; }
    virtual bool getSkipTitle() const { return _skipTitle; }
    virtual void setSkipTitle(bool skip) { _skipTitle = skip; }
    virtual bool getTransitionEnd() const { return _transitionEnd; }
    virtual void setTransitionEnd(bool ended) { _transitionEnd = ended; }

    // --- GameScene.cpp: life cycle, the in-game menu, the frame update
    bool init() override;
    void asyncLoadScenes();
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;  // seconds
    void onTouchMenu(engine::Ref* sender, engine::ui::TouchEventType type);
    void openGameMenu();
    // Leaves for the title through the loading scene (the menu's confirmation, a missing first view).
    void returnToTitle();
    // The back key: closes the open dialog, the menu or the overlay on top; else opens the menu.
    void onBackKey();

    // --- GameScene_view.cpp: building views, arrows, transitions, the input lock, music
    void changeGameView(LayerChangeType type, const engine::Rect& rect);
    void setMoveButton();
    void onTouchMoveLeft(engine::Ref* sender, engine::ui::TouchEventType type);
    void onTouchMoveRight(engine::Ref* sender, engine::ui::TouchEventType type);
    void onTouchMoveBack(engine::Ref* sender, engine::ui::TouchEventType type);
    void setEscapeEventEnable(bool enable, bool itemList, bool moveButtons);
    engine::Node* getNodeFromEventName(const std::string& name) const;
    void playBgm();
    void resetView();
    // The view layer, or an overlay of it, is animating: taps and arrows wait.
    bool isViewAnimating() const;

    // --- GameScene_events.cpp: executing events and the scene functions
    void execEvent(OrvaneEscape::EventData* event);
    void execReservedEvent();
    void callFunction(const std::string& name, const std::string& args);
    void callFunction(const std::string& name, const FunctionArgs& args);
    // Runs a story list over the room: story mode and the input lock until it ends, then `end`.
    // A list without events ends at once.
    void startStoryList(OrvaneNovel::SceneData* scene, std::function<void()> end);

    // --- GameScene_detail.cpp: close-ups and the item view
    void openDetailView(OrvaneEscape::EventData* event, bool animate);
    void openDetailView(const std::string& picture, bool animate);
    bool closeDetailView(float duration, bool sound);
    void openItemView(int no, bool animate);
    void setTouchEnableDetail(bool enable);
    // Drops a puzzle's own touch listener (closing a close-up, replacing the view layer).
    void setPuzzleTouchListener(engine::EventListener* listener);

    // --- GameScene_dial.cpp: dial locks
    void createDialLock(const std::string& name);
    void onTouchDialWheel(const std::string& name, std::size_t place);
    void onTouchDialKey(const std::string& name, const std::string& value);
    // DialState: each lock's combination as shown, by name; DialNowIndex: keypad presses since
    // the keypad was built or last started again.
    const std::map<std::string, std::string>& getDialState() const { return _dialState; }
    int getDialNowIndex() const { return _dialNowIndex; }

    // --- GameScene_hint.cpp: hints and the close-ups' camera button
    // The chapter's hint story from "data/hints.json" (the language's own copy for zh); false
    // when the chapter has none.
    bool readHintData();
    void onTouchHint(engine::Ref* sender, engine::ui::TouchEventType type);
    void countHint();
    // The camera button of the open close-up or item view: photographing gives memo page memoNo
    // and sets the switch (above 0); the other form executes the view's event of that name.
    void setDetailCameraButton(int memoNo, bool show, int switchNo);
    void setDetailCameraButton(const std::string& eventName, bool show);
    engine::ui::Button* createDetailPhoneButton(bool show);  // not added anywhere when made

    // --- GameScene_memo.cpp: the memo
    void getPlayerMemo(int no, bool animate);
    void removePlayerMemo(int no);
    void onTouchMemo(engine::Ref* sender, engine::ui::TouchEventType type);
    void memoPageViewEvent(engine::Ref* sender);
    int getMemoPageShown() const;  // 1-based; 0 while the memo is closed

    // --- GameScene_countdown.cpp: the countdown of chapters 2 to 5
    static bool isTimedChapter();
    void viewCountdown();

    // --- GameScene_rotation.cpp: the rotation control, the turning picture, the handles and
    // gears, the dart board
    // Two arrows that turn `sprite` by list[0] degrees a step; after each turn, with three or
    // more entries, the check named by list[1] runs with the rest. No panel: one is made.
    void setDetailRotateImage(engine::Node* sprite, engine::Node* panel, const FunctionArgs& list);
    void callDetailRotateFunction(engine::Node* sprite, const std::string& name, const FunctionArgs& args);
    void checkMystery01(engine::Node* sprite, const FunctionArgs& args);
    void checkDartsMystery(engine::Node* sprite, const FunctionArgs& args);
    bool execCorrectDartsMystery();
    static bool checkMystery02();

    // --- GameScene_piano.cpp: the ten-key piano
    void registKeyMystery03(int key);
    const std::vector<int>& getPlayedKeys() const { return _playedKeys; }

    // --- GameScene_bricks.cpp: the wall of brick slots
    void onTouchMystery05StoneButton(int slot);

    // --- GameScene_memobox.cpp: the memo box (the scene is its edit box's delegate)
    static constexpr int MEMO_BOX_LETTERS = 16;
    const std::string& getMysteryMemo() const { return _mysteryMemo; }
    void editBoxEditingDidEndWithAction(engine::ui::EditBox* editBox, EditBoxEndAction action) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    // --- GameScene_buttonlock.cpp: the eight-button lock
    bool checkMyster07Lock() const;
    const std::map<int, bool>& getLockStates() const { return _lockStates; }

    // --- GameScene_exchange.cpp: exchanging items between two inventories
    static constexpr const char* EXCHANGE_NAME = "ItemExchangeLayer";
    // Mode 1: the current character's items against group 1; another mode: that group's items,
    // the requested own item marked.
    void execExchange(int mode, int item, const std::string& counter, const std::string& label);
    void execExchangeToHero(int heroItem, int itemA, int itemB, const std::string& counter, const std::string& label);
    void selectedExchangeItemEvent(engine::Ref* sender, engine::ui::ListView::EventType type);
    int getExchangeItemNo() const { return _exchangeItemNo; }
    const WidgetList& getExchangeItemWidgetList() const { return _exchangeItemWidgetList; }

    // --- GameScene_inventory.cpp: the inventory list
    void getPlayerItem(int no, int group, int change, bool refresh);
    void createItemListLayer();
    void selectedItemEvent(engine::Ref* sender, engine::ui::ListView::EventType type);
    void setSelectedItemRender();
    // One row of an item list ("layers/ItemNode.csb" named by the item's number); null when the
    // layout cannot be read.
    engine::ui::Widget* createItemRow(const ItemData& item) const;

    // --- GameScene_novel.cpp: the story commands the player hands to this scene
    bool execGameNovelEvent(OrvaneNovel::EventData* event) override;
    bool hasNovelCommand(const std::string& command) const override;

    // --- GameScene_save.cpp: escape progress saves
    // Both records (or the common one alone); false when a write failed (the old save stays).
    // Asked for while a story list runs, the save waits for the list's end and reports true.
    bool saveGameStatus(bool stamp, bool commonOnly);
    bool hasPendingSave() const { return _pendingSave; }

    // --- GameScene_opening.cpp: the chapter's title card and the escape tutorials
    void viewAvantTitle();
    // 0 the general help from the menu; 1 to 4 a topic, marked with switch 10 + number. `end`
    // runs when a topic tutorial closes.
    void execTutorial(int no, std::function<void()> end);
    void setTutorialArea(engine::Node* panel, int page, int first, int last);
    int getTutorialNo() const { return _tutorialNo; }      // -1 when none is open
    int getTutorialPage() const { return _tutorialPage; }  // 1-based
    bool isTitleCardOpen() const;
    // What the overlays show: the close-up's event ("" for none or a picture alone) and the
    // item in the item view (0 for none).
    const std::string& getOpenDetailName() const { return _openDetailName; }
    int getOpenItemNo() const { return _openItemNo; }

private:
    using NovelCommand = bool (GameScene::*)(OrvaneNovel::EventData* event);
    struct NovelCommandEntry {
        const char* name;
        NovelCommand handler;
    };
    static const NovelCommandEntry NOVEL_COMMANDS[];
    using SceneFunction = void (GameScene::*)(const FunctionArgs& args);
    // A function runs when its test on the name holds: `contains` tests for the text inside the
    // name, else the name must equal it.
    struct SceneFunctionEntry {
        const char* name;
        bool contains;
        SceneFunction function;
    };
    static const SceneFunctionEntry SCENE_FUNCTIONS[];

    engine::Node* getNode(const std::string& path) const;      // below MainNode; null when absent
    engine::Node* getViewNode(const std::string& path) const;  // below ViewLayer; null when absent
    void onStoryListEnd();
    // callFunction for an event's own function; a name nobody handles is reported with the event.
    void callEventFunction(OrvaneEscape::EventData* event);

    // --- GameScene_view.cpp
    void placeEvent(OrvaneEscape::EventData* event, engine::Node* panel);
    void moveTo(int viewNo, LayerChangeType type, const engine::Rect& rect);

    // --- GameScene_detail.cpp
    void addTouchArea(OrvaneEscape::EventData* event, engine::Node* panel, const engine::Size& picture);
    void runItemStory(int no);
    // "dial02": with switch (1) on, picture (2) centred at x (3), y (4) in the open close-up.
    void execDetailPicture(const FunctionArgs& args);

    // --- GameScene_dial.cpp
    void openDialFunction(const FunctionArgs& args);  // every function whose name holds "dial"
    engine::Sprite* dialSprite(const OrvaneEscape::DialData& dial, const std::string& base, char c) const;
    void drawDialDisplay(const OrvaneEscape::DialData& dial, engine::Node* detail);
    void setDialMenusEnabled(bool enabled);
    void openDialLock(const OrvaneEscape::DialData& dial);

    // --- GameScene_rotation.cpp
    engine::Node* turnablePart(const std::string& eventName) const;  // the event's picture, turning about its centre
    void createMystery02(const FunctionArgs& args);                  // "stage2"
    void rotateMystery02(const FunctionArgs& args);                  // "stage2_rotate"
    void animateGear(const std::string& eventName, const std::string& frames);
    void createDartRing(const FunctionArgs& args);  // "stage4_darts"

    // --- GameScene_piano.cpp
    void createMystery03(const FunctionArgs& args);  // "stage3_piano"
    void touchPianoKeys(const engine::Vec2& world, bool began);
    void releasePianoKeys();

    // --- GameScene_bricks.cpp
    void createMystery05Stone(const FunctionArgs& args);  // "stage5_stone"
    engine::Vec2 detailOrigin() const;                    // the close-up's bottom-left corner in PanelDetailAll
    void showPuzzleMessage(const std::string& key, const std::string& fallback);

    // --- GameScene_memobox.cpp
    void createMystery05Memo(const FunctionArgs& args);  // "stage5_memo"

    // --- GameScene_buttonlock.cpp
    void createMystery07Lock(const FunctionArgs& args);  // "stage7_lock"
    void openButtonLock(engine::ui::Button* unlock);

    // --- GameScene_exchange.cpp
    bool execExchangeCommand(OrvaneNovel::EventData* event);   // "exec_exchange"
    bool execExchange2Command(OrvaneNovel::EventData* event);  // "exec_exchange2"
    engine::Node* openExchangeScreen(const char* file, int listedGroup);
    bool claimExchangeButtons(engine::Node* screen);  // false once either button was used
    void wireExchangeButton(engine::Node* screen, std::function<void(int chosen)> swap);
    void placeRequestMarker(engine::Node* screen, int item);
    void exchangeItemEvent(engine::Node* screen, int group, int given, int received, const std::string& label);

    // --- GameScene_hint.cpp
    void runPendingHint();  // a hint confirmed in the dialog starts on the next frame
    engine::Node* detailFramePanel() const;
    void photograph(engine::Node* button, int memoNo, int switchNo);

    // --- GameScene_novel.cpp
    bool execItemCommand(OrvaneNovel::EventData* event);  // the state commands of EscapeRules
    bool execMemoGet(OrvaneNovel::EventData* event);
    bool execMemoLost(OrvaneNovel::EventData* event);
    bool execDetailMemo(OrvaneNovel::EventData* event);
    void runSceneProgram(const std::string& program);
    bool execDetailOpen(OrvaneNovel::EventData* event);
    bool execFrameOpen(OrvaneNovel::EventData* event);
    bool execDetailImage(OrvaneNovel::EventData* event);
    bool execDetailClose(OrvaneNovel::EventData* event);
    bool execViewReset(OrvaneNovel::EventData* event);
    bool execItemOpen(OrvaneNovel::EventData* event);
    bool execImageSetView(OrvaneNovel::EventData* event);
    bool execImageRemoveView(OrvaneNovel::EventData* event);
    bool execBgSetEscape(OrvaneNovel::EventData* event);
    bool execSaveEscape(OrvaneNovel::EventData* event);
    bool execGotoEscView(OrvaneNovel::EventData* event);
    bool execTutorialCommand(OrvaneNovel::EventData* event);
    void lockUnderStory();
    engine::Node* overlayTargetPanel() const;

    // --- GameScene_save.cpp
    void flushPendingSave();

    engine::RefPtr<engine::Node> _mainNode;
    engine::RefPtr<engine::Node> _viewLayer;
    engine::RefPtr<OrvaneEscape::ViewData> _viewData;
    engine::RefPtr<OrvaneNovel::SceneData> _hintEvent;
    engine::RefPtr<OrvaneEscape::EventData> _reserveEvent;
    bool _reserveEventPlaying = false;
    bool _isEndedTransitionDidFinish = false;
    DetailViewType _detailViewType = 0;
    SceneMode _sceneMode = SCENE_PLAY;
    WidgetList _itemWidgetList;
    bool _skipTitle = false;
    bool _transitionEnd = false;

    std::function<void()> _storyEnd;  // the running story list's end step
    engine::RefPtr<engine::EventListenerKeyboard> _keyListener;
    engine::RefPtr<engine::EventListener> _puzzleTouchListener;  // a puzzle's own, owned here
    std::vector<engine::RefPtr<engine::Node>> _oldViewLayers;    // still leaving the screen
    bool _pendingSave = false;                                   // asked for while a story list ran
    bool _pendingStamp = false;
    bool _pendingCommonOnly = true;
    std::string _functionEventName;
    std::string _calledFunctionName;  // the scene function running, for rows that read its name
    std::map<std::string, std::string> _dialState;
    int _dialNowIndex = 0;
    int _exchangeItemNo = 0;
    WidgetList _exchangeItemWidgetList;
    std::vector<int> _playedKeys;       // the piano's last keys, at most seven
    std::map<int, bool> _keyStates;     // the piano's keys under a finger
    std::map<int, bool> _lockStates;    // the button lock's buttons (its own table, so the piano keeps them)
    std::string _brickCounter = "511";  // the counter of the slot that holds the brick
    std::string _mysteryMemo;           // MysteryMemo
    bool _hintRequested = false;        // confirmed, starts on the next frame
    bool _hintStoryRunning = false;
    std::string _openDialName;
    std::string _dialBaseDir;
    std::string _openDetailName;
    int _openItemNo = 0;   // the event whose function runs, for warnings
    int _shownViewNo = 0;  // the view on screen, kept when a move fails
    int _tutorialNo = -1;  // the open tutorial, -1 for none
    int _tutorialPage = 0;
};
