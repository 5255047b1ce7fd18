#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/base/Geometry.h"

namespace engine::ui {

// One key of a UI action track: the values a widget has at `time` (seconds). A property a
// key leaves out is tweened between the keys that have it.
struct UiActionKey {
    float time = 0.0f;
    std::optional<Vec2> position;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    std::optional<float> opacity;
    TweenEasing easing = TweenEasing::Linear;
};

struct UiActionTrack {
    std::string widget;
    std::vector<UiActionKey> keys;  // sorted by time
};

struct UiActionData {
    std::string name;
    float duration = 0.0f;
    std::vector<UiActionTrack> tracks;
};

}  // namespace engine::ui
