// The character commands: characters brought on stage and taken off, the speaker lit up and the
// others dimmed, scripted moves, zooms and turns, and emotion bubbles over their heads.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/core/Converter.h"
#include "game/story/NovelManager.h"

using OrvaneNovel::EventData;

// Turns an event's text arguments into engine actions on the figures in the character panel. The
// state shared here is _stage, which maps a position number to the figure standing there;
// pruneStage runs before it is read, so that figures of a replaced panel are dropped. Moves, zooms
// and turns become a script tag put ahead of the event's own script, and runCharacterScript plays
// both as one sequence. Figures leave through runCharacterExit, which erases the entry once the
// exit has ended. Where a panel, layout or figure is absent the command steps on at once, as no
// animation would do it later.
const NovelManager::Command NovelManager::CHARS_COMMANDS[] = {
    {"charset", &NovelManager::execCharSet},
    {"charchange", &NovelManager::execCharChange},
    {"charmove", &NovelManager::execCharMove},
    {"charzoom", &NovelManager::execCharZoom},
    {"charrotate", &NovelManager::execCharRotate},
    {"charstop", &NovelManager::execCharStop},
    {"charend", &NovelManager::execCharEnd},
    {"charend_all", &NovelManager::execCharEndAll},
    {"emotion", &NovelManager::execEmotion},
};
const std::size_t NovelManager::CHARS_COMMAND_COUNT = std::size(CHARS_COMMANDS);

namespace {

const char PANEL_CHARACTER[] = "PanelMain/PanelCharacter";
const char EMOTION_NAME[] = "EmoMain";

constexpr float STAGE_FOOT_Y = -20.0f;     // characters stand a little below the panel's edge
constexpr float SIDE_INSET = 150.0f;       // from the panel's edge to a side character's middle
constexpr float HIGHLIGHT_TIME = 0.04f;    // seconds of a light-up or a dim
constexpr int HIGHLIGHT_TINT = 64;         // per colour channel
constexpr float HIGHLIGHT_SHIFT = 12.0f;   // points towards the middle when lit, away when dimmed
constexpr float LIGHT_UP_SCALE = 1.04f;
constexpr float DIM_SCALE = 0.96f;

// execCharSet gives the node this name and execCharStop finds it again by it, so both must build
// it here: position 2 gives "CharMain_2".
std::string characterNodeName(int position) { return "CharMain_" + std::to_string(position); }

// Text that reads as infinite or not-a-number becomes 0, so that neither can reach a node's
// position or scale.
float number(const std::string& text) {
    const double value = Converter::toDouble(text);
    return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}

// Seconds from an argument; a negative or unreadable time is no time.
float seconds(const std::string& text) {
    const double value = Converter::toDouble(text);
    return std::isfinite(value) && value > 0.0 ? static_cast<float>(value) : 0.0f;
}

// The piece `index` of a "," list, "" when the list is shorter.
std::string piece(const std::vector<std::string>& pieces, std::size_t index) {
    // Lets callers read optional trailing pieces without checking the list's size first.
    return index < pieces.size() ? pieces[index] : std::string();
}

// Effect scripts carry times with six decimals, the way the story files write them.
std::string timeOption(float time) {
    // The leading space lets the option follow whatever was written before it: 0.5 gives "
    // time=0.500000". Even the largest float needs 39 digits before the point, so the text fits
    // the buffer.
    char text[64];
    std::snprintf(text, sizeof text, " time=%f", static_cast<double>(time));
    return text;
}

// Chains a script's actions one after another. Only raw pointers are copied out, so the ActionList
// must live until create has returned; a temporary passed by the callers does, as it lasts to the
// end of the whole expression.
engine::Action* sequenceOf(const ScriptActions::ActionList& actions) {
    std::vector<engine::Action*> list;
    list.reserve(actions.size());
    for (const auto& action : actions) list.push_back(action.get());
    return engine::Sequence::create(list);
}

// -1 left of the middle, 0 on it, +1 right of it.
float sideOf(const engine::Node* node) {
    // The node's x is in its parent's space while the middle is half the window's width, so the
    // two compare properly when the parent starts at the window's left edge.
    const float middle = engine::Director::getInstance().getWinSize().width / 2;
    const float x = node->getPositionX();
    return x < middle ? -1.0f : (x > middle ? 1.0f : 0.0f);
}

}  // namespace

// --- the stage

engine::Vec2 NovelManager::getCharacterPos(int position, const engine::Vec2& offset) const {
    // Position 1 is the right side, 2 the left, and every other number the middle. On a panel 640
    // wide with no offset that gives x = 490, 150 and 320. A positive x offset moves right on both
    // sides; it is not mirrored. Without a panel the width counts as 0.
    const engine::Node* panel = getNode(PANEL_CHARACTER);
    const float width = panel ? panel->getContentSize().width : 0.0f;
    float x = offset.x + width / 2;
    if (position == 1) x = width - SIDE_INSET + offset.x;
    if (position == 2) x = offset.x + SIDE_INSET;
    return engine::Vec2(x, STAGE_FOOT_Y + offset.y);
}

// Returns the current panel, or null when the layout has none, in which case every entry is
// dropped.
engine::Node* NovelManager::pruneStage() {
    engine::Node* panel = getNode(PANEL_CHARACTER);
    // A character of an earlier layout can never finish an animation here: waiting on it would
    // hang the story, so it is forgotten.
    for (auto it = _stage.begin(); it != _stage.end();) {
        if (!panel || !it->second.node || it->second.node->getParent() != panel) {
            // erase returns the entry after the removed one, so the iterator moves on by itself
            // only in the other branch.
            it = _stage.erase(it);
        } else {
            ++it;
        }
    }
    return panel;
}

// Plays a script on the figure at a position, with touch off for as long as the script runs.
void NovelManager::runCharacterScript(int position, const std::string& script) {
    pruneStage();
    const auto found = _stage.find(position);
    if (found == _stage.end()) {
        // With no figure there is nothing to carry the sequence, so the story is stepped here
        // instead.
        stepNextEvent();
        return;
    }
    found->second.node->runAction(engine::Sequence::create({
        setActionTouchEnable(false),
        sequenceOf(getActionListFromScript(script)),
        setActionTouchEnable(true, true),
    }));
}

// The position must be in _stage, because at() throws for a missing key; both callers prune and
// check first. The script and the fade run side by side, so the exit lasts as long as the longer
// of them. stepNo is read when the exit is set up, not when it ends.
void NovelManager::runCharacterExit(int position, float fade, const std::string& script, bool stepWhenEmpty) {
    engine::Node* node = _stage.at(position).node.get();
    node->runAction(engine::Sequence::create({
        setActionTouchEnable(false),
        engine::Parallel::create({sequenceOf(getActionListFromScript(script)), setActionCharacterFade(false, fade)}),
        setActionTouchEnable(true),
        engine::CallFunc::create([this, position, node, stepWhenEmpty, stepNo = getStepNo()]() {
            // The action manager keeps the node alive until this call-back has returned.
            node->stopAllActions();
            node->removeFromParentAndCleanup(true);
            // A charset during the exit may have put a new figure at this position. The entry is
            // erased only if it still holds the node that left; after the removal the pointer is
            // merely compared.
            const auto found = _stage.find(position);
            if (found != _stage.end() && found->second.node == node) _stage.erase(found);
            // charend passes false and steps after its one exit. charend_all passes true: with
            // three figures the first two exits leave entries behind and do nothing more, and the
            // third finds _stage empty and steps.
            if (!stepWhenEmpty || _stage.empty()) stepNextEventFrom(stepNo);
        }),
    }));
}

// --- bringing characters on

std::pair<int, int> NovelManager::figureOf(const std::string& who) {
    // Reads "character,face", where a missing face means face 1: "3,2" gives {3, 2} and "3" gives
    // {3, 1}.
    const std::vector<std::string> parts = Converter::split(who, ',');
    return {Converter::toInt(piece(parts, 0)), piece(parts, 1).empty() ? 1 : Converter::toInt(piece(parts, 1))};
}

// Numbers are padded to two digits: character 3 with face 2 gives
// "characters/char03/char03_02.csb".
std::string NovelManager::figureLayoutPath(int characterNo, int faceNo) {
    char file[96];
    std::snprintf(file, sizeof file, "characters/char%02d/char%02d_%02d.csb", characterNo, characterNo, faceNo);
    return file;
}

// Argument 1 is "position,flip", 2 the figure, 3 the fade in seconds, 4 "loop,x,y,scale" and 5 a
// script played on entry. Everything is parsed and loaded before the stage is touched, so a layout
// that does not load leaves the figure already standing there in place.
void NovelManager::execCharSet(EventData* event) {
    const std::vector<std::string> where = Converter::split(event->getArgs(1), ',');
    const std::vector<std::string> look = Converter::split(event->getArgs(4), ',');
    const int position = Converter::toInt(piece(where, 0));
    const bool flipped = Converter::stringToBool(piece(where, 1), false);
    const auto [characterNo, faceNo] = figureOf(event->getArgs(2));
    const float fade = _isSkip ? 0.0f : seconds(event->getArgs(3));
    const bool loop = Converter::stringToBool(piece(look, 0), true);
    const engine::Vec2 offset(number(piece(look, 1)), number(piece(look, 2)));
    // A missing scale has to be caught before number(), since it means full size.
    const float scale = piece(look, 3).empty() ? 1.0f : number(piece(look, 3));

    engine::Node* panel = pruneStage();
    if (!panel) {
        stepNextEvent();
        return;
    }
    const std::string file = figureLayoutPath(characterNo, faceNo);
    engine::Node* node = engine::LayoutReader::createNode(file);
    engine::Timeline* timeline = node ? engine::LayoutReader::createTimeline(file) : nullptr;
    if (!node || !timeline) {
        engine::warn("story: charset: \"%s\" does not load", file.c_str());
        stepNextEvent();
        return;
    }

    node->setName(characterNodeName(position));
    node->setIgnoreAnchorPointForPosition(false);
    // Mirror and scale about the middle, then stand the character on its feet.
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // A negative x scale mirrors the figure: flipped at 1.2 gives (-1.2, 1.2).
    node->setScale(flipped ? -scale : scale, scale);
    node->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    // Fades and tints of the character reach every part of its layout.
    for (engine::Node* child : node->getChildren()) {
        child->setCascadeOpacityEnabled(true);
        child->setCascadeColorEnabled(true);
    }
    node->setPosition(getCharacterPos(position, offset));
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(0, loop);

    // A newer character at the same place replaces the one there at once.
    const auto old = _stage.find(position);
    if (old != _stage.end()) {
        old->second.node->removeFromParentAndCleanup(true);
        // The old entry must go before the emplace below, which does nothing when the position is
        // already a key.
        _stage.erase(old);
    }
    StageCharacter character;
    character.position = position;
    character.node = node;
    character.characterNo = characterNo;
    character.faceNo = faceNo;
    character.isFlipped = flipped;
    // A new figure counts as lit, so the next charchange leaves it alone if it is listed to be
    // lit, and dims it if it is not listed and others are dimmed.
    character.isHighlighted = true;
    _stage.emplace(position, character);
    panel->addChild(node);

    // Only a timed entry starts from transparent black. While skipping, fade is exactly 0 and the
    // figure keeps its loaded look.
    if (fade != 0.0f) {
        node->setOpacity(0);
        node->setColor(engine::Color3B::BLACK);
    }
    node->runAction(engine::Sequence::create({
        setActionTouchEnable(false),
        engine::Parallel::create(
            {sequenceOf(getActionListFromScript(event->getArgs(5))), setActionCharacterFade(true, fade)}),
        setActionTouchEnable(true, true),
    }));
}

// --- lighting up the speakers

void NovelManager::execCharChange(EventData* event) {
    // Argument 1 lists positions, 2 says whether the listed ones light up or dim, and 3 whether
    // those not listed are dimmed. With figures at 1 and 2, the list "1" and both defaults, 1 is
    // lit and 2 is dimmed.
    std::vector<int> listed;
    for (const std::string& text : Converter::split(event->getArgs(1), ',')) listed.push_back(Converter::toInt(text));
    const bool lightUp = Converter::stringToBool(event->getArgs(2), true);
    const bool dimOthers = Converter::stringToBool(event->getArgs(3), true);

    pruneStage();
    for (auto& entry : _stage) {
        StageCharacter& character = entry.second;
        engine::Node* node = character.node.get();
        const bool isListed = std::find(listed.begin(), listed.end(), character.position) != listed.end();
        const bool light = isListed && lightUp;
        if (!isListed && !dimOthers) continue;
        // Nothing to do for one already in the wanted state; otherwise the change is relative, so
        // a dim and a light-up leave 0.96 × 1.04 of the scale, not the scale itself.
        if (light == character.isHighlighted) continue;
        // A figure exactly on the middle gets 0 here and so changes tint and scale without
        // shifting.
        const float side = sideOf(node);
        const int tint = light ? HIGHLIGHT_TINT : -HIGHLIGHT_TINT;
        // On the right side a light-up moves by -12 and a dim by +12; on the left the signs swap.
        // A dim followed by a light-up therefore brings x back, as long as the figure stays on its
        // side.
        const float shift = light ? -side * HIGHLIGHT_SHIFT : side * HIGHLIGHT_SHIFT;
        node->runAction(engine::Parallel::create({
            engine::TintBy::create(HIGHLIGHT_TIME, tint, tint, tint),
            engine::MoveBy::create(HIGHLIGHT_TIME, engine::Vec2(shift, 0)),
            engine::ScaleBy::create(HIGHLIGHT_TIME, light ? LIGHT_UP_SCALE : DIM_SCALE),
        }));
        // Set at once, not when the action ends, so a second charchange within the 0.04 seconds
        // already compares with the new state.
        character.isHighlighted = light;
    }
    // The story does not wait for the highlight to finish.
    stepNextEvent();
}

// --- scripted motion

void NovelManager::execCharMove(EventData* event) {
    // Position "1", target "100,50" and half a second give "[move num=1 x=100 y=50
    // time=0.500000]"; y is left out when only one value is given. The coordinates go into the tag
    // as text and are not parsed here.
    const int position = Converter::toInt(event->getArgs(1));
    const std::vector<std::string> xy = Converter::split(event->getArgs(2), ',');
    const float time = _isSkip ? 0.0f : seconds(event->getArgs(3));
    std::string script = "[move num=" + std::to_string(position) + " x=" + piece(xy, 0);
    if (xy.size() > 1) script += " y=" + xy[1];
    script += timeOption(time) + "]";
    // The event's own script follows the tag and is played on the same node after it.
    runCharacterScript(position, script + event->getArgs(5));
}

void NovelManager::execCharZoom(EventData* event) {
    const int position = Converter::toInt(event->getArgs(1));
    const std::vector<std::string> factors = Converter::split(event->getArgs(2), ',');
    const float time = _isSkip ? 0.0f : seconds(event->getArgs(3));
    std::string script = "[zoom num=" + std::to_string(position);
    // One factor scales evenly, two scale each axis: "1.2" gives " scale=1.2" and "1.2,0.8" gives
    // " x=1.2 y=0.8". Reading factors[0] unchecked needs split to return at least one piece, even
    // for empty text.
    script += factors.size() > 1 ? " x=" + factors[0] + " y=" + factors[1] : " scale=" + factors[0];
    script += timeOption(time) + "]";
    runCharacterScript(position, script + event->getArgs(5));
}

void NovelManager::execCharRotate(EventData* event) {
    const int position = Converter::toInt(event->getArgs(1));
    const std::string angle = Converter::trim(event->getArgs(2), " \t\v\r\n");
    const float time = _isSkip ? 0.0f : seconds(event->getArgs(3));
    const bool loop = Converter::stringToBool(event->getArgs(4), false);
    std::string script = "[rotate num=" + std::to_string(position);
    // A blank angle leaves the option out rather than writing an empty value.
    if (!angle.empty()) script += " angle=" + angle;
    script += timeOption(time);
    if (loop) script += " roop=true";
    script += "]";
    runCharacterScript(position, script + event->getArgs(5));
}

void NovelManager::execCharStop(EventData* event) {
    // Looks the figure up by node name on the current panel, not through _stage, and steps whether
    // or not one is found.
    if (engine::Node* panel = getNode(PANEL_CHARACTER)) {
        if (engine::Node* node = panel->getChildByName(characterNodeName(Converter::toInt(event->getArgs(1))))) {
            // This also halts the layout's own timeline, because execCharSet runs it as an action
            // on the same node.
            node->stopAllActions();
        }
    }
    stepNextEvent();
}

// --- taking characters off

void NovelManager::execCharEnd(EventData* event) {
    const int position = Converter::toInt(event->getArgs(1));
    const float fade = _isSkip ? 0.0f : seconds(event->getArgs(2));
    pruneStage();
    // This check is what lets runCharacterExit use at() on the position.
    if (_stage.count(position) == 0) {
        stepNextEvent();
        return;
    }
    runCharacterExit(position, fade, event->getArgs(5), false);
}

void NovelManager::execCharEndAll(EventData* event) {
    const float fade = _isSkip ? 0.0f : seconds(event->getArgs(1));
    pruneStage();
    if (_stage.empty()) {
        stepNextEvent();
        return;
    }
    // Each leaves on its own; the last to go steps the story.
    std::vector<int> positions;
    // The positions are copied first because an exit erases its entry from _stage when it ends,
    // which must not disturb a walk over the map.
    for (const auto& entry : _stage) positions.push_back(entry.first);
    for (const int position : positions) runCharacterExit(position, fade, event->getArgs(5), true);
}

// --- emotion bubbles

void NovelManager::execEmotion(EventData* event) {
    engine::Node* panel = getNode(PANEL_CHARACTER);
    // Bubbles are decoration, so a skip leaves them out altogether.
    if (_isSkip || !panel) {
        stepNextEvent();
        return;
    }
    const int position = Converter::toInt(event->getArgs(1));
    const std::vector<std::string> xy = Converter::split(event->getArgs(3), ',');
    const engine::Vec2 offset(number(piece(xy, 0)), number(piece(xy, 1)));
    const std::string file = "characters/emotion/emo_" + event->getArgs(2) + ".csb";
    engine::Node* bubble = engine::LayoutReader::createNode(file);
    engine::Timeline* timeline = bubble ? engine::LayoutReader::createTimeline(file) : nullptr;
    if (!bubble || !timeline) {
        engine::warn("story: emotion: \"%s\" does not load", file.c_str());
        stepNextEvent();
        return;
    }
    bubble->setName(EMOTION_NAME);
    bubble->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    pruneStage();
    const auto found = _stage.find(position);
    // Figure and bubble share the panel as parent, so the offset counts from the figure's feet: a
    // figure at (490, -20) with offset (0, 600) puts the bubble at (490, 580). With no figure
    // there, the bubble keeps the position from its layout and the offset is unused.
    if (found != _stage.end()) bubble->setPosition(found->second.node->getPosition() + offset);

    bubble->runAction(timeline);
    // The bubble takes itself off at its last frame, which is why the timeline below is played
    // without looping.
    timeline->setLastFrameCallFunc([bubble]() { bubble->removeFromParentAndCleanup(true); });
    timeline->gotoFrameAndPlay(0, false);
    panel->addChild(bubble);
    // The story moves on while the bubble is still playing.
    stepNextEvent();
}
