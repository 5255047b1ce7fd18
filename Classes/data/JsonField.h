#pragma once

#include <string>

#include <rapidjson/document.h>

// Typed reads of members of the game's JSON files. A member that is absent, or of the wrong
// type, reads as 0, 0.0, false or the given fallback text, never as an assertion.
class JsonField {
public:
    // Parses text (all bytes, embedded NULs included); false when the root is not an object.
    static bool parseObject(rapidjson::Document& document, const std::string& text);

    static const rapidjson::Value* member(const rapidjson::Value& object, const char* name);
    // Integers as they stand; other numbers truncated toward zero and clamped to 32 bits.
    static int getInt(const rapidjson::Value& object, const char* name);
    static float getFloat(const rapidjson::Value& object, const char* name);
    // Only the JSON literal true is true.
    static bool getBool(const rapidjson::Value& object, const char* name);
    static std::string getString(const rapidjson::Value& object, const char* name,
                                 const std::string& fallback = "");
    // The member if it is an array, otherwise null.
    static const rapidjson::Value* getArray(const rapidjson::Value& object, const char* name);
    // The member if it is an object, otherwise null.
    static const rapidjson::Value* getObject(const rapidjson::Value& object, const char* name);

    static int toInt(const rapidjson::Value& value);
};
