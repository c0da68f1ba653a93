// Reading picture headers: PNG's IHDR chunk and JPEG's start-of-frame segment.
#include "engine/render/ImageHeader.h"

#include <cstring>

namespace engine {
namespace {

std::uint32_t be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}
unsigned be16(const std::uint8_t* p) { return static_cast<unsigned>(p[0]) << 8 | p[1]; }

bool readPng(const std::uint8_t* data, std::size_t size, ImageHeader& out) {
    static const std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, then IHDR first: length 13, "IHDR", width, height (big-endian).
    if (size < 24 || std::memcmp(data, SIGNATURE, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    const std::uint32_t width = be32(data + 16);
    const std::uint32_t height = be32(data + 20);
    if (width > 0x7fffffffu || height > 0x7fffffffu) return false;
    out.format = "PNG";
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    return true;
}

// Start-of-frame markers: baseline, extended, progressive and lossless, Huffman or arithmetic;
// C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) are not frames.
bool isFrameMarker(std::uint8_t marker) {
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool readJpeg(const std::uint8_t* data, std::size_t size, ImageHeader& out) {
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8) return false;
    std::size_t pos = 2;
    while (pos + 4 <= size) {
        if (data[pos] != 0xff) return false;
        const std::uint8_t marker = data[pos + 1];
        if (marker == 0xff) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda) return false;  // the end, or scan data, before any frame
        if ((marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {  // markers without a length
            pos += 2;
            continue;
        }
        const unsigned length = be16(data + pos + 2);
        if (length < 2) return false;
        if (isFrameMarker(marker)) {
            // length, precision, height, width
            if (length < 7 || pos + 9 > size) return false;
            out.format = "JPEG";
            out.height = static_cast<int>(be16(data + pos + 5));
            out.width = static_cast<int>(be16(data + pos + 7));
            return true;
        }
        pos += 2 + length;
    }
    return false;
}

}  // namespace

bool ImageHeader::read(const std::uint8_t* data, std::size_t size) {
    if (!data) return false;
    return readPng(data, size, *this) || readJpeg(data, size, *this);
}

std::string ImageHeader::sizeProblem() const {
    if (width <= 0 || height <= 0) {
        return "is not decoded: its " + std::string(format) + " header gives a size of " + std::to_string(width) +
               " x " + std::to_string(height);
    }
    if (width > MAX_SIDE || height > MAX_SIDE ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u > MAX_DECODED_BYTES) {
        return "is not decoded: its " + std::string(format) + " header claims " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels, more than the " + std::to_string(MAX_SIDE) + " x " +
               std::to_string(MAX_SIDE) + " the game draws";
    }
    return std::string();
}

}  // namespace engine
