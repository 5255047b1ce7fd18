/*
 * Works out the pose of a bone at a given frame and looks up bones and movements by name. poseAt
 * finds the two keyframes around the frame, eases the fraction between them and blends their
 * values. It keeps no state between calls, so the same frame gives the same pose in whatever order
 * frames are asked for.
 */
#include "engine/armature/ArmatureData.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kHalfPi = 1.57079632679f;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

BonePose poseOf(const BoneKeyframe& k) {
    return BonePose{k.offset, k.scale, k.rotation, static_cast<float>(k.opacity)};
}

// Rotation is blended as a plain number, so 0 to 270 passes 135 halfway and does not take the
// shorter way round.
BonePose blend(const BonePose& a, const BonePose& b, float t) {
    return BonePose{Vec2(lerp(a.offset.x, b.offset.x, t), lerp(a.offset.y, b.offset.y, t)),
                    Vec2(lerp(a.scale.x, b.scale.x, t), lerp(a.scale.y, b.scale.y, t)),
                    lerp(a.rotation, b.rotation, t), lerp(a.opacity, b.opacity, t)};
}

}  // namespace

float applyEasing(TweenEasing easing, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
        // Holds the earlier key's pose until the next key is reached.
        case TweenEasing::Step: return t >= 1.0f ? 1.0f : 0.0f;
        case TweenEasing::Linear: return t;
        case TweenEasing::SineIn: return 1.0f - std::cos(t * kHalfPi);
        case TweenEasing::SineOut: return std::sin(t * kHalfPi);
        // Slow at both ends: t 0.25 gives about 0.15 and t 0.5 gives 0.5.
        case TweenEasing::SineInOut: return 0.5f * (1.0f - std::cos(t * 2.0f * kHalfPi));
    }
    return t;
}

BonePose MovementData::poseAt(const std::string& bone, float frame, const TweenEasing* easingOverride,
                               float restOpacity) const {
    auto it = bones.find(bone);
    if (it == bones.end() || it->second.empty()) return BonePose::rest(restOpacity);
    const auto& keys = it->second;
    // These two checks hold the end poses outside the keys, and also ensure that the search below
    // has a key on either side.
    if (frame <= keys.front().frame) return poseOf(keys.front());
    if (frame >= keys.back().frame) return poseOf(keys.back());
    // Needs keys sorted by frame. With keys at 0, 10 and 20, frame 10 selects the pair 10 and 20
    // with t 0.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](float f, const BoneKeyframe& k) { return f < k.frame; });
    const BoneKeyframe& to = *next;
    const BoneKeyframe& from = *(next - 1);
    float span = to.frame - from.frame;
    float t = span > 0.0f ? (frame - from.frame) / span : 1.0f;
    // The earlier key's easing shapes the whole stretch up to the next key, unless an override is
    // given.
    return blend(poseOf(from), poseOf(to), applyEasing(easingOverride ? *easingOverride : from.easing, t));
}

const BoneData* ArmatureData::findBone(const std::string& boneName) const {
    for (const auto& b : bones) {
        if (b.name == boneName) return &b;
    }
    return nullptr;
}

// The pointer leads into this object's map, so it is good only while the armature data lives.
const MovementData* ArmatureData::findMovement(const std::string& movementName) const {
    auto it = movements.find(movementName);
    return it == movements.end() ? nullptr : &it->second;
}

}  // namespace engine
