#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// A finger for the tools that play like a person: it taps what is on the screen through the
// same touch dispatch a real touch goes through, down in one frame and up a few frames
// later, and rests a moment between taps so a dialog's own animations can run.
class Finger {
public:
    static constexpr int kTouchId = 7;

    // Puts the finger down on the centre of `node` as drawn; false while the finger is busy
    // or the node is not shown.
    bool tap(const engine::Node* node);
    // Drags from `from` to `to` (design points) over a few frames.
    bool drag(const engine::Vec2& from, const engine::Vec2& to);
    // Once a frame, before the engine runs it.
    void update();
    bool busy() const { return m_Phase != Phase::Idle; }

    // The topmost shown node of that name (or tag) in the running scene, or null.
    static engine::Node* findShown(const std::string& name, const engine::Node* under = nullptr);
    static engine::Node* findShownByTag(int tag, const engine::Node* under = nullptr);
    // The centre of a node's content in design points.
    static engine::Vec2 centreOf(const engine::Node* node);

private:
    enum class Phase { Idle, Down, Moving, Resting };
    Phase m_Phase = Phase::Idle;
    engine::Vec2 m_From;
    engine::Vec2 m_To;
    int m_Frames = 0;
    int m_MoveFrames = 0;
};
