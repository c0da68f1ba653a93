// Careful reading of JSON content: a size cap, the iterative parser (deep nesting cannot
// overflow the stack), and member access that tests presence and type before every read. A
// member of the wrong type counts as absent and, inside a WarnScope, is reported as a content
// warning naming the file.
#pragma once

#include <cstddef>
#include <string>

#include <rapidjson/document.h>

namespace engine {
namespace json {

constexpr std::size_t MAX_CONTENT_FILE_BYTES = 16u * 1024u * 1024u;  // generous: scenes are a few hundred KB

// Parses text (a leading UTF-8 byte-order mark is skipped). On failure the document is null and
// error, when given, says where and why.
bool parse(const std::string& text, rapidjson::Document& document, std::string* error = nullptr);

// Finds a content file through the file lookup and parses it. Missing, too large or broken
// files return false and say so as a content warning.
bool parseFile(const std::string& filename, rapidjson::Document& document);

// While one lives, wrong-type members are reported as warnings in the name of `file`.
class WarnScope {
public:
    explicit WarnScope(std::string file);
    ~WarnScope();
    WarnScope(const WarnScope&) = delete;
    WarnScope& operator=(const WarnScope&) = delete;
    static const std::string* current();

private:
    std::string _file;
    const std::string* _previous;
};

// The member, or null when obj is not an object or has no such member.
const rapidjson::Value* member(const rapidjson::Value& obj, const char* key);

bool has(const rapidjson::Value& obj, const char* key);
std::string optString(const rapidjson::Value& obj, const char* key, const std::string& fallback);
int optInt(const rapidjson::Value& obj, const char* key, int fallback);           // integers only; out of range clamps
double optDouble(const rapidjson::Value& obj, const char* key, double fallback);  // any number
float optFloat(const rapidjson::Value& obj, const char* key, float fallback);
bool optBool(const rapidjson::Value& obj, const char* key, bool fallback);
// An empty array or object when absent or of another type, so range-for always works.
rapidjson::Value::ConstArray optArray(const rapidjson::Value& obj, const char* key);
const rapidjson::Value& optObject(const rapidjson::Value& obj, const char* key);

// The same reads for a value itself (an array element).
bool isInt(const rapidjson::Value& value);
int asInt(const rapidjson::Value& value, int fallback);
std::string asString(const rapidjson::Value& value, const std::string& fallback);

}  // namespace json
}  // namespace engine
