// Reads a save's dictionary one key at a time. A save file is untrusted: a key of the wrong type
// or out of range takes its default, a bad entry of a list or table is skipped, and each such key
// is named in one content warning. The other keys read as they are.
#pragma once

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"

class SaveDataReader {
public:
    // `source` names the file in the warnings ("save000.plist").
    SaveDataReader(const engine::ValueMap& dictionary, std::string source);

    bool has(const char* key) const;

    // Each returns false, leaving `out` alone, when the key is absent. A present key that is of
    // the wrong type or outside [min, max] sets `out` to `fallback`.
    // Integer keys take <integer> only; real keys take <real> or <integer> (a finite number);
    // booleans take <true/> or <false/> only, so <string>true</string> is a bad key.
    bool readInt(const char* key, int& out, int fallback, int min = INT_MIN, int max = INT_MAX) const;
    bool readFloat(const char* key, float& out, float fallback, float min, float max) const;
    bool readDouble(const char* key, double& out, double fallback, double min, double max) const;
    bool readBool(const char* key, bool& out, bool fallback) const;
    bool readString(const char* key, std::string& out, const std::string& fallback) const;

    // Lists and tables: a present key replaces `out` with its good entries; one of the wrong
    // container type empties it. Table keys are decimal numbers within int, written as
    // std::to_string writes them.
    bool readIntList(const char* key, std::vector<int>& out, int min = INT_MIN, int max = INT_MAX) const;
    bool readStringList(const char* key, std::vector<std::string>& out) const;
    bool readIntTable(const char* key, std::map<int, int>& out, int min = INT_MIN, int max = INT_MAX) const;
    bool readCounterTable(const char* key, std::map<std::string, int>& out) const;  // text keys
    bool readSwitchTable(const char* key, std::map<int, bool>& out) const;
    bool readIntListTable(const char* key, std::map<int, std::vector<int>>& out, int min = INT_MIN,
                          int max = INT_MAX) const;
    // Number → dictionary of the named integer counters; an entry that is not a dictionary is
    // skipped, and a missing or bad counter reads as 0.
    bool readCounterDictionaryTable(const char* key, std::map<int, std::map<std::string, int>>& out,
                                    const std::vector<std::string>& counters, int min, int max) const;

    // A table key: decimal digits with a leading minus for a negative number (no plus, no
    // spaces), within int.
    static bool parseKey(const std::string& text, int& out);
    // The value as an int when it is an <integer> within [min, max].
    static bool toInt(const engine::Value& value, int min, int max, int& out);

private:
    // One value: `take` converts it into `out` and gives null, or gives what is wrong with it, and
    // then it reads as `fallback`, with a warning. False when the key is absent.
    template <class T, class Take>
    bool readValue(const char* key, T& out, const T& fallback, Take take) const;
    // An array: the elements `take` converts (it says whether it could), the others skipped with
    // a warning; empty, with a warning, when the value is no array. False when the key is absent.
    template <class T, class Take>
    bool readList(const char* key, std::vector<T>& out, Take take) const;
    void warnBadKey(const char* key, const char* problem) const;
    void warnSkipped(const char* key, int count) const;

    const engine::ValueMap& _dictionary;
    std::string _source;
};
