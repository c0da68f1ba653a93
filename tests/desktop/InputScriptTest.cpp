// Parsing scripted input.
#include <gtest/gtest.h>

#include "desktop/InputScript.h"

using desktop::ScriptCommand;
using Kind = ScriptCommand::Kind;

// Hands script text to the parser and checks the list of ScriptCommand it fills, one entry for a
// line that holds a command, in the order of the text. Where a command acts is kept in its from
// and to, as a node path or as a point, and times are kept in seconds. A script that does not
// parse gives false and a message that opens with the number of the line at fault. The text of a
// type command is also sent through quoteText and back.
TEST(InputScript, EveryCommandParses) {
    const std::string text =
        "# a comment line\n"
        "wait 1.5   # trailing comment\n"
        "frames 3\n"
        "until PanelMain/ButtonStart\n"
        "until TitleScene 2\n"
        "tap PanelMain/ButtonStart\n"
        "tap-at 320 568\n"
        "drag PanelList 100,200 0.5\n"
        "key back\n"
        "background\n"
        "foreground\n"
        "\n"
        "shot out.png\n"
        "dump state.json\n"
        "quit\n";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(desktop::parseInputScript(text, commands, error)) << error;
    ASSERT_EQ(commands.size(), 13u);
    EXPECT_EQ(commands[0].kind, Kind::WAIT);
    EXPECT_DOUBLE_EQ(commands[0].seconds, 1.5);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].frames, 3);
    EXPECT_EQ(commands[2].from.path, "PanelMain/ButtonStart");
    EXPECT_DOUBLE_EQ(commands[2].seconds, 10.0);  // the default limit
    EXPECT_DOUBLE_EQ(commands[3].seconds, 2.0);
    // A single target goes in from, whether it is a point as here or a path as for tap; only
    // commands with two places use to.
    EXPECT_TRUE(commands[5].from.isPoint);
    EXPECT_FLOAT_EQ(commands[5].from.y, 568.0f);
    EXPECT_EQ(commands[6].from.path, "PanelList");
    EXPECT_TRUE(commands[6].to.isPoint);
    EXPECT_FLOAT_EQ(commands[6].to.x, 100.0f);
    EXPECT_DOUBLE_EQ(commands[6].seconds, 0.5);
    EXPECT_EQ(commands[7].kind, Kind::KEY_BACK);
    EXPECT_EQ(commands[11].file, "state.json");
    EXPECT_EQ(commands[12].line, 15);
}

TEST(InputScript, TapUntilTakesTheAwaitedNodeAndWhereToTap) {
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(desktop::parseInputScript(
        "tap-until PanelCenter/MenuSelect1 320,400 90\ntap-until LoadingScene ButtonNext\n", commands, error))
        << error;
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, Kind::TAP_UNTIL);
    // The awaited node is in from and the place to tap in to, which may be a point, as here, or
    // another node's path, as in the second command.
    EXPECT_EQ(commands[0].from.path, "PanelCenter/MenuSelect1");
    EXPECT_TRUE(commands[0].to.isPoint);
    EXPECT_FLOAT_EQ(commands[0].to.y, 400.0f);
    EXPECT_DOUBLE_EQ(commands[0].seconds, 90.0);
    EXPECT_EQ(commands[1].to.path, "ButtonNext");
    // Without a number at the end the limit is 60 seconds, unlike the 10 of a plain until.
    EXPECT_DOUBLE_EQ(commands[1].seconds, 60.0);
}

TEST(InputScript, BadLinesAreNamedByNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait\n", "line 1: wait takes seconds"},
        {"wait 1\nwait -1\n", "line 2: wait takes seconds"},
        {"wait 1e9\n", "line 1: wait takes seconds"},
        {"wait nan\n", "line 1: wait takes seconds"},
        {"frames 1.5\n", "line 1: frames takes a whole number"},
        {"tap\n", "line 1: tap takes a node path"},
        {"tap-at 1\n", "line 1: tap-at takes X and Y"},
        {"drag A\n", "line 1: drag takes FROM TO"},
        {"tap-until MenuSelect1\n", "line 1: tap-until takes a node path, where to tap"},
        {"key home\n", "line 1: key takes \"back\""},
        {"\n\n\njump 3\n", "line 4: unknown command \"jump\""},
        {"quit now\n", "line 1: quit takes nothing"},
        {"shot\n", "line 1: shot takes a file name"},
        {"touch-down 1\n", "line 1: touch-down takes X and Y"},
        {"touch-up 1 2\n", "line 1: touch-up takes nothing"},
        {"type hello\n", "line 1: type takes the letters in double quotes"},
        {"type \"a\" b\n", "line 1: type takes the letters in double quotes"},
        {"type \"a\\q\"\n", "line 1: type takes the letters in double quotes"},
        {"press home\n", "line 1: press takes \"back\""},
        {"dt 0\n", "line 1: dt takes the seconds of a frame"},
        {"wait 0x10\n", "line 1: wait takes seconds"},  // decimals only
        {"frames 1e2x\n", "line 1: frames takes a whole number"},
        {"tap-at inf 3\n", "line 1: tap-at takes X and Y"},
        {"tap PanelMain//ButtonStart\n", "line 1: the node path \"PanelMain//ButtonStart\" has an empty name"},
        {"until /TitleScene\n", "line 1: the node path \"/TitleScene\" has an empty name"},
        {"drag A/ 1,2\n", "line 1: the node path \"A/\" has an empty name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(desktop::parseInputScript(c.text, commands, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(InputScript, ARecordingsLowLevelInputParses) {
    // The text holds what the script itself gives a meaning: # opens a comment, a quote closes the
    // text and a line end closes the command. Left as it is, it would be cut short or split in
    // two, so it goes through quoteText below.
    const std::string typed = "a # \"quoted\" \\ line\nnext\t";
    const std::string text =
        "touch-down 320.5 700\ntouch-move 1e2 -3\ntouch-up\npress back\nkey return\n"
        "type " +
        desktop::quoteText(typed) + "   # a comment after it\ndt 0.1\n";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(desktop::parseInputScript(text, commands, error)) << error;
    // Seven commands come out although the typed text has a line end in it, so the quoted form
    // stays on one script line.
    ASSERT_EQ(commands.size(), 7u);
    EXPECT_EQ(commands[0].kind, Kind::TOUCH_DOWN);
    EXPECT_FLOAT_EQ(commands[0].from.x, 320.5f);
    EXPECT_FLOAT_EQ(commands[1].from.y, -3.0f);
    EXPECT_EQ(commands[2].kind, Kind::TOUCH_UP);
    EXPECT_EQ(commands[3].kind, Kind::KEY_BACK);
    EXPECT_FALSE(commands[3].withFrame);  // a recorded press runs no frame of its own
    EXPECT_EQ(commands[4].kind, Kind::KEY_RETURN);
    // Both are key commands in the end, but one written with key runs a frame and one written with
    // press does not.
    EXPECT_TRUE(commands[4].withFrame);
    EXPECT_EQ(commands[5].kind, Kind::TYPE);
    EXPECT_EQ(commands[5].text, typed);  // "#", quotes, backslashes and line ends come back whole
    EXPECT_DOUBLE_EQ(commands[6].seconds, 0.1);
}

TEST(InputScript, AnErrorQuotesAtMostTheFirst200BytesOfItsLine) {
    std::string line = "wait ";
    while (line.size() < 5000) line += "灯";  // three bytes a letter: the cut falls between letters
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_FALSE(desktop::parseInputScript(line + "\n", commands, error));
    const std::size_t open = error.find('"');
    // This has to stop the test, since adding one to npos below would wrap round to 0 and quote
    // the wrong part of the message.
    ASSERT_NE(open, std::string::npos);
    // Keeps what lies between the first quote and the message's last character, the closing quote.
    // With the opening quote at 10 in a message of 20 bytes, 8 bytes are taken, from 11 to 18.
    const std::string quoted = error.substr(open + 1, error.size() - open - 2);
    // The mark for the cut comes on top of the 200 bytes taken from the line.
    EXPECT_LE(quoted.size(), 200u + std::string("…").size());
    EXPECT_EQ(quoted.compare(quoted.size() - std::string("…").size(), std::string::npos, "…"), 0);
    // Apart from that mark, the quote has to be the line's own beginning, byte for byte.
    EXPECT_EQ(
        line.compare(0, quoted.size() - std::string("…").size(), quoted, 0, quoted.size() - std::string("…").size()),
        0);
    // The 5 is the length of "wait " with its space. A quote of the full 200 bytes leaves 195
    // after it, which is 65 letters of three bytes.
    EXPECT_EQ((quoted.size() - std::string("…").size() - 5) % 3, 0u);  // whole letters only
    // Points stay numbers in any decimal form.
    ASSERT_TRUE(desktop::parseInputScript("tap-at -1.5e2 +3.\ndrag 1,2 .5,6 0.1\n", commands, error)) << error;
    // The list also served the refused parse above, so index 0 is this tap-at only if no command
    // from that parse is left in it.
    EXPECT_FLOAT_EQ(commands[0].from.x, -150.0f);
    EXPECT_TRUE(commands[1].to.isPoint);
}
