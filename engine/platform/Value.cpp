/*
 * Holds one value that may be null, a bool, an integer, a real, a string, an array or a
 * dictionary, with m_type telling which field counts. The const as...() readers convert between
 * kinds and answer zero, false or empty where no conversion fits, so callers need no type check
 * first. The writable asArray() and asDictionary() change the value's kind instead. Throughout,
 * m_array is set whenever m_type is Array, and m_dict whenever it is Dictionary; the accessors
 * dereference them on that basis.
 */
#include "engine/platform/Value.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// One shared empty array, so asArray() can return a reference that stays valid even when the value
// is no array.
const Value::Array& emptyArray() {
    static const Value::Array empty;
    return empty;
}

const Value::Dictionary& emptyDictionary() {
    static const Value::Dictionary empty;
    return empty;
}

// Property-list texts may carry spaces around a number and a leading '+', which
// from_chars does not take.
std::string_view numberText(const std::string& text) {
    // The view points into text, which must outlive it.
    std::string_view view(text);
    while (!view.empty() && std::strchr(" \t\r\n", view.front())) view.remove_prefix(1);
    // "+5" becomes "5". "+-5" keeps its plus, so from_chars rejects it and it does not read as -5.
    if (view.size() > 1 && view.front() == '+' && view.substr(1, 1) != "-") view.remove_prefix(1);
    return view;
}

long long parseInteger(const std::string& text) {
    std::string_view view = numberText(text);
    long long value = 0;
    auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    // from_chars leaves value alone on overflow, so the sign picks the limit:
    // "99999999999999999999" gives LLONG_MAX.
    if (result.ec == std::errc::result_out_of_range)
        return view.front() == '-' ? LLONG_MIN : LLONG_MAX;
    // "12.7" reads as 12, like a C conversion would.
    return value;
}

// Text after the number is ignored, so "3.5px" gives 3.5; text with no number at its start gives
// 0.
double parseReal(const std::string& text) {
    std::string_view view = numberText(text);
    double value = 0.0;
    std::from_chars(view.data(), view.data() + view.size(), value);
    return value;
}

long long realToInteger(double value) {
    if (std::isnan(value)) return 0;
    // The constant is 2 to the 63rd, one above LLONG_MAX, which a double cannot hold exactly.
    // Casting a value this large would be undefined.
    if (value >= 9.2233720368547758e18) return LLONG_MAX;
    if (value <= -9.2233720368547758e18) return LLONG_MIN;
    return static_cast<long long>(value);
}

// Writes the shortest text that reads back as the same double: 0.5 gives "0.5" and 2.0 gives "2".
// The longest such text has 24 characters, so the buffer suffices.
std::string realToText(double value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

Value::Value(bool v) : m_type(Type::Bool), m_bool(v) {}
Value::Value(int v) : m_type(Type::Integer), m_int(v) {}
Value::Value(long long v) : m_type(Type::Integer), m_int(v) {}
Value::Value(double v) : m_type(Type::Real), m_real(v) {}
// Without this overload a string literal would convert to bool. A null pointer becomes an empty
// string, not a null value.
Value::Value(const char* v) : m_type(Type::String), m_string(v ? v : "") {}
Value::Value(std::string v) : m_type(Type::String), m_string(std::move(v)) {}
Value::Value(Array v) : m_type(Type::Array), m_array(std::make_shared<Array>(std::move(v))) {}
Value::Value(Dictionary v)
    : m_type(Type::Dictionary), m_dict(std::make_shared<Dictionary>(std::move(v))) {}

// Copies own their containers, so changing a copy never changes the original.
Value::Value(const Value& other)
    : m_type(other.m_type),
      m_bool(other.m_bool),
      m_int(other.m_int),
      m_real(other.m_real),
      m_string(other.m_string),
      m_array(other.m_array ? std::make_shared<Array>(*other.m_array) : nullptr),
      m_dict(other.m_dict ? std::make_shared<Dictionary>(*other.m_dict) : nullptr) {}

Value::Value(Value&& other) noexcept
    : m_type(other.m_type),
      m_bool(other.m_bool),
      m_int(other.m_int),
      m_real(other.m_real),
      m_string(std::move(other.m_string)),
      m_array(std::move(other.m_array)),
      m_dict(std::move(other.m_dict)) {
    // The source has lost its containers, so it must stop calling itself an array or dictionary,
    // or its accessors would dereference null.
    other.m_type = Type::Null;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        m_type = other.m_type;
        m_bool = other.m_bool;
        m_int = other.m_int;
        m_real = other.m_real;
        m_string = std::move(other.m_string);
        m_array = std::move(other.m_array);
        m_dict = std::move(other.m_dict);
        other.m_type = Type::Null;
    }
    return *this;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copying first allows assigning a value from inside its own container, as in v =
        // v.asArray()[0]: the element is copied before the old array is freed.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool Value::asBool() const {
    switch (m_type) {
        case Type::Bool:
            return m_bool;
        case Type::Integer:
            return m_int != 0;
        case Type::Real:
            return m_real != 0.0;
        case Type::String:
            if (m_string == "true") return true;
            if (m_string == "false") return false;
            // "0.0" and words that are no number give false, "2" gives true.
            return parseReal(m_string) != 0.0;
        // Null and containers are false, even a container that has elements.
        default:
            return false;
    }
}

// Clamps instead of wrapping: 3000000000 gives INT_MAX.
int Value::asInt() const {
    long long value = asInt64();
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

long long Value::asInt64() const {
    switch (m_type) {
        case Type::Bool:
            return m_bool ? 1 : 0;
        case Type::Integer:
            return m_int;
        case Type::Real:
            return realToInteger(m_real);
        case Type::String:
            return parseInteger(m_string);
        default:
            return 0;
    }
}

double Value::asDouble() const {
    switch (m_type) {
        case Type::Bool:
            return m_bool ? 1.0 : 0.0;
        case Type::Integer:
            // Integers beyond 2 to the 53rd may be rounded here.
            return static_cast<double>(m_int);
        case Type::Real:
            return m_real;
        case Type::String:
            return parseReal(m_string);
        default:
            return 0.0;
    }
}

std::string Value::asString() const {
    switch (m_type) {
        case Type::Bool:
            return m_bool ? "true" : "false";
        case Type::Integer:
            return std::to_string(m_int);
        case Type::Real:
            return realToText(m_real);
        case Type::String:
            return m_string;
        default:
            return "";
    }
}

const Value::Array& Value::asArray() const {
    return m_type == Type::Array ? *m_array : emptyArray();
}

const Value::Dictionary& Value::asDictionary() const {
    return m_type == Type::Dictionary ? *m_dict : emptyDictionary();
}

// Writing into a value of another kind turns it into an empty container of the asked kind.
Value::Array& Value::asArray() {
    // The old content is lost: an integer 5 becomes an array without elements.
    if (m_type != Type::Array) *this = Value(Array{});
    return *m_array;
}

Value::Dictionary& Value::asDictionary() {
    if (m_type != Type::Dictionary) *this = Value(Dictionary{});
    return *m_dict;
}

// A lookup does not insert. A missing key or a value of another kind gives a shared null, so
// chains such as v["a"]["b"] need no checks between.
const Value& Value::operator[](const std::string& key) const {
    static const Value null;
    if (m_type != Type::Dictionary) return null;
    auto found = m_dict->find(key);
    return found == m_dict->end() ? null : found->second;
}

bool Value::operator==(const Value& other) const {
    // Kinds are not converted, so integer 1 and real 1.0 differ.
    if (m_type != other.m_type) return false;
    switch (m_type) {
        case Type::Null:
            return true;
        case Type::Bool:
            return m_bool == other.m_bool;
        case Type::Integer:
            return m_int == other.m_int;
        case Type::Real:
            return m_real == other.m_real;
        case Type::String:
            return m_string == other.m_string;
        case Type::Array:
            // Compares the elements, not the pointers, and so goes down through nested containers.
            return *m_array == *other.m_array;
        case Type::Dictionary:
            return *m_dict == *other.m_dict;
    }
    return false;
}

}  // namespace engine
