// Key-by-key reading of a save's dictionary.
#include "game/save/SaveDataReader.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/base/Log.h"

using engine::Value;
using engine::ValueMap;

// Turns the entries of a parsed property list into typed fields, one key per call. Single values
// go through readValue and arrays through readList, while the dictionary-valued tables share
// forEachEntry; toInt and parseKey decide which numbers and number keys are accepted. The calls
// share only the dictionary and the source name and change neither, so keys may be read in any
// order. The dictionary is held by reference and must outlive the reader; the source name is the
// reader's own copy.
SaveDataReader::SaveDataReader(const ValueMap& dictionary, std::string source)
    : _dictionary(dictionary), _source(std::move(source)) {}

// Tests presence alone: a key whose value has the wrong type still counts.
bool SaveDataReader::has(const char* key) const { return _dictionary.count(key) != 0; }

void SaveDataReader::warnBadKey(const char* key, const char* problem) const {
    engine::warn("%s: \"%s\" %s; it reads as its default", _source.c_str(), key, problem);
}

// Silent for a count of 0, so the list and table readers call it without testing first.
void SaveDataReader::warnSkipped(const char* key, int count) const {
    if (count > 0) engine::warn("%s: \"%s\": %d bad entries skipped", _source.c_str(), key, count);
}

// `out` is written only on success. "-12" gives -12; "", "-", "+5" and "1 2" are refused.
bool SaveDataReader::parseKey(const std::string& text, int& out) {
    // Written by std::to_string: digits, with a minus sign for the negative numbers (inventory
    // groups below 0 name the chapter's playable character).
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t digits = text.size() - (negative ? 1 : 0);
    // The digit limit comes before the arithmetic: ten digits reach at most 9999999999, which a
    // 64-bit value holds, so the loop below can't overflow. Leading zeros count toward the ten, so
    // "007" passes and eleven zeros don't.
    if (digits == 0 || digits > 10) return false;
    std::int64_t value = 0;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Negated before the range test, because INT_MIN has no positive counterpart in int:
    // "-2147483648" is accepted, "2147483648" is not.
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return false;
    out = static_cast<int>(value);
    return true;
}

// Both bounds are inclusive, and `out` keeps its value on failure; the table readers rely on that
// where they start a number at 0.
bool SaveDataReader::toInt(const Value& value, int min, int max, int& out) {
    if (value.getType() != Value::Type::INTEGER) return false;
    const std::int64_t v = value.asInt64();
    // Compared at 64 bits, before narrowing: 4294967297 cast first could pass as 1.
    if (v < min || v > max) return false;
    out = static_cast<int>(v);
    return true;
}

namespace {

// A finite number within [min, max], from a <real> or an <integer>.
bool toReal(const Value& value, double min, double max, double& out) {
    if (value.getType() != Value::Type::REAL && value.getType() != Value::Type::INTEGER) return false;
    const double v = value.asDouble();
    // The finite test is needed for NaN, which compares false with both bounds and would otherwise
    // pass as in range.
    if (!std::isfinite(v) || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace

// True means the key was there, not that its value was good: after a bad value `out` holds the
// fallback and the result is still true. A caller can thus check further whatever was read, as
// SaveData does with its scene type.
template <class T, class Take>
bool SaveDataReader::readValue(const char* key, T& out, const T& fallback, Take take) const {
    auto found = _dictionary.find(key);
    if (found == _dictionary.end()) return false;
    if (const char* problem = take(found->second, out)) {
        warnBadKey(key, problem);
        out = fallback;
    }
    return true;
}

bool SaveDataReader::readInt(const char* key, int& out, int fallback, int min, int max) const {
    return readValue(key, out, fallback, [min, max](const Value& value, int& into) -> const char* {
        if (toInt(value, min, max, into)) return nullptr;
        // toInt gives one answer for both failures, so the type is looked at again to word the
        // warning.
        return value.getType() == Value::Type::INTEGER ? "is out of range" : "is not an integer";
    });
}

bool SaveDataReader::readDouble(const char* key, double& out, double fallback, double min, double max) const {
    return readValue(key, out, fallback, [min, max](const Value& value, double& into) -> const char* {
        return toReal(value, min, max, into) ? nullptr : "is not a number in range";
    });
}

// Read as a double into a local, so the range is tested before any rounding to float and an absent
// key leaves `out` untouched. The fallback widens to double and narrows back to the same float.
bool SaveDataReader::readFloat(const char* key, float& out, float fallback, float min, float max) const {
    double value = 0.0;
    if (!readDouble(key, value, fallback, min, max)) return false;
    out = static_cast<float>(value);
    return true;
}

bool SaveDataReader::readBool(const char* key, bool& out, bool fallback) const {
    return readValue(key, out, fallback, [](const Value& value, bool& into) -> const char* {
        if (value.getType() != Value::Type::BOOLEAN) return "is not <true/> or <false/>";
        into = value.asBool();
        return nullptr;
    });
}

bool SaveDataReader::readString(const char* key, std::string& out, const std::string& fallback) const {
    return readValue(key, out, fallback, [](const Value& value, std::string& into) -> const char* {
        if (value.getType() != Value::Type::STRING) return "is not a string";
        into = value.asString();
        return nullptr;
    });
}

template <class T, class Take>
bool SaveDataReader::readList(const char* key, std::vector<T>& out, Take take) const {
    auto found = _dictionary.find(key);
    if (found == _dictionary.end()) return false;
    // Cleared only once the key is known to be present, and before the type test, so a value that
    // is no array leaves an empty list rather than the old one.
    out.clear();
    if (found->second.getType() != Value::Type::VECTOR) {
        warnBadKey(key, "is not an array");
        return true;
    }
    int skipped = 0;
    for (const Value& element : found->second.asValueVector()) {
        // A fresh value for each element, so nothing carries over from a refused one. The good
        // elements keep their order and close up: 4, "x", 6 reads as 4, 6 with one skipped.
        T value{};
        if (take(element, value)) {
            out.push_back(std::move(value));
        } else {
            ++skipped;
        }
    }
    warnSkipped(key, skipped);
    return true;
}

bool SaveDataReader::readIntList(const char* key, std::vector<int>& out, int min, int max) const {
    return readList(key, out, [min, max](const Value& element, int& into) { return toInt(element, min, max, into); });
}

bool SaveDataReader::readStringList(const char* key, std::vector<std::string>& out) const {
    return readList(key, out, [](const Value& element, std::string& into) {
        if (element.getType() != Value::Type::STRING) return false;
        into = element.asString();
        return true;
    });
}

namespace {

// Walks a dictionary-valued key: `entry` gets each key and value and says whether it was good.
// The names come in the dictionary's order, so the tables below are filled with the end as the
// hint: constant time for each name in order (all of them for text names; for numbers, all but
// where the text order leaves the numeric one, as "101" after "1009"). A number written twice
// ("7" and "007") keeps the last, as an assignment would.
template <typename Entry>
bool forEachEntry(const ValueMap& dictionary, const char* key, Entry entry, int& skipped, bool& wrongType) {
    auto found = dictionary.find(key);
    if (found == dictionary.end()) return false;
    wrongType = found->second.getType() != Value::Type::MAP;
    if (wrongType) return true;
    for (const auto& [name, value] : found->second.asValueMap()) {
        if (!entry(name, value)) ++skipped;
    }
    return true;
}

}  // namespace

// The table is built aside and moved into `out` at the end, so an absent key leaves the old
// contents, and a present one replaces them whole instead of merging. The other table readers work
// the same way.
bool SaveDataReader::readIntTable(const char* key, std::map<int, int>& out, int min, int max) const {
    std::map<int, int> table;
    int skipped = 0;
    bool wrongType = false;
    const bool present = forEachEntry(
        _dictionary, key,
        [&](const std::string& name, const Value& value) {
            int no = 0;
            int number = 0;
            if (!parseKey(name, no) || !toInt(value, min, max, number)) return false;
            table.insert_or_assign(table.end(), no, number);
            return true;
        },
        skipped, wrongType);
    if (!present) return false;
    if (wrongType) warnBadKey(key, "is not a dictionary");
    warnSkipped(key, skipped);
    out = std::move(table);
    return true;
}

bool SaveDataReader::readCounterTable(const char* key, std::map<std::string, int>& out) const {
    std::map<std::string, int> table;
    int skipped = 0;
    bool wrongType = false;
    const bool present = forEachEntry(
        _dictionary, key,
        [&](const std::string& name, const Value& value) {
            int number = 0;
            // Any name is accepted, since these keys are text and don't pass through parseKey;
            // only the number can make an entry bad.
            if (!toInt(value, INT_MIN, INT_MAX, number)) return false;
            table.emplace_hint(table.end(), name, number);  // the names come in order and once each
            return true;
        },
        skipped, wrongType);
    if (!present) return false;
    if (wrongType) warnBadKey(key, "is not a dictionary");
    warnSkipped(key, skipped);
    out = std::move(table);
    return true;
}

bool SaveDataReader::readSwitchTable(const char* key, std::map<int, bool>& out) const {
    std::map<int, bool> table;
    int skipped = 0;
    bool wrongType = false;
    const bool present = forEachEntry(
        _dictionary, key,
        [&](const std::string& name, const Value& value) {
            int no = 0;
            // Integers are refused as well, so a switch written as 1 is skipped, not read as on.
            if (!parseKey(name, no) || value.getType() != Value::Type::BOOLEAN) return false;
            table.insert_or_assign(table.end(), no, value.asBool());
            return true;
        },
        skipped, wrongType);
    if (!present) return false;
    if (wrongType) warnBadKey(key, "is not a dictionary");
    warnSkipped(key, skipped);
    out = std::move(table);
    return true;
}

bool SaveDataReader::readIntListTable(const char* key, std::map<int, std::vector<int>>& out, int min, int max) const {
    std::map<int, std::vector<int>> table;
    int skipped = 0;
    bool wrongType = false;
    const bool present = forEachEntry(
        _dictionary, key,
        [&](const std::string& name, const Value& value) {
            int no = 0;
            if (!parseKey(name, no) || value.getType() != Value::Type::VECTOR) return false;
            // The entry is made before its elements are looked at, so an empty array still gives
            // its number an empty list.
            std::vector<int>& list = table.try_emplace(table.end(), no)->second;
            bool whole = true;
            for (const Value& element : value.asValueVector()) {
                int number = 0;
                if (toInt(element, min, max, number)) {
                    list.push_back(number);
                } else {
                    whole = false;
                }
            }
            // A bad element costs only itself: "3" with 5, "x", 8 keeps 5 and 8 under 3, yet adds
            // one to the count in the warning, however many of its elements were bad.
            return whole;
        },
        skipped, wrongType);
    if (!present) return false;
    if (wrongType) warnBadKey(key, "is not a dictionary");
    warnSkipped(key, skipped);
    out = std::move(table);
    return true;
}

bool SaveDataReader::readCounterDictionaryTable(const char* key, std::map<int, std::map<std::string, int>>& out,
                                                const std::vector<std::string>& counters, int min, int max) const {
    std::map<int, std::map<std::string, int>> table;
    int skipped = 0;
    bool wrongType = false;
    const bool present = forEachEntry(
        _dictionary, key,
        [&](const std::string& name, const Value& value) {
            int no = 0;
            if (!parseKey(name, no) || value.getType() != Value::Type::MAP) return false;
            std::map<std::string, int>& entry = table.try_emplace(table.end(), no)->second;
            bool whole = true;
            // Driven by the wanted names, not by what the dictionary holds: each entry ends up
            // with every counter, and other names are dropped. With "ChallengeCount" and
            // "ClearCount" wanted, an entry holding only "ClearCount" 2 reads as 0 and 2.
            for (const std::string& counter : counters) {
                const Value& found = engine::valueAt(value.asValueMap(), counter);
                int number = 0;
                // A missing counter is no error and adds nothing to the warning; one of the wrong
                // type or out of range does. Either way `number` is still 0, and the entry's other
                // counters are kept.
                if (!found.isNull() && !toInt(found, min, max, number)) whole = false;
                entry[counter] = number;
            }
            return whole;
        },
        skipped, wrongType);
    if (!present) return false;
    if (wrongType) warnBadKey(key, "is not a dictionary");
    warnSkipped(key, skipped);
    out = std::move(table);
    return true;
}
