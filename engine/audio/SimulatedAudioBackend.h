// Playback without a sound device: every track has the length its file's headers give and a
// current time that moves only with the frame clock, so runs are exact and repeatable.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SimulatedAudioBackend : public AudioBackend {
public:
    bool open() override { return true; }
    void close() override;

    bool play(int id, const std::string& fullPath, bool loop, float volume) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;
    float getVolume(int id) const override;
    float getCurrentTime(int id) const override;
    bool setCurrentTime(int id, float seconds) override;
    float getDuration(int id) const override;
    AudioState getState(int id) const override;

    bool preload(const std::string& fullPath) override;
    void uncache(const std::string& fullPath) override;
    void uncacheAll() override;

    // A playing track moves on by dt; a looping one wraps at its end, any other ends there. A
    // track of unknown length plays on until stopped.
    void update(float dt, std::vector<int>& finished) override;
    std::vector<AudioTrackInfo> listTracks() const override;

    bool isCached(const std::string& fullPath) const { return _durations.count(fullPath) != 0; }

private:
    struct Track {
        int id = -1;
        std::string fullPath;
        double time = 0.0;       // seconds
        double duration = -1.0;  // seconds; negative when unknown
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
    };

    Track* find(int id);
    const Track* find(int id) const;
    bool durationOf(const std::string& fullPath, double& duration);

    std::vector<Track> _tracks;                // in the order they started
    std::map<std::string, double> _durations;  // the cache: full path → seconds
};

}  // namespace engine
