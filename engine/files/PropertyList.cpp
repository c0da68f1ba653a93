// Reading and writing XML property lists.
#include "engine/files/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/files/FileUtils.h"
#include "engine/files/PropertyListWriter.h"
#include "engine/files/XmlText.h"

namespace engine {
namespace {

using xml::decodeUtf8;
using xml::isXmlChar;

constexpr const char* TEXT_SOURCE = "property list text";

// --- checks on the raw bytes, before the XML parser sees them

// True when each of the eight bytes is printable ASCII, a tab, a line feed or a carriage return:
// the text of a save is nearly all such, and passes eight bytes at a time. Each mask below has
// the high bit of a byte set where that byte is (below 0x20, a tab, ...); with no high bit in
// the word to begin with, no sum carries from one byte into the next.
bool isPlainAscii(std::uint64_t word) {
    constexpr std::uint64_t ONES = 0x0101010101010101u;
    constexpr std::uint64_t HIGH = 0x80u * ONES;
    if ((word & HIGH) != 0) return false;
    const std::uint64_t control = ~(word + 0x60u * ONES) & HIGH;
    if (control == 0) return true;
    const auto equal = [&](std::uint64_t byte) { return ~((word ^ (byte * ONES)) + 0x7Fu * ONES) & HIGH; };
    return (control & ~(equal(0x09) | equal(0x0A) | equal(0x0D))) == 0;
}

bool isValidXmlText(std::string_view text) {
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        std::uint64_t word = 0;
        if (size - i >= sizeof word) {
            std::memcpy(&word, text.data() + i, sizeof word);
            if (isPlainAscii(word)) {
                i += sizeof word;
                continue;
            }
        }
        // A letter beyond ASCII or a byte XML does not allow among them: these eight one by one.
        for (const std::size_t stop = std::min(size, i + sizeof word); i < stop;) {
            std::uint32_t code = 0;
            const std::size_t length = decodeUtf8(text, i, code);
            if (length == 0 || !isXmlChar(code)) return false;
            i += length;
        }
    }
    return true;
}

// The character a reference's name stands for ("#65", "#x41"); false when the name is no
// character reference or its number is no XML character.
bool characterReference(std::string_view name, std::uint32_t& code) {
    if (name.size() < 2 || name[0] != '#') return false;
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    return !digits.empty() && parsed.ec == std::errc() && parsed.ptr == digits.data() + digits.size() &&
           isXmlChar(code);
}

// The XML parser is lenient: it keeps an unknown or unterminated reference ("&amp", "&lol9;") as
// literal text. We want such documents refused, and entity declarations refused outright so
// that nothing is ever expanded or fetched. Comments, CDATA sections and processing
// instructions are skipped, since '&' is literal inside them. `textIsWhole` tells whether there
// are none of those three after the XML declaration: the text of every element is then one piece.
bool hasOnlyKnownReferences(std::string_view text, const char** why, bool* textIsWhole) {
    *textIsWhole = true;
    const auto startsWith = [&](std::size_t i, const char* prefix) {
        return text.compare(i, std::strlen(prefix), prefix) == 0;
    };
    const auto fail = [&](const char* reason) {
        *why = reason;
        return false;
    };
    const auto skipPast = [&](std::size_t& i, const char* end) {
        const std::size_t found = text.find(end, i);
        if (found == std::string_view::npos) return false;
        i = found + std::strlen(end);
        return true;
    };
    // Only '<' and '&' matter: the search jumps from one to the next (with memchr, underneath).
    std::size_t amp = text.find('&');
    for (std::size_t i = 0;;) {
        if (amp < i) amp = text.find('&', i);  // the last one lay inside a part skipped below
        i = std::min(text.find('<', i), amp);
        if (i == std::string_view::npos) break;
        if (text[i] == '<') {
            // Most tags are elements: only "<!" and "<?" need a closer look.
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            if (next != '!' && next != '?') {
                ++i;
            } else if (startsWith(i, "<!--")) {
                *textIsWhole = false;
                i += 4;
                if (!skipPast(i, "-->")) return fail("unterminated comment");
            } else if (startsWith(i, "<![CDATA[")) {
                *textIsWhole = false;
                i += 9;
                if (!skipPast(i, "]]>")) return fail("unterminated CDATA section");
            } else if (startsWith(i, "<?")) {
                if (i != 0) *textIsWhole = false;  // other than the XML declaration
                i += 2;
                if (!skipPast(i, "?>")) return fail("unterminated processing instruction");
            } else if (startsWith(i, "<!DOCTYPE")) {
                const std::size_t end = text.find('>', i);
                if (end == std::string_view::npos) return fail("unterminated DOCTYPE");
                if (text.substr(i, end - i).find('[') != std::string_view::npos) {
                    return fail("entity declarations are not supported");
                }
                i = end + 1;
            } else {
                ++i;
            }
            continue;
        }
        const std::size_t semicolon = text.find(';', i);
        if (semicolon == std::string_view::npos || semicolon - i > 12) return fail("bad reference");
        const std::string_view name = text.substr(i + 1, semicolon - i - 1);
        i = semicolon + 1;
        if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos") continue;
        if (name.size() < 2 || name[0] != '#') return fail("unknown entity");
        std::uint32_t code = 0;
        if (!characterReference(name, code)) return fail("bad character reference");
    }
    return true;
}

// --- from the XML tree to values

std::string_view trimmed(std::string_view text) {
    const char* const SPACE = " \t\r\n";
    const std::size_t first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos) return std::string_view();
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

// A leading '+' is allowed (the conversions below accept only '-').
bool stripPlus(std::string_view& text) {
    if (text.empty() || text[0] != '+') return true;
    text.remove_prefix(1);
    return !text.empty() && text[0] != '-' && text[0] != '+';
}

bool parseInteger(std::string_view text, std::int64_t& out) {
    text = trimmed(text);
    if (text.empty() || !stripPlus(text)) return false;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), out);
    return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size();
}

// Decimal only: no hexadecimal, no "nan" or "inf"; an overflow to infinity is refused too.
bool parseReal(std::string_view text, double& out) {
    text = trimmed(text);
    if (text.empty() || !stripPlus(text)) return false;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), out, std::chars_format::general);
    return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() && std::isfinite(out);
}

// An element's name against one of ours: a short loop the compiler keeps inline, where strcmp
// would be a call.
bool isNamed(const char* name, const char* word) {
    while (*word && *name == *word) ++name, ++word;
    return *name == *word;
}

// The value elements; YES and NO are <true/> and <false/>.
enum class Element { DICT, ARRAY, YES, NO, STRING, DATE, DATA, INTEGER, REAL, OTHER };

// The first letter leaves one name to try, or three for a 'd'.
Element elementOf(const char* name) {
    switch (name[0]) {
        case 'a':
            return isNamed(name, "array") ? Element::ARRAY : Element::OTHER;
        case 'd':
            if (isNamed(name, "dict")) return Element::DICT;
            if (isNamed(name, "date")) return Element::DATE;
            return isNamed(name, "data") ? Element::DATA : Element::OTHER;
        case 'f':
            return isNamed(name, "false") ? Element::NO : Element::OTHER;
        case 'i':
            return isNamed(name, "integer") ? Element::INTEGER : Element::OTHER;
        case 'r':
            return isNamed(name, "real") ? Element::REAL : Element::OTHER;
        case 's':
            return isNamed(name, "string") ? Element::STRING : Element::OTHER;
        case 't':
            return isNamed(name, "true") ? Element::YES : Element::OTHER;
        default:
            return Element::OTHER;
    }
}

class TreeReader {
public:
    explicit TreeReader(const char* source) : _source(source) {}

    bool getIsTooDeep() const { return _tooDeep; }

    // False when the element cannot become a value; the caller skips it.
    bool readValue(const pugi::xml_node& node, int depth, Value& out) {
        const char* name = node.name();
        const Element element = elementOf(name);
        if (element == Element::DICT || element == Element::ARRAY) {
            if (depth > PropertyList::MAX_DEPTH) {
                _tooDeep = true;
                return false;
            }
            if (element == Element::DICT) {
                readDict(node, depth, out.asValueMap());
            } else {
                readArray(node, depth, out.asValueVector());
            }
            return !_tooDeep;
        }
        if (element == Element::YES || element == Element::NO) {
            out = Value(element == Element::YES);
            return true;
        }
        std::string text;
        if (!readText(node, text)) {
            warn("%s: <%s> holds elements; skipped", _source, name);
            return false;
        }
        switch (element) {
            case Element::STRING:
            case Element::DATE:
                out = Value(std::move(text));
                return true;
            case Element::DATA: {
                std::string base64;
                for (char c : text) {
                    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') base64 += c;
                }
                out = Value(std::move(base64));
                return true;
            }
            case Element::INTEGER: {
                std::int64_t number = 0;
                if (!parseInteger(text, number)) {
                    warn("%s: <integer>%.40s</integer> is not a 64-bit decimal integer; skipped", _source,
                         text.c_str());
                    return false;
                }
                out = Value(number);
                return true;
            }
            case Element::REAL: {
                double number = 0.0;
                if (!parseReal(text, number)) {
                    warn("%s: <real>%.40s</real> is not a finite decimal number; skipped", _source, text.c_str());
                    return false;
                }
                out = Value(number);
                return true;
            }
            default:
                warn("%s: unknown element <%s>; skipped", _source, name);
                return false;
        }
    }

private:
    // The text and CDATA children joined; false when an element sits inside.
    static bool readText(const pugi::xml_node& node, std::string& out) {
        out = node.value();  // the text before any child, kept in the element itself
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                out += child.value();
            } else if (child.type() == pugi::node_element) {
                return false;
            }
        }
        return true;
    }

    void readDict(const pugi::xml_node& node, int depth, ValueMap& out) {
        // A value pairs only with the key just before it, so a missing half never shifts the
        // following keys onto the wrong values.
        enum class Pending { NONE, KEY, BAD_KEY } pending = Pending::NONE;
        std::string key;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (isNamed(child.name(), "key")) {
                if (pending == Pending::KEY) warn("%s: key \"%.40s\" has no value; skipped", _source, key.c_str());
                if (readText(child, key)) {
                    pending = Pending::KEY;
                } else {
                    warn("%s: a <key> holds elements; skipped with its value", _source);
                    pending = Pending::BAD_KEY;
                }
                continue;
            }
            if (pending == Pending::NONE) {
                warn("%s: <%s> without a key; skipped", _source, child.name());
                continue;
            }
            const bool goodKey = pending == Pending::KEY;
            pending = Pending::NONE;
            if (!goodKey) continue;
            Value value;
            // Saves are written in key order: a hint at the end makes each insert constant time.
            if (readValue(child, depth + 1, value))
                out.insert_or_assign(out.end(), key, std::move(value));  // the last of twins wins
            if (_tooDeep) return;
        }
        if (pending == Pending::KEY) warn("%s: key \"%.40s\" has no value; skipped", _source, key.c_str());
    }

    void readArray(const pugi::xml_node& node, int depth, ValueVector& out) {
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            Value value;
            if (readValue(child, depth + 1, value)) out.push_back(std::move(value));
            if (_tooDeep) return;
        }
    }

    const char* _source;
    bool _tooDeep = false;
};

// --- straight from the text, for the lists as the writer below lays them out

// Reads the plain form of a property list, the one the writer below emits (and most writers):
// an optional XML declaration as ours, an optional <plist> or <plist version="1.0"> around one
// value, white space between elements, the value elements without attributes, texts with
// references. It builds the values without an XML tree: a save's tree is many times its text
// and most of the time of a read. It gives up, with no warning and nothing kept, on anything
// else: a comment, a CDATA section, a processing instruction or a DOCTYPE, an attribute, a tag
// it does not expect, a carriage return in a text, and everything the tree reader would skip
// with a warning (an unknown element, a key without a value, a number that does not read,
// nesting past the limit). The document then goes through the checks on its references, the XML
// parser and the tree reader, which decide on it as they always have. The text has passed the
// check on its bytes already.
class DirectReader {
public:
    explicit DirectReader(std::string_view text) : _text(text) {}

    bool read(Value& root) {
        constexpr std::string_view DECLARATION = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
        if (_text.compare(0, 5, "<?xml") == 0 && !skip(DECLARATION)) return false;
        skipSpace();
        const bool wrapped = skip("<plist>") || skip("<plist version=\"1.0\">");
        skipSpace();
        if (!readValue(1, root)) return false;
        skipSpace();
        if (wrapped && !skip("</plist>")) return false;
        skipSpace();
        return _at == _text.size();
    }

private:
    // A letter-by-letter compare: the words are short, and a call to memcmp costs more.
    bool skip(std::string_view word) {
        if (_text.size() - _at < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (_text[_at + i] != word[i]) return false;
        }
        _at += word.size();
        return true;
    }

    void skipSpace() {
        while (_at < _text.size()) {
            const char c = _text[_at];
            if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return;
            ++_at;
        }
    }

    // An opening tag without attributes: its name, and whether it closes itself ("<name/>").
    bool openTag(std::string_view& name, bool& empty) {
        if (_at >= _text.size() || _text[_at] != '<') return false;
        const std::size_t start = ++_at;
        while (_at < _text.size() && _text[_at] >= 'a' && _text[_at] <= 'z') ++_at;
        name = _text.substr(start, _at - start);
        empty = skip("/>");
        return !name.empty() && (empty || skip(">"));
    }

    bool closeTag(std::string_view name) {
        return skip("</") && skip(name) && skip(">");
    }

    // The text up to the next tag, its references replaced; a carriage return gives up (XML
    // turns a literal one into a line feed, which the tree reader leaves to the parser).
    bool readText(std::string& out) {
        const std::size_t end = _text.find('<', _at);
        if (end == std::string_view::npos) return false;
        const std::string_view raw = _text.substr(_at, end - _at);
        _at = end;
        if (raw.find('\r') != std::string_view::npos) return false;
        std::size_t amp = raw.find('&');
        if (amp == std::string_view::npos) {
            out.assign(raw.data(), raw.size());
            return true;
        }
        out.clear();
        std::size_t plain = 0;
        while (amp != std::string_view::npos) {
            out.append(raw.data() + plain, amp - plain);
            const std::size_t semicolon = raw.find(';', amp);
            if (semicolon == std::string_view::npos || semicolon - amp > 12) return false;  // as the check's
            if (!appendReference(raw.substr(amp + 1, semicolon - amp - 1), out)) return false;
            plain = semicolon + 1;
            amp = raw.find('&', plain);
        }
        out.append(raw.data() + plain, raw.size() - plain);
        return true;
    }

    static bool appendReference(std::string_view name, std::string& out) {
        static const struct {
            std::string_view name;
            char letter;
        } NAMED[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& named : NAMED) {
            if (name == named.name) {
                out += named.letter;
                return true;
            }
        }
        std::uint32_t code = 0;
        if (!characterReference(name, code)) return false;
        out += utf::codePointToUtf8(static_cast<char32_t>(code));
        return true;
    }

    // A number's text up to its closing tag, where it lies when it holds no reference.
    bool readNumber(std::string_view name, bool empty, std::string_view& text) {
        const std::size_t end = empty ? _at : _text.find('<', _at);
        if (end == std::string_view::npos) return false;
        text = _text.substr(_at, end - _at);
        for (const char c : text) {
            if (c == '&' || c == '\r') {
                if (!readContent(name, empty, _scratch)) return false;
                text = _scratch;
                return true;
            }
        }
        _at = end;
        return empty || closeTag(name);
    }

    // A text element's content up to its closing tag ("" when it closed itself).
    bool readContent(std::string_view name, bool empty, std::string& out) {
        if (empty) {
            out.clear();
            return true;
        }
        return readText(out) && closeTag(name);
    }

    bool readValue(int depth, Value& out) {
        std::string_view name;
        bool empty = false;
        if (!openTag(name, empty)) return false;
        // elementOf reads up to a NUL: the name is copied into a short buffer for it.
        char named[8] = {};
        if (name.size() >= sizeof named) return false;
        name.copy(named, name.size());
        const Element element = elementOf(named);
        switch (element) {
            case Element::DICT:
            case Element::ARRAY:
                if (depth > PropertyList::MAX_DEPTH) return false;
                if (element == Element::DICT) return readDict(depth, empty, out.asValueMap());
                return readArray(depth, empty, out.asValueVector());
            case Element::YES:
            case Element::NO:
                out = Value(element == Element::YES);
                return empty;  // <true>text</true> is the tree reader's
            case Element::STRING:
            case Element::DATE:
            case Element::DATA: {
                std::string text;
                if (!readContent(name, empty, text)) return false;
                if (element == Element::DATA) {
                    text.erase(std::remove_if(text.begin(), text.end(),
                                              [](char c) { return c == ' ' || c == '\t' || c == '\n'; }),
                               text.end());
                }
                out = Value(std::move(text));
                return true;
            }
            case Element::INTEGER: {
                std::int64_t number = 0;
                std::string_view text;
                if (!readNumber(name, empty, text) || !parseInteger(text, number)) return false;
                out = Value(number);
                return true;
            }
            case Element::REAL: {
                double number = 0.0;
                std::string_view text;
                if (!readNumber(name, empty, text) || !parseReal(text, number)) return false;
                out = Value(number);
                return true;
            }
            case Element::OTHER:
                return false;
        }
        return false;
    }

    bool readDict(int depth, bool empty, ValueMap& out) {
        if (empty) return true;
        std::string key;
        for (;;) {
            skipSpace();
            if (skip("</dict>")) return true;
            std::string_view name;
            bool keyEmpty = false;
            if (!openTag(name, keyEmpty) || name != "key" || !readContent(name, keyEmpty, key)) return false;
            skipSpace();
            // Read into its place in the map. Saves are written in key order: a hint at the end
            // makes each insert constant time.
            Value& value = out.try_emplace(out.end(), key)->second;
            if (!value.isNull()) value = Value();  // a twin's value: the last of twins wins
            if (!readValue(depth + 1, value)) return false;
        }
    }

    bool readArray(int depth, bool empty, ValueVector& out) {
        if (empty) return true;
        for (;;) {
            skipSpace();
            if (skip("</array>")) return true;
            Value value;
            if (!readValue(depth + 1, value)) return false;
            out.push_back(std::move(value));
        }
    }

    std::string_view _text;
    std::size_t _at = 0;
    std::string _scratch;  // a number's text, reused
};

// Parses a whole document into its root value; false, with a warning, when it is refused. The
// text is parsed where it lies (the parser writes into it) and is left unspecified.
bool readRoot(std::string& xml, const char* source, Value& root) {
    if (xml.size() > PropertyList::MAX_BYTES) {
        warn("%s: larger than %zu bytes; not read", source, PropertyList::MAX_BYTES);
        return false;
    }
    if (xml.compare(0, 6, "bplist") == 0) {
        warn("%s: a binary property list; only XML ones are read", source);
        return false;
    }
    std::string_view text(xml);
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
    if (!isValidXmlText(text)) {
        warn("%s: not UTF-8 XML text (a stray byte, a NUL or a control character)", source);
        return false;
    }
    // The plain form has no DOCTYPE, comment or CDATA section, and its reader takes only the
    // references XML defines: it needs no look for them first.
    if (DirectReader(text).read(root)) return true;
    root = Value();  // given up on: the parser decides

    const char* why = "";
    bool textIsWhole = true;
    if (!hasOnlyKnownReferences(text, &why, &textIsWhole)) {
        warn("%s: not read: %s", source, why);
        return false;
    }
    // The tree of a save is many times its text, and each node spared is memory not touched:
    // - the text that comes first in an element is kept in the element, not in a node of its own;
    // - a text of white space alone is kept ("  " in a <string>), but where every element's text
    //   is one piece, only where it is all its element holds: the white space between elements,
    //   which the reader skips anyway, then makes no nodes. Beside a comment or a CDATA section
    //   white space can be part of a text, and all of it is kept.
    pugi::xml_document document;
    const unsigned options = pugi::parse_default | pugi::parse_embed_pcdata |
                             (textIsWhole ? pugi::parse_ws_pcdata_single : pugi::parse_ws_pcdata);
    char* const buffer = xml.data() + (xml.size() - text.size());  // behind a byte order mark
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(buffer, text.size(), options, pugi::encoding_utf8);
    if (!result) {
        warn("%s: not well-formed XML: %s at byte %lld", source, result.description(),
             static_cast<long long>(result.offset));
        return false;
    }
    pugi::xml_node top = document.document_element();
    if (isNamed(top.name(), "plist"))
        top = top.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!top) {
        warn("%s: the property list holds no value", source);
        return false;
    }
    TreeReader reader(source);
    if (!reader.readValue(top, 1, root)) {
        if (reader.getIsTooDeep()) warn("%s: nested deeper than %d levels; not read", source, PropertyList::MAX_DEPTH);
        return false;
    }
    return true;
}

bool readMap(std::string& xml, const char* source, ValueMap& out) {
    out.clear();
    Value root;
    if (!readRoot(xml, source, root)) return false;
    if (root.getType() != Value::Type::MAP) {
        warn("%s: the root is not a dictionary", source);
        return false;
    }
    out = std::move(root.asValueMap());
    return true;
}

bool readVector(std::string& xml, const char* source, ValueVector& out) {
    out.clear();
    Value root;
    if (!readRoot(xml, source, root)) return false;
    if (root.getType() != Value::Type::VECTOR) {
        warn("%s: the root is not an array", source);
        return false;
    }
    out = std::move(root.asValueVector());
    return true;
}

// The file's text, or false: quietly when there is no such file, with a warning otherwise.
bool readWholeFile(const std::string& path, std::string& fullPath, std::string& text) {
    fullPath = FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) return false;
    if (!FileUtils::readFile(fullPath, text, PropertyList::MAX_BYTES)) {
        warn("%s: cannot be read or is larger than %zu bytes", fullPath.c_str(), PropertyList::MAX_BYTES);
        return false;
    }
    return true;
}

template <typename Map>
std::string writeMap(const Map& map) {
    PropertyListWriter writer;
    writer.dict(map);
    return writer.finish();
}

}  // namespace

bool PropertyList::readValueMapFromFile(const std::string& path, ValueMap& out) {
    out.clear();
    std::string fullPath, text;
    return readWholeFile(path, fullPath, text) && readMap(text, fullPath.c_str(), out);
}

bool PropertyList::readValueVectorFromFile(const std::string& path, ValueVector& out) {
    out.clear();
    std::string fullPath, text;
    return readWholeFile(path, fullPath, text) && readVector(text, fullPath.c_str(), out);
}

bool PropertyList::readValueMapFromString(const std::string& xml, ValueMap& out) {
    std::string text = xml;  // the parser's working copy
    return readMap(text, TEXT_SOURCE, out);
}

bool PropertyList::readValueMapFromString(std::string&& xml, ValueMap& out) {
    std::string text = std::move(xml);
    return readMap(text, TEXT_SOURCE, out);
}

bool PropertyList::readValueVectorFromString(const std::string& xml, ValueVector& out) {
    std::string text = xml;
    return readVector(text, TEXT_SOURCE, out);
}

std::string PropertyList::writeValueMapToString(const ValueMap& map) { return writeMap(map); }
std::string PropertyList::writeValueMapToString(const ValueMapIntKey& map) { return writeMap(map); }

bool PropertyList::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) {
    return FileUtils::writeStringToFile(writeMap(map), fullPath);
}

bool PropertyList::writeValueMapToFile(const ValueMapIntKey& map, const std::string& fullPath) {
    return FileUtils::writeStringToFile(writeMap(map), fullPath);
}

std::string PropertyList::writeValueVectorToString(const ValueVector& vector) {
    PropertyListWriter writer;
    writer.array(vector);
    return writer.finish();
}

}  // namespace engine
