/*
 * Moves a playhead, counted in frames, through a movement, posing the bones and telling the
 * handlers about events, loops and the end. update() turns seconds into frames and advanceTo()
 * poses first, then fires events, then reports, so a handler is called with the playhead already
 * moved. A handler may call play() or stop(); both change m_serial, and the calls still running
 * compare it and give up. For a hidden armature the pose is only marked as owed, and settlePose()
 * pays it later from the current playhead.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <set>

#include "engine/armature/Armature.h"
#include "engine/armature/JsonFields.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Float steps of 1/60 s drift; a frame counts as reached within this much.
constexpr float kFrameEpsilon = 1e-3f;

bool isEasingCode(int code) { return code >= -1 && code <= 3; }

void logUnknownOnce(const std::string& armature, const std::string& movement) {
    static std::set<std::string> logged;
    if (logged.insert(armature + "/" + movement).second) {
        logLine("ARMATURE", "[%s] has no movement \"%s\"", armature.c_str(), movement.c_str());
    }
}

// Rotation is blended as a plain number, not along the shorter way round: halfway from 350 to 10
// is 180.
BonePose mix(const BonePose& a, const BonePose& b, float t) {
    auto lerp = [t](float x, float y) { return x + (y - x) * t; };
    return BonePose{Vec2(lerp(a.offset.x, b.offset.x), lerp(a.offset.y, b.offset.y)),
                    Vec2(lerp(a.scale.x, b.scale.x), lerp(a.scale.y, b.scale.y)), lerp(a.rotation, b.rotation),
                    lerp(a.opacity, b.opacity)};
}

}  // namespace

// An unknown name is logged once and leaves the current movement running. Events on frame 0 do not
// fire here but in the first update that advances the playhead.
void ArmatureAnimation::play(const std::string& movementName, int durationTo, int durationTween, int loop,
                             int tweenEasing) {
    const MovementData* movement = m_armature->getArmatureData().findMovement(movementName);
    if (!movement) {
        logUnknownOnce(m_armature->getArmatureName(), movementName);
        return;
    }
    // Blending starts from the pose the bones show, so an owed pose is put on them first.
    settlePose();
    m_blendFrom.clear();
    for (const auto& [name, bone] : m_armature->getBoneDic()) m_blendFrom[name] = bone->getPose();
    m_movement = movement;
    m_playing = true;
    m_paused = false;
    noteStepping();
    m_frame = 0.0f;
    m_nextEvent = 0;
    ++m_serial;
    // Negative takes the movement's own setting, 0 plays once and anything else loops.
    m_loop = loop < 0 ? movement->loop : loop != 0;
    float length = durationTween > 0 ? static_cast<float>(durationTween) : movement->durationFrames;
    // A requested length changes the speed, not the frames: 30 frames at 24 a second stretched to
    // 60 run at 12 a second, and the playhead still goes from 0 to 30.
    m_framesPerSecond = movement->fps * movement->durationFrames / length;
    m_blendFrames = durationTo >= 0 ? static_cast<float>(durationTo) : movement->blendFrames;
    m_blendElapsed = 0.0f;
    m_hasEasingOverride = tweenEasing != kUseMovementEasing && isEasingCode(tweenEasing);
    m_easingOverride = static_cast<TweenEasing>(m_hasEasingOverride ? tweenEasing : 0);
    applyPose();
    report(MovementEventType::START);
}

void ArmatureAnimation::stop() {
    m_playing = false;
    noteStepping();
    ++m_serial;
}

void ArmatureAnimation::update(float dt) {
    if (!m_playing || m_paused || !m_movement) return;
    // A handler may drop the last reference to the armature, which owns this animation.
    RefGuard<Armature> keepAlive(m_armature);
    float advance = dt * m_framesPerSecond;
    m_blendElapsed += advance;
    m_deferPose = !m_armature->isShownInTree();
    advanceTo(m_frame + advance);
    m_deferPose = false;
}

namespace {
// By update()'s arithmetic: the frame advances by dt * fps a call and the end counts as
// reached within kFrameEpsilon.
int stepsToEnd(float frame, float length, float framesPerSecond, float dt) {
    const float advance = dt * framesPerSecond;
    // Written as a negation so that a NaN advance is also refused.
    if (!(advance > 0.0f)) return -1;
    int steps = 1;
    for (constexpr int kMostSteps = 60 * 60 * 24; steps < kMostSteps; ++steps) {
        frame += advance;
        if (frame >= length - kFrameEpsilon) break;
    }
    return steps;
}
}  // namespace

// Gives -1 when there is no end to count to: the animation is looping or not stepping.
int ArmatureAnimation::stepsToComplete(float dt) const {
    if (!isStepping() || m_loop) return -1;
    return stepsToEnd(m_frame, m_movement->durationFrames, m_framesPerSecond, dt);
}

int ArmatureAnimation::stepsToPlay(const MovementData& movement, float dt) {
    if (movement.loop) return -1;
    return stepsToEnd(0.0f, movement.durationFrames, movement.fps, dt);
}

void ArmatureAnimation::noteStepping() { m_armature->noteStepping(isStepping()); }

void ArmatureAnimation::settlePose() {
    if (!m_poseOwed) return;
    m_poseOwed = false;
    m_armature->notePoseOwed(false);
    if (m_movement) poseBones();
}

// Plays each round to its end before starting the next. With a length of 30 and a target of 32.5,
// it poses frame 30, fires what is left, reports the loop, then goes on to 2.5 from the first
// event. Returns false once a handler has changed the playback, because the local target then
// belongs to the old movement.
bool ArmatureAnimation::advanceTo(float target) {
    const unsigned long long serial = m_serial;
    while (true) {
        const float length = m_movement->durationFrames;
        const bool reachesEnd = target >= length - kFrameEpsilon;
        m_frame = reachesEnd ? length : target;
        applyPose();
        if (!fireFrameEvents(m_frame)) return false;
        if (!reachesEnd) return true;
        if (!m_loop) {
            // Cleared before the report, so a handler that plays the next movement is not stopped
            // again afterwards.
            m_playing = false;
            noteStepping();
            return report(MovementEventType::COMPLETE);
        }
        if (!report(MovementEventType::LOOP_COMPLETE) || serial != m_serial) return false;
        target -= length;
        m_frame = 0.0f;
        m_nextEvent = 0;
        // A round's left-over time below one epsilon would only repeat frame 0's events.
        if (target < kFrameEpsilon) target = 0.0f;
        if (target == 0.0f) {
            applyPose();
            return true;
        }
    }
}

bool ArmatureAnimation::fireFrameEvents(float upToFrame) {
    const unsigned long long serial = m_serial;
    const auto& events = m_movement->events;
    while (m_nextEvent < events.size() && events[m_nextEvent].frame <= upToFrame + kFrameEpsilon) {
        // The index moves on before the call, so an event is not repeated if the handler
        // re-enters, and events without a handler are used up too. The handler is copied because
        // it may replace itself while it runs.
        const FrameEventData& e = events[m_nextEvent++];
        FrameHandler handler = m_frameHandler;
        if (!handler) continue;
        Bone* bone = m_armature->getBone(e.bone);
        std::string name = e.name;
        handler(bone, name, json::clampedInt(e.frame), json::clampedInt(upToFrame + kFrameEpsilon));
        if (serial != m_serial) return false;
    }
    return true;
}

bool ArmatureAnimation::report(MovementEventType kind) {
    const unsigned long long serial = m_serial;
    MovementHandler handler = m_movementHandler;
    if (handler) {
        std::string name = m_movement->name;
        handler(m_armature, kind, name);
    }
    return serial == m_serial;
}

void ArmatureAnimation::applyPose() {
    if (m_deferPose) {
        if (!m_poseOwed) m_armature->notePoseOwed(true);
        m_poseOwed = true;
        return;
    }
    m_poseOwed = false;
    m_armature->notePoseOwed(false);
    poseBones();
}

// The blend runs in playhead frames: 4 frames into a blend of 10, the weight is 0.4, so the pose
// is still 60% the one held when play() was called.
void ArmatureAnimation::poseBones() {
    const TweenEasing* easing = m_hasEasingOverride ? &m_easingOverride : nullptr;
    float weight = m_blendFrames > 0.0f ? std::min(1.0f, m_blendElapsed / m_blendFrames) : 1.0f;
    for (const auto& [name, bone] : m_armature->getBoneDic()) {
        BonePose pose = m_movement->poseAt(name, m_frame, easing, bone->getBoneData().opacity);
        if (weight < 1.0f) pose = mix(m_blendFrom[name], pose, weight);
        bone->applyPose(pose);
    }
}

}  // namespace engine
