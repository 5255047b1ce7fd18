#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of what the director shows; the size of the visible area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    // The design area the frame shows: the scene's own size from (0,0), unless a window of
    // another shape came while the scene keeps its layout (a level in play): then an area of
    // the window's shape around the scene's play column, which the scene's backdrops and
    // screen-wide colour layers are stretched to cover (Node::coverArea), so there are no bars.
    Rect getShownArea() const;
    void showArea(const Rect& area);
    void coverAddedNode(Node* node) override;

    // A scene laid out over the whole frame (a tool's screen, not the portrait game) takes
    // touches anywhere; others only inside the screen shape's play area.
    void setTouchesWholeFrame(bool whole) { m_touchesWholeFrame = whole; }
    bool touchesWholeFrame() const { return m_touchesWholeFrame; }

private:
    Rect m_shownArea;
    bool m_touchesWholeFrame = false;
};

}  // namespace engine
