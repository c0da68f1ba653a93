// The title: logo and start prompt, the start panel (continue or begin, chapter select,
// information), chapter select, the unlock announcements, the damaged-save notices and the
// back key's offer to quit.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"

class TitleScene : public engine::Layer {
public:
    // One notice of the ticker, as the remote configuration gave it.
    struct RemoteTitleInfo {
        std::string text;    // shown unchanged
        std::string action;  // "store,N" opens the store page of our game N; "" or anything else: nothing
    };

    static constexpr const char* NODE_NAME = "TitleScene";
    static constexpr const char* LAYOUT_FILE = "TitleScene.csb";
    static constexpr const char* CHAPTER_SELECT_FILE = "layers/ChapterSelectLayer.csb";
    static constexpr const char* CHAPTER_SELECT_NAME = "ChapterSelectLayer";
    static constexpr int CHAPTER_COUNT = 9;                             // chapters 1 to 9 have buttons
    static constexpr const char* UNLOCK_COUNTER_KEY = "UnlockChapter";  // announcements made so far
    static constexpr int EXTRA_PART_KEY = 941;                          // chapter 9's third part
    static constexpr float START_FADE = 2.0f;                           // seconds, to the loading scene
    static constexpr int REMOTE_INFO_COUNT = 10;                        // keys "title_info_00" to "title_info_09"
    static constexpr float REMOTE_INFO_HOLD = 4.0f;                     // seconds still, before and after the scroll
    static constexpr float REMOTE_INFO_SCROLL = 0.03f;                  // seconds a point of scroll
    static constexpr float REMOTE_INFO_MARGIN = 10.0f;                  // points scrolled past the text's end

    // A scene holding one initialised title layer named "TitleScene" (autoreleased).
    static engine::Scene* createScene();
    static TitleScene* create();

    TitleScene() = default;
    ~TitleScene() override;

    // --- properties
    virtual engine::Node* getMainNode() const { return _mainNode.get(); }
    virtual void setMainNode(engine::Node* node) { _mainNode.reset(node); }
    // True while the start touch is ignored: before the title is ready, and once it was taken.
    virtual bool getIsStarted() const { return _isStarted; }
    virtual void setIsStarted(bool started) { _isStarted = started; }
    virtual int getNowRemoteInfoIndex() const { return _nowRemoteInfoIndex; }
    virtual void setNowRemoteInfoIndex(int index) { _nowRemoteInfoIndex = index; }
    virtual const std::vector<RemoteTitleInfo>& getRemoteInfoList() const { return _remoteInfoList; }

    // --- life cycle
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void asyncLoadScenes() {}  // the title has nothing to prepare; the loading scene calls it
    void preloadSound();

    // --- input
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // --- chapters
    // Announces newly unlocked chapters (or records the last step silently).
    void checkChapterUnlock();
    // Fills a chapter-select layer's buttons from the unlock states and wires them.
    void addChapterButtonEvent(engine::Node* layer);
    // type: the save records' scene type (2 first story part, 3 second, 7 extra); otherNo: the
    // extra part's key (941) for type 7, else 0.
    void confirmChapter(int chapter, int type, int otherNo);
    // A part that cannot be started gives the title back: the dialog closes, nothing is saved.
    void gotoChapter(int chapter, int type, int otherNo);
    // Stops the music and fades to the loading scene, which builds the escape scene when the
    // game state's scene type is 9 and the story scene otherwise.
    void changeNextScene(float fadeSeconds);

    // --- TitleScene_notices.cpp: the ticker of remote notices on the start panel
    // Reads the ten remote keys and starts the ticker; hides it when none carries a notice.
    void viewRemoteInfo();
    // Shows the current notice from its start and schedules its scroll and the next one.
    void setActionRemoteInfoText();
    // Runs the current notice's action; the ticker keeps running.
    void setActionRemoteInfoCommand();
    // One remote value as a notice: false when it carries none ("" or "nil") or when one of its
    // conditions does not hold. Counters are looked up, never created; an absent one counts as 0.
    static bool readRemoteTitleInfo(const std::string& value, const GameManager::CounterTable& counters,
                                    RemoteTitleInfo& info);
    // The store type of an action "store,N" (parts trimmed, N a whole number); false for any other.
    static bool readStoreAction(const std::string& action, int& type);

    // --- the damaged-save notices of the launch, one OK dialog each
    // The message for a save kept aside as `movedTo` ("" when it could not be moved).
    static std::string savedDamagedMessage(const std::string& movedTo);

private:
    void onStartTouch();
    void onContinue();
    void openChapterSelect();
    // Opens the next queued damaged-save notice; with none left, goes on with the unlock
    // announcements.
    void showNextSaveNotice();
    engine::Node* loadChapterSelectLayer();
    static void closeChapterSelect(engine::Node* layer);  // slides it out and removes it
    engine::Node* getOpenChapterSelect() const;
    // After a start that failed: the confirmation closes and the title takes touches again.
    void giveTitleBack();

    engine::RefPtr<engine::Node> _mainNode;
    bool _isStarted = true;
    int _nowRemoteInfoIndex = 0;
    std::vector<RemoteTitleInfo> _remoteInfoList;  // in key order
    std::vector<std::string> _pendingSaveNotices;  // messages not yet shown
};
