// UTF conversions.
#include "engine/base/Utf.h"

namespace engine {
namespace utf {
namespace {

// Converts text between UTF-8, UTF-16 and UTF-32, and counts and validates UTF-8. Everything that
// reads UTF-8 loops over decodeOne(), which moves the index forward by at least one byte per call,
// so the loops end on any input. Everything that writes UTF-8 goes through codePointToUtf8(). Bad
// input turns into the replacement character below; only isValidUtf8() looks at the ok flag.
constexpr char32_t REPLACEMENT = 0xFFFD;

// Decodes one code point at text[i], advancing i; malformed input yields U+FFFD and one byte.
char32_t decodeOne(const std::string& text, std::size_t& i, bool& ok) {
    // The cast matters where char is signed: byte 0xE3 would otherwise be negative and fail the
    // comparisons below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    ok = true;
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = 0;
    char32_t cp = 0;
    // The smallest value that needs this sequence length; anything lower is an overlong form and
    // is rejected after decoding.
    char32_t minimum = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
        minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
        minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
        minimum = 0x10000;
    } else {
        // A continuation byte with no lead byte before it, or a byte from 0xF8 up.
        ok = false;
        ++i;
        return REPLACEMENT;
    }
    // The last byte needed is at i + extra and must exist. "E3 81" at the end of the text has
    // extra 2 and size 2, so it fails here, and each of its bytes yields a replacement.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        ok = false;
        ++i;
        return REPLACEMENT;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cc = byte(i + static_cast<std::size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            ok = false;
            // Skips only the lead byte, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            return REPLACEMENT;
        }
        // Each continuation byte adds six bits: E3 81 82 starts as 3, becomes 0xC1, then 0x3042.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Surrogates are reserved for UTF-16 and are not valid code points.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ok = false;
        ++i;
        return REPLACEMENT;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace

std::u32string utf8ToUtf32(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    bool ok = true;
    for (std::size_t i = 0; i < text.size();) out.push_back(decodeOne(text, i, ok));
    return out;
}

std::string codePointToUtf8(char32_t cp) {
    std::string out;
    // Values that UTF-8 cannot carry are swapped before the length is chosen, so they come out as
    // three bytes.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

std::string utf32ToUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) out += codePointToUtf8(cp);
    return out;
}

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    bool ok = true;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = decodeOne(text, i, ok);
        if (cp >= 0x10000) {
            // Splits the remaining 20 bits into two halves of ten: U+1F600 leaves 0xF600, which
            // gives 0xD83D and 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::string out;
    // Enough for the worst case: a single unit takes at most three bytes, and a surrogate pair
    // takes four for two units.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                // The low surrogate is already part of cp, so the loop must not visit it again.
                ++i;
            } else {
                cp = REPLACEMENT;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = REPLACEMENT;
        }
        out += codePointToUtf8(cp);
    }
    return out;
}

std::size_t codePointCount(const std::string& text) {
    std::size_t count = 0;
    bool ok = true;
    for (std::size_t i = 0; i < text.size();) {
        // The decoded value is not needed, only the advance. A malformed byte counts as one, which
        // matches the length of utf8ToUtf32().
        decodeOne(text, i, ok);
        ++count;
    }
    return count;
}

bool isValidUtf8(const std::string& text) {
    bool ok = true;
    for (std::size_t i = 0; i < text.size();) {
        decodeOne(text, i, ok);
        // Must be tested on each round, since decodeOne() sets ok afresh every time.
        if (!ok) return false;
    }
    return true;
}

}  // namespace utf
}  // namespace engine
