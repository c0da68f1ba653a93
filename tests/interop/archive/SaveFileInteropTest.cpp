// The save files as another tool sees them: Python opens our archives with the game's password
// and reads the property list inside with plistlib, finding every save key with its type.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/files/FileUtils.h"
#include "game/core/GameSettings.h"
#include "game/save/SaveManager.h"
#include "tests/interop/archive/ChildProcess.h"
#include "tests/support/GameReset.h"
#include "tests/support/TempDir.h"

namespace {

// Prints {"types": {key: [type, [element or value types]]}, "root": the dictionary} as JSON.
const char* const PYTHON_SAVE_READER = R"(
import sys, zipfile, plistlib, json
path, entry, password = sys.argv[1], sys.argv[2], sys.argv[3]
with zipfile.ZipFile(path) as archive:
    root = plistlib.loads(archive.read(entry, pwd=password.encode()), fmt=plistlib.FMT_XML)
def kind(value):
    return type(value).__name__
types = {}
for key, value in root.items():
    inner = value if isinstance(value, list) else list(value.values()) if isinstance(value, dict) else []
    types[key] = [kind(value), sorted({kind(e) for e in inner})]
print(json.dumps({'types': types, 'root': root}, ensure_ascii=False))
)";

// One expected row: a save key, its own type, and the sorted, distinct type names found one level
// inside it. inner is empty for a plain value and for an empty container alike.
struct KeyType {
    const char* key;
    const char* type;                // plistlib's Python type
    std::vector<std::string> inner;  // types of the elements (arrays) or values (dictionaries)
};

// Gives each test a temporary folder as the engine's writable path, so that the archives it writes
// do not mix with those of another test.
class SaveFileInterop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!hasProgram("python3")) GTEST_SKIP() << "python3 is not installed (scripts/setup-deps installs it)";
        // Read before it is replaced, for TearDown to restore: the path belongs to a singleton
        // that outlives the test.
        _oldWritablePath = engine::FileUtils::getInstance().getWritablePath();
        engine::FileUtils::getInstance().setWritablePath(_dir.path());
    }
    void TearDown() override {
        lqtest::resetGame();
        engine::FileUtils::getInstance().setWritablePath(_oldWritablePath);
    }

    // What Python makes of slot n's archive.
    void readWithPython(int slot, const char* entry, rapidjson::Document& out) {
        // -I runs Python isolated from the PYTHON* environment variables and the user's site
        // packages. With -c, sys.argv[0] is "-c" itself, so path, entry name and password arrive
        // as argv[1] to argv[3].
        const ChildResult run =
            runChild({"python3", "-I", "-c", PYTHON_SAVE_READER, SaveManager::getInstance()->getCryptSavePath(slot),
                      entry, GameSettings::CRYPT_KEY});
        // A refused password, a missing entry or malformed XML raises in the script; Python then
        // exits with 1 and its traceback is in run.err.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        out.Parse(run.out.c_str());
        ASSERT_FALSE(out.HasParseError()) << run.out;
    }

    // Compares the number of keys first and then looks up each expected one, so an additional key
    // in the file fails just as a missing one does.
    static void expectTypes(const rapidjson::Document& read, const std::vector<KeyType>& expected) {
        const auto& types = read["types"];
        EXPECT_EQ(types.MemberCount(), expected.size()) << "no key more, none less";
        for (const KeyType& k : expected) {
            SCOPED_TRACE(k.key);
            // Leaves the function here if the key is absent, because rapidjson's operator[]
            // requires the member to exist.
            ASSERT_TRUE(types.HasMember(k.key));
            // Element 0 of the pair is the value's own type, element 1 the list of inner types.
            EXPECT_EQ(std::string(types[k.key][0].GetString()), k.type);
            std::vector<std::string> inner;
            // The script puts the names in a set and sorts them: {3, 1, 2} gives the single name
            // "int", and a mixed list would give "int" before "str".
            for (const auto& name : types[k.key][1].GetArray()) inner.emplace_back(name.GetString());
            EXPECT_EQ(inner, k.inner);
        }
    }

    lqtest::TempDir _dir;
    std::string _oldWritablePath;
};

}  // namespace

// The test sets six of the fourteen keys; the other eight have to be in the file with the right
// type all the same.
TEST_F(SaveFileInterop, PlistlibReadsEveryCommonKeyWithItsType) {
    SaveManager* saves = SaveManager::getInstance();
    SaveCommonData* common = SaveCommonData::create();
    // 12.5 is exact in binary, so the float can be compared for equality with the double that
    // comes back through text.
    common->setPlayerRecoverTime(12.5f);
    common->setPlayTime(3600.0);  // a whole number stays a real
    common->setConfigFlashDisabled(true);
    // The list getters hand out references, so assigning to them changes the save data itself.
    common->getNovelSelectedList() = {3, 1, 2};
    common->getChapterUnlockedList() = {{101, 9}, {941, 2}};
    common->getGameClearList()[1] = {{"ClearCount", 1}};
    saves->setSaveCommonData(common);
    ASSERT_TRUE(saves->writeCommonData());

    rapidjson::Document read;
    // The common data is in slot 0, under the entry save000.plist.
    readWithPython(0, "save000.plist", read);
    expectTypes(read, {
                          {"GameVersion", "int", {}},
                          {"PlayerLife", "int", {}},
                          {"PlayerRecoverTime", "float", {}},
                          {"StartDateTime", "int", {}},
                          {"LastDateTime", "int", {}},
                          {"PlayTime", "float", {}},
                          {"ConfigBgmVolume", "float", {}},
                          {"ConfigSeVolume", "float", {}},
                          {"ConfigVoiceVolume", "float", {}},
                          {"ConfigFlashDisabled", "bool", {}},
                          {"ConfigHighPerformance", "bool", {}},
                          {"NovelSelectedList", "list", {"int"}},
                          {"ChapterUnlockedList", "dict", {"int"}},
                          {"GameClearList", "dict", {"dict"}},
                      });
    const auto& root = read["root"];
    EXPECT_EQ(root["GameVersion"].GetInt(), GameSettings::GAME_VERSION);
    EXPECT_EQ(root["PlayerRecoverTime"].GetDouble(), 12.5);
    EXPECT_EQ(root["PlayTime"].GetDouble(), 3600.0);
    EXPECT_TRUE(root["ConfigFlashDisabled"].GetBool());
    ASSERT_EQ(root["NovelSelectedList"].Size(), 3u);
    EXPECT_EQ(root["NovelSelectedList"][0].GetInt(), 3);
    EXPECT_EQ(root["ChapterUnlockedList"]["941"].GetInt(), 2);  // integer keys as decimal text
    // The test gave entry 1 only a ClearCount; the file has to hold ChallengeCount beside it as 0.
    EXPECT_EQ(root["GameClearList"]["1"]["ChallengeCount"].GetInt(), 0);
    EXPECT_EQ(root["GameClearList"]["1"]["ClearCount"].GetInt(), 1);
}

// Each list and dictionary gets at least one element here, since an empty one would yield no inner
// types and leave the type of its elements unchecked.
TEST_F(SaveFileInterop, PlistlibReadsEveryPositionKeyWithItsType) {
    SaveManager* saves = SaveManager::getInstance();
    SaveData* data = SaveData::create();
    data->setPlayingChapter(2);
    data->setEndSceneType(SaveData::SCENE_TYPE_GAME);
    // Text outside ASCII, and the markup characters in the back log below, have to survive both
    // the XML escaping and plistlib's decoding.
    data->setPlayingNovelPoint("「扉」の前で");
    data->getSceneSelectedList() = {"1", "3"};
    data->getBackLogList() = {"「これは証拠です」", "<angle> & \"quotes\""};
    data->getVertsList() = {{"esctime", 345}};
    // In Python bool is a subclass of int, but the script reports the exact type name, so a flag
    // written as an integer would show up as "int" and fail.
    data->getSWList() = {{201, true}, {202, false}};
    data->getItemList() = {{1, {11, 12}}};
    data->getMemoList() = {31};
    data->getHintCntList() = {{3, 1}};
    saves->setSaveData(data);
    ASSERT_TRUE(saves->writeSaveData());

    rapidjson::Document read;
    readWithPython(1, "save001.plist", read);
    // Five of these fifteen keys, PlayingChapterPart and EndTime among them, are not set by the
    // test and are expected nevertheless.
    expectTypes(read, {
                          {"PlayingChapter", "int", {}},
                          {"PlayingChapterPart", "int", {}},
                          {"EndSceneType", "int", {}},
                          {"EndTime", "int", {}},
                          {"PlayingNovelSceneNo", "int", {}},
                          {"PlayingNovelPoint", "str", {}},
                          {"PlayingGameViewNo", "int", {}},
                          {"PlayingGameViewNo2", "int", {}},
                          {"SceneSelectedList", "list", {"str"}},
                          {"BackLogList", "list", {"str"}},
                          {"VertsList", "dict", {"int"}},
                          {"SWList", "dict", {"bool"}},
                          {"ItemList", "dict", {"list"}},
                          {"MemoList", "list", {"int"}},
                          {"HintCntList", "dict", {"int"}},
                      });
    const auto& root = read["root"];
    // The literal 9 instead of SCENE_TYPE_GAME pins the number stored in save files: renumbering
    // the constant would fail here.
    EXPECT_EQ(root["EndSceneType"].GetInt(), 9);
    EXPECT_EQ(std::string(root["PlayingNovelPoint"].GetString()), "「扉」の前で");
    EXPECT_EQ(std::string(root["BackLogList"][1].GetString()), "<angle> & \"quotes\"");
    EXPECT_FALSE(root["SWList"]["202"].GetBool());
    // Checked before indexing, because element 1 exists only if both items were kept.
    ASSERT_EQ(root["ItemList"]["1"].Size(), 2u);
    EXPECT_EQ(root["ItemList"]["1"][1].GetInt(), 12);
}
