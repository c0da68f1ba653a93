// The simulated audio backend.
#include "engine/audio/SimulatedAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundInfo.h"
#include "engine/files/FileUtils.h"

namespace engine {

// Keeps a list of tracks whose times are plain numbers moved by update(), with no sound output.
// play() and preload() both go through durationOf(), which measures a file once and remembers its
// length; a track copies that length when it starts. update() compares time with length to wrap
// loops and to report and remove tracks that ended. Tracks that are stopped or uncached vanish
// without being reported.
void SimulatedAudioBackend::close() {
    _tracks.clear();
    _durations.clear();
}

// False means only that there is no such file. duration is then left untouched, and nothing is
// cached, so a file that appears later is found. A cached path is not looked up on disk again.
bool SimulatedAudioBackend::durationOf(const std::string& fullPath, double& duration) {
    auto it = _durations.find(fullPath);
    if (it == _durations.end()) {
        // A file of a format we cannot measure still plays, only without an end.
        if (!FileUtils::isRegularFile(fullPath)) return false;
        it = _durations.emplace(fullPath, soundDurationOfFile(fullPath)).first;
    }
    duration = it->second;
    return true;
}

// A missing file fails before anything is added to _tracks, so a failed play leaves no trace.
bool SimulatedAudioBackend::play(int id, const std::string& fullPath, bool loop, float volume) {
    Track track;
    if (!durationOf(fullPath, track.duration)) return false;
    track.id = id;
    track.fullPath = fullPath;
    track.volume = volume;
    track.loop = loop;
    _tracks.push_back(track);
    return true;
}

SimulatedAudioBackend::Track* SimulatedAudioBackend::find(int id) {
    for (Track& track : _tracks) {
        if (track.id == id) return &track;
    }
    return nullptr;
}

const SimulatedAudioBackend::Track* SimulatedAudioBackend::find(int id) const {
    return const_cast<SimulatedAudioBackend*>(this)->find(id);
}

void SimulatedAudioBackend::stop(int id) {
    _tracks.erase(std::remove_if(_tracks.begin(), _tracks.end(), [id](const Track& t) { return t.id == id; }),
                  _tracks.end());
}

void SimulatedAudioBackend::pause(int id) {
    if (Track* track = find(id)) track->paused = true;
}

void SimulatedAudioBackend::resume(int id) {
    if (Track* track = find(id)) track->paused = false;
}

void SimulatedAudioBackend::setVolume(int id, float volume) {
    if (Track* track = find(id)) track->volume = volume;
}

float SimulatedAudioBackend::getVolume(int id) const {
    const Track* track = find(id);
    return track ? track->volume : 0.0f;
}

float SimulatedAudioBackend::getCurrentTime(int id) const {
    const Track* track = find(id);
    return track ? static_cast<float>(track->time) : 0.0f;
}

bool SimulatedAudioBackend::setCurrentTime(int id, float seconds) {
    Track* track = find(id);
    // The negated comparison also rejects NaN, which would otherwise stick in the track's time.
    if (!track || !(seconds >= 0.0f)) return false;
    // Seeking exactly to the end is allowed; the next update() then ends or wraps the track. With
    // an unknown length there is no upper limit.
    if (track->duration >= 0.0 && seconds > track->duration) return false;
    track->time = seconds;
    return true;
}

float SimulatedAudioBackend::getDuration(int id) const {
    const Track* track = find(id);
    return track ? static_cast<float>(track->duration) : -1.0f;
}

AudioState SimulatedAudioBackend::getState(int id) const {
    const Track* track = find(id);
    if (!track) return AudioState::NONE;
    return track->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

bool SimulatedAudioBackend::preload(const std::string& fullPath) {
    double duration = 0.0;
    return durationOf(fullPath, duration);
}

// Forgetting the length makes the next play() or preload() measure the file afresh.
void SimulatedAudioBackend::uncache(const std::string& fullPath) {
    _tracks.erase(
        std::remove_if(_tracks.begin(), _tracks.end(), [&fullPath](const Track& t) { return t.fullPath == fullPath; }),
        _tracks.end());
    _durations.erase(fullPath);
}

// Tracks and cached lengths are all this backend holds, so emptying the cache and closing are the
// same work.
void SimulatedAudioBackend::uncacheAll() { close(); }

void SimulatedAudioBackend::update(float dt, std::vector<int>& finished) {
    for (auto it = _tracks.begin(); it != _tracks.end();) {
        Track& track = *it;
        if (track.paused) {
            ++it;
            continue;
        }
        // A zero or negative dt leaves the time alone, but the end test below still runs.
        if (dt > 0.0f) track.time += dt;
        if (track.duration >= 0.0 && track.time >= track.duration) {
            if (track.loop && track.duration > 0.0) {
                // Keeps the overshoot so loops stay in time: 2.9 + 0.2 in a 3 second track gives
                // 0.1, not 0. A dt longer than several passes also lands at the right place.
                track.time = std::fmod(track.time, track.duration);
            } else if (!track.loop) {
                // The id is saved before erase(), which makes the track reference invalid.
                finished.push_back(track.id);
                it = _tracks.erase(it);
                continue;
            } else {
                track.time = 0.0;  // a looping track of no length stays at its start
            }
        }
        ++it;
    }
}

std::vector<AudioTrackInfo> SimulatedAudioBackend::listTracks() const {
    std::vector<AudioTrackInfo> out;
    out.reserve(_tracks.size());
    for (const Track& track : _tracks) {
        AudioTrackInfo info;
        info.id = track.id;
        info.fullPath = track.fullPath;
        info.time = static_cast<float>(track.time);
        info.duration = static_cast<float>(track.duration);
        info.volume = track.volume;
        info.loop = track.loop;
        info.state = track.paused ? AudioState::PAUSED : AudioState::PLAYING;
        out.push_back(info);
    }
    return out;
}

}  // namespace engine
