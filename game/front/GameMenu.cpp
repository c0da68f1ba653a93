// The in-game menu shared by the story and escape scenes.
#include "game/front/GameMenu.h"

#include "engine/layout/LayoutReader.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/front/DialogManager.h"

using engine::ui::TouchEventType;

namespace {

// Opens the in-game menu over a host node and connects its buttons to the shared dialogs and to
// callbacks the scene passes in Options. The menu, the settings dialog and the back-to-title
// question are all attached to the host, so the handlers rely on the host outliving them. Going
// back to the title runs from the menu button through askBackToTitle to a yes, which locks the
// question's buttons and then calls the scene's onYes.
bool isEnd(TouchEventType type) { return type == TouchEventType::ENDED; }
void playSe(const char* name) { AudioManager::getInstance()->playSe(name, false); }

// A handler that acts when a touch ends on the button.
engine::ui::Widget::TouchCallback onRelease(std::function<void()> action) {
    return [action = std::move(action)](engine::Ref*, TouchEventType type) {
        // Calling an empty std::function throws, hence the test.
        if (isEnd(type) && action) action();
    };
}

}  // namespace

engine::Node* GameMenu::open(engine::Node* host, const Options& options) {
    // While a menu is open a second call stops here, before the sound, so repeated taps neither
    // stack menus nor make noise.
    if (!host || host->getChildByName(NAME)) return nullptr;
    playSe("ui_ok");
    engine::Node* menu = engine::LayoutReader::createNode(FILE);
    if (!menu) return nullptr;
    // The check at the top finds an open menu by this name, whatever the layout calls its root.
    menu->setName(NAME);
    engine::placeByAnchor(*menu, engine::Vec2(0.5f, 0.5f),
                          engine::Vec2(host->getContentSize().width / 2, host->getContentSize().height / 2));
    host->addChild(menu, options.zOrder);

    engine::Node* panel = menu->findDescendant("PanelDialog");
    if (!panel) return menu;
    GameManager* game = GameManager::getInstance();
    if (auto* heading = dynamic_cast<engine::ui::Text*>(panel->findDescendant("TextTitle"))) {
        game->setTextLanguage(heading, "menu_title", "メニュー");
    }
    // A button that is absent or of another type gives null, and its block below is skipped.
    const auto button = [panel](const char* name) {
        return dynamic_cast<engine::ui::Button*>(panel->findDescendant(name));
    };
    if (engine::ui::Button* close = button("ButtonClose")) {
        close->addTouchEventListener(onRelease([menu] {
            playSe("ui_cancel");
            menu->removeFromParent();
        }));
    }
    if (engine::ui::Button* config = button("ButtonConfig")) {
        game->setTextLanguage(config, "menu_config", "");
        // The settings dialog becomes a child of the host, not of the menu, so the menu is still
        // there when it closes.
        config->addTouchEventListener(onRelease([host] {
            playSe("ui_ok");
            DialogManager::getInstance()->createConfigDialog(host, DialogManager::DIALOG_THEME_0);
        }));
    }
    if (engine::ui::Button* help = button("ButtonHelp")) {
        game->setTextLanguage(help, options.helpKey, options.helpText);
        help->setVisible(options.helpVisible);
        // The callback is copied because options is only a reference and may be gone by the time
        // of the touch.
        help->addTouchEventListener(onRelease([onHelp = options.onHelp] {
            playSe("ui_ok");
            if (onHelp) onHelp();
        }));
    }
    if (engine::ui::Button* title = button("ButtonTitle")) {
        game->setTextLanguage(title, "menu_back_title", "");
        title->addTouchEventListener(onRelease([host, size = options.questionSize, onYes = options.onBackToTitle] {
            askBackToTitle(host, size, onYes);
        }));
    }
    return menu;
}

// With no cancel handler passed, the no button closes the question by itself.
void GameMenu::askBackToTitle(engine::Node* host, const engine::Size& questionSize,
                              const std::function<void()>& onYes) {
    playSe("ui_ok");
    const std::string message =
        GameManager::getInstance()->getTextLanguage("confirm_back_title", "タイトルに戻りますか？");
    DialogManager::getInstance()->createConfirmDialog(
        host, message,
        [host, onYes](engine::Ref*, TouchEventType answer) {
            if (!isEnd(answer)) return;
            DialogManager* dialogs = DialogManager::getInstance();
            // One answer only: the fade takes a while, and a second tap would start it again.
            dialogs->setEnableButton(host, "ButtonOK", false);
            // The no button is locked as well, or it could remove the question while the scene is
            // already leaving.
            dialogs->setEnableButton(host, "ButtonCancel", false);
            if (onYes) onYes();
        },
        DialogManager::DIALOG_THEME_0, questionSize);
}
