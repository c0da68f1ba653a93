// A story position saved at a save point is where "continue" picks the story up in the next run.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

using lqtest::script::TITLE_CONTINUE;

TEST(Resume, ContinueInTheNextRunRestoresTheLastSavePoint) {
    GameRun game;
    // First run: read into scene 102 up to its first choice, past its save point P102_1, and quit.
    ASSERT_EQ(game.run(std::string(TITLE_CONTINUE) + "until NovelScene 20\n"
                                                     "tap-until PanelMain/PanelCenter/MenuSelect1 320,400 300\n"
                                                     "dump first.json\nquit\n",
                       {"--dt", "0.1"}),
              0)
        << game.getStderr();
    rapidjson::Document first;
    ASSERT_TRUE(game.readJson("first.json", first));
    ASSERT_EQ(first["story"]["sceneNo"].GetInt(), 102);

    // Second run in the same data directory: continue replays silently to the point and goes on.
    ASSERT_EQ(game.run(std::string(TITLE_CONTINUE) + "until PanelMain/PanelMessage 30\n"
                                                     "dump resumed.json\n"
                                                     "tap-until PanelMain/PanelCenter/MenuSelect1 320,400 60\n"
                                                     "dump menu.json\n",
                       {"--dt", "0.1"}),
              0)
        << game.getStderr();
    rapidjson::Document resumed;
    ASSERT_TRUE(game.readJson("resumed.json", resumed));
    const auto& story = resumed["story"];
    EXPECT_STREQ(resumed["scene"].GetString(), "NovelScene");
    EXPECT_EQ(story["sceneNo"].GetInt(), 102);
    EXPECT_GE(story["eventIndex"].GetInt(), 14);  // P102_1 stands at event 14, its first choice at 19
    EXPECT_LE(story["eventIndex"].GetInt(), 19);
    EXPECT_FALSE(story["restore"].GetBool());
    // The first save point of a new game recorded the story part: the resumed story runs as type 2.
    EXPECT_EQ(first["game"]["sceneType"].GetInt(), 2);
    EXPECT_EQ(resumed["game"]["sceneType"].GetInt(), 2);
    EXPECT_FALSE(story["skip"].GetBool());
    // The replay added nothing to the backlog: it is the one saved with the point.
    EXPECT_EQ(story["backlog"].Size(), first["story"]["backlog"].Size());
    // The scene's music plays once the restore is over.
    EXPECT_STREQ(resumed["music"]["key"].GetString(), "teahouse");
    EXPECT_TRUE(resumed["music"]["playing"].GetBool());

    rapidjson::Document menu;
    ASSERT_TRUE(game.readJson("menu.json", menu));
    EXPECT_TRUE(menu["story"]["choiceOpen"].GetBool());
}
