#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/armature/ArmatureData.h"

namespace engine {

class Armature;
class Bone;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

// Plays an armature's movements. Time runs in the movement's frames (its fps); the
// armature steps it by dt each frame.
//
// Events: START is reported synchronously inside play(), to the handler set at that
// moment, so a handler registered right after play() never sees it and first gets that
// movement's COMPLETE (or LOOP_COMPLETE after each round of a looping movement). A frame
// event fires once each time the playhead reaches its frame (frame 0 at the first step).
// Handlers may clear themselves, play another movement, stop, or remove the armature:
// nothing of the interrupted step runs after that.
class ArmatureAnimation {
public:
    using MovementHandler = std::function<void(Armature*, MovementEventType, const std::string& movementName)>;
    using FrameHandler =
        std::function<void(Bone*, const std::string& eventName, int originFrame, int currentFrame)>;
    static constexpr int kUseMovementEasing = 10000;

    explicit ArmatureAnimation(Armature* armature) : m_armature(armature) {}

    // durationTo: blend-in frames from the current pose; durationTween: the movement's
    // length in frames; loop: 0 once, 1 for ever. -1 (and easing 10000) keep the
    // movement's own. An unknown name changes nothing and reports nothing.
    void play(const std::string& movementName, int durationTo = -1, int durationTween = -1, int loop = -1,
              int tweenEasing = kUseMovementEasing);
    // Stops where it is, reporting nothing.
    void stop();
    void pause() {
        m_paused = true;
        noteStepping();
    }
    void resume() {
        m_paused = false;
        noteStepping();
    }
    bool isPlaying() const { return m_playing && !m_paused; }
    // Whether update() moves the playhead.
    bool isStepping() const { return m_playing && !m_paused && m_movement; }
    bool isComplete() const { return m_movement && !m_playing; }
    // The movement last played, or "".
    std::string getCurrentMovementID() const { return m_movement ? m_movement->name : std::string(); }
    float getCurrentFrame() const { return m_frame; }
    // How many more update(dt) calls until a movement played once reports COMPLETE (the call
    // that completes it counted); -1 while it loops or nothing plays.
    int stepsToComplete(float dt) const;
    // The same for `movement` played afresh at its own speed.
    static int stepsToPlay(const MovementData& movement, float dt);

    void setMovementEventCallFunc(MovementHandler handler) { m_movementHandler = std::move(handler); }
    void setFrameEventCallFunc(FrameHandler handler) { m_frameHandler = std::move(handler); }

    void update(float dt);
    // Poses the bones now if a hidden step left that owed.
    void settlePose();

private:
    // Each returns false when a handler changed the playback, so the step must end.
    bool advanceTo(float frame);
    bool fireFrameEvents(float upToFrame);
    bool report(MovementEventType kind);
    void applyPose();
    void poseBones();
    // Tells the armature when isStepping() changes.
    void noteStepping();

    Armature* m_armature;
    const MovementData* m_movement = nullptr;
    bool m_playing = false;
    bool m_paused = false;
    bool m_loop = false;
    float m_frame = 0.0f;
    float m_framesPerSecond = 60.0f;
    size_t m_nextEvent = 0;
    bool m_hasEasingOverride = false;
    TweenEasing m_easingOverride = TweenEasing::Linear;
    float m_blendFrames = 0.0f;
    float m_blendElapsed = 0.0f;
    std::map<std::string, BonePose> m_blendFrom;
    unsigned long long m_serial = 0;
    // While stepping a hidden armature, posing is left owed until it is shown or read.
    bool m_deferPose = false;
    bool m_poseOwed = false;
    MovementHandler m_movementHandler;
    FrameHandler m_frameHandler;
};

}  // namespace engine
