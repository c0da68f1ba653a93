// A picture's size read from its header, so that a picture is measured before it is decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct ImageHeader {
    // The largest picture the game draws on a side; every background, figure and sheet fits.
    static constexpr int MAX_SIDE = 4096;
    // The most memory one decoded picture may take (RGBA, four bytes a pixel).
    static constexpr std::size_t MAX_DECODED_BYTES = 4096u * 4096u * 4u;
    // Picture files above this are refused unread.
    static constexpr std::size_t MAX_FILE_BYTES = 32u * 1024u * 1024u;

    const char* format = "";  // "PNG" or "JPEG"
    int width = 0;            // pixels
    int height = 0;

    // Reads a PNG's IHDR or a JPEG's first frame header; false for anything else or a header cut short.
    bool read(const std::uint8_t* data, std::size_t size);
    // "" when a picture of this size may be decoded, otherwise why not.
    std::string sizeProblem() const;
};

}  // namespace engine
