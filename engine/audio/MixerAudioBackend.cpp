// The SDL_mixer audio backend.
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundInfo.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Plays tracks through SDL_mixer functions that are looked up at run time. play() sends a long
// file to the one music stream when that is free and anything else to a mixing channel, then
// records it in _tracks, which the other calls search by id. Loaded sounds stay in maps by full
// path until they are uncached or the backend closes. update() polls for tracks that ended and
// hands back their ids, along with those in _ended, whose stream or channel a newer track took
// first. open() has to succeed before anything plays, because the functions are reached through
// mix().
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// SDL_mixer is opened with the first sound device, not linked: a run without sound (headless, the
// tests on the simulated backend) never maps it nor the dozen codec and synthesiser libraries it
// pulls in, which would cost every such process start several milliseconds. The header gives
// the functions' types; the library lives for the rest of the process once it is open.
#if defined(_WIN32)
const char* const MIXER_LIBRARIES[] = {"SDL2_mixer.dll"};
#elif defined(__APPLE__)
const char* const MIXER_LIBRARIES[] = {"libSDL2_mixer-2.0.0.dylib", "libSDL2_mixer.dylib"};
#else
// Tried in order. The versioned name comes first because the plain one is usually installed only
// with the development files.
const char* const MIXER_LIBRARIES[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
#endif

// decltype takes each pointer's exact signature from the header without evaluating the name, so no
// link-time reference arises. A function added here also needs its bind() in bindAll().
struct Mixer {
    decltype(&::Mix_Init) init = nullptr;
    decltype(&::Mix_Quit) quit = nullptr;
    decltype(&::Mix_OpenAudio) openAudio = nullptr;
    decltype(&::Mix_CloseAudio) closeAudio = nullptr;
    decltype(&::Mix_QuerySpec) querySpec = nullptr;
    decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&::Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&::Mix_LoadMUS) loadMus = nullptr;
    decltype(&::Mix_FreeChunk) freeChunk = nullptr;
    decltype(&::Mix_FreeMusic) freeMusic = nullptr;
    decltype(&::Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&::Mix_PlayMusic) playMusic = nullptr;
    decltype(&::Mix_HaltChannel) haltChannel = nullptr;
    decltype(&::Mix_HaltMusic) haltMusic = nullptr;
    decltype(&::Mix_Pause) pause = nullptr;
    decltype(&::Mix_Resume) resume = nullptr;
    decltype(&::Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&::Mix_Playing) playing = nullptr;
    decltype(&::Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&::Mix_Volume) volume = nullptr;
    decltype(&::Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&::Mix_MusicDuration) musicDuration = nullptr;
    decltype(&::Mix_GetMusicPosition) getMusicPosition = nullptr;
    decltype(&::Mix_SetMusicPosition) setMusicPosition = nullptr;
};

// F is deduced from the member passed in, so the untyped address gets the right signature. A
// missing function leaves out null and gives false.
template <class F>
bool bind(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    return out != nullptr;
}

// Stops at the first missing function, leaving m partly filled, so m may be used only after this
// returned true.
bool bindAll(void* library, Mixer& m) {
    return bind(library, "Mix_Init", m.init) && bind(library, "Mix_Quit", m.quit) &&
           bind(library, "Mix_OpenAudio", m.openAudio) && bind(library, "Mix_CloseAudio", m.closeAudio) &&
           bind(library, "Mix_QuerySpec", m.querySpec) && bind(library, "Mix_AllocateChannels", m.allocateChannels) &&
           bind(library, "Mix_LoadWAV_RW", m.loadWavRw) && bind(library, "Mix_LoadMUS", m.loadMus) &&
           bind(library, "Mix_FreeChunk", m.freeChunk) && bind(library, "Mix_FreeMusic", m.freeMusic) &&
           bind(library, "Mix_PlayChannelTimed", m.playChannelTimed) && bind(library, "Mix_PlayMusic", m.playMusic) &&
           bind(library, "Mix_HaltChannel", m.haltChannel) && bind(library, "Mix_HaltMusic", m.haltMusic) &&
           bind(library, "Mix_Pause", m.pause) && bind(library, "Mix_Resume", m.resume) &&
           bind(library, "Mix_PauseMusic", m.pauseMusic) && bind(library, "Mix_ResumeMusic", m.resumeMusic) &&
           bind(library, "Mix_Playing", m.playing) && bind(library, "Mix_PlayingMusic", m.playingMusic) &&
           bind(library, "Mix_Volume", m.volume) && bind(library, "Mix_VolumeMusic", m.volumeMusic) &&
           bind(library, "Mix_MusicDuration", m.musicDuration) &&
           bind(library, "Mix_GetMusicPosition", m.getMusicPosition) &&
           bind(library, "Mix_SetMusicPosition", m.setMusicPosition);
}

// The library's functions, or null (with the reason logged once) when it is not installed or
// lacks one of them; then there is no real sound and the engine simulates it.
const Mixer* mixer() {
    // The initialiser runs once per process and a null result is kept too: after a failed load,
    // later open() calls fail at once without searching again.
    static const Mixer* loaded = []() -> const Mixer* {
        static Mixer functions;
        for (const char* name : MIXER_LIBRARIES) {
            void* library = SDL_LoadObject(name);
            if (!library) continue;
            if (bindAll(library, functions)) return &functions;
            // Pointers already bound from this library dangle from here on. They are not handed
            // out: a later name that succeeds binds every member anew, and otherwise the result is
            // null.
            SDL_UnloadObject(library);
        }
        log("audio: SDL_mixer does not load (%s)", SDL_GetError());
        return nullptr;
    }();
    return loaded;
}

// Every call below runs only on an open backend, so after mixer() gave the functions.
const Mixer& mix() { return *mixer(); }

}  // namespace

bool MixerAudioBackend::open() {
    if (_open) return true;
    if (!mixer()) return false;
    // If other code already started SDL audio, the flag stays false and close() leaves the
    // subsystem running for it.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: no sound device (%s)", SDL_GetError());
            return false;
        }
        _startedAudioSubsystem = true;
    }
    // Formats missing from this build of SDL_mixer simply fail to load later.
    mix().init(MIX_INIT_OGG | MIX_INIT_MP3);
    // Asks for 44100 Hz stereo with a buffer of 1024 sample frames, about 23 ms of sound. On
    // failure the steps above are undone in reverse, so open() can be tried again.
    if (mix().openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: the sound device did not open (%s)", SDL_GetError());
        mix().quit();
        if (_startedAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _startedAudioSubsystem = false;
        return false;
    }
    Uint16 format = 0;
    int channels = 0;
    // The byte rate comes from what was really opened, as chunks are converted to that format. For
    // example, 44100 Hz, 2 channels and 16 bits give 44100 * 2 * 2 = 176400 bytes per second.
    mix().querySpec(&_frequency, &format, &channels);
    _bytesPerSecond = _frequency * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    mix().allocateChannels(CHANNELS);
    _open = true;
    return true;
}

// Playback halts before the sounds are freed, and they are freed while the device is still open.
// _open turns false last, which makes a second call, such as the destructor's, do nothing.
void MixerAudioBackend::close() {
    if (!_open) return;
    mix().haltMusic();
    mix().haltChannel(-1);
    _tracks.clear();
    _ended.clear();
    uncacheAll();
    _durations.clear();
    mix().closeAudio();
    mix().quit();
    if (_startedAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _startedAudioSubsystem = false;
    _open = false;
}

// An unknown (negative) length is cached like any other, so the file's headers are read once until
// close().
double MixerAudioBackend::headerDuration(const std::string& fullPath) {
    auto it = _durations.find(fullPath);
    if (it == _durations.end()) it = _durations.emplace(fullPath, soundDurationOfFile(fullPath)).first;
    return it->second;
}

bool MixerAudioBackend::isLong(const std::string& fullPath) {
    const double seconds = headerDuration(fullPath);
    return seconds < 0.0 || seconds >= LONG_TRACK_SECONDS;
}

// The map owns the chunk and callers only borrow it; uncache() and uncacheAll() free it. A failed
// load is not stored, so the next call tries the file again.
Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& fullPath) {
    auto it = _chunks.find(fullPath);
    if (it != _chunks.end()) return it->second;
    // The final 1 makes SDL_mixer close the file handle itself.
    Mix_Chunk* chunk = mix().loadWavRw(SDL_RWFromFile(fullPath.c_str(), "rb"), 1);
    if (!chunk) {
        warn("audio: %s does not decode (%s)", fullPath.c_str(), SDL_GetError());
        return nullptr;
    }
    _chunks.emplace(fullPath, chunk);
    return chunk;
}

Mix_Music* MixerAudioBackend::musicFor(const std::string& fullPath) {
    auto it = _music.find(fullPath);
    if (it != _music.end()) return it->second;
    Mix_Music* music = mix().loadMus(fullPath.c_str());
    if (!music) {
        warn("audio: %s does not decode (%s)", fullPath.c_str(), SDL_GetError());
        return nullptr;
    }
    _music.emplace(fullPath, music);
    return music;
}

// Not a plain query: a music track that has ended is moved to _ended and the stream counts as
// free. Say track 5 ended and track 6 starts before the next update: left in _tracks, 5 would seem
// to play on, since playingMusic() would then answer for 6.
bool MixerAudioBackend::musicStreamBusy() {
    auto it = std::find_if(_tracks.begin(), _tracks.end(), [](const Track& t) { return t.music; });
    if (it == _tracks.end()) return false;
    if (it->paused || mix().playingMusic()) return true;
    // It ended since the last frame: report it with the next update and take the stream.
    _ended.push_back(it->id);
    _tracks.erase(it);
    return false;
}

// A chunk holds samples already in the device format, so its byte length gives its time: 352800
// bytes at 176400 per second last 2 seconds. Gives -1 when the rate is not known.
double MixerAudioBackend::chunkSeconds(const Mix_Chunk* chunk) const {
    return _bytesPerSecond > 0 ? static_cast<double>(chunk->alen) / _bytesPerSecond : -1.0;
}

bool MixerAudioBackend::play(int id, const std::string& fullPath, bool loop, float volume) {
    if (!_open) return false;
    Track track;
    track.id = id;
    track.fullPath = fullPath;
    track.loop = loop;
    track.volume = volume;
    // The length is tested first, so a short file does not touch the music stream. A long file
    // that finds the stream taken is decoded whole in the branch below.
    if (isLong(fullPath) && !musicStreamBusy()) {
        Mix_Music* music = musicFor(fullPath);
        if (!music) return false;
        mix().volumeMusic(mixerVolume(volume));
        // A play count of 1 means once in every SDL_mixer 2 release (0 did too in some).
        if (mix().playMusic(music, loop ? -1 : 1) != 0) return false;
        track.music = true;
        const double seconds = mix().musicDuration(music);
        // Falls back to the length from the headers when SDL_mixer cannot tell the stream's own.
        track.duration = seconds >= 0.0 ? seconds : headerDuration(fullPath);
    } else {
        Mix_Chunk* chunk = chunkFor(fullPath);
        if (!chunk) return false;
        // The first -1 picks any free channel and the last sets no time limit. The loop argument
        // counts repeats after the first pass, so 0 plays once, unlike the play count for music
        // above.
        const int channel = mix().playChannelTimed(-1, chunk, loop ? -1 : 0, -1);
        if (channel < 0) return false;  // every channel is busy
        mix().volume(channel, mixerVolume(volume));
        // A channel that ended since the last frame may be handed out again at once.
        for (auto it = _tracks.begin(); it != _tracks.end();) {
            if (!it->music && it->channel == channel) {
                _ended.push_back(it->id);
                it = _tracks.erase(it);
            } else {
                ++it;
            }
        }
        track.channel = channel;
        track.duration = chunkSeconds(chunk);
    }
    _tracks.push_back(track);
    return true;
}

// The pointer is good only until _tracks next gains or loses an entry.
MixerAudioBackend::Track* MixerAudioBackend::find(int id) {
    for (Track& track : _tracks) {
        if (track.id == id) return &track;
    }
    return nullptr;
}

// Casting const away is sound here because the other overload changes nothing; the result becomes
// const again on return.
const MixerAudioBackend::Track* MixerAudioBackend::find(int id) const {
    return const_cast<MixerAudioBackend*>(this)->find(id);
}

// Silences the track but leaves it in _tracks. Callers remove it themselves, before update() could
// take the silence for a natural end.
void MixerAudioBackend::halt(const Track& track) {
    if (track.music) {
        mix().haltMusic();
    } else {
        mix().haltChannel(track.channel);
    }
}

void MixerAudioBackend::stop(int id) {
    auto it = std::find_if(_tracks.begin(), _tracks.end(), [id](const Track& t) { return t.id == id; });
    if (it == _tracks.end()) return;
    halt(*it);
    _tracks.erase(it);
}

// The flag is needed beside the SDL_mixer call: update() and musicStreamBusy() read it to keep a
// paused track alive and in possession of its stream.
void MixerAudioBackend::pause(int id) {
    Track* track = find(id);
    if (!track || track->paused) return;
    track->paused = true;
    if (track->music) {
        mix().pauseMusic();
    } else {
        mix().pause(track->channel);
    }
}

void MixerAudioBackend::resume(int id) {
    Track* track = find(id);
    if (!track || !track->paused) return;
    track->paused = false;
    if (track->music) {
        mix().resumeMusic();
    } else {
        mix().resume(track->channel);
    }
}

// The volume is stored as given, so getVolume() returns the same number; only the value sent to
// SDL_mixer is clamped and rounded, 0.5 becoming 64 of 128.
void MixerAudioBackend::setVolume(int id, float volume) {
    Track* track = find(id);
    if (!track) return;
    track->volume = volume;
    if (track->music) {
        mix().volumeMusic(mixerVolume(volume));
    } else {
        mix().volume(track->channel, mixerVolume(volume));
    }
}

float MixerAudioBackend::getVolume(int id) const {
    const Track* track = find(id);
    return track ? track->volume : 0.0f;
}

// Music reports the stream's real position. Channels, and music whose position SDL_mixer cannot
// tell (negative), use the time that update() adds up.
float MixerAudioBackend::getCurrentTime(int id) const {
    const Track* track = find(id);
    if (!track) return 0.0f;
    if (track->music) {
        auto it = _music.find(track->fullPath);
        const double position = it != _music.end() ? mix().getMusicPosition(it->second) : -1.0;
        if (position >= 0.0) return static_cast<float>(position);
    }
    return static_cast<float>(track->elapsed);
}

bool MixerAudioBackend::setCurrentTime(int id, float seconds) {
    // Writing the test as !(seconds >= 0) also turns away NaN, which seconds < 0 would let
    // through.
    Track* track = find(id);
    // Mixing channels cannot seek; only the music stream can.
    if (!track || !track->music || !(seconds >= 0.0f)) return false;
    if (mix().setMusicPosition(seconds) != 0) return false;
    // Keeps the fallback time of getCurrentTime() in step with the stream.
    track->elapsed = seconds;
    return true;
}

float MixerAudioBackend::getDuration(int id) const {
    const Track* track = find(id);
    return track ? static_cast<float>(track->duration) : -1.0f;
}

AudioState MixerAudioBackend::getState(int id) const {
    const Track* track = find(id);
    if (!track) return AudioState::NONE;
    return track->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

// Loads into the map that play() looks in first for a file of this length. A long file started
// while the stream is taken is still decoded as a chunk at that moment.
bool MixerAudioBackend::preload(const std::string& fullPath) {
    if (!_open) return false;
    return isLong(fullPath) ? musicFor(fullPath) != nullptr : chunkFor(fullPath) != nullptr;
}

// Tracks using the file are halted and dropped first, since the mixer must not read sound data
// that has been freed. They are not reported as finished.
void MixerAudioBackend::uncache(const std::string& fullPath) {
    for (auto it = _tracks.begin(); it != _tracks.end();) {
        if (it->fullPath == fullPath) {
            halt(*it);
            it = _tracks.erase(it);
        } else {
            ++it;
        }
    }
    auto chunk = _chunks.find(fullPath);
    if (chunk != _chunks.end()) {
        mix().freeChunk(chunk->second);
        _chunks.erase(chunk);
    }
    auto music = _music.find(fullPath);
    if (music != _music.end()) {
        mix().freeMusic(music->second);
        _music.erase(music);
    }
}

// Same order as uncache(): halt, then free. The measured lengths stay; close() clears those.
void MixerAudioBackend::uncacheAll() {
    for (const Track& track : _tracks) halt(track);
    _tracks.clear();
    for (auto& entry : _chunks) mix().freeChunk(entry.second);
    for (auto& entry : _music) mix().freeMusic(entry.second);
    _chunks.clear();
    _music.clear();
}

// Ids are appended to finished, so what the caller already has there is kept. Tracks replaced
// since the last frame come first.
void MixerAudioBackend::update(float dt, std::vector<int>& finished) {
    finished.insert(finished.end(), _ended.begin(), _ended.end());
    _ended.clear();
    for (auto it = _tracks.begin(); it != _tracks.end();) {
        Track& track = *it;
        // A paused track is neither advanced nor tested for its end.
        if (track.paused) {
            ++it;
            continue;
        }
        const bool playing = track.music ? mix().playingMusic() != 0 : mix().playing(track.channel) != 0;
        if (!playing) {
            finished.push_back(track.id);
            // erase() returns the next track, so this path must not step the iterator as well.
            it = _tracks.erase(it);
            continue;
        }
        track.elapsed += dt;
        // Folds the time back into one pass: with a 1.5 second loop, 1.4 + 0.2 = 1.6 becomes 0.1.
        // The check for a positive length keeps fmod from dividing by zero and lets an unknown
        // length count on.
        if (track.loop && track.duration > 0.0) track.elapsed = std::fmod(track.elapsed, track.duration);
        ++it;
    }
}

std::vector<AudioTrackInfo> MixerAudioBackend::listTracks() const {
    std::vector<AudioTrackInfo> out;
    for (const Track& track : _tracks) {
        AudioTrackInfo info;
        info.id = track.id;
        info.fullPath = track.fullPath;
        // Goes through getCurrentTime() so that music shows the stream's position instead of the
        // added-up time.
        info.time = getCurrentTime(track.id);
        info.duration = static_cast<float>(track.duration);
        info.volume = track.volume;
        info.loop = track.loop;
        info.state = track.paused ? AudioState::PAUSED : AudioState::PLAYING;
        out.push_back(info);
    }
    return out;
}

}  // namespace engine
