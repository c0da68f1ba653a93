// Choices, skipping and restoring in the demo, played headless.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/writer.h>

#include "engine/files/FileUtils.h"
#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

using lqtest::script::choose;
using lqtest::script::FAST;
using lqtest::script::menu;

const std::string NEW_GAME = lqtest::script::INTO_STORY;
const std::string CONTINUE = NEW_GAME;  // the same button continues once a story was played



}  // namespace

TEST(Choices, TheBacklogRecordsTheChoiceTakenWithoutAName) {
    GameRun game;
    ASSERT_EQ(game.run(std::string(NEW_GAME) + choose(3) + "dump after.json\n", FAST), 0) << game.getStderr();
    rapidjson::Document after;
    ASSERT_TRUE(game.readJson("after.json", after));
    // An entry is "name:message"; the choice's has no name and " ＞ " before the choice's text.
    bool found = false;
    for (const auto& entry : after["story"]["backlog"].GetArray()) {
        found = found || std::string(entry.GetString()) == ": ＞ おすすめのお団子";
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(after["story"]["choiceOpen"].GetBool());
}

TEST(Choices, SkipRunsOnToTheNextChoiceAndStopsThere) {
    GameRun game;
    // The dumplings first: their talk loops back to the same question, which skip runs on to.
    const std::string script = std::string(NEW_GAME) + "tap-until " + menu(3) + " 320,400 300\n" + "tap " + menu(3) +
                               "\nwait 1\n"
                               "tap PanelMenu/ButtonSkip\nuntil DialogLayer/ButtonOK 5\ntap DialogLayer/ButtonOK\n"
                               "until " +
                               menu(1) +
                               " 30\n"
                               "dump skipped.json\n";
    ASSERT_EQ(game.run(script, FAST), 0) << game.getStderr();
    rapidjson::Document skipped;
    ASSERT_TRUE(game.readJson("skipped.json", skipped));
    EXPECT_TRUE(skipped["story"]["choiceOpen"].GetBool());
    EXPECT_FALSE(skipped["story"]["skip"].GetBool());  // a choice menu ends skipping
}

TEST(Choices, AResumeAfterTwoChoicesReplaysThemWithoutAMenu) {
    GameRun game;
    // First run: all the way to scene 104's accusation, a wrong answer and the right one, past
    // the save point P104_2, until the credits begin.
    ASSERT_EQ(game.run(std::string(NEW_GAME) + choose(3) + choose(1) + choose(1) + choose(2) + choose(1) + choose(3) +
                           "tap-until EndingLayer 320,400 300\ndump first.json\nquit\n",
                       FAST),
              0)
        << game.getStderr();
    rapidjson::Document first;
    ASSERT_TRUE(game.readJson("first.json", first));
    ASSERT_EQ(first["story"]["sceneNo"].GetInt(), 104);

    ASSERT_EQ(game.run(std::string(CONTINUE) + "until PanelMain/PanelMessage 30\ndump resumed.json\n", FAST), 0)
        << game.getStderr();
    rapidjson::Document resumed;
    ASSERT_TRUE(game.readJson("resumed.json", resumed));
    const auto& story = resumed["story"];
    EXPECT_EQ(story["sceneNo"].GetInt(), 104);
    EXPECT_GE(story["eventIndex"].GetInt(), 81);  // P104_2, after the accusation's two answers
    EXPECT_FALSE(story["choiceOpen"].GetBool());  // both answers were replayed, no menu shown
    EXPECT_FALSE(story["restore"].GetBool());
    // Switches and counters are as the save point left them.
    EXPECT_TRUE(resumed["game"]["switches"] == first["game"]["switches"]);
    EXPECT_TRUE(resumed["game"]["counters"] == first["game"]["counters"]);
}

TEST(Choices, ASavePointTheSceneNoLongerHasRestartsTheSceneWithANotice) {
    GameRun game;
    // First run: into scene 102 past its save point P102_1.
    ASSERT_EQ(game.run(std::string(NEW_GAME) + "tap-until " + menu(1) + " 320,400 300\nquit\n", FAST), 0)
        << game.getStderr();
    // An update of the content takes the save point out of scene 102.
    std::ifstream in(std::string(LQ_CONTENT_DIR) + "/scenes/scene102.json");
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document scene;
    scene.Parse(text.str().c_str());
    ASSERT_TRUE(scene.IsObject());
    auto& events = scene["Events"];
    for (auto it = events.Begin(); it != events.End();) {
        if ((*it)["Command"] == "save") {
            it = events.Erase(it);
        } else {
            ++it;
        }
    }
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    scene.Accept(writer);
    const std::string update = game.path("update");
    ASSERT_TRUE(engine::FileUtils::createDirectory(update + "/scenes"));
    std::ofstream(update + "/scenes/scene102.json") << out.GetString();

    ASSERT_EQ(game.run(std::string(CONTINUE) + "until DialogLayer/ButtonOK 30\ndump notice.json\n"
                                               "tap DialogLayer/ButtonOK\nwait 2\ndump restarted.json\n",
                       {"--dt", "0.1", "--content", update, "--content", LQ_CONTENT_DIR}),
              0)
        << game.getStderr();
    rapidjson::Document notice, restarted;
    ASSERT_TRUE(game.readJson("notice.json", notice));
    ASSERT_TRUE(game.readJson("restarted.json", restarted));
    EXPECT_FALSE(notice["story"]["restore"].GetBool());  // not a black screen waiting for ever
    EXPECT_EQ(restarted["story"]["sceneNo"].GetInt(), 102);
    EXPECT_LT(restarted["story"]["eventIndex"].GetInt(), 14);  // from the start of the scene
}
