// Chapter 1 of the demo walked by the player's inputs, in the pieces the escape runs share: from a
// first start through the story into the escape, its opening, the office and the storeroom to the
// chapter's second part. The pieces dump the state at their steps (the files named in them).
#pragma once

#include <string>

#include "tests/e2e/support/GameRun.h"

namespace lqtest {
namespace chapterone {

// Taps until the room takes input again (its arrows show only then).
inline const char* const UNTIL_PLAY = "tap-until PanelMain/PanelMove/ButtonRight 320,600 40\n";

// From a first start through chapter 1's story into its escape.
inline std::string intoEscape() { return script::CHAPTER_ONE_INTO_ESCAPE; }

// The opening: the title card, tutorial 1 and the story event the first view reserves.
inline std::string opening() {
    return "until AvantTitleLayer 10\n"
           "dump card.json\n"
           "until GameTutorialLayer 20\n"
           "wait 1\n"
           "dump tutorial1.json\n"
           "tap GameTutorialLayer/PanelDialog/ButtonClose\n"
           "until PanelMain/PanelMessage 10\n"
           "dump opening.json\n" +
           std::string(UNTIL_PLAY) + "dump play.json\n";
}

// The office: every view by the right arrow, the desk's close-up and its key, tutorial 2.
inline std::string office() {
    return std::string(
        "tap ButtonRight\nwait 0.5\ndump view102.json\n"
        "tap ButtonRight\nwait 0.5\ndump view103.json\n"
        "tap ButtonRight\nwait 0.5\ndump view104.json\n"
        "tap ButtonRight\nwait 0.5\n"
        "tap desk\nwait 0.5\ndump closeup.json\n"
        "tap desk_detail\n"
        "tap-until GameTutorialLayer 320,600 20\nwait 1\ndump tutorial2.json\n"
        "tap GameTutorialLayer/PanelDialog/ButtonNext\nwait 0.5\ndump tutorial2next.json\n"
        "tap GameTutorialLayer/PanelDialog/ButtonClose\nwait 1\n"
        "tap ButtonBack\nwait 0.5\ndump closed.json\n");
}

// The fusuma opened with the key, the zoom into the storeroom, its views, the items found there,
// combined in the item view, used on the floor, and the back door.
inline std::string storeroom() {
    return std::string(
               "tap ButtonLeft\nwait 0.5\ntap ButtonLeft\nwait 0.5\n"  // back to view 103
               "tap 131\nwait 0.3\ndump selected.json\n"
               "tap fusuma_lock\n") +
           UNTIL_PLAY +
           "dump unlocked.json\n"
           "tap fusuma\nwait 0.05\ndump zooming.json\nwait 0.5\ndump view105.json\n"
           "tap ButtonRight\nwait 0.5\ndump view106.json\n"
           "tap line_box\n" +
           UNTIL_PLAY +
           "tap ButtonRight\nwait 0.5\ndump view107.json\n"
           "tap toolbox\n" +
           UNTIL_PLAY +
           "tap ButtonRight\nwait 0.5\ndump view108.json\n"
           "tap ButtonRight\nwait 0.5\ndump view105again.json\n"
           "tap ButtonLeft\nwait 0.5\n"  // view 108
           "tap 132\nwait 0.3\ntap 132\nwait 0.5\ndump itemview.json\n"
           "tap item_132\n" +
           UNTIL_PLAY +
           "dump combined.json\n"
           "tap 134\nwait 0.3\ntap gap\n" +
           UNTIL_PLAY +
           "dump fished.json\n"
           "tap ButtonLeft\nwait 0.5\n"  // view 107
           "tap 135\nwait 0.3\ntap backdoor\n"
           "tap-until NovelScene 320,600 60\nwait 2\ndump cleared.json\n";
}

// The whole chapter from a first start, the escape cleared.
inline std::string walk() { return intoEscape() + opening() + office() + storeroom(); }

}  // namespace chapterone
}  // namespace lqtest
