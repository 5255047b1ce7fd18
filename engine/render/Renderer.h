#pragma once

#include "engine/base/Geometry.h"

namespace engine {

class Texture2D;

// What nodes draw with. The SDL back end draws into a window; the headless one into a
// software surface that can be written out as a picture. All coordinates are design
// points, y up; the back end maps them to pixels.
class Renderer {
public:
    virtual ~Renderer() = default;
    // The design area a frame shows (the running scene's visible size).
    virtual void setVisibleSize(const Size&) {}
    // The same with its bottom-left corner anywhere (a scene shown beyond its own size).
    virtual void setVisibleArea(const Rect& area) { setVisibleSize(area.size); }
    virtual void beginFrame(const Color4B& clearColor) = 0;
    virtual void endFrame() = 0;
    // A filled rectangle (0,0)-(size) in node space, mapped by nodeToWorld (design points).
    virtual void drawSolidRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color) = 0;
    // The part sourcePixels of the texture (pixels, origin at the picture's top-left) stretched
    // over (0,0)-(drawSize) in node space, mapped by nodeToWorld. The tint multiplies every
    // texel; its alpha is the opacity.
    virtual void drawTexture(Texture2D* texture, const Rect& sourcePixels, const AffineTransform& nodeToWorld,
                             const Size& drawSize, const Color4B& tint) = 0;
};

}  // namespace engine
