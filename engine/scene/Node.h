#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class MoveMark;
class Renderer;

// The scene-graph node. Children are kept sorted by z-order, then by order of arrival.
// Structure changes during a traversal are safe: the walk visits a snapshot and skips
// nodes that left their parent meanwhile.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    using ScheduleCallback = std::function<void(float)>;

    Node();
    static Node* create();
    virtual bool init();
    ~Node() override;

    // Children
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    void reorderChild(Node* child, int zOrder);

    // Identity
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_zOrder; }
    void setZOrder(int z) { setLocalZOrder(z); }
    int getZOrder() const { return m_zOrder; }
    unsigned long long getArrivalOrder() const { return m_arrival; }

    // Geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    // The mark raised by every setPosition from now on (retained; null for none).
    void setMoveMark(MoveMark* mark);
    MoveMark* getMoveMark() const { return m_moveMark; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchor; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    // When set, the anchor point does not shift the node (layers place children by their corner).
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // Visible itself and through all its ancestors.
    bool isVisibleInTree() const;

    // Colour and opacity; opacity cascades to children when enabled (on by default).
    virtual void setOpacity(unsigned char opacity) { m_opacity = opacity; }
    unsigned char getOpacity() const { return m_opacity; }
    virtual void setColor(const Color3B& color) { m_color = color; }
    const Color3B& getColor() const { return m_color; }
    void setCascadeOpacityEnabled(bool enabled) { m_cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    // Own opacity times that of every cascading ancestor, 0..1.
    float getDisplayedOpacity() const;

    // Transforms
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // In the parent's space.
    Rect getBoundingBox() const;

    // Life cycle. Calls pass down to the children.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and schedules, of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // Scheduling (runs only while the node is in the running scene and not paused)
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // repeat = 0 means for ever; repeat = n runs n + 1 times.
    void schedule(ScheduleCallback callback, const std::string& key, float interval = 0.0f,
                  unsigned int repeat = 0, float delay = 0.0f);
    void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    virtual void pause();
    virtual void resume();

    // Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // The scene is shown in a larger area than the one it was laid out for (world space):
    // what covers the screen stretches to cover the new area. Passes down to the children.
    virtual void coverArea(const Rect& area, const Rect& laidOutFor);
    // A node added to a running tree is told to its root: a scene shown in a larger area
    // covers it too (a page or dialog added after the scene began).
    virtual void coverAddedNode(Node*) {}

    // Drawing: visit walks the tree in z-order; draw paints this node alone.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld, float parentOpacity);
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld, float opacity);

protected:
    void sortChildrenIfNeeded() const;
    void detachChild(Node* child, size_t index, bool cleanup);

    int m_tag = kInvalidTag;
    std::string m_name;
    void* m_userData = nullptr;
    int m_zOrder = 0;
    unsigned long long m_arrival = 0;
    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;
    mutable bool m_childrenDirty = false;

    Vec2 m_position;
    RefPtr<MoveMark> m_moveMark;
    Vec2 m_anchor;
    Size m_contentSize;
    bool m_ignoreAnchor = false;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    bool m_visible = true;
    unsigned char m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = true;

    bool m_running = false;
    bool m_transitionFinished = false;

private:
    friend class ActionManager;
    // What the action managers hold for this node: actions, and lists of paused nodes naming
    // it. With neither, asking about its actions or stopping them does nothing.
    unsigned m_actionsHeld = 0;
    mutable unsigned m_actionPauses = 0;
};

}  // namespace engine
