// What the player draws over every story: the fade, screen, flash and loading overlays, the
// saving and loading indicators, the ending credits and the story scene's menu switches.
#include <cstdio>
#include <iterator>
#include <vector>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/story/NovelManager.h"

using OrvaneNovel::EventData;

// Registers the "ending" command and draws what lies over a story. The overlay getters share
// getOverlay, which finds a tinted sprite in its panel or builds a transparent one, so callers
// just fade what they get. The indicators hang below _targetNode under fixed names: a view call
// makes them and starts the turn, and the matching end call finds them by name, fades them and
// removes them. execEnding must attach the credits layout before it asks getEndingAction for the
// steps, since those look the panels up in the node tree. The menu switches at the end act in the
// story scene alone and depend on _isSkip.
const NovelManager::Command NovelManager::OVERLAY_COMMANDS[] = {
    {"ending", &NovelManager::execEnding},
};
const std::size_t NovelManager::OVERLAY_COMMAND_COUNT = std::size(OVERLAY_COMMANDS);

namespace {

// The names tie the view and end calls together: makeIndicator gives them to direct children of
// the root, and the end calls look them up there.
const char SAVING_CIRCLE[] = "SavingCircle";
const char SAVING_TEXT[] = "SavingText";
const char LOADING_CIRCLE[] = "LoadingCircle";
const char LOADING_TEXT[] = "LoadingText";
const char CIRCLE_FRAME[] = "images/parts/common/saving_circle.png";
const char ENDING_LAYOUT[] = "layers/EndingLayer.csb";
// Also a step of the path in getEndingAction; change both together, or the credit panels are not
// found.
const char ENDING_ROOT[] = "EndingLayer";

// On a screen 640 wide the saving indicator is centred at 70 and the loading one at 570.
constexpr float INDICATOR_X = 70.0f;  // from the left (saving) or right (loading) edge
constexpr float INDICATOR_CIRCLE_Y = 420.0f;
constexpr float INDICATOR_TEXT_Y = 360.0f;
constexpr float INDICATOR_GAP = 8.0f;  // between the message window's top and a lifted text
constexpr float INDICATOR_FONT_SIZE = 20.0f;
constexpr float INDICATOR_SCALE = 0.75f;
constexpr float INDICATOR_FADE = 0.5f;  // seconds
constexpr int CREDIT_PANELS = 5;        // "PanelCredit0" to "PanelCredit4"
constexpr float CREDIT_FADE = 2.0f;     // seconds
constexpr float CREDIT_STAY = 7.0f;
constexpr float CREDIT_REST = 2.0f;
// Must equal a panel's fade in, stay, fade out and rest: 2 + 7 + 2 + 2 = 13. If shorter, the next
// panel would start before the last one is done.
constexpr float CREDIT_TIME = 13.0f;  // from one panel to the next
constexpr float ENDING_Y_OFFSET = 90.0f;

const char* const MENU_BUTTONS[] = {"ButtonConfig", "ButtonSkip", "ButtonLog", "ButtonTitle", "ButtonEvidence"};

// The alpha of the ARGB value is dropped, so it has no effect on the tint.
engine::Color3B rgbOf(const std::string& argb) { return Converter::fromARGB(argb).rgb(); }

// The frame comes from the scene's sheet; without the sheet the picture of the same name is used.
engine::Sprite* makeCircle(const std::string& color) {
    engine::Sprite* circle = engine::SpriteFrameCache::getInstance().hasSpriteFrame(CIRCLE_FRAME)
                                 ? engine::Sprite::createWithSpriteFrameName(CIRCLE_FRAME)
                                 : engine::Sprite::create(CIRCLE_FRAME);
    circle->setColor(rgbOf(color));
    circle->setScale(INDICATOR_SCALE);
    return circle;
}

engine::Label* makeIndicatorText(const std::string& text) {
    engine::Label* label =
        engine::Label::createWithTTF(text, GameSettings::getInstance()->getFontPath(), INDICATOR_FONT_SIZE);
    label->enableShadow(engine::Color4B::BLACK, engine::Size(2, -2));
    return label;
}

// How far the indicator must rise to stand clear of the message window: the window's panel
// (name plate included) reaches above the text's usual place in the phone layout, and the text
// would be drawn over the plate, white on its light picture. 0 when the window lies elsewhere.
float liftOverMessage(engine::Node* root, const engine::Node* label) {
    const engine::Node* message = engine::findNodeByPath(root, "PanelMain/PanelMessage");
    if (!message || !label) return 0.0f;
    const engine::Rect box = message->getBoundingBox();
    const engine::Node* parent = message->getParent();
    // The box is in the coordinates of the window's parent, while the indicator is placed in the
    // root's. Subtracting the root's own world height brings the two together, which holds while
    // the root is not scaled or turned.
    const float bottom = parent ? parent->convertToWorldSpace(box.origin).y - root->convertToWorldSpace(engine::Vec2()).y
                                : box.origin.y;
    const float top = bottom + box.size.height;
    const float textHalf = label->getContentSize().height / 2;
    const float textBottom = INDICATOR_TEXT_Y - textHalf;
    // No lift when the text already starts above the window, or when the whole window lies at or
    // above the circle's centre. Example: a text 24 high has its bottom at 348; with a window from
    // 0 to 400 the lift is 400 + 8 - 348 = 60, which puts the text's bottom at 408.
    if (textBottom >= top || INDICATOR_CIRCLE_Y <= bottom) return 0.0f;
    return top + INDICATOR_GAP - textBottom;
}

// The circle and its text below the root, made when missing, anchored and placed.
void makeIndicator(engine::Node* root, const char* circleName, const char* textName, const std::string& color,
                   const std::string& text, float x) {
    // A circle or text that is already there keeps its colour and wording; just its anchor and
    // place are set again.
    engine::Node* circle = root->getChildByName(circleName);
    if (!circle) {
        circle = makeCircle(color);
        circle->setName(circleName);
        root->addChild(circle);
    }
    engine::Node* label = root->getChildByName(textName);
    if (!label) {
        label = makeIndicatorText(text);
        label->setName(textName);
        root->addChild(label);
    }
    // Measured once the label exists, because its height counts. Both nodes rise by the same lift
    // and so stay 60 apart.
    const float lift = liftOverMessage(root, label);
    circle->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    circle->setPosition(x, INDICATOR_CIRCLE_Y + lift);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(x, INDICATOR_TEXT_Y + lift);
}

// One full turn a second, without end: it runs until the circle's actions are stopped, as
// removeIndicator does.
engine::Action* turnForever() { return engine::RepeatForever::create(engine::RotateBy::create(1.0, 360.0f)); }

// The indicator's end: the circle fades and shrinks, the text fades, then both go.
engine::Action* fadeIndicator(const engine::RefPtr<engine::Node>& circle, const engine::RefPtr<engine::Node>& text) {
    // The call starts the fades on the two nodes and ends at once, so the sequence around it must
    // wait INDICATOR_FADE before removeIndicator, or the nodes would vanish unfaded. The captured
    // references keep both nodes alive until then.
    return engine::CallFunc::create([circle, text]() {
        circle->runAction(engine::Parallel::create(
            {engine::FadeOut::create(INDICATOR_FADE), engine::ScaleTo::create(INDICATOR_FADE, 0.0f)}));
        text->runAction(engine::FadeOut::create(INDICATOR_FADE));
    });
}

engine::Action* removeIndicator(const engine::RefPtr<engine::Node>& circle, const engine::RefPtr<engine::Node>& text) {
    return engine::CallFunc::create([circle, text]() {
        circle->stopAllActions();
        text->stopAllActions();
        circle->removeFromParentAndCleanup(true);
        text->removeFromParentAndCleanup(true);
    });
}

}  // namespace

// --- overlays

engine::Sprite* NovelManager::getOverlay(const std::string& panelPath, const char* name, const engine::Color3B& color) {
    engine::Node* panel = getNode(panelPath);
    LQ_ASSERT(panel && "the story layout lacks an overlay panel");
    if (!panel) return nullptr;
    // An existing overlay comes back as it is, with its present colour, opacity and running
    // actions; the color argument counts at creation alone.
    if (auto* overlay = dynamic_cast<engine::Sprite*>(panel->getChildByName(name))) return overlay;
    panel->removeAllChildren();
    const engine::Size size = panel->getContentSize();
    // A white texture shows exactly the colour it is tinted with. The size is the panel's at this
    // moment and does not follow later changes.
    engine::Sprite* overlay = engine::Sprite::createWithTexture(engine::TextureCache::getInstance().getWhiteTexture(),
                                                                engine::Rect(0, 0, size.width, size.height));
    overlay->setName(name);
    overlay->setAnchorPoint(engine::Vec2(0, 0));
    overlay->setColor(color);
    // Starts transparent, so fetching an overlay does not by itself cover the story.
    overlay->setOpacity(0);
    panel->addChild(overlay);
    return overlay;
}

// The panel and sprite names here and in getFadeSprite are repeated as paths in SKIPPED_OVERLAYS,
// by which a skip completes their fades; keep them in step.
engine::Sprite* NovelManager::getScreenSprite() {
    return getOverlay("PanelMain/PanelEffectScreen", "SpriteScreen", engine::Color3B::WHITE);
}

engine::Sprite* NovelManager::getFadeSprite() {
    return getOverlay("PanelMain/PanelFadeScreen", "SpriteFade", engine::Color3B::BLACK);
}

// Not among SKIPPED_OVERLAYS, so a confirmed skip leaves a running flash alone.
engine::Sprite* NovelManager::getFlashSprite() {
    return getOverlay("PanelMain/PanelFlashScreen", "SpriteFlash", engine::Color3B::WHITE);
}

// Has the same sprite name as the fade overlay and differs by its panel. _overlayTargetColors is
// keyed by sprite name alone, so an entry stored for one would also stand for the other.
engine::Sprite* NovelManager::getLoadingSprite() { return getOverlay("PanelLoading", "SpriteFade", _loadingColor); }

// --- the saving and loading indicators

bool NovelManager::viewSavingAnimation() {
    if (!_targetNode) return false;
    const std::string text = GameManager::getInstance()->getTextLanguage("saving", "保存中...");
    makeIndicator(_targetNode, SAVING_CIRCLE, SAVING_TEXT, "0xffe40081", text, INDICATOR_X);
    engine::Node* circle = _targetNode->getChildByName(SAVING_CIRCLE);
    // A circle that is already turning gets no second turn, which would add to the first and
    // double its speed. True is returned just when this call started the turn.
    if (circle->getNumberOfRunningActions() > 0) return false;
    circle->runAction(turnForever());
    return true;
}

// The text changes after 0.5 seconds, the fade starts at 1.5 and the nodes go at 2.0. The sequence
// runs on _targetNode because removeIndicator stops the actions of the circle and the text.
void NovelManager::viewSaveEndAnimation() {
    if (!_targetNode) return;
    const engine::RefPtr<engine::Node> circle(_targetNode->getChildByName(SAVING_CIRCLE));
    const engine::RefPtr<engine::Node> text(_targetNode->getChildByName(SAVING_TEXT));
    if (!circle || !text) return;
    const std::string saved = GameManager::getInstance()->getTextLanguage("saved", "保存完了");
    _targetNode->runAction(engine::Sequence::create({
        engine::Wait::create(0.5),
        engine::CallFunc::create([text, saved]() {
            if (auto* label = dynamic_cast<engine::Label*>(text.get())) label->setString(saved);
        }),
        engine::Wait::create(1.0),
        fadeIndicator(circle, text),
        engine::Wait::create(INDICATOR_FADE),
        removeIndicator(circle, text),
    }));
}

// Unlike the saving indicator this does not check for a running turn, so call it once per load.
void NovelManager::viewLoadingAnimation() {
    if (!_targetNode) return;
    const std::string text = GameManager::getInstance()->getTextLanguage("loading", "");
    const float x = engine::Director::getInstance().getWinSize().width - INDICATOR_X;
    makeIndicator(_targetNode, LOADING_CIRCLE, LOADING_TEXT, "0xff90EE90", text, x);
    _targetNode->getChildByName(LOADING_CIRCLE)->runAction(turnForever());
}

// Takes one second in all. endLoadSkip starts it beside the cover's 0.4 second fade, so the story
// goes on while the indicator is still leaving.
void NovelManager::viewLoadEndAnimation() {
    if (!_targetNode) return;
    const engine::RefPtr<engine::Node> circle(_targetNode->getChildByName(LOADING_CIRCLE));
    const engine::RefPtr<engine::Node> text(_targetNode->getChildByName(LOADING_TEXT));
    if (!circle || !text) return;
    _targetNode->runAction(engine::Sequence::create({
        engine::Wait::create(0.5),
        fadeIndicator(circle, text),
        engine::Wait::create(INDICATOR_FADE),
        removeIndicator(circle, text),
    }));
}

// --- the ending credits

void NovelManager::execEnding(EventData* event) {
    (void)event;
    engine::Node* center = getNode("PanelMain/PanelCenter");
    engine::Node* layout = engine::LayoutReader::createNode(ENDING_LAYOUT);
    if (center && layout) {
        const engine::Size size = center->getContentSize();
        layout->setName(ENDING_ROOT);
        // Centred across, and 90 above the middle: a panel of 640 by 960 gives 320, 570.
        engine::placeByAnchor(*layout, engine::Vec2(0.5f, 0.5f),
                              engine::Vec2(size.width / 2, ENDING_Y_OFFSET + size.height / 2));
        center->addChild(layout);
    } else {
        // The command still runs its other steps, so touches come back and the ending is still
        // reported.
        engine::warn("story: \"ending\" without %s; the credits are left out", ENDING_LAYOUT);
    }

    std::vector<engine::Action*> sequence;
    sequence.push_back(setActionTouchEnable(false));
    for (const auto& action : getEndingAction()) sequence.push_back(action.get());
    // Keeps the layout alive until the sequence's last steps; null when it could not be read,
    // hence the check before the removal.
    const engine::RefPtr<engine::Node> shown(layout);
    sequence.push_back(engine::CallFunc::create([this, shown]() {
        // Whole hours, rounded down: 7199 seconds count as 1.
        const int hours = static_cast<int>(GameManager::getInstance()->getPlayTime() / 3600.0);
        GameManager::getInstance()->sendAnalyticsEvent(_targetNode ? _targetNode->getName() : std::string(),
                                                       "エンディング", "クリア", "合計プレイ時間", hours);
        if (shown) shown->removeFromParentAndCleanup(true);
    }));
    sequence.push_back(setActionTouchEnable(true, true));
    if (_targetNode) _targetNode->runAction(engine::Sequence::create(sequence));
}

// Returns one step per panel found, to be run one after another. The list is empty when the layout
// is not in the tree.
ScriptActions::ActionList NovelManager::getEndingAction() {
    ScriptActions::ActionList actions;
    engine::Node* content = getNode("PanelMain/PanelCenter/EndingLayer/PanelContent");
    if (!content) return actions;
    GameManager* game = GameManager::getInstance();
    for (int i = 0; i < CREDIT_PANELS; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "PanelCredit%d", i);
        engine::Node* panel = content->getChildByName(name);
        // A missing panel takes no time: with four of the five the credits last 52 seconds instead
        // of 65.
        if (!panel) continue;
        // Hidden now, before the sequence starts, so that no later panel shows before its turn.
        panel->setOpacity(0);
        if (i == 0) {
            if (auto* logo = dynamic_cast<engine::Sprite*>(panel->getChildByName("SpriteLogo")))
                game->setImageLanguage(logo, "title_logo", engine::ui::TextureResType::LOCAL);
        } else {
            // Without a translation the layout's own (Japanese) title and names stay.
            char key[32];
            if (auto* title = dynamic_cast<engine::ui::Text*>(panel->getChildByName("TextTitle"))) {
                // The key carries the panel's number: panel 3 reads "ending_title3" and
                // "ending_name3".
                std::snprintf(key, sizeof key, "ending_title%d", i);
                game->setTextLanguage(title, key, "");
            }
            // The names under a title are written in the player's script too.
            if (auto* names = dynamic_cast<engine::ui::Text*>(panel->getChildByName("TextName"))) {
                std::snprintf(key, sizeof key, "ending_name%d", i);
                game->setTextLanguage(names, key, "");
            }
        }
        const engine::RefPtr<engine::Node> credit(panel);
        // The outer sequence runs on _targetNode, the fades on the panel itself. Starting them
        // takes no time, so the wait is what holds back the next panel.
        actions.emplace_back(engine::Sequence::create({
            engine::CallFunc::create([credit]() {
                credit->runAction(engine::Sequence::create(
                    {engine::FadeIn::create(CREDIT_FADE), engine::Wait::create(CREDIT_STAY),
                     engine::FadeOut::create(CREDIT_FADE), engine::Wait::create(CREDIT_REST)}));
            }),
            engine::Wait::create(CREDIT_TIME),
        }));
    }
    return actions;
}

// --- the menu switches

void NovelManager::setEnableMenu(bool enable) {
    if (_novelMode != NOVEL_SCENE) return;
    engine::Node* menu = getNode("PanelMenu");
    if (!menu) return;
    for (const char* name : MENU_BUTTONS) {
        // While _isSkip is set the buttons are disabled even for enable = true, so clear it before
        // switching the menu on, as viewSelectMode and endSelectMode do.
        if (auto* button = dynamic_cast<engine::ui::Widget*>(menu->getChildByName(name)))
            button->setEnabled(enable && !_isSkip);
    }
}

// Takes enable as it is, without looking at _isSkip. setEnableMenu switches this button too, so
// call this after it when the skip button is to differ from the rest, as while a choice is open.
void NovelManager::setEnableSkipButton(bool enable, bool flag) {
    (void)flag;
    if (_novelMode != NOVEL_SCENE) return;
    if (auto* button = dynamic_cast<engine::ui::Widget*>(getNode("PanelMenu/ButtonSkip"))) button->setEnabled(enable);
}
