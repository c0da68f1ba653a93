// The checker's shortest way out of each demo escape, written as an input script, played by the
// headless game: the checker's model of the rooms and the game agree when the chapter clears.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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
