// Tells the player that a save could not be written: a dialog in the game's style on the running
// scene, once per failing stretch (the save manager keeps the stretch; see tellWriteFailed).
#pragma once

class SaveFailureNotice {
public:
    static constexpr const char* TEXT_KEY = "save_failed";
    static constexpr const char* DEFAULT_TEXT =
        "進行状況を保存できませんでした。\n前回のセーブデータはそのまま残っています。";

    // Looks every frame for a notice waiting in the save manager and shows it as soon as a scene
    // runs with no other dialog open. Called once at launch.
    static void install();
    static void uninstall();

    // Shows the waiting notice now if it can; true when it did.
    static bool showIfWaiting();
};
