// The title's ticker of remote notices: reading the ten remote values, their conditions and
// actions, and the scroll of each notice in an endless cycle.
#include <cctype>
#include <cstdio>

#include "engine/actions/Composites.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/NodeAnimations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Converter.h"
#include "game/core/GameSettings.h"
#include "game/core/MathHelper.h"
#include "game/front/TitleScene.h"
#include "game/platform/NativeBridge.h"

using engine::Node;

namespace {

// Turns remote configuration strings into a list of accepted notices and keeps one text node
// cycling through them. viewRemoteInfo fills the list and prepares the panel, then hands over to
// setActionRemoteInfoText, whose action sequence ends by advancing the shared index and calling
// the method again. A touch on the button reads the same index, so it acts on the notice on
// display. Parsing is lenient: malformed options are skipped, and a missing panel or text node
// just ends the work.
const char* const BLANKS = " \t\v\r\n";
const char* const PANEL_PATH = "PanelContinue/PanelNotification";
const char* const TEXT_PATH = "PanelNotifyArea/TextNotification";

std::string trimmed(const std::string& text) { return Converter::trim(text, BLANKS); }

// A whole number in decimal with an optional sign, nothing else.
bool isWholeNumber(const std::string& text) {
    // A lone sign fails: for "-" the digits would start at 1, which is already the size. "+5"
    // passes.
    std::size_t start = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    if (start >= text.size()) return false;
    for (std::size_t i = start; i < text.size(); ++i) {
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // can hold for UTF-8 bytes.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

// A condition "counter, operator, number" that holds, or one too malformed to count; false only
// for a well-formed condition that does not hold.
bool conditionAllows(const std::string& value, const GameManager::CounterTable& counters) {
    const std::vector<std::string> parts = Converter::split(value, ',');
    if (parts.size() != 3) return true;
    const auto found = counters.find(trimmed(parts[0]));
    // An absent counter still goes through the comparison as 0, so it can satisfy a condition.
    const int counter = found == counters.end() ? 0 : found->second;
    return MathHelper::isComparisonValue(counter, trimmed(parts[1]), Converter::toInt(trimmed(parts[2])));
}

template <class T = Node>
T* childAt(Node* root, const std::string& path) {
    // A null root or a node of another type gives null, so lookups can be chained and only the
    // last result tested.
    return root ? dynamic_cast<T*>(engine::findNodeByPath(root, path)) : nullptr;
}

}  // namespace

bool TitleScene::readRemoteTitleInfo(const std::string& value, const GameManager::CounterTable& counters,
                                     RemoteTitleInfo& info) {
    if (value.empty() || value == "nil") return false;
    const std::vector<std::string> fields = Converter::split(value, ';');
    // Assigned whole, so no action survives from an earlier use of info. "News;action:store,2"
    // gives the text "News" and the action "store,2"; a semicolon always ends the text.
    info = RemoteTitleInfo{fields[0], ""};
    bool accepted = true;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::vector<std::string> option = Converter::split(fields[i], ':');
        if (option.size() != 2) continue;  // not "key:value": ignored
        const std::string key = trimmed(option[0]);
        const std::string optionValue = trimmed(option[1]);
        if (key == "condition") {
            // Every condition is still read, but one that fails is final.
            if (!conditionAllows(optionValue, counters)) accepted = false;
        } else if (key == "action") {
            // The last action wins when a value has several.
            info.action = optionValue;
        }
    }
    return accepted;
}

// "store, 12" sets type to 12; on false, type keeps its old value.
bool TitleScene::readStoreAction(const std::string& action, int& type) {
    const std::vector<std::string> parts = Converter::split(action, ',');
    if (parts.size() != 2 || trimmed(parts[0]) != "store") return false;
    const std::string number = trimmed(parts[1]);
    if (!isWholeNumber(number)) return false;
    type = Converter::toInt(number);
    return true;
}

void TitleScene::viewRemoteInfo() {
    _remoteInfoList.clear();
    _nowRemoteInfoIndex = 0;
    const GameManager::CounterTable& counters = GameManager::getInstance()->getVertsTable();
    for (int i = 0; i < REMOTE_INFO_COUNT; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "title_info_%02d", i);
        RemoteTitleInfo info;
        if (readRemoteTitleInfo(PlatformEx::NativeBridge::getRemoteConfig(key), counters, info)) {
            // Refused values leave no gap, so an index in the list is not the number in the key.
            _remoteInfoList.push_back(info);
        }
    }

    Node* panel = childAt(getMainNode(), PANEL_PATH);
    if (!panel) return;
    panel->setVisible(false);
    if (_remoteInfoList.empty()) return;
    panel->setVisible(true);
    if (auto* button = childAt<engine::ui::Button>(panel, "ButtonAction")) {
        button->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
            if (type == engine::ui::TouchEventType::ENDED) setActionRemoteInfoCommand();
        });
    }
    if (auto* text = childAt<engine::ui::Text>(panel, TEXT_PATH)) {
        // The notice may be in any of the game's languages: it takes the language's font.
        const std::string fontPath = GameSettings::getInstance()->getFontPath();
        // The font must be set before the ticker starts, since the scroll distance is measured
        // from the rendered width.
        if (text->getFontName() != fontPath) text->setFontName(fontPath);
    }
    setActionRemoteInfoText();
}

void TitleScene::setActionRemoteInfoText() {
    if (_remoteInfoList.empty()) return;
    // The index can also be set from outside, so it is checked here; falling back to 0 relies on
    // the empty list having returned above.
    if (_nowRemoteInfoIndex < 0 || _nowRemoteInfoIndex >= static_cast<int>(_remoteInfoList.size())) {
        _nowRemoteInfoIndex = 0;
    }
    Node* panel = childAt(getMainNode(), PANEL_PATH);
    auto* text = childAt<engine::ui::Text>(panel, TEXT_PATH);
    Node* area = childAt(panel, "PanelNotifyArea");
    if (!text || !area) return;

    // Ends the sequence of an earlier call; two at once would both move the text and advance the
    // index.
    text->stopAllActions();
    // The scroll is relative and leaves the text shifted left, so each notice must start again
    // from 0.
    text->setPositionX(0.0f);
    text->setString(_remoteInfoList[static_cast<std::size_t>(_nowRemoteInfoIndex)].text);
    // A notice longer than the ticker scrolls to its end (and a little past it); a shorter one
    // stands still for both holds.
    const float overflow = text->getAutoRenderSize().width - area->getContentSize().width + REMOTE_INFO_MARGIN;
    // Text 500 wide in an area of 300 moves 500 - 300 + 10 = 210 points in 6.3 seconds. Text of
    // 295 still moves 5, as the margin is added before the test.
    const float distance = overflow > 0.0f ? overflow : 0.0f;
    text->runAction(engine::Sequence::create({
        engine::Wait::create(REMOTE_INFO_HOLD),
        engine::MoveBy::create(distance * REMOTE_INFO_SCROLL, engine::Vec2(-distance, 0.0f)),
        engine::Wait::create(REMOTE_INFO_HOLD),
        engine::CallFunc::create([this] {
            // With three notices, index 2 wraps to 0; a single notice follows itself.
            _nowRemoteInfoIndex = (_nowRemoteInfoIndex + 1) % static_cast<int>(_remoteInfoList.size());
            setActionRemoteInfoText();
        }),
    }));
}

void TitleScene::setActionRemoteInfoCommand() {
    // Covers the empty list too, where index 0 is already out of range.
    if (_nowRemoteInfoIndex < 0 || _nowRemoteInfoIndex >= static_cast<int>(_remoteInfoList.size())) return;
    int type = 0;
    if (!readStoreAction(_remoteInfoList[static_cast<std::size_t>(_nowRemoteInfoIndex)].action, type)) return;
    // The local string keeps the characters behind c_str() alive during the call.
    const std::string address = GameSettings::getOtherAppStoreURL(type);
    PlatformEx::NativeBridge::openStorePage(address.c_str());
}
