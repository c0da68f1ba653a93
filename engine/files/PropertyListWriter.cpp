// Writing XML property lists element by element.
#include "engine/files/PropertyListWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/files/XmlText.h"

namespace engine {
namespace {

using xml::decodeUtf8;
using xml::isXmlChar;

constexpr const char* REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

}  // namespace

PropertyListWriter::PropertyListWriter() {
    _out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n";
}

std::string PropertyListWriter::finish() {
    _out += "</plist>\n";
    return std::move(_out);
}

// A container is written "<dict/>" when it ends with nothing in it, so its opening line waits
// for its first entry.
void PropertyListWriter::writeOpen() {
    if (!_open) return;
    indent();
    _out += '<';
    _out += _open;
    _out += ">\n";
    _open = nullptr;
    ++_depth;
}

void PropertyListWriter::begin(const char* name) {
    writeOpen();
    _open = name;
}

void PropertyListWriter::end(const char* empty, const char* close) {
    if (_open) {
        _open = nullptr;
        return line(empty);
    }
    --_depth;
    line(close);
}

void PropertyListWriter::beginDict() { begin("dict"); }
void PropertyListWriter::endDict() { end("<dict/>", "</dict>"); }
void PropertyListWriter::beginArray() { begin("array"); }
void PropertyListWriter::endArray() { end("<array/>", "</array>"); }

void PropertyListWriter::key(std::string_view text) {
    writeOpen();
    if (isPlain(text)) return put("<key>", text, "</key>\n");
    indent();
    _out += "<key>";
    escaped(text);
    _out += "</key>\n";
}

void PropertyListWriter::integer(std::int64_t number) {
    writeOpen();
    char buffer[24];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, number);
    put("<integer>", std::string_view(buffer, printed.ptr - buffer), "</integer>\n");
}

void PropertyListWriter::boolean(bool yes) {
    writeOpen();
    line(yes ? "<true/>" : "<false/>");
}

void PropertyListWriter::string(std::string_view text) {
    writeOpen();
    if (isPlain(text)) return put("<string>", text, "</string>\n");
    element("string", text, true);
}

bool PropertyListWriter::value(const Value& value) {
    switch (value.getType()) {
        case Value::Type::NONE:
            return false;
        case Value::Type::BOOLEAN:
            boolean(value.asBool());
            return true;
        case Value::Type::INTEGER:
            integer(value.asInt64());
            return true;
        case Value::Type::REAL: {
            const double number = value.asDouble();
            if (!std::isfinite(number)) {
                warn("property list: a real that is not finite is not written");
                return false;
            }
            writeOpen();
            // The shortest digits that read back as the same double.
            char buffer[64];
            const auto printed = std::to_chars(buffer, buffer + sizeof buffer, number);
            element("real", std::string_view(buffer, printed.ptr - buffer), false);
            return true;
        }
        case Value::Type::STRING:
            string(value.asString());
            return true;
        case Value::Type::VECTOR:
            array(value.asValueVector());
            return true;
        case Value::Type::MAP:
            dict(value.asValueMap());
            return true;
        case Value::Type::INT_KEY_MAP:
            dict(value.asIntKeyMap());
            return true;
    }
    return false;
}

namespace {

// Whether value() writes an element for it; asked before its key is written.
bool hasElement(const Value& value) {
    if (value.isNull()) return false;
    if (value.getType() == Value::Type::REAL && !std::isfinite(value.asDouble())) {
        warn("property list: a real that is not finite is not written");
        return false;
    }
    return true;
}

}  // namespace

void PropertyListWriter::entry(std::string_view text, const Value& item) {
    if (!hasElement(item)) return;
    key(text);
    value(item);
}

void PropertyListWriter::dict(const ValueMap& map) {
    beginDict();
    for (const auto& [name, item] : map) entry(name, item);
    endDict();
}

void PropertyListWriter::dict(const ValueMapIntKey& map) {
    beginDict();
    for (const auto& [number, item] : map) entry(std::to_string(number), item);
    endDict();
}

void PropertyListWriter::array(const ValueVector& vector) {
    beginArray();
    for (const Value& item : vector) {
        if (hasElement(item)) value(item);
    }
    endArray();
}

void PropertyListWriter::indent() { _out.append(static_cast<std::size_t>(_depth), '\t'); }

// What needs no escaping: printable ASCII other than the markup's letters.
bool PropertyListWriter::isPlain(std::string_view text) {
    for (const char letter : text) {
        const unsigned char c = static_cast<unsigned char>(letter);
        if (c < 0x20 || c >= 0x80 || c == '&' || c == '<' || c == '>') return false;
    }
    return true;
}

// A line of the indent and three pieces, made on the stack and added to the text at once: most
// lines of a save are a short key or number. A longer one grows the text once and is made in it.
void PropertyListWriter::put(std::string_view open, std::string_view content, std::string_view close) {
    const std::size_t depth = static_cast<std::size_t>(_depth);
    const std::size_t length = depth + open.size() + content.size() + close.size();
    char line[128];
    const bool onStack = length <= sizeof line;
    const std::size_t at = _out.size();
    if (!onStack) _out.resize(at + length);
    char* const start = onStack ? line : &_out[at];
    char* out = start;
    std::memset(out, '\t', depth);
    out += depth;
    // An empty piece may have no data at all, which memcpy must not be given.
    for (const std::string_view piece : {open, content, close}) {
        if (piece.empty()) continue;
        std::memcpy(out, piece.data(), piece.size());
        out += piece.size();
    }
    if (onStack) _out.append(start, length);
}

void PropertyListWriter::line(const char* markup) { put(markup, std::string_view(), "\n"); }

void PropertyListWriter::element(const char* name, std::string_view content, bool escape) {
    indent();
    _out += '<';
    _out += name;
    _out += '>';
    if (escape) {
        escaped(content);
    } else {
        _out += content;
    }
    _out += "</";
    _out += name;
    _out += ">\n";
}

// Escapes markup. A carriage return goes as a reference, since readers turn a literal one into a
// line feed. Bytes that are not UTF-8 and characters XML cannot hold (most control characters)
// become U+FFFD: written as they are, they would make the whole file unreadable. What is written
// as it is goes out in runs, not letter by letter.
void PropertyListWriter::escaped(std::string_view content) {
    bool replaced = false;
    std::size_t plain = 0;  // the start of the run not yet written
    for (std::size_t i = 0; i < content.size();) {
        const unsigned char c = static_cast<unsigned char>(content[i]);
        if (c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>') {
            ++i;
            continue;
        }
        std::uint32_t code = 0;
        const std::size_t length = decodeUtf8(content, i, code);
        const char* replacement = nullptr;
        if (length == 0 || !isXmlChar(code)) {
            replacement = REPLACEMENT_CHARACTER;
            replaced = true;
        } else if (code == '&') {
            replacement = "&amp;";
        } else if (code == '<') {
            replacement = "&lt;";
        } else if (code == '>') {
            replacement = "&gt;";
        } else if (code == '\r') {
            replacement = "&#13;";
        }
        const std::size_t next = i + (length == 0 ? 1 : length);
        if (replacement) {
            _out.append(content, plain, i - plain);
            _out += replacement;
            plain = next;
        }
        i = next;
    }
    _out.append(content, plain, content.size() - plain);
    if (replaced) warn("property list: a text that is not valid UTF-8 XML was written with U+FFFD in its place");
}

}  // namespace engine
