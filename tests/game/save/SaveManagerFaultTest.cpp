// Saving under faults: a file layer that fails each call of a write in turn, and a writer
// process killed at random moments. The save on disk must always be whole: the old one or the
// new one.
#include "game/save/SaveManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/game/save/SaveKillWriter.h"
#include "tests/game/save/SaveTestSupport.h"

using savetest::FailingFileLayer;

namespace {

class SaveFaults : public savetest::SaveManagerFixture {
protected:
    // The common save on disk, as a fresh manager reads it: its play time, or -1 when it does not read.
    double playTimeOnDisk() {
        SaveManager* reader = restarted();
        if (!reader->readCommonData()) return -1.0;
        return reader->getSaveCommonData()->getPlayTime();
    }
    bool hasTemporaryFile() const {
        for (const std::string& name : saveFolder()) {
            if (name.find(SaveManager::TEMPORARY_MARK) != std::string::npos) return true;
        }
        return false;
    }
};

}  // namespace

TEST_F(SaveFaults, EveryFailedCallKeepsAWholeSaveAndReturnsFalse) {
    // One clean write, to learn the calls a write makes.
    FailingFileLayer counting;
    saves()->setFileLayer(&counting);
    ASSERT_TRUE(saves()->writeCommonData());
    const std::vector<std::string> calls = counting.getCalls();
    std::size_t renameAt = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i] == "rename") renameAt = i + 1;
    }
    ASSERT_GT(renameAt, 0u);
    ASSERT_GT(calls.size(), renameAt) << "the folder is flushed after the rename";
    for (const char* kind : {"open", "write", "fsync", "close", "rename"}) {
        EXPECT_NE(std::find(calls.begin(), calls.end(), kind), calls.end()) << kind;
    }

    for (std::size_t n = 1; n <= calls.size(); ++n) {
        SCOPED_TRACE("call " + std::to_string(n) + ": " + calls[n - 1]);
        SaveManager* writer = restarted();
        writer->setSaveCommonData(SaveCommonData::create());
        writer->getSaveCommonData()->setPlayTime(1.0);
        ASSERT_TRUE(writer->writeCommonData());  // the old save

        FailingFileLayer failing(static_cast<int>(n));
        writer->setFileLayer(&failing);
        writer->getSaveCommonData()->setPlayTime(2.0);
        EXPECT_FALSE(writer->writeCommonData());
        writer->setFileLayer(nullptr);
        EXPECT_FALSE(hasTemporaryFile());
        // Up to the rename the old save stands; a failure in flushing the folder after it leaves
        // the new one in place, whole, and is still reported.
        EXPECT_EQ(playTimeOnDisk(), n <= renameAt ? 1.0 : 2.0);
        EXPECT_TRUE(restarted()->getMovedAsideNotices().empty());
    }
}

// What a power cut would show cannot be seen by killing the process (the page cache survives it):
// the order of the calls is what makes the write durable, so it is checked call by call.
TEST_F(SaveFaults, TheDurableWriteFlushesTheFileBeforeTheRenameAndTheFolderAfterIt) {
    FailingFileLayer recording;
    saves()->setFileLayer(&recording);
    ASSERT_TRUE(saves()->writeCommonData());
    saves()->setFileLayer(nullptr);
    const std::vector<FailingFileLayer::Call>& calls = recording.getRecord();
    ASSERT_EQ(calls.size(), 8u);
    const std::string archive = saves()->getCryptSavePath(SaveManager::COMMON_SLOT);
    const FailingFileLayer::Call& open = calls[0];
    EXPECT_EQ(open.name, "open");
    EXPECT_EQ(open.path.compare(0, archive.size() + 5, archive + SaveManager::TEMPORARY_MARK), 0) << open.path;
    ASSERT_GE(open.fd, 0);
    const int file = open.fd;
    const int folder = calls[5].fd;
    EXPECT_GE(folder, 0);
    const std::vector<FailingFileLayer::Call> expected = {
        {"open", file, open.path, ""},
        {"write", file, "", ""},
        {"fsync", file, "", ""},
        {"close", file, "", ""},
        {"rename", -1, open.path, archive},
        {"open", folder, saves()->getSaveDirectory(), ""},
        {"fsync", folder, "", ""},
        {"close", folder, "", ""},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        EXPECT_EQ(calls[i].name, expected[i].name);
        EXPECT_EQ(calls[i].fd, expected[i].fd);
        EXPECT_EQ(calls[i].path, expected[i].path);
        EXPECT_EQ(calls[i].to, expected[i].to);
    }
}

// A full disk: the player is told at the first failed save of a stretch only, and a save that
// gets through ends the stretch.
TEST_F(SaveFaults, AFullDiskIsToldOncePerFailingStretch) {
    struct FullDisk : SaveManager::FileLayer {
        long write(int, const void*, std::size_t) override {
            errno = ENOSPC;
            return -1;
        }
    } full;
    struct Step {
        bool diskFull;
        int stretches;  // after the step
    };
    const Step steps[] = {{true, 1}, {true, 1}, {true, 1}, {false, 1}, {true, 2}, {true, 2}};
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("write " + std::to_string(++n));
        saves()->setFileLayer(step.diskFull ? &full : nullptr);
        const bool written = saves()->writeCommonData();
        EXPECT_EQ(written, !step.diskFull);
        if (!written) saves()->tellWriteFailed();
        EXPECT_EQ(saves()->getWriteFailureStretches(), step.stretches);
        // The front end shows the notice and clears it; only a new stretch sets it again.
        const bool newStretch = saves()->getIsWriteFailureToTell();
        EXPECT_EQ(newStretch, step.diskFull && (n == 1 || !steps[n - 2].diskFull));
        saves()->clearWriteFailureToTell();
    }
    saves()->setFileLayer(nullptr);
    EXPECT_FALSE(hasTemporaryFile());
}

TEST_F(SaveFaults, ShortWritesAreCarriedOnToTheEnd) {
    FailingFileLayer trickling;
    trickling.setWriteChunk(7);
    saves()->setFileLayer(&trickling);
    ASSERT_TRUE(saves()->writeCommonData());
    saves()->getSaveCommonData()->setPlayTime(5.0);
    ASSERT_TRUE(saves()->writeCommonData());
    saves()->setFileLayer(nullptr);
    EXPECT_EQ(playTimeOnDisk(), 5.0);
}

// Kills a process of our own that writes saves in a loop, a few hundred times at random moments,
// and reads what is on disk after each kill.
TEST_F(SaveFaults, KillingTheWriterAnywhereLeavesTheOldSaveOrTheNew) {
    constexpr int ROUNDS = 250;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    constexpr int MAX_DELAY_MICROSECONDS = 4000;

    int lastRound = 0;
    int advanced = 0;
    for (int i = 0; i < ROUNDS; ++i) {
        ASSERT_TRUE(savetest::killWriterAtRandom(LQ_SAVE_KILL_WRITER, _dir.path(), random, MAX_DELAY_MICROSECONDS))
            << "round " << i;

        SaveManager* reader = restarted();
        if (!reader->readCommonData()) {
            // Only before the first write ever ended may there be no save.
            ASSERT_EQ(reader->getLastReadResult(), SaveManager::ReadResult::NOT_FOUND) << "round " << i;
            ASSERT_EQ(lastRound, 0) << "round " << i;
            continue;
        }
        const int round = killwriter::roundOf(*reader->getSaveCommonData());
        ASSERT_GE(round, lastRound) << "round " << i << ": a damaged save, or an older one than before";
        if (round > lastRound) ++advanced;
        lastRound = round;
        engine::AutoreleasePool::getInstance().clear();
    }
    // Some kills must have come after a write ended, or nothing was tested; how many depends on
    // how busy the machine is, so ask for no more than that.
    EXPECT_GT(advanced, 0) << "no write ever ended before its kill";

    // What the kills cut short goes at the next launch.
    restarted()->removeStaleFiles();
    EXPECT_EQ(saveFolder(), std::vector<std::string>{"save000.sav"});
}
