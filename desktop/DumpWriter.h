// Writing the state dump's JSON: the helpers its parts (StateDump, NovelSceneDump, EscapeDump)
// share.
#pragma once

#include <string>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace desktop {

using DumpWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void writeString(DumpWriter& w, const char* key, const std::string& value);
void writeBool(DumpWriter& w, const char* key, bool value);
// A bare value, for writeMap.
inline void writeInt(DumpWriter& w, int value) { w.Int(value); }

// A map's key as the dump writes it: a number as text, a name as it stands.
inline std::string dumpKey(int key) { return std::to_string(key); }
inline const std::string& dumpKey(const std::string& key) { return key; }

// Writes `map` as the object `key`: a member for each entry, in the map's order, its value
// written by `writeValue(w, value)`.
template <class Map, class WriteValue>
void writeMap(DumpWriter& w, const char* key, const Map& map, WriteValue writeValue) {
    w.Key(key);
    w.StartObject();
    for (const auto& entry : map) {
        const std::string name = dumpKey(entry.first);
        w.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        writeValue(w, entry.second);
    }
    w.EndObject();
}

}  // namespace desktop
