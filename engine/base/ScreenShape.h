#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Node;

enum class ResolutionPolicy { FixedWidth, FixedHeight, ExactFit };

// What a phone's notch, rounded corners and home bar cover at each edge of the window, in
// frame pixels. The game lays out in the window less these; its backdrops reach under them.
struct SafeInsets {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool none() const { return left <= 0.0f && top <= 0.0f && right <= 0.0f && bottom <= 0.0f; }
    // The safe frame of a window of this size (at least one pixel each way).
    Size inside(const Size& window) const;
    // An area laid out for a frame of safeFrame pixels, widened by the insets at its scale:
    // the whole window's area around it.
    Rect around(const Rect& area, const Size& safeFrame) const;
};

// The screen's shape, worked out once from the frame (window or surface) size and the
// portrait design size: the visible size the policy gives, and the play area, the design
// column every screen lays its content in. Tall frames (height / width above the tall
// ratio) keep the design width and show more height; any other frame, from a 4:3 tablet to a
// landscape window, keeps the design height and centres the design column in a wider visible
// frame whose sides only backgrounds, backdrops and dimming reach.
class ScreenShape {
public:
    static constexpr float kTallRatio = 1.6f;

    ScreenShape() = default;
    // The shape with the policy chosen by the frame's aspect.
    static ScreenShape forFrame(const Size& frame, const Size& design);
    static ScreenShape withPolicy(const Size& frame, const Size& design, ResolutionPolicy policy);
    static ResolutionPolicy policyFor(const Size& frame);

    const Size& frame() const { return m_frame; }
    const Size& design() const { return m_design; }
    ResolutionPolicy policy() const { return m_policy; }
    const Size& visible() const { return m_visible; }
    // Wider than the design column: the column is centred with room on both sides.
    bool isWide() const { return m_visible.width > m_design.width + 0.5f; }
    // The design column inside the visible frame: full visible height, at most the design width.
    const Rect& playArea() const { return m_playArea; }
    // How far the design column sits right of the visible frame's left edge.
    float offsetX() const { return m_playArea.origin.x; }

    // The smallest area of another frame's shape around this shape's play area, centred on
    // it: where a screen laid out for this shape is shown in that frame without bars.
    Rect areaAround(const Size& frame) const;

    // A design point of the 720 x 1280 layout placed in the visible frame: x into the column,
    // y kept from the bottom edge, kept from the top edge, or centred with the frame.
    Vec2 fromBottom(const Vec2& designPoint) const { return Vec2(designPoint.x + offsetX(), designPoint.y); }
    Vec2 fromTop(const Vec2& designPoint) const;
    Vec2 centred(const Vec2& designPoint) const;
    float topShift() const { return m_visible.height - m_design.height; }
    float centreShift() const { return topShift() * 0.5f; }
    Vec2 centre() const { return Vec2(m_visible.width * 0.5f, m_visible.height * 0.5f); }

    // Moves a node laid out for the design screen (a dialog, a card) so that its design
    // frame is centred in the visible frame; children that cover the design screen (dimming,
    // touch covers) are widened to cover the visible frame.
    void centreLayout(Node* root) const;
    // Moves a design-screen layout into the column and every child of it to the edge it
    // belongs to: children above the design's middle keep their distance from the top
    // edge, the others from the bottom edge.
    void pinChildrenToEdges(Node* root) const;

private:
    Size m_frame{720, 1280};
    Size m_design{720, 1280};
    ResolutionPolicy m_policy = ResolutionPolicy::FixedWidth;
    Size m_visible{720, 1280};
    Rect m_playArea{0, 0, 720, 1280};
};

}  // namespace engine
