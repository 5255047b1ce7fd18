#pragma once

#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"
#include "engine/scene/Node.h"

namespace engine {

class Armature;

// One bone of an armature: a node placed by its rest pose plus the playing movement's
// tween. It shows one display at a time (its picture by default, at index 0). Child
// bones are child nodes, so they follow it. The content size is the picture's size and
// the pivot is the anchor, so a node placed at half the content size sits on the pivot
// of a centred picture.
class Bone : public Node {
public:
    static Bone* create(const BoneData& data, Armature* armature);
    bool initWithData(const BoneData& data, Armature* armature);
    ~Bone() override;

    const BoneData& getBoneData() const { return m_data; }
    Armature* getArmature() const { return m_armature; }
    Bone* getParentBone() const { return dynamic_cast<Bone*>(getParent()); }

    // Puts `display` at `index` (replacing what was there; an index past the end appends).
    // When that index is the one shown, the new display shows at once.
    void addDisplay(Node* display, int index);
    // Shows display `index`; -1 shows nothing. `force` is accepted for callers that pass
    // it; displays never change by themselves here, so it changes nothing.
    void changeDisplayByIndex(int index, bool force = false);
    int getDisplayIndex() const { return m_displayIndex; }
    Node* getDisplay() const;
    size_t getDisplayCount() const { return m_displays.size(); }

    // Rest pose combined with a tweened pose.
    void applyPose(const BonePose& pose);
    const BonePose& getPose() const { return m_pose; }

private:
    void showCurrentDisplay(Node* previous);

    BoneData m_data;
    Armature* m_armature = nullptr;
    std::vector<Node*> m_displays;
    int m_displayIndex = -1;
    BonePose m_pose;
};

}  // namespace engine
