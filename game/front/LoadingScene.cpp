// The loading scene: the badge, building and preparing the next scene, the closing animation.
#include "game/front/LoadingScene.h"

#include <map>
#include <utility>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/front/DialogManager.h"
#include "game/front/TitleScene.h"

using engine::Node;

namespace {

// The ring of the "saved" badge: a long turn, then a turn while it shrinks and fades.
constexpr float SAVED_FIRST_TURN = 450.0f;  // degrees
// Both stages turn at the same speed, 450 / 1.25 = 360 and 360 / 1.0 = 360 degrees a second, so
// the ring shows no jerk where they join. Change an angle together with its time.
constexpr float SAVED_FIRST_TIME = 1.25f;   // seconds
constexpr float SAVED_SECOND_TURN = 360.0f;
constexpr float SAVED_SECOND_TIME = 1.0f;
constexpr float SAVED_VANISH_TIME = 0.5f;
// The text outlasts the ring: the ring is gone at 1.25 + 0.5 = 1.75 s, while the text starts to
// fade at 1.5 s and is gone at 2.0 s.
constexpr float SAVED_TEXT_WAIT = 1.5f;
constexpr float SAVED_TEXT_FADE = 0.5f;

// The closing animation: a pause, then the spinner and text start to fade and, a second after
// that start, the move on begins (1.75 s after the close began).
constexpr float CLOSE_WAIT = 0.75f;  // seconds
constexpr float CLOSE_FADE = 0.5f;
// Counted from the start of the fade, not its end, so 1.0 - 0.5 = 0.5 s passes with the spinner
// and text already gone.
constexpr float CLOSE_HOLD = 1.0f;

const engine::Size NO_SCENE_NOTICE_SIZE(540.0f, 300.0f);

const char* const SPINNER_PATH = "PanelLoading/SpriteLoadingCircle";
const char* const LOADING_TEXT_PATH = "PanelLoading/TextLoading";

std::map<int, LoadingScene::SceneFactory> builtInFactories() {
    const auto prepare = [](TitleScene& layer, const LoadingScene&) { layer.asyncLoadScenes(); };
    return {{LoadingScene::NEXT_SCENE_TITLE, LoadingScene::layerFactory<TitleScene>(prepare)}};
}

// The table is built on the first call, so a scene may register its factory even from a static
// initialiser in another file.
std::map<int, LoadingScene::SceneFactory>& factories() {
    static std::map<int, LoadingScene::SceneFactory> table = builtInFactories();
    return table;
}

// What the warning calls a scene type nobody has registered.
const char* sceneDescription(int type) {
    // Null for a type without a description, such as NEXT_SCENE_NONE; createNextScene then logs
    // the number instead.
    switch (type) {
        case LoadingScene::NEXT_SCENE_NOVEL:
            return "the story scene";
        case LoadingScene::NEXT_SCENE_GAME:
            return "the escape scene";
        case LoadingScene::NEXT_SCENE_TITLE:
            return "the title scene";
        default:
            return nullptr;
    }
}

Node* childAt(Node* root, const char* path) { return root ? engine::findNodeByPath(root, path) : nullptr; }

}  // namespace

// The scene comes back empty when the layer fails to build, so a caller has to look the layer up
// by NODE_NAME and check it, as TitleScene::changeNextScene does.
engine::Scene* LoadingScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    LoadingScene* layer = create();
    if (layer) scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create() { return engine::createAutoreleased<LoadingScene>(); }

void LoadingScene::setSceneFactory(NextSceneType type, SceneFactory factory) {
    // Storing an entry without `create` would break createNextScene, which calls the function of
    // any entry it finds without testing it.
    if (!factory.create) {
        factories().erase(type);
        return;
    }
    factories()[type] = std::move(factory);
}

// Assigning the whole table also undoes a replacement of the title's own factory.
void LoadingScene::clearSceneFactories() { factories() = builtInFactories(); }

LoadingScene::~LoadingScene() = default;

bool LoadingScene::init() {
    if (!Layer::init()) return false;
    setName(NODE_NAME);
    Node* root = engine::LayoutReader::createNode(LAYOUT_FILE);
    if (!root) {
        // Without its layout the scene still builds and moves on; only the pictures are missing.
        engine::warn("%s: the loading scene has no layout", LAYOUT_FILE);
        // The empty node keeps getMainNode() non-null, which setupScene relies on; the lookups
        // below then simply find nothing.
        root = Node::create();
    }
    addChild(root);
    setMainNode(root);

    if (Node* spinner = childAt(root, SPINNER_PATH)) {
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0, SPIN_SPEED)));
    }
    if (auto* text = dynamic_cast<engine::ui::Text*>(childAt(root, LOADING_TEXT_PATH))) {
        GameManager::getInstance()->setTextLanguage(text, "loading", "");
    }
    // Hidden until setupScene finds that a save was made.
    if (Node* badge = root->getChildByName("PanelSaved")) badge->setVisible(false);
    // Without the per-frame update nothing would start the closing animation, and the scene would
    // never move on.
    scheduleUpdate();
    return true;
}

void LoadingScene::setupScene() {
    if (!_isSaved) return;
    Node* badge = getMainNode()->getChildByName("PanelSaved");
    if (!badge) return;
    badge->setVisible(true);
    if (Node* ring = badge->getChildByName("SpriteSavedCircle")) {
        // The first stage's wait is as long as its turn and adds no time. In the second, the fade
        // and shrink end after 0.5 s, so the rest of the one-second turn is not seen.
        ring->runAction(engine::Sequence::create({
            engine::Parallel::create(
                {engine::RotateBy::create(SAVED_FIRST_TIME, SAVED_FIRST_TURN), engine::Wait::create(SAVED_FIRST_TIME)}),
            engine::Parallel::create({engine::RotateBy::create(SAVED_SECOND_TIME, SAVED_SECOND_TURN),
                                      engine::FadeOut::create(SAVED_VANISH_TIME),
                                      engine::ScaleTo::create(SAVED_VANISH_TIME, 0.0f)}),
        }));
    }
    if (auto* text = dynamic_cast<engine::ui::Text*>(badge->getChildByName("TextSaved"))) {
        GameManager::getInstance()->setTextLanguage(text, "saved", "");
        text->runAction(engine::Sequence::create(
            {engine::Wait::create(SAVED_TEXT_WAIT), engine::FadeOut::create(SAVED_TEXT_FADE)}));
    }
}

void LoadingScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // A repeated call would build another scene and drop the one already held.
    if (_isEndedTransitionDidFinish) return;
    // The next scene is built only now, with the spinner on screen, within this one frame.
    setNextSceneObj(createNextScene());
    // Set before the result is checked, so a failed build is not tried again by a later call
    // either.
    _isEndedTransitionDidFinish = true;
    if (!_nextSceneObj) {
        // Nowhere to go (a saved part this build cannot play, or a scene that did not build):
        // the player is told, and the title comes back.
        tellNoNextScene();
        // _isEndLoadScene stays false here, which holds update() back until the player's OK
        // reaches backToTitle.
        return;
    }
    // The factory's `prepare` runs inside this call, so the flag below is raised only after it has
    // returned.
    asyncLoadScene(_nextSceneObj.get());
    _isEndLoadScene = true;
}

void LoadingScene::tellNoNextScene() {
    GameManager* game = GameManager::getInstance();
    const std::string message = game->getTextLanguage(
        "loading_no_next_scene", "この続きはまだ遊べません。\nタイトルに戻ります。");
    DialogManager::getInstance()->createOKDialog(
        this, "", message,
        [this](engine::Ref*, engine::ui::TouchEventType type) {
            if (type != engine::ui::TouchEventType::ENDED) return;
            AudioManager::getInstance()->playSe("ui_ok", false);
            DialogManager::getInstance()->closeDialog(this);
            backToTitle();
        },
        DialogManager::DIALOG_THEME_0, NO_SCENE_NOTICE_SIZE);
}

void LoadingScene::backToTitle() {
    if (_isEndLoadScene) return;  // a second tap while the dialog closes
    // The type has to change first: createNextScene and asyncLoadScene both look up the factory by
    // it, and the old type would fail again.
    setNextSceneType(NEXT_SCENE_TITLE);
    setNextSceneObj(createNextScene());
    if (!_nextSceneObj) return;
    asyncLoadScene(_nextSceneObj.get());
    _isEndLoadScene = true;  // the next frame starts the closing animation
}

void LoadingScene::update(float dt) {
    Layer::update(dt);
    // _isViewNextButton serves as the latch for "closing has begun". Without it every later frame
    // would start another closing sequence.
    if (!_isViewNextButton && _isEndLoadScene) {
        endLoadingAnimation();
        _isViewNextButton = true;
    }
}

// Only builds and returns the scene. It is autoreleased, so the caller must hand it to
// setNextSceneObj to keep it past this frame.
engine::Scene* LoadingScene::createNextScene() {
    const auto found = factories().find(_nextSceneType);
    if (found == factories().end()) {
        if (const char* what = sceneDescription(_nextSceneType)) {
            engine::warn("loading scene: %s is not built yet; back to the title", what);
        } else {
            engine::warn("loading scene: next scene type %d names no scene; back to the title",
                         static_cast<int>(_nextSceneType));
        }
        return nullptr;
    }
    engine::Scene* scene = found->second.create();
    if (!scene)
        engine::warn("loading scene: the next scene (type %d) could not be built", static_cast<int>(_nextSceneType));
    return scene;
}

// The factory is chosen by the current _nextSceneType, not by the scene itself, so `scene` must
// have been built under that same type.
void LoadingScene::asyncLoadScene(engine::Scene* scene) {
    if (!scene) return;
    const auto found = factories().find(_nextSceneType);
    if (found != factories().end() && found->second.prepare) found->second.prepare(scene, *this);
}

void LoadingScene::endLoadingAnimation() {
    Node* spinner = childAt(getMainNode(), SPINNER_PATH);
    Node* text = childAt(getMainNode(), LOADING_TEXT_PATH);
    // A layout without the spinner or its text still moves on, after the same pause.
    engine::RefPtr<Node> heldSpinner(spinner);
    // The callbacks below run up to 1.75 s later; their copies of these references keep both nodes
    // alive until then, even if something takes them off the layout.
    engine::RefPtr<Node> heldText(text);
    // The fades run on the nodes themselves, so the sequence goes straight on to its hold: fade
    // from 0.75 s to 1.25 s, move on at 0.75 + 1.0 = 1.75 s.
    runAction(engine::Sequence::create({
        engine::Wait::create(CLOSE_WAIT),
        engine::CallFunc::create([heldSpinner, heldText] {
            if (heldSpinner) {
                heldSpinner->runAction(engine::Parallel::create(
                    {engine::FadeOut::create(CLOSE_FADE), engine::ScaleTo::create(CLOSE_FADE, 0.0f)}));
            }
            if (heldText) heldText->runAction(engine::FadeOut::create(CLOSE_FADE));
        }),
        engine::Wait::create(CLOSE_HOLD),
        engine::CallFunc::create([this, heldSpinner, heldText] {
            if (heldSpinner) heldSpinner->removeFromParent();
            if (heldText) heldText->removeFromParent();
            moveToNextScene();
        }),
    }));
}

// _nextSceneObj has held the scene since it was built, through all the frames of the closing
// animation.
void LoadingScene::moveToNextScene() {
    if (!_nextSceneObj) return;
    if (auto* transition = engine::TransitionFade::create(MOVE_FADE, _nextSceneObj.get())) {
        engine::Director::getInstance().replaceScene(transition);
    }
}
