#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// How a keyframe moves towards the next one. The numbers are the codes play() accepts.
enum class TweenEasing : int {
    Step = -1,  // hold the keyframe's value until the next keyframe
    Linear = 0,
    SineIn = 1,
    SineOut = 2,
    SineInOut = 3,
};

// Maps t in [0, 1] through an easing.
float applyEasing(TweenEasing easing, float t);

// One bone of an armature in its rest pose. Position and z are in the parent bone's space
// (the armature's for a root bone).
struct BoneData {
    std::string name;
    std::string parent;
    std::string picture;
    float pictureScale = 1.0f;
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
    int z = 0;
    unsigned char opacity = 255;
};

// A keyframe's values are relative to the bone's rest pose: the position is added, the
// scale multiplies, the rotation is added; opacity is absolute.
struct BoneKeyframe {
    float frame = 0.0f;
    Vec2 offset;
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
    unsigned char opacity = 255;
    TweenEasing easing = TweenEasing::Linear;
};

// Offset, scale and rotation are relative to the rest pose; opacity is absolute.
struct BonePose {
    Vec2 offset;
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;
    float opacity = 255.0f;

    static BonePose rest(float restOpacity) {
        BonePose p;
        p.opacity = restOpacity;
        return p;
    }
};

struct FrameEventData {
    float frame = 0.0f;
    std::string name;
    std::string bone;
};

struct MovementData {
    std::string name;
    float fps = 60.0f;
    float durationFrames = 1.0f;
    bool loop = false;
    float blendFrames = 0.0f;
    // Bone name to keyframes, sorted by frame.
    std::map<std::string, std::vector<BoneKeyframe>> bones;
    // Sorted by frame.
    std::vector<FrameEventData> events;

    // The pose of a bone at a frame; the rest pose for a bone without keyframes.
    // easingOverride replaces every keyframe's own easing when set.
    BonePose poseAt(const std::string& bone, float frame, const TweenEasing* easingOverride = nullptr,
                    float restOpacity = 255.0f) const;
};

struct ArmatureData {
    std::string name;
    // Parents come before their children.
    std::vector<BoneData> bones;
    std::map<std::string, MovementData> movements;

    const BoneData* findBone(const std::string& boneName) const;
    const MovementData* findMovement(const std::string& movementName) const;
};

}  // namespace engine
