// The stage commands: the background and its veil, particle effects, free pictures, the fade and
// screen overlays, layout animations, script chains, sound and music, and the evidence card.
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"
#include "game/audio/AudioManager.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
// The item catalogue is data the story shares with the escape rooms (evidence are items); only
// the escape scene itself stays out of story/.
#include "game/story/NovelManager.h"

using OrvaneNovel::EventData;

// Each script command name is paired with the method that runs it. Two pairs share a handler:
// fadeout with screenset, and fadein with screenend. Those handlers read the command name back
// from the event to choose their overlay, so renaming such an entry means changing the comparison
// there too.
const NovelManager::Command NovelManager::STAGE_COMMANDS[] = {
    {"wait", &NovelManager::execWait},
    {"bgset", &NovelManager::execBgSet},
    {"bgeffect_set", &NovelManager::execBgEffectSet},
    {"bgeffect_move", &NovelManager::execBgEffectMove},
    {"bgeffect_end", &NovelManager::execBgEffectEnd},
    {"bgscreen_set", &NovelManager::execBgScreenSet},
    {"bgscreen_end", &NovelManager::execBgScreenEnd},
    {"picset", &NovelManager::execPicSet},
    {"pictint", &NovelManager::execPicTint},
    {"picmove", &NovelManager::execPicMove},
    {"picend", &NovelManager::execPicEnd},
    {"fadeout", &NovelManager::execFadeOut},
    {"screenset", &NovelManager::execFadeOut},
    {"fadein", &NovelManager::execFadeIn},
    {"screenend", &NovelManager::execFadeIn},
    {"layer_animation", &NovelManager::execLayerAnimation},
    {"script", &NovelManager::execScript},
    {"playse", &NovelManager::execPlaySe},
    {"playbgm", &NovelManager::execPlayBgm},
    {"stopbgm", &NovelManager::execStopBgm},
    {"evidence_get", &NovelManager::execEvidenceGet},
};
const std::size_t NovelManager::STAGE_COMMAND_COUNT = std::size(STAGE_COMMANDS);

namespace {

// Set, move and end commands find the same effect again through this node name, one per panel.
const char BG_PARTICLE[] = "BgParticle";
// execBgScreenEnd spells this name out inside its node path, so the two must change together.
const char BG_SCREEN[] = "BgScreen";
// The script's picture id is appended, so id "3" becomes the node "Picture_3" that the later pic
// commands look up.
const char PICTURE_PREFIX[] = "Picture_";
// Must stay an array: picturePath takes its length with sizeof, which on a pointer would give the
// pointer's size.
const char BG_PREFIX[] = "../bg/";

constexpr float BGEFFECT_MOVE_TIME = 0.2f;  // seconds, also while skipping
constexpr float PICMOVE_TIME = 0.2f;        // seconds of a move the story does not wait for
constexpr float CARD_IN_TIME = 0.15f;       // the evidence card slides in...
constexpr float CARD_OUT_TIME = 0.1f;       // ...and out
constexpr float CARD_FLASH_TIME = 0.1f;     // each half of the flash
constexpr float CARD_Y_OFFSET = 100.0f;
constexpr float CARD_PICTURE_SCALE = 0.5f;
constexpr float DEFAULT_CARD_TIME = 3.0f;

// Seconds from an argument; a negative or unreadable time is no time.
float seconds(const std::string& text) {
    // The isfinite test also stops infinity and NaN from reaching an action as its duration. "1.5"
    // gives 1.5, "-2" gives 0.
    const double value = Converter::toDouble(text);
    return std::isfinite(value) && value > 0.0 ? static_cast<float>(value) : 0.0f;
}

// Only a missing argument takes the fallback. An explicit "0" stays 0 and means at once.
float secondsOr(const std::string& text, float fallback) { return text.empty() ? fallback : seconds(text); }

// Unlike seconds(), this keeps negative values, since offsets may point left or down.
float number(const std::string& text) {
    const double value = Converter::toDouble(text);
    return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}

// "x,y" with both parts given, else (0, 0).
engine::Vec2 readPair(const std::string& text) {
    // A lone "50" therefore counts as no pair at all and gives (0, 0), not (50, 0).
    const std::vector<std::string> parts = Converter::split(text, ',');
    if (parts.size() < 2) return engine::Vec2(0, 0);
    return engine::Vec2(number(parts[0]), number(parts[1]));
}

// Colours are written alpha first, so "0xff000000" is opaque black and "0x00000000" is fully
// transparent black.
engine::Color4B colorOr(const std::string& text, const char* fallback) {
    return Converter::fromARGB(text.empty() ? std::string(fallback) : text);
}

// Fills a slot in an action list where a step is needed only in some cases, so that both cases can
// share one list.
engine::Action* doNothing() {
    return engine::CallFunc::create([]() {});
}

// A plain white picture of the panel's size, anchored at its corner, to be coloured.
engine::Sprite* makeVeil(const engine::Node* panel) {
    const engine::Size size = panel->getContentSize();
    // The texture is white because a sprite's colour multiplies its texture: on white, the tint
    // shows exactly as given.
    engine::Sprite* veil = engine::Sprite::createWithTexture(engine::TextureCache::getInstance().getWhiteTexture(),
                                                             engine::Rect(0, 0, size.width, size.height));
    veil->setAnchorPoint(engine::Vec2(0, 0));
    return veil;
}

// The panel of a particle layer: 0 (or "") the background, 1 the characters, 2 the pictures,
// 3 the screen overlay. Any other number names none.
engine::Node* particlePanel(engine::Node* root, const std::string& layer) {
    // The position in this array is the layer number that scripts use, so reordering the entries
    // would send effects to other panels.
    static const char* const PANELS[] = {"PanelMain/PanelBg", "PanelMain/PanelCharacter", "PanelMain/PanelPicture",
                                         "PanelMain/PanelEffectScreen"};
    const int index = layer.empty() ? 0 : Converter::toInt(layer);
    // The range is checked before the array is indexed: -1 and 4 both end here. A missing root
    // gives the same warning. Callers must test the result for null.
    if (!root || index < 0 || index >= static_cast<int>(std::size(PANELS))) {
        engine::warn("story: particle layer \"%s\" names no panel", layer.c_str());
        return nullptr;
    }
    return engine::findNodeByPath(root, PANELS[index]);
}

}  // namespace

// --- helpers shared by the commands

void NovelManager::runColorFade(engine::Node* node, const engine::Color4B& target, float time, bool wait) {
    // Opacity and tint run side by side for the same time, so both arrive together. When waiting,
    // taps are off during the fade and the last step moves the story on. Otherwise taps are left
    // alone at the start and the fade plays on under the following events.
    node->runAction(engine::Sequence::create({
        wait ? setActionTouchEnable(false) : doNothing(),
        engine::Parallel::create({engine::FadeTo::create(time, target.a), engine::TintTo::create(time, target.rgb())}),
        setActionTouchEnable(true, wait),
    }));
    // Exactly one of the two paths advances the story: this call, or the end of the sequence when
    // wait is set. Doing both would skip an event.
    if (!wait) stepNextEvent();
}

// --- waiting

void NovelManager::execWait(EventData* event) {
    // Skipping ignores the pause. Without a target node there is nothing to run the timer on, so
    // the story has to be moved on here.
    if (_isSkip || !_targetNode) {
        stepNextEvent();
        return;
    }
    // There is no stepNextEvent after this: the last action, with its second argument true, is
    // what continues the story once the time is over.
    _targetNode->runAction(
        engine::Sequence::create({setActionTouchEnable(false), engine::Wait::create(seconds(event->getArgs(1))),
                                  setActionTouchEnable(true, true)}));
}

// --- the background

void NovelManager::execBgSet(EventData* event) {
    if (engine::Node* panel = getNode("PanelMain/PanelBg")) {
        // Removed by name so that the particles and the veil, which live in the same panel, stay.
        // This happens before the new file is tried, so a background that fails to load leaves
        // none.
        panel->removeChildByName("NovelBgSprite");
        const std::string file = event->getArgs(1);
        engine::Sprite* bg = engine::Sprite::create(GameManager::getInstance()->getFilePathNovelBg(file));
        // The sprite object exists even when the file did not load. Its texture is what tells the
        // two cases apart.
        if (bg->getTexture()) {
            bg->setName("NovelBgSprite");
            bg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            bg->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
            panel->addChild(bg);
        } else {
            engine::warn("story: bgset: the background \"%s\" does not load", file.c_str());
        }
    }
    stepNextEvent();
}

void NovelManager::execBgEffectSet(EventData* event) {
    if (engine::Node* panel = particlePanel(_targetNode, event->getArgs(3))) {
        // An earlier effect on this layer is replaced, while effects on the other layers go on.
        panel->removeChildByName(BG_PARTICLE);
        // Here a lone x is accepted and y becomes 0, unlike in readPair.
        const std::vector<std::string> offset = Converter::split(event->getArgs(2), ',');
        const float x = number(offset[0]);
        const float y = offset.size() > 1 ? number(offset[1]) : 0.0f;
        if (engine::ParticleSystem* particles = engine::ParticleSystem::create("images/effects/" + event->getArgs(1))) {
            const engine::Size size = panel->getContentSize();
            particles->setName(BG_PARTICLE);
            particles->setColor(engine::Color3B::WHITE);
            particles->setAutoRemoveOnFinish(true);
            particles->setAnchorPoint(engine::Vec2(0, 0));
            // The script's offset counts from the panel's centre. In a 1000 by 600 panel,
            // "100,-50" places the effect at (600, 250).
            particles->setPosition(x + size.width / 2, y + size.height / 2);
            panel->addChild(particles);
        }
    }
    stepNextEvent();
}

void NovelManager::execBgEffectMove(EventData* event) {
    engine::Node* panel = particlePanel(_targetNode, event->getArgs(1));
    // The cast of a null pointer is null, so this one test covers a missing panel, a missing
    // effect and a node of another type.
    if (auto* particles = dynamic_cast<engine::ParticleSystem*>(panel ? panel->getChildByName(BG_PARTICLE) : nullptr)) {
        const float time = _isSkip ? BGEFFECT_MOVE_TIME : secondsOr(event->getArgs(3), BGEFFECT_MOVE_TIME);
        // The move is relative, so successive moves add up. The story does not wait for it,
        // whatever its time.
        particles->runAction(engine::MoveBy::create(time, readPair(event->getArgs(2))));
        particles->setAutoRemoveOnFinish(true);
    }
    stepNextEvent();
}

void NovelManager::execBgEffectEnd(EventData* event) {
    engine::Node* panel = particlePanel(_targetNode, event->getArgs(1));
    if (auto* particles = dynamic_cast<engine::ParticleSystem*>(panel ? panel->getChildByName(BG_PARTICLE) : nullptr)) {
        // The effect is stopped rather than taken out of the panel here. The flag on the next line
        // leaves the removal to the particle system when it has finished.
        particles->stopSystem();
        particles->setAutoRemoveOnFinish(true);
    }
    stepNextEvent();
}

void NovelManager::execBgScreenSet(EventData* event) {
    // An absent fourth argument means wait. Skipping overrides both settings: no wait and zero
    // time, so the veil goes to its final colour without holding up the story.
    const bool wait = !_isSkip && Converter::stringToBool(event->getArgs(4), true);
    const float time = _isSkip ? 0.0f : seconds(event->getArgs(1));
    engine::Node* panel = getNode("PanelMain/PanelBg");
    if (!panel) {
        stepNextEvent();
        return;
    }
    // Keeps at most one veil in the panel, so a repeated command starts afresh instead of stacking
    // two.
    panel->removeChildByName(BG_SCREEN);
    engine::Sprite* veil = makeVeil(panel);
    veil->setName(BG_SCREEN);
    panel->addChild(veil);
    // The start colour is applied before the fade begins. With both defaults the veil goes from
    // transparent to opaque black, and only its opacity changes.
    const engine::Color4B start = colorOr(event->getArgs(3), "0x00000000");
    veil->setColor(start.rgb());
    veil->setOpacity(start.a);
    runColorFade(veil, colorOr(event->getArgs(2), "0xff000000"), time, wait);
}

void NovelManager::execBgScreenEnd(EventData* event) {
    // The wait flag is the third argument here, not the fourth as in execBgScreenSet, because
    // there is no start colour to give.
    const bool wait = !_isSkip && Converter::stringToBool(event->getArgs(3), true);
    const float time = _isSkip ? 0.0f : seconds(event->getArgs(1));
    engine::Node* veil = getNode("PanelMain/PanelBg/BgScreen");
    if (!veil) {
        stepNextEvent();
        return;
    }
    const std::string color = event->getArgs(2);
    // With no colour given, the veil keeps its own tint and only loses opacity: a red veil fades
    // out as red instead of drifting through another colour.
    const engine::Color4B target = color.empty() ? engine::Color4B(veil->getColor(), 0) : Converter::fromARGB(color);
    // The veil goes after the story was told to go on: removing it stops its own sequence.
    veil->runAction(engine::Sequence::create({
        wait ? setActionTouchEnable(false) : doNothing(),
        engine::Parallel::create({engine::FadeTo::create(time, target.a), engine::TintTo::create(time, target.rgb())}),
        setActionTouchEnable(true, wait),
        engine::RemoveSelf::create(),
    }));
    if (!wait) stepNextEvent();
}

// --- free pictures

std::string NovelManager::picturePath(const std::string& file) {
    // In Japanese the path is simply "pictures/" plus the name. For other languages the game's
    // lookups choose the file, with backgrounds and pictures looked up separately.
    GameManager* game = GameManager::getInstance();
    std::string path = "pictures/" + file;
    if (GameSettings::getLanguageType() != GameSettings::LANGUAGE_JAPANESE) {
        // sizeof counts the closing zero byte, hence the -1: 7 - 1 = 6 characters.
        // "../bg/room.png" is thus looked up as "room.png".
        if (file.compare(0, sizeof BG_PREFIX - 1, BG_PREFIX) == 0) {
            const std::string bg = game->getFilePathNovelBg(file.substr(sizeof BG_PREFIX - 1));
            // An empty answer keeps the path built at the top, "pictures/../bg/room.png" in that
            // example.
            if (!bg.empty()) path = bg;
        } else {
            path = game->getFilePathNovelPictures(file);
        }
    }
    return path;
}

void NovelManager::execPicSet(EventData* event) {
    // Giving a time at all is what makes the story wait. Even "0" waits, for a fade of no length,
    // while an empty argument shows the picture and goes straight on.
    const bool wait = !_isSkip && !event->getArgs(3).empty();
    const float time = wait ? seconds(event->getArgs(3)) : 0.0f;
    engine::Node* panel = getNode("PanelMain/PanelPicture");
    if (!panel) {
        stepNextEvent();
        return;
    }
    const std::string id = event->getArgs(1);
    // Setting an id that is already in use replaces that picture.
    panel->removeChildByName(PICTURE_PREFIX + id);

    const std::string path = picturePath(event->getArgs(2));
    engine::Sprite* picture = engine::Sprite::create(path);
    if (!picture->getTexture()) {
        // Broken content: say so and go on without the picture rather than wait on nothing.
        engine::warn("story: picset: the picture \"%s\" does not load", path.c_str());
        stepNextEvent();
        return;
    }

    // The place is "x,y,scale" with the later parts optional: "100,-50" keeps scale 1, and "100"
    // also leaves y at 0.
    const std::vector<std::string> place = Converter::split(event->getArgs(4), ',');
    const float x = number(place[0]);
    const float y = place.size() > 1 ? number(place[1]) : 0.0f;
    const float scale = place.size() > 2 ? number(place[2]) : 1.0f;
    const engine::Size size = panel->getContentSize();
    picture->setName(PICTURE_PREFIX + id);
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Measured from the panel's centre, as for the particle effects.
    picture->setPosition(x + size.width / 2, y + size.height / 2);
    picture->setScale(scale);
    // The fifth argument is the drawing order among the pictures of this panel.
    panel->addChild(picture, Converter::toInt(event->getArgs(5)));

    // Made invisible before it is first drawn, or it could flash up in full before fading in.
    // Without a fade time it stays visible from the start.
    if (time != 0.0f) picture->setOpacity(0);
    picture->runAction(engine::Sequence::create(
        {setActionTouchEnable(false), engine::FadeIn::create(time), setActionTouchEnable(true, wait)}));
    if (!wait) stepNextEvent();
}

void NovelManager::execPicTint(EventData* event) {
    engine::Node* picture = getNode(std::string("PanelMain/PanelPicture/") + PICTURE_PREFIX + event->getArgs(1));
    if (!picture) {
        stepNextEvent();
        return;
    }
    const bool wait = !_isSkip && !event->getArgs(3).empty();
    const float time = wait ? seconds(event->getArgs(3)) : 0.0f;
    // The default, opaque white, shows the picture in its own colours again, so a pictint without
    // a colour undoes an earlier one.
    const engine::Color4B target = colorOr(event->getArgs(2), "0xffffffff");
    picture->runAction(engine::Sequence::create({
        setActionTouchEnable(false),
        engine::Parallel::create({engine::TintTo::create(time, target.rgb()), engine::FadeTo::create(time, target.a)}),
        setActionTouchEnable(true, wait),
    }));
    if (!wait) stepNextEvent();
}

void NovelManager::execPicMove(EventData* event) {
    engine::Node* picture = getNode(std::string("PanelMain/PanelPicture/") + PICTURE_PREFIX + event->getArgs(1));
    if (!picture) {
        stepNextEvent();
        return;
    }
    const bool wait = !_isSkip && !event->getArgs(3).empty();
    // Without a time the picture still glides for PICMOVE_TIME, and the story goes on meanwhile.
    // The same holds while skipping.
    const float time = wait ? seconds(event->getArgs(3)) : PICMOVE_TIME;
    // A relative move that needs both parts: "50,0" shifts the picture by 50, while "50" alone
    // moves it nowhere.
    picture->runAction(engine::Sequence::create({setActionTouchEnable(false),
                                                 engine::MoveBy::create(time, readPair(event->getArgs(2))),
                                                 setActionTouchEnable(true, wait)}));
    if (!wait) stepNextEvent();
}

void NovelManager::execPicEnd(EventData* event) {
    engine::Node* picture = getNode(std::string("PanelMain/PanelPicture/") + PICTURE_PREFIX + event->getArgs(1));
    if (!picture) {
        stepNextEvent();
        return;
    }
    // The time is the second argument here, as an ending picture needs no place or colour.
    const bool wait = !_isSkip && !event->getArgs(2).empty();
    const float time = wait ? seconds(event->getArgs(2)) : 0.0f;
    // One call-back removes the picture and then lets the story on: a removal inside the
    // picture's own sequence ends that sequence, so nothing may come after it there.
    picture->runAction(engine::Sequence::create({
        setActionTouchEnable(false),
        engine::FadeOut::create(time),
        engine::CallFunc::create([this, wait, stepNo = getStepNo()](engine::Node* target) {
            target->removeFromParentAndCleanup(true);
            // Taps are given back by hand because no further action can follow the removal. While
            // skipping, the flag is left as it is.
            if (!_isSkip) _isTouchEnable = true;
            // Uses the step number captured when the command ran, not the one current when the
            // fade ends.
            if (wait) stepNextEventFrom(stepNo);
        }),
    }));
    if (!wait) stepNextEvent();
}

// --- the fade and screen overlays

void NovelManager::execFadeOut(EventData* event) {
    // Two separate sprites share this code, and only "screenset" selects the screen overlay. Every
    // other command name gets the fade overlay.
    engine::Sprite* overlay = event->getCommand() == "screenset" ? getScreenSprite() : getFadeSprite();
    const bool wait = !_isSkip && Converter::stringToBool(event->getArgs(4), true);
    const float time = _isSkip ? 0.0f : seconds(event->getArgs(1));
    if (!overlay) {
        stepNextEvent();
        return;
    }
    const engine::Color4B start = colorOr(event->getArgs(3), "0x00000000");
    overlay->setColor(start.rgb());
    overlay->setOpacity(start.a);
    const engine::Color4B target = colorOr(event->getArgs(2), "0xff000000");
    // Stored under the overlay's name as soon as the fade starts, so the entry holds the colour it
    // is heading for, not the one it shows midway.
    _overlayTargetColors[overlay->getName()] = target;
    runColorFade(overlay, target, time, wait);
}

void NovelManager::execFadeIn(EventData* event) {
    // The counterpart of execFadeOut and its choice of sprite. The overlay is not removed
    // afterwards, only faded, so its node stays for the next command.
    engine::Sprite* overlay = event->getCommand() == "screenend" ? getScreenSprite() : getFadeSprite();
    const bool wait = !_isSkip && Converter::stringToBool(event->getArgs(3), true);
    const float time = _isSkip ? 0.0f : seconds(event->getArgs(1));
    if (!overlay) {
        stepNextEvent();
        return;
    }
    const std::string color = event->getArgs(2);
    // As with the background veil, no colour means fading out in the current tint. The fade starts
    // from whatever the overlay shows now, with no start colour set first.
    const engine::Color4B target = color.empty() ? engine::Color4B(overlay->getColor(), 0) : Converter::fromARGB(color);
    _overlayTargetColors[overlay->getName()] = target;
    runColorFade(overlay, target, time, wait);
}

// --- layout animations

void NovelManager::execLayerAnimationPreFunction(const std::string& name, engine::Node* layout) {
    // Only "dive_title" needs preparing: its title sprite gets the picture for the current
    // language. This runs before the timeline starts, so the other picture is not seen in the
    // animation.
    if (name != "dive_title" || !layout) return;
    if (auto* title = dynamic_cast<engine::Sprite*>(layout->getChildByName("SpriteTitle")))
        GameManager::getInstance()->setImageLanguage(title, "novel_dive_title", engine::ui::TextureResType::LOCAL);
}

void NovelManager::execLayerAnimation(EventData* event) {
    // Skipping ends here, so the waiting below really applies and the animation is played rather
    // than passed over. Taps stay off until finish() or the failure branch turns them on.
    _isSkip = false;
    setEnableMenu(true);
    setEnableSkipButton(false, true);
    _isTouchEnable = false;

    const std::string file = "layers/" + event->getArgs(1) + ".csb";
    const std::string animation = event->getArgs(2).empty() ? std::string("animation_0") : event->getArgs(2);
    const bool wait = Converter::stringToBool(event->getArgs(3), false);
    engine::Node* layout = _targetNode ? engine::LayoutReader::createNode(file) : nullptr;
    // The timeline is only asked for once the layout exists. Both are needed, since the end of the
    // timeline is what calls finish().
    engine::Timeline* timeline = layout ? engine::LayoutReader::createTimeline(file) : nullptr;
    if (!layout || !timeline) {
        // Nothing will end: hand the taps back and go on, or the story would hang here.
        engine::warn("story: layer_animation: \"%s\" does not load", file.c_str());
        _isTouchEnable = true;
        stepNextEvent();
        return;
    }
    const engine::Size win = engine::Director::getInstance().getWinSize();
    engine::placeByAnchor(*layout, engine::Vec2(0.5f, 0.5f), engine::Vec2(win.width / 2, win.height / 2));
    _targetNode->addChild(layout);
    execLayerAnimationPreFunction(event->getArgs(4), layout);

    // Shared by both kinds of ending below. It clears the layout and returns the taps in any case,
    // but moves the story on only if it was waiting.
    const auto finish = [this, layout, wait, stepNo = getStepNo()]() {
        layout->removeFromParentAndCleanup(true);
        _isTouchEnable = true;
        if (wait) stepNextEventFrom(stepNo);
    };
    if (timeline->isAnimationInfoExists(animation)) {
        timeline->setAnimationEndCallFunc(animation, finish);
    } else {
        // An animation the layout does not have never ends; the end of the timeline stands in.
        engine::warn("story: layer_animation: \"%s\" has no animation \"%s\"", file.c_str(), animation.c_str());
        timeline->setLastFrameCallFunc(finish);
    }
    layout->runAction(timeline);
    // Started only after the end call-back is in place, and without looping, so that an end is
    // reached.
    timeline->gotoFrameAndPlay(0, false);
    // Without waiting, the story goes on under the animation, whose finish() then only cleans up.
    if (!wait) stepNextEvent();
}

// --- script chains

void NovelManager::execScript(EventData* event) {
    if (!_targetNode) {
        stepNextEvent();
        return;
    }
    // This flag decides only whether taps are blocked during the chain. The story waits for the
    // chain either way, because its last action is what moves it on.
    const bool block = Converter::stringToBool(event->getArgs(2), false);
    std::vector<engine::Action*> sequence;
    sequence.push_back(setActionTouchEnable(!block));
    const ScriptActions::ActionList actions = getActionListFromScript(event->getArgs(1));
    // These are bare pointers, so the list they come from has to live until the sequence has been
    // created.
    for (const auto& action : actions) sequence.push_back(action.get());
    // Added even when the script yields no actions, so an empty chain simply passes on to the next
    // event.
    sequence.push_back(setActionTouchEnable(true, true));
    _targetNode->runAction(engine::Sequence::create(sequence));
}

// --- sound and music

void NovelManager::execPlaySe(EventData* event) {
    // Sounds passed over while a saved position is being restored are dropped, as they belong to
    // moments already gone.
    if (!_isLoadSkip) {
        AudioManager* audio = AudioManager::getInstance();
        // A factor on the player's own volume, not a volume in itself: "0.5" with a setting of 0.8
        // plays at 0.4.
        const float factor = event->getArgs(2).empty() ? 1.0f : number(event->getArgs(2));
        audio->playSe(event->getArgs(1), false, audio->getSeVolume() * factor);
    }
    stepNextEvent();
}

void NovelManager::execPlayBgm(EventData* event) {
    const std::string key = event->getArgs(1);
    if (_isLoadSkip) {
        // The restore plays the last of these when it reaches its point.
        _lastBgmKey = key;
    } else {
        AudioManager::getInstance()->playBgm(key, seconds(event->getArgs(2)),
                                             Converter::stringToBool(event->getArgs(3), true));
    }
    stepNextEvent();
}

void NovelManager::execStopBgm(EventData* event) {
    if (_isLoadSkip) {
        // Forgets the remembered key, so music that was stopped before the restored point is not
        // started again.
        _lastBgmKey.clear();
    } else {
        AudioManager::getInstance()->stopBgm(seconds(event->getArgs(1)), true);
    }
    stepNextEvent();
}

// --- the evidence card

void NovelManager::execEvidenceGet(EventData* event) {
    engine::Node* center = getNode("PanelMain/PanelCenter");
    engine::Sprite* flash = center ? getFlashSprite() : nullptr;
    // While skipping, no card is shown at all. Both nodes are needed because the card sits in the
    // centre panel while the flash sprite carries the timing.
    if (_isSkip || !center || !flash) {
        stepNextEvent();
        return;
    }
    // A card still on show from an earlier command is taken away, so two never overlap.
    center->removeAllChildren();
    engine::Node* card = engine::LayoutReader::createNode("layers/EvidenceGetLayer.csb");
    if (!card) {
        stepNextEvent();
        return;
    }
    const engine::Size panelSize = center->getContentSize();
    const engine::Size cardSize = card->getContentSize();
    const float y = CARD_Y_OFFSET + panelSize.height / 2;
    card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Starts just beyond the right edge. With a panel 1000 wide and a card 400 wide, the centre is
    // at 1200 and the card's left edge at 1000.
    card->setPosition(panelSize.width + cardSize.width / 2, y);
    center->addChild(card);

    const int no = Converter::toInt(event->getArgs(1));
    GameManager* game = GameManager::getInstance();
    std::string image;
    // Without hooks no item can be found, and the card then appears with no picture in it.
    const bool item = game->getHooks() && game->getHooks()->getItemImageDetail(no, image);
    engine::Node* frame = card->getChildByName("PanelImage");
    if (item && frame) {
        engine::Sprite* picture = engine::Sprite::create(game->getFilePathNovelEvents(image));
        picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        picture->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
        picture->setScale(CARD_PICTURE_SCALE);
        frame->addChild(picture);
    } else if (!item) {
        engine::warn("story: evidence_get: there is no item %d", no);
    }

    const float shown = secondsOr(event->getArgs(2), DEFAULT_CARD_TIME);
    // Keeps the card alive for both call-backs below, even if the panel drops it first, as the
    // removeAllChildren of a following evidence_get does.
    const engine::RefPtr<engine::Node> held(card);
    flash->setColor(ScriptActions::getInstance()->getFlashColor());
    // The flash sprite's sequence is the clock for the card. The slide in runs on the card beside
    // the flash, and the slide out starts after both flash halves and the pause: 0.1 + 0.1 + 3 =
    // 3.2 seconds by default.
    flash->runAction(engine::Sequence::create({
        engine::CallFunc::create([this, held, panelSize, y]() {
            if (!_isSkip) _isTouchEnable = false;
            held->runAction(engine::MoveTo::create(CARD_IN_TIME, engine::Vec2(panelSize.width / 2, y)));
            AudioManager::getInstance()->playSe("get_evidence", false);
        }),
        engine::FadeIn::create(CARD_FLASH_TIME),
        engine::FadeOut::create(CARD_FLASH_TIME),
        engine::Wait::create(shown),
        engine::CallFunc::create([held, cardSize, y]() {
            // Leaves past the left edge: a card 400 wide stops at -200, with its right edge at 0,
            // and is removed only then.
            held->runAction(
                engine::Sequence::create({engine::MoveTo::create(CARD_OUT_TIME, engine::Vec2(-cardSize.width / 2, y)),
                                          engine::RemoveSelf::create()}));
        }),
    }));
    // The story does not wait for the card, which plays on by itself.
    stepNextEvent();
}
