/*
 * Turns a frame size and a design size into a visible size and a centred design column, then uses
 * both to place points, areas and node layouts. withPolicy does the sizing, and forFrame only
 * picks the policy for it. The two layout methods add to the positions that nodes already have, so
 * a second call on the same layout shifts it again.
 */
#include "engine/base/ScreenShape.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

Size SafeInsets::inside(const Size& window) const {
    return Size(std::max(1.0f, window.width - std::max(0.0f, left) - std::max(0.0f, right)),
                std::max(1.0f, window.height - std::max(0.0f, top) - std::max(0.0f, bottom)));
}

Rect SafeInsets::around(const Rect& area, const Size& safeFrame) const {
    if (none() || safeFrame.width <= 0 || safeFrame.height <= 0) return area;
    // Design units per frame pixel: a 720 wide area over a 1080 pixel safe frame gives 2/3, so a
    // 90 pixel left inset adds 60 units.
    const float perPixelX = area.size.width / safeFrame.width, perPixelY = area.size.height / safeFrame.height;
    const float l = std::max(0.0f, left) * perPixelX, r = std::max(0.0f, right) * perPixelX;
    const float t = std::max(0.0f, top) * perPixelY, b = std::max(0.0f, bottom) * perPixelY;
    // With y up, the bottom inset lowers the origin, while the top one only adds height.
    return Rect(area.origin.x - l, area.origin.y - b, area.size.width + l + r, area.size.height + t + b);
}

ResolutionPolicy ScreenShape::policyFor(const Size& frame) {
    if (frame.width <= 0 || frame.height <= 0) return ResolutionPolicy::FixedWidth;
    // 1080 x 2400 gives 2.22 and keeps the width; 1536 x 2048 gives 1.33 and keeps the height, as
    // does a ratio of exactly 1.6.
    return frame.height / frame.width > kTallRatio ? ResolutionPolicy::FixedWidth : ResolutionPolicy::FixedHeight;
}

ScreenShape ScreenShape::forFrame(const Size& frame, const Size& design) {
    return withPolicy(frame, design, policyFor(frame));
}

ScreenShape ScreenShape::withPolicy(const Size& frame, const Size& design, ResolutionPolicy policy) {
    ScreenShape shape;
    shape.m_frame = frame;
    shape.m_design = design;
    shape.m_policy = policy;
    // Stays the result for ExactFit, and when a side of either size is zero or negative.
    shape.m_visible = design;
    if (frame.width > 0 && frame.height > 0 && design.width > 0 && design.height > 0) {
        switch (policy) {
            case ResolutionPolicy::FixedWidth:
                // With a 720 x 1280 design, a 1080 x 2400 frame shows 720 x 1600.
                shape.m_visible = Size(design.width, frame.height * design.width / frame.width);
                break;
            case ResolutionPolicy::FixedHeight:
                // With the same design, a 1536 x 2048 frame shows 960 x 1280, which puts the
                // column at x = 120.
                shape.m_visible = Size(frame.width * design.height / frame.height, design.height);
                break;
            case ResolutionPolicy::ExactFit:
                break;
        }
    }
    // FixedHeight asked for on a narrow frame can show less than the design width; the minimum
    // keeps the column inside it.
    const float columnWidth = std::min(design.width, shape.m_visible.width);
    shape.m_playArea = Rect((shape.m_visible.width - columnWidth) * 0.5f, 0.0f, columnWidth, shape.m_visible.height);
    return shape;
}

Rect ScreenShape::areaAround(const Size& frame) const {
    const Rect& column = m_playArea;
    if (frame.width <= 0 || frame.height <= 0 || column.size.width <= 0 || column.size.height <= 0) return column;
    // The visible frame when the frame keeps this shape's aspect, else the column widened
    // or heightened to the frame's aspect.
    const Rect visible(0, 0, m_visible.width, m_visible.height);
    const float aspect = frame.width / frame.height;
    const Rect& inner = std::fabs(aspect - m_visible.width / m_visible.height) < 1e-4f ? visible : column;
    float width = inner.size.width, height = inner.size.height;
    // Only one side grows, so the inner area stays covered: a 720 x 1280 column in a 1080 x 2400
    // frame becomes 720 x 1600, starting at y = -160.
    if (width / height < aspect) width = height * aspect; else height = width / aspect;
    const float centreX = inner.origin.x + inner.size.width * 0.5f;
    const float centreY = inner.origin.y + inner.size.height * 0.5f;
    return Rect(centreX - width * 0.5f, centreY - height * 0.5f, width, height);
}

Vec2 ScreenShape::fromTop(const Vec2& designPoint) const {
    return Vec2(designPoint.x + offsetX(), designPoint.y + topShift());
}

Vec2 ScreenShape::centred(const Vec2& designPoint) const {
    return Vec2(designPoint.x + offsetX(), designPoint.y + centreShift());
}

void ScreenShape::centreLayout(Node* root) const {
    if (!root) return;
    root->setPosition(centred(root->getPosition()));
    // A child that covers the whole design screen (a dialog's dimming or touch cover) is
    // widened to the visible frame; what it holds stays where it was.
    for (Node* child : root->getChildren()) {
        const Rect box = child->getBoundingBox();
        if (box.size.width < m_design.width || box.size.height < m_design.height) continue;
        // The extra width is measured in the root's units but added to the child's own size, which
        // agrees only without scale or rotation.
        if (child->getScaleX() != 1.0f || child->getRotation() != 0.0f) continue;
        const float extra = m_visible.width - box.size.width;
        if (extra <= 0.0f) continue;
        // Undoes the root's shift: for a 720 wide cover in a 960 wide view, the cover moves left
        // by 120, grows by 240, and its children move right by 120.
        child->setPosition(child->getPosition() - Vec2(offsetX() + (box.size.width - m_design.width) * 0.5f, 0.0f));
        child->setContentSize(Size(child->getContentSize().width + extra, child->getContentSize().height));
        const float keep = offsetX() + (box.size.width - m_design.width) * 0.5f;
        for (Node* inner : child->getChildren()) inner->setPosition(inner->getPosition() + Vec2(keep, 0.0f));
    }
}

void ScreenShape::pinChildrenToEdges(Node* root) const {
    if (!root) return;
    root->setPosition(fromBottom(root->getPosition()));
    for (Node* child : root->getChildren()) {
        const Rect box = child->getBoundingBox();
        const float middle = box.origin.y + box.size.height * 0.5f;
        // In a 1600 high view of a 1280 design, a child centred at 1200 moves up 320 and one
        // centred at exactly 640 stays.
        if (middle > m_design.height * 0.5f) child->setPosition(child->getPosition() + Vec2(0.0f, topShift()));
    }
}

}  // namespace engine
