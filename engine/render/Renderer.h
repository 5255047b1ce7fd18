#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// What nodes draw with. The SDL back end draws into a window; the headless one into a
// software surface that can be written out as a picture.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const Color4B& clearColor) = 0;
    virtual void endFrame() = 0;
    // A filled rectangle (0,0)-(size) in node space, mapped by nodeToWorld (design points).
    virtual void drawSolidRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color) = 0;
};

}  // namespace engine
