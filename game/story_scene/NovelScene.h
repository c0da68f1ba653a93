// The story scene: the full-screen layer a story chapter is played on, host of the story player.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/escape/ItemData.h"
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
    static constexpr const char* GAME_MENU_FILE = "layers/GameMenuLayer.csb";
    static constexpr const char* GAME_MENU_NAME = "GameMenuLayer";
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

    // --- seams filled by the evidence file, the debate, the game-over dialog and the tutorials.
    // Until they land each says so in a content warning and leaves the story running.
    void viewArgumentLayer(bool visible, float fadeSeconds);
    void viewGameOver();
    void execTutorial(int no, const std::function<void()>& callback);

private:
    using Command = bool (NovelScene::*)(OrvaneNovel::EventData* event);
    struct CommandEntry {
        const char* name;
        Command handler;
    };
    static const CommandEntry COMMANDS[];

    engine::Node* getNode(const std::string& path) const;  // below MainNode; null when absent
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
    bool execNotYetHere(OrvaneNovel::EventData* event);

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
    bool _isRecoverPending = false;  // the game-over dialog's recover button was pressed
    engine::RefPtr<engine::EventListenerKeyboard> _keyListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
};
