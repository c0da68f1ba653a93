// The back key as a phone player expects it: it closes what is open, one thing a press, and with
// nothing open in the story it opens the game menu; a question waits for its own buttons.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

// Whether a node of that name is in the node dump, anywhere.
bool hasNode(const rapidjson::Value& nodes, const std::string& name) {
    for (const auto& node : nodes.GetArray()) {
        if (name == node["name"].GetString()) return true;
        if (node.HasMember("children") && hasNode(node["children"], name)) return true;
    }
    return false;
}

struct Step {
    const char* script;  // what the player does, then "key back"
    const char* open;    // a node there before the key
    const char* gone;    // "" or the node the key closed
    const char* after;   // "" or a node there after it
};

void runSteps(const std::string& prefix, const Step* steps, std::size_t count) {
    GameRun game;
    std::string script = prefix;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        script += steps[i].script;
        script += "wait 0.5\ndump --nodes before" + n + ".json\nkey back\nwait 0.5\ndump --nodes after" + n + ".json\n";
    }
    ASSERT_EQ(game.run(script, {"--dt", "0.05"}), 0) << game.getStderr();
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(steps[i].script);
        const std::string n = std::to_string(i);
        rapidjson::Document before, after;
        ASSERT_TRUE(game.readJson("before" + n + ".json", before));
        ASSERT_TRUE(game.readJson("after" + n + ".json", after));
        EXPECT_TRUE(hasNode(before["nodes"], steps[i].open));
        if (*steps[i].gone) {
            EXPECT_FALSE(hasNode(after["nodes"], steps[i].gone));
        }
        if (*steps[i].after) {
            EXPECT_TRUE(hasNode(after["nodes"], steps[i].after));
        }
    }
}

}  // namespace

TEST(BackKey, InTheStoryClosesWhatIsOpenAndOtherwiseOpensTheGameMenu) {
    const Step steps[] = {
        {"wait 2\n", "PanelMessage", "", "GameMenuLayer"},                       // nothing open: the menu
        {"", "GameMenuLayer", "GameMenuLayer", ""},                              // the menu closes
        {"tap PanelMenu/ButtonLog\n", "BackLogLayer", "BackLogLayer", ""},       // the backlog closes
        {"tap PanelHeader/ButtonMenu\ntap GameMenuLayer/PanelDialog/ButtonConfig\n", "ConfigLayer", "ConfigLayer",
         ""},                                                                     // the settings close
        {"", "GameMenuLayer", "GameMenuLayer", ""},                              // then the menu under them
        // A question keeps the design's rule: only its buttons answer it.
        {"tap PanelHeader/ButtonMenu\ntap GameMenuLayer/PanelDialog/ButtonTitle\n", "DialogLayer", "", "DialogLayer"},
    };
    runSteps(lqtest::script::INTO_STORY + "until PanelMain/PanelMessage 20\n", steps, std::size(steps));
}

TEST(BackKey, OnTheTitleClosesChapterSelectBeforeAskingToQuit) {
    const Step steps[] = {
        {"tap PanelContinue/ButtonChapter\nwait 0.5\n", "ChapterSelectLayer", "ChapterSelectLayer", ""},
        {"", "PanelContinue", "", "DialogLayer"},  // nothing open: the quit question
    };
    // The title's start panel, up to its buttons.
    runSteps("until PanelBg/SpriteStart 10\nwait 0.5\ntap-at 320 700\nwait 1.2\n", steps, std::size(steps));
}
