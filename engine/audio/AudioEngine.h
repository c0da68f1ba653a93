// The engine's audio layer: tracks started by file name and handled by id. One backend plays
// them, chosen at start: SDL_mixer on a desktop with a sound device, or the simulated backend
// (headless runs and tests), whose track times move only with the frame clock.
#pragma once

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioBackendType { SIMULATED, MIXER };

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    // The engine's per-frame update runs before every other update (the audio manager's is -1),
    // so a frame's fades and loop checks see track times that already include that frame.
    static constexpr int UPDATE_PRIORITY = INT_MIN + 1;

    using FinishCallback = std::function<void(int id, const std::string& file)>;
    using PreloadCallback = std::function<void(bool isSuccess)>;

    // Chooses the backend; tracks of the one before are stopped. MIXER falls back to SIMULATED,
    // returning false, when there is no sound device. Without a call, SIMULATED is used. The
    // choice outlives end(): the next call after it opens the same kind again.
    static bool start(AudioBackendType type);
    static AudioBackendType getBackendType();

    // --- tracks. File names go through the file lookup. An id is never handed out twice.
    static int play(const std::string& file, bool loop = false, float volume = 1.0f);  // -1 on failure
    static void stop(int id);
    static void stopAll();
    static void pause(int id);
    static void resume(int id);
    static void pauseAll();                             // the tracks that were playing...
    static void resumeAll();                            // ...and only those play on
    static void setVolume(int id, float volume);        // 0–1
    static float getVolume(int id);                     // 0 for an unknown id
    static float getCurrentTime(int id);                // seconds; 0 for an unknown id
    static bool setCurrentTime(int id, float seconds);  // false when the backend cannot seek there
    static float getDuration(int id);                   // seconds; negative when unknown
    static AudioState getState(int id);
    // Called from the frame update when a track reaches its end by itself (never for one that is
    // stopped or looping, nor for one that did not start).
    static void setFinishCallback(int id, FinishCallback callback);

    // --- the cache of decoded sounds. The call-back runs before preload returns.
    static void preload(const std::string& file, PreloadCallback callback = nullptr);
    static void uncache(const std::string& file);  // tracks playing the file stop
    static void uncacheAll();                      // every track stops
    static void end();                             // stops everything and closes the device

    // Advances the backend by dt seconds and delivers finish call-backs. It registers itself with
    // the director's scheduler at UPDATE_PRIORITY whenever a track starts, so nobody need call it.
    static void update(float dt);

    // Every live track in the order it started (tests, the state dump).
    static std::vector<AudioTrackInfo> getTracks();
};

}  // namespace engine
