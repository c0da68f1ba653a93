// A skip to the next choice leaves the player where the skip of old did, with the same switches,
// counters, backlog, music and stage, however fast it runs. The expected dumps were written by
// the frame-bound skip (one line at least every 0.05 s of game time, each line laid out and
// drawn); LQ_RECORD_SKIP=1 writes them afresh from the build under test. Members the dump gains
// later are not compared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "bench/BenchScenes.h"
#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

const std::string EXPECTED_DIR = std::string(LQ_E2E_FIXTURES) + "/skip-expected/";
const char* const SKIP = "tap PanelMenu/ButtonSkip\nuntil DialogLayer/ButtonOK 5\ntap DialogLayer/ButtonOK\n";

// What depends on how many frames the skip took, not on where it left the player.
void dropTimes(rapidjson::Document& dump) {
    dump.RemoveMember("engine");
    if (dump.HasMember("game")) dump["game"].RemoveMember("playTime");
    if (!dump.HasMember("music") || !dump["music"].HasMember("tracks")) return;
    // Sound effects that have played to their end are gone: which still sound is a matter of time.
    rapidjson::Value& tracks = dump["music"]["tracks"];
    for (auto track = tracks.Begin(); track != tracks.End();) {
        if (!(*track)["loop"].GetBool()) {
            track = tracks.Erase(track);
            continue;
        }
        track->RemoveMember("time");
        ++track;
    }
}

std::string pretty(const rapidjson::Value& value);

// Whether `got` holds everything `expected` does, with the same values; members the dump gained
// after the recording are not compared. `where` names the first difference.
bool matches(const rapidjson::Value& expected, const rapidjson::Value& got, const std::string& path,
             std::string& where) {
    if (expected.IsObject()) {
        if (!got.IsObject()) {
            where = path + " is not an object";
            return false;
        }
        for (auto it = expected.MemberBegin(); it != expected.MemberEnd(); ++it) {
            const std::string member = path + "." + it->name.GetString();
            if (!got.HasMember(it->name)) {
                where = member + " is missing";
                return false;
            }
            if (!matches(it->value, got[it->name], member, where)) return false;
        }
        return true;
    }
    if (expected.IsArray()) {
        if (!got.IsArray() || got.Size() != expected.Size()) {
            where = path + " has " + (got.IsArray() ? std::to_string(got.Size()) : "no") + " entries, not " +
                    std::to_string(expected.Size());
            return false;
        }
        for (rapidjson::SizeType i = 0; i < expected.Size(); ++i) {
            if (!matches(expected[i], got[i], path + "[" + std::to_string(i) + "]", where)) return false;
        }
        return true;
    }
    if (expected == got) return true;
    where = path + " is " + pretty(got) + " where the recording has " + pretty(expected);
    return false;
}

std::string pretty(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString()) + "\n";
}

// From the story scene that `before` leads into, skips from its first line to its first choice
// and compares the dump there with the expected one of that name.
void expectSkipLeavesTheRecordedState(const std::string& name, const std::string& before,
                                      const std::vector<std::string>& args) {
    GameRun game;
    const std::string script = lqtest::script::INTO_STORY + before + "until PanelMain/PanelMessage 20\nwait 0.3\n" +
                               SKIP + "until " + lqtest::script::menu(1) + " 600\ndump skipped.json\n";
    ASSERT_EQ(game.run(script, args), 0) << game.getStderr();
    rapidjson::Document dump;
    ASSERT_TRUE(game.readJson("skipped.json", dump));
    ASSERT_TRUE(dump["story"]["choiceOpen"].GetBool());
    dropTimes(dump);
    const std::string got = pretty(dump);
    const std::string path = EXPECTED_DIR + name + ".json";
    if (const char* record = std::getenv("LQ_RECORD_SKIP"); record && std::string(record) == "1") {
        std::ofstream(path) << got;
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document expected;
    ASSERT_FALSE(expected.Parse(text.str().c_str()).HasParseError()) << path;
    std::string where;
    EXPECT_TRUE(matches(expected, dump, name, where)) << where;
}

}  // namespace

TEST(Skip, ToTheFirstChoiceOfTheDemoLeavesTheStateOfTheFrameBoundSkip) {
    // The first scene has no choice: its skip runs through the scene change (the second scene then
    // waits at its first line for a tap); the second scene's skip runs to the questions in the
    // tea-house.
    const std::string intoSecondScene = "until PanelMain/PanelMessage 20\nwait 0.3\n" + std::string(SKIP) +
                                        "wait 30\n";
    expectSkipLeavesTheRecordedState("demo", intoSecondScene, {});
}

TEST(Skip, ThroughALongGeneratedSceneLeavesTheStateOfTheFrameBoundSkip) {
    // 600 events laid over the demo's first scene: some 140 lines with inline effects, stage,
    // flow and character commands before the first choice.
    GameRun game;
    const std::string root = game.path("long");
    ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root + "/scenes").c_str(), 0755), 0);
    std::ofstream(root + "/scenes/scene101.json") << bench::makeSceneJson(600, 101);
    expectSkipLeavesTheRecordedState("long", "", {"--content", root, "--content", LQ_CONTENT_DIR});
}
