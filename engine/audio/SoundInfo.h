// Reading a sound file's length from its headers: RIFF WAVE and Ogg Vorbis.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Seconds of sound in the file's bytes, or a negative value when the format is not one of ours
// or its headers are broken. A WAV counts the data it really holds (a truncated file is shorter
// than its header claims); an Ogg Vorbis stream's length is its last page's granule position
// over the identification header's sample rate.
double soundDurationFromBytes(const std::uint8_t* data, std::size_t size);
inline double soundDurationFromBytes(const std::string& bytes) {
    return soundDurationFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The same for a file on disk (a full path); negative when it cannot be read.
double soundDurationOfFile(const std::string& fullPath);

// "" when the sound file at a full path may be played, otherwise why not: it is empty or cannot
// be read, or it is named ".ogg" or ".wav" and its headers are not those of an Ogg Vorbis or WAV
// sound. Formats we do not read ourselves (".mp3", ".m4a", ".caf") are left to the player.
std::string soundFileProblem(const std::string& fullPath);

}  // namespace engine
