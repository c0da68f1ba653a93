// The title scene: start prompt and panel, chapter select, unlock announcements, the notices of
// damaged saves, and the back key.
#include "game/front/TitleScene.h"

#include <cstdio>
#include <functional>
#include <utility>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/front/DialogManager.h"
#include "game/front/LoadingScene.h"
#include "game/save/SaveData.h"
#include "game/save/SaveManager.h"

using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::TextureResType;
using engine::ui::TouchEventType;

namespace {

// The start prompt blinks: out, then in.
constexpr float PROMPT_FADE_OUT = 1.5f;  // seconds
constexpr float PROMPT_FADE_IN = 1.0f;
constexpr float PANEL_FADE_IN = 1.0f;  // the start panel
constexpr float MUSIC_DELAY = 0.25f;   // after the entry transition
constexpr float MUSIC_STOP_FADE = 1.5f;

// The chapter panel slides in from the right with a small overshoot and leaves the same way.
constexpr float SLIDE_OVERSHOOT = 15.0f;  // points
constexpr float SLIDE_IN_TIME = 0.1f;     // seconds
constexpr float SLIDE_SETTLE_TIME = 0.03f;
constexpr float SLIDE_OUT_TIME = 0.08f;

const Size CHAPTER_CONFIRM_SIZE(560.0f, 420.0f);
const Size ANNOUNCE_SIZE(540.0f, 300.0f);
const Size QUIT_CONFIRM_SIZE(540.0f, 300.0f);

const char* const BEGIN_PICTURE = "images/parts/title/title_beginning.png";
const char* const CONTINUE_PICTURE = "images/parts/title/title_continue.png";

// The unlock announcements, tried in order, each against the counter as the one before left it.
struct UnlockStep {
    int counter;             // the step fires when the counter has this value
    int chapterKey;          // and this chapter part
    int state;               // has this state
    const char* messageKey;  // null: the step is recorded silently
    const char* message;
};
const UnlockStep UNLOCK_STEPS[] = {
    {0, 301, 2, "chapter_unlock1", "脱出パート 高森編 が\n解放されました"},
    {1, 401, 2, "chapter_unlock2", "脱出パート 峰岸編 が\n解放されました"},
    {2, 501, 2, "chapter_unlock3", "脱出パート 天海編 が\n解放されました"},
    {3, 601, 2, "chapter_unlock4", "エピローグ が\n解放されました"},
    {4, 621, 9, nullptr, nullptr},
};

// The buttons of chapter select that do not follow the general rule: chapter 9's three parts and
// the extra chapter's two.
enum class UnlockKey { FIRST, SECOND, EXTRA, ALWAYS };
struct SpecialButton {
    int chapter;
    const char* suffix;    // after "ButtonChapter%d"
    const char* labelKey;  // the localised image of its "SpriteText"
    UnlockKey key;
    int type;  // scene type started
    int otherNo;
};
const SpecialButton SPECIAL_BUTTONS[] = {
    {9, "", "title_mystery_ep1", UnlockKey::FIRST, SaveData::SCENE_TYPE_NOVEL_FIRST, 0},
    {9, "_2", "title_mystery_ep2", UnlockKey::SECOND, SaveData::SCENE_TYPE_NOVEL_SECOND, 0},
    {9, "_3", "title_mystery_ep3", UnlockKey::EXTRA, SaveData::SCENE_TYPE_NOVEL_OTHER, TitleScene::EXTRA_PART_KEY},
    {GameSettings::EX_CHAPTER_NO, "", "title_mystery_ep1", UnlockKey::ALWAYS, SaveData::SCENE_TYPE_NOVEL_FIRST, 0},
    {GameSettings::EX_CHAPTER_NO, "_2", "title_mystery_ep_after", UnlockKey::SECOND, SaveData::SCENE_TYPE_NOVEL_SECOND,
     0},
};

// The section headings and their pictures.
const struct {
    const char* sprite;
    const char* imageKey;
} HEADINGS[] = {
    {"SpriteEscape", "title_escape_title"},
    {"SpriteMystery", "title_mystery_title"},
    {"SpriteEx", "title_ex_episode_title"},
};

GameManager* game() { return GameManager::getInstance(); }
void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }

std::string numbered(const char* format, int no) {
    char text[48];
    std::snprintf(text, sizeof text, format, no);
    return text;
}

template <class T = Node>
T* childAt(Node* root, const std::string& path) {
    return root ? dynamic_cast<T*>(engine::findNodeByPath(root, path)) : nullptr;
}

int chapterState(int key) {
    const GameManager::ChapterStateTable& states = game()->getChapterStateTable();
    const auto found = states.find(key);
    return found == states.end() ? 0 : found->second;
}
bool isUnlocked(int key) { return chapterState(key) > 1; }

// The story scene a chapter part starts with; 0 or below when the chapter has no such part.
int startSceneNo(const OrvaneNovel::ChapterData* data, int type, int otherNo) {
    if (!data) return 0;
    if (type == SaveData::SCENE_TYPE_NOVEL_SECOND) return data->getSecondSceneNo();
    if (type == SaveData::SCENE_TYPE_NOVEL_OTHER) return data->getOtherSceneNo(otherNo);
    return data->getFirstSceneNo();
}
bool canStart(const OrvaneNovel::ChapterData* data, int type, int otherNo) {
    return startSceneNo(data, type, otherNo) > 0;
}

bool isMoving(const Node* panel) { return panel && panel->getNumberOfRunningActions() > 0; }

// A handler that acts on the end of a touch, unless `panel` is still animating.
engine::ui::Widget::TouchCallback onRelease(Node* panel, std::function<void()> action) {
    return [panel, action = std::move(action)](engine::Ref*, TouchEventType type) {
        if (type == TouchEventType::ENDED && !isMoving(panel)) action();
    };
}

void setPicture(engine::Sprite* sprite, const std::string& key) {
    if (sprite) game()->setImageLanguage(sprite, key, TextureResType::LOCAL);
}

void setButtonPictures(Button* button, const std::string& key) {
    if (button) game()->setImageLanguage(button, key, key, key, TextureResType::LOCAL);
}

void showNode(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

// --- life cycle

engine::Scene* TitleScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (TitleScene* layer = create()) scene->addChild(layer);
    return scene;
}

TitleScene* TitleScene::create() { return engine::createAutoreleased<TitleScene>(); }

TitleScene::~TitleScene() = default;

bool TitleScene::init() {
    if (!Layer::init()) return false;
    setName(NODE_NAME);
    Node* root = engine::LayoutReader::createNode(LAYOUT_FILE);
    if (!root) {
        engine::warn("%s: the title has no layout", LAYOUT_FILE);
        root = Node::create();
    }
    addChild(root);
    setMainNode(root);

    setPicture(childAt<engine::Sprite>(root, "PanelBg/SpriteTitle"), "title_logo");
    if (auto* prompt = childAt<engine::Sprite>(root, "PanelBg/SpriteStart")) {
        setPicture(prompt, "title_start");
        prompt->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeOut::create(PROMPT_FADE_OUT), engine::FadeIn::create(PROMPT_FADE_IN)})));
    }
    if (auto* version = childAt<engine::ui::Text>(root, "PanelBg/TextVersion")) {
        game()->setTextLanguage(version, "info_ver", "Ver.");
        version->setString(version->getString() + GameSettings::GAME_VERSION_STR);
    }

    Node* panel = root->getChildByName("PanelContinue");
    showNode(panel, false);
    if (auto* button = childAt<Button>(panel, "ButtonContinue")) {
        button->addTouchEventListener(onRelease(panel, [this] { onContinue(); }));
    }
    if (auto* button = childAt<Button>(panel, "ButtonChapter")) {
        // The layout's own (Japanese) captions stay where no translation is given.
        game()->setTextLanguage(button, "title_chapter_button", "");
        button->addTouchEventListener(onRelease(panel, [this] { openChapterSelect(); }));
    }
    if (auto* button = childAt<Button>(panel, "ButtonInfo")) {
        game()->setTextLanguage(button, "title_info_button", "");
        button->addTouchEventListener(onRelease(panel, [this] {
            playSe("ui_ok");
            DialogManager::getInstance()->createInfoDialog(this, DialogManager::DIALOG_THEME_0);
        }));
    }
    // The developer's shortcut is not part of a release build.
    if (GameSettings::TEST_MODE == 0) showNode(childAt(panel, "ButtonDebug"), false);

    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    touches->onTouchEnded = [this](engine::Touch*, engine::Event*) { onStartTouch(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void TitleScene::preloadSound() {
    AudioManager* audio = AudioManager::getInstance();
    for (const char* name : {"ui_ok", "ui_cancel", "get_item", "door_close01"}) audio->preloadSe(name);
}

void TitleScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // The title's sounds wait for the screen to be shown, not the launch for the sounds: the
    // first of them can play only once a touch is taken, which is after this.
    preloadSound();
    // Saves that did not read at launch are told first; the announcements follow them.
    SaveManager* saves = SaveManager::getInstance();
    for (const SaveManager::MovedAsideNotice& notice : saves->getMovedAsideNotices()) {
        _pendingSaveNotices.push_back(savedDamagedMessage(notice.movedTo));
    }
    saves->clearMovedAsideNotices();
    showNextSaveNotice();

    runAction(engine::Sequence::create({engine::Wait::create(MUSIC_DELAY), engine::CallFunc::create([this] {
                                            AudioManager::getInstance()->playBgm("title", 0.0f, true);
                                            setIsStarted(false);
                                        })}));
}

// --- the damaged-save notices

std::string TitleScene::savedDamagedMessage(const std::string& movedTo) {
    if (movedTo.empty()) {
        return game()->getTextLanguage(
            "title_save_damaged_kept",
            "セーブデータを読み込めませんでした。\nファイルはそのまま残し、新しくゲームを始めます。");
    }
    // The player is shown the name the file now has, not the whole path.
    const std::size_t slash = movedTo.find_last_of('/');
    const std::string file = slash == std::string::npos ? movedTo : movedTo.substr(slash + 1);
    std::string text = game()->getTextLanguage(
        "title_save_damaged", "セーブデータを読み込めませんでした。\n%s として保管し、新しくゲームを始めます。");
    // The translation is content: its "%s" is replaced as text, never used as a format.
    const std::size_t mark = text.find("%s");
    if (mark != std::string::npos) text.replace(mark, 2, file);
    return text;
}

void TitleScene::showNextSaveNotice() {
    if (_pendingSaveNotices.empty()) {
        checkChapterUnlock();
        return;
    }
    const std::string message = _pendingSaveNotices.front();
    _pendingSaveNotices.erase(_pendingSaveNotices.begin());
    DialogManager::getInstance()->createOKDialog(
        this, "", message,
        [this](engine::Ref*, TouchEventType type) {
            if (type != TouchEventType::ENDED) return;
            playSe("ui_ok");
            DialogManager::getInstance()->closeDialog(this);
            showNextSaveNotice();
        },
        DialogManager::DIALOG_THEME_0, ANNOUNCE_SIZE);
}

// --- the start touch and the start panel

void TitleScene::onStartTouch() {
    if (_isStarted) return;
    setIsStarted(true);
    Node* root = getMainNode();
    if (Node* prompt = childAt(root, "PanelBg/SpriteStart")) {
        prompt->stopAllActions();
        prompt->setVisible(false);
    }
    playSe("get_item");

    Node* panel = root->getChildByName("PanelContinue");
    if (auto* picture = childAt<engine::Sprite>(panel, "ButtonContinue/SpriteImage")) {
        GameManager* state = game();
        const SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
        const bool pastBeginning = state->getSceneType() != SaveData::SCENE_TYPE_NOVEL_FIRST ||
                                   state->getChapterNo() != 1 || state->getChapterPartNo() != 0;
        const bool played = common && common->getPlayTime() != 0.0;
        // The built-in Japanese picture first, so that a language without a translated one
        // still shows the right button rather than the layout's.
        if (pastBeginning && played) {
            picture->setTexture(CONTINUE_PICTURE);
            setPicture(picture, "title_continue");
        } else {
            picture->setTexture(BEGIN_PICTURE);
            if (GameSettings::getLanguageType() != GameSettings::LANGUAGE_JAPANESE)
                setPicture(picture, "title_beginning");
        }
    }
    setPicture(childAt<engine::Sprite>(panel, "ButtonChapter/SpriteImage"), "title_chapter");
    viewRemoteInfo();

    if (panel) {
        panel->setVisible(true);
        panel->setOpacity(0);
        panel->runAction(engine::FadeIn::create(PANEL_FADE_IN));
    }
}

void TitleScene::onContinue() {
    showNode(getMainNode()->getChildByName("PanelFadeScreen"), true);
    playSe("door_close01");
    SaveManager* saves = SaveManager::getInstance();
    const SaveCommonData* common = saves->getSaveCommonData();
    if (common && common->getPlayTime() != 0.0) {
        saves->setInstanceFromData();
    } else {
        // A new game: the first story part of chapter 1; the slot save is not read.
        game()->setSceneType(SaveData::SCENE_TYPE_NOVEL_FIRST);
        game()->setChapterNo(1);
        game()->setChapterPartNo(0);
    }
    changeNextScene(START_FADE);
}

void TitleScene::changeNextScene(float fadeSeconds) {
    engine::Scene* scene = LoadingScene::createScene();
    auto* loading = dynamic_cast<LoadingScene*>(scene->getChildByName(LoadingScene::NODE_NAME));
    if (!loading) {
        giveTitleBack();
        return;
    }
    AudioManager::getInstance()->stopBgm(MUSIC_STOP_FADE, true);
    loading->setNextSceneType(game()->getSceneType() == SaveData::SCENE_TYPE_GAME ? LoadingScene::NEXT_SCENE_GAME
                                                                                  : LoadingScene::NEXT_SCENE_NOVEL);
    loading->setupScene();
    if (auto* transition = engine::TransitionFade::create(fadeSeconds, scene)) {
        engine::Director::getInstance().replaceScene(transition);
    }
}

// --- chapter select

Node* TitleScene::loadChapterSelectLayer() {
    Node* layer = engine::LayoutReader::createNode(CHAPTER_SELECT_FILE);
    if (!layer) return nullptr;
    const Size design = engine::Director::getInstance().getWinSize();
    engine::placeByAnchor(*layer, Vec2(0.5f, 0.5f), Vec2(design.width / 2, design.height / 2));
    getMainNode()->addChild(layer);
    addChapterButtonEvent(layer);
    return layer;
}

void TitleScene::openChapterSelect() {
    Node* layer = loadChapterSelectLayer();
    if (!layer) return;
    layer->setName(CHAPTER_SELECT_NAME);
    playSe("slide_open");
    if (Node* panel = layer->getChildByName("PanelChapter")) {
        const float width = layer->getContentSize().width;
        panel->setPosition(panel->getPosition() + Vec2(width, 0));
        panel->runAction(
            engine::Sequence::create({engine::MoveBy::create(SLIDE_IN_TIME, Vec2(-width - SLIDE_OVERSHOOT, 0)),
                                      engine::MoveBy::create(SLIDE_SETTLE_TIME, Vec2(SLIDE_OVERSHOOT, 0))}));
    }
}

void TitleScene::closeChapterSelect(Node* layer) {
    Node* panel = layer ? layer->getChildByName("PanelChapter") : nullptr;
    if (!panel) return;
    playSe("slide_close");
    panel->runAction(engine::MoveBy::create(SLIDE_OUT_TIME, Vec2(layer->getContentSize().width, 0)));
    layer->runAction(engine::Sequence::create({engine::Wait::create(SLIDE_OUT_TIME), engine::RemoveSelf::create()}));
}

// The chapter select shown last (the one opened by its button, or the one an unlock announcement
// put up), unless it is already on its way out.
Node* TitleScene::getOpenChapterSelect() const {
    Node* main = getMainNode();
    if (!main) return nullptr;
    const auto& children = main->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Node* panel = (*it)->getChildByName("PanelChapter");
        if (panel && (*it)->getNumberOfRunningActions() == 0) return *it;
    }
    return nullptr;
}

void TitleScene::addChapterButtonEvent(Node* layer) {
    Node* panel = layer ? layer->getChildByName("PanelChapter") : nullptr;
    if (!panel) {
        engine::warn("%s: no \"PanelChapter\"; chapter select has no buttons", CHAPTER_SELECT_FILE);
        return;
    }

    if (auto* close = childAt<Button>(panel, "ButtonClose")) {
        // The bar's picture carries the heading and, at its right end, the close button itself.
        setButtonPictures(close, "title_chapter_title");
        close->addTouchEventListener(onRelease(panel, [layer] { closeChapterSelect(layer); }));
    }
    setButtonPictures(childAt<Button>(panel, "ButtonChapter1"), "title_chapter_prologue");
    setButtonPictures(childAt<Button>(panel, "ButtonChapter6"), "title_chapter_epilogue");
    for (const auto& heading : HEADINGS) {
        setPicture(childAt<engine::Sprite>(panel, std::string(heading.sprite) + "/SpriteTitle"), heading.imageKey);
    }

    for (int no = 1; no <= CHAPTER_COUNT; ++no) {
        const OrvaneNovel::ChapterData* data = game()->getChapterData(no);
        const std::string name = numbered("ButtonChapter%d", no);

        for (const SpecialButton& special : SPECIAL_BUTTONS) {
            if (special.chapter != no) continue;
            auto* button = childAt<Button>(panel, name + special.suffix);
            if (!button) continue;
            setPicture(childAt<engine::Sprite>(button, "SpriteText"), special.labelKey);
            bool shown = false;
            switch (special.key) {
                case UnlockKey::ALWAYS:
                    shown = button->isVisible();
                    break;  // as laid out
                case UnlockKey::FIRST:
                    shown = data && isUnlocked(data->getFirstNo());
                    break;
                case UnlockKey::SECOND:
                    shown = data && isUnlocked(data->getSecondNo());
                    break;
                case UnlockKey::EXTRA:
                    shown = isUnlocked(EXTRA_PART_KEY);
                    break;
            }
            // A part the chapter data cannot start is never offered, however it is unlocked.
            button->setVisible(shown && canStart(data, special.type, special.otherNo));
            const int type = special.type;
            const int otherNo = special.otherNo;
            button->addTouchEventListener(
                onRelease(panel, [this, no, type, otherNo] { confirmChapter(no, type, otherNo); }));
        }

        auto* button = childAt<Button>(panel, name);
        if (!button) continue;
        if (!data) {
            // A chapter the settings do not describe cannot be started: it is not offered.
            button->setVisible(false);
            if (no == 2) showNode(panel->getChildByName("SpriteEscape"), false);
            if (no == 9) showNode(panel->getChildByName("SpriteMystery"), false);
            if (no == GameSettings::EX_CHAPTER_NO) showNode(panel->getChildByName("SpriteEx"), false);
            continue;
        }
        if (no == GameSettings::EX_CHAPTER_NO) continue;

        if (no >= 2 && no <= 5) game()->setCharNameImage(button->getChildByName(numbered("NodeChapter%d", no)), no - 1);
        const bool shown = (no == 1 || isUnlocked(data->getFirstNo())) &&
                           canStart(data, SaveData::SCENE_TYPE_NOVEL_FIRST, 0);
        button->setVisible(shown);
        if (!shown) {
            if (no == 2) showNode(panel->getChildByName("SpriteEscape"), false);
            if (no == 9) showNode(panel->getChildByName("SpriteMystery"), false);
            continue;
        }
        // The button names the chapter as the story's header does (its title in the chapter data,
        // translated with it); a button drawn as a picture has no caption to change.
        // setTextLanguage also gives it the language's font: the layout's font has no Simplified letters.
        if (!button->getTitleText().empty() && !data->getTitle().empty()) {
            game()->setTextLanguage(button, "", data->getTitle());
        }
        // A button with a caption is named by it; a part's label picture would be drawn over it.
        if (!button->getTitleText().empty()) showNode(button->getChildByName("SpriteText"), false);
        if (auto* badge = childAt<engine::Sprite>(button, numbered("SpriteNew%d", no))) {
            setPicture(badge, "title_chapter_new");
            // "New" until the player has played the chapter through: its last part, or its first
            // where the second is not there to be played yet.
            badge->setVisible(chapterState(data->getSecondNo()) != 9 && chapterState(data->getFirstNo()) != 9);
        }
        if (no < GameSettings::EX_CHAPTER_NO) {
            button->addTouchEventListener(
                onRelease(panel, [this, no] { confirmChapter(no, SaveData::SCENE_TYPE_NOVEL_FIRST, 0); }));
        }
    }
}

void TitleScene::confirmChapter(int chapter, int type, int otherNo) {
    playSe("switch01");
    const std::string message = game()->getTextLanguage(
        "chapter_confirm", "このチャプターから始めます。\n\n※チャプター途中のセーブデータはリセットされます。");
    DialogManager::getInstance()->createConfirmDialog(
        this, message,
        [this, chapter, type, otherNo](engine::Ref*, TouchEventType touch) {
            if (touch != TouchEventType::ENDED) return;
            DialogManager* dialogs = DialogManager::getInstance();
            dialogs->setEnableButton(this, "ButtonOK", false);
            dialogs->setEnableButton(this, "ButtonCancel", false);
            gotoChapter(chapter, type, otherNo);
        },
        DialogManager::DIALOG_THEME_0, CHAPTER_CONFIRM_SIZE);
}

void TitleScene::gotoChapter(int chapter, int type, int otherNo) {
    const OrvaneNovel::ChapterData* data = game()->getChapterData(chapter);
    const int sceneNo = startSceneNo(data, type, otherNo);
    if (sceneNo <= 0) {
        if (!data) {
            engine::warn("title: chapter %d has no chapter data; it cannot be started", chapter);
        } else {
            engine::warn("settings: chapter %d has no scene for part type %d (%d); it cannot be started", chapter,
                         type, otherNo);
        }
        giveTitleBack();
        return;
    }
    showNode(getMainNode()->getChildByName("PanelFadeScreen"), true);
    playSe("door_close01");

    SaveManager* saves = SaveManager::getInstance();
    SaveData* slot = saves->getSlotRecord();
    GameManager* state = game();
    state->resetGameChapterData(slot ? slot->getPlayingChapter() : state->getChapterNo(), false);
    state->setSceneType(type);
    state->setChapterNo(data->getChapterNo());
    state->setChapterPartNo(0);

    if (slot) {
        saves->storeSlotData(SaveManager::SLOT_CHAPTER | SaveManager::SLOT_CHAPTER_PART | SaveManager::SLOT_SCENE_TYPE |
                             SaveManager::SLOT_SWITCHES | SaveManager::SLOT_COUNTERS);
        saves->storeStoryScene(sceneNo);
        slot->setPlayingGameViewNo(0);
        slot->setPlayingNovelPoint("");
        slot->getItemList().clear();
        if (!saves->writeSaveData()) saves->tellWriteFailed();
    }
    changeNextScene(START_FADE);
}

void TitleScene::giveTitleBack() {
    DialogManager::getInstance()->closeDialog(this);
    showNode(getMainNode()->getChildByName("PanelFadeScreen"), false);
}

void TitleScene::checkChapterUnlock() {
    std::string message;
    bool announced = false;
    bool recorded = false;
    for (const UnlockStep& step : UNLOCK_STEPS) {
        // Read afresh: a step that fires moves the counter on to the next one.
        if (game()->getVerts(UNLOCK_COUNTER_KEY) != step.counter || chapterState(step.chapterKey) != step.state)
            continue;
        game()->setVerts(UNLOCK_COUNTER_KEY, step.counter + 1);
        if (step.messageKey) {
            message = game()->getTextLanguage(step.messageKey, step.message);
            announced = true;
        } else {
            recorded = true;
        }
    }
    if (recorded) {
        SaveManager* saves = SaveManager::getInstance();
        saves->storeSlotData(SaveManager::SLOT_COUNTERS);
        if (!saves->writeSaveData()) saves->tellWriteFailed();
        return;
    }
    if (!announced) return;
    loadChapterSelectLayer();
    playSe("get_evidence");
    DialogManager::getInstance()->createOKDialog(
        this, "", message,
        [this](engine::Ref*, TouchEventType type) {
            if (type != TouchEventType::ENDED) return;
            playSe("ui_ok");
            DialogManager::getInstance()->closeDialog(this);
        },
        DialogManager::DIALOG_THEME_0, ANNOUNCE_SIZE);
}

// --- the back key

void TitleScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::KEY_BACK) return;
    DialogManager* dialogs = DialogManager::getInstance();
    if (dialogs->closeNonConfirmDialog(this)) return;
    // On a phone the back key closes what is open before it asks to leave the game.
    if (Node* chapters = getOpenChapterSelect()) {
        Node* panel = chapters->getChildByName("PanelChapter");
        if (panel->getNumberOfRunningActions() == 0) closeChapterSelect(chapters);
        return;
    }
    const std::string message = game()->getTextLanguage("confirm_exit_game", "ゲームを終了しますか？");
    // Yes ends the game as soon as it is touched; saves are complete files at every moment.
    dialogs->createConfirmDialog(
        this, message,
        [](engine::Ref*, TouchEventType type) {
            if (type == TouchEventType::BEGAN) engine::Director::getInstance().end();
        },
        DialogManager::DIALOG_THEME_0, QUIT_CONFIRM_SIZE);
}
