#include "board/MoveLayer.h"

#include "board/BoardHost.h"
#include "board/BoardUnits.h"
#include "board/ContactListener.h"
#include "board/MapLayer.h"
#include "board/MoveLayerUtility.h"
#include "board/Papaw.h"
#include "board/PapawDown.h"
#include "data/GuankaData.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"

namespace {
using units::kPointsPerMetre;
constexpr float kBandHalf = 30.0f;
constexpr float kSettleDelay = 0.5f;

float bandCentreFactor(float visibleWidth, float visibleHeight) {
    return visibleHeight / visibleWidth > 1.4f ? 0.55f : 0.65f;
}
}  // namespace

int MoveLayer::upLimitFor(float visibleWidth, float visibleHeight) {
    return static_cast<int>(visibleHeight * bandCentreFactor(visibleWidth, visibleHeight) - kBandHalf);
}

int MoveLayer::downLimitFor(float visibleWidth, float visibleHeight) {
    return static_cast<int>(visibleHeight * bandCentreFactor(visibleWidth, visibleHeight) + kBandHalf);
}

MoveLayer* MoveLayer::create(MapLayer* board) {
    MoveLayer* layer = new MoveLayer();
    if (layer->Init(board)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool MoveLayer::Init(MapLayer* board) {
    if (!Node::init() || !board) return false;
    m_Board = board;
    m_World = board->getWorld();
    m_AnchorBody = board->getAnchorBody();
    m_Speed = kSpeed;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_UpLimit = upLimitFor(visible.width, visible.height);
    m_DownLimit = downLimitFor(visible.width, visible.height);
    placeLevel();
    m_Utility = MoveLayerUtility::create(board, this);
    addChild(m_Utility);
    initBackgroundPos();
    return true;
}

void MoveLayer::placeLevel() {
    GuankaData* level = GuankaData::getInstance();
    for (const LEVELDATA& record : level->bubbles) m_Board->placeLevelBubble(record);
    for (const DOWNDATA& record : level->tiles) m_Board->placeLevelTile(record);
}

void MoveLayer::initBackgroundPos() {
    if (m_Utility->getLowestY() < static_cast<float>(m_UpLimit)) m_Utility->initMoveUp();
}

void MoveLayer::updateBoardOffset() {
    if (!m_AnchorBody) return;
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    m_Board->setBoardOffset(m_AnchorBody->GetPosition().y * kPointsPerMetre - visibleHeight * 0.5f);
}

void MoveLayer::update(float) {
    updateBoardOffset();
    m_Utility->forgetLowestY();
    m_LowestRow = m_Utility->m_LowestRow;
    if (m_Board->isAnyMoving() && m_Board->isBusy()) return;
    upBackground();
    placeTiles();
    m_Utility->up_update(0.0f);
    m_Utility->down_update(0.0f);
}

void MoveLayer::placeTiles() {
    for (const RowCol& cell : m_Board->tileCells()) {
        if (PapawDown* tile = m_Board->tileAt(cell.row, cell.column)) {
            tile->setPosition(m_Board->getPosByRowAndCol(cell.row, cell.column));
        }
    }
}

bool MoveLayer::removalPending() const {
    if (!m_World) return false;
    for (b2Body* body = m_World->GetBodyList(); body; body = body->GetNext()) {
        Papaw* bubble = ContactListener::bubbleOf(reinterpret_cast<engine::Node*>(body->GetUserData().pointer));
        if (bubble && (bubble->getIsShanDianRemoving() || bubble->getIsWaitRemove())) return true;
    }
    return false;
}

void MoveLayer::upBackground() {
    if (removalPending()) return;
    m_LowestY = m_Utility->lowestY();
    if (!m_Opened) {
        if (m_LowestY >= static_cast<float>(m_UpLimit)) endOpening();
        return;
    }
    const float up = static_cast<float>(m_UpLimit);
    const float down = static_cast<float>(m_DownLimit);
    if (m_Utility->showVisibleBubble()) m_Utility->forgetLowestY();
    if (m_Utility->lowestY() < up) {
        m_GoingUp = true;
        m_Utility->moveUp();
    }
    if (m_GoingUp && m_Utility->lowestY() >= up) {
        m_GoingUp = false;
        updateBoardOffset();
        m_Utility->stopMove();
        return;
    }
    if (m_Utility->lowestY() > down && !m_GoingDown) {
        m_GoingDown = true;
        m_Utility->moveDown();
    }
    if (m_GoingDown && m_Utility->lowestY() <= down) {
        m_GoingDown = false;
        updateBoardOffset();
        m_Utility->stopMove();
        return;
    }
    updateBoardOffset();
    BoardHost* host = m_Board->getHost();
    const float panel = host ? host->getUpPannelSize().height : 0.0f;
    // Never further down than where the top row shows just below the top panel.
    if (m_GoingDown && m_Board->getBoardOffset() + panel + 30.0f <= 0.0f) {
        m_GoingDown = false;
        updateBoardOffset();
        m_Utility->stopMove();
    }
}

void MoveLayer::endOpening() {
    m_Opened = true;
    m_Utility->stopMove();
    m_Board->setBroundBox();
    m_Board->initDownLayer();
    m_Utility->showBody();
    m_Utility->forgetLowestY();
    m_Speed = kSpeed;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kSettleDelay), engine::CallFunc::create([this] { initEnd(); })}));
}

void MoveLayer::initEnd() {
    m_Board->initReadyBubble();
    m_Board->finishOpening();
}
