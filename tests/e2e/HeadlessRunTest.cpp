// The desktop game headless: scripts, dumps and their errors.
#include <gtest/gtest.h>

#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

TEST(HeadlessRun, ScriptWaitsAndDumpsTheState) {
    GameRun game;
    ASSERT_EQ(game.run("wait 2\ndump state.json\nframes 3\ndump later.json\n"), 0) << game.getStderr();
    rapidjson::Document dump;
    ASSERT_TRUE(game.readJson("state.json", dump));
    ASSERT_TRUE(dump.HasMember("scene") && dump["scene"].IsString());
    EXPECT_EQ(dump["engine"]["frames"].GetUint64(), 120u);   // 2 s at 1/60 s
    rapidjson::Document later;
    ASSERT_TRUE(game.readJson("later.json", later));
    EXPECT_EQ(later["engine"]["frames"].GetUint64(), 123u);
}

TEST(HeadlessRun, FrameTimeOptionSetsTheStep) {
    GameRun game;
    ASSERT_EQ(game.run("wait 1\ndump state.json\n", {"--dt", "0.1"}), 0) << game.getStderr();
    rapidjson::Document dump;
    ASSERT_TRUE(game.readJson("state.json", dump));
    EXPECT_EQ(dump["engine"]["frames"].GetUint64(), 10u);
}

TEST(HeadlessRun, BadLinesStopTheRunNamingTheLine) {
    struct Case { const char* script; int code; const char* message; };
    const Case cases[] = {
        {"wait 1\nwiat 2\n", 2, "line 2: unknown command \"wiat\""},
        {"wait 0.1\ntap NoSuchButton\n", 1, "line 2: no node \"NoSuchButton\""},
        {"until NoSuchPanel 0.5\n", 1, "line 1: node \"NoSuchPanel\" did not appear"},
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
    EXPECT_FALSE(game.readJson("never.json", dump));
}
