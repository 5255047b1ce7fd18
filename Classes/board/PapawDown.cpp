/*
 * Builds the tile from its level record and swaps its animation between a resting and a hit
 * movement; the record's key selects the data that names the armature.
 */
#include "board/PapawDown.h"

#include "engine/armature/Armature.h"

using engine::Armature;

PapawDown* PapawDown::create(const DOWNDATA& record, MapLayer* board) {
    return engine::createWithInit<PapawDown>(record, board);
}

bool PapawDown::init(const DOWNDATA& record, MapLayer* board) {
    if (!Node::init()) return false;
    m_MapLayer = board;
    m_DownData = DownPapawData::SharedDownDate()->GetDownDateByKey(record.key);
    m_Armature = Armature::create(m_DownData.armature);
    // A missing armature does not fail init: the tile still exists without a picture, so playHit
    // checks the pointer again.
    if (m_Armature) {
        m_Armature->setTag(kArmatureTag);
        m_Armature->getAnimation()->play(m_DownData.armature + "_Static");
        addChild(m_Armature, 2);
    }
    return true;
}

void PapawDown::setRowColIndex(int row, int column) {
    RowIndex = row;
    ColIndex = column;
}

void PapawDown::playHit() {
    if (!m_Armature) return;
    engine::ArmatureAnimation* animation = m_Armature->getAnimation();
    animation->play("fx_star_Hit");
    animation->setMovementEventCallFunc([animation](Armature*, engine::MovementEventType, const std::string&) {
        // Cleared before the next play, so that events of the static movement don't start it
        // again.
        animation->setMovementEventCallFunc(nullptr);
        animation->play("fx_star_Static");
    });
}
