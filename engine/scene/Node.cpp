/*
 * Holds the scene tree: parents retain their children, and children point back to the parent
 * without retaining it. Entering, leaving and cleanup pass down from parent to child, and
 * m_running decides whether new schedules and actions start paused. Drawing also goes down the
 * tree, multiplying transforms and opacities on the way, while queries about one node climb to the
 * root instead. Child order is settled lazily: changes set a dirty flag, and the next getChildren
 * sorts. Walks that call into nodes use a retained copy of the child list.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/MoveMark.h"

namespace engine {

namespace {
// Shared by all nodes and raised at each add or reorder, so among siblings of equal z-order the
// one placed last has the highest number.
unsigned long long g_arrivalCounter = 0;

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actions() { return Director::getInstance()->getActionManager(); }

// Children that are still attached to `parent`, retained for the length of a walk.
class ChildSnapshot {
public:
    // Retaining keeps each pointer valid even if a callback removes its node. A removed child
    // stays in the copy, which is why the walks compare m_parent before each call.
    explicit ChildSnapshot(const std::vector<Node*>& children) : m_nodes(children) {
        for (Node* n : m_nodes) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : m_nodes) n->release();
    }
    const std::vector<Node*>& nodes() const { return m_nodes; }

private:
    std::vector<Node*> m_nodes;
};
}  // namespace

Node::Node() = default;

Node* Node::create() { return createWithInit<Node>(); }

bool Node::init() { return true; }

// Children get neither onExit nor cleanup here, only the loss of their parent. The back pointer is
// cleared before the release because a child retained elsewhere lives on and must not point to a
// dead parent.
Node::~Node() {
    // Whatever still refers to this node by pointer lets go of it now.
    scheduler()->unscheduleAllForTarget(this);
    actions()->removeAllActionsFromTarget(this);
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
}

// The child keeps the z-order and tag it already has. Null passes through to the three-argument
// version, which rejects it.
void Node::addChild(Node* child) { addChild(child, child ? child->m_zOrder : 0, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->m_tag : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    assert(child && "addChild with a null child");
    assert(!child->m_parent && "child already has a parent");
    // With asserts compiled out, a bad call ends here and leaves both nodes unchanged.
    if (!child || child->m_parent || child == this) return;
    child->retain();
    child->m_parent = this;
    child->m_zOrder = zOrder;
    child->m_tag = tag;
    child->m_arrival = ++g_arrivalCounter;
    m_children.push_back(child);
    m_childrenDirty = true;
    // The child is already in the list and knows its parent, so its onEnter can look up the tree.
    // The root comes first, so that the child has been stretched to the shown area by the time it
    // enters.
    if (m_running) {
        Node* root = this;
        while (root->m_parent) root = root->m_parent;
        root->coverAddedNode(child);
        child->onEnter();
        // When the transition is over, no later walk would tell this child, so it gets the second
        // call at once.
        if (m_transitionFinished) child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // The guard holds the child through its own callbacks and past the release below, which may
    // drop the last other reference.
    RefGuard<Node> keep(child);
    if (m_running) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have changed the list; find the child again.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    // If a callback has already removed the child, that removal also gave up the list's reference,
    // and a second release would be one too many.
    if (it == m_children.end()) return;
    (void)index;
    m_children.erase(it);
    child->m_parent = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The list is read afresh on each turn because onExit and cleanup may change it, which would
    // break an iterator.
    while (!m_children.empty()) {
        Node* child = m_children.back();
        detachChild(child, m_children.size() - 1, cleanup);
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Untagged nodes carry kInvalidTag, so searching for it would return an arbitrary untagged
    // child.
    if (tag == kInvalidTag) return nullptr;
    for (Node* child : getChildren()) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->m_name == name) return child;
    }
    return nullptr;
}

// Const because reading the list may trigger it; the list and its flag are mutable for that
// reason. With z-order and arrival (0, 5), (0, 7) and (-1, 9), the result is 9, 5, 7.
void Node::sortChildrenIfNeeded() const {
    if (!m_childrenDirty) return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_zOrder != b->m_zOrder) return a->m_zOrder < b->m_zOrder;
        return a->m_arrival < b->m_arrival;
    });
    m_childrenDirty = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return m_children;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) return;
    child->m_zOrder = zOrder;
    // A fresh arrival number moves the child in front of siblings with the same z-order, even when
    // its own z-order is unchanged.
    child->m_arrival = ++g_arrivalCounter;
    m_childrenDirty = true;
}

void Node::setLocalZOrder(int z) {
    // With a parent, the change must go through reorderChild so that the parent's list is marked
    // for sorting.
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        m_zOrder = z;
    }
}

// The X, Y and two-float setters end up here, so the mark sees them too. It is raised even if the
// position is the same as before. An override has to call this version to keep the mark working.
void Node::setPosition(const Vec2& position) {
    m_position = position;
    if (m_moveMark) m_moveMark->raise();
}

void Node::setMoveMark(MoveMark* mark) { m_moveMark = mark; }
void Node::setAnchorPoint(const Vec2& anchor) { m_anchor = anchor; }
void Node::setContentSize(const Size& size) { m_contentSize = size; }
void Node::ignoreAnchorPointForPosition(bool ignore) { m_ignoreAnchor = ignore; }
// Writes both factors directly, without the virtual setScaleX and setScaleY that the two-argument
// version calls. A subclass that reacts to scaling must override this one as well.
void Node::setScale(float scale) { m_scaleX = m_scaleY = scale; }
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}
void Node::setScaleX(float sx) { m_scaleX = sx; }
void Node::setScaleY(float sy) { m_scaleY = sy; }
void Node::setRotation(float degrees) { m_rotation = degrees; }

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height);
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent) {
        if (!n->m_visible) return false;
    }
    return true;
}

float Node::getDisplayedOpacity() const {
    float alpha = m_opacity / 255.0f;
    // The climb ends at the first ancestor that does not cascade. A node at 255 under a cascading
    // parent at 51 gives 1.0 * 0.2 = 0.2.
    for (const Node* n = m_parent; n && n->m_cascadeOpacity; n = n->m_parent) alpha *= n->m_opacity / 255.0f;
    return alpha;
}

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    float x = m_position.x;
    float y = m_position.y;
    // Adding the anchor back puts the unscaled, unrotated node's corner at m_position, while
    // scaling and rotation still pivot on the anchor.
    if (m_ignoreAnchor) {
        x += anchor.x;
        y += anchor.y;
    }
    // Clockwise degrees in a y-up space.
    const float radians = -m_rotation * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    AffineTransform t;
    t.a = cs * m_scaleX;
    t.b = sn * m_scaleX;
    t.c = -sn * m_scaleY;
    t.d = cs * m_scaleY;
    // The shift makes the anchor point land exactly on (x, y). For size 100x50, anchor (0.5, 0.5),
    // position (200, 100) and scale 2, tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 25 = 50, so (50,
    // 25) maps to (200, 100).
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, so a point passes through the node's own transform first and
    // the root's last.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

// Transforms the four corners of the content size and takes their extremes, so a 100x50 node
// turned by 90 degrees gives a 50x100 box. Children that stick out are not counted.
Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({m_contentSize.width, 0}),
                             t.apply({0, m_contentSize.height}),
                             t.apply({m_contentSize.width, m_contentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Node::onEnter() {
    if (m_running) return;
    // Set before the children are walked, so that a child added from one of their onEnter calls is
    // entered by addChild. It is absent from the snapshot and is not entered twice.
    m_running = true;
    resume();
    ChildSnapshot snapshot(getChildren());
    for (Node* child : snapshot.nodes()) {
        if (child->m_parent == this) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    if (m_transitionFinished || !m_running) return;
    m_transitionFinished = true;
    ChildSnapshot snapshot(getChildren());
    for (Node* child : snapshot.nodes()) {
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    // A second exit without an enter in between does nothing.
    if (!m_running) return;
    // Cleared first, so that whatever is scheduled or run on this node during the exit starts
    // paused.
    m_running = false;
    m_transitionFinished = false;
    // Schedules and actions are only paused. A node removed without cleanup therefore keeps them,
    // and resumes them when it enters again.
    pause();
    ChildSnapshot snapshot(getChildren());
    for (Node* child : snapshot.nodes()) {
        if (child->m_parent == this) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    ChildSnapshot snapshot(getChildren());
    for (Node* child : snapshot.nodes()) {
        if (child->m_parent == this) child->cleanup();
    }
}

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a bare pointer to this node, which the destructor's unscheduling keeps
    // from being used after death. A node that is not running registers paused, and the resume in
    // onEnter starts it.
    scheduler()->scheduleUpdate(this, priority, [this](float dt) { update(dt); }, !m_running);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(ScheduleCallback callback, const std::string& key, float interval,
                    unsigned int repeat, float delay) {
    // A repeat of 3 becomes 4 runs. Since 0 is taken for endless, a single run has to be asked for
    // through scheduleOnce.
    int runs = repeat == 0 ? Scheduler::kRepeatForever : static_cast<int>(repeat) + 1;
    scheduler()->schedule(this, key, std::move(callback), interval, runs, delay, !m_running);
}

void Node::scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
    scheduler()->schedule(this, key, std::move(callback), 0.0f, 1, delay, !m_running);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(this, key); }

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

void Node::pause() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    actions()->addAction(action, this, !m_running);
    return action;
}

// Pause entries count as well as actions, because a node without actions may still be named in a
// list of paused nodes.
void Node::stopAllActions() {
    // Called for every dot of the aim line every frame; most hold nothing.
    if (m_actionsHeld || m_actionPauses) actions()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) { actions()->removeAction(action); }

void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    // Asked for every body every frame; most nodes run no action.
    return m_actionsHeld ? actions()->getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const { return actions()->getNumberOfRunningActionsInTarget(this); }

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld, float parentOpacity) {
    // Returning before the children hides the whole subtree, whatever their own visible flags say.
    if (!m_visible) return;
    const AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    const float opacity = (m_opacity / 255.0f) * parentOpacity;
    // A node that does not cascade still fades itself, but hands its children the opacity it
    // received.
    const float childOpacity = m_cascadeOpacity ? opacity : parentOpacity;
    ChildSnapshot snapshot(getChildren());
    const auto& children = snapshot.nodes();
    size_t i = 0;
    // Children below zero draw behind this node, the rest in front.
    for (; i < children.size() && children[i]->m_zOrder < 0; ++i) {
        if (children[i]->m_parent == this) children[i]->visit(renderer, world, childOpacity);
    }
    // The matrix already includes this node's own transform, so draw works in the node's own
    // coordinates.
    draw(renderer, world, opacity);
    for (; i < children.size(); ++i) {
        if (children[i]->m_parent == this) children[i]->visit(renderer, world, childOpacity);
    }
}

void Node::draw(Renderer*, const AffineTransform&, float) {}

}  // namespace engine

namespace engine {

// A plain node does not change itself and just passes the call on. This walk uses the live list,
// so an override must not add or remove siblings.
void Node::coverArea(const Rect& area, const Rect& laidOutFor) {
    for (Node* child : m_children) child->coverArea(area, laidOutFor);
}

}  // namespace engine
