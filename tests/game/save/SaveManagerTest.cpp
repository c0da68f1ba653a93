// The save manager: first start, saves through the archive, unreadable saves moved aside and
// reported, what a crash leaves, and the copies into the game state.
#include "game/save/SaveManager.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/files/PropertyList.h"
#include "game/core/GameSettings.h"
#include "game/save/SaveArchive.h"
#include "tests/game/save/SaveTestSupport.h"

using savetest::FailingFileLayer;

namespace {

// Adds nothing to the shared fixture; its own name just groups these tests. To show what is really
// on disk, a test calls restarted() and reads through the manager that returns, because the
// manager that wrote still holds its records in memory.
class SaveManagerTest : public savetest::SaveManagerFixture {};

// Builds a save archive with a single entry directly through SaveArchive, so a test can vary the
// password, the entry name or the content one at a time. With the defaults it matches what the
// manager expects in slot 0. The check inside is an EXPECT because a gtest ASSERT returns without
// a value and cannot stand in a function that returns a string.
std::string packed(const std::string& xml, const std::string& password = GameSettings::CRYPT_KEY,
                   const std::string& entry = "save000.plist") {
    std::string archive;
    EXPECT_TRUE(SaveArchive::createZip({{entry, xml}}, password, archive));
    return archive;
}

// Well-formed XML with a dictionary at the root but no keys in it. It parses, yet the manager must
// treat it as unreadable and not as a save full of defaults.
const char EMPTY_DICT[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict/>\n</plist>\n";
// A valid property list whose root has the wrong type, so the failure comes after decryption and
// parsing have both succeeded.
const char ROOT_ARRAY[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array/>\n</plist>\n";

// compare() cuts the count down to the text's length, so a text shorter than the prefix compares
// unequal and gives false, with no range error.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// Follows the order of a launch: clean up, read the common save, write it, then look for a
// position. A missing file is a normal first start, so it must give NOT_FOUND and no log line; the
// unreadable-save test expects that same log text for damaged files.
TEST_F(SaveManagerTest, FirstStartLogsNothingWritesTheCommonSaveAndFindsNoPosition) {
    // Taken before any save call, so that together with the time read afterwards it brackets the
    // start stamp; an exact comparison would fail whenever the second changes in between.
    const std::time_t before = std::time(nullptr);
    saves()->removeStaleFiles();
    EXPECT_FALSE(saves()->readCommonData());
    EXPECT_EQ(saves()->getLastReadResult(), SaveManager::ReadResult::NOT_FOUND);
    EXPECT_FALSE(logged(savePath("save000.sav") + " is not found or read faild."));
    EXPECT_EQ(saves()->getSaveCommonData(), nullptr);

    // No record has been set at this point: the write itself must create one, with chapter 101 in
    // state 2 and the current time as its start.
    ASSERT_TRUE(saves()->writeCommonData());
    SaveCommonData* common = saves()->getSaveCommonData();
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->getChapterUnlockedList(), (std::map<int, int>{{101, 2}}));
    EXPECT_GE(common->getStartDateTime(), before);
    EXPECT_LE(common->getStartDateTime(), std::time(nullptr));

    saves()->setSaveDataNo(1);
    EXPECT_FALSE(saves()->readSaveData());
    EXPECT_FALSE(logged(savePath("save001.sav") + " is not found or read faild."));
    // With no slot record loaded the restore must refuse and leave the game state alone, which is
    // why the chapter is still 1 on the next line.
    EXPECT_FALSE(saves()->setInstanceFromData());
    EXPECT_EQ(GameManager::getInstance()->getChapterNo(), 1);

    // The archive alone: no plain property list, no temporary file, nothing moved aside.
    EXPECT_EQ(saveFolder(), std::vector<std::string>{"save000.sav"});
    EXPECT_TRUE(saves()->getMovedAsideNotices().empty());
}

// Checks the round trip from two sides: the raw archive is opened with SaveArchive, then a fresh
// manager reads both slots.
TEST_F(SaveManagerTest, SavesReadBackThroughThePasswordProtectedArchive) {
    // This first write also creates the common record that the next lines change through
    // getSaveCommonData(); without it that pointer would still be null. The second write then
    // covers replacing a save that already exists.
    ASSERT_TRUE(saves()->writeCommonData());
    saves()->getSaveCommonData()->setPlayTime(77.5);
    // Sets ClearCount alone on purpose. After the reload ChallengeCount must be present as 0, and
    // since at() throws on a missing key, the check below proves that the key itself is there.
    saves()->getSaveCommonData()->getGameClearList()[3] = {{"ClearCount", 2}};
    ASSERT_TRUE(saves()->writeCommonData());
    saves()->setSaveData(SaveData::create());
    // Text outside ASCII, to prove that its bytes survive the property list, the archive and the
    // way back.
    saves()->getSaveData()->setPlayingNovelPoint("「扉」の前");
    saves()->getSaveData()->getItemList()[2] = {12, 13};
    ASSERT_TRUE(saves()->writeSaveData());
    EXPECT_EQ(saveFolder(), (std::vector<std::string>{"save000.sav", "save001.sav"}));

    // One encrypted entry named after the plain file, under the build's password only.
    const std::string archive = bytesOf(savePath("save001.sav"));
    EXPECT_EQ(SaveArchive::listEntries(archive.data(), archive.size()), std::vector<std::string>{"save001.plist"});
    std::string xml;
    EXPECT_FALSE(SaveArchive::readEntry(archive.data(), archive.size(), "save001.plist", "", xml));
    ASSERT_TRUE(SaveArchive::readEntry(archive.data(), archive.size(), "save001.plist", GameSettings::CRYPT_KEY, xml));
    EXPECT_NE(xml.find("<key>PlayingNovelPoint</key>"), std::string::npos);

    SaveManager* fresh = restarted();
    // A manager that has read nothing reports version 1; it is reading the common save that brings
    // in GAME_VERSION, so the order of these checks matters.
    EXPECT_EQ(fresh->getGameVersion(), 1);
    ASSERT_TRUE(fresh->readCommonData());
    EXPECT_EQ(fresh->getLastReadResult(), SaveManager::ReadResult::OK);
    EXPECT_EQ(fresh->getGameVersion(), GameSettings::GAME_VERSION);
    EXPECT_EQ(fresh->getSaveCommonData()->getPlayTime(), 77.5);
    EXPECT_EQ(fresh->getSaveCommonData()->getGameClearList().at(3).at("ChallengeCount"), 0);
    ASSERT_TRUE(fresh->readSaveData());
    EXPECT_EQ(fresh->getSaveData()->getPlayingNovelPoint(), "「扉」の前");
    EXPECT_EQ(fresh->getSaveData()->getItemList().at(2), (std::vector<int>{12, 13}));
}

// Runs ten kinds of damage against both slots, twenty passes in all. Each pass plants the bad
// file, reads it with a fresh manager, checks the copy moved aside, writes a new save in its place
// and reads that one back.
TEST_F(SaveManagerTest, UnreadableSavesAreMovedAsideReportedAndNeverWrittenOver) {
    // Good archives of both slots, to damage.
    ASSERT_TRUE(saves()->writeCommonData());
    // Neither slot was given a record, so both writes make their own. The bytes are captured next,
    // with the slot number as the index, before any pass overwrites the files.
    ASSERT_TRUE(saves()->writeSaveData());
    const std::string good[2] = {bytesOf(savePath("save000.sav")), bytesOf(savePath("save001.sav"))};
    // A small property list with real content, so that the wrong-password and other-entry-name
    // cases can fail only for the reason they are named after.
    const std::string xml =
        engine::PropertyList::writeValueMapToString(engine::ValueMap{{"PlayerLife", engine::Value(2)}});
    using Make = std::function<std::string(const std::string& archive, const std::string& entry)>;
    // One kind of damage. The text goes into the failure trace; the function receives the slot's
    // good archive and the entry name that slot expects, and returns the bytes to plant. Cases
    // that build their file from nothing ignore the archive.
    struct Case {
        const char* what;
        Make make;
    };
    const Case cases[] = {
        {"not an archive", [](auto&, auto&) { return std::string("these are not the bytes of a save"); }},
        {"empty file", [](auto&, auto&) { return std::string(); }},
        {"truncated", [](auto& a, auto&) { return a.substr(0, a.size() / 2); }},
        {"zero-filled", [](auto& a, auto&) { return std::string(a.size(), '\0'); }},
        {"one data byte flipped",
         [](auto& a, auto&) {
             std::string b = a;
             // The XOR with 0x40 flips a single bit in the entry's data, so the length and every
             // other byte stay as in the good archive and only a check of the content can notice.
             b[ziptest::entryData(b) + 20] ^= 0x40;
             return b;
         }},
        {"wrong password", [&](auto&, auto& entry) { return packed(xml, "another-password", entry); }},
        {"other entry name", [&](auto&, auto&) { return packed(xml, GameSettings::CRYPT_KEY, "save002.plist"); }},
        {"empty dictionary", [](auto&, auto& entry) { return packed(EMPTY_DICT, GameSettings::CRYPT_KEY, entry); }},
        {"root is an array", [](auto&, auto& entry) { return packed(ROOT_ARRAY, GameSettings::CRYPT_KEY, entry); }},
        {"not a property list",
         [](auto&, auto& entry) { return packed("PlayerLife=2", GameSettings::CRYPT_KEY, entry); }},
    };
    for (const Case& c : cases) {
        // Slot 0 is the common save and slot 1 the position save. They have separate read and
        // write methods, so every call on the manager below picks one by slot.
        for (int slot : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + ", slot " + std::to_string(slot));
            const std::string name = slot == 0 ? "save000.sav" : "save001.sav";
            const std::string path = savePath(name);
            const std::string bytes = c.make(good[slot], slot == 0 ? "save000.plist" : "save001.plist");
            put(name, bytes);
            // Emptied for each pass, because a line left by an earlier pass for the same path
            // would satisfy the log check below.
            _log.clear();
            SaveManager* manager = restarted();
            manager->setSaveDataNo(1);
            EXPECT_FALSE(slot == 0 ? manager->readCommonData() : manager->readSaveData());
            EXPECT_EQ(manager->getLastReadResult(), SaveManager::ReadResult::UNREADABLE);
            EXPECT_TRUE(logged(path + " is not found or read faild."));

            // Kept, byte for byte, under a name that says so; and the title has a notice.
            ASSERT_EQ(manager->getMovedAsideNotices().size(), 1u);
            const SaveManager::MovedAsideNotice notice =
                manager->getMovedAsideNotices()[0];  // a copy: the manager goes
            EXPECT_EQ(notice.slot, slot);
            EXPECT_EQ(notice.path, path);
            const std::string stem = slot == 0 ? "save000-unreadable-" : "save001-unreadable-";
            ASSERT_TRUE(startsWith(notice.movedTo, saveDir() + stem)) << notice.movedTo;
            // The name is the stem, a varying middle part and the old extension. Taking the last
            // four characters cannot underflow, since the ASSERT above has already ended the test
            // for a name shorter than the stem.
            EXPECT_EQ(notice.movedTo.substr(notice.movedTo.size() - 4), ".sav");
            EXPECT_EQ(bytesOf(notice.movedTo), bytes);
            // The move must leave the original name free; that is what lets the write below
            // succeed, unlike in the test where the move is refused.
            EXPECT_FALSE(engine::FileUtils::isRegularFile(path));

            // The fresh save goes where the damaged one was; the kept one stays as it is.
            ASSERT_TRUE(slot == 0 ? manager->writeCommonData() : manager->writeSaveData());
            EXPECT_EQ(bytesOf(notice.movedTo), bytes);
            // Replaces the manager used so far, so the earlier pointer is not used after this. The
            // new one must read the fresh save and report nothing: the kept file in the folder is
            // not a reason for another notice.
            SaveManager* again = restarted();
            again->setSaveDataNo(1);
            EXPECT_TRUE(slot == 0 ? again->readCommonData() : again->readSaveData());
            EXPECT_TRUE(again->getMovedAsideNotices().empty());
            // Clears the kept file away so that files from earlier passes do not pile up in the
            // folder. The fresh save can stay, as the next pass for this slot puts its own bytes
            // over it.
            ASSERT_TRUE(engine::FileUtils::removeFile(notice.movedTo));
        }
    }
}

// Two moves this close together will normally fall within the same second, so a name made from the
// time alone would collide and the second rename would replace the first kept save. The contents
// are compared as well as the names, to show that neither file was lost.
TEST_F(SaveManagerTest, TwoUnreadableSavesInOneSecondAreBothKept) {
    put("save000.sav", "first damaged save");
    // This read moves the first file away, so the next put() creates a new save000.sav and does
    // not overwrite the first one.
    ASSERT_FALSE(saves()->readCommonData());
    put("save000.sav", "second damaged save");
    ASSERT_FALSE(saves()->readCommonData());
    const auto& notices = saves()->getMovedAsideNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_NE(notices[0].movedTo, notices[1].movedTo);
    EXPECT_EQ(bytesOf(notices[0].movedTo), "first damaged save");
    EXPECT_EQ(bytesOf(notices[1].movedTo), "second damaged save");
    saves()->clearMovedAsideNotices();
    EXPECT_TRUE(saves()->getMovedAsideNotices().empty());
}

TEST_F(SaveManagerTest, ASaveThatCannotBeMovedAsideIsNeverWrittenOver) {
    put("save000.sav", "damaged, on a folder that refuses renames");
    // The layer fails its first call only, so the test depends on the move aside being the first
    // call that goes through the layer. If a read ever made another call before it, this number
    // would have to change.
    FailingFileLayer refusing(1);  // the move aside is the first call
    saves()->setFileLayer(&refusing);
    EXPECT_FALSE(saves()->readCommonData());
    // The failed move still produces a notice. Its empty movedTo is how a caller can tell that the
    // damaged file stayed where it was.
    ASSERT_EQ(saves()->getMovedAsideNotices().size(), 1u);
    EXPECT_EQ(saves()->getMovedAsideNotices()[0].movedTo, "");
    // Back to the normal layer, so the refusals that follow come from the manager's own memory of
    // the failed move and not from a failing file call.
    saves()->setFileLayer(nullptr);

    // The launch's first-start write must not replace it, however often it is asked.
    EXPECT_FALSE(saves()->writeCommonData());
    // Asked a second time because the first refusal must not lift the block.
    EXPECT_FALSE(saves()->writeCommonData());
    EXPECT_EQ(bytesOf(savePath("save000.sav")), "damaged, on a folder that refuses renames");
    EXPECT_EQ(saveFolder(), std::vector<std::string>{"save000.sav"});
    // The slot save is another file and is written as usual.
    EXPECT_TRUE(saves()->writeSaveData());
}

// Covers both halves of the cleanup: the temporary files and the plain property lists of slots 0
// and 1 go, while the player's file, the save kept for recovery and the list of slot 2 stay. The
// folder is compared as a whole, so removing too much fails just like removing too little.
TEST_F(SaveManagerTest, WritesCutShortAndPlainSavesAreRemovedAtLaunchAndNeverRead) {
    // A whole, readable archive under a temporary name must still not be taken for the save.
    const std::string xml =
        engine::PropertyList::writeValueMapToString(engine::ValueMap{{"PlayerLife", engine::Value(1)}});
    // The entry name and password are the right ones for slot 0, so the file's name is all that
    // marks it as unfinished.
    put("save000.sav.tmp-4242-1", packed(xml));
    put("save001.sav.tmp-4242-2", "half an archive");
    put("notes.txt", "the player's own file");
    put("save000-unreadable-20240101-000000.sav", "kept for recovery");
    // Plain property lists of the two slots, as an older writer left them.
    put("save000.plist", xml);
    put("save001.plist", xml);
    put("save002.plist", "no slot of ours");

    saves()->removeStaleFiles();
    EXPECT_EQ(saveFolder(),
              (std::vector<std::string>{"notes.txt", "save000-unreadable-20240101-000000.sav", "save002.plist"}));
    // Nothing named save000.sav was ever planted, so the outcome must be NOT_FOUND; UNREADABLE
    // would mean that the manager had tried one of the other files.
    EXPECT_FALSE(saves()->readCommonData());
    EXPECT_EQ(saves()->getLastReadResult(), SaveManager::ReadResult::NOT_FOUND);
}

TEST_F(SaveManagerTest, WithoutAWritableDirectoryNothingIsReadOrWritten) {
    engine::FileUtils::getInstance().setWritablePath("");
    EXPECT_EQ(saves()->getCryptSavePath(0), "");
    EXPECT_FALSE(saves()->readCommonData());
    // Having no folder counts as having no save, not as a damaged one. The writes below must
    // return false, so a caller can tell that nothing was stored.
    EXPECT_EQ(saves()->getLastReadResult(), SaveManager::ReadResult::NOT_FOUND);
    EXPECT_FALSE(saves()->writeCommonData());
    EXPECT_FALSE(saves()->writeSaveData());
    // No check follows: the call passes by returning normally when there is no folder to go
    // through.
    saves()->removeStaleFiles();
}

// The slot number is padded to three digits, so 1 gives save001 and 12 gives save012. The plain
// and the encrypted path differ only in their extension.
TEST_F(SaveManagerTest, PathsFollowTheSlotNumber) {
    EXPECT_EQ(saves()->getSavePath(1), saveDir() + "save001.plist");
    EXPECT_EQ(saves()->getCryptSavePath(0), saveDir() + "save000.sav");
    EXPECT_EQ(saves()->getCryptSavePath(12), saveDir() + "save012.sav");
    EXPECT_TRUE(engine::FileUtils::isDirectoryExist(saveDir()));  // made when asked for
}

// Gives the fields values that differ from one another, so a copy into the wrong setter shows up.
// The direct float comparisons hold because the values are only copied, never computed.
TEST_F(SaveManagerTest, CommonRecordGoesIntoTheGameStateAndTheAudio) {
    EXPECT_FALSE(saves()->setInstanceFromCommonData());
    SaveCommonData* common = SaveCommonData::create();
    common->setPlayerLife(1);
    common->setPlayerRecoverTime(30.5f);
    common->setStartDateTime(100);
    common->setLastDateTime(200);
    common->setPlayTime(300.25);
    common->setConfigBgmVolume(0.2f);
    common->setConfigSeVolume(0.3f);
    common->setConfigVoiceVolume(0.4f);
    common->setConfigFlashDisabled(true);
    common->setConfigHighPerformance(true);
    common->getChapterUnlockedList() = {{101, 9}, {102, 2}};
    common->getGameClearList()[1] = {{"ChallengeCount", 3}, {"ClearCount", 1}};
    common->getNovelSelectedList() = {5, 2, 5};  // a damaged list with a repeat
    saves()->setSaveCommonData(common);
    ASSERT_TRUE(saves()->setInstanceFromCommonData());

    GameManager* game = GameManager::getInstance();
    EXPECT_EQ(game->getPlayerLife(), 1);
    EXPECT_EQ(game->getPlayerRecoverTime(), 30.5f);
    EXPECT_EQ(game->getStartDateTime(), 100);
    EXPECT_EQ(game->getLastDateTime(), 200);
    EXPECT_EQ(game->getPlayTime(), 300.25);
    EXPECT_EQ(game->getConfigBgmVolume(), 0.2f);
    EXPECT_EQ(game->getConfigSeVolume(), 0.3f);
    EXPECT_EQ(game->getConfigVoiceVolume(), 0.4f);
    EXPECT_TRUE(game->getConfigFlashDisabled());
    EXPECT_TRUE(game->getConfigHighPerformance());
    EXPECT_EQ(game->getChapterStateTable(), (GameManager::ChapterStateTable{{101, 9}, {102, 2}}));
    EXPECT_EQ(game->getClearTable().at(1).at("ChallengeCount"), 3);
    EXPECT_EQ(game->getSelectedNumList(), (std::vector<int>{5, 2}));
    // The restore must also pass the music and effect volumes on to the audio manager; setting
    // them in the game state alone would leave the sound at its old level.
    EXPECT_EQ(AudioManager::getInstance()->getBgmVolume(), 0.2f);
    EXPECT_EQ(AudioManager::getInstance()->getSeVolume(), 0.3f);

    // A first start plays music at the common record's 0.6, not the game state's 0.5.
    saves()->setSaveCommonData(SaveCommonData::create());
    // The second restore runs over the state left by the first, so it also shows that a record's
    // defaults replace earlier values: the music volume goes from 0.2 to 0.6.
    ASSERT_TRUE(saves()->setInstanceFromCommonData());
    EXPECT_FLOAT_EQ(AudioManager::getInstance()->getBgmVolume(), 0.6f);
    EXPECT_FLOAT_EQ(game->getConfigBgmVolume(), 0.6f);
}

TEST_F(SaveManagerTest, PositionRecordGoesIntoTheGameStateAndTheInventories) {
    EXPECT_FALSE(saves()->setInstanceFromData());
    // The items must be in the catalogue before the restore, which looks up the saved numbers
    // there; 99 is left out so that one lookup fails.
    ASSERT_TRUE(ItemManager::getInstance()->readItemsJson(R"({"Items": [{"No": 11}, {"No": 12}, {"No": 15}]})"));
    ItemManager::getInstance()->addPlayerItem(11, 7, false);  // held before: gone after the restore
    SaveData* data = SaveData::create();
    data->setPlayingChapter(3);
    data->setPlayingChapterPart(2);
    data->setPlayingGameViewNo(14);
    data->setEndSceneType(SaveData::SCENE_TYPE_GAME);
    data->getVertsList() = {{"esctime", 12}};
    data->getSWList() = {{301, true}};
    data->getItemList() = {{2, {15, 11, 99, 15}}, {1, {12}}};  // 99 is not in the catalogue
    saves()->setSaveData(data);
    ASSERT_TRUE(saves()->setInstanceFromData());

    GameManager* game = GameManager::getInstance();
    EXPECT_EQ(game->getChapterNo(), 3);
    EXPECT_EQ(game->getChapterPartNo(), 2);
    EXPECT_EQ(game->getGameViewNo(), 14);
    // The record's end scene type becomes the scene type of the game state, and its number is
    // pinned here as 9.
    EXPECT_EQ(game->getSceneType(), 9);
    EXPECT_EQ(game->getVertsTable(), (GameManager::CounterTable{{"esctime", 12}}));
    EXPECT_TRUE(game->getSW(301));
    const ItemManager::Inventories inventories = ItemManager::getInstance()->getItemAllList();
    // Two groups, 1 and 2: group 7, filled before the restore, is gone, so the inventories are
    // replaced and not merged.
    ASSERT_EQ(inventories.size(), 2u);
    std::vector<int> second;
    // Traced for group 2, saved as 15, 11, 99, 15: 15 and 11 are added, 99 is skipped as unknown,
    // and the second 15 is dropped because the group already holds it.
    for (const auto& item : inventories.at(2)) second.push_back(item->getNo());
    EXPECT_EQ(second, (std::vector<int>{15, 11}));  // saved order, no repeat
    ASSERT_EQ(inventories.at(1).size(), 1u);
    EXPECT_EQ(inventories.at(1)[0]->getNo(), 12);
}

// The record starts with an item, a memo entry and a novel point, so the test can tell the lists
// that must be emptied from the member that must be kept. Switches and counters come from the game
// state. All of it is checked through a fresh manager, so the reset must have been written to
// disk.
TEST_F(SaveManagerTest, ChapterResetSaveCopiesTheStateAndEmptiesItemsAndMemo) {
    GameManager* game = GameManager::getInstance();
    game->setSW(201, true);
    game->setVerts("esctime", 29);
    SaveData* data = SaveData::create();
    data->getItemList()[1] = {11};
    data->getMemoList() = {31};
    data->setPlayingNovelPoint("kept");
    saves()->setSaveData(data);
    ASSERT_TRUE(saves()->saveChapterReset());

    SaveManager* fresh = restarted();
    ASSERT_TRUE(fresh->readSaveData());
    EXPECT_EQ(fresh->getSaveData()->getSWList(), (SaveData::SwitchTable{{201, true}}));
    EXPECT_EQ(fresh->getSaveData()->getVertsList(), (SaveData::CounterTable{{"esctime", 29}}));
    EXPECT_TRUE(fresh->getSaveData()->getItemList().empty());
    EXPECT_TRUE(fresh->getSaveData()->getMemoList().empty());
    EXPECT_EQ(fresh->getSaveData()->getPlayingNovelPoint(), "kept");
}

// --- the game state into the records

TEST_F(SaveManagerTest, CommonPartsCopyOnlyWhatIsAsked) {
    // Every part gets a value that differs from the record's default, so a part copied without
    // being asked for is noticed in the first round of checks.
    GameManager* game = GameManager::getInstance();
    game->setPlayTime(321.5);
    game->setPlayerLife(1);
    game->setPlayerRecoverTime(42.0f);
    game->getClearTable()[4] = {{"ClearCount", 1}};
    game->getChapterStateTable()[201] = 2;
    game->addSelectedNum(50320);
    game->setConfigSeVolume(0.25f);

    // No record yet: it is made as a first write makes it, then takes the parts asked.
    saves()->storeCommonData(SaveManager::COMMON_PROGRESS | SaveManager::COMMON_LIFE, 1234567);
    // The pointer is used again after the second store, so storing must update the existing record
    // in place and not put a new one there.
    const SaveCommonData* common = saves()->getSaveCommonData();
    ASSERT_NE(common, nullptr);
    // Still the list a new record starts with, although the game state has chapter 201: chapter
    // states were not among the parts asked for.
    EXPECT_EQ(common->getChapterUnlockedList(), (std::map<int, int>{{101, 2}}));
    EXPECT_NE(common->getStartDateTime(), 0);
    EXPECT_EQ(common->getLastDateTime(), 1234567);
    EXPECT_DOUBLE_EQ(common->getPlayTime(), 321.5);
    EXPECT_EQ(common->getPlayerLife(), 1);
    EXPECT_FLOAT_EQ(common->getPlayerRecoverTime(), 0.0f);  // not asked
    EXPECT_TRUE(common->getGameClearList().empty());
    EXPECT_TRUE(common->getNovelSelectedList().empty());
    EXPECT_FLOAT_EQ(common->getConfigSeVolume(), SaveCommonData().getConfigSeVolume());

    saves()->storeCommonData(SaveManager::COMMON_RECOVER_TIME | SaveManager::COMMON_CLEARS |
                             SaveManager::COMMON_CHAPTER_STATES | SaveManager::COMMON_SELECTED_NUMBERS |
                             SaveManager::COMMON_SETTINGS);
    EXPECT_EQ(common->getLastDateTime(), 1234567);  // not asked this time
    EXPECT_FLOAT_EQ(common->getPlayerRecoverTime(), 42.0f);
    EXPECT_EQ(common->getGameClearList(), game->getClearTable());
    // The table is replaced, not merged: chapter 101, which the new record started with, is gone.
    EXPECT_EQ(common->getChapterUnlockedList(), (std::map<int, int>{{201, 2}}));  // the game state's table
    EXPECT_EQ(common->getNovelSelectedList(), std::vector<int>{50320});
    EXPECT_FLOAT_EQ(common->getConfigSeVolume(), 0.25f);
}

TEST_F(SaveManagerTest, SlotPartsCopyTheGameStateAndTheScenesOwnValues) {
    ASSERT_TRUE(ItemManager::getInstance()->readItemsJson(R"({"Items": [{"No": 11}, {"No": 12}, {"No": 31}, {"No": 32}]})"));
    ItemManager* items = ItemManager::getInstance();
    items->addPlayerItem(12, 0, false);
    items->addPlayerItem(11, 0, false);
    items->addPlayerItem(11, 1, false);
    // Item 11 was added to group 1 just before, so the group exists and is then emptied. It must
    // reach the record as an empty list, not disappear from it.
    items->resetPlayerItem(false, 1);  // group 1 emptied, still there
    GameManager* game = GameManager::getInstance();
    game->setChapterNo(4);
    game->setChapterPartNo(1);
    game->setGameViewNo(405);
    // Deliberately different from the type passed to the first store below, to show that a type
    // given by the scene wins over the one in the game state.
    game->setSceneType(SaveData::SCENE_TYPE_NOVEL_SECOND);
    game->setSW(401, true);
    game->setVerts("hint004", 2);
    game->setMemoList({items->getItemObject(32), items->getItemObject(31)});

    const unsigned everything = SaveManager::SLOT_CHAPTER | SaveManager::SLOT_CHAPTER_PART |
                                SaveManager::SLOT_SCENE_TYPE | SaveManager::SLOT_END_TIME | SaveManager::SLOT_VIEW |
                                SaveManager::SLOT_SWITCHES | SaveManager::SLOT_COUNTERS | SaveManager::SLOT_ITEMS |
                                SaveManager::SLOT_MEMO;
    saves()->storeSlotData(everything, {SaveData::SCENE_TYPE_GAME, 1700000000});
    // Held across the later stores, which must change this same record.
    const SaveData* slot = saves()->getSaveData();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->getPlayingChapter(), 4);
    EXPECT_EQ(slot->getPlayingChapterPart(), 1);
    EXPECT_EQ(slot->getEndSceneType(), SaveData::SCENE_TYPE_GAME);
    EXPECT_EQ(slot->getEndTime(), 1700000000);
    EXPECT_EQ(slot->getPlayingGameViewNo(), 405);
    EXPECT_EQ(slot->getSWList(), (SaveData::SwitchTable{{401, true}}));
    EXPECT_EQ(slot->getVertsList(), (SaveData::CounterTable{{"hint004", 2}}));
    EXPECT_EQ(slot->getItemList(), (SaveData::ItemTable{{0, {12, 11}}, {1, {}}}));
    EXPECT_EQ(slot->getMemoList(), (std::vector<int>{32, 31}));  // the order they were gained

    // Without a scene's type the game state's is taken; one that is no save's type is none.
    saves()->storeSlotData(SaveManager::SLOT_SCENE_TYPE | SaveManager::SLOT_END_TIME);
    EXPECT_EQ(slot->getEndSceneType(), SaveData::SCENE_TYPE_NOVEL_SECOND);
    // The end time was asked for but not given, so 0 replaces the earlier 1700000000. A part that
    // is asked for is always written, even with its default.
    EXPECT_EQ(slot->getEndTime(), 0);
    saves()->storeSlotData(SaveManager::SLOT_SCENE_TYPE, {5, 0});
    // 5 is not a scene type a save may hold, so NONE is stored in its place. The previous
    // NOVEL_SECOND is not kept, and the game state's type is not used instead.
    EXPECT_EQ(slot->getEndSceneType(), SaveData::SCENE_TYPE_NONE);

    // The story's own members; the rest stays.
    saves()->storeStoryPosition(402, "門の前", {"select_1"}, {"line"});
    EXPECT_EQ(slot->getPlayingNovelSceneNo(), 402);
    EXPECT_EQ(slot->getPlayingNovelPoint(), "門の前");
    EXPECT_EQ(slot->getSceneSelectedList(), std::vector<std::string>{"select_1"});
    EXPECT_EQ(slot->getBackLogList(), std::vector<std::string>{"line"});
    // The view number from the first store survives, which shows that storing the story position
    // leaves the other slot members as they were.
    EXPECT_EQ(slot->getPlayingGameViewNo(), 405);
}
