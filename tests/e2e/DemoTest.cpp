// The demo played from a first start through chapter 1's story to its end, with taps and
// choices, in each of the three languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

using lqtest::script::choose;

std::string playThrough() {
    return lqtest::script::INTO_STORY +
           "tap-until PanelMain/PanelMessage 320,400 60\n"
           "dump first-line.json\n" +
           // Scene 102: the dumplings first (it loops back), then the time of the loss.
           choose(3) + choose(1) +
           // Scene 103: under the willow (back to the choice), then the grass by the steps.
           choose(1) + choose(2) +
           // Scene 104, the accusation: a wrong answer loops back, then the lantern.
           choose(1) + choose(3) +
           // The credits, then the hand-over to the escape part.
           "tap-until LoadingScene 320,400 600\n"
           "dump end.json\n";
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One whole play-through in a language; firstLine is a piece of the first message as translated.
void playDemo(const char* lang, const char* firstLine) {
    GameRun game;
    // A long frame keeps the run short; the story's timing does not depend on it.
    ASSERT_EQ(game.run(playThrough(), {"--lang", lang, "--dt", "0.1"}), 0) << game.getStderr();
    EXPECT_FALSE(contains(game.getStderr(), "warning")) << game.getStderr();

    rapidjson::Document first;
    ASSERT_TRUE(game.readJson("first-line.json", first));
    EXPECT_STREQ(first["scene"].GetString(), "NovelScene");
    EXPECT_TRUE(contains(first["story"]["message"].GetString(), firstLine)) << first["story"]["message"].GetString();

    rapidjson::Document end;
    ASSERT_TRUE(game.readJson("end.json", end));
    // The story ended into the chapter's escape part, which the loading scene is to build.
    EXPECT_STREQ(end["scene"].GetString(), "LoadingScene");
    EXPECT_EQ(end["game"]["chapter"].GetInt(), 1);
    EXPECT_EQ(end["game"]["sceneType"].GetInt(), 9);
    // The dumpling question is remembered across play-throughs.
    bool dumplings = false;
    for (const auto& no : end["game"]["selectedNumbers"].GetArray()) dumplings = dumplings || no.GetInt() == 1013;
    EXPECT_TRUE(dumplings);
    // Chapter 1's ending opens chapter 9 (its first part, 901) on the chapter select.
    EXPECT_EQ(end["game"]["chapterStates"]["901"].GetInt(), 2);
    // Both saves were written at the save points, whole, and nothing else lies in the folder.
    EXPECT_EQ(engine::FileUtils::listDirectory(game.path("save")),
              (std::vector<std::string>{"save000.sav", "save001.sav"}));
}

}  // namespace

TEST(Demo, PlaysThroughChapterOneInJapanese) { playDemo("ja", "灯籠町"); }
TEST(Demo, PlaysThroughChapterOneInTraditionalChinese) { playDemo("zh-Hant", "燈籠町"); }
TEST(Demo, PlaysThroughChapterOneInSimplifiedChinese) { playDemo("zh-Hans", "灯笼町"); }
