// Parsing scripted input.
#include "desktop/InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace desktop {
namespace {

// A script waits at most this long in one command: a typo like "wait 1e9" must not hang a test run.
constexpr double MAX_SECONDS = 3600.0;
// Also keeps the conversion from double to long in range when a frames command is parsed.
constexpr long MAX_FRAMES = 1000000;

// Splits at any white space, so the carriage return of a Windows line ending disappears here.
// Quotes mean nothing to it, which is why the type command reads its text from the line itself.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word) out.push_back(word);
    return out;
}

// Written in decimals: a sign, digits with one point, an exponent; no hexadecimal, "inf" or "nan".
bool isDecimal(const std::string& text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // At least one digit is required but may stand on either side of the point: "5." and ".5"
    // pass, "." and "+" do not. A second point ends the loop and then fails the check for the end
    // of the text.
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (i == start) return false;
    }
    return i == text.size();
}

// A node path names a node at every step: no empty name before, between or after the "/".
bool hasEmptySegment(const std::string& path) {
    return path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos;
}

// A line as an error message quotes it: at most its first 200 bytes, cut between letters.
std::string quoteLine(const std::string& raw) {
    constexpr std::size_t MAX_QUOTE = 200;
    if (raw.size() <= MAX_QUOTE) return raw;
    // raw[cut] is the first byte left out. While it is a UTF-8 continuation byte (bits 10xxxxxx)
    // the cut moves back to the start of that letter: a three-byte letter at bytes 199 to 201
    // gives a cut at 199, and the letter is dropped whole.
    std::size_t cut = MAX_QUOTE;
    while (cut > 0 && (static_cast<unsigned char>(raw[cut]) & 0xC0) == 0x80) --cut;
    return raw.substr(0, cut) + "…";
}

bool toNumber(const std::string& text, double& out) {
    // This check comes first because strtod alone would also accept hexadecimal, "inf", "nan" and
    // leading spaces.
    if (!isDecimal(text)) return false;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // make a good number fail. With it cleared, "1e999" is refused as out of range.
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// On false, out may already hold the rejected number, so callers must give up on the command and
// not fall back to a default.
bool toSeconds(const std::string& text, double& out) { return toNumber(text, out) && out >= 0.0 && out <= MAX_SECONDS; }

// "X,Y" or a node path.
ScriptCommand::Place toPlace(const std::string& text) {
    ScriptCommand::Place place;
    const std::size_t comma = text.find(',');
    double x = 0, y = 0;
    // Both halves around the first comma must be numbers, otherwise the whole text is a node path.
    // "10,20" is a point; "Panel,2" is a path, and so is "1,2,3", because "2,3" is not a number.
    if (comma != std::string::npos && toNumber(text.substr(0, comma), x) && toNumber(text.substr(comma + 1), y)) {
        place.isPoint = true;
        place.x = static_cast<float>(x);
        place.y = static_cast<float>(y);
    } else {
        place.path = text;
    }
    return place;
}

// The line without its comment: a "#" outside double quotes starts one.
std::string withoutComment(const std::string& raw) {
    bool quoted = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Inside quotes a backslash takes the next character with it, so an escaped quote does not
        // end the text. In type "a\"#b" # note, the first "#" is still quoted and only the second
        // one starts the comment.
        if (quoted && raw[i] == '\\') {
            ++i;
        } else if (raw[i] == '"') {
            quoted = !quoted;
        } else if (raw[i] == '#' && !quoted) {
            return raw.substr(0, i);
        }
    }
    return raw;
}

// Reads a quoted text (quoteText's form) that makes up the whole of `rest`, spaces around it aside.
bool unquoteText(const std::string& rest, std::string& out) {
    const std::size_t first = rest.find_first_not_of(" \t");
    const std::size_t last = rest.find_last_not_of(" \t\r");
    // The test for last == first refuses a lone quote, which would otherwise serve as both the
    // opening and the closing one. An empty text, two quotes side by side, is accepted.
    if (first == std::string::npos || last == first || rest[first] != '"' || rest[last] != '"') return false;
    out.clear();
    for (std::size_t i = first + 1; i < last; ++i) {
        char c = rest[i];
        if (c == '"') return false;  // an unescaped quote inside
        if (c == '\\') {
            // A backslash right before the final quote escapes that quote, so the text has no end
            // and is refused.
            if (++i >= last) return false;
            switch (rest[i]) {
                case 'n':
                    c = '\n';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case '"':
                    c = '"';
                    break;
                case '\\':
                    c = '\\';
                    break;
                default:
                    // Unknown escapes are errors, so a mistyped one is reported instead of being
                    // typed as something else.
                    return false;
            }
        }
        out += c;
    }
    return true;
}

// Reads the form with two separate words, as in "tap-at 10 20". w still has the command name at
// index 0, hence three words in all.
bool toPoint(const std::vector<std::string>& w, ScriptCommand::Place& place) {
    double x = 0, y = 0;
    if (w.size() != 3 || !toNumber(w[1], x) || !toNumber(w[2], y)) return false;
    place.isPoint = true;
    place.x = static_cast<float>(x);
    place.y = static_cast<float>(y);
    return true;
}

}  // namespace

// The inverse of unquoteText: a new escape has to be added to both. Line breaks must be escaped
// because the parser splits the script into lines before it looks at quotes. Other bytes, UTF-8
// letters included, pass through unchanged.
std::string quoteText(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// Each line is stripped of its comment, split into words, matched by its first word and checked
// before it is added. On failure, commands keeps the lines parsed before the bad one, so it is
// complete only when the result is true. An empty script succeeds with no commands.
bool parseInputScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error) {
    commands.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = withoutComment(raw);
        const std::vector<std::string> w = words(line);
        // Blank lines and lines with only a comment produce no command but have been counted, so
        // error messages keep the line numbers of the file.
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        const std::string& name = w[0];
        const std::size_t argc = w.size() - 1;
        // Returns false so that each check can set the message and leave the parser in one
        // statement. It quotes the raw line, comment included, as the user wrote it.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why + ": \"" + quoteLine(raw) + "\"";
            return false;
        };
        if (name == "wait") {
            c.kind = ScriptCommand::Kind::WAIT;
            // The count is tested first: w[1] exists only when there is an argument. The other
            // commands keep the same order.
            if (argc != 1 || !toSeconds(w[1], c.seconds)) return fail("wait takes seconds (0 to 3600)");
        } else if (name == "frames") {
            c.kind = ScriptCommand::Kind::FRAMES;
            double n = 0;
            // The number may be written in any decimal form as long as its value is whole: "3e2"
            // is 300 frames, "2.5" is refused.
            if (argc != 1 || !toNumber(w[1], n) || n < 0 || n > MAX_FRAMES || n != std::floor(n)) {
                return fail("frames takes a whole number of frames");
            }
            c.frames = static_cast<long>(n);
        } else if (name == "until") {
            c.kind = ScriptCommand::Kind::UNTIL;
            // The limit in seconds when the line gives none; a third word replaces it.
            c.seconds = 10.0;
            if (argc < 1 || argc > 2) return fail("until takes a node path and optional seconds");
            c.from.path = w[1];
            if (argc == 2 && !toSeconds(w[2], c.seconds)) return fail("until's limit must be seconds (0 to 3600)");
        } else if (name == "tap-until") {
            // Reading a story: tap at a place until a node shows up (a choice, the next scene).
            c.kind = ScriptCommand::Kind::TAP_UNTIL;
            c.seconds = 60.0;
            if (argc < 2 || argc > 3) return fail("tap-until takes a node path, where to tap and optional seconds");
            // from holds the node waited for, and to holds the place to tap, which may be a point
            // or a path.
            c.from.path = w[1];
            c.to = toPlace(w[2]);
            if (argc == 3 && !toSeconds(w[3], c.seconds)) return fail("tap-until's limit must be seconds (0 to 3600)");
        } else if (name == "tap") {
            c.kind = ScriptCommand::Kind::TAP;
            if (argc != 1) return fail("tap takes a node path");
            c.from.path = w[1];
        } else if (name == "tap-at") {
            c.kind = ScriptCommand::Kind::TAP_AT;
            if (!toPoint(w, c.from)) return fail("tap-at takes X and Y in design points");
        } else if (name == "touch-down" || name == "touch-move") {
            c.kind = name == "touch-down" ? ScriptCommand::Kind::TOUCH_DOWN : ScriptCommand::Kind::TOUCH_MOVE;
            if (!toPoint(w, c.from)) return fail(name + " takes X and Y in design points");
        } else if (name == "touch-up") {
            c.kind = ScriptCommand::Kind::TOUCH_UP;
            if (argc != 0) return fail("touch-up takes nothing");
        } else if (name == "type") {
            c.kind = ScriptCommand::Kind::TYPE;
            // The text is cut from the line and not taken from the words, which would lose the
            // spacing in "a  b". Only white space can stand before the command name, so the first
            // "type" found is the command itself, even if the text contains the word again.
            if (!unquoteText(line.substr(line.find("type") + 4), c.text))
                return fail("type takes the letters in double quotes (\\\" \\\\ \\n \\t \\r escaped)");
        } else if (name == "dt") {
            c.kind = ScriptCommand::Kind::FRAME_TIME;
            if (argc != 1 || !toNumber(w[1], c.seconds) || c.seconds <= 0.0 || c.seconds > 1.0)
                return fail("dt takes the seconds of a frame (above 0, at most 1)");
        } else if (name == "drag") {
            c.kind = ScriptCommand::Kind::DRAG;
            c.seconds = 0.25;
            if (argc < 2 || argc > 3) return fail("drag takes FROM TO [seconds]; a point is X,Y");
            c.from = toPlace(w[1]);
            c.to = toPlace(w[2]);
            if (argc == 3 && !toSeconds(w[3], c.seconds)) return fail("drag's time must be seconds (0 to 3600)");
        } else if (name == "key" || name == "press") {
            // A wrong number of arguments leaves the key empty, which matches none of the names
            // and ends in the same error as an unknown key.
            const std::string key = argc == 1 ? w[1] : "";
            c.withFrame = name == "key";
            if (key == "back")
                c.kind = ScriptCommand::Kind::KEY_BACK;
            else if (key == "backspace")
                c.kind = ScriptCommand::Kind::KEY_BACKSPACE;
            else if (key == "return")
                c.kind = ScriptCommand::Kind::KEY_RETURN;
            else
                return fail(name + " takes \"back\", \"backspace\" or \"return\"");
        } else if (name == "background" || name == "foreground") {
            c.kind = name == "background" ? ScriptCommand::Kind::BACKGROUND : ScriptCommand::Kind::FOREGROUND;
            if (argc != 0) return fail(name + " takes nothing");
        } else if (name == "dump" && argc == 2 && w[1] == "--nodes") {
            // Must be tested before the general dump branch, which accepts a single argument and
            // would refuse this form.
            c.kind = ScriptCommand::Kind::DUMP;
            c.nodes = true;
            c.file = w[2];
        } else if (name == "shot" || name == "dump") {
            c.kind = name == "shot" ? ScriptCommand::Kind::SHOT : ScriptCommand::Kind::DUMP;
            if (argc != 1)
                return fail(name == "dump" ? "dump takes a file name, or --nodes and a file name"
                                           : name + " takes a file name");
            c.file = w[1];
        } else if (name == "quit") {
            c.kind = ScriptCommand::Kind::QUIT;
            if (argc != 0) return fail("quit takes nothing");
        } else {
            return fail("unknown command \"" + name + "\"");
        }
        // Checked once here for every command that stores a path. Points are skipped, and so are
        // empty paths, since a command that uses no place leaves both of them empty.
        // "Panel//Button" is refused.
        for (const ScriptCommand::Place* place : {&c.from, &c.to}) {
            if (!place->isPoint && !place->path.empty() && hasEmptySegment(place->path)) {
                return fail("the node path \"" + place->path + "\" has an empty name in it");
            }
        }
        commands.push_back(c);
    }
    return true;
}

}  // namespace desktop
