// The audio manager: one music track at a time with fades, pause and resume and an optional loop
// section, and any number of sound effects and voices, all by the logical names of the audio list.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>

namespace engine {
class Scheduler;
}

class AudioManager {
public:
    enum AudioType { BGM = 0, SE = 1 };

    // A music entry's loop section; seconds.
    struct BgmLoopParams {
        float loopStart = 0.0f;
        float loopEnd = 0.0f;   // 0: the end of the file
        bool isPassed = false;  // the loop start has been passed since the track started
    };

    static constexpr int UPDATE_PRIORITY = -1;  // before the ordinary updates at 0

    static AudioManager* getInstance();
    static void deleteInstance();

    virtual std::string getAudioListFile() const { return _audioListFile; }
    virtual void setAudioListFile(const std::string& file) { _audioListFile = file; }

    // False when the file does not read as a JSON object (the tables stay as they were).
    bool readAudioListFile(const std::string& path);
    bool readAudioList(const std::string& json, const std::string& path);  // the same from text

    std::string getFileName(AudioType type, const std::string& name) const;

    // --- music
    int playBgm(const std::string& name, float fadeTime, bool loop, float volume);  // id, or -1
    int playBgm(const std::string& name, float fadeTime, bool loop);
    void stopBgm(float fadeTime, bool release = true);
    void pauseBgm(float fadeTime);
    void resumeBgm(float fadeTime);
    bool isPlayingBgm() const;
    void setBgmVolume(float volume, bool store);
    float getBgmVolume() const { return _bgmVolume; }
    const std::string& getBgmKey() const { return _bgmKey; }  // "" when no track is set
    int getBgmId() const { return _bgmId; }

    // --- sound effects and voices
    void setSeVolume(float volume) { _seVolume = volume; }  // sounds already playing keep theirs
    float getSeVolume() const { return _seVolume; }
    void initVolume(float bgm, float se);
    int playSe(const std::string& name, bool loop, float volume);  // id, or -1
    int playSe(const std::string& name, bool loop);
    void stopSe(int id);
    // The logical names of the sound effects and voices that played, oldest first, the latest
    // MAX_PLAYED_SE of them (the state dump's "sounds"); a name that resolves to no file, or whose
    // file does not play, is not listed.
    static constexpr std::size_t MAX_PLAYED_SE = 10000;
    const std::deque<std::string>& getPlayedSe() const { return _playedSe; }

    // --- the engine's cache
    void preloadBgm(const std::string& name);
    void preloadSe(const std::string& name);
    void releaseSe(const std::string& name);
    void releaseAll();
    void endAudioEngine();

    bool isMobileDevice() const;

    // Fades and the loop section; the scheduler calls it every frame at UPDATE_PRIORITY.
    void update(float dt);

private:
    enum FadeState { FADE_NONE = 0, FADE_IN_START = 1, FADE_OUT_STOP = 2, FADE_IN_RESUME = 3, FADE_OUT_PAUSE = 4 };

    AudioManager();
    virtual ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    void updateFade(float dt);
    void updateLoopSection();
    void restartLoopingBgm(int finishedId, const std::string& key, float volume);

    static AudioManager* _instance;

    engine::Scheduler* _scheduler = nullptr;       // the update is registered here until destruction
    std::map<std::string, std::string> _bgmTable;  // logical name → file (with or without extension)
    std::map<std::string, BgmLoopParams> _loopTable;
    std::map<std::string, std::string> _seTable;
    std::string _audioListFile;  // "" until a list is read: the tables are not used
    int _bgmId = -1;
    std::string _bgmKey;
    std::string _bgmFile;     // what the key resolved to, for releasing
    float _bgmVolume = 0.5f;  // 0–1
    float _seVolume = 0.6f;   // 0–1
    int _fadeState = FADE_NONE;
    float _fadeFrom = 0.0f;
    float _fadeTo = 0.0f;
    float _fadeCurrent = 0.0f;
    float _fadeTime = 0.0f;  // seconds
    bool _releaseOnStop = true;
    std::deque<std::string> _playedSe;
};
