// Pictures whose data disagrees with their header: refused before the decoder reads past the
// end, said precisely when they do not decode, and found by the thorough check when the decoder
// lets them pass.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/render/ImageData.h"
#include "engine/render/Texture2D.h"

using engine::ImageData;

namespace {

std::string readFixture(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(engine::FileUtils::readFile(std::string(LQ_FIXTURES_DIR) + "/pictures/" + name, bytes, 1 << 20)) << name;
    return bytes;
}

std::string dataProblem(const std::string& bytes) {
    return ImageData::dataProblem(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(ImageData, EachPictureLoadsAtItsHeaderSizeOrSaysWhatIsWrong) {
    struct Case {
        const char* file;
        int width, height;    // 0: it does not load
        const char* problem;  // what loading says ("" when it loads)
        const char* data;     // what the thorough check says
        bool proved = false;  // found sound without decoding it (the game's decoder takes it whole)
    };
    const Case cases[] = {
        {"rgba_8x8.png", 8, 8, "", "", true},
        {"palette_8x8.png", 8, 8, "", ""},  // 2 bits a pixel: the general decoder takes it
        {"gray_16x4.png", 16, 4, "", "", true},
        {"gray_alpha_3x5.png", 3, 5, "", "", true},
        {"rgb_8x8.jpg", 8, 8, "", ""},
        {"progressive_8x8.jpg", 8, 8, "", ""},
        {"gray_5x7.jpg", 5, 7, "", ""},
        {"data_short_of_header.png", 0, 0,
         "does not decode: its PNG header gives 64 x 48 pixels, but its image data fills only 16 of its 48 rows",
         "its PNG header gives 64 x 48 pixels, but its image data fills only 16 of its 48 rows"},
        {"stream_cut_short.png", 0, 0, "does not decode: its PNG header gives 32 x 24 pixels, but its image data fills only",
         "(the compressed stream is cut short)"},
        // The decoder takes the pixels it needs and leaves the rest; only the check sees it.
        {"data_beyond_header.png", 8, 4, "", "holds more image data than the 8 x 4 pixels its PNG header gives"},
        {"data_cut_short.png", 0, 0, "is cut short: its chunk \"IDAT\" runs past the end of the file",
         "is cut short: its chunk \"IDAT\" runs past the end of the file"},
        // Found by the fuzzer: the decoder read on past the end for ever.
        {"ends_before_iend.png", 0, 0, "is cut short: it ends before its IEND chunk",
         "has a broken chunk \"sRGB\" (its CRC does not match)"},
        {"broken_crc.png", 0, 0, "does not decode: has a broken chunk \"IDAT\" (its CRC does not match)",
         "has a broken chunk \"IDAT\" (its CRC does not match)"},
        {"jpeg_cut_short.jpg", 0, 0, "is cut short: its JPEG data ends before its end-of-image marker",
         "is cut short: its JPEG data ends before its end-of-image marker"},
        // Decoded as the JPEG its header says it is, never as the SVG picture a guess would find.
        {"svg_behind_jpeg_header.jpg", 0, 0, "does not decode", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = readFixture(c.file);
        std::string problem = "unset";
        engine::RefPtr<engine::Texture2D> texture(engine::Texture2D::createWithImageData(bytes, &problem));
        if (c.width == 0) {
            EXPECT_FALSE(texture);
            EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
        } else {
            ASSERT_TRUE(texture) << problem;
            EXPECT_EQ(problem, "");
            EXPECT_EQ(texture->getPixelsWide(), c.width);
            EXPECT_EQ(texture->getPixelsHigh(), c.height);
        }
        const std::string data = dataProblem(bytes);
        if (*c.data == '\0') {
            EXPECT_EQ(data, "");
        } else {
            EXPECT_NE(data.find(c.data), std::string::npos) << data;
        }
        std::vector<std::uint8_t> scratch;
        EXPECT_EQ(ImageData::isProvedSound(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), scratch),
                  c.proved);
    }
}

// The game's decoder reads only the chunks it uses; a broken CRC elsewhere (here a text chunk
// after the header) still fails the thorough loading, which then does not inflate the picture
// again, and the picture is not proved sound.
TEST(ImageData, ThoroughLoadingHoldsAFastDecodedPictureToEveryChunk) {
    std::string bytes = readFixture("rgba_8x8.png");
    const std::string text = std::string("\0\0\0\4tEXtnote", 12) + std::string("\1\2\3\4", 4);
    bytes.insert(33, text);  // after the signature and the 25 bytes of IHDR
    std::vector<std::uint8_t> scratch;
    EXPECT_FALSE(ImageData::isProvedSound(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), scratch));
    std::string problem;
    engine::RefPtr<engine::Texture2D> loaded(engine::Texture2D::createWithImageData(bytes, &problem));
    EXPECT_TRUE(loaded);
    ImageData::setThoroughLoading(true);
    engine::RefPtr<engine::Texture2D> thorough(engine::Texture2D::createWithImageData(bytes, &problem));
    ImageData::setThoroughLoading(false);
    EXPECT_FALSE(thorough);
    EXPECT_EQ(problem, "has a broken chunk \"tEXt\" (its CRC does not match)");
}

// A picture made undecoded has its header's size at once and its pixels when they are asked for.
TEST(ImageData, AnUndecodedPictureDecodesWhenItsPixelsAreWanted) {
    const std::string path = std::string(LQ_FIXTURES_DIR) + "/pictures/gray_alpha_3x5.png";
    engine::RefPtr<engine::Texture2D> decoded(engine::Texture2D::createWithImageFile(path));
    engine::RefPtr<engine::Texture2D> undecoded(engine::Texture2D::createUndecoded(path, 3, 5));
    ASSERT_TRUE(decoded && undecoded);
    EXPECT_EQ(undecoded->getPixelsWide(), 3);
    EXPECT_EQ(undecoded->getPixelsHigh(), 5);
    const SDL_Surface* a = decoded->getSurface();
    const SDL_Surface* b = undecoded->getSurface();
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    for (int y = 0; y < a->h; ++y) {
        EXPECT_EQ(std::memcmp(static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch,
                              static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4),
                  0)
            << "row " << y;
    }
}

TEST(ImageData, TheStructureWalkStopsAtEveryCutOfASoundPicture) {
    // Every prefix of a sound PNG and JPEG is refused by the cheap walk the game runs, so no
    // truncated download reaches the decoder.
    for (const char* file : {"rgba_8x8.png", "progressive_8x8.jpg"}) {
        const std::string bytes = readFixture(file);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        ASSERT_EQ(ImageData::structureProblem(data, bytes.size()), "") << file;
        for (std::size_t size = 0; size < bytes.size() - 1; ++size) {
            EXPECT_NE(ImageData::structureProblem(data, size), "") << file << " cut at " << size;
        }
    }
}
