// lanternquill-save run as a process: on saves the game's save manager wrote, on property lists
// it packed, and on files that do not read, each of which must get one line naming it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "game/core/GameSettings.h"
#include "game/save/SaveArchive.h"
#include "game/save/SaveManager.h"
#include "tests/interop/archive/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

// Runs the inspector. Whatever it is asked, the password never shows.
ChildResult inspect(std::vector<std::string> args) {
    // The list is the function's own copy, so putting the program's path in front leaves the
    // caller's arguments as they were. The commands below then read as they would on a command
    // line, without the program name.
    args.insert(args.begin(), LQ_SAVE_INSPECTOR);
    ChildResult run = runChild(args);
    // Both streams are searched on each run, so every test that goes through here checks this too,
    // whatever else it is about. The checks are non-fatal, so the result still reaches the caller.
    EXPECT_EQ(run.out.find(GameSettings::CRYPT_KEY), std::string::npos) << "the password is printed";
    EXPECT_EQ(run.err.find(GameSettings::CRYPT_KEY), std::string::npos) << "the password is printed";
    return run;
}

// The body goes in unescaped between the dict tags. That lets a case pass broken content, such as
// a key without a value, inside an otherwise sound property list.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

// Builds an archive of one entry in memory. The entry name is given apart from the file name it is
// later saved under, so a case can make the two disagree.
std::string archiveOf(const std::string& entryName, const std::string& bytes, const std::string& password) {
    std::string archive;
    EXPECT_TRUE(SaveArchive::createZip({{entryName, bytes}}, password, archive));
    return archive;
}

// Reports nothing itself if the read fails: the callers check the contents or the size they get
// back.
std::string readBytes(const std::string& path) {
    std::string bytes;
    engine::FileUtils::readFile(path, bytes, SaveArchive::ARCHIVE_BYTES_MAX);
    return bytes;
}

// A failed command says so in one line that names the file first.
void expectOneLineNaming(const ChildResult& run, const std::string& path, const std::string& fragment) {
    // 1 is the exit code of a command that ran and failed; a wrong command line gives 2, as the
    // last test checks.
    EXPECT_EQ(run.exitCode, 1);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with the path.
    EXPECT_EQ(run.err.rfind(path + ": ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(fragment), std::string::npos) << run.err;
    // The first line break must also be the last character: in "x: no\n", 6 characters long, it
    // stands at 5. With no output both sides would be npos and agree, but the prefix check above
    // has failed by then.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "not one line: " << run.err;
}

// Points the file lookup of the test process at a temporary directory, so that the save manager
// here and the inspector in its child process work on the same files. The child learns of them
// only through the paths on its command line.
class SaveInspector : public ::testing::Test {
protected:
    void SetUp() override {
        // The file lookup is one object for the whole process, so the old path has to be taken
        // before it is replaced, or later tests would go on writing to a removed folder.
        _oldWritablePath = engine::FileUtils::getInstance().getWritablePath();
        engine::FileUtils::getInstance().setWritablePath(_dir.path());
    }
    void TearDown() override {
        // The manager holds the save data of this test; deleting it makes the next getInstance()
        // start afresh. Clearing the pool then lets go of what the test left there, and the
        // writable path goes back last.
        SaveManager::deleteInstance();
        engine::AutoreleasePool::getInstance().clear();
        engine::FileUtils::getInstance().setWritablePath(_oldWritablePath);
    }

    // Both saves, written by the game's save manager with a few values set.
    void writeGameSaves() {
        // The tests look for these very values again, so a change here has to be made there too.
        // An ASSERT that fails leaves only this helper: the test is marked as failed, but its body
        // runs on.
        SaveManager* manager = SaveManager::getInstance();
        SaveCommonData* common = SaveCommonData::create();
        common->setPlayerLife(2);
        // A quarter is exact in binary, so it can go from float to text to double and still be
        // compared for equality.
        common->setConfigBgmVolume(0.25f);
        common->getNovelSelectedList() = {3, 5};
        common->getChapterUnlockedList()[101] = 2;
        manager->setSaveCommonData(common);
        ASSERT_TRUE(manager->writeCommonData());
        SaveData* data = SaveData::create();
        data->setPlayingChapter(2);
        data->setPlayingNovelPoint("label_after_dial");
        data->getBackLogList() = {"「これは証拠です」"};
        data->getSWList()[201] = true;
        manager->setSaveData(data);
        ASSERT_TRUE(manager->writeSaveData());
    }

    // Made before SetUp and destroyed after TearDown, so the folder exists for as long as the
    // writable path points to it.
    lqtest::TempDir _dir;
    std::string _oldWritablePath;
};

TEST_F(SaveInspector, ReadsTheSavesTheGameWrote) {
    writeGameSaves();
    SaveManager* manager = SaveManager::getInstance();
    struct Case {
        int slot;
        const char* kind;
    };
    // Slot 0 is the common save and slot 1 a slot save. The number picks the path here and the
    // entry name below.
    for (const Case& c : {Case{0, "a common save"}, Case{1, "a slot save"}}) {
        const std::string path = manager->getCryptSavePath(c.slot);
        SCOPED_TRACE(path);
        const ChildResult check = inspect({"check", path});
        EXPECT_EQ(check.exitCode, 0) << check.err;
        EXPECT_EQ(check.out, path + ": " + c.kind + "\n");
        EXPECT_EQ(check.err, "");

        std::string stored;
        // Reads the entry directly with the game's password, without the inspector, to have the
        // stored bytes that show must print unchanged.
        ASSERT_TRUE(SaveArchive::readFileEntry(path, c.slot ? "save001.plist" : "save000.plist",
                                               GameSettings::CRYPT_KEY, stored));
        const ChildResult show = inspect({"show", path});
        EXPECT_EQ(show.exitCode, 0) << show.err;
        EXPECT_EQ(show.out, stored);
    }

    rapidjson::Document common;
    const ChildResult commonJson = inspect({"json", manager->getCryptSavePath(0)});
    ASSERT_EQ(commonJson.exitCode, 0) << commonJson.err;
    ASSERT_FALSE(common.Parse(commonJson.out.c_str()).HasParseError()) << commonJson.out;
    // Each key is asserted before it is used, because RapidJSON's operator[] treats a missing
    // member as a programming error and may abort the whole test program.
    for (const char* key : {"PlayerLife", "GameVersion", "ConfigBgmVolume", "ConfigFlashDisabled",
                            "ChapterUnlockedList", "NovelSelectedList"}) {
        ASSERT_TRUE(common.HasMember(key)) << key;
    }
    // JSON object keys are strings, so the chapter number 101 set as an integer key is looked up
    // as "101".
    ASSERT_TRUE(common["ChapterUnlockedList"].HasMember("101"));
    EXPECT_EQ(common["PlayerLife"].GetInt(), 2);
    EXPECT_EQ(common["GameVersion"].GetInt(), GameSettings::GAME_VERSION);
    // RapidJSON takes a number for a double only if it is written with a fraction or an exponent,
    // so this checks the printed form as well as the value.
    EXPECT_TRUE(common["ConfigBgmVolume"].IsDouble());
    EXPECT_EQ(common["ConfigBgmVolume"].GetDouble(), 0.25);
    EXPECT_TRUE(common["ConfigFlashDisabled"].IsFalse());
    EXPECT_EQ(common["ChapterUnlockedList"]["101"].GetInt(), 2);
    ASSERT_EQ(common["NovelSelectedList"].Size(), 2u);
    EXPECT_EQ(common["NovelSelectedList"][1].GetInt(), 5);

    rapidjson::Document slot;
    const ChildResult slotJson = inspect({"json", manager->getCryptSavePath(1)});
    ASSERT_EQ(slotJson.exitCode, 0) << slotJson.err;
    ASSERT_FALSE(slot.Parse(slotJson.out.c_str()).HasParseError()) << slotJson.out;
    for (const char* key : {"PlayingChapter", "PlayingNovelPoint", "BackLogList", "SWList"}) {
        ASSERT_TRUE(slot.HasMember(key)) << key;
    }
    ASSERT_TRUE(slot["SWList"].HasMember("201"));
    EXPECT_EQ(slot["PlayingChapter"].GetInt(), 2);
    EXPECT_STREQ(slot["PlayingNovelPoint"].GetString(), "label_after_dial");
    EXPECT_STREQ(slot["BackLogList"][0].GetString(), "「これは証拠です」");
    EXPECT_TRUE(slot["SWList"]["201"].IsTrue());
}

TEST_F(SaveInspector, PackedSaveReadsInTheGame) {
    const std::string xml = plist(
        "\t<key>BackLogList</key>\n\t<array>\n\t\t<string>夜の灯籠</string>\n\t</array>\n"
        "\t<key>PlayingChapter</key>\n\t<integer>4</integer>\n");
    const std::string in = _dir.write("crafted.plist", xml);
    // The file name matters: readSaveData() below is given no path, so the packed save has to lie
    // where the manager looks for it under the writable path.
    const std::string out = _dir.write("save/save001.sav", "an older save, replaced whole");

    const ChildResult pack = inspect({"pack", in, out});
    ASSERT_EQ(pack.exitCode, 0) << pack.err;
    // Comparing the whole listing, not just looking for the save, is what shows up a leftover file
    // of any name.
    EXPECT_EQ(engine::FileUtils::listDirectory(_dir.file("save")), std::vector<std::string>{"save001.sav"})
        << "a temporary file is left beside the save";

    const ChildResult check = inspect({"check", out});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(check.out, out + ": a slot save\n");
    EXPECT_EQ(inspect({"show", out}).out, xml) << "the entry is the property list as written";

    SaveManager* manager = SaveManager::getInstance();
    ASSERT_TRUE(manager->readSaveData());
    EXPECT_EQ(manager->getSaveData()->getPlayingChapter(), 4);
    EXPECT_EQ(manager->getSaveData()->getBackLogList(), std::vector<std::string>{"夜の灯籠"});
}

TEST_F(SaveInspector, PackRefusesWhatDoesNotParseAndKeepsTheOldFile) {
    const std::string out = _dir.write("save/save001.sav", "the save before");
    struct Case {
        const char* label;
        const char* text;  // null: no such file
    };
    // Kept in a variable of its own because the table stores only a pointer to its text, which has
    // to stay valid throughout the loop.
    const std::string keyWithoutValue = plist("<key>PlayingChapter</key><integer>4</integer><key>EndTime</key>\n");
    const Case cases[] = {
        {"not XML", "a diary, not a property list"},
        {"a root that is no dictionary", "<plist><array/></plist>"},
        {"a part the reader skips", keyWithoutValue.c_str()},
        {"entities", "<!DOCTYPE plist [<!ENTITY a \"x\">]><plist><dict/></plist>"},
        {"no file", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // in.plist is written anew for each case. For the null text only a path is formed and no
        // file is made, so the inspector meets a missing input.
        const std::string in = c.text ? _dir.write("in.plist", c.text) : _dir.file("missing.plist");
        const ChildResult pack = inspect({"pack", in, out});
        // The line has to name the input, since that is the file at fault; the target must keep
        // its bytes and gain no neighbour.
        expectOneLineNaming(pack, in, "nothing was packed");
        EXPECT_EQ(readBytes(out), "the save before");
        EXPECT_EQ(engine::FileUtils::listDirectory(_dir.file("save")), std::vector<std::string>{"save001.sav"});
    }

    // A write that fails at its last step (the rename over a folder) takes its temporary file with it.
    const std::string in = _dir.write("in.plist", plist("<key>PlayingChapter</key><integer>4</integer>\n"));
    // A file cannot be renamed over a folder, so the input reads well and only the final step
    // fails. This time the line names the output.
    ASSERT_TRUE(engine::FileUtils::createDirectory(_dir.file("save/save002.sav")));
    expectOneLineNaming(inspect({"pack", in, _dir.file("save/save002.sav")}), _dir.file("save/save002.sav"),
                        "rename failed");
    EXPECT_EQ(engine::FileUtils::listDirectory(_dir.file("save")),
              (std::vector<std::string>{"save001.sav", "save002.sav"}));
}

TEST_F(SaveInspector, DamagedFilesFailWithOneLineNamingTheFile) {
    writeGameSaves();
    const std::string game = readBytes(SaveManager::getInstance()->getCryptSavePath(1));
    // Makes sure that offset 70 exists. The headers take 30 + 13 + 12 = 55 bytes, 13 being the
    // length of "save001.plist", so offset 70 lies 15 bytes into the data and the headers stay
    // whole.
    ASSERT_GT(game.size(), 100u);
    std::string flipped = game;
    flipped[70] ^= 0x10;  // inside the encrypted deflate data, behind the 30 + 13 + 12 header bytes
    const std::string slotXml = plist("<key>PlayingChapter</key><integer>2</integer>\n");

    struct Case {
        const char* name;
        std::string bytes;
        const char* fragment;
    };
    // The cases fail at successive depths: no bytes, no archive, an archive cut off before the
    // directory that ZIP keeps at its end, damaged data, a wrong entry name, a wrong password, and
    // at last an entry that unpacks but is no property list.
    const Case cases[] = {
        {"empty.sav", "", "the file is empty"},
        {"garbage.sav", "\x13\x37 no archive at all \xff\xfe\n", "not a ZIP archive"},
        {"truncated.sav", game.substr(0, game.size() / 2), "not a ZIP archive"},
        {"flipped.sav", flipped, "damaged"},
        {"save001.sav", archiveOf("notes.txt", "a plain archive without the password", ""), "no entry save001.plist"},
        {"other-password.sav", archiveOf("save001.plist", slotXml, "another-password"), "password"},
        {"save002.sav", archiveOf("save002.plist", "just words", GameSettings::CRYPT_KEY), "not a property list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = _dir.write(std::string("damaged/") + c.name, c.bytes);
        const ChildResult check = inspect({"check", path});
        expectOneLineNaming(check, path, c.fragment);
        EXPECT_EQ(check.out, "");
        const ChildResult json = inspect({"json", path});
        EXPECT_EQ(json.exitCode, 1);
        // Comparing the whole message, not a fragment, holds both commands to the same wording for
        // the same file.
        EXPECT_EQ(json.err, check.err) << "json reads as check does";
        EXPECT_EQ(json.out, "");
    }
    expectOneLineNaming(inspect({"check", _dir.file("missing.sav")}), _dir.file("missing.sav"), "no such file");
    expectOneLineNaming(inspect({"check", _dir.path()}), _dir.path(), "not a regular file");

    // An entry that is no property list is still shown as stored: there is no other way to see it.
    const ChildResult show = inspect({"show", _dir.file("damaged/save002.sav")});
    // Here output and failure come together: the entry goes to the standard output, while the
    // error line and exit code 1 still report it.
    EXPECT_EQ(show.out, "just words");
    expectOneLineNaming(show, _dir.file("damaged/save002.sav"), "not a property list");
}

// Archives other tools made (tests/data/zip).
TEST_F(SaveInspector, ForeignArchivesReadAsTheGameReadsThem) {
    const std::string zips = std::string(LQ_TESTDATA_DIR) + "/zip/";
    struct Case {
        const char* file;
        const char* fragment;
    };
    const Case cases[] = {
        {"made-here/7z-deflate-zipcrypto.sav", "the password is wrong"},  // another password
        {"made-here/crc-mismatch-plain.sav", "the CRC does not match"},
        {"made-here/declared-size-4GiB-plain.sav", "declares more bytes than a save can have"},
        {"made-here/long-entry-name-300.sav", "no entry with a name that can be read"},
        {"bkcrack/plain.zip", "holds 2 entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = zips + c.file;
        expectOneLineNaming(inspect({"check", path}), path, c.fragment);
    }
    // A plain archive of a save reads in the game, and the check says what is unusual about it.
    const std::string plain = zips + "made-here/python-deflate-plain.sav";
    // Being unencrypted is no failure: the exit code stays 0 and the remark is part of the normal
    // output, not of the error stream.
    const ChildResult check = inspect({"check", plain});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(check.out, plain + ": a slot save (not encrypted: the game reads it, but writes only encrypted saves)\n");
}

TEST_F(SaveInspector, CheckTellsWhatTheGameWouldReadOtherwiseThanWritten) {
    struct Case {
        const char* name;
        const char* body;
        const char* fragment;
    };
    // These archives open with the game's password; what is wrong lies in the keys, the values or
    // the match between contents and file name. PlayingChapter alone passes for a slot save, for
    // instance, but not in save000.sav.
    const Case cases[] = {
        {"save001.sav", "", "an empty dictionary"},
        {"save001.sav", "<key>PlayingChapter</key><string>2</string>", "\"PlayingChapter\" is not an integer"},
        {"save001.sav", "<key>PlayingChapter</key><integer>2</integer><key>PlayingChaptr</key><integer>3</integer>",
         "a slot save, but the game reads no key \"PlayingChaptr\""},
        {"save001.sav", "<key>PlayerLife</key><integer>3</integer><key>PlayingChapter</key><integer>2</integer>",
         "keys of both saves"},
        {"save001.sav", "<key>Colour</key><string>red</string>", "none of the keys of a save"},
        {"save000.sav", "<key>PlayingChapter</key><integer>2</integer>", "reads save000.sav as the common save"},
        {"save001.sav", "<key>PlayerLife</key><integer>3</integer>", "reads save001.sav as a slot save"},
        {"save000.sav", "<key>GameVersion</key><string>5</string>", "\"GameVersion\" is not a version number"},
        {"save001.sav", "<key>PlayingChapter</key><integer>2</integer><key>EndTime</key>", "reads only in part"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The first 7 characters are the name without its extension: "save001.sav" gives "save001"
        // and so the entry "save001.plist".
        const std::string entry = std::string(c.name).substr(0, 7) + ".plist";
        // File names repeat among the cases and cannot be varied, as the check judges the contents
        // by them. A numbered folder for each case, case0, case1 and so on, keeps the files apart.
        const std::string path = _dir.write("case" + std::to_string(index++) + "/" + c.name,
                                            archiveOf(entry, plist(c.body), GameSettings::CRYPT_KEY));
        const ChildResult check = inspect({"check", path});
        expectOneLineNaming(check, path, c.fragment);
        EXPECT_EQ(check.out, "");
    }
}

TEST_F(SaveInspector, JsonShowsEveryKindOfValue) {
    // The values are picked to break a careless conversion: an integer below -2^53, a real without
    // a fraction, text with quotes, a backslash, entities and a line break, data split over
    // indented lines, and empty containers inside an array.
    const std::string in = _dir.write("kinds.plist", plist(R"(
<key>Integer</key><integer>-9007199254740993</integer>
<key>Real</key><real>0.1</real>
<key>WholeReal</key><real>2</real>
<key>Yes</key><true/>
<key>No</key><false/>
<key>Text</key><string>「夜」 "quoted" \ &amp; &lt;two
lines&gt;</string>
<key>Data</key><data>
    AAEC
    /w==
</data>
<key>Date</key><date>2024-05-01T12:00:00Z</date>
<key>Nested</key><dict><key>List</key><array><integer>1</integer><array/><dict/></array></dict>
)"));
    const std::string out = _dir.file("kinds.sav");
    ASSERT_EQ(inspect({"pack", in, out}).exitCode, 0);
    const ChildResult json = inspect({"json", out});
    ASSERT_EQ(json.exitCode, 0) << json.err;

    rapidjson::Document doc;
    ASSERT_FALSE(doc.Parse(json.out.c_str()).HasParseError()) << json.out;
    for (const char* key : {"Integer", "Real", "WholeReal", "Yes", "No", "Text", "Data", "Date", "Nested"}) {
        ASSERT_TRUE(doc.HasMember(key)) << key;
    }
    ASSERT_TRUE(doc["Nested"].HasMember("List"));
    // Asserted first, since GetInt64() may be called only on a number that fits. A double would
    // round this one, -(2^53 + 1), to -9007199254740992.
    ASSERT_TRUE(doc["Integer"].IsInt64());
    EXPECT_EQ(doc["Integer"].GetInt64(), -9007199254740993LL) << "exact, beyond what a double holds";
    EXPECT_EQ(doc["Real"].GetDouble(), 0.1);
    EXPECT_TRUE(doc["WholeReal"].IsDouble()) << "a real stays a real: " << json.out;
    EXPECT_TRUE(doc["Yes"].IsTrue());
    EXPECT_TRUE(doc["No"].IsFalse());
    EXPECT_STREQ(doc["Text"].GetString(), "「夜」 \"quoted\" \\ & <two\nlines>");
    // The base64 text is passed on with the line break and indentation taken out: "AAEC" and
    // "/w==" join into one string.
    EXPECT_STREQ(doc["Data"].GetString(), "AAEC/w==");
    EXPECT_STREQ(doc["Date"].GetString(), "2024-05-01T12:00:00Z");
    const auto& list = doc["Nested"]["List"];
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list[0].GetInt(), 1);
    // An empty array and an empty dictionary have to stay distinct kinds, not both turn into null
    // or vanish, which would also change the size of 3.
    EXPECT_TRUE(list[1].IsArray() && list[1].Empty());
    EXPECT_TRUE(list[2].IsObject() && list[2].ObjectEmpty());
}

// Needs no fixture, as no file is made. A missing file would end with 1, so exit code 2 shows that
// the command line itself was refused.
TEST(SaveInspectorCommandLine, BadUsageExitsTwoWithAUsageLine) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate", "save001.sav"},
        {"check"},
        {"check", "a.sav", "b.sav"},
        {"pack", "in.plist"},
        {"check", "--key", "save001.sav"},
        {"json", "-p", "save001.sav"},
    };
    for (const std::vector<std::string>& args : cases) {
        // The first list is empty and has no args[0] to name it by.
        SCOPED_TRACE(args.empty() ? "(nothing)" : args[0] + " ...");
        const ChildResult run = inspect(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("usage: lanternquill-save"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Help that was asked for is a success: it exits with 0 and goes to the standard output, where
    // the usage line of a refused command goes to the error stream.
    const ChildResult help = inspect({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* command : {"check FILE.sav", "show FILE.sav", "json FILE.sav", "pack IN.plist OUT.sav"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
}

}  // namespace
