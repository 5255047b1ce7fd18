/*
 * Builds a bone's node, owns its displays and places the node whenever a pose is applied. The
 * display list holds a reference to each entry, while the entry at the current index is the one
 * attached as a child. A switch first updates the list or index, then showCurrentDisplay brings
 * the children into line.
 */
#include "engine/armature/Bone.h"

#include "engine/render/Sprite.h"

namespace engine {

Bone* Bone::create(const BoneData& data, Armature* armature) {
    auto* bone = new Bone();
    if (bone->initWithData(data, armature)) {
        bone->autorelease();
        return bone;
    }
    delete bone;
    return nullptr;
}

bool Bone::initWithData(const BoneData& data, Armature* armature) {
    if (!Node::init()) return false;
    m_data = data;
    m_armature = armature;
    setName(data.name);
    setAnchorPoint(data.pivot);
    if (!data.picture.empty()) {
        if (Sprite* picture = Sprite::create(data.picture)) {
            picture->setScale(data.pictureScale);
            Size s = picture->getContentSize();
            setContentSize(Size(s.width * data.pictureScale, s.height * data.pictureScale));
            // Centred on the bone's box; a replacement display keeps the place its maker gave it.
            picture->setPosition(Vec2(getContentSize().width * 0.5f, getContentSize().height * 0.5f));
            addDisplay(picture, 0);
            changeDisplayByIndex(0);
        }
    }
    applyPose(BonePose::rest(m_data.opacity));
    return true;
}

Bone::~Bone() {
    for (Node* d : m_displays) {
        if (d) d->release();
    }
}

void Bone::addDisplay(Node* display, int index) {
    if (!display || index < 0) return;
    // Retained before the old entry is released, so putting the same display back into its slot
    // cannot destroy it.
    display->retain();
    auto slot = static_cast<size_t>(index);
    Node* previous = nullptr;
    if (slot < m_displays.size()) {
        previous = m_displays[slot];
        m_displays[slot] = display;
    } else {
        // With two displays, index 5 lands in slot 2, so the list has no gaps.
        slot = m_displays.size();
        m_displays.push_back(display);
    }
    if (static_cast<int>(slot) == m_displayIndex) showCurrentDisplay(previous);
    if (previous) previous->release();
}

void Bone::changeDisplayByIndex(int index, bool) {
    Node* previous = getDisplay();
    // An index past the end is kept and shows nothing until addDisplay fills that slot.
    m_displayIndex = index < 0 ? -1 : index;
    if (getDisplay() != previous || !previous) showCurrentDisplay(previous);
}

Node* Bone::getDisplay() const {
    if (m_displayIndex < 0 || static_cast<size_t>(m_displayIndex) >= m_displays.size()) return nullptr;
    return m_displays[static_cast<size_t>(m_displayIndex)];
}

void Bone::showCurrentDisplay(Node* previous) {
    // Cleanup is off because the display may be shown again. The parent check leaves alone one
    // that another node has taken.
    if (previous && previous->getParent() == this) removeChild(previous, false);
    Node* current = getDisplay();
    if (!current || current->getParent() == this) return;
    if (current->getParent()) current->removeFromParentAndCleanup(false);
    addChild(current, 0);
}

void Bone::applyPose(const BonePose& pose) {
    m_pose = pose;
    Vec2 base;
    // A bone's position counts from its parent's pivot, so the pivot's offset is added: a 100 by
    // 40 parent with a centred pivot adds (50, 20). During initWithData there is no parent yet, so
    // nothing is added.
    if (Bone* parent = getParentBone()) base = parent->getAnchorPointInPoints();
    setPosition(base + m_data.position + pose.offset);
    setScaleX(m_data.scale.x * pose.scale.x);
    setScaleY(m_data.scale.y * pose.scale.y);
    setRotation(m_data.rotation + pose.rotation);
    const float opacity = pose.opacity;
    // Adding 0.5 rounds to nearest: 127.6 gives 128. A full 255 becomes 255.5, which the cast cuts
    // back to 255.
    setOpacity(static_cast<unsigned char>(opacity < 0.0f ? 0.0f : (opacity > 255.0f ? 255.0f : opacity + 0.5f)));
}

}  // namespace engine
