// The in-game menu ("layers/GameMenuLayer.csb") that the story and escape scenes both open: its
// heading, close, settings, help and back-to-title buttons, and the question before the title.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}  // namespace engine

class GameMenu {
public:
    static constexpr const char* FILE = "layers/GameMenuLayer.csb";
    static constexpr const char* NAME = "GameMenuLayer";

    // What the scenes do differently.
    struct Options {
        const char* helpKey = "";       // text key of the help button's caption
        const char* helpText = "";      // and its Japanese default
        bool helpVisible = true;
        std::function<void()> onHelp;   // the help button was tapped ("ui_ok" already played)
        // "Yes" to going back to the title; the question's buttons are already disabled, so
        // one answer is all it takes.
        std::function<void()> onBackToTitle;
        engine::Size questionSize;      // of the back-to-title question's panel
        int zOrder = 0;                 // of the menu on its host
    };

    // Opens the menu on `host`, centred on it, and wires its buttons. Null when a menu is open
    // there already (one at a time) or when the layout does not build (the reader says why).
    static engine::Node* open(engine::Node* host, const Options& options);

    // Plays "ui_ok" and asks whether to go back to the title; "yes" disables the question's
    // buttons and calls `onYes`, "no" closes the question.
    static void askBackToTitle(engine::Node* host, const engine::Size& questionSize,
                               const std::function<void()>& onYes);
};
