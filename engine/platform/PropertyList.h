#pragma once

#include <string>

#include "engine/platform/Value.h"

namespace engine {

// XML property lists (dict, array, string, integer, real, true, false).
class PropertyList {
public:
    // Reads an asset; an unreadable or malformed file gives an empty dictionary.
    static Value::Dictionary readDictionary(const std::string& assetPath);
    static Value::Dictionary parseDictionary(const std::string& xmlText);
    static std::string writeDictionary(const Value::Dictionary& dict);
};

}  // namespace engine
