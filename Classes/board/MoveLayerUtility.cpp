#include "board/MoveLayerUtility.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "board/BoardUnits.h"
#include "board/BubbleRows.h"
#include "board/MapLayer.h"
#include "board/MoveLayer.h"
#include "board/Papaw.h"
#include "board/ScrollRules.h"
#include "engine/armature/Armature.h"
#include "engine/base/Director.h"
#include "engine/scene/MoveMark.h"

namespace {
using units::kMetresPerPoint;
constexpr float kEmptyField = 9999.0f;

template <typename Fn>
void forEachGridBubble(MapLayer* board, Fn fn) {
    for (int row = 0; row < MapLayer::kRows; ++row) {
        for (int column = 0; column < MapLayer::cellsInRow(row); ++column) {
            if (Papaw* bubble = board->bubbles().cells()[row][column]) fn(bubble, row, column);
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
    m_World = board->getWorld();
    m_AnchorBody = board->getAnchorBody();
    return true;
}

float MoveLayerUtility::lowestFrom(int firstRow, int endRow, int* lowestRow) const {
    return lowestOf(*m_Board, m_Board->getBoardOffset(), firstRow, endRow, lowestRow, [](const Papaw& bubble, float& y) {
        if (!bubble.m_Armature) return false;
        y = bubble.m_Armature->getPositionY();
        return true;
    });
}

float MoveLayerUtility::lowestOf(const MapLayer& board, float offset, int firstRow, int endRow, int* lowestRow,
                                 const std::function<bool(const Papaw&, float&)>& pictureY) {
    *lowestRow = 0;
    float best = kEmptyField;
    std::vector<RowCol> around;
    for (int row = firstRow; row < endRow; ++row) {
        for (int column = 0; column < MapLayer::cellsInRow(row); ++column) {
            Papaw* bubble = board.bubbles().cells()[row][column];
            float picture = 0.0f;
            if (!bubble || !pictureY(*bubble, picture)) continue;
            const float height = picture + offset;
            if (height >= best) continue;
            best = height;
            *lowestRow = row;
            if (!bubble->coversNeighbours()) continue;
            around.clear();
            GetAround(row, column, around);
            for (const RowCol& cell : around) {
                if (!board.bubbles().cells()[cell.row][cell.column]) continue;
                const float cellHeight = MapLayer::cellPoint(cell.row, cell.column, offset).y;
                if (cellHeight < best) {
                    best = cellHeight;
                    *lowestRow = cell.row;
                }
            }
        }
    }
    return best;
}

float MoveLayerUtility::lowestYOfWholeGrid(int* lowestRow) const { return lowestFrom(0, MapLayer::kRows, lowestRow); }

void MoveLayerUtility::readMovedRows() {
    BubbleRows& rows = m_Board->rows();
    for (int row = 0; row < MapLayer::kRows; ++row) {
        if (!rows.takePictures(row)) continue;
        engine::MoveMark* mark = rows.pictureMark(row);
        RowPictures facts;
        for (int column = 0; column < MapLayer::cellsInRow(row); ++column) {
            Papaw* bubble = m_Board->bubbles().cells()[row][column];
            if (!bubble || !bubble->m_Armature) continue;
            // From now on moving this picture marks the row again.
            bubble->m_Armature->setMoveMark(mark);
            const float y = bubble->m_Armature->getPositionY();
            facts.finite = facts.finite && std::isfinite(y);
            facts.lowest = facts.pictured ? std::min(facts.lowest, y) : y;
            facts.pictured = true;
        }
        m_RowPictures[row] = facts;
    }
}

// The whole-grid walk keeps the first candidate below everything before it, in row order, and
// looks at a covering bubble's neighbour cells only when the bubble itself was such a
// candidate. Started at a later row it gives the same answer when the first picture there is
// already below every candidate the rows above could give: below the least picture height of
// those rows, and below the cells under the last of them (a covering bubble's neighbours
// reach one row down; cells run lower with every row). The walk then starts at the latest
// row where that holds, and ends at the last row with a picture.
float MoveLayerUtility::getLowestY() {
    readMovedRows();
    const float offset = m_Board->getBoardOffset();
    std::array<float, MapLayer::kRows + 1> picturesAbove;
    picturesAbove[0] = std::numeric_limits<float>::infinity();
    bool finite = std::isfinite(offset);
    int last = -1;
    for (int row = 0; row < MapLayer::kRows; ++row) {
        const RowPictures& facts = m_RowPictures[row];
        float least = picturesAbove[row];
        if (facts.pictured) {
            // Rounding keeps order: the least height before the offset is the least after it.
            least = std::min(least, facts.lowest + offset);
            finite = finite && facts.finite;
            last = row;
        }
        picturesAbove[row + 1] = least;
    }
    int start = 0;
    if (finite) {
        for (int row = last; row > 0 && start == 0; --row) {
            if (!m_RowPictures[row].pictured) continue;
            int above = row - 1;
            while (above >= 0 && !m_RowPictures[above].pictured) --above;
            float bound = std::min(kEmptyField, picturesAbove[row]);
            if (above >= 0) bound = std::min(bound, m_Board->getPosByRowAndCol(above + 1, 0).y);
            for (int column = 0; column < MapLayer::cellsInRow(row); ++column) {
                Papaw* bubble = m_Board->bubbles().cells()[row][column];
                if (!bubble || !bubble->m_Armature) continue;
                if (bubble->m_Armature->getPositionY() + offset < bound) start = row;
                break;
            }
        }
    }
    // Rows below the last one with a picture give no candidate.
    const float lowest = finite ? lowestFrom(start, last + 1, &m_LowestRow) : lowestFrom(0, MapLayer::kRows, &m_LowestRow);
#ifndef NDEBUG
    int wholeRow = 0;
    const float whole = lowestYOfWholeGrid(&wholeRow);
    if (!(whole == lowest || (std::isnan(whole) && std::isnan(lowest))) || wholeRow != m_LowestRow)
        brokenGridInDebug("the lowest bubble differs from the whole grid's");
#endif
    return lowest;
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
    m_MoveLayer->m_Speed *= MoveLayer::kOpeningFactor;
    concealBody();
}

void MoveLayerUtility::stopMove() {
    m_MoveLayer->m_Scrolling = false;
    m_MovingUp = false;
    m_MovingDown = false;
    placeBubbleLayer();
}

void MoveLayerUtility::placeBubbleLayer() {
    if (m_Board->getBubbleLayer()) m_Board->getBubbleLayer()->setPosition(0, m_Board->getBoardOffset());
}

void MoveLayerUtility::stepAnchor(float dy) {
    if (!m_AnchorBody) return;
    stepAnchorBody(*m_AnchorBody, dy);
    placeBubbleLayer();
}

void MoveLayerUtility::stepAnchorBody(b2Body& anchor, float dy) {
    const float x = engine::Director::getInstance()->getVisibleSize().width * 0.5f * kMetresPerPoint;
    anchor.SetTransform(b2Vec2(x, anchor.GetPosition().y + dy), 0.0f);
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

// Walks only the rows whose bubbles changed since their last walk, whose side of the line
// moved, or that a walk could not settle: any other row's walk would change nothing. Rows go
// in order, so bodies are made in the order the whole-grid walk made them.
bool MoveLayerUtility::showVisibleBubble() {
    BubbleRows& rows = m_Board->rows();
    bool shown = false;
    for (int row = 0; row < MapLayer::kRows; ++row) {
        const bool asleep = ScrollRules::rowAsleep(row, m_LowestRow);
        const RowStates& was = m_RowStates[row];
        if (!rows.statesMarked(row) && was.walked && was.settled && was.asleep == asleep) continue;
        shown = showRow(row, asleep) || shown;
    }
    return shown;
}

bool MoveLayerUtility::showRow(int row, bool asleep) {
    bool shown = false;
    bool settled = true;
    for (int column = 0; column < MapLayer::cellsInRow(row); ++column) {
        Papaw* bubble = m_Board->bubbles().cells()[row][column];
        if (!bubble) continue;
        // Read before writing: most bubbles keep their state, and their lines stay clean.
        if (bubble->getIsSleep() != asleep) bubble->setIsSleep(asleep);
        if (asleep) {
            if (bubble->getIsShow()) bubble->concealBody();
            settled = settled && !(bubble->getIsShow() && bubble->GetBody());
        } else {
            if (!bubble->getIsShow()) {
                bubble->showBody();
                shown = true;
            }
            // A hidden bubble that kept its body stays hidden: every walk tries again.
            settled = settled && bubble->getIsShow();
        }
    }
    // What this walk changed marked the row; only later changes count.
    m_Board->rows().lowerStates(row);
    m_RowStates[row] = RowStates{true, asleep, settled};
    return shown;
}
