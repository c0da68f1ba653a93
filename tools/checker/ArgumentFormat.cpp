// Argument formats.
#include "tools/checker/ArgumentFormat.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "game/core/Converter.h"

namespace checker {

namespace {
// Passed to each trim in this file. isBool and isColor do not trim, so " 1" is an integer but not
// a bool.
const char* const BLANKS = " \t\v\r\n";
}

bool isInteger(const std::string& text) {
    const std::string t = Converter::trim(text, BLANKS);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    // Catches blank text and a lone sign: for "-" the index has already reached the end.
    if (i == t.size()) return false;
    for (; i < t.size(); ++i) {
        // The cast matters: isdigit is undefined for negative char values, which bytes of UTF-8
        // text can be.
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    }
    return true;
}

bool isReal(const std::string& text) {
    const std::string t = Converter::trim(text, BLANKS);
    if (t.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it, so an old error would otherwise fail a
    // good number.
    errno = 0;
    const double value = std::strtod(t.c_str(), &end);
    // "0.5x" fails because the end stops at the x, "1e999" by errno, and "inf" or "nan", which
    // strtod accepts, by isfinite.
    return end == t.c_str() + t.size() && errno == 0 && std::isfinite(value);
}

bool isBool(const std::string& text) { return text == "true" || text == "false" || text == "1" || text == "0"; }

bool isColor(const std::string& text) {
    if (text.size() != 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
    for (std::size_t i = 2; i < text.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

bool isOperator(const std::string& text) {
    const std::string op = Converter::trim(text, BLANKS);
    if (op == "=" || op == "==" || op == ">" || op == "<" || op == ">=" || op == "<=" || op == "!=") return true;
    // "%3" passes with 3. A bare "%" is too short, and "%0" is refused because a remainder by 0
    // has no value.
    return op.size() > 1 && op[0] == '%' && isInteger(op.substr(1)) && Converter::toInt(op.substr(1)) != 0;
}

bool isRealList(const std::string& text, int least, int most) {
    const auto fields = Converter::split(text, ',');
    const int count = static_cast<int>(fields.size());
    if (count < least || count > most) return false;
    for (const std::string& field : fields) {
        // A blank field passes, but it has already been counted against the limits above.
        if (!Converter::trim(field, BLANKS).empty() && !isReal(field)) return false;
    }
    return true;
}

}  // namespace checker
