#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace engine {

// Reads our animation file format (docs/animation-format.md). Any fault in the file gives
// nothing at all, with the reason in `error`, so a broken file never yields half an armature.
class ArmatureFileParser {
public:
    static std::optional<std::vector<ArmatureData>> parse(const std::string& text, std::string* error = nullptr);
};

}  // namespace engine
