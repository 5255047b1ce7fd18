#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A property-list value: nothing, a bool, an integer, a real, a text, an array or a dictionary.
class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Array, Dictionary };
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value>;

    Value() = default;
    explicit Value(bool v);
    explicit Value(int v);
    explicit Value(long long v);
    explicit Value(double v);
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(Array v);
    explicit Value(Dictionary v);
    // A copy owns its own containers; a moved-from value is null.
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }

    // Conversions never fail: a text is parsed, a mismatched kind gives 0, false or "".
    bool asBool() const;
    int asInt() const;
    long long asInt64() const;
    double asDouble() const;
    float asFloat() const { return static_cast<float>(asDouble()); }
    std::string asString() const;
    const Array& asArray() const;
    const Dictionary& asDictionary() const;
    Array& asArray();
    Dictionary& asDictionary();

    // Dictionary lookup; a shared null value when absent or not a dictionary.
    const Value& operator[](const std::string& key) const;
    bool operator==(const Value& other) const;

private:
    Type m_type = Type::Null;
    bool m_bool = false;
    long long m_int = 0;
    double m_real = 0.0;
    std::string m_string;
    std::shared_ptr<Array> m_array;
    std::shared_ptr<Dictionary> m_dict;
};

}  // namespace engine
