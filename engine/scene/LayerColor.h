#pragma once

#include "engine/scene/Layer.h"

namespace engine {

// A solid rectangle of colour: the visible area by default. Draws only; takes no touches.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, float opacity) override;
    // Each edge of the old area the colour reaches (a dimming, a strip beside the column) is
    // carried out to the same edge of the new area.
    void coverArea(const Rect& area, const Rect& laidOutFor) override;
};

}  // namespace engine
