// The audio engine on its simulated backend, and a start of the SDL_mixer backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "tests/fixtures/audio/SoundFixtures.h"
#include "tests/support/TestStage.h"

using engine::AudioEngine;
using engine::AudioState;

namespace {

// Steps the engine's simulated playback frame by frame over sound files of known length, so a
// track's time moves by the frames a test asks for and not by the wall clock. The stage drives the
// director, whose scheduler carries the audio clock. Engine, file lookup and warning sink are
// shared by the whole process, so SetUp points them at this test and TearDown puts them back. A
// track is known by the id that play returns, and one that ended or was stopped reads as NONE. The
// last test runs without the fixture and takes the SDL_mixer backend instead.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        _savedPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({_dir.path()});
        _dir.write("one_second.wav", lqtest::makeSilentWav(1.0));
        _dir.write("half_second.wav", lqtest::makeSilentWav(0.5));
        // 441000 samples at 44100 a second make the 10 s that the tests count on.
        _dir.write("ten_seconds.ogg", lqtest::makeOgg(44100, 441000));
        _dir.write("unknown.mp3", "not a sound we can measure");
        engine::setWarningSink([this](const std::string& line) { _warnings.push_back(line); });
    }
    void TearDown() override {
        AudioEngine::end();
        // The sink holds a pointer to this fixture, so it has to go before _warnings is destroyed.
        engine::setWarningSink(nullptr);
        engine::FileUtils::getInstance().setSearchPaths(_savedPaths);
    }

    lqtest::TestStage _stage;
    lqtest::TempDir _dir;
    std::vector<std::string> _savedPaths;
    std::vector<std::string> _warnings;
};

}  // namespace

// At 60 frames a second the 0.5 s track takes 30 frames: after 29 it still plays, and the 30th
// ends it.
TEST_F(AudioEngineTest, ATrackEndsAtItsLengthAndReportsOnce) {
    std::vector<std::pair<int, std::string>> finished;
    const int id = AudioEngine::play("half_second.wav", false, 0.7f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    // The callback needs the id, so it can only be set after play. No frame runs in between, so
    // the end cannot be missed.
    AudioEngine::setFinishCallback(id, [&](int which, const std::string& file) { finished.emplace_back(which, file); });
    EXPECT_FLOAT_EQ(AudioEngine::getDuration(id), 0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.7f);

    _stage.frames(29);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 29.0f / 60, 1e-4);
    EXPECT_TRUE(finished.empty());
    _stage.frames(1);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::NONE);
    // Half a second more gives a second report the chance to show up; comparing the whole list
    // then checks the count, the id and the file name together.
    _stage.frames(30);
    EXPECT_EQ(finished, (std::vector<std::pair<int, std::string>>{{id, "half_second.wav"}}));
}

TEST_F(AudioEngineTest, ALoopingTrackWrapsAndNeverFinishes) {
    bool finished = false;
    const int id = AudioEngine::play("one_second.wav", true, 1.0f);
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
    _stage.frames(150);  // 2.5 s
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    // 2.5 s on a 1 s track is two full rounds and 0.5 s into the third.
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.5f, 1e-4);
    EXPECT_FALSE(finished);
}

// A file whose length cannot be read still plays. Its duration is negative, and without a known
// end it goes on past the 10 s at which the Ogg track stops.
TEST_F(AudioEngineTest, LengthsComeFromTheFilesAndUnknownOnesPlayOn) {
    const int ogg = AudioEngine::play("ten_seconds.ogg");
    const int unknown = AudioEngine::play("unknown.mp3");
    EXPECT_FLOAT_EQ(AudioEngine::getDuration(ogg), 10.0f);
    EXPECT_LT(AudioEngine::getDuration(unknown), 0.0f);
    _stage.advance(11.0f);
    EXPECT_EQ(AudioEngine::getState(ogg), AudioState::NONE);
    EXPECT_EQ(AudioEngine::getState(unknown), AudioState::PLAYING);
    EXPECT_NEAR(AudioEngine::getCurrentTime(unknown), 11.0f, 1e-3);
}

TEST_F(AudioEngineTest, PausedTimeStandsStillAndResumeAllWakesOnlyWhatPauseAllPaused) {
    const int music = AudioEngine::play("ten_seconds.ogg", true);
    const int effect = AudioEngine::play("one_second.wav", true);
    // Six frames are 0.1 s, the time both tracks must still show after the 60 paused frames below.
    _stage.frames(6);
    AudioEngine::pause(music);  // paused on its own before the app went away
    AudioEngine::pauseAll();
    _stage.frames(60);
    EXPECT_NEAR(AudioEngine::getCurrentTime(music), 0.1f, 1e-4);
    EXPECT_NEAR(AudioEngine::getCurrentTime(effect), 0.1f, 1e-4);
    // Only the effect was playing when pauseAll came, so only the effect wakes; the music waits
    // for its own resume.
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::PAUSED);
    EXPECT_EQ(AudioEngine::getState(effect), AudioState::PLAYING);
    AudioEngine::resume(music);
    // The music goes on from 0.1 s, so six more frames bring it to 0.2 s and the pause leaves no
    // jump.
    _stage.frames(6);
    EXPECT_NEAR(AudioEngine::getCurrentTime(music), 0.2f, 1e-4);
}

TEST_F(AudioEngineTest, FailedPlaysAndStaleIdsAreHarmless) {
    EXPECT_EQ(AudioEngine::play("missing.wav"), AudioEngine::INVALID_AUDIO_ID);
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(_warnings.size(), 1u);
    EXPECT_NE(_warnings[0].find("missing.wav"), std::string::npos);

    const int first = AudioEngine::play("one_second.wav");
    AudioEngine::stop(first);
    const int second = AudioEngine::play("one_second.wav");
    EXPECT_NE(first, second);  // ids are not handed out again
    // One id that was valid until its track stopped, and two that play did not return here. Calls
    // on them change nothing and queries give NONE, false or a negative length.
    for (int stale : {first, -1, 12345}) {
        SCOPED_TRACE(stale);
        AudioEngine::stop(stale);
        AudioEngine::pause(stale);
        AudioEngine::setVolume(stale, 0.3f);
        EXPECT_EQ(AudioEngine::getState(stale), AudioState::NONE);
        EXPECT_FALSE(AudioEngine::setCurrentTime(stale, 0.1f));
        EXPECT_LT(AudioEngine::getDuration(stale), 0.0f);
    }
    EXPECT_EQ(AudioEngine::getState(second), AudioState::PLAYING);
    // The volume of 0.3 set through the stale ids must not have reached the live track, which
    // keeps the default of 1.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(second), 1.0f);
}

// The cases run in order on one track, so a refused seek must leave the position of the case
// before: 10.5 s is past the end and the time stays at 10.0. The end itself is a valid target, and
// as no frame runs the track does not finish there.
TEST_F(AudioEngineTest, SeekingStaysInsideTheTrack) {
    const int id = AudioEngine::play("ten_seconds.ogg");
    struct Case {
        float seconds;
        bool accepted;
        float after;
    };
    const Case cases[] = {
        {4.5f, true, 4.5f}, {10.0f, true, 10.0f}, {10.5f, false, 10.0f}, {-1.0f, false, 10.0f}, {0.0f, true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(AudioEngine::setCurrentTime(id, c.seconds), c.accepted);
        EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), c.after);
    }
}

TEST_F(AudioEngineTest, TracksAreListedAndUncachingAFileStopsItsTracks) {
    const int a = AudioEngine::play("one_second.wav", true, 0.25f);
    const int b = AudioEngine::play("ten_seconds.ogg", false, 0.5f);
    const int c = AudioEngine::play("one_second.wav", false, 1.0f);
    // Paused before any frame runs, so the three frames (0.05 s) move only the other two tracks.
    AudioEngine::pause(b);
    _stage.frames(3);

    const std::vector<engine::AudioTrackInfo> tracks = AudioEngine::getTracks();
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0].id, a);
    EXPECT_EQ(tracks[0].file, "one_second.wav");
    EXPECT_TRUE(tracks[0].loop);
    EXPECT_FLOAT_EQ(tracks[0].volume, 0.25f);
    EXPECT_NEAR(tracks[0].time, 0.05f, 1e-4);
    EXPECT_EQ(tracks[1].file, "ten_seconds.ogg");
    EXPECT_EQ(tracks[1].state, AudioState::PAUSED);
    EXPECT_FLOAT_EQ(tracks[1].duration, 10.0f);

    // Both tracks of this file stop, the looping one and the other, while the paused track of the
    // Ogg file keeps its state.
    AudioEngine::uncache("one_second.wav");
    EXPECT_EQ(AudioEngine::getState(a), AudioState::NONE);
    EXPECT_EQ(AudioEngine::getState(c), AudioState::NONE);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::PAUSED);
    AudioEngine::uncacheAll();
    EXPECT_TRUE(AudioEngine::getTracks().empty());
}

TEST_F(AudioEngineTest, PreloadReportsWhetherTheFileIsThere) {
    std::vector<bool> results;
    AudioEngine::preload("one_second.wav", [&](bool ok) { results.push_back(ok); });
    AudioEngine::preload("missing.ogg", [&](bool ok) { results.push_back(ok); });
    // No frame runs before this check, so each callback must have been called by the time its
    // preload returned.
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(AudioEngineTest, AFinishCallbackMayStartTheNextTrack) {
    // Starts out invalid, so the ASSERT below fails if the callback never ran or its play failed.
    int next = AudioEngine::INVALID_AUDIO_ID;
    const int first = AudioEngine::play("half_second.wav");
    AudioEngine::setFinishCallback(first, [&](int, const std::string&) {
        AudioEngine::stop(first);  // already gone: nothing happens
        next = AudioEngine::play("half_second.wav");
    });
    _stage.advance(0.5f);
    ASSERT_NE(next, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(next), AudioState::PLAYING);
    _stage.advance(0.25f);
    // The new track began inside the step that ended the first one. It must show only the 0.25 s
    // advanced since, with nothing left over from that earlier step.
    EXPECT_NEAR(AudioEngine::getCurrentTime(next), 0.25f, 1e-4);
}

TEST_F(AudioEngineTest, TimeMovesBeforeTheFramesOtherUpdatesRun) {
    const int id = AudioEngine::play("ten_seconds.ogg");
    std::vector<float> seen;
    int observer = 0;
    // Only the address of observer matters, as the key of the update. With priority -1 it already
    // sees 1/60 s in the first frame, so the engine's clock has to run ahead of it.
    engine::Director::getInstance().getScheduler()->scheduleUpdate(
        &observer, -1, false, [&](float) { seen.push_back(AudioEngine::getCurrentTime(id)); });
    _stage.frames(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 1.0f / 60, 1e-5);
    EXPECT_NEAR(seen[1], 2.0f / 60, 1e-5);
}

TEST_F(AudioEngineTest, TheClockComesBackAfterTheDirectorIsReset) {
    const int before = AudioEngine::play("ten_seconds.ogg");
    engine::Director::getInstance().reset();  // clears every scheduled update
    lqtest::TestStage stage;
    // The reset also removed the engine's own clock update, and this play has to schedule it
    // again. The track started before the reset then moves on as well, so both read 0.1 s after
    // six frames.
    const int after = AudioEngine::play("ten_seconds.ogg");
    stage.frames(6);
    EXPECT_NEAR(AudioEngine::getCurrentTime(before), 0.1f, 1e-4);
    EXPECT_NEAR(AudioEngine::getCurrentTime(after), 0.1f, 1e-4);
}

TEST(AudioEngineMixer, PlaysPausesAndStopsOnASoundDevice) {
    // Without a real device in the test environment SDL's dummy driver takes the sound.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    lqtest::TempDir dir;
    const std::string effect = dir.write("blip.wav", lqtest::makeSilentWav(0.5));
    const std::string music = dir.write("theme.wav", lqtest::makeSilentWav(21.0));
    if (!AudioEngine::start(engine::AudioBackendType::MIXER)) {
        // Ended even though the start failed, so that no half-chosen backend stays behind when the
        // test is skipped.
        AudioEngine::end();
        GTEST_SKIP() << "no sound device, not even SDL's dummy one";
    }
    const int song = AudioEngine::play(music, true, 0.5f);
    const int blip = AudioEngine::play(effect, false, 1.0f);
    const int missing = AudioEngine::play(dir.path() + "missing.wav");
    ASSERT_NE(song, AudioEngine::INVALID_AUDIO_ID);
    ASSERT_NE(blip, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(missing, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NEAR(AudioEngine::getDuration(song), 21.0f, 0.01f);
    EXPECT_NEAR(AudioEngine::getDuration(blip), 0.5f, 0.01f);
    // The long track can seek, unlike the short effect below, for which the backend answers false.
    EXPECT_TRUE(AudioEngine::setCurrentTime(song, 10.0f));
    EXPECT_FALSE(AudioEngine::setCurrentTime(blip, 0.1f));  // effects cannot seek
    AudioEngine::pause(song);
    EXPECT_EQ(AudioEngine::getState(song), AudioState::PAUSED);
    AudioEngine::resume(song);
    EXPECT_EQ(AudioEngine::getState(song), AudioState::PLAYING);
    AudioEngine::stop(blip);
    EXPECT_EQ(AudioEngine::getState(blip), AudioState::NONE);
    AudioEngine::uncache(music);
    EXPECT_EQ(AudioEngine::getState(song), AudioState::NONE);
    EXPECT_EQ(AudioEngine::getBackendType(), engine::AudioBackendType::MIXER);
    AudioEngine::end();
    // After end the backend can be chosen anew, so the mixer does not stick for later users of the
    // engine.
    EXPECT_TRUE(AudioEngine::start(engine::AudioBackendType::SIMULATED));
    AudioEngine::end();
}
