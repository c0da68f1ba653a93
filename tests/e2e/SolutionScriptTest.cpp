// The checker's shortest way out of each demo escape, written as an input script, played by the
// headless game: the checker's model of the rooms and the game agree when the chapter clears.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

// The checker's solution of chapter `no` as a script, "" when it wrote none.
std::string solution(GameRun& game, int no) {
    const std::string file = game.path("chapter" + std::to_string(no) + ".txt");
    const int code = game.runTool(LQ_CHECKER_BINARY, {"--content", LQ_CONTENT_DIR, "--lang", "ja", "--explain",
                                                      std::to_string(no), "--as-input", file});
    EXPECT_EQ(code, 0) << game.getStdout() << game.getStderr();
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A root that starts chapter 1's escape in view 201: the demo's settings with that first view.
std::string rootIntoView201(GameRun& game) {
    std::ifstream in(std::string(LQ_CONTENT_DIR) + "/data/settings.json");
    std::ostringstream text;
    text << in.rdbuf();
    std::string settings = text.str();
    const std::string first = "\"GameViewNo\": 101";
    const std::size_t at = settings.find(first);
    if (at == std::string::npos) return "";
    settings.replace(at, first.size(), "\"GameViewNo\": 201");
    const std::string root = game.path("root");
    for (const std::string& dir : {root, root + "/data"}) mkdir(dir.c_str(), 0755);
    std::ofstream(root + "/data/settings.json") << settings;
    return root;
}

int chapterState(const rapidjson::Document& dump, const char* key) {
    const auto& states = dump["game"]["chapterStates"];
    return states.HasMember(key) ? states[key].GetInt() : 0;
}

}  // namespace

TEST(SolutionScript, TheCheckersWayOutOfEachDemoEscapeClearsItInTheGame) {
    GameRun game;
    const std::string one = solution(game, 1);
    const std::string two = solution(game, 2);
    ASSERT_NE(one.find("tap "), std::string::npos) << one;
    ASSERT_NE(two.find("tap "), std::string::npos) << two;

    // Chapter 1 from a first start: its escape's clear leads on into the chapter's second part.
    ASSERT_EQ(game.run(lqtest::script::CHAPTER_ONE_TO_ESCAPE + one +
                           "tap-until NovelScene 320,600 60\n"
                           "dump one.json\n"
                           "tap-until PanelBg/SpriteStart 320,400 120\n",
                       lqtest::script::FAST),
              0)
        << game.getStderr() << "\nscript:\n" << one;
    rapidjson::Document cleared;
    ASSERT_TRUE(game.readJson("one.json", cleared));
    EXPECT_STREQ(cleared["scene"].GetString(), "NovelScene");
    EXPECT_EQ(chapterState(cleared, "111"), 9);

    // Chapter 2 from chapter select: the door's lock ends the chapter at the title.
    ASSERT_EQ(game.run(std::string(lqtest::script::CHAPTER_TWO_TO_ESCAPE) + two +
                           "tap-until PanelBg/SpriteStart 320,400 120\n"
                           "dump two.json\n",
                       lqtest::script::FAST),
              0)
        << game.getStderr() << "\nscript:\n" << two;
    ASSERT_TRUE(game.readJson("two.json", cleared));
    EXPECT_STREQ(cleared["scene"].GetString(), "TitleScene");
    EXPECT_EQ(chapterState(cleared, "211"), 9);
}

// The small rooms of the checker's fixtures whose ways lean on the scene's own behaviour: a
// picture turned to its mark and photographed, a picture laid over a dial's close-up that keeps
// its camera button, the gear handles turned until the faces line up. Each room, laid over the
// demo as chapter 1's escape, is left by the checker's way out.
class FixtureRoom : public ::testing::TestWithParam<const char*> {};

TEST_P(FixtureRoom, TheCheckersWayOutLeavesTheRoomInTheGame) {
    GameRun game;
    const std::string root = rootIntoView201(game);
    ASSERT_FALSE(root.empty());
    const std::vector<std::string> roots = {"--content", root, "--content",
                                            std::string(LQ_CHECKER_FIXTURES_DIR) + "/" + GetParam(), "--content",
                                            LQ_CONTENT_DIR};
    const std::string file = game.path("way.txt");
    std::vector<std::string> args = roots;
    for (const char* arg : {"--lang", "ja", "--explain", "1", "--as-input"}) args.emplace_back(arg);
    args.push_back(file);
    game.runTool(LQ_CHECKER_BINARY, args);  // the demo's other chapters may not fit the fixture's tables
    std::ifstream in(file);
    std::ostringstream way;
    way << in.rdbuf();
    ASSERT_NE(way.str().find("tap "), std::string::npos) << game.getStdout() << game.getStderr();

    std::vector<std::string> run = roots;
    for (const char* arg : {"--lang", "ja", "--dt", "0.1"}) run.emplace_back(arg);
    ASSERT_EQ(game.run(lqtest::script::CHAPTER_ONE_TO_ESCAPE + way.str() + "wait 3\ndump left.json\n", run), 0)
        << game.getStderr() << "\nscript:\n" << way.str();
    rapidjson::Document left;
    ASSERT_TRUE(game.readJson("left.json", left));
    EXPECT_STRNE(left["scene"].GetString(), "GameScene") << way.str();
}

INSTANTIATE_TEST_SUITE_P(SolutionScript, FixtureRoom,
                         ::testing::Values("escape_turning_picture", "escape_frame_over_puzzle",
                                           "escape_gears_clearable"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
