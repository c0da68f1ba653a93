// Sound lengths from file headers.
#include "engine/audio/SoundInfo.h"

#include <cctype>
#include <cstring>

#include "engine/files/FileUtils.h"

namespace engine {
namespace {

// Music files are a few megabytes; anything far larger is not one of ours.
constexpr std::size_t MAX_SOUND_FILE_BYTES = 256u * 1024u * 1024u;

std::uint32_t le16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }
std::uint64_t le64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(le32(p)) | (static_cast<std::uint64_t>(le32(p + 4)) << 32);
}

double wavDuration(const std::uint8_t* data, std::size_t size) {
    // "RIFF" size "WAVE", then chunks of id, size and a body padded to an even length.
    std::size_t pos = 12;
    std::uint32_t byteRate = 0;
    while (pos + 8 <= size) {
        const std::uint8_t* chunk = data + pos;
        const std::uint32_t chunkSize = le32(chunk + 4);
        const std::size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || body + 16 > size) return -1.0;
            const std::uint32_t channels = le16(data + body + 2);
            const std::uint32_t sampleRate = le32(data + body + 4);
            const std::uint32_t bits = le16(data + body + 14);
            byteRate = le32(data + body + 8);
            // Some writers leave the byte rate 0; it follows from the other fields.
            if (byteRate == 0) byteRate = sampleRate * channels * ((bits + 7) / 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) return -1.0;  // no "fmt " chunk before the data
            const std::size_t held = size - body;
            const std::size_t bytes = chunkSize < held ? chunkSize : held;
            return static_cast<double>(bytes) / byteRate;
        }
        const std::size_t next = body + static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);
        if (next <= pos) return -1.0;
        pos = next;
    }
    return -1.0;
}

struct OggPage {
    std::uint64_t granule = 0;
    std::uint32_t serial = 0;
    std::size_t headerSize = 0;  // 27 + the segment table
    std::size_t bodySize = 0;
};

// A page header at pos that lies wholly inside the file.
bool readOggPage(const std::uint8_t* data, std::size_t size, std::size_t pos, OggPage& page) {
    if (pos + 27 > size || std::memcmp(data + pos, "OggS", 4) != 0 || data[pos + 4] != 0) return false;
    const std::size_t segments = data[pos + 26];
    if (pos + 27 + segments > size) return false;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += data[pos + 27 + i];
    if (pos + 27 + segments + body > size) return false;
    page.granule = le64(data + pos + 6);
    page.serial = le32(data + pos + 14);
    page.headerSize = 27 + segments;
    page.bodySize = body;
    return true;
}

double oggDuration(const std::uint8_t* data, std::size_t size) {
    OggPage first;
    if (!readOggPage(data, size, 0, first)) return -1.0;
    // The identification header: packet type 1, "vorbis", version, channels, sample rate.
    const std::uint8_t* packet = data + first.headerSize;
    if (first.bodySize < 30 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0) return -1.0;
    const std::uint32_t sampleRate = le32(packet + 12);
    if (sampleRate == 0) return -1.0;
    // The last whole page of this stream that ends a packet carries the total sample count.
    for (std::size_t pos = size - 27 + 1; pos-- > 0;) {
        OggPage page;
        if (data[pos] != 'O' || !readOggPage(data, size, pos, page) || page.serial != first.serial) continue;
        if (page.granule == ~static_cast<std::uint64_t>(0)) continue;  // no packet ends on this page
        return static_cast<double>(page.granule) / sampleRate;
    }
    return -1.0;
}

}  // namespace

double soundDurationFromBytes(const std::uint8_t* data, std::size_t size) {
    if (!data || size < 12) return -1.0;
    if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0) return wavDuration(data, size);
    if (size >= 27 && std::memcmp(data, "OggS", 4) == 0) return oggDuration(data, size);
    return -1.0;
}

double soundDurationOfFile(const std::string& fullPath) {
    std::string bytes;
    if (!FileUtils::readFile(fullPath, bytes, MAX_SOUND_FILE_BYTES)) return -1.0;
    return soundDurationFromBytes(bytes);
}

std::string soundFileProblem(const std::string& fullPath) {
    std::string bytes;
    if (!FileUtils::readFile(fullPath, bytes, MAX_SOUND_FILE_BYTES)) return "cannot be read";
    if (bytes.empty()) return "is empty";
    const std::size_t dot = fullPath.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : fullPath.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((extension == ".ogg" || extension == ".wav") && soundDurationFromBytes(bytes) < 0.0) {
        return "does not decode (not an Ogg Vorbis or WAV sound, or its headers are broken)";
    }
    return std::string();
}

}  // namespace engine
