// UTF-8 and UTF-16 conversions. Every text of the game is Japanese or Chinese: count letters in
// code points, and place markers in UTF-16 units where the game's data says so.
#pragma once

#include <string>

namespace engine {
namespace utf {

// Malformed UTF-8 is replaced by U+FFFD per bad byte, so conversions never fail.
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);  // lone surrogates become U+FFFD
std::u32string utf8ToUtf32(const std::string& text);
std::string utf32ToUtf8(const std::u32string& text);
std::string codePointToUtf8(char32_t codePoint);

std::size_t codePointCount(const std::string& text);  // letters, not bytes
bool isValidUtf8(const std::string& text);

}  // namespace utf
}  // namespace engine
