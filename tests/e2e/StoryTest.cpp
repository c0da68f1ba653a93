// The story scene in whole headless runs: from the title's start into the first story scene,
// its lines read by taps, and the game menu's way back to the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

const std::vector<std::string> DEMO = {"--warnings", "--content", LQ_CONTENT_DIR};

// The start touch on the title, "begin" on its start panel, then through the loading scene
// until the first line's window is up.
const char* const INTO_THE_STORY =
    "until PanelBg/SpriteStart\n"
    "wait 0.5\n"
    "tap-at 320 700\n"
    "wait 1.2\n"
    "tap PanelContinue/ButtonContinue\n"
    "until PanelMain/PanelMessage 20\n";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string sceneOf(const GameRun& game, const char* dump) {
    rapidjson::Document document;
    if (!game.readJson(dump, document) || !document.HasMember("scene") || !document["scene"].IsString()) return "";
    return document["scene"].GetString();
}

}  // namespace

TEST(Story, TitleLeadsIntoTheFirstSceneWhoseLinesStepByTaps) {
    GameRun game;
    const std::string script = std::string(INTO_THE_STORY) +
                               "wait 3\n"
                               "dump first.json\n"
                               "shot first.png\n"
                               "tap-at 320 600\n"
                               "wait 3\n"
                               "tap-at 320 600\n"
                               "wait 3\n"
                               "dump later.json\n";
    ASSERT_EQ(game.run(script, DEMO), 0) << "the launch must register the story scene with the loading scene "
                                            "(NovelScene::registerSceneFactory())\n"
                                         << game.getStderr();
    EXPECT_EQ(sceneOf(game, "first.json"), "NovelScene");
    EXPECT_EQ(sceneOf(game, "later.json"), "NovelScene");
    EXPECT_FALSE(contains(game.getStderr(), "NovelScene.csb")) << game.getStderr();
    EXPECT_FALSE(contains(game.getStderr(), "GameMenuLayer.csb")) << game.getStderr();
}

TEST(Story, MessageInTheDumpIsTheTextAsShown) {
    GameRun game;
    std::string script = INTO_THE_STORY;
    for (int i = 0; i < 8; ++i) script += "tap-at 320 400\nwait 0.6\ndump line" + std::to_string(i) + ".json\n";
    ASSERT_EQ(game.run(script, {"--dt", "0.05"}), 0) << game.getStderr();
    bool sawMarkedLine = false;
    for (int i = 0; i < 8; ++i) {
        rapidjson::Document dump;
        ASSERT_TRUE(game.readJson("line" + std::to_string(i) + ".json", dump));
        const std::string message = dump["story"]["message"].GetString();
        EXPECT_EQ(message.find('\r'), std::string::npos) << message;
        // The third line holds an inline command after its first line.
        if (message == "この町の夜は、\n灯りでできている。") sawMarkedLine = true;
    }
    EXPECT_TRUE(sawMarkedLine);
}

TEST(Story, GameMenuLeadsBackToTheTitle) {
    GameRun game;
    const std::string script = std::string(INTO_THE_STORY) +
                               "wait 1\n"
                               "tap PanelHeader/ButtonMenu\n"
                               "tap GameMenuLayer/PanelDialog/ButtonTitle\n"
                               "tap DialogLayer/PanelDialog/ButtonOK\n"
                               "wait 2\n"
                               "until PanelBg/SpriteStart\n"
                               "dump title.json\n";
    ASSERT_EQ(game.run(script, DEMO), 0) << game.getStderr();
    EXPECT_EQ(sceneOf(game, "title.json"), "TitleScene");
}
