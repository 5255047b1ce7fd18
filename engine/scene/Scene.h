#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows; the size of the visible area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // A scene laid out over the whole frame (a tool's screen, not the portrait game) takes
    // touches anywhere; others only inside the screen shape's play area.
    void setTouchesWholeFrame(bool whole) { m_touchesWholeFrame = whole; }
    bool touchesWholeFrame() const { return m_touchesWholeFrame; }

private:
    bool m_touchesWholeFrame = false;
};

}  // namespace engine
