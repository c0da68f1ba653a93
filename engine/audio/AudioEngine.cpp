// The audio engine: ids, finish call-backs and the choice of backend.
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SoundInfo.h"
#include "engine/audio/SimulatedAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

struct TrackRecord {
    std::string file;
    AudioEngine::FinishCallback onFinish;
    bool pausedByAll = false;
};

struct AudioEngineState {
    AudioBackendType type = AudioBackendType::SIMULATED;
    std::unique_ptr<AudioBackend> backend;
    std::map<int, TrackRecord> records;  // the live tracks
    int nextId = 0;
    std::map<std::string, std::string> fileProblems;  // full path → why it is not played, "" when fine
};

AudioEngineState& state() {
    // Never destroyed: the device is closed by end(), not by the order of static destructors.
    static AudioEngineState* engineState = new AudioEngineState();
    return *engineState;
}

std::unique_ptr<AudioBackend> openBackend(AudioBackendType& type) {
    if (type == AudioBackendType::MIXER) {
        auto mixer = std::make_unique<MixerAudioBackend>();
        if (mixer->open()) return mixer;
        log("audio: playing silently instead");
        type = AudioBackendType::SIMULATED;
    }
    auto simulated = std::make_unique<SimulatedAudioBackend>();
    simulated->open();
    return simulated;
}

AudioBackend& backend() {
    AudioEngineState& s = state();
    if (!s.backend) s.backend = openBackend(s.type);
    return *s.backend;
}

void scheduleEngineUpdate() {
    // The director clears the scheduler when it is reset (tests do so between cases): register
    // again whenever a track starts rather than once for the life of the process.
    Scheduler* scheduler = Director::getInstance().getScheduler();
    if (!scheduler->hasUpdate(&state())) {
        scheduler->scheduleUpdate(&state(), AudioEngine::UPDATE_PRIORITY, false,
                                  [](float dt) { AudioEngine::update(dt); });
    }
}

// Forgets the records of tracks the backend dropped on its own (uncached with their file).
void pruneRecords() {
    AudioEngineState& s = state();
    for (auto it = s.records.begin(); it != s.records.end();) {
        it = backend().getState(it->first) == AudioState::NONE ? s.records.erase(it) : std::next(it);
    }
}

TrackRecord* record(int id) {
    auto it = state().records.find(id);
    return it == state().records.end() ? nullptr : &it->second;
}

// A file that is empty or does not decode is a content fault, said once when it is first loaded;
// it is then never handed to the backend (which would report a silent track as playing).
bool isPlayable(const std::string& file, const std::string& fullPath) {
    auto& problems = state().fileProblems;
    auto it = problems.find(fullPath);
    if (it == problems.end()) {
        it = problems.emplace(fullPath, soundFileProblem(fullPath)).first;
        if (!it->second.empty()) warn("sound file \"%s\" %s; it is not played", file.c_str(), it->second.c_str());
    }
    return it->second.empty();
}

}  // namespace

bool AudioEngine::start(AudioBackendType type) {
    AudioEngineState& s = state();
    if (s.backend && s.type == type) return true;
    if (s.backend) end();
    s.type = type;
    backend();
    return s.type == type;
}

AudioBackendType AudioEngine::getBackendType() {
    backend();
    return state().type;
}

int AudioEngine::play(const std::string& file, bool loop, float volume) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(file);
    if (fullPath.empty()) {
        warn("sound file \"%s\" is not found", file.c_str());
        return INVALID_AUDIO_ID;
    }
    if (!isPlayable(file, fullPath)) return INVALID_AUDIO_ID;
    AudioEngineState& s = state();
    const int id = s.nextId;
    if (!backend().play(id, fullPath, loop, std::clamp(volume, 0.0f, 1.0f))) return INVALID_AUDIO_ID;
    s.nextId = s.nextId == INT_MAX ? 0 : s.nextId + 1;
    s.records[id].file = file;
    scheduleEngineUpdate();
    return id;
}

void AudioEngine::stop(int id) {
    if (!record(id)) return;
    backend().stop(id);
    state().records.erase(id);
}

void AudioEngine::stopAll() {
    AudioEngineState& s = state();
    for (const auto& entry : s.records) backend().stop(entry.first);
    s.records.clear();
}

void AudioEngine::pause(int id) {
    TrackRecord* track = record(id);
    if (!track) return;
    track->pausedByAll = false;
    backend().pause(id);
}

void AudioEngine::resume(int id) {
    TrackRecord* track = record(id);
    if (!track) return;
    track->pausedByAll = false;
    backend().resume(id);
}

void AudioEngine::pauseAll() {
    for (auto& entry : state().records) {
        if (backend().getState(entry.first) != AudioState::PLAYING) continue;
        backend().pause(entry.first);
        entry.second.pausedByAll = true;
    }
}

void AudioEngine::resumeAll() {
    for (auto& entry : state().records) {
        if (!entry.second.pausedByAll) continue;
        entry.second.pausedByAll = false;
        backend().resume(entry.first);
    }
}

void AudioEngine::setVolume(int id, float volume) {
    if (record(id)) backend().setVolume(id, std::clamp(volume, 0.0f, 1.0f));
}

float AudioEngine::getVolume(int id) { return record(id) ? backend().getVolume(id) : 0.0f; }

float AudioEngine::getCurrentTime(int id) { return record(id) ? backend().getCurrentTime(id) : 0.0f; }

bool AudioEngine::setCurrentTime(int id, float seconds) {
    return record(id) ? backend().setCurrentTime(id, seconds) : false;
}

float AudioEngine::getDuration(int id) { return record(id) ? backend().getDuration(id) : -1.0f; }

AudioState AudioEngine::getState(int id) { return record(id) ? backend().getState(id) : AudioState::NONE; }

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (TrackRecord* track = record(id)) track->onFinish = std::move(callback);
}

void AudioEngine::preload(const std::string& file, PreloadCallback callback) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(file);
    bool ok = false;
    if (fullPath.empty()) {
        warn("sound file \"%s\" is not found", file.c_str());
    } else if (isPlayable(file, fullPath)) {
        ok = backend().preload(fullPath);
    }
    if (callback) callback(ok);
}

void AudioEngine::uncache(const std::string& file) {
    const std::string fullPath = FileUtils::getInstance().fullPathForFilename(file);
    if (fullPath.empty()) return;
    state().fileProblems.erase(fullPath);  // a file replaced since is judged again
    backend().uncache(fullPath);
    pruneRecords();
}

void AudioEngine::uncacheAll() {
    state().fileProblems.clear();
    backend().uncacheAll();
    pruneRecords();
}

void AudioEngine::end() {
    AudioEngineState& s = state();
    if (s.backend) s.backend->close();
    s.backend.reset();
    s.records.clear();
    Director::getInstance().getScheduler()->unscheduleUpdate(&s);
}

void AudioEngine::update(float dt) {
    AudioEngineState& s = state();
    if (!s.backend) return;
    std::vector<int> finished;
    s.backend->update(dt, finished);
    for (int id : finished) {
        auto it = s.records.find(id);
        if (it == s.records.end()) continue;
        TrackRecord ended = std::move(it->second);
        s.records.erase(it);
        // The call-back may start or stop tracks; it owns its copy of the record meanwhile.
        if (ended.onFinish) ended.onFinish(id, ended.file);
    }
}

std::vector<AudioTrackInfo> AudioEngine::getTracks() {
    std::vector<AudioTrackInfo> tracks = backend().listTracks();
    for (AudioTrackInfo& track : tracks) {
        if (const TrackRecord* r = record(track.id)) track.file = r->file;
    }
    return tracks;
}

}  // namespace engine
