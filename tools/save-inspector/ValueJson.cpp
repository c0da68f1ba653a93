// Values to JSON through RapidJSON's writer, which escapes the strings and writes each real in
// the shortest form that reads back to the same double.
#include "tools/save-inspector/ValueJson.h"

#include <cmath>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace saveinspector {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void writeString(Writer& writer, const std::string& text) {
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeValue(Writer& writer, const engine::Value& value);

void writeMap(Writer& writer, const engine::ValueMap& map) {
    writer.StartObject();
    for (const auto& [key, value] : map) {
        writeString(writer, key);
        writeValue(writer, value);
    }
    writer.EndObject();
}

// The property-list reader nests at most PropertyList::MAX_DEPTH levels, so this recursion is bounded.
void writeValue(Writer& writer, const engine::Value& value) {
    switch (value.getType()) {
        case engine::Value::Type::BOOLEAN:
            writer.Bool(value.asBool());
            break;
        case engine::Value::Type::INTEGER:
            writer.Int64(value.asInt64());
            break;
        case engine::Value::Type::REAL:
            // JSON has no infinity nor NaN; the reader makes neither, but a value is a value.
            if (std::isfinite(value.asDouble())) {
                writer.Double(value.asDouble());
            } else {
                writer.Null();
            }
            break;
        case engine::Value::Type::STRING:
            writeString(writer, value.asString());
            break;
        case engine::Value::Type::VECTOR:
            writer.StartArray();
            for (const engine::Value& element : value.asValueVector()) writeValue(writer, element);
            writer.EndArray();
            break;
        case engine::Value::Type::MAP:
            writeMap(writer, value.asValueMap());
            break;
        case engine::Value::Type::INT_KEY_MAP:
            writer.StartObject();
            for (const auto& [key, element] : value.asIntKeyMap()) {
                writeString(writer, std::to_string(key));
                writeValue(writer, element);
            }
            writer.EndObject();
            break;
        case engine::Value::Type::NONE:
            writer.Null();
            break;
    }
}

}  // namespace

std::string valuesToJson(const engine::ValueMap& values) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    writeMap(writer, values);
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace saveinspector
