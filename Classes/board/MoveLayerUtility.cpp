#include "board/MoveLayerUtility.h"

#include <vector>

#include "board/BoardUnits.h"
#include "board/MapLayer.h"
#include "board/MoveLayer.h"
#include "board/Papaw.h"
#include "engine/armature/Armature.h"
#include "engine/base/Director.h"

namespace {
using units::kMetresPerPoint;
constexpr float kEmptyField = 9999.0f;

template <typename Fn>
void forEachGridBubble(MapLayer* board, Fn fn) {
    for (int row = 0; row < MapLayer::kRows; ++row) {
        for (int column = 0; column < MapLayer::cellsInRow(row); ++column) {
            if (Papaw* bubble = board->m_BubbleGrid[row][column]) fn(bubble, row, column);
        }
    }
}
}  // namespace

MoveLayerUtility* MoveLayerUtility::create(MapLayer* board, MoveLayer* moveLayer) {
    MoveLayerUtility* utility = new MoveLayerUtility();
    if (utility->Init(board, moveLayer)) {
        utility->autorelease();
        return utility;
    }
    delete utility;
    return nullptr;
}

bool MoveLayerUtility::Init(MapLayer* board, MoveLayer* moveLayer) {
    if (!Node::init() || !board || !moveLayer) return false;
    m_Board = board;
    m_MoveLayer = moveLayer;
    m_World = board->m_World;
    m_AnchorBody = board->m_AnchorBody;
    return true;
}

float MoveLayerUtility::getLowestY() {
    m_LowestRow = 0;
    float best = kEmptyField;
    std::vector<RowCol> around;
    const float offset = m_Board->getBoardOffset();
    forEachGridBubble(m_Board, [&](Papaw* bubble, int row, int column) {
        if (!bubble->m_Armature) return;
        const float height = bubble->m_Armature->getPositionY() + offset;
        if (height >= best) return;
        best = height;
        m_LowestRow = row;
        if (!bubble->coversNeighbours()) return;
        around.clear();
        GetAround(row, column, around);
        for (const RowCol& cell : around) {
            if (!m_Board->m_BubbleGrid[cell.row][cell.column]) continue;
            const float cellHeight = m_Board->getPosByRowAndCol(cell.row, cell.column).y;
            if (cellHeight < best) {
                best = cellHeight;
                m_LowestRow = cell.row;
            }
        }
    });
    return best;
}

float MoveLayerUtility::lowestY() {
    if (!m_LowestKnown) {
        m_Lowest = getLowestY();
        m_LowestKnown = true;
    }
    return m_Lowest;
}

void MoveLayerUtility::moveUp() {
    m_MoveLayer->m_Scrolling = true;
    m_MovingUp = true;
}

void MoveLayerUtility::moveDown() {
    m_MoveLayer->m_Scrolling = true;
    m_MovingDown = true;
}

void MoveLayerUtility::initMoveUp() {
    m_MoveLayer->m_Scrolling = true;
    m_MovingUp = true;
    m_MoveLayer->m_Speed *= 3.0f;
    concealBody();
}

void MoveLayerUtility::stopMove() {
    m_MoveLayer->m_Scrolling = false;
    m_MovingUp = false;
    m_MovingDown = false;
    placeBubbleLayer();
}

void MoveLayerUtility::placeBubbleLayer() {
    if (m_Board->m_BubbleLayer) m_Board->m_BubbleLayer->setPosition(0, m_Board->getBoardOffset());
}

void MoveLayerUtility::stepAnchor(float dy) {
    if (!m_AnchorBody) return;
    const float x = engine::Director::getInstance()->getVisibleSize().width * 0.5f * kMetresPerPoint;
    m_AnchorBody->SetTransform(b2Vec2(x, m_AnchorBody->GetPosition().y + dy), 0.0f);
    placeBubbleLayer();
}

void MoveLayerUtility::up_update(float) {
    if (!m_MovingUp) return;
    if (lowestY() >= static_cast<float>(m_MoveLayer->m_UpLimit)) {
        stopMove();
        return;
    }
    stepAnchor(m_MoveLayer->m_Speed);
}

void MoveLayerUtility::down_update(float) {
    if (!m_MovingDown) return;
    if (lowestY() <= static_cast<float>(m_MoveLayer->m_DownLimit)) {
        stopMove();
        return;
    }
    stepAnchor(-m_MoveLayer->m_Speed);
}

void MoveLayerUtility::concealBody() {
    // Only the bodies go; the pictures stay up while the field scrolls in.
    forEachGridBubble(m_Board, [](Papaw* bubble, int, int) {
        bubble->removeJoint();
        bubble->removeBody();
    });
}

void MoveLayerUtility::showBody() {
    const float offset = m_Board->getBoardOffset();
    forEachGridBubble(m_Board, [&](Papaw* bubble, int row, int column) {
        bubble->showBody2();
        if (!bubble->m_Armature) return;
        bubble->m_Armature->setVisible(true);
        bubble->m_Armature->setPosition(m_Board->getPosByRowAndCol(row, column) - engine::Vec2(0, offset));
    });
}

bool MoveLayerUtility::showVisibleBubble() {
    const int firstWithBody = m_LowestRow - MoveLayer::kHiddenRowsAbove;
    bool shown = false;
    forEachGridBubble(m_Board, [&](Papaw* bubble, int row, int) {
        // Read before writing: most bubbles keep their state, and their lines stay clean.
        const bool asleep = row < firstWithBody;
        if (bubble->getIsSleep() != asleep) bubble->setIsSleep(asleep);
        if (asleep) {
            if (bubble->getIsShow()) bubble->concealBody();
        } else {
            if (!bubble->getIsShow()) {
                bubble->showBody();
                shown = true;
            }
        }
    });
    return shown;
}
