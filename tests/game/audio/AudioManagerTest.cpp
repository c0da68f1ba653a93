// The audio manager on the simulated audio backend: tables, file names, fades, loop sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "game/audio/AudioManager.h"
#include "tests/fixtures/audio/SoundFixtures.h"
#include "tests/support/GameReset.h"
#include "tests/support/TestStage.h"

using engine::AudioEngine;
using engine::AudioState;

namespace {

// Plays generated sound files of known length on the simulated backend, with the stage as the
// clock, so every expected volume and position can be worked out from the time advanced. This list
// mixes good members with ones of the wrong type. Most tests read it, start a track by name,
// advance the stage and compare what the manager reports with what the engine is doing. The two
// can differ: the manager stores a volume, while a fade moves only the engine's.
const char* const AUDIO_LIST = R"({
    "BGM": {
        "title":    "sounds/bgm/title",
        "mystery":  ["sounds/bgm/mystery", 12.5],
        "dungeon":  ["sounds/bgm/dungeon", 12.5, 60],
        "number":   7,
        "noFile":   [3, 1.0],
        "badStart": ["sounds/bgm/title", "soon"]
    },
    "SE": {
        "ui_ok":  "sounds/se/ui_ok",
        "ui_bad": false
    }
})";

// Gives every test its own sound directory and a manager on the desktop platform. Search paths and
// platform are global, so they are saved first and put back at the end.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        _savedPaths = engine::FileUtils::getInstance().getSearchPaths();
        _savedPlatform = engine::Application::getTargetPlatform();
        engine::FileUtils::getInstance().setSearchPaths({_dir.path()});
        engine::Application::setTargetPlatform(engine::TargetPlatform::DESKTOP);
        // The sink holds this fixture's address and must be removed in TearDown, before the
        // fixture is gone.
        engine::setWarningSink([this](const std::string& line) { _warnings.push_back(line); });
        // The sample count is rate times seconds, so this track lasts 90 s and does not wrap in
        // the tests that play it.
        _dir.write("sounds/bgm/title.ogg", lqtest::makeOgg(44100, 44100 * 90));
        _dir.write("sounds/bgm/mystery.wav", lqtest::makeSilentWav(20.0));
        _dir.write("sounds/se/ui_ok.wav", lqtest::makeSilentWav(0.5));
        _dir.write("sounds/se/girl01.ogg", lqtest::makeOgg(22050, 22050 * 2));
        _audio = AudioManager::getInstance();
    }
    void TearDown() override {
        lqtest::resetGame();
        engine::setWarningSink(nullptr);
        engine::Application::setTargetPlatform(_savedPlatform);
        engine::FileUtils::getInstance().setSearchPaths(_savedPaths);
    }

    // The text is handed over directly; the file name is only a label here, and no such file is
    // written.
    bool readList() { return _audio->readAudioList(AUDIO_LIST, "data/audio.json"); }
    float bgmTime() const { return AudioEngine::getCurrentTime(_audio->getBgmId()); }
    // This is the volume sounding now, which moves during a fade, unlike the stored one from
    // getBgmVolume.
    float bgmEngineVolume() const { return AudioEngine::getVolume(_audio->getBgmId()); }

    lqtest::TestStage _stage;  // first: its reset of the director must come before the manager registers
    lqtest::TempDir _dir;
    AudioManager* _audio = nullptr;
    std::vector<std::string> _savedPaths;
    engine::TargetPlatform _savedPlatform = engine::TargetPlatform::DESKTOP;
    std::vector<std::string> _warnings;
};

// --- the audio list and file names

TEST_F(AudioManagerTest, AudioListSkipsMembersOfTheWrongType) {
    ASSERT_TRUE(readList());
    EXPECT_EQ(_audio->getAudioListFile(), "data/audio.json");
    struct Case {
        AudioManager::AudioType type;
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {AudioManager::BGM, "title", "sounds/bgm/title.ogg"},
        {AudioManager::BGM, "mystery", "sounds/bgm/mystery.wav"},
        {AudioManager::BGM, "number", "number"},  // skipped: used as a file name
        {AudioManager::BGM, "noFile", "noFile"},
        {AudioManager::BGM, "badStart", "sounds/bgm/title.ogg"},  // the file stands, the bad time does not
        {AudioManager::SE, "ui_ok", "sounds/se/ui_ok.wav"},
        {AudioManager::SE, "ui_bad", "ui_bad"},
        {AudioManager::SE, "title", "title"},  // tables are per type
    };
    // A listed path has no extension; the one found on disk is added, so "sounds/bgm/title"
    // becomes "sounds/bgm/title.ogg". A skipped name matches no file and comes back unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(_audio->getFileName(c.type, c.name), c.file);
    }
    EXPECT_EQ(_warnings.size(), 4u);  // number, noFile, badStart, ui_bad
}

TEST_F(AudioManagerTest, ABrokenAudioListLeavesTheTablesAsTheyWere) {
    ASSERT_TRUE(readList());
    // The cut-off object does not parse, while the array and the lone string are valid JSON of the
    // wrong kind. Both sorts must be refused before anything is replaced.
    const char* const broken[] = {"", "{\"BGM\": {", "[1, 2]", "\"BGM\""};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // The different file name would show up in the next check if a failed read stored it.
        EXPECT_FALSE(_audio->readAudioList(text, "data/other.json"));
        EXPECT_EQ(_audio->getAudioListFile(), "data/audio.json");
        EXPECT_EQ(_audio->getFileName(AudioManager::SE, "ui_ok"), "sounds/se/ui_ok.wav");
    }
    EXPECT_FALSE(_audio->readAudioListFile("data/missing.json"));
    EXPECT_EQ(_audio->getFileName(AudioManager::BGM, "title"), "sounds/bgm/title.ogg");

    // A valid list without the sections empties them.
    EXPECT_TRUE(_audio->readAudioList("{\"SE\": []}", "data/empty.json"));
    // With its table emptied, the name stands for itself again.
    EXPECT_EQ(_audio->getFileName(AudioManager::SE, "ui_ok"), "ui_ok");
}

TEST_F(AudioManagerTest, TablesAreConsultedOnlyOnceAListHasBeenRead) {
    EXPECT_EQ(_audio->getFileName(AudioManager::SE, "ui_ok"), "ui_ok");
    _dir.write("data/audio.json", AUDIO_LIST);
    ASSERT_TRUE(_audio->readAudioListFile("data/audio.json"));
    EXPECT_EQ(_audio->getFileName(AudioManager::SE, "ui_ok"), "sounds/se/ui_ok.wav");
}

TEST_F(AudioManagerTest, ExtensionsAreChosenByPlatform) {
    using engine::TargetPlatform;
    struct Case {
        TargetPlatform platform;
        std::vector<const char*> files;
        const char* name;
        const char* expected;
    };
    // Each row leaves out the better choices to show the next one. Android takes .ogg, then .m4a,
    // and passes over .caf; the desktop takes .ogg, then .wav, then .mp3, and passes over .m4a.
    // The iPhone and iPad rows pass over .ogg.
    const Case cases[] = {
        {TargetPlatform::ANDROID, {".ogg", ".m4a", ".mp3"}, "a", "a.ogg"},
        {TargetPlatform::ANDROID, {".m4a", ".mp3", ".wav"}, "a", "a.m4a"},
        {TargetPlatform::ANDROID, {".caf", ".wav"}, "a", "a.wav"},
        {TargetPlatform::IPHONE, {".ogg", ".caf", ".mp3"}, "a", "a.caf"},
        {TargetPlatform::IPAD, {".ogg", ".m4a"}, "a", "a.m4a"},
        {TargetPlatform::IPAD, {".ogg"}, "a", "a"},  // nothing fits: the name as it is
        {TargetPlatform::DESKTOP, {".ogg", ".wav", ".mp3"}, "a", "a.ogg"},
        {TargetPlatform::DESKTOP, {".mp3", ".wav"}, "a", "a.wav"},
        {TargetPlatform::DESKTOP, {".m4a", ".mp3"}, "a", "a.mp3"},
        {TargetPlatform::DESKTOP, {".wav"}, "a.wav", "a.wav"},
        {TargetPlatform::DESKTOP, {".wav"}, "a.ogg", ""},  // a name with a "." must exist as it is
    };
    int folder = 0;
    for (const Case& c : cases) {
        // Files of earlier rows stay on disk, so each row needs its own folder; otherwise the
        // first row's .ogg would win in later ones.
        const std::string dir = "case" + std::to_string(folder++) + "/";
        SCOPED_TRACE(dir + c.name);
        for (const char* extension : c.files) _dir.write(dir + "a" + extension, "");
        engine::Application::setTargetPlatform(c.platform);
        const std::string expected = *c.expected ? dir + c.expected : "";
        EXPECT_EQ(_audio->getFileName(AudioManager::SE, dir + c.name), expected);
    }
}

TEST_F(AudioManagerTest, MobileDevicesAreAndroidIphoneAndIpad) {
    using engine::TargetPlatform;
    const std::pair<TargetPlatform, bool> cases[] = {{TargetPlatform::ANDROID, true},
                                                     {TargetPlatform::IPHONE, true},
                                                     {TargetPlatform::IPAD, true},
                                                     {TargetPlatform::DESKTOP, false}};
    for (const auto& c : cases) {
        // The manager was created under DESKTOP, so this also shows that the platform is looked up
        // at each call.
        engine::Application::setTargetPlatform(c.first);
        EXPECT_EQ(_audio->isMobileDevice(), c.second);
    }
}

// --- music

TEST_F(AudioManagerTest, PlayingTheTrackAlreadyPlayingChangesNothing) {
    ASSERT_TRUE(readList());
    const int id = _audio->playBgm("title", 1.0f, true);
    ASSERT_NE(id, -1);
    // Two seconds take the track well past its fade of one second, to the default volume of 0.5.
    _stage.advance(2.0f);
    ASSERT_FLOAT_EQ(bgmEngineVolume(), 0.5f);

    EXPECT_EQ(_audio->playBgm("title", 1.0f, true), id);
    // One frame more gives a wrongly started second fade the chance to show as a low volume.
    _stage.frames(1);
    EXPECT_EQ(_audio->getBgmId(), id);
    EXPECT_NEAR(bgmTime(), 2.0f + 1.0f / 60, 1e-3);  // not restarted
    EXPECT_FLOAT_EQ(bgmEngineVolume(), 0.5f);        // not faded in again
    EXPECT_EQ(AudioEngine::getTracks().size(), 1u);
}

TEST_F(AudioManagerTest, ANewTrackReplacesTheOldAndFadesIn) {
    ASSERT_TRUE(readList());
    const int first = _audio->playBgm("title", 0.0f, true);
    const int second = _audio->playBgm("mystery", 1.0f, true, 0.8f);
    // The old track ends within the call; the two do not overlap while the new one fades in.
    EXPECT_EQ(AudioEngine::getState(first), AudioState::NONE);
    EXPECT_EQ(_audio->getBgmKey(), "mystery");
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(second), 0.0f);
    _stage.advance(0.5f);
    // Half of the one-second fade towards 0.8 gives 0.4.
    EXPECT_NEAR(bgmEngineVolume(), 0.4f, 1e-4);
    _stage.advance(0.6f);
    EXPECT_FLOAT_EQ(bgmEngineVolume(), 0.8f);
    EXPECT_FLOAT_EQ(_audio->getBgmVolume(), 0.5f);  // a volume given to playBgm is not stored
}

TEST_F(AudioManagerTest, FadedPauseEndsSilentAndFadedResumeReturnsToTheStoredVolume) {
    ASSERT_TRUE(readList());
    _audio->initVolume(0.8f, 0.6f);
    _audio->playBgm("title", 0.0f, true);
    _stage.advance(1.0f);

    _audio->pauseBgm(0.5f);
    _stage.advance(0.25f);
    // Halfway through the half-second fade, 0.8 has dropped to 0.4, and the track still counts as
    // playing.
    EXPECT_NEAR(bgmEngineVolume(), 0.4f, 1e-4);
    EXPECT_TRUE(_audio->isPlayingBgm());
    _stage.advance(0.25f);
    EXPECT_EQ(AudioEngine::getState(_audio->getBgmId()), AudioState::PAUSED);
    EXPECT_FALSE(_audio->isPlayingBgm());
    EXPECT_FLOAT_EQ(bgmEngineVolume(), 0.0f);
    const float pausedAt = bgmTime();
    // The track runs on while it fades: 1.0 s before the call plus 0.5 s of fade.
    EXPECT_NEAR(pausedAt, 1.5f, 1e-3);
    _stage.advance(3.0f);
    EXPECT_FLOAT_EQ(bgmTime(), pausedAt);

    _audio->resumeBgm(1.0f);
    EXPECT_TRUE(_audio->isPlayingBgm());
    // Playing starts at once but from silence. The climb ends at 0.8 because the pause left the
    // stored volume alone.
    EXPECT_FLOAT_EQ(bgmEngineVolume(), 0.0f);
    _stage.advance(0.5f);
    EXPECT_NEAR(bgmEngineVolume(), 0.4f, 1e-4);
    _stage.advance(0.5f);
    EXPECT_FLOAT_EQ(bgmEngineVolume(), 0.8f);
    // Only the second since the resume is added; the three seconds of pause do not count.
    EXPECT_NEAR(bgmTime(), pausedAt + 1.0f, 1e-3);
}

TEST_F(AudioManagerTest, PauseAndResumeWithoutFadeActAtOnce) {
    ASSERT_TRUE(readList());
    _audio->playBgm("title", 0.0f, true);
    _audio->pauseBgm(0.0f);
    // The stage has not advanced, so the pause took effect inside the call.
    EXPECT_EQ(AudioEngine::getState(_audio->getBgmId()), AudioState::PAUSED);
    _audio->resumeBgm(0.0f);
    EXPECT_TRUE(_audio->isPlayingBgm());
    EXPECT_FLOAT_EQ(bgmEngineVolume(), 0.5f);
}

TEST_F(AudioManagerTest, FadedStopEndsTheTrackAndClearsTheKey) {
    ASSERT_TRUE(readList());
    const int id = _audio->playBgm("title", 0.0f, true);
    _audio->stopBgm(1.0f);
    _stage.advance(0.5f);
    // The id is kept in a variable because the manager forgets it once the fade is over. Half of
    // the fade from 0.5 leaves 0.25, and until the end the key stays set.
    EXPECT_NEAR(AudioEngine::getVolume(id), 0.25f, 1e-4);
    EXPECT_EQ(_audio->getBgmKey(), "title");
    _stage.advance(0.5f);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::NONE);
    EXPECT_EQ(_audio->getBgmKey(), "");
    EXPECT_EQ(_audio->getBgmId(), -1);
    EXPECT_FALSE(_audio->isPlayingBgm());
}

TEST_F(AudioManagerTest, AMissingNameIsUsedAsTheFileNameItself) {
    ASSERT_TRUE(readList());
    const int id = _audio->playBgm("sounds/bgm/mystery", 0.0f, true);
    ASSERT_NE(id, -1);
    const std::vector<engine::AudioTrackInfo> tracks = AudioEngine::getTracks();
    // The test must stop here if the list is empty, since the next line reads its first entry.
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].file, "sounds/bgm/mystery.wav");
    EXPECT_NE(_audio->playSe("sounds/se/girl01", false), -1);
}

TEST_F(AudioManagerTest, ADottedNameThatDoesNotExistPlaysNothing) {
    ASSERT_TRUE(readList());
    const int id = _audio->playBgm("title", 0.0f, true);
    // The new name is resolved before the old track is touched, so a failure costs nothing.
    EXPECT_EQ(_audio->playBgm("sounds/bgm/nothere.ogg", 0.0f, true), -1);
    EXPECT_EQ(_audio->playSe("sounds/se/nothere.wav", false), -1);
    // The music that was playing goes on.
    EXPECT_EQ(_audio->getBgmId(), id);
    EXPECT_EQ(_audio->getBgmKey(), "title");
    EXPECT_TRUE(_audio->isPlayingBgm());
    EXPECT_EQ(AudioEngine::getTracks().size(), 1u);
}

// --- loop sections

// The times at which the track's clock ran backwards: (time before, time after).
std::vector<std::pair<float, float>> jumpsOver(lqtest::TestStage& stage, int id, float seconds) {
    std::vector<std::pair<float, float>> jumps;
    float last = AudioEngine::getCurrentTime(id);
    // Adding a half rounds to the nearest frame, so 40 s gives 2400 frames even if the product
    // falls slightly short.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
        stage.frames(1);
        const float now = AudioEngine::getCurrentTime(id);
        // Only the times at the ends of frames are compared, so a wrap to 0 and a seek to the loop
        // start within one frame count as one jump.
        if (now < last) jumps.emplace_back(last, now);
        last = now;
    }
    return jumps;
}

TEST_F(AudioManagerTest, ALoopStartSendsEveryWrapBackToIt) {
    ASSERT_TRUE(readList());
    const int id = _audio->playBgm("mystery", 0.0f, true);  // 20 s, loops from 12.5 s
    // The section lasts 7.5 s, so a fourth wrap would come at 42.5 s, after the 40 s watched here.
    const auto jumps = jumpsOver(_stage, id, 40.0f);
    // At 20 s, 27.5 s and 35 s: each lands on 12.5 s within the frame.
    ASSERT_EQ(jumps.size(), 3u);
    for (const auto& jump : jumps) {
        EXPECT_GT(jump.first, 20.0f - 1.0f / 30);
        EXPECT_LT(jump.first, 20.0f);
        EXPECT_FLOAT_EQ(jump.second, 12.5f);
    }
}

TEST_F(AudioManagerTest, ALoopEndJumpsBackOnlyWhenTheFileRunsOnPastIt) {
    struct Case {
        double fileSeconds;
        bool jumpsAtSixty;
    };
    // The loop end is at 60 s. With 0.2 s of file left after it the track jumps there; with only
    // 0.1 s left it plays to the end of the file.
    const Case cases[] = {{61.0, true}, {60.2, true}, {60.1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileSeconds);
        _dir.write("sounds/bgm/dungeon.wav", lqtest::makeSilentWav(c.fileSeconds));
        ASSERT_TRUE(readList());
        const int id = _audio->playBgm("dungeon", 0.0f, true);
        ASSERT_NE(id, -1);
        // Starting half a second before the loop end saves playing a minute; the second that
        // follows covers both 60 s and the end of a 60.1 s file.
        AudioEngine::setCurrentTime(id, 59.5f);
        const auto jumps = jumpsOver(_stage, id, 1.0f);
        ASSERT_EQ(jumps.size(), 1u);
        if (c.jumpsAtSixty) {
            EXPECT_GE(jumps[0].first, 60.0f - 1.0f / 60);
            EXPECT_LT(jumps[0].first, 60.0f);
        } else {
            EXPECT_GT(jumps[0].first, 60.05f);  // played on to the end of the file, then wrapped
        }
        EXPECT_FLOAT_EQ(jumps[0].second, 12.5f);
        // Without the stop, the next round would find "dungeon" already playing and keep the old
        // track.
        _audio->stopBgm(0.0f);
    }
}

// --- sound effects and frame order

TEST_F(AudioManagerTest, SeVolumeAppliesOnlyToSoundsStartedAfterIt) {
    ASSERT_TRUE(readList());
    // It loops so that it is still there to be measured after the volume has changed.
    const int before = _audio->playSe("ui_ok", true);
    _audio->setSeVolume(0.2f);
    const int after = _audio->playSe("ui_ok", false);
    // A volume given with the call wins over the 0.2 just set.
    const int voice = _audio->playSe("sounds/se/girl01", false, 0.9f);
    _stage.frames(2);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(before), 0.6f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(after), 0.2f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(voice), 0.9f);
    _audio->stopSe(before);
    EXPECT_EQ(AudioEngine::getState(before), AudioState::NONE);
}

TEST_F(AudioManagerTest, UpdateRunsBeforeOrdinaryUpdatesRegisteredEarlier) {
    ASSERT_TRUE(readList());
    // The manager from SetUp has already registered its update. It is deleted so that the new one
    // registers after the scene's, and only priority can put it first.
    AudioManager::deleteInstance();
    std::vector<float> seen;
    int scene = 0;
    engine::Director::getInstance().getScheduler()->scheduleUpdate(&scene, 0, false, [&](float) {
        // The manager is looked up at each frame because a new one takes the place of the one just
        // deleted.
        seen.push_back(AudioEngine::getVolume(AudioManager::getInstance()->getBgmId()));
    });
    _audio = AudioManager::getInstance();
    // The new manager starts with empty tables.
    ASSERT_TRUE(readList());
    _audio->playBgm("title", 1.0f, true);
    _stage.frames(2);
    // The callback refers to local variables, so it must be gone before the test returns.
    engine::Director::getInstance().getScheduler()->unscheduleUpdate(&scene);
    // A priority-0 update sees the fade step of its own frame already taken.
    ASSERT_EQ(seen.size(), 2u);
    // The fade climbs 0.5 in 60 frames, so the first frame ends at 0.5 / 60. Had the manager run
    // second, this would read 0.
    EXPECT_NEAR(seen[0], 0.5f / 60, 1e-5);
    EXPECT_NEAR(seen[1], 1.0f / 60, 1e-5);
}

TEST_F(AudioManagerTest, ReleasingAFileStopsWhatPlaysIt) {
    ASSERT_TRUE(readList());
    _audio->preloadSe("ui_ok");
    _audio->preloadBgm("title");
    // The effect loops, so only the release can have ended it.
    const int effect = _audio->playSe("ui_ok", true);
    _audio->releaseSe("ui_ok");
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::NONE);
    _audio->playBgm("title", 0.0f, true);
    _audio->releaseAll();
    EXPECT_FALSE(_audio->isPlayingBgm());
}

}  // namespace
