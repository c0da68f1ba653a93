// The desktop game headless: scripts, dumps and their errors.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

// Drives the built game as a run of its own through GameRun, giving it a script and options, then
// judges it from outside by its exit code, its standard error and the files it leaves in the run's
// folder. The run has to come first, since dumps and screenshots are read back only after it ends.
// Tests and table cases each make their own GameRun, because a second run on the same one would
// continue from the first one's saves.
TEST(HeadlessRun, ScriptWaitsAndDumpsTheState) {
    GameRun game;
    ASSERT_EQ(game.run("wait 2\ndump state.json\nframes 3\ndump later.json\n"), 0) << game.getStderr();
    rapidjson::Document dump;
    ASSERT_TRUE(game.readJson("state.json", dump));
    ASSERT_TRUE(dump.HasMember("scene") && dump["scene"].IsString());
    EXPECT_EQ(dump["engine"]["frames"].GetUint64(), 120u);  // 2 s at 1/60 s
    rapidjson::Document later;
    ASSERT_TRUE(game.readJson("later.json", later));
    // 120 + 3: the count grows by the three frames asked for and no more, so writing a dump must
    // not itself advance the game by a frame.
    EXPECT_EQ(later["engine"]["frames"].GetUint64(), 123u);
}

TEST(HeadlessRun, FrameTimeOptionSetsTheStep) {
    GameRun game;
    ASSERT_EQ(game.run("wait 1\ndump state.json\n", {"--dt", "0.1"}), 0) << game.getStderr();
    rapidjson::Document dump;
    ASSERT_TRUE(game.readJson("state.json", dump));
    // 1 s / 0.1 s = 10 frames. Ten additions of 0.1 in doubles end just below 1, so a wait that
    // simply summed steps until it reached 1 would take an eleventh frame and fail here.
    EXPECT_EQ(dump["engine"]["frames"].GetUint64(), 10u);
}

TEST(HeadlessRun, BadLinesStopTheRunNamingTheLine) {
    struct Case {
        const char* script;
        int code;
        const char* message;
    };
    // The exit code tells two kinds of failure apart: 2 for a line that is no command, 1 for a
    // well-formed command that fails against the running game. Lines count from 1.
    const Case cases[] = {
        {"wait 1\nwiat 2\n", 2, "line 2: unknown command \"wiat\""},
        {"wait 0.1\ntap NoSuchButton\n", 1, "line 2: no node \"NoSuchButton\""},
        {"until NoSuchPanel 0.5\n", 1, "line 1: node \"NoSuchPanel\" did not appear within 0.5 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        GameRun game;
        EXPECT_EQ(game.run(c.script), c.code);
        EXPECT_NE(game.getStderr().find(c.message), std::string::npos) << game.getStderr();
    }
}

TEST(HeadlessRun, QuitEndsTheRunEarly) {
    GameRun game;
    ASSERT_EQ(game.run("wait 0.5\nquit\ndump never.json\n"), 0) << game.getStderr();
    rapidjson::Document dump;
    // The script exits with 0 in both cases, so the absent dump is what shows that the lines after
    // quit did not run.
    EXPECT_FALSE(game.readJson("never.json", dump));
}

TEST(HeadlessRun, ShotWritesTheFrameAsPng) {
    GameRun game;
    ASSERT_EQ(game.run("wait 2\nshot frame.png\n"), 0) << game.getStderr();
    std::FILE* file = std::fopen(game.path("frame.png").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // 24 bytes reach just past the picture's size: an 8-byte signature, the first chunk's 4-byte
    // length and 4-byte type, then width at 16 to 19 and height at 20 to 23.
    unsigned char header[24] = {};
    const std::size_t n = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    ASSERT_EQ(n, sizeof header);
    // The signature's first byte is not a letter, so the comparison starts at the second.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
    // The frame is the phone's 640 × 1136 (width and height stand big-endian in the header).
    EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], 640);
    EXPECT_EQ((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23], 1136);
}

TEST(HeadlessRun, LaunchReportsItsStartAndTheFirstScene) {
    GameRun game;
    ASSERT_EQ(game.run("wait 2\ndump state.json\n", {"--lang", "zh-Hans"}), 0) << game.getStderr();
    rapidjson::Document dump;
    ASSERT_TRUE(game.readJson("state.json", dump));
    // The size is asserted because RapidJSON does not allow indexing past an array's end; the
    // launch event must also be the very first one.
    ASSERT_TRUE(dump["analytics"].IsArray() && dump["analytics"].Size() >= 1);
    const auto& event = dump["analytics"][0];
    EXPECT_STREQ(event["screen"].GetString(), "GameApplication");
    EXPECT_STREQ(event["category"].GetString(), "アプリ");
    EXPECT_STREQ(event["action"].GetString(), "起動");
    EXPECT_EQ(dump["game"]["chapter"].GetInt(), 1);
    EXPECT_STREQ(dump["game"]["language"].GetString(), "zh-Hans");
    // This is not the step that scripts run at: without --dt, 2 s make 120 frames, which is 1/60 s
    // each.
    EXPECT_DOUBLE_EQ(dump["engine"]["frameInterval"].GetDouble(), 1.0 / 30.0);  // the performance setting is off
}

// The dump lists the sounds played by their logical names, in order, and every content warning
// once, whether or not --warnings prints them.
TEST(HeadlessRun, DumpListsSoundsPlayedAndWarningsRaised) {
    const std::string script = std::string(lqtest::script::TITLE_CONTINUE) + "wait 0.5\ndump state.json\n";
    for (const bool printed : {false, true}) {
        SCOPED_TRACE(printed ? "--warnings" : "silent");
        GameRun game;
        // The path names a file that is never created in this run's own folder, which gives both
        // passes one known warning to look for.
        std::vector<std::string> args = {"--remote-config", game.path("no-such-config.json")};
        if (printed) args.push_back("--warnings");
        ASSERT_EQ(game.run(script, args), 0) << game.getStderr();
        rapidjson::Document dump;
        ASSERT_TRUE(game.readJson("state.json", dump));
        ASSERT_TRUE(dump["sounds"].IsArray());
        std::vector<std::string> sounds;
        for (const auto& name : dump["sounds"].GetArray()) sounds.push_back(name.GetString());
        // The start prompt's sound, then the continue button's door.
        ASSERT_GE(sounds.size(), 2u);
        EXPECT_EQ(sounds[0], "get_item");
        EXPECT_EQ(sounds[1], "door_close01");

        ASSERT_TRUE(dump["warnings"].IsArray());
        // Counted rather than just searched for, so a warning listed twice fails as surely as a
        // missing one.
        int told = 0;
        for (const auto& line : dump["warnings"].GetArray()) {
            if (std::string(line.GetString()).find("no-such-config.json") != std::string::npos) ++told;
        }
        EXPECT_EQ(told, 1);
        const bool onStderr = game.getStderr().find("warning: ") != std::string::npos;
        // Checks both directions: with the option a warning must be printed, and without it
        // standard error must hold none at all, from any source.
        EXPECT_EQ(onStderr, printed) << game.getStderr();
    }
}

TEST(HeadlessRun, CommandLineMistakesAreUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> unset;
        const char* message;
    };
    // The last case leaves out --headless and removes the display variables from the environment,
    // so it gives the same result on a desktop as on a machine without a screen.
    const Case cases[] = {
        {{"--headless", "--lang", "fr"}, {}, "--lang must be one of ja, zh-Hant, zh-Hans, zh"},
        {{"--headless", "--content", "/no/such/content"}, {}, "--content \"/no/such/content\" is not a folder"},
        {{}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, "there is no display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GameRun game;
        EXPECT_EQ(game.runBare(c.args, c.unset), 2);
        EXPECT_NE(game.getStderr().find(c.message), std::string::npos) << game.getStderr();
    }
}

TEST(HeadlessRun, EmptyContentRootIsTold) {
    GameRun game;
    const std::string root = game.path("empty-root");
    ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
    // An existing but empty folder still lets the run finish with 0 and is only reported, unlike a
    // missing folder, which is a usage error with code 2.
    EXPECT_EQ(game.run("wait 0.1\n", {"--content", root}), 0) << game.getStderr();
    EXPECT_NE(game.getStderr().find("is empty: it holds no game"), std::string::npos) << game.getStderr();
}

TEST(HeadlessRun, WithoutDataDirItUsesAFreshFolderAndSaysWhere) {
    GameRun game;
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the script before the game opens it.
        std::ofstream(game.path("script.txt")) << "wait 0.5\ndump state.json\n";
    }
    ASSERT_EQ(game.runBare({"--headless", "--input", game.path("script.txt")}), 0) << game.getStderr();
    // TMPDIR is the run's folder: the fresh folder lies inside it, named on standard error.
    const std::string lead = "saves and logs go to ";
    const std::size_t at = game.getStderr().find(lead);
    // Must stop here when the text is missing: npos plus the lead's 21 characters wraps round to
    // 20, and the code below would cut a meaningless path from there.
    ASSERT_NE(at, std::string::npos) << game.getStderr();
    std::string folder = game.getStderr().substr(at + lead.size());
    folder = folder.substr(0, folder.find('\n'));
    // rfind with position 0 can match only at the start, so this is a prefix test; what follows
    // the prefix differs by run and is left open.
    EXPECT_EQ(folder.rfind(game.getDataDir() + "/lanternquill-", 0), 0u) << folder;
    struct stat info {};
    EXPECT_EQ(stat((folder + "/save").c_str(), &info), 0) << "the first start writes its save there";
}
