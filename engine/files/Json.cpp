// Careful JSON reading.
#include "engine/files/Json.h"

#include <climits>

#include <rapidjson/error/en.h>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace engine {
namespace json {
namespace {

// One pointer for the whole process, kept as a function-local static and returned by reference so
// that WarnScope can both read and replace it. It is null while no scope lives.
const std::string*& currentFile() {
    static const std::string* file = nullptr;
    return file;
}

// Stays silent outside a WarnScope, since there is then no file name to blame; the caller returns
// its fallback either way.
void wrongType(const char* key, const char* expected) {
    if (const std::string* file = WarnScope::current()) {
        warn("%s: member \"%s\" is not %s; using its default", file->c_str(), key, expected);
    }
}

// Static because optArray hands out a view into this value, which must outlive the call.
const rapidjson::Value& emptyArray() {
    static const rapidjson::Value value(rapidjson::kArrayType);
    return value;
}

const rapidjson::Value& emptyObject() {
    static const rapidjson::Value value(rapidjson::kObjectType);
    return value;
}

}  // namespace

bool parse(const std::string& text, rapidjson::Document& document, std::string* error) {
    // The parser takes a NUL byte for the end of the input: anything after it would be ignored.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        if (error) *error = "a NUL byte at byte " + std::to_string(nul);
        // Parse has not run at this point, so the document's own error state says nothing about
        // this text; callers go by the return value.
        document.SetNull();
        return false;
    }
    std::size_t start = 0;
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    // The parser would also skip the bytes of a byte-order mark one by one, so a broken mark
    // ("\xEF\xBB{") would pass for a good one: only a whole mark, once, is allowed.
    if (start < text.size()) {
        // Compared as unsigned: where char is signed, the byte 0xEF reads as -17 and would never
        // match. A second whole mark is caught here too, at byte 3.
        const auto first = static_cast<unsigned char>(text[start]);
        if (first == 0xEF || first == 0xBB || first == 0xBF) {
            if (error) *error = "a broken byte-order mark at byte " + std::to_string(start);
            document.SetNull();
            return false;
        }
    }
    // Encoding validation makes malformed UTF-8 inside a string a parse error, so it never reaches
    // the readers below.
    constexpr unsigned FLAGS = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
    document.Parse<FLAGS>(text.data() + start, text.size() - start);
    if (document.HasParseError()) {
        // The parser counts from after the mark, so start is added back: offset 5 behind a mark is
        // reported as byte 8 of the text.
        if (error) {
            *error = std::string(rapidjson::GetParseError_En(document.GetParseError())) + " at byte " +
                     std::to_string(document.GetErrorOffset() + start);
        }
        document.SetNull();
        return false;
    }
    return true;
}

bool parseFile(const std::string& filename, rapidjson::Document& document) {
    // Cleared first, so the early returns below cannot leave an earlier file's content in a reused
    // document.
    document.SetNull();
    const std::string path = FileUtils::getInstance().fullPathForFilename(filename);
    if (path.empty()) {
        warn("%s: file not found", filename.c_str());
        return false;
    }
    std::string text;
    if (!FileUtils::readFile(path, text, MAX_CONTENT_FILE_BYTES)) {
        warn("%s: cannot be read or is larger than %zu bytes", filename.c_str(), MAX_CONTENT_FILE_BYTES);
        return false;
    }
    std::string error;
    if (!parse(text, document, &error)) {
        warn("%s: not valid JSON: %s", filename.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Scopes nest through _previous: an inner file takes over the warnings and its end gives them back
// to the outer one. This needs scopes to end in reverse order of creation. The shared pointer aims
// at this object's own _file, so the object must stay where it is.
WarnScope::WarnScope(std::string file) : _file(std::move(file)), _previous(currentFile()) { currentFile() = &_file; }
WarnScope::~WarnScope() { currentFile() = _previous; }
const std::string* WarnScope::current() { return currentFile(); }

// The object test comes first because FindMember asserts on any other type. The result points into
// obj and lasts only as long as that value is unchanged.
const rapidjson::Value* member(const rapidjson::Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

// A member holding null counts as present here, though the typed reads below treat it as a wrong
// type.
bool has(const rapidjson::Value& obj, const char* key) { return member(obj, key) != nullptr; }

std::string optString(const rapidjson::Value& obj, const char* key, const std::string& fallback) {
    const rapidjson::Value* v = member(obj, key);
    if (!v) return fallback;
    if (!v->IsString()) {
        wrongType(key, "a string");
        return fallback;
    }
    // The explicit length keeps a string whole when it contains an escaped NUL.
    return std::string(v->GetString(), v->GetStringLength());
}

// Goes by how the number was written: 5 passes, 5.0 does not.
bool isInt(const rapidjson::Value& value) { return value.IsInt() || value.IsInt64() || value.IsUint64(); }

int asInt(const rapidjson::Value& value, int fallback) {
    if (value.IsInt()) return value.GetInt();
    // Beyond int, only the sign matters: -3000000000 gives INT_MIN and 3000000000 gives INT_MAX.
    if (value.IsInt64()) return value.GetInt64() < 0 ? INT_MIN : INT_MAX;
    // Reached only by numbers above the signed 64-bit range, which are positive.
    if (value.IsUint64()) return INT_MAX;
    return fallback;
}

std::string asString(const rapidjson::Value& value, const std::string& fallback) {
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : fallback;
}

int optInt(const rapidjson::Value& obj, const char* key, int fallback) {
    const rapidjson::Value* v = member(obj, key);
    if (!v) return fallback;
    if (!isInt(*v)) {
        wrongType(key, "an integer");
        return fallback;
    }
    return asInt(*v, fallback);
}

double optDouble(const rapidjson::Value& obj, const char* key, double fallback) {
    const rapidjson::Value* v = member(obj, key);
    if (!v) return fallback;
    if (!v->IsNumber()) {
        wrongType(key, "a number");
        return fallback;
    }
    return v->GetDouble();
}

float optFloat(const rapidjson::Value& obj, const char* key, float fallback) {
    return static_cast<float>(optDouble(obj, key, fallback));
}

bool optBool(const rapidjson::Value& obj, const char* key, bool fallback) {
    const rapidjson::Value* v = member(obj, key);
    if (!v) return fallback;
    if (!v->IsBool()) {
        wrongType(key, "a boolean");
        return fallback;
    }
    return v->GetBool();
}

// An absent member is quiet, a wrong type warns, and both give the shared empty array. The
// returned view owns nothing, so the document must outlive it.
rapidjson::Value::ConstArray optArray(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key);
    if (v && v->IsArray()) return v->GetArray();
    if (v) wrongType(key, "an array");
    return emptyArray().GetArray();
}

const rapidjson::Value& optObject(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = member(obj, key);
    if (v && v->IsObject()) return *v;
    if (v) wrongType(key, "an object");
    return emptyObject();
}

}  // namespace json
}  // namespace engine
