/*
 * Builds a tree of bone nodes from registered armature data and feeds frame time to the animation
 * that poses them. init creates the animation and the bones, then sizes the node from the rest
 * pose. While the armature is hidden its pose may be left owed; visit, getBone or settleAllPoses
 * then puts it on the bones. A shared set lists the owing armatures and has to agree with each
 * one's m_poseOwed flag.
 */
#include "engine/armature/Armature.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace engine {

namespace {
// Holds plain pointers that keep nothing alive, which is why the destructor takes its own armature
// out.
std::unordered_set<Armature*>& owingPoses() {
    static std::unordered_set<Armature*> armatures;
    return armatures;
}
}  // namespace

Armature* Armature::create(const std::string& name) {
    auto* armature = new Armature();
    if (armature->init(name)) {
        armature->autorelease();
        return armature;
    }
    delete armature;
    return nullptr;
}

bool Armature::init(const std::string& name) {
    m_data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!m_data || !Node::init()) return false;
    setName(name);
    m_animation = std::make_unique<ArmatureAnimation>(this);
    m_skeleton = Node::create();
    addChild(m_skeleton);
    buildBones();
    Rect box = restPoseBox();
    setContentSize(box.size);
    // Moves the box's lower corner to this node's origin: a box starting at (-40, -10) puts the
    // skeleton at (40, 10).
    m_skeleton->setPosition(-box.origin);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Armature::~Armature() {
    if (m_poseOwed) owingPoses().erase(this);
}

void Armature::notePoseOwed(bool owed) {
    if (owed == m_poseOwed) return;
    m_poseOwed = owed;
    if (owed) owingPoses().insert(this);
    else owingPoses().erase(this);
}

// The update stays scheduled and is only marked idle, so playing again needs no new scheduling.
void Armature::noteStepping(bool stepping) { Director::getInstance()->getScheduler()->setUpdateIdle(this, !stepping); }

void Armature::settleAllPoses() {
    // Works on a copy because settling a pose erases that armature from the set, which would break
    // a loop over the set itself.
    std::vector<Armature*> owing(owingPoses().begin(), owingPoses().end());
    for (Armature* armature : owing) armature->m_animation->settlePose();
}

// Looks only at visibility flags, so a visible armature without a parent counts as shown.
bool Armature::isShownInTree() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void Armature::visit(Renderer* renderer, const AffineTransform& parentToWorld, float parentOpacity) {
    // Settled before the children are visited, so that the bones are drawn in the current frame's
    // pose.
    if (isVisible()) m_animation->settlePose();
    Node::visit(renderer, parentToWorld, parentOpacity);
}

void Armature::buildBones() {
    // Parents are listed before their children, so each parent exists when its child comes.
    for (const BoneData& data : m_data->bones) {
        Bone* bone = Bone::create(data, this);
        Node* parent = m_skeleton;
        // at() throws for a parent that is not built yet, so the order of the bone list matters.
        if (!data.parent.empty()) parent = m_bones.at(data.parent);
        parent->addChild(bone, data.z);
        // Must come before restPoseBox, which measures the bones through their transforms.
        bone->applyPose(BonePose::rest(data.opacity));
        m_bones[data.name] = bone;
    }
}

Rect Armature::restPoseBox() const {
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const auto& [name, bone] : m_bones) {
        Size s = bone->getContentSize();
        // A bone without any size would otherwise stretch the box to its bare origin. If every
        // bone is skipped, the box is empty at (0, 0).
        if (s.width <= 0.0f && s.height <= 0.0f) continue;
        AffineTransform toSkeleton = bone->getNodeToParentTransform();
        for (Node* p = bone->getParent(); p && p != m_skeleton; p = p->getParent()) {
            toSkeleton = p->getNodeToParentTransform().concat(toSkeleton);
        }
        // All four corners are needed because a turned bone can have any of them outermost: a 100
        // by 20 bone turned by 90 degrees covers 20 by 100.
        for (Vec2 corner : {Vec2(0, 0), Vec2(s.width, 0), Vec2(0, s.height), Vec2(s.width, s.height)}) {
            Vec2 q = toSkeleton.apply(corner);
            if (!any) {
                minX = maxX = q.x;
                minY = maxY = q.y;
                any = true;
            }
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Bone* Armature::getBone(const std::string& name) const {
    // The caller may read the bone's transform, so a pose skipped while hidden is applied first.
    m_animation->settlePose();
    auto it = m_bones.find(name);
    return it == m_bones.end() ? nullptr : it->second;
}

void Armature::onEnter() {
    Node::onEnter();
    // Cleanup on removal drops the update, so it is asked for again on every entry.
    scheduleUpdate();
    // Comes after scheduling so that the idle mark applies to the new update, including when
    // play() or stop() ran before entry.
    noteStepping(m_animation->isStepping());
}

void Armature::update(float dt) { m_animation->update(dt); }

}  // namespace engine
