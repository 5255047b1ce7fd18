#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

// Bubbles that drift up through an area and come round again from below, swaying as they
// rise: the idle motion of the welcome page. Places, sizes and speeds follow a fixed
// pattern, so the game's random stream is never drawn from.
class FloatingBubbles : public engine::Node {
public:
    // Bubbles for a 720-point-wide area; wider areas get more, up to kMostBubbles.
    static constexpr int kBubbleCount = 12;
    static constexpr int kMostBubbles = 32;

    static FloatingBubbles* create(const engine::Size& area);
    static std::vector<std::string> pictures();
    bool init(const engine::Size& area);
    void onEnter() override;
    void update(float dt) override;
    // Areas (in this node's points) the bubbles keep off: a bubble fades out as it comes
    // within kFadeDistance of one and back in as it leaves, so text and buttons stay clear.
    static constexpr float kFadeDistance = 24.0f;
    void keepClearOf(std::vector<engine::Rect> areas);

private:
    struct Drift {
        float x = 0.0f;       // centre of the sway, in points
        float start = 0.0f;   // height reached at time 0, as a share of the climb
        float speed = 0.0f;   // points a second
        float sway = 0.0f;    // points either side
        float period = 1.0f;  // seconds a sway
        float radius = 0.0f;  // points
        unsigned char opacity = 255;
    };

    void place(engine::Node* bubble, const Drift& drift) const;
    float clearance(const engine::Vec2& centre, float radius) const;

    engine::Size m_Area;
    std::vector<Drift> m_Drifts;
    float m_Time = 0.0f;
    std::vector<engine::Rect> m_KeepClear;
};
