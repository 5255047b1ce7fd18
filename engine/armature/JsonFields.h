#pragma once

#include <rapidjson/document.h>

#include <climits>
#include <cmath>
#include <string>

#include "engine/base/Geometry.h"

namespace engine::json {

// Typed reads of optional members of our JSON asset files: a missing or mistyped member
// gives the fallback, so a loader only checks what it truly needs.
using Value = rapidjson::Value;

inline const Value* member(const Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// A number truncated toward zero and clamped to int; NaN gives 0 (a plain cast beyond int range
// is undefined).
inline int clampedInt(double number) {
    if (std::isnan(number)) return 0;
    if (number >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (number <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(number);
}

inline float getFloat(const Value& object, const char* name, float fallback) {
    const Value* v = member(object, name);
    return v && v->IsNumber() ? v->GetFloat() : fallback;
}

inline int getInt(const Value& object, const char* name, int fallback) {
    const Value* v = member(object, name);
    if (!v || !v->IsNumber()) return fallback;
    return v->IsInt() ? v->GetInt() : clampedInt(v->GetDouble());
}

inline bool getBool(const Value& object, const char* name, bool fallback) {
    const Value* v = member(object, name);
    return v && v->IsBool() ? v->GetBool() : fallback;
}

inline std::string getString(const Value& object, const char* name, const std::string& fallback = "") {
    const Value* v = member(object, name);
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : fallback;
}

inline bool isPair(const Value* v) {
    return v && v->IsArray() && v->Size() == 2 && (*v)[0].IsNumber() && (*v)[1].IsNumber();
}

inline Vec2 getVec2(const Value& object, const char* name, const Vec2& fallback) {
    const Value* v = member(object, name);
    return isPair(v) ? Vec2((*v)[0].GetFloat(), (*v)[1].GetFloat()) : fallback;
}

// A scale is either one number (both axes) or a pair.
inline Vec2 getScale(const Value& object, const char* name, const Vec2& fallback) {
    const Value* v = member(object, name);
    if (v && v->IsNumber()) return Vec2(v->GetFloat(), v->GetFloat());
    return isPair(v) ? Vec2((*v)[0].GetFloat(), (*v)[1].GetFloat()) : fallback;
}

inline bool has(const Value& object, const char* name) { return member(object, name) != nullptr; }

// [r, g, b] with each part 0..255.
inline Color3B getColor(const Value& object, const char* name, const Color3B& fallback) {
    const Value* v = member(object, name);
    if (!v || !v->IsArray() || v->Size() != 3) return fallback;
    unsigned char parts[3];
    for (unsigned i = 0; i < 3; ++i) {
        if (!(*v)[i].IsNumber()) return fallback;
        int p = clampedInt((*v)[i].GetDouble());
        parts[i] = static_cast<unsigned char>(p < 0 ? 0 : (p > 255 ? 255 : p));
    }
    return Color3B(parts[0], parts[1], parts[2]);
}

inline unsigned char getOpacity(const Value& object, const char* name, unsigned char fallback) {
    int o = getInt(object, name, fallback);
    return static_cast<unsigned char>(o < 0 ? 0 : (o > 255 ? 255 : o));
}

}  // namespace engine::json
