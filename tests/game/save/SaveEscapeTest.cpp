// The escape's progress save: what goes into which record, and that failures and kills at any
// moment leave whole saves, as for the story's saves.
#include "game/save/SaveManager.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/game/save/EscapeSaveRounds.h"
#include "tests/game/save/SaveTestSupport.h"

using savetest::FailingFileLayer;

namespace {

class EscapeSave : public savetest::SaveManagerFixture {
protected:
    void SetUp() override {
        SaveManagerFixture::SetUp();
        ASSERT_TRUE(GameManager::getInstance()->readSettingsJson(escaperounds::settings()));
        ASSERT_TRUE(ItemManager::getInstance()->readItemsJson(escaperounds::catalogue()));
    }
    // The slot on disk as a fresh manager reads it: its round, or -2 when it does not read.
    int roundOnDisk() {
        SaveManager* reader = restarted();
        if (!reader->readSaveData()) return -2;
        return escaperounds::roundOf(*reader->getSaveData());
    }
};

}  // namespace

TEST_F(EscapeSave, BothRecordsTakeTheEscapeState) {
    GameManager* game = GameManager::getInstance();
    escaperounds::fill(3);
    game->setChapterPartNo(2);
    game->setPlayTime(42.0);
    game->getClearTable()[1]["ClearCount"] = 2;
    ItemManager::getInstance()->getItemList(0);  // group 0 exists, empty
    ItemManager* items = ItemManager::getInstance();
    game->setMemoList({items->getItemObject(5), items->getItemObject(2)});
    SaveData* slot = SaveData::create();
    slot->setPlayingNovelSceneNo(104);  // kept: the escape does not write it
    saves()->setSaveData(slot);

    ASSERT_TRUE(saves()->saveEscapeStatus(false, false));
    SaveManager* reader = restarted();
    ASSERT_TRUE(reader->readSaveData());
    ASSERT_TRUE(reader->readCommonData());
    const SaveData& read = *reader->getSaveData();
    EXPECT_EQ(escaperounds::roundOf(read), 3);
    EXPECT_EQ(read.getPlayingChapter(), 1);
    EXPECT_EQ(read.getPlayingChapterPart(), 2);
    EXPECT_EQ(read.getEndTime(), 0);  // no stamp on entering
    EXPECT_EQ(read.getPlayingNovelSceneNo(), 104);
    EXPECT_EQ(read.getItemList().at(0), std::vector<int>{});  // an emptied group is written empty
    EXPECT_EQ(read.getMemoList(), (std::vector<int>{5, 2}));  // in the order gained
    EXPECT_EQ(reader->getSaveCommonData()->getPlayTime(), 42.0);
    EXPECT_EQ(reader->getSaveCommonData()->getGameClearList().at(1).at("ClearCount"), 2);

    escaperounds::fill(4);
    ASSERT_TRUE(reader->saveEscapeStatus(true, false));
    EXPECT_NE(restarted()->readSaveData() ? SaveManager::getInstance()->getSaveData()->getEndTime() : 0, 0);
}

TEST_F(EscapeSave, EveryFailedCallReportsFalseAndLeavesWholeSaves) {
    FailingFileLayer counting;
    saves()->setFileLayer(&counting);
    escaperounds::fill(1);
    ASSERT_TRUE(saves()->saveEscapeStatus(true, false));
    saves()->setFileLayer(nullptr);
    const std::size_t calls = counting.getCalls().size();
    ASSERT_GT(calls, 10u);  // two records, each open, write, fsync, close, rename and the folder

    for (std::size_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE("call " + std::to_string(n) + ": " + counting.getCalls()[n - 1]);
        SaveManager* writer = restarted();
        escaperounds::fill(1);
        ASSERT_TRUE(writer->saveEscapeStatus(true, false));
        FailingFileLayer failing(static_cast<int>(n));
        writer->setFileLayer(&failing);
        escaperounds::fill(2);
        EXPECT_FALSE(writer->saveEscapeStatus(true, false));
        writer->setFileLayer(nullptr);
        const int round = roundOnDisk();
        EXPECT_TRUE(round == 1 || round == 2) << round;
        SaveManager* common = restarted();
        EXPECT_TRUE(common->readCommonData());
    }
}

// Kills a process of our own that saves the escape in a loop, at random moments, and reads what
// is on disk after each kill.
TEST_F(EscapeSave, KillingTheWriterAnywhereLeavesTheOldSlotOrTheNew) {
    constexpr int ROUNDS = 80;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    constexpr int MAX_DELAY_MICROSECONDS = 40000;  // a save of both records takes a few ms
    int lastRound = 0;
    for (int i = 0; i < ROUNDS; ++i) {
        ASSERT_TRUE(savetest::killWriterAtRandom(LQ_ESCAPE_KILL_WRITER, _dir.path(), random, MAX_DELAY_MICROSECONDS))
            << "round " << i;
        const int round = roundOnDisk();
        if (round == -2) {
            ASSERT_EQ(lastRound, 0) << "round " << i << ": only before the first save ended may there be none";
            continue;
        }
        ASSERT_GE(round, lastRound) << "round " << i << ": the slot went back or is damaged";
        lastRound = round;
    }
    EXPECT_GT(lastRound, 0);
}
