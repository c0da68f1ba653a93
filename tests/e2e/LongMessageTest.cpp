// A message far longer than any line (a broken or hostile content update) is cut to the letters a
// message lays out, with a content warning, and the story goes on; its memory stays near a short
// line's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include <rapidjson/document.h>

#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

// A scene over the demo's first: the message, then a short line the story must reach.
std::string writeScene(const GameRun& game, int letters) {
    const std::string root = game.path("content");
    EXPECT_EQ(mkdir(root.c_str(), 0755), 0);
    EXPECT_EQ(mkdir((root + "/scenes").c_str(), 0755), 0);
    const char* const pool[] = {"灯", "籠", "の", "夜", "。"};
    std::string text;
    text.reserve(static_cast<std::size_t>(letters) * 3);
    for (int i = 0; i < letters; ++i) text += pool[i % 5];
    std::ofstream(root + "/scenes/scene101.json")
        << "{\"SceneNo\": 101, \"InitBg\": \"\", \"Events\": [\n"
           "{\"Command\": \"talkwin\", \"Args\": [\"true\", \"0\", \"0\"]},\n"
           "{\"Command\": \"talk\", \"Args\": [\"\", \""
        << text
        << "\"]},\n"
           "{\"Command\": \"talk\", \"Args\": [\"\", \"次の行\"]}\n]}\n";
    return root;
}

struct Played {
    int code = -1;
    long peakKb = 0;
    std::string stderrText;
    rapidjson::Document first, next;
};

void play(int letters, Played& played) {
    GameRun game;
    const std::string root = writeScene(game, letters);
    const std::string script = lqtest::script::INTO_STORY +
                               "until PanelMain/PanelMessage 20\nwait 0.5\ndump first.json\n"
                               "tap-at 320 400\nwait 0.5\ntap-at 320 400\nwait 1\ndump next.json\n";
    played.code = game.run(script, {"--warnings", "--content", root, "--content", LQ_CONTENT_DIR});
    played.peakKb = game.getPeakRssKb();
    played.stderrText = game.getStderr();
    ASSERT_TRUE(game.readJson("first.json", played.first)) << played.stderrText;
    ASSERT_TRUE(game.readJson("next.json", played.next)) << played.stderrText;
}

// The games started while it lives run with AddressSanitizer's quarantine off.
class AsanWithoutQuarantine {
public:
    AsanWithoutQuarantine() {
        const char* old = std::getenv("ASAN_OPTIONS");
        _had = old != nullptr;
        _old = old ? old : "";
        setenv("ASAN_OPTIONS", ((_old.empty() ? "" : _old + ":") + "quarantine_size_mb=0").c_str(), 1);
    }
    ~AsanWithoutQuarantine() {
        if (_had) {
            setenv("ASAN_OPTIONS", _old.c_str(), 1);
        } else {
            unsetenv("ASAN_OPTIONS");
        }
    }
    AsanWithoutQuarantine(const AsanWithoutQuarantine&) = delete;
    AsanWithoutQuarantine& operator=(const AsanWithoutQuarantine&) = delete;

private:
    bool _had = false;
    std::string _old;
};

}  // namespace

TEST(LongMessage, AMillionLettersAreCutToTheCapWithAWarningAndTheStoryGoesOn) {
    // Under AddressSanitizer freed blocks wait in a quarantine of up to 256 MB before reuse, which
    // the peak would count; without it the peak is what the game holds.
    const AsanWithoutQuarantine noQuarantine;
    Played huge, short_;
    ASSERT_NO_FATAL_FAILURE(play(1000000, huge));
    ASSERT_NO_FATAL_FAILURE(play(40, short_));
    ASSERT_EQ(huge.code, 0) << huge.stderrText;
    ASSERT_EQ(short_.code, 0) << short_.stderrText;

    EXPECT_NE(huge.stderrText.find("has 1000000 letters; only the first 4096 are shown"), std::string::npos)
        << huge.stderrText;
    EXPECT_EQ(short_.stderrText.find("only the first"), std::string::npos);
    const std::string shown = huge.first["story"]["message"].GetString();
    EXPECT_EQ(shown.size(), 4096u * 3);   // three bytes a letter
    EXPECT_STREQ(huge.next["story"]["message"].GetString(), "次の行");

    // The cut message costs about what a short one does; the whole million would take gigabytes.
    EXPECT_LT(huge.peakKb, short_.peakKb + 96 * 1024) << "peak " << huge.peakKb << " KiB against "
                                                      << short_.peakKb << " KiB";
}

// A last line of 21 letters leaves the tap-wait quill no room after it: it stands at the line's
// right edge, inside the message window, instead of past the window's frame.
TEST(LongMessage, TheTapWaitQuillStaysInsideTheWindowAfterAFullLine) {
    GameRun game;
    const std::string root = writeScene(game, 21);
    const std::string script = lqtest::script::INTO_STORY + "until PanelMain/PanelMessage 20\nwait 3\n"
                                                            "dump --nodes nodes.json\n";
    ASSERT_EQ(game.run(script, {"--content", root, "--content", LQ_CONTENT_DIR}), 0) << game.getStderr();
    rapidjson::Document nodes;
    ASSERT_TRUE(game.readJson("nodes.json", nodes));
    const rapidjson::Value* quill = lqtest::findNode(nodes["nodes"], "PanelMessage/SpriteNext");
    const rapidjson::Value* window = lqtest::findNode(nodes["nodes"], "PanelMessage/SpriteMsgBg");
    ASSERT_TRUE(quill && window);
    ASSERT_TRUE((*quill)["visible"].GetBool());
    const auto right = [](const rapidjson::Value& node) { return node["rect"][0].GetDouble() + node["rect"][2].GetDouble(); };
    EXPECT_LE(right(*quill), 630.0);   // the line's room ends 30 in from the window's 640
    EXPECT_LT(right(*quill), right(*window));
}
