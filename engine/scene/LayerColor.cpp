/*
 * A layer filled with one colour, sized to the visible area unless a size is given. The colour is
 * split at init into node colour and opacity, and draw joins the two again using the opacity it is
 * passed. coverArea stretches a layer that spanned the old screen area to span the new one.
 */
#include "engine/scene/LayerColor.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = Director::getInstance()->getVisibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld, float opacity) {
    if (!renderer) return;
    const Color3B& c = getColor();
    // Adding 0.5 rounds instead of truncating: opacity 0.5 gives 127.5 + 0.5 = 128.
    auto alpha = static_cast<unsigned char>(opacity * 255.0f + 0.5f);
    renderer->drawSolidRect(nodeToWorld, getContentSize(), Color4B(c.r, c.g, c.b, alpha));
}

void LayerColor::coverArea(const Rect& area, const Rect& laidOutFor) {
    Node::coverArea(area, laidOutFor);
    // In world space; a colour layer is never rotated.
    const Vec2 a = convertToWorldSpace(Vec2(0, 0));
    const Vec2 b = convertToWorldSpace(Vec2(getContentSize().width, getContentSize().height));
    // Sorted because a negative scale can swap the two corners.
    float left = std::min(a.x, b.x), right = std::max(a.x, b.x), bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    constexpr float kNear = 1.0f;
    const float oldRight = laidOutFor.origin.x + laidOutFor.size.width;
    const float oldTop = laidOutFor.origin.y + laidOutFor.size.height;
    // Only a layer as wide or as tall as the old area is a screen's: a button's colour at an
    // edge is not.
    const bool fullWidth = left <= laidOutFor.origin.x + kNear && right >= oldRight - kNear;
    const bool fullHeight = bottom <= laidOutFor.origin.y + kNear && top >= oldTop - kNear;
    if (!fullWidth && !fullHeight) return;
    // A full-height panel moves a side only if that side touched the old edge. With the old area 0
    // to 480 across and the new one -40 to 520, a panel from 0 to 100 becomes -40 to 100. The min
    // and max calls let edges move outwards only.
    if (fullHeight) {
        if (left <= laidOutFor.origin.x + kNear) left = std::min(left, area.origin.x);
        if (right >= oldRight - kNear) right = std::max(right, area.origin.x + area.size.width);
        bottom = std::min(bottom, area.origin.y);
        top = std::max(top, area.origin.y + area.size.height);
    }
    // Both flags were worked out from the old edges, so the stretching above cannot turn a side
    // panel into a full-width layer.
    if (fullWidth) {
        left = std::min(left, area.origin.x);
        right = std::max(right, area.origin.x + area.size.width);
        if (bottom <= laidOutFor.origin.y + kNear) bottom = std::min(bottom, area.origin.y);
        if (top >= oldTop - kNear) top = std::max(top, area.origin.y + area.size.height);
    }
    // Position is set in the parent's space, so the world corners are converted first; without a
    // parent they are used as they are.
    const Vec2 from = getParent() ? getParent()->convertToNodeSpace(Vec2(left, bottom)) : Vec2(left, bottom);
    const Vec2 to = getParent() ? getParent()->convertToNodeSpace(Vec2(right, top)) : Vec2(right, top);
    // Makes the position mean the bottom-left corner, which is what from holds.
    ignoreAnchorPointForPosition(true);
    setPosition(from);
    setContentSize(Size(to.x - from.x, to.y - from.y));
}

}  // namespace engine
