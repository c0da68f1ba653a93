// Text helpers.
#include "game/core/Converter.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hexadecimal digits read up to the first bad one, as strtol would.
std::uint8_t hexField(const std::string& text, std::size_t at) {
    // "4G" gives 4 and "G4" gives 0. The caller must make sure that both characters exist;
    // fromARGB() does so by its length check.
    int value = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace

engine::Color4B Converter::fromARGB(const std::string& text) {
    // Exactly "0x" and eight more characters are accepted; anything else, an empty string
    // included, is opaque black. "0x80FF0010" gives alpha 128, red 255, green 0 and blue 16. Alpha
    // comes first in the text but last in the constructor.
    if (text.size() != 10 || text.compare(0, 2, "0x") != 0) return engine::Color4B(0, 0, 0, 255);
    const std::uint8_t a = hexField(text, 2);
    const std::uint8_t r = hexField(text, 4);
    const std::uint8_t g = hexField(text, 6);
    const std::uint8_t b = hexField(text, 8);
    return engine::Color4B(r, g, b, a);
}

bool Converter::stringToBool(const std::string& text, bool fallback) {
    // The match is exact: "True" or " 1" gives the fallback.
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return fallback;
}

// Reads leading blanks, one sign and then digits up to the first other character: " -12abc" gives
// -12, and text with no number gives 0.
int Converter::toInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is one above INT_MAX so that INT_MIN, whose magnitude is one larger, can still
        // be reached after the sign is applied. It also keeps value far from overflowing, however
        // many digits follow.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;  // saturate; the rest cannot bring it back
        }
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Text that does not start with a number gives 0, and trailing characters are ignored.
double Converter::toDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

std::string Converter::replaceAll(const std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern is found at every position without moving on, so the loop below would never
    // end.
    if (from.empty()) return text;
    std::string result;
    result.reserve(text.size());
    std::size_t position = 0;
    for (;;) {
        const std::size_t found = text.find(from, position);
        if (found == std::string::npos) break;
        result.append(text, position, found - position);
        result += to;
        // The search goes on behind the match in the original text, so inserted text is not
        // replaced again: "aaa" with "aa" to "a" gives "aa".
        position = found + from.size();
    }
    result.append(text, position, std::string::npos);
    return result;
}

// chars is a set of single characters, not a prefix or suffix; text made only of them gives an
// empty string.
std::string Converter::trim(const std::string& text, const std::string& chars) {
    const std::size_t first = text.find_first_not_of(chars);
    if (first == std::string::npos) return std::string();
    const std::size_t last = text.find_last_not_of(chars);
    return text.substr(first, last - first + 1);
}

std::string Converter::secToMinSecString(int seconds, const std::string& format) {
    char buffer[64];
    // The format must take two ints at most, minutes and then seconds: 125 with "%d:%02d" gives
    // "2:05".
    const int written = std::snprintf(buffer, sizeof buffer, format.c_str(), seconds / 60, seconds % 60);
    if (written < 0) return std::string();
    // snprintf returns the length the full text would have had, so a longer result is cut to the
    // 63 characters the buffer holds.
    return std::string(buffer, static_cast<std::size_t>(written) < sizeof buffer ? written : sizeof buffer - 1);
}

std::vector<std::string> Converter::split(const std::string& text, char sep) {
    std::vector<std::string> pieces;
    std::size_t position = 0;
    for (;;) {
        const std::size_t found = text.find(sep, position);
        if (found == std::string::npos) {
            // The rest after the last separator is added even when empty, so there is at least one
            // piece: "a,,b," gives "a", "", "b" and "".
            pieces.push_back(text.substr(position));
            return pieces;
        }
        pieces.push_back(text.substr(position, found - position));
        position = found + 1;
    }
}

std::vector<std::string> Converter::split(const std::string& text, const std::string& sep) {
    // A separator that is not exactly one character does not split at all: the whole text comes
    // back as a single piece.
    if (sep.size() != 1) return {text};
    return split(text, sep[0]);
}
