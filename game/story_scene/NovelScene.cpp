// The story scene's life cycle: layout, header and menu bar, the game menu, the back key, the
// frame update and the common save.
#include "game/story_scene/NovelScene.h"

#include <ctime>

#include "engine/actions/Composites.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transition.h"
#include "engine/scene/View.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/ChapterData.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/front/DialogManager.h"
#include "game/front/GameMenu.h"
#include "game/front/LoadingScene.h"
#include "game/front/TitleScene.h"
#include "game/save/SaveCommonData.h"
#include "game/save/SaveData.h"
#include "game/save/SaveManager.h"
#include "game/story/NovelManager.h"
#include "game/story/SceneData.h"

using engine::ui::TouchEventType;

namespace {

// Sounds the story scene may play before its story names any.
const char* const PRELOADED_SOUNDS[] = {"ui_ok", "ui_cancel", "girl01", "boy01", "kiduki",
                                        "ginen", "hirameki", "bomb", "damage", "damage2"};

void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }

bool isEnd(TouchEventType type) { return type == TouchEventType::ENDED; }

// "Yes" to the back-to-title question. Progress is saved only at the story's save points, never
// on the way out.
void leaveForTitle() {
    // Needs no layer pointer, so the game menu and the title button can share this function as
    // their handler.
    NovelManager::getInstance()->resetNovelSceneData();
    AudioManager::getInstance()->playSe("ui_ok", false);
    AudioManager::getInstance()->stopBgm(NovelScene::TITLE_BGM_FADE, true);
    if (engine::Scene* title = TitleScene::createScene()) {
        engine::Director::getInstance().replaceScene(engine::TransitionFade::create(NovelScene::TITLE_FADE, title));
    }
}

// A button of the menu bar: its localised pictures (normal and pressed share one) and handler.
void wireMenuButton(engine::Node* node, const std::string& key, engine::ui::Widget::TouchCallback handler) {
    // A node missing from the layout or of another type gives null here, so callers may pass a
    // lookup result unchecked.
    auto* button = dynamic_cast<engine::ui::Button*>(node);
    if (!button) return;
    // The key is also the base of the disabled picture's name: "novel_menu_skip" gives
    // "novel_menu_skip_disabled".
    GameManager::getInstance()->setImageLanguage(button, key, key, key + "_disabled", engine::ui::TextureResType::LOCAL);
    button->addTouchEventListener(std::move(handler));
}

}  // namespace

// --- creating

engine::Scene* NovelScene::createScene() { return engine::createSceneWithLayer<NovelScene>(NODE_NAME); }

NovelScene* NovelScene::create() { return engine::createAutoreleased<NovelScene>(); }

void NovelScene::registerSceneFactory() {
    // Both ways into the story, this factory and NovelFrontEnd::prepareNovelScene, must end in
    // asyncLoadScenes, since init leaves the menu bar without handlers.
    const auto prepare = [](NovelScene& layer, const LoadingScene&) { layer.asyncLoadScenes(); };
    LoadingScene::setSceneFactory(LoadingScene::NEXT_SCENE_NOVEL, LoadingScene::layerFactory<NovelScene>(prepare));
}

NovelScene::~NovelScene() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
    // The listeners' callbacks capture this layer, so they must leave the dispatcher before the
    // layer is gone.
    if (_keyListener) dispatcher->removeEventListener(_keyListener.get());
    if (_touchListener) dispatcher->removeEventListener(_touchListener.get());
    // The player keeps a plain pointer to its target: it must not outlive the layout.
    NovelManager* player = NovelManager::getInstance();
    // Cleared only while it is still this layout: a following story scene sets its own target in
    // init, possibly before this one is destroyed, and that target must stay.
    if (_mainNode && player->getTargetNode() == _mainNode.get()) player->setTargetNode(nullptr);
}

engine::Node* NovelScene::getNode(const std::string& path) const {
    // Null before the main node is set as well as for an unknown path, so each caller tests the
    // result.
    return _mainNode ? engine::findNodeByPath(_mainNode.get(), path) : nullptr;
}

engine::Size NovelScene::designSize() {
    const engine::View* view = engine::Director::getInstance().getView();
    // Without a view the director's window size stands in for the design size.
    return view ? view->getDesignResolutionSize() : engine::Director::getInstance().getWinSize();
}

bool NovelScene::isLayout43() {
    const engine::Size design = designSize();
    // Multiplying crosswise avoids a division: 768 × 4 and 1024 × 3 are both 3072, so a 768 × 1024
    // design counts as 4:3.
    return design.width * 4 == design.height * 3;
}

engine::ui::Widget* NovelScene::getWidget(const std::string& path) const {
    return dynamic_cast<engine::ui::Widget*>(getNode(path));
}

bool NovelScene::isDiscussionPart() const {
    // Looks at the scene type alone; callers add the chapter check that fits their case.
    const int type = GameManager::getInstance()->getSceneType();
    return type == SaveData::SCENE_TYPE_NOVEL_SECOND || type == SaveData::SCENE_TYPE_NOVEL_OTHER;
}

// --- life cycle

bool NovelScene::init() {
    if (!engine::Layer::init()) return false;
    GameManager* game = GameManager::getInstance();

    // A missing layout is a content fault; the scene still stands (empty) and can be left.
    engine::Node* layout = engine::LayoutReader::createNode(LAYOUT_FILE);
    if (!layout) {
        engine::warn("story scene: \"%s\" is missing or broken; the story cannot be shown", LAYOUT_FILE);
        layout = engine::Node::create();
        layout->setName(NODE_NAME);
        layout->setContentSize(getContentSize());
    }
    addChild(layout);
    // Must come before the first getNode, which searches below the main node.
    setMainNode(layout);

    if (auto* footer = dynamic_cast<engine::Sprite*>(getNode("PanelAds/SpriteTitle"))) {
        game->setImageLanguage(footer, "footer_text", engine::ui::TextureResType::LOCAL);
    }
    if (auto* title = dynamic_cast<engine::ui::Text*>(getNode("PanelHeader/TextTitle"))) {
        const std::string font = GameSettings::getInstance()->getFontPath();
        // The font is set only when it differs from the one the layout already carries.
        if (title->getFontName() != font) title->setFontName(font);
        if (OrvaneNovel::ChapterData* chapter = game->getChapterData()) title->setString(chapter->getTitle());
    }

    const int chapter = game->getChapterNo();
    // Both conditions are needed: chapter 9 shows the gauge in its second or extra story part, but
    // not in any other scene type.
    const bool lifeGage =
        (chapter == DISCUSSION_CHAPTER_NO || chapter == GameSettings::EX_CHAPTER_NO) && isDiscussionPart();
    viewLifeGage(lifeGage);
    // Drawn without damage, so that opening the scene does not play the burst of a lost heart.
    if (lifeGage) renderLifeGage(false);

    engine::EventDispatcher* dispatcher = engine::Director::getInstance().getEventDispatcher();
    _keyListener = engine::EventListenerKeyboard::create();
    _keyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    // Both listeners are tied to this layer's place in the scene graph; the layer also keeps a
    // reference to each so that the destructor can remove them.
    dispatcher->addEventListenerWithSceneGraphPriority(_keyListener.get(), this);
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    _touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    _touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    _touchListener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);

    NovelManager* player = NovelManager::getInstance();
    // The player gets its target before it loads and starts, so that the story has a node to be
    // shown on.
    player->setTargetNode(layout);
    player->loadFromSaveObject();   // the scene, choices and backlog to resume with
    // Read only after the load above, which brings in the scene number to resume with.
    const int sceneNo = player->getSceneNo();
    // A scene without a file is an empty scene: the player starts with nothing to play.
    player->startNovelEvent(OrvaneNovel::SceneData::create(sceneNo), NovelManager::NOVEL_SCENE, nullptr);
    return true;
}

void NovelScene::asyncLoadScenes() {
    NovelManager* player = NovelManager::getInstance();
    // The player's own loading starts first; the rest of this method dresses and wires the layout.
    // It is meant to run once per layer, as a second run would start another balloon pulse on top
    // of the first.
    player->asyncLoadNovelEvent();
    GameManager* game = GameManager::getInstance();

    if (auto* menuBg = dynamic_cast<engine::Sprite*>(getNode("PanelHeader/SpriteMenuBg"))) {
        game->setImageLanguage(menuBg, "novel_menu_top", engine::ui::TextureResType::LOCAL);
    }
    // The pictures need a real Button, but the handler goes on any widget of that name.
    if (engine::ui::Widget* menu = getWidget("PanelHeader/ButtonMenu")) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(menu)) {
            game->setImageLanguage(button, "novel_header_menu", "novel_header_menu_on", "",
                                   engine::ui::TextureResType::LOCAL);
        }
        menu->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouchButtonMenu(sender, type); });
    }
    wireMenuButton(getNode("PanelMenu/ButtonSkip"), "novel_menu_skip",
                   [this](engine::Ref* sender, TouchEventType type) { onTouchButtonSkip(sender, type); });
    wireMenuButton(getNode("PanelMenu/ButtonLog"), "novel_menu_log",
                   [this](engine::Ref* sender, TouchEventType type) { onTouchButtonLog(sender, type); });

    if (auto* balloon = dynamic_cast<engine::Sprite*>(getNode("PanelMenu/SpriteBalloon"))) {
        game->setImageLanguage(balloon, "novel_life_balloon", engine::ui::TextureResType::LOCAL);
        if (engine::ui::Widget* button = getWidget("PanelMenu/SpriteBalloon/ButtonBalloon")) {
            button->addTouchEventListener([this](engine::Ref*, TouchEventType type) {
                if (isEnd(type)) viewGameOver();
            });
        }
        // One round lasts 1.9 seconds: 1.5 of waiting, 0.2 growing to 1.05 and 0.2 shrinking back
        // to 1.0. Ending at 1.0 keeps the size from drifting over the rounds.
        balloon->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::Wait::create(BALLOON_WAIT), engine::ScaleTo::create(BALLOON_PULSE, 1.05f),
             engine::ScaleTo::create(BALLOON_PULSE, 1.0f)})));
        setLifeBalloonNode(balloon);
    }

    wireMenuButton(getNode("PanelMenu/ButtonEvidence"), "novel_menu_evidence",
                   [this](engine::Ref* sender, TouchEventType type) { onTouchButtonEvidence(sender, type); });
    // Wired like the others but hidden at the start.
    if (engine::Node* evidence = getNode("PanelMenu/ButtonEvidence")) evidence->setVisible(false);

    // Scene 621 has its bars hidden rather than left unwired. The back key tests the menu button's
    // visibility before it opens the game menu.
    if (player->getSceneNo() == NO_MENU_SCENE_NO) {
        if (engine::Node* header = getNode("PanelHeader")) header->setVisible(false);
        if (engine::Node* menu = getNode("PanelMenu")) menu->setVisible(false);
    }
    preloadSound();
    preloadSprite();
}

void NovelScene::preloadSound() {
    AudioManager* audio = AudioManager::getInstance();
    for (const char* name : PRELOADED_SOUNDS) audio->preloadSe(name);
}

void NovelScene::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // The scene can be entered again, for instance when another scene on top of it is closed; the
    // flag keeps the story from starting twice. The base class is still told each time.
    if (_isEndedTransitionDidFinish) return;
    GameManager::getInstance()->sendAnalyticsScreen(_mainNode ? _mainNode->getName() : std::string(NODE_NAME));
    NovelManager::getInstance()->execStartupEvent();
    // Frame updates begin only here, so the opening transition does not count as play time.
    scheduleUpdate();
    renewLifeFromTime();
    _isEndedTransitionDidFinish = true;
}

void NovelScene::update(float dt) {
    // The life step runs before the balloon test below, which therefore sees this frame's hearts.
    recoverLifeTime(dt);
    // Needs both the flag and the dialog node, so nothing is refreshed while only one of them is
    // there.
    if (_isGameOver && _mainNode && _mainNode->getChildByName(GAME_OVER_NAME)) refreshGameOver();
    // Index 2 is the third heart: the balloon shows while the gauge is on and that heart was not
    // last drawn full.
    viewLifeBalloon(_isLifeGage && !_lifeFlags[MAX_LIFE - 1]);
    GameManager* game = GameManager::getInstance();
    // The same frame time goes into the total and into the session's own count, both in seconds.
    game->setPlayTime(game->getPlayTime() + dt);
    game->setSessionPlayTime(game->getSessionPlayTime() + dt);
    // The button press only sets the flag; the recovery itself is done here, at the end of a
    // frame, outside the button's handler.
    if (_isRecoverPending) recoverFromGameOver();
}

// --- touches and keys

bool NovelScene::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    (void)touch;
    (void)event;
    return true;
}

void NovelScene::onKeyReleased(engine::KeyCode key, engine::Event* event) {
    (void)event;
    // Each press does one thing: every step that closes something returns, so the order below
    // decides what goes first. With the backlog open over an evidence file, one press closes the
    // backlog and the next the file.
    if (key != engine::KeyCode::KEY_BACK) return;
    if (_mainNode && _mainNode->getChildByName(BACKLOG_NAME)) {
        playSe("ui_cancel");
        _mainNode->removeChildByName(BACKLOG_NAME);
        return;
    }
    // The settings close; a question (back to the title, skip) waits for its own buttons.
    if (DialogManager::getInstance()->closeNonConfirmDialog(this)) return;
    // Then what a phone player expects: the back key closes what is open, and with nothing open
    // it opens the game menu.
    for (const char* name : BACK_KEY_CLOSES) {
        // These panels are children of this layer, unlike the backlog, which hangs below the main
        // node.
        if (engine::Node* open = getChildByName(name)) {
            playSe("ui_cancel");
            open->removeFromParent();
            return;
        }
    }
    if (closeEvidence()) return;   // the evidence file slides out, as its close button does
    // Only when the menu button could be tapped: not while a skip or a restore holds the menu.
    engine::Node* header = _mainNode ? _mainNode->findDescendant("PanelHeader") : nullptr;
    // A missing main node, header or button ends up as null here, and the key then does nothing.
    auto* menuButton = dynamic_cast<engine::ui::Button*>(header ? header->getChildByName("ButtonMenu") : nullptr);
    if (menuButton && menuButton->isVisibleInScene() && menuButton->isEnabled()) openGameMenu();
}

// --- buttons

void NovelScene::onTouchButtonSkip(engine::Ref* sender, TouchEventType type) {
    (void)sender;
    if (!isEnd(type)) return;
    NovelManager::getInstance()->execSkip();   // asks first
}

void NovelScene::onTouchButtonLog(engine::Ref* sender, TouchEventType type) {
    (void)sender;
    if (!isEnd(type)) return;
    NovelManager::getInstance()->viewBackLog();
}

void NovelScene::onTouchButtonEvidence(engine::Ref* sender, TouchEventType type) {
    (void)sender;
    if (!isEnd(type)) return;
    const bool extra = GameManager::getInstance()->getChapterNo() == GameSettings::EX_CHAPTER_NO;
    // Item 121 opens the file in the extra chapter, 101 elsewhere. The player need not hold that
    // item: viewEvidence then falls back to the first held one of its group.
    viewEvidence(extra ? EX_EVIDENCE_FIRST_ITEM : EVIDENCE_FIRST_ITEM);
}

void NovelScene::onTouchButtonMenu(engine::Ref* sender, TouchEventType type) {
    (void)sender;
    if (!isEnd(type)) return;
    openGameMenu();
}

void NovelScene::openGameMenu() {
    GameMenu::Options options;
    options.helpKey = "menu_help_discussion";
    options.helpText = "議論方法";
    // Narrower than the life gauge's condition in init: the extra chapter has the gauge but gets
    // no help entry.
    options.helpVisible = GameManager::getInstance()->getChapterNo() == DISCUSSION_CHAPTER_NO && isDiscussionPart();
    // Tutorial 0 is the help page, which never runs a callback, so null is enough.
    options.onHelp = [this] { execTutorial(0, nullptr); };
    options.onBackToTitle = leaveForTitle;
    options.questionSize = engine::Size(CONFIRM_WIDTH, CONFIRM_HEIGHT);
    GameMenu::open(this, options);
}

void NovelScene::onTouchButtonTitle(engine::Ref* sender, TouchEventType type) {
    (void)sender;
    if (!isEnd(type)) return;
    // Same question size and same handler as in the game menu, so both ways to the title behave
    // alike.
    GameMenu::askBackToTitle(this, engine::Size(CONFIRM_WIDTH, CONFIRM_HEIGHT), leaveForTitle);
}

void NovelScene::onTouchButtonMessageHide(bool visible) {
    // Acts only while a debate is on view; the zero fade time switches the panel at once with the
    // message.
    if (_isViewArgument) viewArgumentLayer(visible, 0.0f);
}

// --- saving

void NovelScene::saveCommon() {
    SaveManager* saves = SaveManager::getInstance();
    // The flags are combined so that one call stores progress, life and recover time. This must
    // come before the write, which would otherwise put older values on disk.
    saves->storeCommonData(SaveManager::COMMON_PROGRESS | SaveManager::COMMON_LIFE | SaveManager::COMMON_RECOVER_TIME);
    // A failed write is told to the player, and the story goes on.
    if (!saves->writeCommonData()) saves->tellWriteFailed();
}
