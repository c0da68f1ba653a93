// The variant value.
#include "engine/base/Value.h"

#include <cstdlib>
#include <sstream>

namespace engine {
namespace {
// A variant value: a type tag says whether the content is in _number, in _string or in one of
// three containers held by pointer. Copies are deep and moves leave the source tagged NONE. The
// scalar getters convert between types and fall back to false, 0 or an empty string. Const
// container getters never change the value and return the shared empty constants below on a
// mismatch, whereas the non-const ones turn the value into the requested container.
const ValueVector EMPTY_VECTOR;
const ValueMap EMPTY_MAP;
const ValueMapIntKey EMPTY_INT_KEY_MAP;
const Value NULL_VALUE;
}  // namespace

Value::Value(bool v) : _type(Type::BOOLEAN) { _number._bool = v; }
Value::Value(int v) : _type(Type::INTEGER) { _number._int = v; }
Value::Value(std::int64_t v) : _type(Type::INTEGER) { _number._int = v; }
Value::Value(double v) : _type(Type::REAL) { _number._real = v; }
Value::Value(float v) : _type(Type::REAL) { _number._real = v; }
// A null pointer becomes an empty string, still of type STRING.
Value::Value(const char* v) : _type(Type::STRING), _string(v ? v : "") {}
Value::Value(std::string v) : _type(Type::STRING), _string(std::move(v)) {}
Value::Value(ValueVector v) : _type(Type::VECTOR), _vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(ValueMapIntKey v) : _type(Type::INT_KEY_MAP), _intKeyMap(std::make_unique<ValueMapIntKey>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : _type(other._type),
      _number(other._number),
      _string(std::move(other._string)),
      _vector(std::move(other._vector)),
      _map(std::move(other._map)),
      _intKeyMap(std::move(other._intKeyMap)) {
    // The container pointers were moved out and are now null. With the old tag left in place, a
    // non-const getter would skip creating a container and dereference null.
    other._type = Type::NONE;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copying comes first, so this value stays intact if the copy throws, and a value can be
        // assigned from an element inside its own container, which the move then frees.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        _type = other._type;
        _number = other._number;
        _string = std::move(other._string);
        _vector = std::move(other._vector);
        _map = std::move(other._map);
        _intKeyMap = std::move(other._intKeyMap);
        other._type = Type::NONE;
    }
    return *this;
}

Value::~Value() = default;

void Value::clear() {
    _type = Type::NONE;
    _number._int = 0;
    _string.clear();
    _vector.reset();
    _map.reset();
    _intKeyMap.reset();
}

// Meant for a freshly constructed value, as in the copy constructor: containers that other lacks
// are not reset here. Those it has are cloned with everything in them.
void Value::copyFrom(const Value& other) {
    _type = other._type;
    _number = other._number;
    _string = other._string;
    if (other._vector) _vector = std::make_unique<ValueVector>(*other._vector);
    if (other._map) _map = std::make_unique<ValueMap>(*other._map);
    if (other._intKeyMap) _intKeyMap = std::make_unique<ValueMapIntKey>(*other._intKeyMap);
}

bool Value::asBool() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _number._bool;
        case Type::INTEGER:
            return _number._int != 0;
        case Type::REAL:
            return _number._real != 0.0;
        case Type::STRING:
            // An exact match: "TRUE", "yes" and "2" are all false, even though asInt() reads "2"
            // as 2.
            return _string == "true" || _string == "1";
        default:
            return false;
    }
}

int Value::asInt() const { return static_cast<int>(asInt64()); }

std::int64_t Value::asInt64() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _number._bool ? 1 : 0;
        case Type::INTEGER:
            return _number._int;
        case Type::REAL: {
            const double r = _number._real;
            // NaN is the one value that differs from itself, and converting it to an integer is
            // undefined.
            if (!(r == r)) return 0;  // NaN
            // Converting a double outside the 64-bit range is undefined too. The limit is slightly
            // below 2^63, about 9.223e18, so anything from 9.2e18 up becomes INT64_MAX.
            if (r >= 9.2e18) return INT64_MAX;
            if (r <= -9.2e18) return INT64_MIN;
            // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
            return static_cast<std::int64_t>(r);
        }
        case Type::STRING:
            // Reads the leading number and ignores the rest: "12abc" gives 12, "3.7" gives 3 and
            // "abc" gives 0.
            return std::strtoll(_string.c_str(), nullptr, 10);
        default:
            return 0;
    }
}

double Value::asDouble() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _number._bool ? 1.0 : 0.0;
        case Type::INTEGER:
            return static_cast<double>(_number._int);
        case Type::REAL:
            return _number._real;
        case Type::STRING:
            return std::strtod(_string.c_str(), nullptr);
        default:
            return 0.0;
    }
}

std::string Value::asString() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _number._bool ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(_number._int);
        case Type::REAL: {
            std::ostringstream out;
            // 17 significant digits let any finite double be read back unchanged, at the price of
            // longer text: 0.1 prints as 0.10000000000000001.
            out.precision(17);
            out << _number._real;
            return out.str();
        }
        case Type::STRING:
            return _string;
        default:
            return std::string();
    }
}

const ValueVector& Value::asValueVector() const { return _vector ? *_vector : EMPTY_VECTOR; }
const ValueMap& Value::asValueMap() const { return _map ? *_map : EMPTY_MAP; }
const ValueMapIntKey& Value::asIntKeyMap() const { return _intKeyMap ? *_intKeyMap : EMPTY_INT_KEY_MAP; }

// Overload choice depends on constness alone. Calling this on a non-const value that holds the
// integer 5 discards the 5 and leaves an empty vector, so read through a const reference when the
// type is uncertain. The two map versions behave the same way.
ValueVector& Value::asValueVector() {
    if (_type != Type::VECTOR) {
        clear();
        _type = Type::VECTOR;
        _vector = std::make_unique<ValueVector>();
    }
    return *_vector;
}

ValueMap& Value::asValueMap() {
    if (_type != Type::MAP) {
        clear();
        _type = Type::MAP;
        _map = std::make_unique<ValueMap>();
    }
    return *_map;
}

ValueMapIntKey& Value::asIntKeyMap() {
    if (_type != Type::INT_KEY_MAP) {
        clear();
        _type = Type::INT_KEY_MAP;
        _intKeyMap = std::make_unique<ValueMapIntKey>();
    }
    return *_intKeyMap;
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place: integer 1 and real 1.0 are unequal.
    if (_type != other._type) return false;
    switch (_type) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return _number._bool == other._number._bool;
        case Type::INTEGER:
            return _number._int == other._number._int;
        case Type::REAL:
            return _number._real == other._number._real;
        case Type::STRING:
            return _string == other._string;
        case Type::VECTOR:
            // This method is const, so the const getters are chosen and comparing changes neither
            // side. Nested values are compared recursively.
            return asValueVector() == other.asValueVector();
        case Type::MAP:
            return asValueMap() == other.asValueMap();
        case Type::INT_KEY_MAP:
            return asIntKeyMap() == other.asIntKeyMap();
    }
    return false;
}

// Unlike operator[], a lookup here never inserts. A missing key yields a reference to one shared
// constant; a found one refers into the map, so it must not outlive that entry.
const Value& valueAt(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? NULL_VALUE : it->second;
}

}  // namespace engine
