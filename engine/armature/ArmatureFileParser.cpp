/*
 * Turns JSON text into armature data from the outside in: armatures, their bones, then their
 * movements with keyframes and frame events. Bones are read before movements because keyframes and
 * events are checked against them by name. The readers report a fault by throwing Failure, which
 * parse catches and turns into an empty result, dropping whatever was built so far. Overlong
 * movement numbers are clamped instead, and one flag passed down by reference keeps that to a
 * single log line per parse.
 */
#include "engine/armature/ArmatureFileParser.h"

#include <algorithm>
#include <set>

#include "engine/armature/JsonFields.h"
#include "engine/base/Log.h"
#include "engine/platform/JsonText.h"

namespace engine {

namespace {

using json::Value;

// Carries the reason from any depth of the readers straight to the catch in parse, so they need no
// error returns of their own.
struct Failure {
    std::string reason;
};

// Lengths from files are bounded so frame numbers stay well inside int range: a million frames
// is over four hours at 60 fps; no movement we play is longer than a few seconds.
constexpr float kMaxFrames = 1000000.0f;
constexpr float kMaxFps = 1000.0f;

// Clamps a movement's number into (0, most] (NaN and the non-positive stay as they are, for the
// caller's checks), logging the first clamp of a file.
float bounded(float value, float most, const std::string& movement, const char* what, bool& logged) {
    // The comparison is negated rather than written as value <= most because NaN compares false
    // with everything and must come back unchanged.
    if (!(value > most)) return value;
    if (!logged) {
        logLine("ARMATURE", "movement \"%s\": %s beyond %g, read as %g", movement.c_str(), what,
                static_cast<double>(most), static_cast<double>(most));
        logged = true;
    }
    return most;
}

// An empty name means none was given and takes the fallback: a keyframe falls back to its
// movement's easing, a movement to Linear. An unknown name fails the whole file, so a misspelling
// is not played as something else.
TweenEasing easingFromName(const std::string& name, TweenEasing fallback) {
    if (name == "step") return TweenEasing::Step;
    if (name == "linear") return TweenEasing::Linear;
    if (name == "sineIn") return TweenEasing::SineIn;
    if (name == "sineOut") return TweenEasing::SineOut;
    if (name == "sineInOut") return TweenEasing::SineInOut;
    if (name.empty()) return fallback;
    throw Failure{"unknown easing \"" + name + "\""};
}

std::string requireName(const Value& object, const char* what) {
    std::string name = json::getString(object, "name");
    if (name.empty()) throw Failure{std::string(what) + " without a name"};
    return name;
}

BoneData readBone(const Value& v, const std::set<std::string>& earlierBones) {
    if (!v.IsObject()) throw Failure{"a bone is not an object"};
    BoneData b;
    b.name = requireName(v, "bone");
    if (earlierBones.count(b.name)) throw Failure{"bone \"" + b.name + "\" twice"};
    b.parent = json::getString(v, "parent");
    // Accepting only bones already read gives the parents-first order that ArmatureData promises.
    // It also rules out cycles and a bone that is its own parent, since its own name is not in the
    // set yet.
    if (!b.parent.empty() && !earlierBones.count(b.parent)) {
        throw Failure{"bone \"" + b.name + "\" names a parent not listed before it"};
    }
    b.picture = json::getString(v, "picture");
    b.pictureScale = json::getFloat(v, "pictureScale", 1.0f);
    // Passing the field's current value as the fallback leaves the default from BoneData in force
    // when the member is absent.
    b.pivot = json::getVec2(v, "pivot", b.pivot);
    b.position = json::getVec2(v, "position", b.position);
    b.scale = json::getScale(v, "scale", b.scale);
    b.rotation = json::getFloat(v, "rotation", 0.0f);
    b.z = json::getInt(v, "z", 0);
    b.opacity = json::getOpacity(v, "opacity", 255);
    return b;
}

// "frames" wins over "duration", which is in seconds: a duration of 0.5 at 30 fps gives 15 frames.
// With neither present the result is 0, which readMovement rejects. The fps must already be
// bounded and checked.
float movementFrames(const Value& v, float fps) {
    if (json::has(v, "frames")) return json::getFloat(v, "frames", 0.0f);
    return json::getFloat(v, "duration", 0.0f) * fps;
}

// A keyframe that leaves out its opacity keeps the bone's rest opacity.
BoneKeyframe readKeyframe(const Value& v, float durationFrames, TweenEasing movementEasing, unsigned char restOpacity) {
    // The frame is the one member a keyframe must have; letting getFloat fall back to 0 would
    // quietly put the keyframe at the start.
    if (!v.IsObject() || !json::member(v, "frame") || !json::member(v, "frame")->IsNumber()) {
        throw Failure{"a keyframe without a frame number"};
    }
    BoneKeyframe k;
    k.frame = json::getFloat(v, "frame", 0.0f);
    // Both ends are allowed: in a movement of 30 frames, 0 and 30 pass and 30.5 fails. The limit
    // is the length after clamping.
    if (k.frame < 0.0f || k.frame > durationFrames) throw Failure{"a keyframe outside its movement"};
    k.offset = json::getVec2(v, "position", k.offset);
    k.scale = json::getScale(v, "scale", k.scale);
    k.rotation = json::getFloat(v, "rotation", 0.0f);
    k.opacity = json::getOpacity(v, "opacity", restOpacity);
    k.easing = easingFromName(json::getString(v, "easing"), movementEasing);
    return k;
}

FrameEventData readEvent(const Value& v, float durationFrames) {
    if (!v.IsObject() || !json::member(v, "frame") || !json::member(v, "frame")->IsNumber()) {
        throw Failure{"a frame event without a frame number"};
    }
    FrameEventData e;
    e.frame = json::getFloat(v, "frame", 0.0f);
    e.name = requireName(v, "frame event");
    e.bone = json::getString(v, "bone");
    if (e.frame < 0.0f || e.frame > durationFrames) throw Failure{"frame event \"" + e.name + "\" outside its movement"};
    return e;
}

void readMovementBones(const Value& v, const ArmatureData& armature, MovementData& m, TweenEasing easing) {
    const Value* bones = json::member(v, "bones");
    if (!bones) return;
    if (!bones->IsObject()) throw Failure{"movement \"" + m.name + "\": bones is not an object"};
    for (auto it = bones->MemberBegin(); it != bones->MemberEnd(); ++it) {
        std::string boneName(it->name.GetString(), it->name.GetStringLength());
        if (!armature.findBone(boneName)) throw Failure{"movement \"" + m.name + "\" names unknown bone \"" + boneName + "\""};
        if (!it->value.IsArray()) throw Failure{"keyframes of \"" + boneName + "\" are not a list"};
        // Creates the entry even for an empty keyframe list. If the object repeats a bone name,
        // the later keyframes join the same list and are sorted with the earlier ones.
        auto& keys = m.bones[boneName];
        const unsigned char restOpacity = armature.findBone(boneName)->opacity;
        for (const Value& k : it->value.GetArray()) keys.push_back(readKeyframe(k, m.durationFrames, easing, restOpacity));
        // The file may list keyframes in any order. A stable sort keeps file order between
        // keyframes on the same frame.
        std::stable_sort(keys.begin(), keys.end(),
                         [](const BoneKeyframe& a, const BoneKeyframe& b) { return a.frame < b.frame; });
    }
}

// The order of reading matters: fps comes before the length because a duration is multiplied by
// it, and the length and default easing come before the keyframes and events that use them.
MovementData readMovement(const Value& v, const ArmatureData& armature, bool& logged) {
    if (!v.IsObject()) throw Failure{"a movement is not an object"};
    MovementData m;
    m.name = requireName(v, "movement");
    m.fps = bounded(json::getFloat(v, "fps", 60.0f), kMaxFps, m.name, "fps", logged);
    // Negated so that NaN fails here as well as zero and negative values.
    if (!(m.fps > 0.0f)) throw Failure{"movement \"" + m.name + "\" has no positive fps"};
    m.durationFrames = bounded(movementFrames(v, m.fps), kMaxFrames, m.name, "length", logged);
    if (!(m.durationFrames > 0.0f)) throw Failure{"movement \"" + m.name + "\" has no positive length"};
    m.loop = json::getBool(v, "loop", false);
    const float blend = json::getFloat(v, "blend", 0.0f);
    // Zero, a negative number or NaN all mean no blend, and unlike a bad fps or length they do not
    // fail the file.
    m.blendFrames = blend > 0.0f ? bounded(blend, kMaxFrames, m.name, "blend", logged) : 0.0f;
    TweenEasing easing = easingFromName(json::getString(v, "easing"), TweenEasing::Linear);
    readMovementBones(v, armature, m, easing);
    if (const Value* events = json::member(v, "events")) {
        if (!events->IsArray()) throw Failure{"movement \"" + m.name + "\": events is not a list"};
        for (const Value& e : events->GetArray()) m.events.push_back(readEvent(e, m.durationFrames));
    }
    for (auto& e : m.events) {
        // An event without a bone belongs to the first bone, which is a root because no bone
        // precedes it. readArmature has already refused an empty bone list, so front() is valid.
        if (e.bone.empty()) e.bone = armature.bones.front().name;
        if (!armature.findBone(e.bone)) throw Failure{"frame event \"" + e.name + "\" names unknown bone"};
    }
    // Events on the same frame keep the order the file gives them.
    std::stable_sort(m.events.begin(), m.events.end(),
                     [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
    return m;
}

ArmatureData readArmature(const Value& v, bool& logged) {
    if (!v.IsObject()) throw Failure{"an armature is not an object"};
    ArmatureData a;
    a.name = requireName(v, "armature");
    const Value* bones = json::member(v, "bones");
    if (!bones || !bones->IsArray() || bones->Empty()) throw Failure{"armature \"" + a.name + "\" has no bones"};
    std::set<std::string> seen;
    for (const Value& b : bones->GetArray()) {
        a.bones.push_back(readBone(b, seen));
        // Added only after the bone is read, so readBone sees just the bones listed before it.
        seen.insert(a.bones.back().name);
    }
    if (const Value* movements = json::member(v, "movements")) {
        if (!movements->IsArray()) throw Failure{"armature \"" + a.name + "\": movements is not a list"};
        for (const Value& m : movements->GetArray()) {
            MovementData movement = readMovement(m, a, logged);
            // Checked before the insert because emplace would silently keep the first movement of
            // that name.
            if (a.movements.count(movement.name)) throw Failure{"movement \"" + movement.name + "\" twice"};
            a.movements.emplace(movement.name, std::move(movement));
        }
    }
    return a;
}

}  // namespace

std::optional<std::vector<ArmatureData>> ArmatureFileParser::parse(const std::string& text, std::string* error) {
    rapidjson::Document doc;
    try {
        std::string reason;
        if (!JsonText::parse(doc, text, &reason)) throw Failure{reason};
        // A root that is not an object gives null here, so it ends as "no armatures" too.
        const Value* armatures = json::member(doc, "armatures");
        if (!armatures || !armatures->IsArray() || armatures->Empty()) throw Failure{"no armatures"};
        std::vector<ArmatureData> result;
        bool logged = false;
        for (const Value& a : armatures->GetArray()) result.push_back(readArmature(a, logged));
        return result;
    } catch (const Failure& f) {
        // Written only on failure; after a success the caller's string is as it was.
        if (error) *error = f.reason;
        return std::nullopt;
    }
}

}  // namespace engine
