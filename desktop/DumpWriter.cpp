// The state dump's writing helpers.
#include "desktop/DumpWriter.h"

namespace desktop {

void writeString(DumpWriter& w, const char* key, const std::string& value) {
    w.Key(key);
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

void writeBool(DumpWriter& w, const char* key, bool value) {
    w.Key(key);
    w.Bool(value);
}

}  // namespace desktop
