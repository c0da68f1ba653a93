// What XML text may hold, for the property-list reader and writer (inline: the reader's check
// of every byte calls them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {
namespace xml {

// XML 1.0 characters: tab, line feed, carriage return, and everything from U+0020 except the
// surrogates, U+FFFE and U+FFFF.
inline bool isXmlChar(std::uint32_t c) {
    if (c < 0x20) return c == 0x09 || c == 0x0A || c == 0x0D;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c == 0xFFFE || c == 0xFFFF) return false;
    return c <= 0x10FFFF;
}

// Decodes one UTF-8 sequence at text[i] into code and returns its length; 0 when the bytes there
// are not well-formed UTF-8 (truncated, overlong, a surrogate, above U+10FFFF).
inline std::size_t decodeUtf8(std::string_view text, std::size_t i, std::uint32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    std::size_t length = 0;
    std::uint32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace xml
}  // namespace engine
