#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/scene/Node.h"

namespace engine {

// An animation node made from registered armature data. Its content size is the box of
// the rest pose and its anchor (0.5, 0.5) sits at that box's centre. While it is in the
// running scene it steps its animation every frame; until a movement is played it shows
// the rest pose. A hidden armature (itself or a parent not visible) keeps time, loops and
// events but poses its bones only when it is drawn, read or hashed: the pose is a function
// of the playhead, so the shown frame is the same as if it had been posed every frame.
class Armature : public Node {
public:
    // Null (and no node) when no registered file has the armature.
    static Armature* create(const std::string& name);
    bool init(const std::string& name);
    ~Armature() override;

    const std::string& getArmatureName() const { return m_data->name; }
    ArmatureAnimation* getAnimation() const { return m_animation.get(); }
    // Null when the armature has no such bone.
    Bone* getBone(const std::string& name) const;
    const std::map<std::string, Bone*>& getBoneDic() const { return m_bones; }
    const ArmatureData& getArmatureData() const { return *m_data; }

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, float parentOpacity) override;

    // Whether this node and every parent are visible.
    bool isShownInTree() const;
    // Poses the bones of every armature whose pose is owed (before the tree is read whole,
    // as the state hash does).
    static void settleAllPoses();
    // Called by the animation when it skips posing this hidden armature, and when it poses it.
    void notePoseOwed(bool owed);
    // Called by the animation when it starts or stops stepping: a still armature's per-frame
    // update is left idle.
    void noteStepping(bool stepping);

private:
    bool init() override { return false; }
    void buildBones();
    Rect restPoseBox() const;

    std::shared_ptr<const ArmatureData> m_data;
    std::unique_ptr<ArmatureAnimation> m_animation;
    Node* m_skeleton = nullptr;
    std::map<std::string, Bone*> m_bones;
    bool m_poseOwed = false;
};

}  // namespace engine
