// The fast PNG decoder against SDL_image: the same pixels for every kind it takes, and the rest
// left to SDL_image; telling whether it decodes a picture without decoding it says the same.
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "engine/render/PngDecoder.h"

using namespace engine;

namespace {

void putU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void putChunk(std::string& out, const char* type, const std::string& body) {
    putU32(out, static_cast<std::uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    out += typed;
    putU32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                 static_cast<uInt>(typed.size()))));
}

struct Picture {
    std::uint32_t width = 7;
    std::uint32_t height = 5;
    std::uint8_t colourType = 6;
    std::uint8_t bitDepth = 8;
    std::uint8_t interlace = 0;
    int paletteSize = 0;   // entries of PLTE, for colour type 3
    int transparent = 0;   // entries of tRNS
    std::size_t idatSplit = 0;   // the image data in chunks of this many bytes; 0: one chunk
    bool indexPastPalette = false;  // the last pixel's palette index one past the palette
};

int bytesPerPixel(std::uint8_t colourType) {
    switch (colourType) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
    }
}

// A PNG of random rows, each with a random filter byte: whatever the bytes, both decoders must
// undo the same filters into the same pixels.
std::string makePng(const Picture& p, std::mt19937& random) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putU32(header, p.width);
    putU32(header, p.height);
    header += std::string{static_cast<char>(p.bitDepth), static_cast<char>(p.colourType), 0, 0,
                          static_cast<char>(p.interlace)};
    putChunk(png, "IHDR", header);
    if (p.paletteSize > 0) {
        std::string palette;
        for (int i = 0; i < p.paletteSize * 3; ++i) palette.push_back(static_cast<char>(random() & 0xff));
        putChunk(png, "PLTE", palette);
    }
    if (p.transparent > 0) {
        std::string alpha;
        for (int i = 0; i < p.transparent; ++i) alpha.push_back(static_cast<char>(random() & 0xff));
        putChunk(png, "tRNS", alpha);
    }
    const std::size_t rowBytes =
        (static_cast<std::size_t>(p.width) * bytesPerPixel(p.colourType) * p.bitDepth + 7) / 8;
    std::string raw;
    for (std::uint32_t y = 0; y < p.height; ++y) {
        // Palette rows unfiltered, so that every index stays inside the palette (an index past
        // it is left to SDL_image, which decodes it as it always has); with all 256 entries any
        // byte is an index inside it.
        const bool anyIndex = p.colourType != 3 || p.paletteSize == 256;
        raw.push_back(static_cast<char>(anyIndex ? random() % 5 : 0));
        for (std::size_t i = 0; i < rowBytes; ++i) {
            int byte = static_cast<int>(random() & 0xff);
            if (!anyIndex && p.paletteSize > 0) byte %= p.paletteSize;
            raw.push_back(static_cast<char>(byte));
        }
    }
    if (p.indexPastPalette) raw.back() = static_cast<char>(p.paletteSize);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    const std::size_t split = p.idatSplit ? p.idatSplit : packed.size();
    for (std::size_t at = 0; at < packed.size(); at += split) putChunk(png, "IDAT", packed.substr(at, split));
    putChunk(png, "IEND", "");
    return png;
}

// SDL_image's decoding in the form pictures are kept in: RGBA32, or null when it fails.
SDL_Surface* referenceDecode(const std::string& png) {
    SDL_Surface* decoded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    if (!decoded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    return rgba;
}

SDL_Surface* fastDecode(const std::string& png) {
    SDL_Surface* surface = decodePng(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
    // Telling whether it decodes without making the pixels must say the same, with a buffer
    // left over from another picture too.
    static std::vector<std::uint8_t> scratch(100, 0xee);
    EXPECT_EQ(pngDecodes(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), scratch), surface != nullptr);
    return surface;
}

// "" when both surfaces hold the same pixels, else the first difference.
std::string comparePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b) return "a surface is missing";
    if (a->w != b->w || a->h != b->h) return "the sizes differ";
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const std::uint8_t*>(a->pixels) + static_cast<std::size_t>(y) * a->pitch;
        const auto* rb = static_cast<const std::uint8_t*>(b->pixels) + static_cast<std::size_t>(y) * b->pitch;
        for (int i = 0; i < a->w * 4; ++i) {
            if (ra[i] != rb[i]) return "pixel " + std::to_string(i / 4) + ", " + std::to_string(y) + " differs";
        }
    }
    return "";
}

// "" when the fast path decodes the file to SDL_image's pixels as an RGBA32 surface, else what differs.
std::string decodesAsSdlImage(const std::string& png) {
    SDL_Surface* reference = referenceDecode(png);
    SDL_Surface* fast = fastDecode(png);
    std::string problem;
    if (!reference) problem = std::string("SDL_image does not decode it: ") + IMG_GetError();
    else if (!fast) problem = "left to SDL_image";
    else if (fast->format->format != SDL_PIXELFORMAT_RGBA32) problem = "not RGBA32";
    else problem = comparePixels(fast, reference);
    SDL_FreeSurface(reference);
    SDL_FreeSurface(fast);
    return problem;
}

struct PictureCase {
    const char* what;
    Picture picture;
};

}  // namespace

TEST(PngDecoder, DecodesEveryKindItTakesAsSdlImageDoes) {
    const PictureCase cases[] = {
        {"RGBA", {33, 17, 6, 8, 0, 0, 0, 0}},
        {"RGB", {31, 9, 2, 8, 0, 0, 0, 0}},
        {"grey", {13, 11, 0, 8, 0, 0, 0, 0}},
        {"grey and alpha", {12, 10, 4, 8, 0, 0, 0, 0}},
        {"palette", {21, 8, 3, 8, 0, 200, 0, 0}},
        {"palette, some entries transparent", {21, 8, 3, 8, 0, 16, 9, 0}},
        {"palette of 256 entries, rows filtered", {19, 9, 3, 8, 0, 256, 0, 0}},
        {"one pixel", {1, 1, 6, 8, 0, 0, 0, 0}},
        {"image data over many chunks", {40, 30, 6, 8, 0, 0, 0, 97}},
    };
    std::mt19937 random(7);
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < 4; ++round) EXPECT_EQ(decodesAsSdlImage(makePng(c.picture, random)), "");
    }
}

TEST(PngDecoder, LeavesOtherKindsAndAnythingWrongToSdlImage) {
    std::mt19937 random(11);
    const PictureCase others[] = {
        {"16 bits a channel", {9, 4, 6, 16, 0, 0, 0, 0}},
        {"4-bit palette", {9, 4, 3, 4, 0, 16, 0, 0}},
        {"interlaced", {9, 4, 6, 8, 1, 0, 0, 0}},
        {"a transparent colour of an RGB picture", {9, 4, 2, 8, 0, 0, 6, 0}},
        {"a palette picture without its palette", {9, 4, 3, 8, 0, 0, 0, 0}},
    };
    for (const PictureCase& c : others) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fastDecode(makePng(c.picture, random)), nullptr);
    }
    // An index past the palette.
    Picture pastPalette{6, 3, 3, 8, 0, 4, 0, 0};
    pastPalette.indexPastPalette = true;
    EXPECT_EQ(fastDecode(makePng(pastPalette, random)), nullptr);
    const std::string good = makePng(Picture{}, random);
    std::string badCheck = good;
    badCheck[40] = static_cast<char>(badCheck[40] ^ 0x55);   // inside the image data: its CRC fails
    std::string shortData = good;
    shortData.resize(good.size() - 20);
    const std::string broken[] = {badCheck, shortData, good.substr(0, 30), "not a picture at all"};
    for (const std::string& png : broken) EXPECT_EQ(fastDecode(png), nullptr);
}

// Every picture of the demo decodes on the fast path to SDL_image's pixels.
TEST(PngDecoder, DecodesEveryDemoPictureAsSdlImageDoes) {
    const std::string images = std::string(LQ_DEMO_CONTENT_DIR) + "/images";
    if (!std::filesystem::is_directory(images)) GTEST_SKIP() << "no demo pictures";
    int decoded = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(images)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        std::string png;
        ASSERT_TRUE(FileUtils::readFile(entry.path().string(), png, 32u << 20));
        EXPECT_EQ(decodesAsSdlImage(png), "");
        ++decoded;
    }
    EXPECT_GT(decoded, 50);
}
