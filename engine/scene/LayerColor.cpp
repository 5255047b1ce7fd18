/*
 * Paints a solid rectangle whose colour and alpha live in the node's own colour and opacity, so
 * setColor and setOpacity change it later.
 */
#include "engine/scene/LayerColor.h"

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
    // Must follow Layer::init, which sets the visible size and would overwrite this one.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld, float opacity) {
    if (!renderer) return;
    const Color3B& c = getColor();
    // The opacity passed in already includes the node's own. Adding 0.5 rounds to nearest: 0.5
    // becomes 127.5, then 128.
    auto alpha = static_cast<unsigned char>(opacity * 255.0f + 0.5f);
    renderer->drawSolidRect(nodeToWorld, getContentSize(), Color4B(c.r, c.g, c.b, alpha));
}

}  // namespace engine
