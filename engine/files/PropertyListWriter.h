// Writes an XML property list element by element: the writer behind PropertyList's write
// functions, and open to a record that writes itself without building a dictionary first.
//
// The text is PropertyList's: the standard header, a tab indent, <dict/> and <array/> for empty
// ones, integers exactly, reals in the shortest form that reads back, texts escaped. Keys go in
// the order they are given; given in a ValueMap's order (byte order), the text is the one the
// dictionary of the same entries gives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace engine {

class PropertyListWriter {
public:
    PropertyListWriter();  // the header

    void beginDict();
    void key(std::string_view text);
    void endDict();
    void beginArray();
    void endArray();

    void integer(std::int64_t number);
    void boolean(bool yes);
    void string(std::string_view text);
    // Any value; false, with nothing written, for one with no element: a null, or a real that
    // is not finite ("nan" and "inf" would not read back).
    bool value(const Value& value);
    // A key and its value, or neither when the value has no element.
    void entry(std::string_view key, const Value& value);
    void dict(const ValueMap& map);
    void dict(const ValueMapIntKey& map);
    void array(const ValueVector& vector);

    // The footer, and the text.
    std::string finish();

private:
    static bool isPlain(std::string_view text);
    void indent();
    void put(std::string_view open, std::string_view content, std::string_view close);
    void line(const char* markup);
    void element(const char* name, std::string_view content, bool escape);
    void escaped(std::string_view content);
    void writeOpen();  // the opening line of a dictionary or array that holds something
    void begin(const char* name);
    void end(const char* empty, const char* close);

    std::string _out;
    int _depth = 0;
    const char* _open = nullptr;  // "dict" or "array" begun and not yet written: still empty
};

}  // namespace engine
