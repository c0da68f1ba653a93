// Choices: the "select" menu in its two looks, the choices locked behind a counter, and the
// replay of the choices made before a save point while it is being restored.
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/audio/AudioManager.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/story/NovelManager.h"

using OrvaneNovel::EventData;

const NovelManager::Command NovelManager::SELECT_COMMANDS[] = {
    {"select", &NovelManager::execSelect},
    {"select_type", &NovelManager::execSelectType},
};
const std::size_t NovelManager::SELECT_COMMAND_COUNT = std::size(SELECT_COMMANDS);

namespace {

constexpr int FIRST_CHOICE_ARG = 1;
constexpr int LAST_CHOICE_ARG = 4;
constexpr int PARTICLE_LOOK = 1;              // SelectViewType of the particle look; anything else is plain
constexpr float ROW_HEIGHT_PLAIN = 110.0f;
constexpr float ROW_HEIGHT_PARTICLE = 120.0f;
constexpr float CHOICE_FONT_SIZE = 28.0f;
constexpr std::uint8_t DIM_OPACITY = 64;      // 0–255, the stage behind an open menu
constexpr float OPEN_FADE = 0.3f;             // seconds
constexpr float CLOSE_FADE = 0.2f;
const engine::Size PARTICLE_SIZE(500.0f, 78.0f);
// The size of the button picture, for a stand-in when the picture is missing.
const engine::Size BUTTON_SIZE(520.0f, 86.0f);

const char BUTTON_FRAME[] = "images/parts/novel/msg_select.png";
const char LOCK_FRAME[] = "images/parts/novel/msg_select_locked.png";
const char SELECT_PARTICLE[] = "images/effects/DiveSelectParticle.plist";
const char SELECTED_PARTICLE[] = "images/effects/DiveSelectedParticle.plist";

const char NORMAL_COLOR[] = "0xffffffff";
const char CHOSEN_COLOR[] = "0xffaaaaaa";   // chosen before, or locked
const char PRESSED_COLOR[] = "0xff999999";
const char TEXT_COLOR[] = "0xffffffff";
// The caption of a choice taken before or locked. The button picture is dark lacquer, on which
// the chosen-before tint alone hardly shows, so the caption greys with it.
const char DIMMED_TEXT_COLOR[] = "0xffaaaaaa";
const char OUTLINE_COLOR[] = "0xff999999";
const char SHADOW_COLOR[] = "0xff333333";

engine::Color3B rgbOf(const char* argb) { return Converter::fromARGB(argb).rgb(); }

// The frame comes from the scene's sheet; without the sheet the picture of the same name is used,
// and without that a blank of the button's size, so the choice can still be made.
engine::Sprite* makeFramePicture(const char* frame, const engine::Size& standIn) {
    engine::Sprite* picture = engine::SpriteFrameCache::getInstance().hasSpriteFrame(frame)
                                  ? engine::Sprite::createWithSpriteFrameName(frame)
                                  : engine::Sprite::create(frame);
    if (picture->getTexture()) return picture;
    engine::warn("story: the choice picture \"%s\" is missing; a blank stands in", frame);
    return engine::Sprite::createWithTexture(engine::TextureCache::getInstance().getWhiteTexture(),
                                             engine::Rect(0, 0, standIn.width, standIn.height));
}

// One of the particle look's bars; null when its file does not read.
engine::ParticleSystem* makeParticleBar(const char* file, const char* name) {
    engine::ParticleSystem* bar = engine::ParticleSystem::create(file);
    if (!bar) return nullptr;
    bar->setName(name);
    bar->setAutoRemoveOnFinish(true);
    bar->setContentSize(PARTICLE_SIZE);
    return bar;
}

// A choice argument is text ":" label ":" number; anything else is no choice.
struct Choice {
    std::string text;
    std::string label;
    int number = 0;
};

bool readChoice(const std::string& arg, Choice& choice) {
    const std::vector<std::string> parts = Converter::split(arg, ':');
    if (parts.size() != 3) return false;
    choice.text = parts[0];
    choice.label = parts[1];
    choice.number = Converter::toInt(parts[2]);
    return true;
}

}  // namespace

// --- commands

void NovelManager::execSelectType(EventData* event) {
    _selectViewType = Converter::toInt(event->getArgs(1));
    stepNextEvent();
}

void NovelManager::execSelect(EventData* event) {
    ++_sceneSelectCnt;
    // A restore replays the choices made before its save point instead of asking again.
    if (_isLoadSkip) {
        // An update may have changed the scene under the save: a choice more than were saved, or
        // a saved choice that is no label now. The replay cannot reach the point then.
        if (_sceneSelectedList.size() < static_cast<std::size_t>(_sceneSelectCnt)) {
            restartRestoredScene("it meets choice " + std::to_string(_sceneSelectCnt) + " of which no choice was saved");
            return;
        }
        const std::string label = _sceneSelectedList[static_cast<std::size_t>(_sceneSelectCnt - 1)];
        const auto found = _labelList.find(label);
        if (found == _labelList.end()) {
            restartRestoredScene("the saved choice \"" + label + "\" is not a label of it");
            return;
        }
        setNodeVisible("PanelMain/PanelMessage", false);
        stepNextEvent(found->second);
        return;
    }
    viewSelectMode(event);
}

// --- the menu

NovelManager::CondSelectTable NovelManager::getCondSelectList() const { return {{50320, "novel001"}}; }

bool NovelManager::isSelectLocked(int number) const {
    const auto cond = _condSelectList.find(number);
    if (cond == _condSelectList.end()) return false;
    // Looked up, not read through getVerts: reading would create the counter in the save.
    const GameManager::CounterTable& counters = GameManager::getInstance()->getVertsTable();
    const auto counter = counters.find(cond->second);
    return counter == counters.end() || counter->second == 0;
}

void NovelManager::viewSelectMode(EventData* event) {
    _isSkip = false;
    setEnableMenu(true);
    setEnableSkipButton(false, true);
    engine::Node* center = getNode("PanelMain/PanelCenter");
    LQ_ASSERT(center && "the story layout lacks PanelMain/PanelCenter");
    if (!center || !event) return;
    // The rows are centred by moving the panel; closing puts it back where the layout has it.
    if (!_isSelectView) _selectCenterY = center->getPositionY();
    _isSelectView = true;
    center->removeAllChildren();
    center->setPositionY(_selectCenterY);

    const bool particleLook = _selectViewType == PARTICLE_LOOK;
    const engine::Size size = center->getContentSize();
    const float rowHeight = particleLook ? ROW_HEIGHT_PARTICLE : ROW_HEIGHT_PLAIN;
    const std::string font = GameSettings::getInstance()->getFontPath();
    ScriptManager* script = ScriptManager::getInstance();
    bool anyChoice = false;
    float lastY = 0.0f;

    for (int i = FIRST_CHOICE_ARG; i <= LAST_CHOICE_ARG; ++i) {
        Choice choice;
        if (!readChoice(event->getArgs(i), choice)) continue;
        const std::string text = script->setTextScript(choice.text, true);
        const bool chosenBefore = GameManager::getInstance()->isExistSelectedNum(choice.number);
        // Centred in both looks: the particle look's rows stood 100 to the right, off the buttons' line.
        const float x = size.width / 2;
        const float y = size.height - rowHeight * static_cast<float>(i);
        const bool locked = !chosenBefore && isSelectLocked(choice.number);

        // Both looks draw the choice's button picture, so a row always reads as a button; the
        // particle look sparkles over it. (Its bars alone drew no button, only loose text.)
        engine::Node* normal = makeFramePicture(BUTTON_FRAME, BUTTON_SIZE);
        engine::Node* pressed = makeFramePicture(BUTTON_FRAME, BUTTON_SIZE);
        normal->setColor(rgbOf(chosenBefore || locked ? CHOSEN_COLOR : NORMAL_COLOR));
        pressed->setColor(rgbOf(PRESSED_COLOR));

        const std::string label = choice.label;
        auto* item = engine::ui::MenuItemSprite::create(
            normal, pressed, [this, label, text](engine::Ref*) { onSelectChoice(label, text); });
        if (particleLook) {
            engine::ParticleSystem* bar = chosenBefore ? makeParticleBar(SELECTED_PARTICLE, "SelectedParticle")
                                                       : makeParticleBar(SELECT_PARTICLE, "SelectParticle");
            if (bar) {
                bar->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
                bar->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
                item->addChild(bar, 1);
            }
        }
        item->setName("ButtonSelect" + std::to_string(i));
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        engine::ui::Menu* menu = engine::ui::Menu::createWithItem(item);
        menu->setName("MenuSelect" + std::to_string(i));
        menu->setPosition(x, y);
        center->addChild(menu);

        engine::Label* caption = engine::Label::createWithTTF(text, font, CHOICE_FONT_SIZE, engine::Size(0, 0),
                                                              engine::TextHAlignment::CENTER);
        caption->setName("TextSelect" + std::to_string(i));
        caption->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        caption->setPosition(x, y);
        caption->setTextColor(Converter::fromARGB(chosenBefore || locked ? DIMMED_TEXT_COLOR : TEXT_COLOR));
        if (particleLook) {
            caption->enableOutline(Converter::fromARGB(OUTLINE_COLOR), 1);
            caption->enableShadow(Converter::fromARGB(SHADOW_COLOR), engine::Size(2.5f, -2.5f));
        }
        center->addChild(caption);

        if (locked) {
            item->setEnabled(false);
            engine::Sprite* mark = makeFramePicture(LOCK_FRAME, engine::Size(52.0f, 52.0f));
            mark->setName("SpriteSelectLocked" + std::to_string(i));
            mark->setPosition(x, y);
            center->addChild(mark);
        }
        anyChoice = true;
        lastY = y;
    }

    // Centre the rows in the space above the message window. The last row's height is taken in
    // "PanelMain", so the rows land in the same place wherever the layout puts "PanelCenter".
    if (anyChoice) {
        const engine::Node* message = getNode("PanelMain/PanelMessage");
        const float messageHeight = message ? message->getContentSize().height : 0.0f;
        center->setPositionY(_selectCenterY - (_selectCenterY + lastY - messageHeight) / 2 + rowHeight / 2);
    }
    center->setVisible(false);

    std::vector<engine::Action*> steps;
    steps.push_back(engine::CallFunc::create([this]() { _isTouchEnable = false; }));
    engine::Sprite* fade = getFadeSprite();
    if (fade) {
        fade->setColor(engine::Color3B::BLACK);
        _overlayTargetColors[fade->getName()] = engine::Color4B(0, 0, 0, DIM_OPACITY);
        steps.push_back(engine::FadeTo::create(OPEN_FADE, DIM_OPACITY));
    }
    steps.push_back(engine::CallFunc::create([this]() { setNodeVisible("PanelMain/PanelCenter", true); }));
    if (engine::Node* runner = fade ? static_cast<engine::Node*>(fade) : _targetNode)
        runner->runAction(engine::Sequence::create(steps));
}

void NovelManager::onSelectChoice(const std::string& label, const std::string& text) {
    if (_selectViewType != PARTICLE_LOOK) AudioManager::getInstance()->playSe("ui_ok", false);
    _sceneSelectedList.push_back(label);
    addBacklog(": ＞ " + text);
    endSelectMode(label);
}

void NovelManager::endSelectMode(const std::string& label) {
    std::vector<engine::Action*> steps;
    steps.push_back(engine::CallFunc::create([this]() {
        _isTouchEnable = false;
        if (engine::Node* center = getNode("PanelMain/PanelCenter")) {
            center->removeAllChildren();
            center->setPositionY(_selectCenterY);
        }
        setNodeVisible("PanelMain/PanelMessage", false);
    }));
    engine::Sprite* fade = getFadeSprite();
    if (fade) {
        _overlayTargetColors[fade->getName()] = engine::Color4B(fade->getColor(), 0);
        steps.push_back(engine::FadeTo::create(CLOSE_FADE, 0));
    }
    steps.push_back(engine::CallFunc::create([this, label]() {
        _isTouchEnable = true;
        _isSkip = false;
        _isSelectView = false;
        setEnableMenu(true);
        setEnableSkipButton(_selectViewType != PARTICLE_LOOK, false);
        const auto found = _labelList.find(label);
        if (found == _labelList.end()) {
            engine::warn("story: the choice's label \"%s\" is not in scene %d; the story stops there", label.c_str(),
                         _listSceneNo);
            return;
        }
        stepNextEvent(found->second);
    }));
    if (engine::Node* runner = fade ? static_cast<engine::Node*>(fade) : _targetNode)
        runner->runAction(engine::Sequence::create(steps));
}
