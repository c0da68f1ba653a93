// XML property lists to and from values: the save files and the sprite-sheet and particle files.
//
// The reader takes untrusted bytes (a save may be damaged or hostile). It refuses quietly, with a
// false result: files above MAX_BYTES, binary property lists, text that is not UTF-8, XML that is
// not well formed, documents that declare entities (they are never expanded), and nesting deeper
// than MAX_DEPTH. Inside a well-formed document it skips what it cannot read and keeps the rest: a
// key without a value, a value without a key, an unknown element, an integer that is not a 64-bit
// decimal, a real that is not a finite decimal. Each skip is a content warning.
//
// Elements and what they become: <dict> a ValueMap, <array> a ValueVector, <string> text,
// <integer> a 64-bit integer, <real> a double, <true/> and <false/> booleans (the element decides,
// whatever text it holds), <date> its text, <data> its base64 text without the white space.
// A key that appears twice keeps its last value.
//
// The writer emits the standard header and a tab indent, integers exactly, reals in the shortest
// form that reads back to the same double, and UTF-8 text with XML escaping. Integer-keyed maps
// are written as dictionaries whose keys are the integers in decimal.
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine {

class PropertyList {
public:
    static constexpr std::size_t MAX_BYTES = 8u * 1024u * 1024u;  // larger files are refused unread
    static constexpr int MAX_DEPTH = 256;                         // nested dictionaries and arrays

    // --- reading; `out` is cleared first and stays empty when the read fails
    // A relative path goes through the file lookup, an absolute one is used as it is. A missing
    // file returns false quietly; a file that exists but does not read also warns.
    static bool readValueMapFromFile(const std::string& path, ValueMap& out);
    static bool readValueVectorFromFile(const std::string& path, ValueVector& out);
    // False unless the document's root is a <dict> (respectively an <array>).
    static bool readValueMapFromString(const std::string& xml, ValueMap& out);
    // The same, parsing the text where it lies instead of in a copy of it.
    static bool readValueMapFromString(std::string&& xml, ValueMap& out);
    static bool readValueVectorFromString(const std::string& xml, ValueVector& out);

    // --- writing; a file is written whole to its full path (the folder must exist)
    static std::string writeValueMapToString(const ValueMap& map);
    static std::string writeValueMapToString(const ValueMapIntKey& map);
    static bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath);
    static bool writeValueMapToFile(const ValueMapIntKey& map, const std::string& fullPath);
    static std::string writeValueVectorToString(const ValueVector& vector);

    PropertyList() = delete;
};

}  // namespace engine
