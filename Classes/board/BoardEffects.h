#pragma once

#include <string>

#include "engine/base/Geometry.h"

class MapLayer;
namespace engine {
class Armature;
}

// Flourishes drawn over the board for special bubbles. They are pictures only: no body,
// cell, timing or random draw depends on them, and each one removes itself when it ends.
class BoardEffects {
public:
    static constexpr int kRowBoltZ = 5002;   // over the bubble layer, under the end effects
    static constexpr int kTrailZ = 4999;     // just under the bubble layer, so under the fireball
    static constexpr float kTrailLife = 0.3f;

    static constexpr int kShardsZ = 5001;    // in the bubble layer, over the bubbles

    // Shell shards where a bubble's picture bursts, in its colour (by the picture's name).
    static void burstShards(MapLayer* board, engine::Armature* picture);
    // The shard colour of an armature ("bubble_red" "red", "gem_3" "yellow", ...), or null.
    static const char* shardColourOf(const std::string& armature);
    // A bolt along the row of a lightning bubble that goes off.
    static void lightningRow(MapLayer* board, int row);
    // A falling bubble's node turns with its body; its picture turns back inside the
    // "body" bone so the light on it stays where the light is.
    static void keepShadingUpright(engine::Armature* picture);
    // One ember of the fireball's trail at `at` (board points); one a frame makes the trail.
    static void fireballTrail(MapLayer* board, const engine::Vec2& at);
};
