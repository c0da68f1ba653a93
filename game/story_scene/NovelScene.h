// The story scene: the full-screen layer a story chapter is played on, host of the story player.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/escape/ItemData.h"
#include "game/front/GameMenu.h"
#include "game/story/NovelHost.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
enum class KeyCode;
}  // namespace engine

// It loads "NovelScene.csb", hands the layout root (named "NovelScene") to the story player as its
// target node, starts the scene the saved state names and from then on owns the header, the menu
// bar, the game menu, the back key and the story commands the player hands over.
class NovelScene : public engine::Layer, public NovelHost {
public:
    // A statement of a debate: where it was registered and where a wrong answer leads.
    struct ArgumentLabel {
        std::string label;
        int row = 0;  // event index at which the statement was registered
        std::string gotoLabel;
    };
    using WidgetList = std::vector<engine::RefPtr<engine::ui::Widget>>;
    using ItemList = std::vector<engine::RefPtr<ItemData>>;

    static constexpr const char* NODE_NAME = "NovelScene";
    static constexpr const char* LAYOUT_FILE = "NovelScene.csb";
    static constexpr const char* GAME_MENU_FILE = GameMenu::FILE;
    static constexpr const char* GAME_MENU_NAME = GameMenu::NAME;
    static constexpr const char* BACKLOG_NAME = "BackLogLayer";
    // Panels on this layer that the back key closes, topmost kind first (the evidence file adds its own).
    static constexpr const char* BACK_KEY_CLOSES[] = {GAME_MENU_NAME};
    static constexpr const char* GAME_OVER_NAME = "gameover_dialog";
    static constexpr const char* LIFE_FULL_FRAME = "images/parts/novel/novel_header_life.png";
    static constexpr const char* LIFE_EMPTY_FRAME = "images/parts/novel/novel_header_nolife.png";
    static constexpr const char* DAMAGE_PARTICLE_FILE = "images/effects/DamageParticle.plist";
    static constexpr int NO_MENU_SCENE_NO = 621;     // plays without header and menu bar
    static constexpr int DISCUSSION_CHAPTER_NO = 9;  // the chapter whose menu offers the debate help
    static constexpr int MAX_LIFE = 3;               // hearts
    static constexpr float POPUP_TIME = 0.06f;       // seconds, picture popups scale in and out
    static constexpr float TITLE_FADE = 1.5f;        // seconds, back to the title
    static constexpr float TITLE_BGM_FADE = 0.5f;    // seconds
    static constexpr float BALLOON_WAIT = 1.5f;      // seconds between two pulses of the life balloon
    static constexpr float BALLOON_PULSE = 0.2f;     // seconds each way
    static constexpr float CONFIRM_WIDTH = 540.0f;   // points, the back-to-title confirmation
    static constexpr float CONFIRM_HEIGHT = 300.0f;
    // The evidence file and its pieces
    static constexpr const char* EVIDENCE_FILE = "layers/EvidenceViewNode.csb";
    static constexpr const char* EVIDENCE_NAME = "EvidenceViewNode";
    static constexpr const char* ITEM_NODE_FILE = "layers/ItemNode.csb";
    static constexpr const char* VIEW_TEXT_FILE = "layers/ViewTextLayer.csb";
    static constexpr const char* DETAIL_FILE = "layers/NovelDetailViewLayer.csb";
    static constexpr const char* DETAIL_NAME = "NovelDetailViewLayer";
    static constexpr const char* TAB_ENABLED_FRAME = "images/parts/novel/novel_item_tab_enabled.png";
    static constexpr const char* TAB_DISABLED_FRAME = "images/parts/novel/novel_item_tab_disabled.png";
    static constexpr int EVIDENCE_TABS = 5;
    static constexpr int EVIDENCE_FIRST_ITEM = 101;     // the button opens the file here
    static constexpr int EX_EVIDENCE_FIRST_ITEM = 121;  // ... and here in the extra chapter
    static constexpr float SLIDE_IN_TIME = 0.1f;        // seconds, then the bounce back
    static constexpr float SLIDE_BOUNCE_TIME = 0.03f;
    static constexpr float SLIDE_OUT_TIME = 0.08f;
    static constexpr float SLIDE_BOUNCE = 15.0f;        // points
    static constexpr float DETAIL_PICTURE_SCALE = 0.5f;
    static constexpr int DESCRIPTION_LINES = 20;        // the description's text area grows to at most this
    // The debate
    static constexpr const char* ARGUMENT_FILE = "layers/ArgumentLayer.csb";
    static constexpr const char* ARGUMENT_START_FILE = "layers/ArgumentStartLayer.csb";
    static constexpr const char* ARGUMENT_SUBMIT_FILE = "layers/ArgumentSubmitLayer.csb";
    static constexpr const char* CRIMINAL_FILE = "layers/CriminalLayer.csb";
    static constexpr const char* CRIMINAL_NAME = "CriminalLayer";
    static constexpr const char* ARGUMENT_ANIMATION = "animation_0";
    static constexpr float HOLD_SCALE = 2.0f;            // the picture under the finger
    static constexpr float HOLD_LIFT = 100.0f;           // points above the finger
    static constexpr float BANNER_X = -64.0f;            // points, the ticker's left edge
    static constexpr float BANNER_RISE = 20.0f;          // points above the panel
    static constexpr float BANNER_FIRST_RUN = 5.0f;      // seconds
    static constexpr float BANNER_RUN = 10.0f;           // seconds for one whole width
    static constexpr float BANNER_BLINK_WAIT = 0.5f;
    static constexpr float BANNER_BLINK = 0.4f;
    static constexpr float CRIMINAL_SOUND_GAP = 0.15f;   // seconds between the four sounds
    static constexpr int CRIMINAL_CHARACTERS = 4;
    // The game-over dialog, the tutorials and the rule pages
    static constexpr const char* GAME_OVER_FILE = "layers/GameOverLayer.csb";
    static constexpr const char* TUTORIAL_FILE = "layers/NovelTutorialLayer.csb";
    static constexpr const char* TUTORIAL_NAME = "NovelTutorialLayer";
    static constexpr const char* RULE_FILE = "layers/RuleViewLayer.csb";
    static constexpr int TUTORIAL_HELP = 0;      // opened from the game menu
    static constexpr int TUTORIAL_DEBATE = 1;    // the debate tutorial, once per play
    static constexpr int TUTORIAL_DEBATE_SW = 21;
    static constexpr float TUTORIAL_FADE_IN = 0.6f;   // seconds
    static constexpr float TUTORIAL_FADE_OUT = 0.3f;

    // A scene holding one initialised story layer named "NovelScene" (autoreleased); null when
    // the layer cannot be built.
    static engine::Scene* createScene();
    static NovelScene* create();
    // Lets the loading scene build this scene for scene type 2 (and call asyncLoadScenes). The
    // launch calls it once; calling it again changes nothing. The story player's way to the
    // scenes and dialogs (NovelFrontEnd) is the launch's to install, not this scene's.
    static void registerSceneFactory();

    NovelScene() = default;
    ~NovelScene() override;

    // --- properties
    virtual engine::Node* getMainNode() const { return _mainNode.get(); }
    virtual void setMainNode(engine::Node* node) { _mainNode.reset(node); }
    virtual engine::Node* getDetailNode() const { return _detailNode.get(); }
    virtual void setDetailNode(engine::Node* node) { _detailNode.reset(node); }
    virtual engine::Node* getArgumentNode() const { return _argumentNode.get(); }
    virtual void setArgumentNode(engine::Node* node) { _argumentNode.reset(node); }
    virtual engine::Node* getGameOverNode() const { return _gameOverNode.get(); }
    virtual void setGameOverNode(engine::Node* node) { _gameOverNode.reset(node); }
    virtual engine::Node* getLifeBalloonNode() const { return _lifeBalloonNode; }
    virtual void setLifeBalloonNode(engine::Node* node) { _lifeBalloonNode = node; }
    virtual bool getIsEndedTransitionDidFinish() const { return _isEndedTransitionDidFinish; }
    virtual void setIsEndedTransitionDidFinish(bool ended) { _isEndedTransitionDidFinish = ended; }
    virtual bool getIsLifeGage() const { return _isLifeGage; }
    virtual void setIsLifeGage(bool on) { _isLifeGage = on; }
    virtual bool getIsGameOver() const { return _isGameOver; }
    virtual void setIsGameOver(bool open) { _isGameOver = open; }
    virtual const std::string& getArgumentPreLabel() const { return _argumentPreLabel; }
    virtual void setArgumentPreLabel(const std::string& label) { _argumentPreLabel = label; }
    virtual const std::string& getArgumentCorrectLabel() const { return _argumentCorrectLabel; }
    virtual void setArgumentCorrectLabel(const std::string& label) { _argumentCorrectLabel = label; }
    virtual int getArgumentCorrectItem() const { return _argumentCorrectItem; }
    virtual void setArgumentCorrectItem(int no) { _argumentCorrectItem = no; }
    virtual const std::string& getArgumentCorrectGotoLabel() const { return _argumentCorrectGotoLabel; }
    virtual void setArgumentCorrectGotoLabel(const std::string& label) { _argumentCorrectGotoLabel = label; }
    virtual bool getIsViewArgument() const { return _isViewArgument; }
    virtual void setIsViewArgument(bool shown) { _isViewArgument = shown; }
    virtual bool getIsSingleArgument() const { return _isSingleArgument; }
    virtual void setIsSingleArgument(bool single) { _isSingleArgument = single; }
    virtual const WidgetList& getItemWidgetList() const { return _itemWidgetList; }
    virtual void setItemWidgetList(const WidgetList& list) { _itemWidgetList = list; }
    virtual engine::Sprite* getItemHoldSprite() const { return _itemHoldSprite; }
    virtual void setItemHoldSprite(engine::Sprite* sprite) { _itemHoldSprite = sprite; }
    virtual const ItemList& getArgumentItemList() const { return _argumentItemList; }
    virtual void setArgumentItemList(const ItemList& list) { _argumentItemList = list; }

    // --- NovelScene.cpp: life cycle, menus, back key, frame update
    // Loads the layout, sets up header and life gauge, registers the listeners and starts the
    // story scene the saved state names. false only when the base layer fails.
    bool init() override;
    // Wires the menu bar and the header and preloads sounds; once, before the scene is shown.
    void asyncLoadScenes();
    void preloadSound();
    void preloadSprite() {}
    // The story starts here, once per layer, however often the scene is entered.
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;  // seconds

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);  // always true: every touch is ours
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // The back key closes the backlog, else an open settings dialog; other keys are ignored.
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // Button handlers act when a touch ends on the button; other phases are ignored.
    void onTouchButtonSkip(engine::Ref* sender, engine::ui::TouchEventType type);
    void onTouchButtonLog(engine::Ref* sender, engine::ui::TouchEventType type);
    void onTouchButtonEvidence(engine::Ref* sender, engine::ui::TouchEventType type);
    void onTouchButtonMenu(engine::Ref* sender, engine::ui::TouchEventType type);
    // Asks before leaving for the title; nothing is saved on the way.
    void onTouchButtonTitle(engine::Ref* sender, engine::ui::TouchEventType type);
    void onTouchButtonMessageHide(bool visible) override;

    // Opens "layers/GameMenuLayer.csb" on this layer (settings, help, back to title).
    void openGameMenu();
    // Life and play time into the common save record, then the common save is written.
    void saveCommon();

    // --- NovelScene_commands.cpp: the story commands the player hands to this scene
    bool execOtherNovelEvent(OrvaneNovel::EventData* event) override;
    bool hasNovelCommand(const std::string& command) const override;

    // --- NovelScene_life.cpp: the life gauge in the header
    void viewLifeGage(bool show);
    // Draws the hearts from the player's life; with damage, a burst on the heart just lost.
    void renderLifeGage(bool damage);
    void recoverPlayerLife(int hearts);
    // The per-frame life step: lives are unlimited, so the hearts are refilled every frame.
    void recoverLifeTime(float dt);
    // The life step for the time the game was closed, then the common save.
    void renewLifeFromTime();
    void viewLifeBalloon(bool visible);
    bool getLifeFlag(int heart) const;  // heart 1–3 was last drawn full
    // Heart 1–3 as it was drawn just before the latest refill: a heart lost to damage shows
    // empty only until the next frame refills it, and this keeps what that frame replaced.
    bool getLifeFlagBeforeRefill(int heart) const;

    // The game-over dialog: opened by the story's life check, the debate and the life balloon.
    void viewGameOver();
    void closeGameOver();  // nothing without a dialog
    void setGameOverEnabled(bool enabled);

    // --- NovelScene_evidence.cpp: the evidence file and the picture popups
    // Slides the file in on item's group: on item when the player holds it, else on the group's
    // first held item, else with an empty detail area. Does nothing while the file is open.
    void viewEvidence(int item);
    // Slides the open file out (the close button and the back key); false when none is open.
    bool closeEvidence();
    bool isEvidenceOpen() const;
    void renderEvidenceList(engine::Node* panel, int item);
    void viewEvidenceDetail(engine::Node* panel, int item);
    static void setSelectedItemRender(const WidgetList& cells, int item);
    // The picture popup; from the story it has no shade and no close button and is DetailNode.
    void viewDetail(const std::string& image, bool fromStory);
    void closeDetail(engine::Node* popup);
    int getEvidenceGroup() const { return _evidenceGroup; }   // tab shown, 0 when closed
    int getEvidenceItem() const { return _evidenceItem; }     // item in the detail area, 0 for none
    float getEvidenceDescriptionHeight() const { return _evidenceDescriptionHeight; }  // points
    // The height the description's node takes for a text that needs textHeight points: its laid-out
    // height, grown by what the text needs beyond its laid-out text height.
    static float descriptionNodeHeight(float nodeHeight, float textHeight, float neededHeight);

    // --- NovelScene_debate.cpp: debates, choices and the culprit selection
    void setupArgument(bool single);
    // Fades the debate panel in or out and runs or removes the chance banner ticker.
    void viewArgumentLayer(bool visible, float fadeSeconds);
    void selectedItemEvent(engine::Ref* sender, int eventType);
    int getArgumentRowNum(const std::string& label) const;  // -1 when no statement has it
    // Registers a statement at event row; a label registered before becomes the statement on screen
    // again (the records after it are dropped) and keeps its first row.
    void registerArgumentLabel(const std::string& label, int row, const std::string& gotoLabel);
    void stepArgumentBack();  // the back button
    const std::vector<ArgumentLabel>& getArgumentLabels() const { return _argumentLabels; }
    bool getIsArgumentBusy() const { return _isArgumentBusy; }  // an opening, objection or culprit animation plays
    // Where a drop of item at the statement on screen leads; "" when nothing is to be judged.
    std::string judgeArgument(int item) const;

    // --- NovelScene_tutorial.cpp: tutorials and rule pages
    // 0: help from the game menu; 1: the debate tutorial; other: a story tutorial. The callback runs
    // when a tutorial other than help is closed.
    void execTutorial(int no, const std::function<void()>& callback);
    void viewRule(int no, bool fromStory);
    int getTutorialNo() const { return _tutorialNo; }  // the open tutorial's number, -1 when none

private:
    using Command = bool (NovelScene::*)(OrvaneNovel::EventData* event);
    struct CommandEntry {
        const char* name;
        Command handler;
    };
    static const CommandEntry COMMANDS[];

    engine::Node* getNode(const std::string& path) const;  // below MainNode; null when absent
    static engine::Size designSize();  // design points of the layout in force
    static bool isLayout43();          // the 4:3 layout (768 × 1024) is in force
    engine::ui::Widget* getWidget(const std::string& path) const;
    bool isDiscussionPart() const;  // chapter 9 or the extra chapter, second or extra story part

    // --- NovelScene_commands.cpp
    bool execItemGet(OrvaneNovel::EventData* event);
    bool execItemLost(OrvaneNovel::EventData* event);
    bool execItemReset(OrvaneNovel::EventData* event);
    bool execEvidenceButton(OrvaneNovel::EventData* event);
    bool execLifeDamage(OrvaneNovel::EventData* event);
    bool execLifeRecover(OrvaneNovel::EventData* event);
    bool execLifeApply(OrvaneNovel::EventData* event);
    bool execLifeCheck(OrvaneNovel::EventData* event);
    bool execArgumentStart(OrvaneNovel::EventData* event);
    bool execArgumentShow(OrvaneNovel::EventData* event);
    bool execArgumentLabel(OrvaneNovel::EventData* event);
    bool execArgumentHide(OrvaneNovel::EventData* event);
    bool execArgumentEnd(OrvaneNovel::EventData* event);
    bool execCriminalShow(OrvaneNovel::EventData* event);
    bool execFrameView(OrvaneNovel::EventData* event);
    bool execFrameClose(OrvaneNovel::EventData* event);
    bool execTutorialCommand(OrvaneNovel::EventData* event);

    // --- NovelScene_debate.cpp
    bool startArgument(OrvaneNovel::EventData* event);
    void pickUpItem(ItemData* item, engine::ui::Widget* cell);
    void dropItem(const engine::Vec2* location);  // null: the touch was cancelled
    // Plays a layout's "animation_0" once, centred at `at` in parent; finished gets the layout
    // (null when it does not load) when the animation, or without it the timeline, has ended.
    void playArgumentLayer(const char* file, engine::Node* parent, const engine::Vec2& at,
                           const std::function<void(engine::Node*)>& prepare,
                           const std::function<void(engine::Node*)>& finished);
    void pickCriminal(int no, int correct, const std::string& label);
    // --- NovelScene_life.cpp
    void refreshGameOver();      // the open dialog's resume button, every frame
    void recoverFromGameOver();  // the recover button's heart, a frame after the press
    // --- NovelScene_evidence.cpp
    void closeEvidenceNode(engine::Node* file);
    // A list cell of an item: a widget named with its number holding "layers/ItemNode.csb".
    static engine::ui::Widget* createItemCell(ItemData* item);

    engine::RefPtr<engine::Node> _mainNode;
    engine::RefPtr<engine::Node> _detailNode;
    engine::RefPtr<engine::Node> _argumentNode;
    engine::RefPtr<engine::Node> _gameOverNode;
    engine::Node* _lifeBalloonNode = nullptr;  // inside the layout
    bool _isEndedTransitionDidFinish = false;
    bool _isLifeGage = false;
    bool _isGameOver = false;
    std::string _argumentPreLabel;
    std::string _argumentCorrectLabel;
    int _argumentCorrectItem = 0;
    std::string _argumentCorrectGotoLabel;
    bool _isViewArgument = false;
    bool _isSingleArgument = false;
    WidgetList _itemWidgetList;
    engine::Sprite* _itemHoldSprite = nullptr;  // inside the layout while dragged
    ItemList _argumentItemList;

    std::vector<ArgumentLabel> _argumentLabels;
    bool _lifeFlags[MAX_LIFE] = {false, false, false};
    bool _lifeFlagsBeforeRefill[MAX_LIFE] = {true, true, true};
    bool _isRecoverPending = false;  // the game-over dialog's recover button was pressed
    bool _isArgumentBusy = false;    // an opening, objection or culprit animation plays
    int _evidenceGroup = 0;
    int _evidenceItem = 0;
    float _evidenceDescriptionHeight = 0.0f;
    engine::Node* _evidenceNode = nullptr;  // in MainNode while open
    int _tutorialNo = -1;
    engine::RefPtr<engine::EventListenerKeyboard> _keyListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
};
