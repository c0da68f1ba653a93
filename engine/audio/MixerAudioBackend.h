// Real playback through SDL_mixer. Long files stream as the one music stream (so their time can
// be read and set, which loop sections need); short ones and anything started while the music
// stream is taken are decoded whole and played on mixing channels. The library is opened when the
// backend first opens, not linked; where it does not load, open() fails and the engine simulates.
#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    static constexpr double LONG_TRACK_SECONDS = 20.0;  // this long or of unknown length: streamed
    static constexpr int CHANNELS = 32;                 // sound effects and voices at once

    MixerAudioBackend() = default;
    ~MixerAudioBackend() override { close(); }
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool open() override;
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

    // Ends are found by asking SDL_mixer whether a channel or the music stream still plays, here
    // on the main thread; SDL_mixer's own finish hooks would run on its audio thread.
    void update(float dt, std::vector<int>& finished) override;
    std::vector<AudioTrackInfo> listTracks() const override;

private:
    struct Track {
        int id = -1;
        std::string fullPath;
        bool music = false;  // the music stream, else a mixing channel
        int channel = -1;
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;
        double elapsed = 0.0;  // seconds played, for channels (SDL_mixer keeps no position)
        double duration = -1.0;
    };

    Track* find(int id);
    const Track* find(int id) const;
    double headerDuration(const std::string& fullPath);
    bool isLong(const std::string& fullPath);
    Mix_Chunk* chunkFor(const std::string& fullPath);
    Mix_Music* musicFor(const std::string& fullPath);
    bool musicStreamBusy();
    void halt(const Track& track);
    double chunkSeconds(const Mix_Chunk* chunk) const;

    bool _open = false;
    bool _startedAudioSubsystem = false;
    int _frequency = 0;
    int _bytesPerSecond = 0;
    std::vector<Track> _tracks;
    std::vector<int> _ended;                    // tracks whose channel a newer sound took
    std::map<std::string, Mix_Chunk*> _chunks;  // full path → decoded sound
    std::map<std::string, Mix_Music*> _music;   // full path → stream
    std::map<std::string, double> _durations;   // full path → seconds from the headers
};

}  // namespace engine
