// The modal dialogs: building them from their layouts, their handlers, and the back-key rule.
#include "game/front/DialogManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSettings.h"
#include "game/platform/NativeBridge.h"
#include "game/save/SaveCommonData.h"
#include "game/save/SaveManager.h"

using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::CheckBox;
using engine::ui::Layout;
using engine::ui::ScrollView;
using engine::ui::Slider;
using engine::ui::Text;
using engine::ui::TouchEventType;

// Builds the modal dialogs from layout files, wires their buttons and finds them again later. A
// builder loads the layout, fetches the nodes it needs and returns null before anything is
// attached if one is missing; then it themes, fills and wires the panel, and adds the root to the
// parent last. No list of open dialogs is kept: closing, changing a button and the back-key rule
// look them up by node name under the same parent. The settings dialog takes its values from
// GameManager and hands them back, and to the save record, when its close button is released.
DialogManager* DialogManager::_instance = nullptr;

namespace {

const char* const DIALOG_FILE = "layers/DialogLayer.csb";
const char* const CONFIG_FILE = "layers/ConfigLayer.csb";
const char* const INFO_FILE = "layers/GameInfoLayer.csb";
const char* const COPYRIGHT_FILE = "layers/GameInfoCopyrightLayer.csb";
const char* const LICENSE_FILE = "data/license.txt";

// Indexed by theme number, in step with THEME_BUTTONS. A further theme needs an entry in both
// tables and a higher bound in themeIndex.
const char* const THEME_FRAMES[] = {
    "images/parts/common/common_dialog_frame1.png",
    "images/parts/common/common_dialog_frame2.png",
    "images/parts/common/common_dialog_frame3.png",
};
const char* const THEME_BUTTONS[] = {
    "images/parts/common/common_dialog_btn1.png",
    "images/parts/common/common_dialog_btn2.png",
    "images/parts/common/common_dialog_btn3.png",
};

// The licence view's scroll bars.
constexpr float SCROLL_BAR_WIDTH = 8.0f;          // points
const Vec2 SCROLL_BAR_FROM_CORNER(12.0f, 12.0f);  // points

// The OK and confirmation dialogs' message: its top-left corner, and how much smaller than the
// panel its text area is.
constexpr float MESSAGE_X = 30.0f;
constexpr float MESSAGE_TOP_MARGIN = 50.0f;
constexpr float MESSAGE_WIDTH_INSET = 50.0f;
constexpr float MESSAGE_HEIGHT_INSET = 200.0f;

// Keeps a number cast to the enum from reading past the theme tables: 2 stays 2, while 3 and -1
// both become 0.
int themeIndex(DialogManager::DialogTheme theme) {
    const int index = static_cast<int>(theme);
    return index >= 0 && index < 3 ? index : 0;
}

// A null parent, an absent child and a child of another type all give null, so lookups can be
// nested without checks in between, as openDialogPanel does.
template <class T>
T* childOf(Node* parent, const std::string& name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

// parent/"DialogLayer"/"PanelDialog", or null.
Node* openDialogPanel(Node* parent) {
    return childOf<Node>(childOf<Node>(parent, DialogManager::DIALOG_LAYER), DialogManager::PANEL_DIALOG);
}

void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }

// A handler that acts only on the end of a touch on its widget.
engine::ui::Widget::TouchCallback onRelease(std::function<void()> action) {
    // The handler owns the action, so whatever the action captures must stay valid as long as the
    // widget keeps the handler. A CANCELED touch runs nothing.
    return [action = std::move(action)](engine::Ref*, TouchEventType type) {
        if (type == TouchEventType::ENDED) action();
    };
}

// Removes a dialog when the button that is part of it is released. The dialog is held without a
// reference: it owns the button that owns this handler.
engine::ui::Widget::TouchCallback closingHandler(Node* dialog) {
    return onRelease([dialog] {
        playSe("ui_cancel");
        // This must stay the last step: removal can destroy the dialog, and with it the button and
        // this handler's captures.
        dialog->removeFromParent();
    });
}

// A layout's root and its "PanelDialog"; null root (and a content warning) when either is missing.
struct LoadedDialog {
    Node* root = nullptr;
    Layout* panel = nullptr;
};

// Root and panel come back together or not at all, so callers need to test the root only. A layout
// that gives no root takes the same path as one without a panel, because childOf accepts null.
LoadedDialog loadDialog(Node* parent, const char* file) {
    LQ_ASSERT(parent && "dialogs need the node they are shown on (usually the scene's layer)");
    // Where the assertion does not stop the program, this still gives the caller an empty result
    // before the layout is read.
    if (!parent) return {};
    Node* root = engine::LayoutReader::createNode(file);
    auto* panel = childOf<Layout>(root, DialogManager::PANEL_DIALOG);
    if (!panel) {
        engine::warn("%s: no panel \"%s\"; the dialog is not shown", file, DialogManager::PANEL_DIALOG);
        return {};
    }
    return {root, panel};
}

// A node the dialog cannot do without; a content warning names the layout when it is missing.
template <class T>
T* requireChild(Layout* panel, const char* name, const char* file, bool& complete) {
    // The flag is cleared on a miss and never set again, so one flag serves a whole run of lookups
    // and each missing node gets its own warning. The caller starts it at true and must test it
    // before using any of the pointers.
    T* node = childOf<T>(panel, name);
    if (!node) {
        engine::warn("%s: no \"%s/%s\" of the expected kind; the dialog is not shown", file,
                     DialogManager::PANEL_DIALOG, name);
        complete = false;
    }
    return node;
}

// The root's middle goes to the parent's middle: in a parent of 1280 by 720 that is (640, 360).
// The place is worked out once, so a parent resized later does not move the dialog.
void showDialog(Node* parent, Node* root) {
    const Size& size = parent->getContentSize();
    engine::placeByAnchor(*root, Vec2(0.5f, 0.5f), Vec2(size.width / 2, size.height / 2));
    parent->addChild(root);
}

// y is counted up from the panel's bottom edge. A panel of 600 by 400 puts the text at (30, 350)
// with an area of 550 by 200. The panel must be wider than 50 and higher than 200, or the area is
// no longer positive.
void setMessageText(Text* text, const Size& panelSize, const std::string& message) {
    text->setFontName(GameSettings::getInstance()->getFontPath());
    text->setPosition(MESSAGE_X, panelSize.height - MESSAGE_TOP_MARGIN);
    text->setTextAreaSize(Size(panelSize.width - MESSAGE_WIDTH_INSET, panelSize.height - MESSAGE_HEIGHT_INSET));
    text->setString(message);
}

// Rounds instead of cutting off, so a product that lands a hair below 29 shows as 29 and not 28. A
// percentage therefore survives being stored as a fraction and read back.
int toPercent(float volume) { return static_cast<int>(std::lround(volume * 100.0f)); }
// The cast comes before the division: 70 gives 0.7, where dividing whole numbers would give 0.
float toVolume(const Slider* slider) { return static_cast<float>(slider->getPercent()) / 100.0f; }

// The dialogs the back key may close in each scene, in order of preference; in every scene a
// plain "DialogLayer" comes last.
struct BackKeyDialogs {
    const char* scene;
    // Slots left out of an initialiser are null, and the search skips them. A scene with more than
    // three names needs a longer array.
    const char* dialogs[3];
};
// The scene is matched by the name of the layer node, the dialogs by the names of its children. A
// scene not listed here still gets the plain "DialogLayer" rule.
const BackKeyDialogs BACK_KEY_DIALOGS[] = {
    {"TitleScene", {DialogManager::GAME_INFO_LAYER}},
    {"ChapterScene", {DialogManager::CONFIG_LAYER, "HelpLayer", "AwardLayer"}},
    {"GameScene", {DialogManager::CONFIG_LAYER, "HelpLayer", "AwardLayer"}},
    {"NovelScene", {DialogManager::CONFIG_LAYER}},
};

// A text of a dialog's panel: its node, its language key and what it shows without one.
struct PanelText {
    const char* node;
    const char* key;
    const char* text;
};

// The panel's texts and its close button in the player's language.
void setPanelTexts(Node* panel, std::initializer_list<PanelText> texts, Button* close) {
    GameManager* game = GameManager::getInstance();
    for (const PanelText& label : texts) {
        // A label the layout lacks is passed over in silence, unlike the nodes fetched with
        // requireChild, which stop the dialog from opening.
        if (Text* text = childOf<Text>(panel, label.node)) game->setTextLanguage(text, label.key, label.text);
    }
    // The button is used unchecked, so callers pass one that requireChild has already found.
    game->setTextLanguage(close, "dialog_close", "閉じる");
}

void openOtherGameStorePage(int gameType) {
    // The string is held in a local so that the pointer from c_str() stays valid for the whole
    // call.
    const std::string address = GameSettings::getOtherAppStoreURL(gameType);
    PlatformEx::NativeBridge::openStorePage(address.c_str());
}

}  // namespace

DialogManager* DialogManager::getInstance() {
    // Made on first use and without a lock, so first calls must not come from two threads at once.
    if (!_instance) _instance = new DialogManager();
    return _instance;
}

void DialogManager::deleteInstance() {
    delete _instance;
    // Clearing the pointer lets a later getInstance make a new manager instead of returning the
    // deleted one. Calling this with no instance is harmless, since deleting null does nothing.
    _instance = nullptr;
}

// --- themes

std::string DialogManager::getDialogThemePath(DialogTheme theme) const { return THEME_FRAMES[themeIndex(theme)]; }

std::string DialogManager::getDialogThemeBtnPath(DialogTheme theme) const { return THEME_BUTTONS[themeIndex(theme)]; }

// Each widget may be null and is then left alone. The settings and information dialogs pass just
// their panel, so this call leaves their buttons as the layout has them.
void DialogManager::setDialogTheme(DialogTheme theme, Layout* panel, Button* ok, Button* cancel) {
    const std::string frame = getDialogThemePath(theme);
    const std::string button = getDialogThemeBtnPath(theme);
    if (panel) {
        panel->setBackGroundImage(frame, engine::ui::TextureResType::PLIST);
        // Panels are given their size in code, so the frame must stretch to whatever it is.
        panel->setBackGroundImageScale9Enabled(true);
    }
    for (Button* b : {ok, cancel}) {
        if (b) b->loadTextures(button, frame, frame, engine::ui::TextureResType::PLIST);
    }
}

// --- the OK and confirmation dialogs

Node* DialogManager::createOKDialog(Node* parent, const std::string& title, const std::string& message,
                                    const TouchHandler& onOK, DialogTheme theme, const Size& size) {
    const LoadedDialog dialog = loadDialog(parent, DIALOG_FILE);
    if (!dialog.root) return nullptr;
    bool complete = true;
    auto* ok = requireChild<Button>(dialog.panel, "ButtonOK", DIALOG_FILE, complete);
    // Required although this dialog hides it: the layout is shared with the confirmation dialog,
    // and the button is used below without a check.
    auto* cancel = requireChild<Button>(dialog.panel, "ButtonCancel", DIALOG_FILE, complete);
    auto* text = requireChild<Text>(dialog.panel, "TextMessage", DIALOG_FILE, complete);
    if (!complete) return nullptr;

    setDialogTheme(theme, dialog.panel, ok, cancel);
    // Everything below is placed from the size argument, so the panel has to be given that same
    // size or the title, button and message would not fit it.
    dialog.panel->setContentSize(size);
    if (!title.empty()) {
        // When no sprite comes back for the name, the dialog still opens, just without a title.
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(title)) {
            sprite->setName("SpriteTitle");
            // The title sits its own height below the top edge: a sprite 40 high in a panel 400
            // high is placed at y 360.
            sprite->setPosition(size.width / 2, size.height - sprite->getContentSize().height);
            dialog.panel->addChild(sprite);
        }
    }

    ok->setContentSize(Size(BUTTON_WIDTH, BUTTON_HEIGHT));
    // Centres the button across the panel; its height above the bottom edge remains the layout's.
    ok->setPositionX(size.width / 2);
    GameManager::getInstance()->setTextLanguage(ok, "dialog_ok", "OK");
    // The button is hidden and disabled but stays in the panel, so setVisibleButton and
    // setEnableButton can still find it by name.
    cancel->setEnabled(false);
    cancel->setVisible(false);

    setMessageText(text, size, message);
    ok->addTouchEventListener(onOK);
    showDialog(parent, dialog.root);
    return dialog.root;
}

Node* DialogManager::createConfirmDialog(Node* parent, const std::string& message, const TouchHandler& onOK,
                                         const TouchHandler& onCancel, DialogTheme theme, const Size& size) {
    const LoadedDialog dialog = loadDialog(parent, DIALOG_FILE);
    if (!dialog.root) return nullptr;
    bool complete = true;
    auto* ok = requireChild<Button>(dialog.panel, "ButtonOK", DIALOG_FILE, complete);
    auto* cancel = requireChild<Button>(dialog.panel, "ButtonCancel", DIALOG_FILE, complete);
    auto* text = requireChild<Text>(dialog.panel, "TextMessage", DIALOG_FILE, complete);
    if (!complete) return nullptr;

    setDialogTheme(theme, dialog.panel, ok, cancel);
    GameManager* game = GameManager::getInstance();
    ok->setContentSize(Size(BUTTON_WIDTH, BUTTON_HEIGHT));
    game->setTextLanguage(ok, "confirm_yes", "はい");
    cancel->setContentSize(Size(BUTTON_WIDTH, BUTTON_HEIGHT));
    game->setTextLanguage(cancel, "confirm_no", "いいえ");

    dialog.panel->setContentSize(size);
    // In a panel 600 wide, yes goes to 420 and no to 180. The centres are 240 apart and the
    // buttons 180 wide, which leaves a gap of 60; a wider button or a smaller offset eats into it.
    ok->setPositionX(size.width / 2 + CONFIRM_BUTTON_OFFSET);
    cancel->setPositionX(size.width / 2 - CONFIRM_BUTTON_OFFSET);
    setMessageText(text, size, message);

    ok->addTouchEventListener(onOK);
    // An empty std::function tests false and is replaced by the handler that removes this dialog.
    // A handler the caller does supply is attached as it is, so it has to close the dialog itself.
    cancel->addTouchEventListener(onCancel ? onCancel : closingHandler(dialog.root));
    showDialog(parent, dialog.root);
    return dialog.root;
}

Node* DialogManager::createConfirmDialog(Node* parent, const std::string& message, const TouchHandler& onOK,
                                         DialogTheme theme, const Size& size) {
    // The empty handler is what makes the other overload choose its own closing handler for the no
    // button.
    return createConfirmDialog(parent, message, onOK, TouchHandler(), theme, size);
}

// --- the settings dialog

Node* DialogManager::createConfigDialog(Node* parent, DialogTheme theme) {
    const LoadedDialog dialog = loadDialog(parent, CONFIG_FILE);
    if (!dialog.root) return nullptr;
    Layout* panel = dialog.panel;
    bool complete = true;
    auto* close = requireChild<Button>(panel, "ButtonClose", CONFIG_FILE, complete);
    auto* bgm = requireChild<Slider>(panel, "SliderBgm", CONFIG_FILE, complete);
    auto* se = requireChild<Slider>(panel, "SliderSe", CONFIG_FILE, complete);
    auto* voice = requireChild<Slider>(panel, "SliderVoice", CONFIG_FILE, complete);
    auto* flash = requireChild<CheckBox>(panel, "CheckFlash", CONFIG_FILE, complete);
    auto* performance = requireChild<CheckBox>(panel, "CheckPerformance", CONFIG_FILE, complete);
    if (!complete) return nullptr;

    setDialogTheme(theme, panel);
    setPanelTexts(panel,
                  {
                      {"TextTitle", "config_title", "設定"},
                      {"TextBgm", "config_bgm", "BGM"},
                      {"TextSe", "config_se", "効果音"},
                      {"TextVoice", "config_voice", "ボイス"},
                      {"TextPerformance", "config_performance", "なめらか表示（60fps）"},
                      {"TextFlash", "config_flash", "フラッシュ演出を抑える"},
                  },
                  close);
    GameManager* game = GameManager::getInstance();

    // The game state holds volumes as fractions and the sliders hold whole percentages, so 0.7 is
    // shown as 70 and comes back as 70 / 100.
    bgm->setPercent(toPercent(game->getConfigBgmVolume()));
    se->setPercent(toPercent(game->getConfigSeVolume()));
    voice->setPercent(toPercent(game->getConfigVoiceVolume()));
    flash->setSelected(game->getConfigFlashDisabled());
    performance->setSelected(game->getConfigHighPerformance());

    // A preview when the finger lifts; nothing is stored until the dialog is closed.
    bgm->addTouchEventListener(onRelease([bgm] { AudioManager::getInstance()->setBgmVolume(toVolume(bgm), true); }));
    se->addTouchEventListener(onRelease([se] {
        AudioManager* audio = AudioManager::getInstance();
        audio->setSeVolume(toVolume(se));
        audio->playSe("hirameki", false, toVolume(se));
    }));
    // Only a sample is played at the slider's volume; unlike the two sliders above, this one
    // changes no volume in AudioManager. The voice volume reaches the game state on closing.
    voice->addTouchEventListener(
        onRelease([voice] { AudioManager::getInstance()->playSe("girl01", false, toVolume(voice)); }));

    Node* root = dialog.root;
    // The widgets are held as plain pointers. They belong to the root, which also owns the button
    // that carries this handler, so they are there whenever it runs.
    close->addTouchEventListener(onRelease([root, bgm, se, voice, flash, performance] {
        playSe("ui_cancel");
        const float bgmVolume = toVolume(bgm);
        const float seVolume = toVolume(se);
        const float voiceVolume = toVolume(voice);
        const bool flashDisabled = flash->isSelected();
        const bool highPerformance = performance->isSelected();

        AudioManager* audio = AudioManager::getInstance();
        // Set again despite the previews, because a slider can have moved without its touch ending
        // normally. What is heard then agrees with what is stored.
        audio->setBgmVolume(bgmVolume, true);
        audio->setSeVolume(seVolume);

        GameManager* state = GameManager::getInstance();
        // The game state is updated before the record is stored: storeCommonData is told which
        // part to store but is handed no values.
        state->setConfigBgmVolume(bgmVolume);
        state->setConfigSeVolume(seVolume);
        state->setConfigVoiceVolume(voiceVolume);
        state->setConfigFlashDisabled(flashDisabled);
        state->setConfigHighPerformance(highPerformance);
        // The interval is in seconds per frame, about 0.0167 for 60 frames and 0.0333 for 30.
        // Setting it here makes the choice take effect at once.
        engine::Director::getInstance().setAnimationInterval(highPerformance ? 1.0 / 60.0 : 1.0 / 30.0);

        SaveManager* saves = SaveManager::getInstance();
        // Without a record one is made as the first write makes it, then takes the settings.
        saves->storeCommonData(SaveManager::COMMON_SETTINGS);
        // A failed write is reported to the player, but the dialog closes all the same and the new
        // settings stay in force in the game state.
        if (!saves->writeCommonData()) saves->tellWriteFailed();
        // Last, because removing the root can destroy this handler together with everything it
        // captured.
        root->removeFromParent();
    }));

    showDialog(parent, root);
    return root;
}

// --- the information dialog

Node* DialogManager::createInfoDialog(Node* parent, DialogTheme theme) {
    const LoadedDialog dialog = loadDialog(parent, INFO_FILE);
    if (!dialog.root) return nullptr;
    Layout* panel = dialog.panel;
    bool complete = true;
    auto* scroll = requireChild<ScrollView>(panel, "ScrollViewCopyright", INFO_FILE, complete);
    auto* close = requireChild<Button>(panel, "ButtonClose", INFO_FILE, complete);
    auto* pelmora = requireChild<Button>(panel, "ButtonPelmora", INFO_FILE, complete);
    auto* quindle = requireChild<Button>(panel, "ButtonQuindle", INFO_FILE, complete);
    if (!complete) return nullptr;

    setDialogTheme(theme, panel);
    scroll->setBackGroundImage(getDialogThemeBtnPath(theme), engine::ui::TextureResType::PLIST);
    scroll->setBackGroundImageScale9Enabled(true);

    // A missing licence file shows an empty page. A language may have its own copy of it.
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // For a language key "xx" the path is "lang/xx/data/license.txt". Japanese goes straight to
    // the base file, and so does a language whose own copy does not exist.
    const std::string translated = GameSettings::getLanguageType() == GameSettings::LANGUAGE_JAPANESE
                                       ? std::string()
                                       : "lang/" + GameSettings::getLanguageDicKey() + "/" + LICENSE_FILE;
    const std::string license =
        files.getStringFromFile(!translated.empty() && files.isFileExist(translated) ? translated : LICENSE_FILE);
    Node* page = engine::LayoutReader::createNode(COPYRIGHT_FILE);
    if (auto* text = childOf<Text>(page, "TextCopyright")) {
        // Lines wrap at the box's width, keeping the text's offset as a margin on both sides, so
        // the page scrolls up and down only and nothing runs out of the box.
        const float margin = text->getPosition().x;
        // A box 600 wide with the text at x 20 gives lines of 560. The lower limit of 1 keeps the
        // width positive when the margins take up the whole box. The height of 0 leaves it to the
        // wrapped text, whose real size is read below.
        text->setTextAreaSize(Size(std::max(1.0f, scroll->getContentSize().width - 2 * margin), 0));
        // In the language's font, as every other text: the layout's font lacks letters of the
        // Chinese copies (borrowed Latin letters come from the language's fallback font). Without
        // a language font the layout's own stays.
        const std::string font = GameSettings::getInstance()->getFontPath();
        if (files.isFileExist(font)) text->setFontName(font);
        text->setString(license);
        // The text's offset in its layout is kept as a margin on every side.
        const Size textSize = text->getContentSize();
        const Vec2 offset = text->getPosition();
        // Text of 560 by 3000 at (20, 15) makes a page of 600 by 3030. Its width then equals that
        // of the box in the example above, so there is nothing to scroll sideways.
        page->setContentSize(Size(textSize.width + 2 * offset.x, textSize.height + 2 * offset.y));
        scroll->setInnerContainerSize(page->getContentSize());
        scroll->addChild(page);
    } else {
        // Here the dialog still opens with an empty box; the licence text is not among the nodes
        // it cannot do without.
        engine::warn("%s: no text \"TextCopyright\" under the root; the licences are not shown", COPYRIGHT_FILE);
    }
    scroll->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    scroll->setSwallowTouches(false);
    scroll->setScrollBarColor(engine::Color3B::GRAY);
    scroll->setScrollBarWidth(SCROLL_BAR_WIDTH);
    scroll->setScrollBarPositionFromCorner(SCROLL_BAR_FROM_CORNER);
    // Comes after the inner size is set, because where the top lies depends on the height of the
    // page.
    scroll->jumpToTop();

    close->addTouchEventListener(closingHandler(dialog.root));

    setPanelTexts(panel,
                  {
                      {"TextTitle", "info_title", "ゲーム情報"},
                      {"TextOtherGames", "info_other_game", "その他のゲーム"},
                      {"TextQuindle", "info_Quindle", "Quindle"},
                      {"TextPelmora", "info_Pelmora", "Pelmora"},
                  },
                  close);

    // The store pages open beside the game; the dialog stays.
    quindle->addTouchEventListener(onRelease([] { openOtherGameStorePage(GameSettings::GAMEAPP_QUINDLE); }));
    pelmora->addTouchEventListener(onRelease([] { openOtherGameStorePage(GameSettings::GAMEAPP_PELMORA); }));

    showDialog(parent, dialog.root);
    return dialog.root;
}

// --- reaching into an open dialog

void DialogManager::closeDialog(Node* parent) {
    // Only a root named "DialogLayer" is found, so an open settings or information dialog stays.
    // No sound is played here; that is left to the caller.
    if (Node* dialog = childOf<Node>(parent, DIALOG_LAYER)) dialog->removeFromParent();
}

// The button is sought in the panel of "DialogLayer" alone, so this reaches the OK and
// confirmation dialogs but not the settings or information dialog.
void DialogManager::setEnableButton(Node* parent, const std::string& buttonName, bool enabled) {
    if (auto* button = childOf<Button>(openDialogPanel(parent), buttonName)) button->setEnabled(enabled);
}

void DialogManager::setVisibleButton(Node* parent, const std::string& buttonName, bool visible) {
    if (auto* button = childOf<Button>(openDialogPanel(parent), buttonName)) button->setVisible(visible);
}

void DialogManager::setTitleStringButton(Node* parent, const std::string& buttonName, const std::string& title) {
    if (auto* button = childOf<Button>(openDialogPanel(parent), buttonName)) button->setTitleText(title);
}

void DialogManager::setMessage(Node* parent, const std::string& text) {
    if (auto* message = childOf<Text>(openDialogPanel(parent), "TextMessage")) {
        message->setFontName(GameSettings::getInstance()->getFontPath());
        message->setString(text);
    }
}

// --- the back key

bool DialogManager::closeNonConfirmDialog(Node* sceneLayer) {
    if (!sceneLayer) return false;
    Node* dialog = nullptr;
    for (const BackKeyDialogs& entry : BACK_KEY_DIALOGS) {
        if (sceneLayer->getName() != entry.scene) continue;
        for (const char* name : entry.dialogs) {
            // The first name present wins and later ones are not looked up. With both
            // "ConfigLayer" and "HelpLayer" open in "GameScene", the settings dialog is the one
            // chosen.
            if (name && !dialog) dialog = sceneLayer->getChildByName(name);
        }
    }
    // Reached when the scene is not in the table or none of its listed dialogs is open, so a
    // listed dialog goes before a plain one.
    if (!dialog) dialog = sceneLayer->getChildByName(DIALOG_LAYER);
    if (!dialog) return false;

    auto* close = childOf<Button>(childOf<Node>(dialog, PANEL_DIALOG), "ButtonClose");
    if (!close || !close->isVisible() || !close->isEnabled()) return true;
    playSe("ui_cancel");
    dialog->removeFromParent();
    return true;
}
