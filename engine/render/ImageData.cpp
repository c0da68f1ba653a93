// Checking a picture's data against its header.
#include "engine/render/ImageData.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "engine/render/ImageHeader.h"
#include "engine/render/PngDecoder.h"

namespace engine {
namespace {

std::uint32_t be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

const std::uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool isChunkType(const std::uint8_t* type) {
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t c = type[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
};

// Channels of each colour type, 0 for a type PNG does not have, and the bit depths it allows.
const struct {
    int colorType;
    int channels;
    unsigned depths;  // bit N set: depth N allowed
} COLOR_TYPES[] = {
    {0, 1, 1u << 1 | 1u << 2 | 1u << 4 | 1u << 8 | 1u << 16},  // grey
    {2, 3, 1u << 8 | 1u << 16},                                // RGB
    {3, 1, 1u << 1 | 1u << 2 | 1u << 4 | 1u << 8},             // palette
    {4, 2, 1u << 8 | 1u << 16},                                // grey and alpha
    {6, 4, 1u << 8 | 1u << 16},                                // RGBA
};

int channelsOf(const PngHeader& header) {
    for (const auto& type : COLOR_TYPES) {
        if (type.colorType == header.colorType) {
            return header.bitDepth > 0 && header.bitDepth <= 16 && (type.depths >> header.bitDepth & 1u) ? type.channels
                                                                                                          : 0;
        }
    }
    return 0;
}

// The bytes of filtered image data a header's size needs: a filter byte and the packed pixels
// of each row, for each of the seven passes when interlaced.
std::uint64_t filteredBytes(const PngHeader& header, int channels) {
    const std::uint64_t bitsPerPixel = static_cast<std::uint64_t>(channels) * static_cast<std::uint64_t>(header.bitDepth);
    auto rows = [&](std::uint64_t width, std::uint64_t height) -> std::uint64_t {
        if (width == 0 || height == 0) return 0;
        return height * (1 + (width * bitsPerPixel + 7) / 8);
    };
    if (header.interlace == 0) return rows(header.width, header.height);
    // Adam7: each pass's first column and row, and its steps.
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const auto& pass : passes) {
        const std::uint64_t w = header.width > static_cast<std::uint32_t>(pass[0])
                                    ? (header.width - pass[0] + pass[2] - 1) / pass[2]
                                    : 0;
        const std::uint64_t h = header.height > static_cast<std::uint32_t>(pass[1])
                                    ? (header.height - pass[1] + pass[3] - 1) / pass[3]
                                    : 0;
        total += rows(w, h);
    }
    return total;
}

std::string sizeText(const PngHeader& header) {
    return std::to_string(header.width) + " x " + std::to_string(header.height);
}

// Inflates the image data, counting what comes out without keeping it, and compares the count
// with what the header needs.
std::string measureImageData(const std::string& compressed, const PngHeader& header) {
    const int channels = channelsOf(header);
    const std::uint64_t needed = filteredBytes(header, channels);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return std::string();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::vector<Bytef> scratch(64 * 1024);
    std::uint64_t produced = 0;
    int result = Z_OK;
    while (result == Z_OK && produced <= needed) {
        stream.next_out = scratch.data();
        stream.avail_out = static_cast<uInt>(scratch.size());
        result = inflate(&stream, Z_NO_FLUSH);
        produced += scratch.size() - stream.avail_out;
        if (result == Z_BUF_ERROR && stream.avail_in == 0) break;  // the input ran out mid-stream
    }
    const std::string broken = stream.msg ? stream.msg : "a broken stream";
    inflateEnd(&stream);
    if (produced > needed) {
        return "holds more image data than the " + sizeText(header) + " pixels its PNG header gives";
    }
    if (result == Z_STREAM_END || result == Z_BUF_ERROR || result == Z_OK) {
        if (produced < needed) {
            const std::uint64_t rowBytes = needed / (header.height ? header.height : 1);
            const std::string filled = header.interlace == 0 && rowBytes
                                           ? std::to_string(produced / rowBytes) + " of its " +
                                                 std::to_string(header.height) + " rows"
                                           : std::to_string(produced) + " of the " + std::to_string(needed) +
                                                 " bytes of its pixels";
            return "its PNG header gives " + sizeText(header) + " pixels, but its image data fills only " + filled +
                   (result == Z_STREAM_END ? std::string() : std::string(" (the compressed stream is cut short)"));
        }
        if (result != Z_STREAM_END) return "its image data's compressed stream is cut short";
        return std::string();
    }
    return "its image data does not inflate (" + broken + ")";
}

// How far a picture is held to its header.
enum class Depth {
    STRUCTURE,  // the chunks or segments lie inside the file
    CHUNKS,     // and each chunk's CRC and the header's fields are sound
    WHOLE,      // and the image data inflates to the header's size
};

// Walks the chunks from IHDR to IEND. Deeper than the structure, also takes each chunk's CRC,
// reads the header's fields and, for the whole, measures the image data.
std::string pngProblem(const std::uint8_t* data, std::size_t size, Depth depth) {
    const bool thorough = depth != Depth::STRUCTURE;
    std::size_t pos = sizeof PNG_SIGNATURE;
    bool first = true;
    bool sawData = false;
    PngHeader header;
    std::string compressed;
    for (;;) {
        if (pos == size) return "is cut short: it ends before its IEND chunk";
        if (size - pos < 8) return "is cut short: it ends inside a chunk's header";
        const std::uint32_t length = be32(data + pos);
        const std::uint8_t* type = data + pos + 4;
        const std::string name(reinterpret_cast<const char*>(type), 4);
        if (length > 0x7fffffffu || !isChunkType(type)) return "has a broken chunk after byte " + std::to_string(pos);
        if (size - pos - 8 < static_cast<std::size_t>(length) + 4) {
            return "is cut short: its chunk \"" + name + "\" runs past the end of the file";
        }
        const std::uint8_t* body = data + pos + 8;
        if (first && name != "IHDR") return "does not begin with its IHDR chunk";
        if (thorough) {
            const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(length + 4));
            if (crc != be32(body + length)) return "has a broken chunk \"" + name + "\" (its CRC does not match)";
        }
        if (name == "IHDR") {
            if (!first || length != 13) return "has a broken IHDR chunk";
            header.width = be32(body);
            header.height = be32(body + 4);
            header.bitDepth = body[8];
            header.colorType = body[9];
            header.interlace = body[12];
            if (thorough && (channelsOf(header) == 0 || body[10] != 0 || body[11] != 0 || body[12] > 1)) {
                return "has a PNG header of no known pixel format (colour type " + std::to_string(header.colorType) +
                       ", bit depth " + std::to_string(header.bitDepth) + ")";
            }
        } else if (name == "IDAT") {
            sawData = true;
            if (depth == Depth::WHOLE) compressed.append(reinterpret_cast<const char*>(body), length);
        } else if (name == "IEND") {
            if (!sawData) return "holds no image data (no IDAT chunk)";
            return depth == Depth::WHOLE ? measureImageData(compressed, header) : std::string();
        }
        first = false;
        pos += 12 + static_cast<std::size_t>(length);
    }
}

// Walks a JPEG's segments to its end-of-image marker, stepping over each scan's entropy-coded
// data (where a 0xFF byte is always followed by 0x00 or a restart marker).
std::string jpegProblem(const std::uint8_t* data, std::size_t size) {
    const std::string cut = "is cut short: its JPEG data ends before its end-of-image marker";
    std::size_t pos = 2;
    bool sawScan = false;
    while (pos < size) {
        if (data[pos] != 0xff) return "has broken JPEG data after byte " + std::to_string(pos);
        while (pos < size && data[pos] == 0xff) ++pos;  // fill bytes
        if (pos == size) return cut;
        const std::uint8_t marker = data[pos++];
        if (marker == 0xd9) return sawScan ? std::string() : "holds no image data (no scan before its end)";
        if ((marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) continue;
        if (marker == 0x00 || marker == 0xd8) return "has broken JPEG data after byte " + std::to_string(pos - 2);
        if (size - pos < 2) return cut;
        const std::size_t length = static_cast<std::size_t>(data[pos]) << 8 | data[pos + 1];
        if (length < 2) return "has broken JPEG data after byte " + std::to_string(pos - 2);
        if (size - pos < length) return cut;
        pos += length;
        if (marker != 0xda) continue;
        sawScan = true;
        // The scan's data runs to the next marker.
        for (;;) {
            const void* found = std::memchr(data + pos, 0xff, size - pos);
            if (!found) return cut;
            pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - data);
            if (pos + 1 >= size) return cut;
            const std::uint8_t next = data[pos + 1];
            if (next == 0x00 || (next >= 0xd0 && next <= 0xd7)) {
                pos += 2;
                continue;
            }
            if (next == 0xff) {
                ++pos;  // fill before a marker
                continue;
            }
            break;
        }
    }
    return cut;
}

std::string problem(const std::uint8_t* data, std::size_t size, Depth depth) {
    if (!data) return "is empty";
    if (size >= sizeof PNG_SIGNATURE && std::memcmp(data, PNG_SIGNATURE, sizeof PNG_SIGNATURE) == 0) {
        return pngProblem(data, size, depth);
    }
    if (size >= 2 && data[0] == 0xff && data[1] == 0xd8) return jpegProblem(data, size);
    return "is not a PNG or JPEG picture";
}

}  // namespace

bool ImageData::_thoroughLoading = false;

std::string ImageData::structureProblem(const std::uint8_t* data, std::size_t size) {
    return problem(data, size, Depth::STRUCTURE);
}

std::string ImageData::dataProblem(const std::uint8_t* data, std::size_t size) {
    return problem(data, size, Depth::WHOLE);
}

std::string ImageData::decodedDataProblem(const std::uint8_t* data, std::size_t size) {
    return problem(data, size, Depth::CHUNKS);
}

bool ImageData::isProvedSound(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& scratch) {
    // In the order loading takes them (Texture2D::createWithImageData): the size caps, the
    // structure (which the chunks' check covers), the decoder, the data against the header.
    ImageHeader header;
    return size <= ImageHeader::MAX_FILE_BYTES && header.read(data, size) && header.sizeProblem().empty() &&
           std::strcmp(header.format, "PNG") == 0 && pngDecodes(data, size, scratch) &&
           decodedDataProblem(data, size).empty();
}

}  // namespace engine
