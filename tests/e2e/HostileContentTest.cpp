// Content made to hurt, laid over the demo: each file gives a content warning in the game, an
// error of the checker naming it, and a game that goes on without using much memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

// Far above the game's own peak (about 120 MB under the sanitizers at the title), far below what
// any of these files asked for before they were refused (gigabytes).
constexpr long PEAK_KILOBYTES_MAX = 1024L * 1024L;

const char* const AT_THE_TITLE = "until PanelBg/SpriteStart 10\nwait 1\ndump state.json\n";

struct HostileCase {
    const char* fixture;  // under tests/e2e/fixtures/hostile
    std::string script;
    const char* scene;  // the scene the game is in at the dump
    std::vector<std::string> warnings;
    std::vector<std::string> checkerErrors;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.fixture; }

const HostileCase CASES[] = {
    {"lying_png_header",
     AT_THE_TITLE,
     "TitleScene",
     {"image \"parts/title/title_bg.png\" is not decoded: its PNG header claims 65535 x 65535 pixels"},
     {"TitleScene.csb: error: image \"parts/title/title_bg.png\" is not decoded: its PNG header claims 65535 x 65535"}},
    {"picture_data_disagrees",
     AT_THE_TITLE,
     "TitleScene",
     {"image \"parts/title/title_bg.png\" does not decode: its PNG header gives 640 x 1136 pixels, but its image data "
      "fills only 16 of its 1136 rows",
      "image \"images/parts/title/title_logo.png\" is cut short: its chunk \"IDAT\" runs past the end of the file"},
     // The start prompt decodes (the decoder leaves the rows it does not need): only the checker
     // holds it to its header.
     {"TitleScene.csb: error: image \"parts/title/title_bg.png\" does not decode: its PNG header gives 640 x 1136",
      "TitleScene.csb: error: image \"images/parts/title/title_logo.png\" is cut short: its chunk \"IDAT\" runs past",
      "TitleScene.csb: error: image \"images/parts/title/title_touch.png\" holds more image data than the 480 x 70 "
      "pixels its PNG header gives"}},
    {"fan_out_layouts",
     AT_THE_TITLE,  // the title builds the figures a frame at a time
     "TitleScene",
     {"images/characters/char01/char01_01.csb: the layout builds more than 20000 nodes"},
     {"characters/char01/char01_01.csb: error: the layout builds more than 20000 nodes (node 20001 is over the cap"}},
    {"traversal_names",
     lqtest::script::INTO_STORY + "wait 2\ndump state.json\n",
     "NovelScene",
     {"content file name \"../../../../../../../../etc/passwd\" climbs out of the content folders",
      "content file name \"bg/../../../../../../../../etc/passwd\" climbs out of the content folders",
      "content file name \"/etc/passwd\" is a path outside the content folders",
      "content file name \"images/../../../../../../../../etc/shadow\" climbs out of the content folders"},
     {"scenes/scene101.json: InitBg: error: content file name \"bg/../../../../../../../../etc/passwd\" climbs out",
      "scenes/scene101.json: event 0 (playse): error: content file name \"../../../../../../../../etc/passwd\"",
      "data/audio.json: BGM \"title\": error: content file name \"../../../../../../../../etc/passwd\" climbs out",
      "data/audio.json: BGM \"mystery\": error: content file name \"/etc/passwd\" is a path outside",
      "data/audio.json: SE \"ui_ok\": error: content file name \"sounds/../../../../../../../../etc/passwd\"",
      "characters/char01/char01_01.csb: error: content file name \"/etc/passwd\" is a path outside",
      "characters/char01/char01_01.csb: error: content file name \"images/../../../../../../../../etc/shadow\""}},
    {"broken_sounds",
     AT_THE_TITLE,
     "TitleScene",
     {"sound file \"sounds/bgm/title.ogg\" is empty; it is not played"},
     {"data/audio.json: BGM \"title\": error: music \"title\" (sounds/bgm/title.ogg) is empty",
      "data/audio.json: BGM \"mystery\": error: music \"mystery\" (sounds/bgm/mystery.ogg) does not decode"}},
};

class HostileContent : public ::testing::TestWithParam<HostileCase> {};

}  // namespace

TEST_P(HostileContent, WarnsGoesOnInBoundedMemoryAndTheCheckerNamesTheFile) {
    const HostileCase& c = GetParam();
    const std::string fixture = std::string(LQ_E2E_FIXTURES) + "/hostile/" + c.fixture;
    GameRun game;
    ASSERT_EQ(game.run(c.script, {"--warnings", "--content", fixture, "--content", LQ_CONTENT_DIR}), 0)
        << game.getStderr();
    EXPECT_LT(game.getPeakRssKb(), PEAK_KILOBYTES_MAX);
    for (const std::string& warning : c.warnings) {
        EXPECT_NE(game.getStderr().find(warning), std::string::npos) << warning << "\n" << game.getStderr();
    }
    rapidjson::Document dump;
    ASSERT_TRUE(game.readJson("state.json", dump));
    EXPECT_STREQ(dump["scene"].GetString(), c.scene);
    if (std::string(c.fixture) == "broken_sounds") {
        // An empty file is no track: nothing claims to play it.
        EXPECT_FALSE(dump["music"]["playing"].GetBool());
        EXPECT_EQ(dump["music"]["tracks"].Size(), 0u);
    }

    EXPECT_EQ(game.runTool(LQ_CHECKER_BINARY, {"--content", fixture, "--content", LQ_CONTENT_DIR, "--lang", "ja"}), 1);
    EXPECT_LT(game.getPeakRssKb(), PEAK_KILOBYTES_MAX);
    for (const std::string& error : c.checkerErrors) {
        EXPECT_NE(game.getStdout().find(error), std::string::npos) << error << "\n" << game.getStdout();
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HostileContent, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.fixture; });
