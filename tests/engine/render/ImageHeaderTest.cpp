// Picture sizes read from headers before anything is decoded.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/ImageHeader.h"

using engine::ImageHeader;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Stops right after the height, 24 bytes in, with no bit depth or CRC, so the size has to be
// readable from these bytes alone.
Bytes png(std::uint32_t width, std::uint32_t height) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height}) {
        // PNG stores numbers high byte first: 640 is pushed as 0, 0, 2, 128.
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return b;
}

// Start of image, an APP0 segment, fill bytes, then the frame header with `marker`.
Bytes jpeg(std::uint8_t marker, unsigned width, unsigned height) {
    // The APP0 length of 6 counts its own two bytes plus "JFIF"; of the two 0xff after it, the
    // first is fill and the second starts the marker.
    Bytes b = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x06, 'J', 'F', 'I', 'F', 0xff, 0xff, marker, 0x00, 0x11, 8};
    // A JPEG frame header gives the height before the width, the reverse of PNG.
    for (unsigned v : {height, width}) {
        b.push_back(static_cast<std::uint8_t>(v >> 8));
        b.push_back(static_cast<std::uint8_t>(v));
    }
    return b;
}

}  // namespace

TEST(ImageHeader, ReadsPngAndJpegSizesAndRefusesWhatIsTooLarge) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool read;
        int width, height;
        // Separate from `read`: an oversized or empty picture still has a readable header, and
        // only sizeProblem() turns it down.
        bool fits;
    };
    Bytes cut = png(64, 32);
    // Twenty bytes end just after the width, so the height is missing.
    cut.resize(20);
    // 0xc4 lies among the frame marker numbers but means Huffman tables; taken for a frame, it
    // would read as 0 x 0.
    Bytes huffmanFirst = jpeg(0xc4, 0, 0);  // a table segment, then the end: no frame
    huffmanFirst.insert(huffmanFirst.end(), {0xff, 0xd9});
    const Case cases[] = {
        {"png", png(640, 1136), true, 640, 1136, true},
        {"png at the cap", png(4096, 4096), true, 4096, 4096, true},
        {"png one over on a side", png(4097, 16), true, 4097, 16, false},
        {"png lying", png(65535, 65535), true, 65535, 65535, false},
        {"png of no size", png(0, 10), true, 0, 10, false},
        {"png header cut short", cut, false, 0, 0, false},
        {"baseline jpeg", jpeg(0xc0, 300, 200), true, 300, 200, true},
        {"progressive jpeg", jpeg(0xc2, 4096, 1), true, 4096, 1, true},
        {"jpeg lying", jpeg(0xc0, 65535, 65535), true, 65535, 65535, false},
        {"jpeg without a frame", huffmanFirst, false, 0, 0, false},
        {"not a picture", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, false, 0, 0, false},
        {"nothing", Bytes{}, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageHeader header;
        ASSERT_EQ(header.read(c.bytes.data(), c.bytes.size()), c.read);
        if (!c.read) continue;
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(header.sizeProblem().empty(), c.fits) << header.sizeProblem();
    }
}
