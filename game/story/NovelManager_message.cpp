// The message display: "talk" with its name plate, the letter-by-letter display with its inline
// effects and tap waits, the window switches and the backlog with its viewer.
#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/layout/LayoutReader.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/audio/AudioManager.h"
#include "game/core/Converter.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/story/NovelManager.h"
#include "game/story/ScriptActions.h"

using OrvaneNovel::EventData;

const NovelManager::Command NovelManager::MESSAGE_COMMANDS[] = {
    {"talk", &NovelManager::execTalk},
    {"talkwin", &NovelManager::execTalkWin},
    {"comment", &NovelManager::execComment},
};
const std::size_t NovelManager::MESSAGE_COMMAND_COUNT = std::size(MESSAGE_COMMANDS);

namespace {

const char* const TRIM_CHARS = " \t\v\r\n";
constexpr float LINE_SPACING = 14.0f;        // added to the font size for the line height
constexpr float CURSOR_Y_OFFSET = 6.0f;
// Longest pause between letters a "talk" may ask for; a typo must not freeze the window.
constexpr float MAX_LETTER_INTERVAL = 10.0f;   // seconds
constexpr int BACKLOG_MESSAGE_LINES = 4;     // lines of a backlog entry's box before it grows

void setText(engine::Node* node, const std::string& text, const std::string& font) {
    if (auto* widget = dynamic_cast<engine::ui::Text*>(node)) {
        widget->setFontName(font);
        widget->setString(text);
    } else if (auto* label = dynamic_cast<engine::Label*>(node)) {
        label->setFontFile(font);
        label->setString(text);
    }
}

bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void playSe(const std::string& name) { AudioManager::getInstance()->playSe(name, false); }

// A font command ("f") sets the colour and the size of its letter and of those after it.
void applyFontCommand(const ScriptCommand& command, engine::Color3B& color, float& scale) {
    if (command.hasOption("color")) {
        const engine::Color4B c = Converter::fromARGB(command.getOption("color", ""));
        color = engine::Color3B(c.r, c.g, c.b);
    }
    if (command.hasOption("scale")) scale = static_cast<float>(command.getOptionReal("scale", 1.0));
}

}  // namespace

// --- commands

void NovelManager::execComment(EventData* event) {
    (void)event;
    stepNextEvent();
}

void NovelManager::execTalkWin(EventData* event) {
    engine::Node* message = getNode("PanelMain/PanelMessage");
    if (message) message->setVisible(Converter::stringToBool(event->getArgs(1)));

    engine::Node* frame = getNode("PanelMain/PanelMessage/SpriteMsgBg");
    engine::Node* frameSk = getNode("PanelMain/PanelMessage/SpriteMsgBgSk");
    engine::Node* plate = getNode("PanelMain/PanelMessage/SpriteCharNameBg");
    const auto show = [](engine::Node* node, bool visible) {
        if (node) node->setVisible(visible);
    };
    switch (Converter::toInt(event->getArgs(2))) {
    case 0:
        show(frame, true), show(frameSk, false), show(plate, true);
        break;
    case 1:
        show(frame, false), show(frameSk, false), show(plate, false);
        break;
    case 2:
        show(frame, false), show(frameSk, true), show(plate, false);
        if (frameSk) frameSk->setColor(engine::Color3B::BLACK);
        break;
    default:
        break;
    }

    if (message) {
        engine::Node* center = getNode("PanelMain/PanelCenter");
        const float centerHeight = center ? center->getContentSize().height : 0.0f;
        switch (Converter::toInt(event->getArgs(3))) {
        case 1:
            message->setPositionY(10.0f + centerHeight / 2.0f);
            break;
        case 2:
            message->setPositionY(centerHeight - message->getContentSize().height + 34.0f);
            break;
        default:
            message->setPositionY(28.0f);
            break;
        }
    }
    _isKeepWindow = Converter::stringToBool(event->getArgs(4), false);
    stepNextEvent();
}

void NovelManager::execTalk(EventData* event) {
    ScriptManager* script = ScriptManager::getInstance();
    const std::string font = GameSettings::getInstance()->getFontPath();
    setNodeVisible("PanelMain/PanelMessage", true);
    engine::Node* panelText = getNode("PanelMain/PanelMessage/PanelText");
    if (panelText) panelText->removeAllChildren();

    // The name; a character reference gives the plate its colour and the letters their sound.
    const std::string nameArg = event->getArgs(1);
    const std::string name = script->setTextScript(nameArg, true);
    std::string voice = event->getArgs(3);
    std::string plateColor = DEFAULT_NAME_COLOR;
    if (name != nameArg) {
        const engine::RefPtr<ScriptCommand> command =
            script->getCommand(engine::utf::utf8ToUtf16(Converter::trim(nameArg, TRIM_CHARS)));
        if (command && command->getCommand() == "c" && command->hasOption("no")) {
            if (OrvaneNovel::CharacterData* character =
                    GameManager::getInstance()->getCharacter(command->getOptionInt("no", 0))) {
                if (voice.empty()) voice = character->getVoice();
                if (!character->getBaseColor().empty()) plateColor = character->getBaseColor();
            }
        }
    }
    if (engine::Node* plate = getNode("PanelMain/PanelMessage/SpriteCharNameBg")) {
        const engine::Color4B color = Converter::fromARGB(plateColor);
        plate->setColor(engine::Color3B(color.r, color.g, color.b));
        plate->setVisible(!name.empty());
    }
    if (!_isLoadSkip && !_isSkip) setText(getNode("PanelMain/PanelMessage/TextCharName"), name, font);
    if (engine::Node* hide = getNode("PanelMain/PanelMessage/ButtonHide")) hide->setPositionX(BUTTON_HIDE_X);

    std::string text = script->setTextScript(event->getArgs(2), true);
    _messageCommands = script->getCommandIndex();
    capMessage(text);
    _effectPos = -1;
    const engine::Node* frame = getNode("PanelMain/PanelMessage/SpriteMsgBg");
    const bool framed = frame && frame->isVisible();
    if (Converter::stringToBool(event->getArgs(5), true)) addBacklog(name + ":" + text);

    _textProcess = TEXT_NONE;
    if (event->getArgs(3) == "-") voice.clear();
    if (_isLoadSkip || _isSkip) {
        // Skipped and replayed lines are replaced by the next before anyone reads them: only the
        // one a frame shows (a skip) or the last before the point (a restore) gets its letters.
        _labelMessage.reset();
        _pendingMessage = PendingMessage{name, text, framed, true};
        if (_isLoadSkip) {
            stepNextEvent();
            return;
        }
        // As the whole line shown at once would have: its sounds play, and its end steps on.
        for (const auto& [position, commands] : _messageCommands) {
            (void)position;
            for (const auto& command : commands) {
                if (command->getCommand() == "se") playSe(command->getOption("name", ""));
            }
        }
        onMessageEnd(false);
        return;
    }
    showMessageLabel(text, framed);
    const std::string intervalArg = event->getArgs(4);
    float interval = intervalArg.empty() ? DEFAULT_ESCAPEMENT_SPEED : static_cast<float>(Converter::toDouble(intervalArg));
    if (!(interval >= 0.0f)) interval = 0.0f;   // negative or NaN
    interval = std::min(interval, MAX_LETTER_INTERVAL);
    setEscapementEffect(_isSkip ? 0.0f : interval, voice);
}

// A message lays out at most MAX_MESSAGE_LETTERS letters (far more than the window holds): the
// rest and the commands in it are cut, and the content author is told.
void NovelManager::capMessage(std::string& text) {
    if (text.size() <= MAX_MESSAGE_LETTERS) return;   // a letter takes a byte at least
    const std::u16string units = engine::utf::utf8ToUtf16(text);
    std::size_t letters = 0;
    std::size_t cut = 0;
    for (; cut < units.size(); ++cut) {
        const char16_t unit = units[cut];
        if (unit == u'\n' || unit == ScriptManager::MARKER || isLowSurrogate(unit)) continue;
        if (letters == MAX_MESSAGE_LETTERS) break;
        ++letters;
    }
    if (cut == units.size()) return;
    std::size_t total = letters;
    for (std::size_t i = cut; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit != u'\n' && unit != ScriptManager::MARKER && !isLowSurrogate(unit)) ++total;
    }
    const std::string where =
        _listSceneNo != 0 ? "scene " + std::to_string(_listSceneNo) : std::string("an embedded event list");
    engine::warn("story: the message at event %d of %s has %zu letters; only the first %zu are shown", _eventNum,
                 where.c_str(), total, MAX_MESSAGE_LETTERS);
    text = engine::utf::utf16ToUtf8(units.substr(0, cut));
    _messageCommands.erase(_messageCommands.lower_bound(static_cast<int>(cut)), _messageCommands.end());
}

// The message's label, in the text panel. The label keeps the size it measures, so that its
// letters sit at its top; lines break only at the text's own line feeds.
void NovelManager::showMessageLabel(const std::string& text, bool framed) {
    engine::Label* label = engine::Label::createWithTTF(text, GameSettings::getInstance()->getFontPath(),
                                                        MESSAGE_FONT_SIZE, engine::Size(0, 0),
                                                        engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    label->setTextColor(engine::Color4B::WHITE);
    label->setLineHeight(MESSAGE_FONT_SIZE + LINE_SPACING);
    label->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    engine::Node* panelText = getNode("PanelMain/PanelMessage/PanelText");
    const float top = panelText ? panelText->getContentSize().height : 0.0f;
    label->setPosition(MESSAGE_X, top - MESSAGE_Y_OFFSET - (framed ? 0.0f : 30.0f));
    if (panelText) {
        panelText->removeAllChildren();
        panelText->addChild(label);
    }
    setLabelMessage(label);
}

void NovelManager::showPendingMessage() {
    if (!_pendingMessage.pending) return;
    _pendingMessage.pending = false;
    setText(getNode("PanelMain/PanelMessage/TextCharName"), _pendingMessage.name,
            GameSettings::getInstance()->getFontPath());
    showMessageLabel(_pendingMessage.text, _pendingMessage.framed);
    // Whole, as a line shown at once: every letter in its colour and size, the cursor after the last.
    engine::Label* label = _labelMessage.get();
    const std::u16string units = engine::utf::utf8ToUtf16(label->getString());
    engine::Color3B color = engine::Color3B::WHITE;
    float scale = 1.0f;
    engine::Sprite* last = nullptr;
    int letterIndex = 0;
    for (int i = 0; i < static_cast<int>(units.size()); ++i) {
        const auto found = _messageCommands.find(i);
        if (found != _messageCommands.end()) {
            for (const auto& command : found->second) {
                if (command->getCommand() == "f") applyFontCommand(*command, color, scale);
            }
        }
        const char16_t unit = units[static_cast<std::size_t>(i)];
        if (unit == u'\n' || unit == ScriptManager::MARKER || isLowSurrogate(unit)) continue;
        if (engine::Sprite* letter = label->getLetter(letterIndex++)) {
            letter->setColor(color);
            letter->setScale(scale);
            last = letter;
        }
    }
    if (last) placeCursorAfter(last);
}

void NovelManager::placeCursorAfter(const engine::Node* letter) {
    const engine::Node* label = letter->getParent();
    if (!_nextSprite || !label) return;
    const float labelHeight = label->getContentSize().height;
    const float halfWidth = _nextSprite->getContentSize().width * _nextSprite->getScaleX() / 2.0f;
    _nextSprite->setPosition(std::min(letter->getPositionX() + CURSOR_X_OFFSET, MESSAGE_X + MESSAGE_WIDTH - halfWidth),
                             label->getPositionY() -
                                 (labelHeight - (letter->getPositionY() - letter->getContentSize().height)) +
                                 CURSOR_Y_OFFSET);
}

// --- the letter-by-letter display

// What the letters of one display share as its positions are laid out.
struct NovelManager::EscapementPass {
    float interval = 0.0f;               // seconds per letter; 0 shows everything at once
    const std::string* voice = nullptr;  // the letter sound
    bool showingAll = false;             // a redisplay of the whole message
    bool flashDisabled = false;
    int position = 0;                    // the position whose commands run
    bool alreadyRun = false;             // its effects ran in an earlier pass
    std::vector<engine::Action*> actions;  // what the position runs when the display reaches it
    engine::Color3B color = engine::Color3B::WHITE;
    float scale = 1.0f;
    float pause = 0.0f;  // the pauses met so far, seconds
    int grouped = 0;     // positions that take no time of their own
    bool tapped = false;   // a tap wait was laid out: the letters after it wait for the tap
    bool aborted = false;  // the message ends without waiting for a tap
    bool inGroup = false;  // between "us" and "ue": the letters appear together
    float abortTime = 0.0f;
};

void NovelManager::setEscapementEffect(float interval, const std::string& voice) {
    engine::Label* label = _labelMessage.get();
    if (!label) return;
    const float s = interval;
    const bool showingAll = _textProcess == TEXT_SHOW_ALL;
    if (showingAll) label->stopAllActions();

    // Inline commands are indexed by UTF-16 position in the processed text; the label has a
    // letter for every code point but line feeds and markers. Map one onto the other.
    const std::u16string units = engine::utf::utf8ToUtf16(label->getString());
    const int n = static_cast<int>(units.size());
    std::vector<engine::Sprite*> letters(static_cast<std::size_t>(n) + 1, nullptr);
    int letterIndex = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t unit = units[static_cast<std::size_t>(i)];
        if (unit == u'\n' || unit == ScriptManager::MARKER || isLowSurrogate(unit)) continue;
        letters[static_cast<std::size_t>(i)] = label->getLetter(letterIndex++);
    }

    EscapementPass pass;
    pass.interval = s;
    pass.voice = &voice;
    pass.showingAll = showingAll;
    pass.flashDisabled = GameManager::getInstance()->getConfigFlashDisabled();
    bool resumedHere = false;
    std::vector<engine::Action*> positions;

    for (int i = 0; i <= n; ++i) {
        engine::Sprite* letter = letters[static_cast<std::size_t>(i)];
        const auto found = _messageCommands.find(i);
        const ScriptManager::CommandList* commands = found != _messageCommands.end() ? &found->second : nullptr;

        if (_textProcess == TEXT_RESUME && i == _tapWaitPos) {
            _textProcess = TEXT_RUNNING;
            resumedHere = true;
        }
        if (letter) letter->stopAllActions();
        if (_textProcess == TEXT_RESUME && i < _tapWaitPos) {
            if (letter) letter->setOpacity(255);
            ++pass.grouped;
            // A colour or size set before the tap wait still holds for the letters after it.
            if (commands) {
                for (const auto& command : *commands) {
                    if (command->getCommand() == "f") applyFontCommand(*command, pass.color, pass.scale);
                }
            }
            continue;
        }
        if (_textProcess == TEXT_SHOW_ALL && i < _viewAcharCount) {
            if (letter) letter->setOpacity(255);
            ++pass.grouped;
        } else {
            if (pass.tapped) {
                if (letter) letter->setOpacity(0);
                continue;
            }
            _textProcess = TEXT_RUNNING;
        }

        if (letter) letter->setOpacity(s != 0.0f ? 0 : 255);
        if (pass.inGroup && !resumedHere) ++pass.grouped;

        // Effects at a position the display has already passed ran then; a redisplay skips them.
        pass.position = i;
        pass.alreadyRun = showingAll && i <= std::max(_viewAcharCount, _effectPos);
        pass.actions.clear();
        if (commands) {
            const std::map<std::string, InlineHandler>& table = getInlineCommandTable();
            for (const auto& command : *commands) {
                const auto handler = table.find(command->getCommand());
                if (handler != table.end() && !(this->*handler->second)(*command, pass)) break;
            }
        }
        std::vector<engine::Action*>& actions = pass.actions;
        if (actions.empty()) actions.push_back(engine::CallFunc::create([]() {}));

        const float delay = pass.pause + s * static_cast<float>(i - pass.grouped);
        std::vector<engine::Action*> sequence;
        sequence.push_back(engine::Wait::create(delay));
        sequence.push_back(engine::CallFunc::create([this, i]() { _effectPos = std::max(_effectPos, i); }));
        sequence.insert(sequence.end(), actions.begin(), actions.end());
        sequence.push_back(engine::Wait::create(LETTER_FADE_TIME));
        if (i == n) {
            const bool aborted = pass.aborted;
            sequence.push_back(engine::CallFunc::create([this, aborted]() { onMessageEnd(aborted); }));
        }
        positions.push_back(engine::Sequence::create(sequence));

        // A position without a letter (a line feed, a marker, the end) has nothing to show.
        if (!letter) continue;
        letter->setColor(pass.color);
        letter->setScale(pass.scale);
        if (pass.tapped) {
            letter->setOpacity(0);
            continue;
        }
        const bool grouping = pass.inGroup;
        letter->runAction(engine::Sequence::create(
            {engine::Wait::create(delay), engine::FadeTo::create(LETTER_FADE_TIME, 255),
             engine::CallFunc::create([this, i, s, voice, grouping](engine::Node* target) {
                 onLetterShown(i, target, s, voice, grouping);
             })}));
    }
    label->runAction(engine::Parallel::create(positions));
}

// --- the inline commands of a message

const NovelManager::InlineCommand NovelManager::INLINE_COMMANDS[] = {
    {"l", &NovelManager::execInlineTapWait},       {"abort", &NovelManager::execInlineAbort},
    {"f", &NovelManager::execInlineFont},          {"w", &NovelManager::execInlineWait},
    {"us", &NovelManager::execInlineGroupStart},   {"ue", &NovelManager::execInlineGroupEnd},
    {"shake", &NovelManager::execInlineScreen},    {"flash", &NovelManager::execInlineScreen},
    {"se", &NovelManager::execInlineSound},        {"tint", &NovelManager::execInlineNodeEffect},
    {"move", &NovelManager::execInlineNodeEffect}, {"zoom", &NovelManager::execInlineNodeEffect},
    {"rotate", &NovelManager::execInlineNodeEffect}, {"jump", &NovelManager::execInlineNodeEffect},
};

const std::map<std::string, NovelManager::InlineHandler>& NovelManager::getInlineCommandTable() {
    static const std::map<std::string, InlineHandler> table(
        [] {
            std::map<std::string, InlineHandler> merged;
            for (const InlineCommand& command : INLINE_COMMANDS) merged.emplace(command.name, command.handler);
            return merged;
        }());
    return table;
}

bool NovelManager::execInlineTapWait(const ScriptCommand&, EscapementPass& pass) {
    if (_isSkip || _isLoadSkip) return true;
    if (pass.tapped) return false;
    // A marker at or before the threshold was passed in an earlier pass.
    const int threshold = pass.showingAll ? _viewAcharCount + 1 : _tapWaitPos;
    if (pass.position <= threshold) return true;
    _tapWaitPos = pass.position + 1;
    _tapWaitSpeed = pass.interval;
    if (!pass.showingAll) _tapWaitVoice = *pass.voice;
    pass.actions.push_back(setActionTouchEnable(false));
    pass.actions.push_back(engine::CallFunc::create([this]() {
        if (_viewAcharCount + 1 < _tapWaitPos) _textProcess = TEXT_TAP_WAIT;
    }));
    pass.actions.push_back(setActionTouchEnable(true));
    pass.tapped = true;
    return false;
}

bool NovelManager::execInlineAbort(const ScriptCommand& command, EscapementPass& pass) {
    if (_isSkip || _isLoadSkip) return true;
    if (command.hasOption("time")) pass.abortTime = command.getOptionTime("time", 0.0f);
    pass.actions.push_back(engine::CallFunc::create([this]() {
        _textProcess = TEXT_ABORT;
        _isTouchEnable = false;
    }));
    pass.actions.push_back(engine::Wait::create(pass.abortTime));
    pass.actions.push_back(setActionTouchEnable(true, true));
    pass.aborted = true;
    return true;
}

bool NovelManager::execInlineFont(const ScriptCommand& command, EscapementPass& pass) {
    applyFontCommand(command, pass.color, pass.scale);
    return true;
}

bool NovelManager::execInlineWait(const ScriptCommand& command, EscapementPass& pass) {
    if (_isLoadSkip || _isSkip || pass.interval == 0.0f || !command.hasOption("time")) return true;
    const float time = command.getOptionTime("time", 0.0f);
    pass.pause += time;
    pass.actions.push_back(setActionTouchEnable(false));
    pass.actions.push_back(engine::Wait::create(time));
    pass.actions.push_back(setActionTouchEnable(true));
    return true;
}

bool NovelManager::execInlineGroupStart(const ScriptCommand&, EscapementPass& pass) {
    ++pass.grouped;
    pass.inGroup = true;
    return true;
}

bool NovelManager::execInlineGroupEnd(const ScriptCommand&, EscapementPass& pass) {
    pass.inGroup = false;
    return true;
}

bool NovelManager::execInlineScreen(const ScriptCommand& command, EscapementPass& pass) {
    if (_isSkip || pass.alreadyRun || pass.tapped) return true;
    const bool skipFlash = command.getCommand() == "flash" && pass.flashDisabled;
    pass.actions.push_back(ScriptActions::getInstance()->getActionFromCommand(&command, _targetNode, skipFlash));
    return true;
}

bool NovelManager::execInlineSound(const ScriptCommand& command, EscapementPass& pass) {
    if (_isLoadSkip || pass.alreadyRun || pass.tapped) return true;
    pass.actions.push_back(ScriptActions::getInstance()->getActionFromCommand(&command, _targetNode, false));
    return true;
}

bool NovelManager::execInlineNodeEffect(const ScriptCommand& command, EscapementPass& pass) {
    if (pass.alreadyRun || pass.tapped || _isSkip || _isLoadSkip || pass.interval == 0.0f) return true;
    pass.actions.push_back(ScriptActions::getInstance()->getActionFromCommand(&command, _targetNode, false));
    return true;
}

void NovelManager::onLetterShown(int position, engine::Node* letter, float interval, const std::string& voice,
                                 bool inGroup) {
    if (_viewAcharCount < position) _viewAcharCount = position;
    if (!_isSkip && interval != 0.0f && !voice.empty() && !inGroup && letter->getContentSize().width > 0.0f) {
        AudioManager::getInstance()->playSe(voice, false, GameManager::getInstance()->getConfigVoiceVolume());
    }
    placeCursorAfter(letter);   // the cursor follows the last letter shown
}

void NovelManager::onMessageEnd(bool aborted) {
    if (!aborted) {
        _textProcess = TEXT_END;
        _isTouchEnable = true;
    }
    if (_isSkip) stepNextEvent();
}

// --- the backlog

void NovelManager::addBacklog(const std::string& entry) {
    std::string line = entry;
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    _backLog.push_back(line);
    if (_backLog.size() >= BACKLOG_LIMIT) _backLog.erase(_backLog.begin());
}

void NovelManager::viewBackLog() {
    if (!_targetNode) return;
    AudioManager::getInstance()->playSe("ui_ok", false);
    engine::Node* layer = engine::LayoutReader::createNode("layers/BackLogLayer.csb");
    if (!layer) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    engine::placeByAnchor(*layer, engine::Vec2(0.5f, 0.5f), engine::Vec2(win.width / 2, win.height / 2));
    _targetNode->addChild(layer);
    // While it is open the backlog takes every touch on the screen that its own widgets leave,
    // whatever its layout covers: none reaches the story below.
    auto* cover = engine::EventListenerTouchOneByOne::create();
    cover->setSwallowTouches(true);
    cover->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(cover, layer);

    const std::string font = GameSettings::getInstance()->getFontPath();
    engine::Node* frame = layer->getChildByName("PanelFrame");
    if (!frame) return;
    setText(frame->getChildByName("TextTitle"), GameManager::getInstance()->getTextLanguage("novel_log_title", "バックログ"),
            font);
    auto* list = dynamic_cast<engine::ui::ListView*>(frame->getChildByName("ListViewLog"));
    if (list) {
        for (const std::string& entry : _backLog) {
            const std::vector<std::string> parts = Converter::split(entry, ':');
            if (parts.size() < 2) continue;
            engine::Node* item = engine::LayoutReader::createNode("layers/BackLogListItemLayer.csb");
            if (!item) continue;
            engine::Node* panel = item->getChildByName("PanelLog");
            if (panel) {
                setText(panel->getChildByName("TextName"), parts[0].empty() ? "" : "【" + parts[0] + "】", font);
                if (auto* message = dynamic_cast<engine::ui::Text*>(panel->getChildByName("TextMessage"))) {
                    const engine::Size box = message->getContentSize();
                    message->setFontName(font);
                    message->ignoreContentAdaptWithSize(false);
                    message->setTextAreaSize(engine::Size(box.width, box.height * BACKLOG_MESSAGE_LINES));
                    message->setContentSize(engine::Size(box.width, box.height * BACKLOG_MESSAGE_LINES));
                    message->setString(parts[1]);
                    // A long message grows its entry upwards; the first lines keep their place.
                    const float growth = message->getAutoRenderSize().height - box.height;
                    engine::Size size = item->getContentSize();
                    size.height += growth;
                    item->setContentSize(size);
                    panel->setPositionY(panel->getPositionY() + growth);
                }
            }
            engine::ui::Widget* holder = engine::ui::Widget::create();
            holder->setContentSize(item->getContentSize());
            holder->addChild(item);
            list->pushBackCustomItem(holder);
        }
        list->setScrollBarColor(engine::Color3B::GRAY);
        list->setScrollBarWidth(8.0f);
        list->setScrollBarPositionFromCorner(engine::Vec2(10.0f, 10.0f));
        list->forceDoLayout();
        list->jumpToBottom();
    }
    if (auto* close = dynamic_cast<engine::ui::Widget*>(frame->getChildByName("ButtonClose"))) {
        close->addTouchEventListener([layer](engine::Ref*, engine::ui::TouchEventType type) {
            if (type != engine::ui::TouchEventType::ENDED) return;
            AudioManager::getInstance()->playSe("ui_cancel", false);
            // Not removed inside its own button's handler: the layer goes in this frame's actions.
            layer->runAction(engine::RemoveSelf::create());
        });
    }
}
