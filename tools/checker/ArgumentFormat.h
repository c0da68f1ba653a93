// How story arguments must be written for the game's conversions to read what the author meant.
#pragma once

#include <string>

namespace checker {

// Optional blanks and sign, then digits, and nothing else ("12", "-5").
bool isInteger(const std::string& text);
// A whole decimal number ("0.5", "-3", "1e2"), finite.
bool isReal(const std::string& text);
// "true", "false", "1" or "0", exactly.
bool isBool(const std::string& text);
// "0x" and eight hexadecimal digits (alpha, red, green, blue).
bool isColor(const std::string& text);
// =, ==, >, <, >=, <=, != or %n with n an integer other than 0.
bool isOperator(const std::string& text);
// `count` fields at most (at least `least`) separated by ",", each empty or a real.
bool isRealList(const std::string& text, int least, int most);

}  // namespace checker
