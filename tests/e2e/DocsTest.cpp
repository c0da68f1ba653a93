// The scripts shown in the docs run as written against the demo, and `dump --nodes` lists paths
// that the runner finds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

// Every fenced block of a markdown file that is a script: blocks of command lines (a line that
// starts with the program's name) are shown for reading, not for running.
std::vector<std::string> fencedBlocks(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> blocks;
    std::string line, block;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            if (inside && block.find("lanternquill ") != 0 && block.find("\nlanternquill ") == std::string::npos) {
                blocks.push_back(block);
            }
            block.clear();
            inside = !inside;
        } else if (inside) {
            block += line + "\n";
        }
    }
    return blocks;
}

}  // namespace

TEST(Docs, EveryScriptInTheDocsRunsAsWritten) {
    int scripts = 0;
    for (const char* doc : {"input-scripts.md", "state-dump.md"}) {
        for (const std::string& script : fencedBlocks(std::string(LQ_DOCS_DIR) + "/" + doc)) {
            SCOPED_TRACE(std::string(doc) + ":\n" + script);
            GameRun game;
            EXPECT_EQ(game.run(script, {"--content", LQ_CONTENT_DIR}), 0) << game.getStderr();
            ++scripts;
        }
    }
    EXPECT_GE(scripts, 3);
}

TEST(Docs, NodeDumpListsPathsKindsAndWhatIsShown) {
    GameRun game;
    ASSERT_EQ(game.run("until PanelBg/SpriteStart\nwait 0.5\ntap-at 320 700\nwait 1.2\ndump --nodes nodes.json\n"), 0)
        << game.getStderr();
    rapidjson::Document dump;
    ASSERT_TRUE(game.readJson("nodes.json", dump));
    EXPECT_STREQ(dump["scene"].GetString(), "TitleScene");
    const rapidjson::Value* info = lqtest::findNode(dump["nodes"], "PanelContinue/ButtonInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ((*info)["kind"].GetString(), "Button");
    EXPECT_TRUE((*info)["shown"].GetBool());
    const auto& rect = (*info)["rect"];
    EXPECT_GT(rect[2].GetDouble(), 0.0);
    EXPECT_GT(rect[3].GetDouble(), 0.0);
    // The start prompt hides once the start touch is taken: visible false, not shown.
    const rapidjson::Value* prompt = lqtest::findNode(dump["nodes"], "PanelBg/SpriteStart");
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE((*prompt)["shown"].GetBool());
    // The path it gives is one the runner finds.
    GameRun again;
    EXPECT_EQ(again.run("until PanelBg/SpriteStart\nwait 0.5\ntap-at 320 700\nwait 1.2\ntap " +
                        std::string((*info)["path"].GetString()) + "\nuntil GameInfoLayer\n"),
              0)
        << again.getStderr();
}
