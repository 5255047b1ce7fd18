/*
 * Reads members of parsed JSON without tripping RapidJSON's type assertions. The named getters
 * look a name up through member, which gives null for an absent name or a parent that is not an
 * object, and then test the type before they convert. Returned pointers lead into the document, so
 * they hold only while it lives unchanged.
 */
#include "data/JsonField.h"

#include <cmath>
#include <limits>

#include "engine/platform/JsonText.h"

// The engine's parser: iterative, so it cannot run out of stack, and bounded in depth.
bool JsonField::parseObject(rapidjson::Document& document, const std::string& text) {
    return engine::JsonText::parse(document, text) && document.IsObject();
}

const rapidjson::Value* JsonField::member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

int JsonField::toInt(const rapidjson::Value& value) {
    if (value.IsInt()) return value.GetInt();
    if (!value.IsNumber()) return 0;
    // Fractions and integers beyond 32 bits arrive here: 2.9 gives 2, -2.9 gives -2, and
    // 3000000000 ends up as 2147483647.
    double number = std::trunc(value.GetDouble());
    if (std::isnan(number)) return 0;
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined behaviour.
    if (number >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (number <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(number);
}

int JsonField::getInt(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    return value ? toInt(*value) : 0;
}

float JsonField::getFloat(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    return value && value->IsNumber() ? static_cast<float>(value->GetDouble()) : 0.0f;
}

bool JsonField::getBool(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    return value && value->IsTrue();
}

std::string JsonField::getString(const rapidjson::Value& object, const char* name,
                                 const std::string& fallback) {
    const rapidjson::Value* value = member(object, name);
    if (!value || !value->IsString()) return fallback;
    // Passing the length keeps text that follows an embedded NUL; a plain C string would end
    // there.
    return std::string(value->GetString(), value->GetStringLength());
}

const rapidjson::Value* JsonField::getArray(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    return value && value->IsArray() ? value : nullptr;
}

const rapidjson::Value* JsonField::getObject(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    return value && value->IsObject() ? value : nullptr;
}
