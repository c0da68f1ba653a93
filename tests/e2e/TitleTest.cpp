// The title in whole headless runs: the start touch and continue, chapter select on a fresh
// start, going back to the title, and the back key's quit.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

// Nine chapters over the demo game's content.
const std::vector<std::string> NINE_CHAPTERS = {"--warnings", "--content",
                                                std::string(LQ_CONTENT_DIR) + "/../tests/fixtures/title/nine_chapters",
                                                "--content", LQ_CONTENT_DIR};

// Waits for the title and takes the start touch; the start panel has faded in after it.
const char* const START = "until PanelBg/SpriteStart\nwait 0.5\ntap-at 320 700\nwait 1.2\n";

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> args(std::vector<std::string> extra) {
    std::vector<std::string> all = NINE_CHAPTERS;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

}  // namespace

TEST(Title, StartTouchThenBeginStartsChapterOneThroughTheLoadingSceneIntoTheStory) {
    GameRun game;
    const std::string script = std::string(START) +
                               "dump title.json\n"
                               "tap PanelContinue/ButtonContinue\n"
                               "until NovelScene 15\n"
                               "dump loading.json\n";
    ASSERT_EQ(game.run(script, args({})), 0) << game.getStderr();
    rapidjson::Document title;
    ASSERT_TRUE(game.readJson("title.json", title));
    EXPECT_STREQ(title["scene"].GetString(), "TitleScene");

    rapidjson::Document loading;
    ASSERT_TRUE(game.readJson("loading.json", loading));
    // A new game: chapter 1's first story part, through the loading scene into the story.
    EXPECT_STREQ(loading["scene"].GetString(), "NovelScene");
    EXPECT_EQ(loading["game"]["sceneType"].GetInt(), 2);
    EXPECT_EQ(loading["game"]["chapter"].GetInt(), 1);
    EXPECT_EQ(loading["game"]["part"].GetInt(), 0);
    // Beginning reads no position save; the story writes one as its scene starts.
    EXPECT_EQ(engine::FileUtils::listDirectory(game.path("save")),
              (std::vector<std::string>{"save000.sav", "save001.sav"}));
}

TEST(Title, ChapterSelectOnAFreshStartOffersChapterOneAndTheExtraOnly) {
    struct Case {
        const char* button;
        int code;
    };
    const Case cases[] = {
        {"ButtonChapter1", 0}, {"ButtonChapter7", 0},   {"ButtonChapter2", 1},
        {"ButtonChapter9", 1}, {"ButtonChapter9_3", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GameRun game;
        const std::string script = std::string(START) + "tap PanelContinue/ButtonChapter\nwait 0.3\n" +
                                   "tap ChapterSelectLayer/PanelChapter/" + c.button + "\n";
        EXPECT_EQ(game.run(script, args({})), c.code) << game.getStderr();
        if (c.code != 0) {
            EXPECT_TRUE(contains(game.getStderr(), "is not visible")) << game.getStderr();
        }
    }
}

TEST(Title, BackToTheTitleFromChapterSelectLeavesTheSavesUntouched) {
    GameRun game;
    ASSERT_EQ(game.run("wait 0.5\n", args({})), 0) << game.getStderr();
    const std::string before = readBytes(game.path("save/save000.sav"));
    ASSERT_FALSE(before.empty());

    const std::string script = std::string(START) +
                               "tap PanelContinue/ButtonChapter\nwait 0.3\n"
                               "tap ChapterSelectLayer/PanelChapter/ButtonChapter1\n"
                               "tap DialogLayer/PanelDialog/ButtonCancel\n"
                               "tap ChapterSelectLayer/PanelChapter/ButtonClose\nwait 0.3\n"
                               "dump back.json\n";
    ASSERT_EQ(game.run(script, args({})), 0) << game.getStderr();
    rapidjson::Document back;
    ASSERT_TRUE(game.readJson("back.json", back));
    EXPECT_STREQ(back["scene"].GetString(), "TitleScene");
    EXPECT_EQ(engine::FileUtils::listDirectory(game.path("save")), std::vector<std::string>{"save000.sav"});
    EXPECT_EQ(readBytes(game.path("save/save000.sav")), before);
}

TEST(Title, BackKeyOffersToQuitAndYesEndsTheRunWithTheSavesWhole) {
    GameRun game;
    const std::string script = std::string(START) +
                               "key back\n"
                               "until DialogLayer/PanelDialog/ButtonOK 1\n"
                               "dump asked.json\n"
                               "tap DialogLayer/PanelDialog/ButtonOK\n"
                               "dump never.json\n";
    ASSERT_EQ(game.run(script, args({})), 0) << game.getStderr();
    rapidjson::Document asked;
    ASSERT_TRUE(game.readJson("asked.json", asked));
    EXPECT_STREQ(asked["scene"].GetString(), "TitleScene");
    rapidjson::Document never;
    EXPECT_FALSE(game.readJson("never.json", never));  // the run ended at the touch

    // The next launch reads the common save the quit left.
    ASSERT_EQ(game.run("wait 0.2\n", args({})), 0) << game.getStderr();
    EXPECT_FALSE(contains(game.getStderr(), "save000.sav is not found")) << game.getStderr();
}

TEST(Title, ContinuingIntoAnEscapeWhoseFirstViewIsMissingTellsThePlayerAndGivesTheTitleBack) {
    // Chapter 1's story in one line, ending into the escape part, whose first view has no file:
    // the end of the story, and every Continue after it, tell the player and give the title back.
    GameRun game;
    const std::vector<std::string> content = {
        "--warnings", "--content", std::string(LQ_E2E_FIXTURES) + "/escape-view-missing", "--content", LQ_CONTENT_DIR};
    const std::string told = "tap-until DialogLayer/PanelDialog/ButtonOK 320,400 30\n"
                             "dump told.json\n"
                             "tap DialogLayer/PanelDialog/ButtonOK\n"
                             "until PanelBg/SpriteStart 10\n";
    ASSERT_EQ(game.run(lqtest::script::INTO_STORY + told + "dump back.json\n", content), 0) << game.getStderr();
    ASSERT_EQ(game.run(std::string(lqtest::script::TITLE_CONTINUE) + told + "dump again.json\n", content), 0)
        << game.getStderr();

    rapidjson::Document dump;
    ASSERT_TRUE(game.readJson("told.json", dump));
    EXPECT_STREQ(dump["scene"].GetString(), "GameScene");
    EXPECT_EQ(dump["game"]["sceneType"].GetInt(), 9);
    for (const char* name : {"back.json", "again.json"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(game.readJson(name, dump));
        EXPECT_STREQ(dump["scene"].GetString(), "TitleScene");
        EXPECT_EQ(dump["game"]["sceneType"].GetInt(), 9);  // the saved part is kept for mended content
    }
    EXPECT_TRUE(contains(game.getStderr(), "view 999 is missing")) << game.getStderr();
}
