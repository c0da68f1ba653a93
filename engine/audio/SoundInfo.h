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

}  // namespace engine
