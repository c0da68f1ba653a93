// The audio manager.
#include "game/audio/AudioManager.h"

#include <rapidjson/document.h>

#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/Json.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"

using engine::AudioEngine;
using engine::AudioState;

namespace {

// A fade of no length still takes a hundredth of a second, so the update never divides by 0.
constexpr float SHORTEST_FADE = 0.01f;
// The engine's own looping has wrapped when the time is this far before the loop start.
constexpr float WRAP_MARGIN = 0.4f;
// A loop end this close to the end of the file is left to the engine's own looping.
constexpr float END_MARGIN = 0.2f;
// Fade steps are sums of float frame times: a target reached to within this is reached, so a fade
// of n frames' length ends on its n-th frame rather than one later.
constexpr float FADE_EPSILON = 1e-5f;

// Extensions tried in order for a name without one; ".wav" when none of them exists.
const std::vector<std::string>& extensionsFor(engine::TargetPlatform platform) {
    static const std::vector<std::string> android = {".ogg", ".m4a", ".mp3"};
    static const std::vector<std::string> iphoneAndIpad = {".m4a", ".caf", ".mp3"};
    // The desktop plays through SDL_mixer, which decodes Ogg Vorbis, WAV and MP3 but not AAC;
    // WAV comes before MP3 because headless runs know a WAV's exact length.
    static const std::vector<std::string> desktop = {".ogg", ".wav", ".mp3"};
    switch (platform) {
        case engine::TargetPlatform::ANDROID:
            return android;
        case engine::TargetPlatform::IPHONE:
        case engine::TargetPlatform::IPAD:
            return iphoneAndIpad;
        case engine::TargetPlatform::DESKTOP:
            break;
    }
    return desktop;
}

}  // namespace

AudioManager* AudioManager::_instance = nullptr;

// Built on first use. The constructor registers with the director's scheduler at once, so the
// director must already have one when this is first called.
AudioManager* AudioManager::getInstance() {
    if (!_instance) _instance = new AudioManager();
    return _instance;
}

// Harmless when there is no instance. A later getInstance() builds a new manager with empty tables
// and default volumes, so the audio list has to be read again.
void AudioManager::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

AudioManager::AudioManager() : _scheduler(engine::Director::getInstance().getScheduler()) {
    _scheduler->scheduleUpdate(this, UPDATE_PRIORITY, false, [this](float dt) { update(dt); });
}

AudioManager::~AudioManager() {
    // The finish callback and the scheduled update both capture this object, so both are removed
    // before it goes; either would otherwise call into freed memory. The track itself is not
    // stopped here.
    if (_bgmId != -1) AudioEngine::setFinishCallback(_bgmId, nullptr);
    _scheduler->unscheduleUpdate(this);
}

// --- the audio list

bool AudioManager::readAudioListFile(const std::string& path) {
    const std::string fullPath = engine::FileUtils::getInstance().fullPathForFilename(path);
    std::string text;
    if (fullPath.empty()) {
        engine::warn("%s is not found", path.c_str());
        return false;
    }
    if (!engine::FileUtils::readFile(fullPath, text, engine::json::MAX_CONTENT_FILE_BYTES)) {
        engine::warn("%s does not read (missing or too large)", path.c_str());
        return false;
    }
    // The path as given, not the resolved one, is passed on, so warnings and getAudioListFile()
    // show the name the caller used.
    return readAudioList(text, path);
}

bool AudioManager::readAudioList(const std::string& json, const std::string& path) {
    rapidjson::Document document;
    std::string error;
    if (!engine::json::parse(json, document, &error)) {
        engine::warn("%s does not parse: %s", path.c_str(), error.c_str());
        return false;
    }
    if (!document.IsObject()) {
        engine::warn("%s: the root is not an object", path.c_str());
        return false;
    }
    engine::json::WarnScope scope(path);
    // The old tables go only after the text has parsed and its root is known to be an object, so a
    // failed reload keeps the previous list. From here on a bad entry is skipped with a warning
    // and the result is still true.
    _bgmTable.clear();
    _loopTable.clear();
    _seTable.clear();

    const rapidjson::Value& bgm = engine::json::optObject(document, "BGM");
    for (auto it = bgm.MemberBegin(); it != bgm.MemberEnd(); ++it) {
        const std::string name = it->name.GetString();
        const rapidjson::Value& value = it->value;
        if (value.IsString()) {
            _bgmTable[name] = value.GetString();
            continue;
        }
        // The order of the tests matters: value[0] may be read only once the value is known to be
        // an array with at least one element.
        if (!value.IsArray() || value.Empty() || !value[0].IsString()) {
            engine::warn("%s: BGM \"%s\" is neither a file name nor [file, loop start, loop end]", path.c_str(),
                         name.c_str());
            continue;
        }
        BgmLoopParams params;
        // Element 1 is the loop start and element 2 the loop end; further ones are ignored. A
        // missing or non-numeric time stays 0, so ["theme", 12.5] loops from 12.5 s to the end of
        // the file.
        for (rapidjson::SizeType i = 1; i < value.Size() && i <= 2; ++i) {
            if (!value[i].IsNumber()) {
                engine::warn("%s: BGM \"%s\" has a loop time that is not a number", path.c_str(), name.c_str());
                continue;
            }
            (i == 1 ? params.loopStart : params.loopEnd) = static_cast<float>(value[i].GetDouble());
        }
        _bgmTable[name] = value[0].GetString();
        _loopTable[name] = params;
    }

    const rapidjson::Value& se = engine::json::optObject(document, "SE");
    for (auto it = se.MemberBegin(); it != se.MemberEnd(); ++it) {
        if (it->value.IsString()) {
            _seTable[it->name.GetString()] = it->value.GetString();
        } else {
            engine::warn("%s: SE \"%s\" is not a file name", path.c_str(), it->name.GetString());
        }
    }
    // A non-empty path is what makes getFileName() consult the tables, so a list read from text
    // needs one too.
    _audioListFile = path;
    return true;
}

// Maps a logical name through the table of its type, then finds the file. A name that is not in
// the table is taken as a file name itself, so callers may pass either.
std::string AudioManager::getFileName(AudioType type, const std::string& name) const {
    std::string file = name;
    if (!_audioListFile.empty()) {
        const std::map<std::string, std::string>& table = type == BGM ? _bgmTable : _seTable;
        auto it = table.find(name);
        if (it != table.end()) file = it->second;
    }
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    // A dot anywhere counts as an extension: the name is then used exactly as it stands, and a
    // missing file gives an empty string, which the play and preload methods take as nothing to
    // do.
    if (file.find('.') != std::string::npos) return files.isFileExist(file) ? file : std::string();

    std::string extension = ".wav";
    for (const std::string& candidate : extensionsFor(engine::Application::getTargetPlatform())) {
        if (files.isFileExist(file + candidate)) {
            extension = candidate;
            break;
        }
    }
    // On the mobile platforms ".wav" is not in the list, so this is where it is tried. When no
    // file matches, the bare name is returned rather than an empty string, and the callers go on
    // to the engine with it.
    return files.isFileExist(file + extension) ? file + extension : file;
}

// --- music

int AudioManager::playBgm(const std::string& name, float fadeTime, bool loop) {
    return playBgm(name, fadeTime, loop, _bgmVolume);
}

int AudioManager::playBgm(const std::string& name, float fadeTime, bool loop, float volume) {
    const std::string file = getFileName(BGM, name);
    if (file.empty()) return -1;
    // Asking for the track that is already playing leaves it alone: no restart, and the new fade,
    // loop flag and volume are ignored. A paused track does not count as playing and starts again
    // from the beginning.
    if (name == _bgmKey && isPlayingBgm()) return _bgmId;

    if (_bgmId != -1) {
        // The callback is removed before the stop, so that the old track's restart cannot run
        // while it is being replaced.
        AudioEngine::setFinishCallback(_bgmId, nullptr);
        AudioEngine::stop(_bgmId);
        if (!_bgmFile.empty()) AudioEngine::uncache(_bgmFile);
    }

    _fadeTo = volume;
    if (fadeTime != 0.0f) {
        // The fade is only set up here; updateFade() raises the volume from 0 to the target frame
        // by frame.
        _fadeFrom = _fadeCurrent = 0.0f;
        _fadeTime = fadeTime;
        _fadeState = FADE_IN_START;
    } else {
        // This also cancels a fade left over from the previous track, which would otherwise go on
        // changing the new one's volume.
        _fadeCurrent = volume;
        _fadeState = FADE_NONE;
    }

    // Started at the fade's first volume: the update runs only in the next frame, and a frame at
    // full volume before a fade-in is an audible click.
    _bgmId = AudioEngine::play(file, loop, _fadeCurrent);
    _bgmFile = file;
    if (_bgmId != -1 && loop) {
        // A looping track should never end; if the engine says it did, start it over.
        AudioEngine::setFinishCallback(
            _bgmId, [this, name, volume](int id, const std::string&) { restartLoopingBgm(id, name, volume); });
    }
    _bgmKey = name;
    auto loopEntry = _loopTable.find(name);
    // A replay begins at time 0. With the flag still set from last time and a loop start of 10 s,
    // updateLoopSection() would take 0.1 s for a wrap and skip the intro.
    if (loopEntry != _loopTable.end()) loopEntry->second.isPassed = false;
    return _bgmId;
}

void AudioManager::restartLoopingBgm(int finishedId, const std::string& key, float volume) {
    if (finishedId != _bgmId) return;  // a track that is no longer ours
    // The file stays in the cache because the same track is started again on the next line.
    stopBgm(0.0f, false);
    playBgm(key, 0.0f, true, volume);
}

void AudioManager::stopBgm(float fadeTime, bool release) {
    _fadeTo = 0.0f;
    // With no fade the track ends here. Otherwise this call only records the fade, and
    // updateFade() calls back with a time of 0 once the volume is down, passing on the release
    // choice kept in _releaseOnStop.
    if (fadeTime == 0.0f) {
        _fadeCurrent = 0.0f;
        _fadeState = FADE_NONE;
        if (_bgmId != -1) {
            AudioEngine::setFinishCallback(_bgmId, nullptr);
            AudioEngine::stop(_bgmId);
        }
        if (release && !_bgmFile.empty()) AudioEngine::uncache(_bgmFile);
        _bgmId = -1;
        _bgmKey.clear();
        _bgmFile.clear();
        return;
    }
    _fadeState = FADE_OUT_STOP;
    _fadeTime = fadeTime;
    _fadeFrom = _fadeCurrent = _bgmVolume;
    _releaseOnStop = release;
}

// Unlike stopBgm(), this keeps the id, key and file, so resumeBgm() can continue the same track.
// With a fade, the engine's pause comes from updateFade() after the last step.
void AudioManager::pauseBgm(float fadeTime) {
    _fadeTo = 0.0f;
    if (fadeTime == 0.0f) {
        _fadeCurrent = 0.0f;
        _fadeState = FADE_NONE;
        AudioEngine::pause(_bgmId);
        return;
    }
    _fadeState = FADE_OUT_PAUSE;
    _fadeFrom = _fadeCurrent = _bgmVolume;
    _fadeTime = fadeTime;
}

void AudioManager::resumeBgm(float fadeTime) {
    _fadeTo = _bgmVolume;
    if (fadeTime == 0.0f) {
        _fadeCurrent = _bgmVolume;
        _fadeState = FADE_NONE;
    } else {
        _fadeFrom = _fadeCurrent = 0.0f;
        _fadeTime = fadeTime;
        _fadeState = FADE_IN_RESUME;
        // Start silent rather than at the paused volume until the first fade step.
        AudioEngine::setVolume(_bgmId, _fadeCurrent);
    }
    AudioEngine::resume(_bgmId);
}

bool AudioManager::isPlayingBgm() const {
    // The key is tested first, so the engine is not asked when no track is set. A paused track
    // gives false, which also keeps updateLoopSection() idle.
    return !_bgmKey.empty() && AudioEngine::getState(_bgmId) == AudioState::PLAYING;
}

void AudioManager::setBgmVolume(float volume, bool store) {
    AudioEngine::setVolume(_bgmId, volume);
    // Fade steps pass false for store. If they were stored, a fade-out would leave _bgmVolume at 0
    // and the next resume would have nothing to rise to.
    if (store) _bgmVolume = volume;
}

// --- sound effects and voices

void AudioManager::initVolume(float bgm, float se) {
    // Only the stored levels change; a track that is already playing keeps its volume, unlike with
    // setBgmVolume().
    _bgmVolume = bgm;
    _seVolume = se;
}

int AudioManager::playSe(const std::string& name, bool loop) { return playSe(name, loop, _seVolume); }

int AudioManager::playSe(const std::string& name, bool loop, float volume) {
    const std::string file = getFileName(SE, name);
    if (file.empty()) return -1;
    const int id = AudioEngine::play(file, loop, volume);
    if (id != AudioEngine::INVALID_AUDIO_ID) {
        _playedSe.push_back(name);
        // The 10001st name pushes out the first, so the list stays bounded in a long session.
        if (_playedSe.size() > MAX_PLAYED_SE) _playedSe.pop_front();
    }
    return id;
}

void AudioManager::stopSe(int id) { AudioEngine::stop(id); }

// --- the engine's cache

void AudioManager::preloadBgm(const std::string& name) {
    const std::string file = getFileName(BGM, name);
    if (!file.empty()) AudioEngine::preload(file);
}

void AudioManager::preloadSe(const std::string& name) {
    const std::string file = getFileName(SE, name);
    if (!file.empty()) AudioEngine::preload(file);
}

void AudioManager::releaseSe(const std::string& name) {
    // The name is resolved afresh, so it frees what preloadSe() loaded only while the audio list
    // still maps it to the same file.
    const std::string file = getFileName(SE, name);
    if (!file.empty()) AudioEngine::uncache(file);
}

void AudioManager::releaseAll() { AudioEngine::uncacheAll(); }

void AudioManager::endAudioEngine() { AudioEngine::end(); }

bool AudioManager::isMobileDevice() const {
    const engine::TargetPlatform platform = engine::Application::getTargetPlatform();
    return platform == engine::TargetPlatform::ANDROID || platform == engine::TargetPlatform::IPHONE ||
           platform == engine::TargetPlatform::IPAD;
}

// --- the per-frame update

void AudioManager::update(float dt) {
    // The fade goes first: if it ends by stopping or pausing the track, the loop check in the same
    // frame finds nothing playing and does not seek.
    updateFade(dt);
    updateLoopSection();
}

void AudioManager::updateFade(float dt) {
    if (_fadeState == FADE_NONE) return;
    const float seconds = _fadeTime == 0.0f ? SHORTEST_FADE : _fadeTime;
    // The step carries its own sign. Fading from 0.5 to 0 over 1 s with dt 0.25 adds -0.125 a
    // frame and arrives on the fourth.
    _fadeCurrent += dt * (_fadeTo - _fadeFrom) / seconds;
    if (_fadeState == FADE_OUT_STOP || _fadeState == FADE_OUT_PAUSE) {
        if (_fadeCurrent <= _fadeTo + FADE_EPSILON) {
            _fadeCurrent = _fadeFrom = _fadeTo;
            // The kind of fade is copied before the state is cleared, because it still decides
            // between stopping and pausing below.
            const int state = _fadeState;
            _fadeState = FADE_NONE;
            if (state == FADE_OUT_STOP) {
                stopBgm(0.0f, _releaseOnStop);
            } else {
                AudioEngine::pause(_bgmId);
            }
        }
    } else if (_fadeCurrent >= _fadeTo - FADE_EPSILON) {
        _fadeCurrent = _fadeFrom = _fadeTo;
        _fadeState = FADE_NONE;
    }
    setBgmVolume(_fadeCurrent, false);
}

void AudioManager::updateLoopSection() {
    if (!isPlayingBgm()) return;
    auto entry = _loopTable.find(_bgmKey);
    if (entry == _loopTable.end()) return;
    BgmLoopParams& params = entry->second;
    const float time = AudioEngine::getCurrentTime(_bgmId);
    const float duration = AudioEngine::getDuration(_bgmId);
    const float start = params.loopStart;
    // Until the start has been passed, a time before it is just the intro. Once set, the flag
    // stays set through every jump until playBgm() clears it.
    if (!params.isPassed && time > start) params.isPassed = true;
    float end = duration;
    // An end of 0 or one beyond the file falls back to the duration. If the duration is 0 as well,
    // the next line gives up for this frame.
    if (params.loopEnd > 0.0f && params.loopEnd <= duration) end = params.loopEnd;
    if (end <= 0.0f) return;
    // Take a 60 s file with a loop start of 10 s. With no loop end, the engine wraps to 0 and a
    // time of 0.1 is below 9.6, so playback moves to 10. With a loop end of 50 s, reachedEnd makes
    // the same jump at 50.
    const bool wrapped = params.isPassed && time < start - WRAP_MARGIN;
    const bool reachedEnd = end <= duration - END_MARGIN && time >= end;
    if (wrapped || reachedEnd) {
        AudioEngine::pause(_bgmId);
        AudioEngine::setCurrentTime(_bgmId, start);
        AudioEngine::resume(_bgmId);
    }
}
