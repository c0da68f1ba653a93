// Script actions: one parsed effect command into one engine action.
//
// Each builder reads its options once, finds its node once, and returns a call-back that makes a
// fresh animation whenever it runs, so the same action may run more than once (inside a repeat,
// say) without two runs sharing one animation. The call-back keeps its node alive.
#include "game/story/ScriptActions.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "game/audio/AudioManager.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/story/ScriptManager.h"

using engine::Action;
using engine::Node;
using engine::Vec2;

ScriptActions* ScriptActions::_instance = nullptr;

const ScriptActions::Effect ScriptActions::EFFECTS[] = {
    {"w", &ScriptActions::getActionWait},    {"shake", &ScriptActions::getActionShake},
    {"se", &ScriptActions::getActionSe},     {"flash", &ScriptActions::getActionFlash},
    {"tint", &ScriptActions::getActionTint}, {"move", &ScriptActions::getActionMove},
    {"zoom", &ScriptActions::getActionZoom}, {"rotate", &ScriptActions::getActionRotate},
    {"jump", &ScriptActions::getActionJump},
};

namespace {

const char PANEL_MAIN[] = "PanelMain";
const char PANEL_CHARACTER[] = "PanelCharacter";
const char PANEL_BG[] = "PanelBg";
const char PANEL_FLASH[] = "PanelFlashScreen";
const char BG_SPRITE[] = "NovelBgSprite";
const char FLASH_OVERLAY[] = "SpriteFlash";
const char TINT_OVERLAY[] = "SpriteTint";

const Vec2 CENTRE(0.5f, 0.5f);

Action* doNothing() {
    return engine::CallFunc::create([]() {});
}

// The panel at root/names...; a layout that lacks one of the story panels is broken content.
Node* findPanel(Node* root, std::initializer_list<const char*> names) {
    Node* node = root;
    for (const char* name : names) {
        if (!node) return nullptr;
        Node* child = node->getChildByName(name);
        if (!child)
            engine::warn("story layout: %s has no child \"%s\"; its effects do nothing", node->getName().c_str(), name);
        node = child;
    }
    return node;
}

// The last node of a path may be missing without harm: a character not on stage, no picture yet.
Node* findIn(Node* panel, const std::string& name) { return panel ? panel->getChildByName(name) : nullptr; }

Node* screenNode(Node* root) { return findPanel(root, {PANEL_MAIN}); }

Node* characterNode(Node* root, int number) {
    return findIn(findPanel(root, {PANEL_MAIN, PANEL_CHARACTER}), "CharMain_" + std::to_string(number));
}

Node* backgroundNode(Node* root) { return findIn(findPanel(root, {PANEL_MAIN, PANEL_BG}), BG_SPRITE); }

// "bg" names the background picture; anything else (the default "chara" included) character num.
Node* pictureOrCharacter(const ScriptCommand& command, Node* root) {
    if (command.getOption("target", "chara") == "bg") return backgroundNode(root);
    return characterNode(root, command.getOptionInt("num", 0));
}

Node* makeOverlay(Node* panel, const char* name) {
    const engine::Size& size = panel->getContentSize();
    engine::Sprite* overlay = engine::Sprite::createWithTexture(engine::TextureCache::getInstance().getWhiteTexture(),
                                                                engine::Rect(0.0f, 0.0f, size.width, size.height));
    overlay->setName(name);
    overlay->setAnchorPoint(Vec2(0.0f, 0.0f));
    overlay->setOpacity(0);
    panel->addChild(overlay);
    return overlay;
}

// A call-back that, when it runs, starts what `make` builds on the node.
Action* startOn(Node* target, std::function<Action*()> make) {
    engine::RefPtr<Node> node(target);
    return engine::CallFunc::create([node, make]() { node->runAction(make()); });
}

Action* setAnchor(const Vec2& anchor) {
    return engine::CallFunc::create([anchor](Node* node) { node->setAnchorPoint(anchor); });
}

// A relative move of a few points; the amplitude is kept where float positions stay exact, so a
// shake of a huge range still ends where it started.
float readRange(const ScriptCommand& command) {
    const double range = std::clamp(static_cast<double>(command.getOptionInt("range", 4)),
                                    -ScriptCommand::MAX_OPTION_REAL, ScriptCommand::MAX_OPTION_REAL);
    return static_cast<float>(range);
}

float readReal(const ScriptCommand& command, const char* key, double fallback) {
    return static_cast<float>(command.getOptionReal(key, fallback));
}

}  // namespace

ScriptActions* ScriptActions::getInstance() {
    if (!_instance) _instance = new ScriptActions();
    return _instance;
}

void ScriptActions::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

Action* ScriptActions::getActionFromCommand(const ScriptCommand* command, Node* root, bool skip) {
    LQ_ASSERT(command && "getActionFromCommand() needs a parsed command");
    if (!command) return doNothing();
    for (const Effect& effect : EFFECTS) {
        if (command->getCommand() == effect.name) return (this->*effect.build)(*command, root, skip);
    }
    engine::warn("story script: [%s] is no effect; it does nothing", command->getCommand().c_str());
    return doNothing();
}

ScriptActions::ActionList ScriptActions::getActionListFromScript(const std::string& script, Node* root, bool skip) {
    ScriptManager* parser = ScriptManager::getInstance();
    parser->setTextScript(script, true);
    // A copy: the index belongs to the parser, and it is the parser's to replace.
    const ScriptManager::CommandIndex index = parser->getCommandIndex();
    ActionList actions;
    for (const auto& position : index) {
        for (const auto& command : position.second)
            actions.emplace_back(getActionFromCommand(command.get(), root, skip));
    }
    return actions;
}

Node* ScriptActions::getFlashOverlay(Node* root) {
    Node* panel = findPanel(root, {PANEL_MAIN, PANEL_FLASH});
    if (!panel) return nullptr;
    if (Node* overlay = panel->getChildByName(FLASH_OVERLAY)) return overlay;
    panel->removeAllChildren();
    return makeOverlay(panel, FLASH_OVERLAY);
}

Node* ScriptActions::getTintOverlay(Node* root) {
    Node* panel = findPanel(root, {PANEL_MAIN, PANEL_BG});
    if (!panel) return nullptr;
    if (Node* overlay = panel->getChildByName(TINT_OVERLAY)) return overlay;
    return makeOverlay(panel, TINT_OVERLAY);
}

// --- the effects

Action* ScriptActions::getActionWait(const ScriptCommand& command, Node*, bool skip) {
    return engine::Wait::create(skip ? 0.0f : command.getOptionTime("time", 0.0f));
}

Action* ScriptActions::getActionShake(const ScriptCommand& command, Node* root, bool skip) {
    if (skip) return doNothing();
    Node* target = command.getOption("target", "screen") == "chara"
                       ? characterNode(root, command.getOptionInt("num", 0))
                       : screenNode(root);
    if (!target) return doNothing();

    const unsigned count = static_cast<unsigned>(command.getOptionCount("count", 1));
    const float time = command.getOptionTime("time", 0.04f);
    const float r = readRange(command);
    const std::string dir = command.getOption("dir", "all");

    // Out by r, count cycles of 2r across and back, home by r: the node ends where it started.
    // The cycles are a repeat, so a huge count costs no more to build than one cycle.
    Vec2 out(r, r);
    std::vector<Vec2> cycle = {{-2 * r, 0}, {2 * r, -2 * r}, {-2 * r, 0}, {2 * r, 2 * r}};
    if (dir == "vertical") {
        out = Vec2(0, r);
        cycle = {{0, -2 * r}, {0, 2 * r}};
    } else if (dir == "horizon") {
        out = Vec2(r, 0);
        cycle = {{-2 * r, 0}, {2 * r, 0}};
    }
    return startOn(target, [count, time, out, cycle]() -> Action* {
        std::vector<Action*> moves;
        for (const Vec2& delta : cycle) moves.push_back(engine::MoveBy::create(time, delta));
        return engine::Sequence::create({engine::MoveBy::create(time, out),
                                         engine::Repeat::create(engine::Sequence::create(moves), count),
                                         engine::MoveBy::create(time, Vec2(-out.x, -out.y))});
    });
}

Action* ScriptActions::getActionSe(const ScriptCommand& command, Node*, bool skip) {
    if (skip) return doNothing();
    const std::string name = command.getOption("name", "");
    return engine::CallFunc::create([name]() { AudioManager::getInstance()->playSe(name, false); });
}

Action* ScriptActions::getActionFlash(const ScriptCommand& command, Node* root, bool skip) {
    if (skip || GameManager::getInstance()->getConfigFlashDisabled()) return doNothing();
    Node* overlay = getFlashOverlay(root);
    Node* target = command.getOption("target", "screen") == "chara"
                       ? characterNode(root, command.getOptionInt("num", 0))
                       : overlay;
    if (!target) return doNothing();

    const unsigned count = static_cast<unsigned>(command.getOptionCount("count", 1));
    const float time = command.getOptionTime("time", 0.14f);
    const engine::Color3B color = _flashColor;
    engine::RefPtr<Node> node(target);
    return engine::CallFunc::create([node, count, time, color]() {
        node->setColor(color);
        node->runAction(engine::Repeat::create(
            engine::Sequence::create(
                {engine::FadeIn::create(time / 2), engine::FadeOut::create(time / 2), engine::Wait::create(time)}),
            count));
    });
}

Action* ScriptActions::getActionTint(const ScriptCommand& command, Node* root, bool) {
    // The tint keeps its time under skip: it leaves the stage in a colour the story relies on.
    Node* target = command.getOption("target", "chara") == "bg" ? getTintOverlay(root)
                                                                : characterNode(root, command.getOptionInt("num", 0));
    if (!target) return doNothing();

    const engine::Color4B color = Converter::fromARGB(command.getOption("color", "0xffffffff"));
    const float time = command.getOptionTime("time", 0.2f);
    return startOn(target, [color, time]() -> Action* {
        return engine::Sequence::create({engine::TintTo::create(time, color.rgb()),
                                         engine::FadeTo::create(time, color.a), engine::Wait::create(time)});
    });
}

Action* ScriptActions::getActionMove(const ScriptCommand& command, Node* root, bool skip) {
    Node* target = pictureOrCharacter(command, root);
    if (!target) return doNothing();

    const Vec2 delta(readReal(command, "x", 0), readReal(command, "y", 0));
    const float time = skip ? 0.0f : command.getOptionTime("time", 0.0f);
    return startOn(target, [delta, time]() -> Action* { return engine::MoveBy::create(time, delta); });
}

Action* ScriptActions::getActionZoom(const ScriptCommand& command, Node* root, bool skip) {
    Node* target = pictureOrCharacter(command, root);
    if (!target) return doNothing();

    const double scale = command.getOptionReal("scale", 1.0);
    const float scaleX = readReal(command, "x", scale);
    const float scaleY = readReal(command, "y", scale);
    const Vec2 anchor(readReal(command, "ax", CENTRE.x), readReal(command, "ay", CENTRE.y));
    const Vec2 before = target->getAnchorPoint();
    const float time = skip ? 0.0f : command.getOptionTime("time", 0.0f);
    return startOn(target, [scaleX, scaleY, anchor, before, time]() -> Action* {
        return engine::Sequence::create(
            {setAnchor(anchor), engine::ScaleBy::create(time, scaleX, scaleY), setAnchor(before)});
    });
}

Action* ScriptActions::getActionRotate(const ScriptCommand& command, Node* root, bool skip) {
    Node* target = pictureOrCharacter(command, root);
    if (!target) return doNothing();

    const float angle = readReal(command, "angle", 0);
    const Vec2 anchor(readReal(command, "ax", CENTRE.x), readReal(command, "ay", CENTRE.y));
    const Vec2 before = target->getAnchorPoint();
    const float time = skip ? 0.0f : command.getOptionTime("time", 0.0f);
    // An endless turn that takes no time would spin a thousand rounds a frame for ever and drift
    // the angle out of float precision; one turn shows the same.
    const bool endless = Converter::stringToBool(command.getOption("roop", "false")) && time > 0.0f;
    const unsigned times = endless ? engine::Repeat::REPEAT_FOREVER : 1u;
    return startOn(target, [angle, anchor, before, time, times]() -> Action* {
        return engine::Repeat::create(
            engine::Sequence::create({setAnchor(anchor), engine::RotateBy::create(time, angle), setAnchor(before)}),
            times);
    });
}

Action* ScriptActions::getActionJump(const ScriptCommand& command, Node* root, bool skip) {
    Node* target = characterNode(root, command.getOptionInt("num", 0));
    if (!target) return doNothing();

    const Vec2 delta(readReal(command, "x", 0), readReal(command, "y", 0));
    const float height = readReal(command, "height", 25);
    const int hops = command.getOptionCount("count", 1);
    const float time = skip ? 0.0f : command.getOptionTime("time", 0.3f);
    return startOn(
        target, [delta, height, hops, time]() -> Action* { return engine::JumpBy::create(time, delta, height, hops); });
}
