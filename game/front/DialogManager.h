// The game's modal dialogs, built from layout files: OK, confirmation (yes/no), settings and
// information, the small operations that reach into an open dialog, and the back-key rule.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Layout;
}  // namespace ui
}  // namespace engine

// A dialog is added to the node the caller passes (usually the running scene's layer), centred on
// it, and stays until one of its handlers removes it. The manager keeps no state between calls.
class DialogManager {
public:
    // The pair of pictures (sprite frames) a dialog is drawn with; any other value is theme 0.
    enum DialogTheme { DIALOG_THEME_0 = 0, DIALOG_THEME_1 = 1, DIALOG_THEME_2 = 2 };

    // A touch handler of a dialog button: it sees every phase (BEGAN, MOVED, ENDED, CANCELED).
    using TouchHandler = engine::ui::Widget::TouchCallback;

    // Layout roots, by which open dialogs are found among their parent's children.
    static constexpr const char* DIALOG_LAYER = "DialogLayer";
    static constexpr const char* CONFIG_LAYER = "ConfigLayer";
    static constexpr const char* GAME_INFO_LAYER = "GameInfoLayer";
    static constexpr const char* PANEL_DIALOG = "PanelDialog";

    static constexpr float BUTTON_WIDTH = 180.0f;  // points, the OK and cancel buttons
    static constexpr float BUTTON_HEIGHT = 96.0f;
    static constexpr float CONFIRM_BUTTON_OFFSET = 120.0f;  // from the panel's centre line, each way

    static DialogManager* getInstance();
    static void deleteInstance();
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // --- creating. Each returns the dialog's root, already added to parent; null (nothing added,
    // a content warning) when parent is null or the layout lacks a node the dialog needs.
    // title: a sprite-frame name shown at the top of the panel, or "" for none. onOK is attached
    // unchanged: it must close the dialog itself (typically "ui_ok", then closeDialog(parent)).
    engine::Node* createOKDialog(engine::Node* parent, const std::string& title, const std::string& message,
                                 const TouchHandler& onOK, DialogTheme theme, const engine::Size& size);
    // Yes on the right, no on the left. An empty onCancel closes the dialog with "ui_cancel".
    engine::Node* createConfirmDialog(engine::Node* parent, const std::string& message, const TouchHandler& onOK,
                                      const TouchHandler& onCancel, DialogTheme theme, const engine::Size& size);
    engine::Node* createConfirmDialog(engine::Node* parent, const std::string& message, const TouchHandler& onOK,
                                      DialogTheme theme, const engine::Size& size);
    // Volumes, flash effects and frame rate; its close button applies and saves them.
    engine::Node* createConfigDialog(engine::Node* parent, DialogTheme theme);
    // The licences ("data/license.txt") and the store pages of our other games.
    engine::Node* createInfoDialog(engine::Node* parent, DialogTheme theme);

    // --- reaching into parent/"DialogLayer"; each does nothing when a node on the way is missing
    void closeDialog(engine::Node* parent);
    void setEnableButton(engine::Node* parent, const std::string& buttonName, bool enabled);
    void setVisibleButton(engine::Node* parent, const std::string& buttonName, bool visible);
    void setTitleStringButton(engine::Node* parent, const std::string& buttonName, const std::string& title);
    void setMessage(engine::Node* parent, const std::string& text);

    // The back key: closes the open dialog of the scene layer when it has a visible, enabled
    // "ButtonClose" (with "ui_cancel"). True whenever a dialog is open, closed or not: OK and
    // confirmation dialogs have no close button and must be answered.
    bool closeNonConfirmDialog(engine::Node* sceneLayer);

    // --- themes
    // The panel's background becomes the theme's frame, stretched over the panel; each button
    // given shows the theme's button picture, and the frame when pressed or disabled.
    void setDialogTheme(DialogTheme theme, engine::ui::Layout* panel, engine::ui::Button* ok = nullptr,
                        engine::ui::Button* cancel = nullptr);
    std::string getDialogThemePath(DialogTheme theme) const;     // the frame's sprite-frame name
    std::string getDialogThemeBtnPath(DialogTheme theme) const;  // the button's sprite-frame name

private:
    DialogManager() = default;
    ~DialogManager() = default;

    static DialogManager* _instance;
};
