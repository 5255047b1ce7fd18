/*
 * Draws a panel's background as one solid rectangle over its content size.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"

namespace engine::ui {

Layout* Layout::create() { return createWithInit<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    // Has to follow Widget::init, which sets (0.5, 0.5).
    setAnchorPoint(Vec2(0, 0));
    return true;
}

void Layout::draw(Renderer* renderer, const AffineTransform& nodeToWorld, float opacity) {
    if (!renderer || m_backgroundType == BackGroundColorType::NONE) return;
    // With opacity 0.5 and a background opacity of 255 this is 127.5, which the added 0.5 rounds
    // to 128.
    float alpha = opacity * static_cast<float>(m_backgroundOpacity);
    const Color3B& c = m_backgroundColor;
    renderer->drawSolidRect(nodeToWorld, getContentSize(),
                            Color4B(c.r, c.g, c.b, static_cast<unsigned char>(alpha + 0.5f)));
}

}  // namespace engine::ui
