// The interface behind the audio engine: one implementation plays through SDL_mixer, the other
// simulates playback on the frame clock for headless runs and tests.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class AudioState { NONE, PLAYING, PAUSED };  // NONE: stopped, ended or never started

// What a track is doing, for tests and the state dump.
struct AudioTrackInfo {
    int id = -1;
    std::string file;        // the name the track was started with
    std::string fullPath;    // what the file lookup found
    float time = 0.0f;       // seconds into the track
    float duration = -1.0f;  // seconds; negative when unknown
    float volume = 1.0f;     // 0–1
    bool loop = false;
    AudioState state = AudioState::NONE;
};

// The engine hands out ids and keeps finish call-backs; a backend only plays what it is told to,
// keyed by those ids. Every call comes from the main thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual bool open() = 0;   // false: this backend cannot run here
    virtual void close() = 0;  // stops every track and drops every cached sound

    virtual bool play(int id, const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual float getVolume(int id) const = 0;
    virtual float getCurrentTime(int id) const = 0;
    virtual bool setCurrentTime(int id, float seconds) = 0;
    virtual float getDuration(int id) const = 0;
    virtual AudioState getState(int id) const = 0;

    virtual bool preload(const std::string& fullPath) = 0;
    virtual void uncache(const std::string& fullPath) = 0;  // tracks playing the file stop too
    virtual void uncacheAll() = 0;                          // likewise for every file

    // Called once a frame on the main thread: appends the ids of tracks that came to their end
    // by themselves (not those stopped) and forgets them.
    virtual void update(float dt, std::vector<int>& finished) = 0;

    // Every live track, in the order they were started; `file` is left for the engine to fill.
    virtual std::vector<AudioTrackInfo> listTracks() const = 0;
};

}  // namespace engine
