// A variant value as property lists and layouts hold it: none, bool, int, real, text, vector, map.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;  // ordered, so written files are stable
using ValueMapIntKey = std::map<int, Value>;    // written with its keys as text

class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, REAL, STRING, VECTOR, MAP, INT_KEY_MAP };

    Value() = default;
    Value(bool v);            // NOLINT: implicit conversions are the point of a variant
    Value(int v);             // NOLINT
    Value(std::int64_t v);    // NOLINT
    Value(double v);          // NOLINT
    Value(float v);           // NOLINT
    Value(const char* v);     // NOLINT
    Value(std::string v);     // NOLINT
    Value(ValueVector v);     // NOLINT
    Value(ValueMap v);        // NOLINT
    Value(ValueMapIntKey v);  // NOLINT

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    // Conversions never fail: numbers and texts convert between each other as the property-list
    // reader needs ("12" as int is 12, "true"/"1" as bool is true), anything else gives the default.
    bool asBool() const;
    int asInt() const;
    std::int64_t asInt64() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    std::string asString() const;

    // The containers; on a value of another type these return a shared empty container.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    const ValueMapIntKey& asIntKeyMap() const;
    ValueVector& asValueVector();  // turns this value into an empty vector when it is not one
    ValueMap& asValueMap();        // likewise for a map
    ValueMapIntKey& asIntKeyMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    void clear();
    void copyFrom(const Value& other);

    Type _type = Type::NONE;
    union {
        bool _bool;
        std::int64_t _int;
        double _real;
    } _number{};
    std::string _string;
    std::unique_ptr<ValueVector> _vector;
    std::unique_ptr<ValueMap> _map;
    std::unique_ptr<ValueMapIntKey> _intKeyMap;
};

// A value found by key, or a null value when the key is absent.
const Value& valueAt(const ValueMap& map, const std::string& key);

}  // namespace engine
