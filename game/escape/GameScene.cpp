// The escape scene's life cycle: layout, header and footer, the first view, the story player's
// target, the in-game menu, the frame update and the way back to the title.
#include "game/escape/GameScene.h"

#include "engine/actions/Composites.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/ChapterData.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/escape/ItemManager.h"
#include "game/front/DialogManager.h"
#include "game/front/GameMenu.h"
#include "game/front/LoadingScene.h"
#include "game/save/SaveData.h"
#include "game/save/SaveManager.h"
#include "game/story/NovelManager.h"

using engine::ui::TouchEventType;

namespace {

const char* const PRELOADED_SOUNDS[] = {"ui_ok",  "ui_cancel", "ui_move",  "get_item", "girl01", "boy01",
                                        "kiduki", "ginen",     "hirameki", "bomb",     "damage", "damage2"};

// The chapter whose escape hands out three items on its first entry (switch 510 marks it).
constexpr int GIFT_CHAPTER_NO = 5;
// Set once the gifts are handed out and tested before giving them, so entering the chapter's
// escape again with the switch on gives nothing twice.
constexpr int GIFT_SWITCH = 510;
const int GIFT_ITEMS[] = {82, 83, 84};

void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }

// Buttons act on the ENDED phase alone, so one press runs its action once and the other phases of
// the same touch are ignored.
bool isEnd(TouchEventType type) { return type == TouchEventType::ENDED; }

}  // namespace

// --- creating

engine::Scene* GameScene::createScene() { return engine::createSceneWithLayer<GameScene>(NODE_NAME); }

GameScene* GameScene::create() { return engine::createAutoreleased<GameScene>(); }

// Hands the loading scene a factory with a prepare step. That step needs a layer whose init has
// run, because asyncLoadScenes reads the hint story and the view data that init loads.
void GameScene::registerSceneFactory() {
    const auto prepare = [](GameScene& layer, const LoadingScene& loading) {
        // Copied before the scene has finished entering, because onEnterTransitionDidFinish
        // chooses between the title card and immediate play by this flag.
        layer.setSkipTitle(loading.getGameStageLogoSkip());
        layer.asyncLoadScenes();
    };
    LoadingScene::setSceneFactory(LoadingScene::NEXT_SCENE_GAME, LoadingScene::layerFactory<GameScene>(prepare));
}

GameScene::~GameScene() {
    setPuzzleTouchListener(nullptr);
    // The listener's callback holds a plain pointer to this scene, so it has to leave the
    // dispatcher before the scene is gone.
    if (_keyListener) engine::Director::getInstance().getEventDispatcher()->removeEventListener(_keyListener.get());
    // The player keeps a plain pointer to its target: it must not outlive the layout.
    NovelManager* player = NovelManager::getInstance();
    // Cleared only while the player still points at this layout. A scene that has already set its
    // own target during the change keeps it.
    if (_mainNode && player->getTargetNode() == _mainNode.get()) {
        player->resetNovelSceneData();
        player->setTargetNode(nullptr);
    }
}

// Callers pass the result through dynamic_cast or test it for null, so a part absent from the
// layout, or of another type, merely skips its own setup.
engine::Node* GameScene::getNode(const std::string& path) const {
    return _mainNode ? engine::findNodeByPath(_mainNode.get(), path) : nullptr;
}

engine::Node* GameScene::getViewNode(const std::string& path) const {
    return _viewLayer ? engine::findNodeByPath(_viewLayer.get(), path) : nullptr;
}

// --- life cycle

bool GameScene::init() {
    if (!engine::Layer::init()) return false;
    GameManager* game = GameManager::getInstance();

    engine::Node* layout = engine::LayoutReader::createNode(LAYOUT_FILE);
    if (!layout) {
        // An empty node of the scene's size stands in for the layout. MainNode is then never null
        // in the steps below, and their lookups find nothing and are skipped.
        engine::warn("escape scene: \"%s\" is missing or broken; the room cannot be shown", LAYOUT_FILE);
        layout = engine::Node::create();
        layout->setContentSize(getContentSize());
    }
    // The story player finds this scene by its root's name.
    layout->setName(NODE_NAME);
    addChild(layout);
    // The scene tree and this reference both hold the layout, which lets the destructor still
    // compare it with the player's target.
    setMainNode(layout);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(SHEET_FILE);

    const SaveData* slot = SaveManager::getInstance()->getSaveData();
    // With no slot, or one last saved in another kind of scene, both records are written at once,
    // so the save points at the escape from its start.
    if (!slot || slot->getEndSceneType() != SaveData::SCENE_TYPE_GAME) saveGameStatus(false, false);

    if (auto* footer = dynamic_cast<engine::Sprite*>(getNode("PanelAds/SpriteTitle"))) {
        game->setImageLanguage(footer, "footer_text", engine::ui::TextureResType::LOCAL);
    }
    if (auto* title = dynamic_cast<engine::ui::Text*>(getNode("PanelHeader/TextTitle"))) {
        const std::string font = GameSettings::getInstance()->getFontPath();
        if (title->getFontName() != font) title->setFontName(font);
        if (OrvaneNovel::ChapterData* chapter = game->getChapterData()) title->setString(chapter->getTitle());
    }
    if (auto* menuBg = dynamic_cast<engine::Sprite*>(getNode("PanelHeader/SpriteMenuBg"))) {
        game->setImageLanguage(menuBg, "novel_menu_top", engine::ui::TextureResType::LOCAL);
    }

    // The result is not needed here: asyncLoadScenes hides the hint button when no hint story was
    // read.
    readHintData();
    // Builds the first view without a transition. If that leaves no view data, init still succeeds
    // and onEnterTransitionDidFinish tells the player and goes back.
    changeGameView(NONE, engine::Rect());
    // The countdown shows in the header of the timed chapters only.
    if (auto* count = dynamic_cast<engine::Sprite*>(getNode("PanelHeader/SpriteCountBg"))) {
        count->setVisible(isTimedChapter());
        if (isTimedChapter()) game->setImageLanguage(count, "game_header_count", engine::ui::TextureResType::LOCAL);
    }
    viewCountdown();

    const OrvaneNovel::ChapterData* chapter = game->getChapterData();
    if (chapter && chapter->getChapterNo() == GIFT_CHAPTER_NO && !game->getSW(GIFT_SWITCH)) {
        // Given without a refresh, since createItemListLayer builds the list only further down.
        for (int no : GIFT_ITEMS) getPlayerItem(no, -1, 1, false);
        game->setSW(GIFT_SWITCH, true);
    }

    game->setSelectedItemNo(0);
    createItemListLayer();
    // The memo is emptied first and then refilled from the slot without animation, so pages from
    // an earlier play do not stay. This has to happen in init, because asyncLoadScenes shows the
    // memo button by whether the list is empty.
    game->resetPlayerMemo();
    if (slot) {
        for (int no : slot->getMemoList()) getPlayerMemo(no, false);
    }

    NovelManager::getInstance()->setTargetNode(layout);
    // Events stay locked until the scene has finished entering; with the title skipped,
    // onEnterTransitionDidFinish unlocks them.
    setEscapeEventEnable(false, true, true);

    _keyListener = engine::EventListenerKeyboard::create();
    _keyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::KEY_BACK) onBackKey();
    };
    engine::Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keyListener.get(),
                                                                                                 this);
    return true;
}

void GameScene::onBackKey() {
    // What a phone player expects: the back key closes what is open, one thing a press, and with
    // nothing open it opens the menu. A question, the exchange and a story over the room wait
    // for their own answers.
    if (DialogManager::getInstance()->closeNonConfirmDialog(this)) return;
    // The menu and the tutorial are children of the scene itself, while the exchange screen sits
    // under MainNode, hence the different lookups here and below.
    if (engine::Node* menu = getChildByName(MENU_NAME)) {
        playSe("ui_cancel");
        menu->removeFromParent();
        return;
    }
    if (!_transitionEnd || _sceneMode == SCENE_NOVEL || getChildByName(TUTORIAL_NAME)) return;
    if (_mainNode && _mainNode->getChildByName(EXCHANGE_NAME)) return;
    if (_detailViewType != 0) {
        // A press during the animation is used up: it neither closes the view twice nor falls
        // through to open the menu.
        if (!isViewAnimating()) closeDetailView(DETAIL_TIME, true);
        return;
    }
    openGameMenu();
}

void GameScene::asyncLoadScenes() {
    if (engine::Node* message = getNode("PanelMain/PanelMessage")) message->setVisible(false);
    if (auto* list = dynamic_cast<engine::ui::ListView*>(getNode("PanelItems/ListViewItem"))) {
        list->setScrollBarEnabled(false);
    }
    if (auto* menu = dynamic_cast<engine::ui::Widget*>(getNode("PanelHeader/ButtonMenu"))) {
        menu->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchMenu(sender, type); });
    }
    // The memo and hint buttons show only with something behind them.
    if (auto* memo = dynamic_cast<engine::ui::Widget*>(getNode("PanelExt/ButtonMemo"))) {
        // The listener is attached even when the button starts hidden, so showing it later is
        // enough to make it work.
        memo->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchMemo(sender, type); });
        memo->setVisible(!GameManager::getInstance()->getMemoList().empty());
    }
    if (auto* hint = dynamic_cast<engine::ui::Widget*>(getNode("PanelExt/ButtonHint"))) {
        hint->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchHint(sender, type); });
        hint->setVisible(_hintEvent && _hintEvent->getEventCount() > 0);
    }
    AudioManager* audio = AudioManager::getInstance();
    for (const char* name : PRELOADED_SOUNDS) audio->preloadSe(name);
    if (_viewData && !_viewData->getBgmName().empty()) audio->preloadBgm(_viewData->getBgmName());
}

void GameScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // The missing-view and title-card branches set this flag, so a repeated call neither asks
    // again nor replays the card.
    if (_isEndedTransitionDidFinish) return;
    if (!_viewData) {
        // Without its first view the chapter cannot be played: say so and go back.
        _isEndedTransitionDidFinish = true;
        GameManager* game = GameManager::getInstance();
        const std::string message =
            game->getTextLanguage("escape_view_missing", "この部屋を表示できません。\nタイトルに戻ります。");
        DialogManager::getInstance()->createOKDialog(
            this, "", message,
            [this](engine::Ref*, TouchEventType type) {
                if (!isEnd(type)) return;
                playSe("ui_ok");
                // The fade to the loading scene takes 1.5 seconds with the dialog still on screen;
                // a second tap in that time would start another change.
                DialogManager::getInstance()->setEnableButton(this, "ButtonOK", false);
                returnToTitle();
            },
            DialogManager::DIALOG_THEME_0, engine::Size(CONFIRM_WIDTH, CONFIRM_HEIGHT));
        return;
    }
    if (_skipTitle) {
        scheduleUpdate();
        playBgm();
        // The menu button and the back key's later steps wait for this flag, so it is set as play
        // begins.
        _transitionEnd = true;
        setEscapeEventEnable(true, true, true);
        _skipTitle = false;
        // A first view that moves on only by its reserved event must not strand the player.
        execReservedEvent();
        return;
    }
    GameManager::getInstance()->sendAnalyticsScreen(_mainNode ? _mainNode->getName() : std::string(NODE_NAME));
    // Events stay locked and the transition flag stays false going into the title card, so the
    // menu cannot open before it.
    setEscapeEventEnable(false, true, true);
    scheduleUpdate();
    viewAvantTitle();
    _isEndedTransitionDidFinish = true;
}

// Runs only once onEnterTransitionDidFinish has scheduled it, so loading and the entering fade
// count towards neither play time.
void GameScene::update(float dt) {
    GameManager* game = GameManager::getInstance();
    game->setPlayTime(game->getPlayTime() + dt);
    game->setSessionPlayTime(game->getSessionPlayTime() + dt);
    runPendingHint();
}

// --- the in-game menu

void GameScene::onTouchMenu(engine::Ref* sender, TouchEventType type) {
    (void)sender;
    // openGameMenu makes no such test itself, so each caller has to; onBackKey does it too.
    if (!isEnd(type) || !_transitionEnd) return;
    openGameMenu();
}

void GameScene::openGameMenu() {
    GameMenu::Options options;
    options.helpKey = "menu_help_game";
    options.helpText = "遊び方";
    options.onHelp = [this] { execTutorial(0, nullptr); };
    options.onBackToTitle = [this] { returnToTitle(); };
    options.questionSize = engine::Size(CONFIRM_WIDTH, CONFIRM_HEIGHT);
    options.zOrder = MENU_Z_ORDER;  // above the room's overlays
    GameMenu::open(this, options);
}

void GameScene::returnToTitle() {
    NovelManager::getInstance()->resetNovelSceneData();
    // The music fades in 0.5 seconds against 1.5 for the picture, so it is silent a third of the
    // way through.
    AudioManager::getInstance()->pauseBgm(TITLE_BGM_FADE);
    engine::Scene* scene = LoadingScene::createScene();
    // createScene returns the wrapping scene, so the loading layer is looked up by name; without
    // it the current scene is not replaced.
    auto* loading = scene ? dynamic_cast<LoadingScene*>(scene->getChildByName(LoadingScene::NODE_NAME)) : nullptr;
    if (!loading) return;
    loading->setNextSceneType(LoadingScene::NEXT_SCENE_TITLE);
    loading->setupScene();
    engine::Director::getInstance().replaceScene(engine::TransitionFade::create(TITLE_FADE, scene));
}
