// Text helpers: colours written in data files, booleans, numbers, replacing, trimming, splitting
// and time labels. Everything works on UTF-8 bytes; positions and lengths are in bytes.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"

class Converter {
public:
    // "0xAARRGGBB" to a colour; any other text is opaque black. A field that is not hexadecimal
    // is read up to its first bad digit.
    static engine::Color4B fromARGB(const std::string& text);

    // true for "true" or "1", false for "false" or "0", else fallback (exact, case-sensitive).
    static bool stringToBool(const std::string& text, bool fallback);
    static bool stringToBool(const std::string& text) { return stringToBool(text, false); }

    // The decimal conversion of story arguments: optional blanks and sign, then the leading
    // digits; 0 when there are none. Out of range clamps. Never throws.
    static int toInt(const std::string& text);
    // The leading real number, 0 when there is none.
    static double toDouble(const std::string& text);

    // Every `from` replaced by `to`, resuming after each `to` so it is never scanned again.
    // An empty `from` leaves the text as it is.
    static std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);

    // Without leading and trailing bytes from `chars`; callers pass " \t\v\r\n".
    static std::string trim(const std::string& text, const std::string& chars);

    // `format` filled with whole minutes and the remaining seconds: (125, "%02d:%02d") is "02:05".
    static std::string secToMinSecString(int seconds, const std::string& format);

    // The pieces between separators; "" gives {""}, "a,,b," gives {"a", "", "b", ""}.
    static std::vector<std::string> split(const std::string& text, char sep);
    // The same with a one-character text; any other length gives the whole text as one piece.
    static std::vector<std::string> split(const std::string& text, const std::string& sep);
};
