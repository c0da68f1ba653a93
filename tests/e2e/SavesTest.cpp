// The saves across whole headless runs: the first start, the next launch, writes on going to the
// background, and damaged saves found at launch.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "tests/e2e/support/GameRun.h"

using lqtest::GameRun;

namespace {

const std::string FIXTURES = std::string(LQ_CONTENT_DIR) + "/../tests/fixtures/saves/";

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> saveFolder(const GameRun& game) { return engine::FileUtils::listDirectory(game.path("save")); }

// The labels of the launch's analytics event, in order.
std::vector<std::string> launchLabels(const rapidjson::Document& dump) {
    std::vector<std::string> labels;
    for (const auto& record : dump["analytics"].GetArray()) {
        if (std::string(record["kind"].GetString()) == "event" && std::string(record["action"].GetString()) == "起動") {
            labels.push_back(record["label"].GetString());
        }
    }
    return labels;
}

int chapterState(const rapidjson::Document& dump, const char* key) {
    const auto& states = dump["game"]["chapterStates"];
    return states.HasMember(key) ? states[key].GetInt() : -1;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(Saves, FirstStartWritesTheCommonSaveAndTheNextLaunchContinues) {
    GameRun game;
    ASSERT_EQ(game.run("wait 0.5\ndump first.json\n"), 0) << game.getStderr();
    // A first start is no fault: nothing is said about the save that is not there yet.
    EXPECT_FALSE(contains(game.getStderr(), "is not found or read faild.")) << game.getStderr();
    rapidjson::Document first;
    ASSERT_TRUE(game.readJson("first.json", first));
    EXPECT_EQ(launchLabels(first), std::vector<std::string>{"新規"});
    EXPECT_EQ(first["game"]["chapter"].GetInt(), 1);
    EXPECT_EQ(chapterState(first, "101"), 2);
    EXPECT_EQ(saveFolder(game), std::vector<std::string>{"save000.sav"});
    const std::string firstSave = readBytes(game.path("save/save000.sav"));

    // Going to the background writes the common save again; still the archive alone.
    ASSERT_EQ(game.run("wait 0.5\nbackground\nforeground\nwait 0.2\ndump second.json\n"), 0) << game.getStderr();
    EXPECT_FALSE(contains(game.getStderr(), "save000.sav is not found")) << game.getStderr();
    rapidjson::Document second;
    ASSERT_TRUE(game.readJson("second.json", second));
    EXPECT_EQ(launchLabels(second), std::vector<std::string>{"継続"});
    EXPECT_EQ(chapterState(second, "101"), 2);
    EXPECT_EQ(saveFolder(game), std::vector<std::string>{"save000.sav"});
    EXPECT_NE(readBytes(game.path("save/save000.sav")), firstSave);
}

TEST(Saves, DamagedSavesAreMovedAsideAndTheGameStartsFresh) {
    // A real save to damage, from a first start.
    GameRun source;
    ASSERT_EQ(source.run("wait 0.2\n"), 0) << source.getStderr();
    const std::string good = readBytes(source.path("save/save000.sav"));
    ASSERT_GT(good.size(), 100u);

    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"damaged", "save000.sav",
         [&] {
             std::string b = good;
             for (std::size_t i = 60; i < 90; ++i) b[i] ^= 0x5a;
             return b;
         }()},
        {"truncated", "save000.sav", good.substr(0, good.size() - 30)},
        {"zero-filled", "save000.sav", std::string(good.size(), '\0')},
        {"wrong password", "save000.sav", readBytes(FIXTURES + "common_save_other_password.sav")},
        {"damaged position save", "save001.sav", "PK\3\4 and then nothing of use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        GameRun game;
        ASSERT_EQ(::mkdir(game.path("save").c_str(), 0755), 0);
        writeBytes(game.path("save/") + c.file, c.bytes);
        const bool commonDamaged = std::string(c.file) == "save000.sav";
        if (!commonDamaged) writeBytes(game.path("save/save000.sav"), good);

        ASSERT_EQ(game.run("wait 0.5\ndump state.json\n"), 0) << game.getStderr();
        const std::string path = game.path("save/") + c.file;
        EXPECT_TRUE(contains(game.getStderr(), path + " is not found or read faild.")) << game.getStderr();
        EXPECT_TRUE(contains(game.getStderr(), path + " could not be read and was kept as ")) << game.getStderr();

        // The damaged file kept whole under its new name, a fresh save beside it.
        const std::string stem = std::string(c.file).substr(0, 7) + "-unreadable-";
        std::string kept;
        for (const std::string& name : saveFolder(game)) {
            EXPECT_EQ(name.find(".plist"), std::string::npos) << name;
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
            if (name.compare(0, stem.size(), stem) == 0) kept = name;
        }
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(readBytes(game.path("save/" + kept)), c.bytes);
        EXPECT_TRUE(engine::FileUtils::isRegularFile(game.path("save/save000.sav")));

        rapidjson::Document dump;
        ASSERT_TRUE(game.readJson("state.json", dump));
        EXPECT_EQ(dump["game"]["chapter"].GetInt(), 1);
        EXPECT_EQ(launchLabels(dump), std::vector<std::string>{commonDamaged ? "新規" : "継続"});
        EXPECT_EQ(chapterState(dump, "101"), 2);
    }
}

TEST(Saves, ComingBackToAStorySceneSavesTheLivesRenewedAndTheTitleWritesNothingMore) {
    struct Case {
        const char* where;
        std::string script;
        std::vector<std::string> writes;  // by going to the background and coming back
    };
    const Case cases[] = {
        {"story", lqtest::script::INTO_STORY + "wait 1\n", {"save000.sav", "save000.sav"}},
        {"title", "wait 2\n", {"save000.sav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        GameRun game;
        ASSERT_EQ(game.run(c.script + "dump before.json\nbackground\nforeground\ndump after.json\n"), 0)
            << game.getStderr();
        rapidjson::Document before, after;
        ASSERT_TRUE(game.readJson("before.json", before));
        ASSERT_TRUE(game.readJson("after.json", after));
        std::vector<std::string> writes;
        for (rapidjson::SizeType i = before["saveWrites"].Size(); i < after["saveWrites"].Size(); ++i) {
            writes.emplace_back(after["saveWrites"][i].GetString());
        }
        EXPECT_EQ(writes, c.writes);
    }
}

// A save folder that cannot be written (here a file stands where the folder should be): the
// player is told once, in a dialog, and the game goes on; later failed saves of the same
// stretch tell nothing more.
TEST(Saves, ASaveThatCannotBeWrittenIsToldOnceAndTheGameGoesOn) {
    for (const char* language : {"ja", "zh-Hant", "zh-Hans"}) {
        SCOPED_TRACE(language);
        GameRun game;
        writeBytes(game.path("save"), "not a folder");
        const std::string script =
            "until DialogLayer/PanelDialog/ButtonOK 10\n"
            "shot notice.png\n"
            "dump before.json\n"
            "tap DialogLayer/PanelDialog/ButtonOK\n"
            "wait 0.5\n"
            "background\nforeground\n"  // the common save is written again, and fails again
            "wait 1\n"
            "dump after.json\n";
        ASSERT_EQ(game.run(script, {"--lang", language, "--warnings"}), 0) << game.getStderr();
        EXPECT_NE(game.getStderr().find("the save is not written"), std::string::npos) << game.getStderr();
        rapidjson::Document before;
        ASSERT_TRUE(game.readJson("before.json", before));
        EXPECT_STREQ(before["scene"].GetString(), "TitleScene");
        EXPECT_EQ(before["saveWriteFailures"]["stretches"].GetInt(), 1);
        EXPECT_FALSE(before["saveWriteFailures"]["waiting"].GetBool());
        rapidjson::Document after;
        ASSERT_TRUE(game.readJson("after.json", after));
        EXPECT_STREQ(after["scene"].GetString(), "TitleScene");
        EXPECT_EQ(after["saveWriteFailures"]["stretches"].GetInt(), 1);
        EXPECT_FALSE(after["saveWriteFailures"]["waiting"].GetBool());
        EXPECT_EQ(readBytes(game.path("save")), "not a folder");
    }
}
