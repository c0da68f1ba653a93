// The story scene in whole headless runs: from the title's start into the first story scene,
// its lines read by taps, and the game menu's way back to the title.
#include <gtest/gtest.h>

#include <sys/stat.h>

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

// The rectangle [x, y, width, height] of the first node named NAME in a node dump; false when none.
bool rectOf(const rapidjson::Value& nodes, const std::string& name, float rect[4]) {
    for (const auto& node : nodes.GetArray()) {
        if (name == node["name"].GetString()) {
            for (int i = 0; i < 4; ++i) rect[i] = node["rect"][i].GetFloat();
            return true;
        }
        if (node.HasMember("children") && rectOf(node["children"], name, rect)) return true;
    }
    return false;
}

}  // namespace

TEST(Story, TheSavingNoticeStandsClearOfTheNamePlate) {
    GameRun game;
    const std::string script = std::string(INTO_THE_STORY) +
                               "tap-until SavingText 320,400 300\n"
                               "dump --nodes saving.json\n"
                               "wait 0.8\n"
                               "dump --nodes saved.json\n";
    ASSERT_EQ(game.run(script, {"--dt", "0.1"}), 0) << game.getStderr();
    for (const char* dump : {"saving.json", "saved.json"}) {
        SCOPED_TRACE(dump);
        rapidjson::Document nodes;
        ASSERT_TRUE(game.readJson(dump, nodes));
        float text[4], plate[4], window[4];
        ASSERT_TRUE(rectOf(nodes["nodes"], "SavingText", text));
        ASSERT_TRUE(rectOf(nodes["nodes"], "SpriteCharNameBg", plate));
        ASSERT_TRUE(rectOf(nodes["nodes"], "PanelMessage", window));
        // Above the window's panel, name plate and all, whether the window shows or not.
        EXPECT_GE(text[1], plate[1] + plate[3]);
        EXPECT_GE(text[1], window[1] + window[3]);
    }
}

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

TEST(Story, TheBacklogCoversTheScreenAndItsCloseButtonClosesIt) {
    GameRun game;
    // Three lines read, the backlog opened; a tap beside its frame (on the footer, where the
    // story below would take it) and then its close button; then a tap reads on.
    std::string script = std::string(INTO_THE_STORY) + "wait 1\n";
    for (int i = 0; i < 3; ++i) script += "tap-at 320 400\nwait 1\n";
    script += "dump before.json\n"
              "tap PanelMenu/ButtonLog\n"
              "until BackLogLayer/PanelFrame/ButtonClose\n"
              "tap-at 320 60\nwait 0.5\ntap-at 40 600\nwait 0.5\n"
              "dump beside.json\n"
              "tap BackLogLayer/PanelFrame/ButtonClose\n"
              "wait 0.5\n"
              "dump closed.json\n"
              "tap-at 320 400\nwait 0.5\ntap-at 320 400\nwait 0.5\n"
              "dump read.json\n";
    ASSERT_EQ(game.run(script, DEMO), 0) << game.getStderr();
    rapidjson::Document before, beside, closed, read;
    ASSERT_TRUE(game.readJson("before.json", before));
    ASSERT_TRUE(game.readJson("beside.json", beside));
    ASSERT_TRUE(game.readJson("closed.json", closed));
    ASSERT_TRUE(game.readJson("read.json", read));
    const int at = before["story"]["eventIndex"].GetInt();
    EXPECT_EQ(beside["story"]["eventIndex"].GetInt(), at);
    EXPECT_STREQ(beside["story"]["message"].GetString(), before["story"]["message"].GetString());
    EXPECT_EQ(closed["story"]["eventIndex"].GetInt(), at);
    EXPECT_GT(read["story"]["eventIndex"].GetInt(), at);   // the backlog has gone: taps read on
    const auto& sounds = closed["sounds"];
    ASSERT_GE(sounds.Size(), 1u);
    EXPECT_STREQ(sounds[sounds.Size() - 1].GetString(), "ui_cancel");
}

TEST(Story, BackToTheTitleDuringAWaitStopsTheStory) {
    GameRun game;
    // The fixture's scene waits 2 s, then plays its music and saves: the way back to the title,
    // taken half a second in, fades for 1.5 s, so the wait ends during the fade.
    const std::string script = std::string(lqtest::script::INTO_STORY) +
                               "wait 0.5\n"
                               "dump waiting.json\n"
                               "tap PanelHeader/ButtonMenu\n"
                               "tap GameMenuLayer/PanelDialog/ButtonTitle\n"
                               "tap DialogLayer/PanelDialog/ButtonOK\n"
                               "wait 5\n"
                               "dump title.json\n";
    ASSERT_EQ(game.run(script, {"--dt", "0.1", "--content", std::string(LQ_E2E_FIXTURES) + "/title-during-wait",
                                "--content", LQ_CONTENT_DIR}),
              0)
        << game.getStderr();
    rapidjson::Document waiting, title;
    ASSERT_TRUE(game.readJson("waiting.json", waiting));
    ASSERT_TRUE(game.readJson("title.json", title));
    ASSERT_EQ(waiting["story"]["eventIndex"].GetInt(), 0);
    EXPECT_EQ(sceneOf(game, "title.json"), "TitleScene");
    EXPECT_EQ(title["story"]["eventIndex"].GetInt(), 0);
    EXPECT_STRNE(title["music"]["key"].GetString(), "mystery");
    // The slot save is as it was when the player left: no save point of the old list wrote it.
    struct stat slot = {}, left = {};
    ASSERT_EQ(::stat(game.path("waiting.json").c_str(), &left), 0);
    if (::stat(game.path("save/save001.sav").c_str(), &slot) == 0) {
        EXPECT_LE(slot.st_mtim.tv_sec * 1000000000LL + slot.st_mtim.tv_nsec,
                  left.st_mtim.tv_sec * 1000000000LL + left.st_mtim.tv_nsec);
    }
}
