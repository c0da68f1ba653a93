// PNG: chunks, one inflate of the whole image data, the rows' filters undone in place, then RGBA.
#include "engine/render/PngDecoder.h"

#include <SDL.h>
#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/ImageHeader.h"

namespace engine {
namespace {

// Bytes past the last row that the filters may read (never write): a pixel is read four bytes at a time.
constexpr std::size_t ROW_SLACK = 4;

constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t readU32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool isChunk(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int channels = 0;  // bytes a pixel at 8 bits a channel
    std::uint8_t colourType = 0;
};

// Colour types at 8 bits: grey 0, RGB 2, palette 3, grey and alpha 4, RGBA 6.
int channelsOf(std::uint8_t colourType) {
    switch (colourType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        default: return 0;
    }
}

std::uint8_t paethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

#if defined(__SSE2__)
// A pixel in a vector: four bytes are read whatever its size (the rows have room after them,
// see ROW_SLACK), and the lanes past it are never stored.
__m128i load(const std::uint8_t* p) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(static_cast<int>(v));
}

// A pixel of BYTES (3 or 4) bytes out of a vector; the size is a constant so that the copy
// compiles to plain moves.
template <int BYTES>
void store(std::uint8_t* p, __m128i v) {
    const auto word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
    std::memcpy(p, &word, BYTES);
}

__m128i absolute(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

__m128i choose(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The Paeth filter a pixel (3 or 4 bytes) at a time, its channels side by side in 16-bit lanes:
// the chain from one pixel to the next is what limits it, so its channels go together.
template <int BPP>
void unpaethPixels(std::uint8_t* row, const std::uint8_t* prior, std::size_t rowBytes) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = zero, b = zero, c = zero, d = zero;
    for (std::size_t i = 0; i + BPP <= rowBytes; i += BPP) {
        c = b;
        b = _mm_unpacklo_epi8(load(prior + i), zero);
        a = d;
        d = _mm_unpacklo_epi8(load(row + i), zero);
        __m128i pa = _mm_sub_epi16(b, c);
        __m128i pb = _mm_sub_epi16(a, c);
        __m128i pc = _mm_add_epi16(pa, pb);
        pa = absolute(pa);
        pb = absolute(pb);
        pc = absolute(pc);
        const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        const __m128i nearest =
            choose(_mm_cmpeq_epi16(smallest, pa), a, choose(_mm_cmpeq_epi16(smallest, pb), b, c));
        d = _mm_and_si128(_mm_add_epi16(d, nearest), _mm_set1_epi16(0xff));
        store<BPP>(row + i, _mm_packus_epi16(d, d));
    }
}
#endif

// Undoes one row's filter in place; prior is the row above, already undone (zeros for the first).
bool unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior, std::size_t rowBytes, int bpp) {
    const auto step = static_cast<std::size_t>(bpp);
    switch (filter) {
        case 0:
            return true;
        case 1:  // sub
            for (std::size_t i = step; i < rowBytes; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - step]);
            return true;
        case 2:  // up
            for (std::size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
            return true;
        case 3:  // average
            for (std::size_t i = 0; i < step; ++i) row[i] = static_cast<std::uint8_t>(row[i] + (prior[i] >> 1));
            for (std::size_t i = step; i < rowBytes; ++i) {
                row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - step] + prior[i]) >> 1));
            }
            return true;
        case 4:  // Paeth
#if defined(__SSE2__)
            if (bpp == 3) {
                unpaethPixels<3>(row, prior, rowBytes);
                return true;
            }
            if (bpp == 4) {
                unpaethPixels<4>(row, prior, rowBytes);
                return true;
            }
#endif
            for (std::size_t i = 0; i < step; ++i) row[i] = static_cast<std::uint8_t>(row[i] + prior[i]);
            for (std::size_t i = step; i < rowBytes; ++i) {
                row[i] = static_cast<std::uint8_t>(row[i] + paethPredictor(row[i - step], prior[i], prior[i - step]));
            }
            return true;
        default:
            return false;
    }
}

struct Palette {
    std::uint8_t rgba[256][4] = {};
    std::size_t size = 0;
};

// One unfiltered row into RGBA pixels; false when a palette index lies outside the palette.
bool toRgba(const Header& header, const Palette& palette, const std::uint8_t* in, std::uint8_t* out) {
    const std::uint32_t w = header.width;
    switch (header.colourType) {
        case 6:
            std::memcpy(out, in, static_cast<std::size_t>(w) * 4);
            return true;
        case 2:
            for (std::uint32_t x = 0; x < w; ++x, in += 3, out += 4) {
                out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 255;
            }
            return true;
        case 0:
            for (std::uint32_t x = 0; x < w; ++x, ++in, out += 4) out[0] = out[1] = out[2] = in[0], out[3] = 255;
            return true;
        case 4:
            for (std::uint32_t x = 0; x < w; ++x, in += 2, out += 4) out[0] = out[1] = out[2] = in[0], out[3] = in[1];
            return true;
        case 3:
            for (std::uint32_t x = 0; x < w; ++x, ++in, out += 4) {
                if (in[0] >= palette.size) return false;
                std::memcpy(out, palette.rgba[in[0]], 4);
            }
            return true;
        default:
            return false;
    }
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// A PNG's chunks as the decoder takes them, and its image data, still compressed.
struct Png {
    Header header;
    Palette palette;
    const std::uint8_t* compressed = nullptr;  // into the file when the image data is one chunk
    std::size_t compressedSize = 0;
    std::vector<std::uint8_t> joined;  // the image data of several chunks, one after the other
    std::size_t rowBytes = 0;
    std::size_t stride = 0;  // each row leads with its filter
};

// Walks the chunks from IHDR to IEND; false for anything the decoder leaves to the general one.
bool readChunks(const std::uint8_t* data, std::size_t size, Png& png) {
    if (!data || size < sizeof SIGNATURE || std::memcmp(data, SIGNATURE, sizeof SIGNATURE) != 0) return false;
    Header& header = png.header;
    Palette& palette = png.palette;
    bool sawHeader = false, sawEnd = false, sawData = false, lastWasData = false;
    std::size_t at = sizeof SIGNATURE;
    while (!sawEnd) {
        if (size - at < 12) return false;
        const std::uint32_t length = readU32(data + at);
        if (length > size - at - 12) return false;
        const std::uint8_t* type = data + at + 4;
        const std::uint8_t* body = type + 4;
        const bool used = isChunk(type, "IHDR") || isChunk(type, "PLTE") || isChunk(type, "tRNS") ||
                          isChunk(type, "IDAT") || isChunk(type, "IEND");
        if (used && libdeflate_crc32(0, type, length + 4) != readU32(body + length)) return false;
        if (!sawHeader && !isChunk(type, "IHDR")) return false;
        if (isChunk(type, "IHDR")) {
            if (sawHeader || length != 13) return false;
            sawHeader = true;
            header.width = readU32(body);
            header.height = readU32(body + 4);
            header.colourType = body[9];
            header.channels = channelsOf(header.colourType);
            // 8 bits a channel, deflate, the one filter method, not interlaced.
            if (body[8] != 8 || header.channels == 0 || body[10] != 0 || body[11] != 0 || body[12] != 0) return false;
            if (header.width == 0 || header.height == 0 || header.width > ImageHeader::MAX_SIDE ||
                header.height > ImageHeader::MAX_SIDE) {
                return false;
            }
        } else if (isChunk(type, "PLTE")) {
            if (length % 3 != 0 || length / 3 > 256 || length == 0 || sawData) return false;
            palette.size = length / 3;
            for (std::size_t i = 0; i < palette.size; ++i) {
                palette.rgba[i][0] = body[i * 3], palette.rgba[i][1] = body[i * 3 + 1];
                palette.rgba[i][2] = body[i * 3 + 2], palette.rgba[i][3] = 255;
            }
        } else if (isChunk(type, "tRNS")) {
            // A transparent colour of grey or RGB pictures is left to the general decoder.
            if (header.colourType != 3 || palette.size == 0 || length > palette.size || sawData) return false;
            for (std::size_t i = 0; i < length; ++i) palette.rgba[i][3] = body[i];
        } else if (isChunk(type, "IDAT")) {
            if (sawData && !lastWasData) return false;   // the image data must be one run of chunks
            if (!sawData) {
                png.compressed = body;
                png.compressedSize = length;
            } else {
                if (png.compressed) png.joined.assign(png.compressed, png.compressed + png.compressedSize);
                png.compressed = nullptr;
                png.joined.insert(png.joined.end(), body, body + length);
            }
            sawData = true;
        } else if (isChunk(type, "IEND")) {
            sawEnd = true;
        }
        lastWasData = isChunk(type, "IDAT");
        at += 12 + static_cast<std::size_t>(length);
    }
    if (!sawData || (header.colourType == 3 && palette.size == 0)) return false;
    if (!png.compressed) {
        png.compressed = png.joined.data();
        png.compressedSize = png.joined.size();
    }
    png.rowBytes = static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.channels);
    png.stride = png.rowBytes + 1;
    return static_cast<std::size_t>(header.width) * header.height * 4 <= ImageHeader::MAX_DECODED_BYTES;
}

// The image data inflated into `raw` (with ROW_SLACK after it); false unless it is exactly the
// picture's rows.
bool inflateRows(const Png& png, std::vector<std::uint8_t>& raw) {
    const std::size_t imageBytes = png.stride * png.header.height;
    if (raw.size() < imageBytes + ROW_SLACK) raw.resize(imageBytes + ROW_SLACK);
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    if (!inflater) return false;
    std::size_t produced = 0;
    return libdeflate_zlib_decompress(inflater.get(), png.compressed, png.compressedSize, raw.data(), imageBytes,
                                      &produced) == LIBDEFLATE_SUCCESS &&
           produced == imageBytes;
}

}  // namespace

SDL_Surface* decodePng(const std::uint8_t* data, std::size_t size) {
    Png png;
    std::vector<std::uint8_t> raw;
    if (!readChunks(data, size, png) || !inflateRows(png, raw)) return nullptr;
    const Header& header = png.header;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(header.width), static_cast<int>(header.height), 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return nullptr;
    const std::vector<std::uint8_t> zeros(png.rowBytes + ROW_SLACK, 0);
    const std::uint8_t* prior = zeros.data();
    for (std::uint32_t y = 0; y < header.height; ++y) {
        std::uint8_t* line = raw.data() + png.stride * y;
        std::uint8_t* row = line + 1;
        if (!unfilter(line[0], row, prior, png.rowBytes, header.channels)) return nullptr;
        auto* out = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(surface->pitch) * y;
        if (!toRgba(header, png.palette, row, out)) return nullptr;
        prior = row;
    }
    return surface.release();
}

bool pngDecodes(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& scratch) {
    Png png;
    if (!readChunks(data, size, png) || !inflateRows(png, scratch)) return false;
    // What else can stop the decoder: a row's filter it does not know, and in a palette picture
    // an index past the palette, which needs the rows unfiltered to be seen.
    const Header& header = png.header;
    const bool indexed = header.colourType == 3;
    std::vector<std::uint8_t> zeros(indexed ? png.rowBytes + ROW_SLACK : 0, 0);
    const std::uint8_t* prior = zeros.data();
    for (std::uint32_t y = 0; y < header.height; ++y) {
        std::uint8_t* line = scratch.data() + png.stride * y;
        if (line[0] > 4) return false;
        if (!indexed) continue;
        std::uint8_t* row = line + 1;
        unfilter(line[0], row, prior, png.rowBytes, header.channels);
        for (std::size_t x = 0; x < png.rowBytes; ++x) {
            if (row[x] >= png.palette.size) return false;
        }
        prior = row;
    }
    return true;
}

}  // namespace engine
