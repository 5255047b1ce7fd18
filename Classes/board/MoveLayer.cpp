/*
 * Hangs a level's bubbles and tiles on the board, scrolls a long field up until its lowest bubble
 * reaches a band on the screen, then opens play and keeps the scrolling going. Each frame the
 * anchor body's height becomes the board offset, the lowest bubble is measured against that
 * offset, and ScrollRules reads and drives the result through OwnField. The measuring and the
 * moving are left to MoveLayerUtility, which shares the board, the anchor body and the speed with
 * this layer. Until the opening ends, the scroll rules step the field but decide nothing.
 */
#include "board/MoveLayer.h"

#include "board/BoardHost.h"
#include "board/BoardUnits.h"
#include "board/ContactListener.h"
#include "board/MapLayer.h"
#include "board/MoveLayerUtility.h"
#include "board/Papaw.h"
#include "board/PapawDown.h"
#include "board/ScrollRules.h"
#include "data/GuankaData.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionEase.h"
#include "engine/base/Director.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/LayerColor.h"

namespace {
using units::kPointsPerMetre;
constexpr float kBandHalf = 30.0f;
constexpr float kSettleDelay = 0.5f;
// Above the bubbles and the flying effects of the board.
constexpr int kHintZ = 9000;
// Breaths of the hint: far more than the longest opening lasts.
constexpr unsigned int kHintBreaths = 1000;

// Tall screens put the band lower: 640x960 has ratio 1.5, so its centre is 0.55 * 960 = 528 and
// the limits are 498 and 558. 768x1024 has ratio 1.33 and takes 0.65, giving 665.6 and, truncated,
// 635 and 695.
float bandCentreFactor(float visibleWidth, float visibleHeight) {
    return visibleHeight / visibleWidth > 1.4f ? 0.55f : 0.65f;
}
}  // namespace

// The board's own field, for the scrolling's rules.
class MoveLayer::OwnField {
public:
    // Dereferences the utility, so a field can only be built once Init has created it.
    explicit OwnField(MoveLayer& layer) : m(layer), u(*layer.m_Utility) {}
    bool removalPending() const { return m.removalPending(); }
    float lowestY() { return u.lowestY(); }
    void forgetLowestY() { u.forgetLowestY(); }
    bool showVisibleBubble() { return u.showVisibleBubble(); }
    void updateBoardOffset() { m.updateBoardOffset(); }
    float boardOffset() const { return m.m_Board->getBoardOffset(); }
    float panelHeight() const {
        BoardHost* host = m.m_Board->getHost();
        return host ? host->getUpPannelSize().height : 0.0f;
    }
    void stepAnchor(float dy) { u.stepAnchor(dy); }
    void stopMove() { u.stopMove(); }
    void moveUp() { u.moveUp(); }
    void moveDown() { u.moveDown(); }
    int upLimit() const { return m.m_UpLimit; }
    int downLimit() const { return m.m_DownLimit; }
    float speed() const { return m.m_Speed; }
    // These four hand out references, so the rules change the flags in place: the going pair lives
    // in the layer, the moving pair in the utility.
    bool& goingUp() { return m.m_GoingUp; }
    bool& goingDown() { return m.m_GoingDown; }
    bool& movingUp() { return u.m_MovingUp; }
    bool& movingDown() { return u.m_MovingDown; }

private:
    MoveLayer& m;
    MoveLayerUtility& u;
};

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
    // The bubbles must hang before initBackgroundPos measures the lowest of them, and that call
    // needs the utility made just below.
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
    const float lowest = m_Utility->getLowestY();
    // An empty field measures as 9999, so it returns here too. With no scroll started, the bodies
    // stay and upBackground can end the opening at its first look.
    if (lowest >= static_cast<float>(m_UpLimit)) return;
    m_Utility->initMoveUp();
    // Speed is in metres a frame and initMoveUp has already tripled it to 0.3, so the hint needs a
    // gap of more than 150 * 0.3 = 45 metres.
    const float framesToGo = (static_cast<float>(m_UpLimit) - lowest) / (m_Speed * kPointsPerMetre);
    if (framesToGo > static_cast<float>(kLongOpeningFrames)) showHurryHint();
}

void MoveLayer::touchDown() {
    if (m_Opened) return;
    // During the opening scroll this takes 0.3 to 1.65 metres a frame.
    m_Speed *= kTouchBoost;
    setHintShown(false);
}

void MoveLayer::touchLifted() {
    const bool opening = !m_Opened && m_Scrolling;
    // Assigned rather than divided back, so no rounding from the boost remains. Once the opening
    // is over, or if it never scrolled, the play speed is set.
    m_Speed = opening ? kSpeed * kOpeningFactor : kSpeed;
    if (opening) setHintShown(true);
}

// A small line over the empty jar band: the opening of a long level can be hurried.
void MoveLayer::showHurryHint() {
    auto* hint = engine::Node::create();
    auto* shade = engine::LabelTTF::create("Hold to hurry", "DejaVuSans-Bold", 34.0f);
    auto* text = engine::LabelTTF::create("Hold to hurry", "DejaVuSans-Bold", 34.0f);
    if (!hint || !shade || !text) return;
    // A dark band behind the words keeps them readable over the bubbles scrolling past.
    const engine::Size words = text->getContentSize();
    auto* plate = engine::LayerColor::create(engine::Color4B(43, 33, 64, 215), words.width + 56.0f, words.height + 22.0f);
    if (plate) {
        plate->setPosition(-(words.width + 56.0f) * 0.5f, -(words.height + 22.0f) * 0.5f);
        hint->addChild(plate);
    }
    shade->setColor(engine::Color3B(43, 33, 64));
    shade->setPosition(2.0f, -3.0f);
    hint->addChild(shade);
    hint->addChild(text);
    // Lets the one opacity set on the parent fade the band and both labels together.
    hint->setCascadeOpacityEnabled(true);
    const engine::Vec2 launcher = m_Board->getReadyPos(1);
    hint->setPosition(launcher.x, launcher.y - 230.0f);
    hint->setOpacity(0);
    m_Board->addChild(hint, kHintZ, kHintTag);
    // Has to follow addChild, because setHintShown finds the hint by its tag.
    setHintShown(true);
}

void MoveLayer::setHintShown(bool shown) {
    engine::Node* hint = m_Board->getChildByTag(kHintTag);
    // A short opening has no hint, and endOpening removes it, so touches may arrive without one.
    if (!hint) return;
    // A fade still running would raise the opacity again after it is set to 0, or compete with the
    // new sequence.
    hint->stopAllActions();
    if (!shown) {
        hint->setOpacity(0);
        return;
    }
    // Fades in after a moment, then breathes gently until the opening ends.
    hint->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.6f), engine::FadeTo::create(0.3f, 255),
         engine::Repeat::create(engine::Sequence::create(
                                    {engine::EaseSineInOut::create(engine::FadeTo::create(0.9f, 185)),
                                     engine::EaseSineInOut::create(engine::FadeTo::create(0.9f, 255))}),
                                kHintBreaths)}));
}

void MoveLayer::updateBoardOffset() {
    if (!m_AnchorBody) return;
    m_Board->setBoardOffset(offsetForAnchor(*m_AnchorBody));
}

float MoveLayer::offsetForAnchor(const b2Body& anchor) {
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // The offset is 0 while the anchor sits at mid-screen: at visible height 960, an anchor at 580
    // points gives 100.
    return anchor.GetPosition().y * kPointsPerMetre - visibleHeight * 0.5f;
}

void MoveLayer::update(float) {
    updateBoardOffset();
    // Heights include the offset just refreshed, so last frame's cached measurement no longer
    // holds.
    m_Utility->forgetLowestY();
    m_LowestRow = m_Utility->m_LowestRow;
    // The offset above is still refreshed while the launcher is busy and something moves; only
    // deciding, tile placing and stepping wait.
    if (m_Board->isAnyMoving() && m_Board->isBusy()) return;
    upBackground();
    placeTiles();
    OwnField field(*this);
    ScrollRules::stepUp(field);
    ScrollRules::stepDown(field);
}

void MoveLayer::placeTiles() {
    for (const RowCol& cell : m_Board->tileCells()) {
        if (PapawDown* tile = m_Board->tileAt(cell.row, cell.column)) {
            // Tile positions include the board offset, so they are set again as the field scrolls.
            tile->setPosition(m_Board->getPosByRowAndCol(cell.row, cell.column));
        }
    }
}

bool MoveLayer::removalPending() const {
    if (!m_World) return false;
    for (b2Body* body = m_World->GetBodyList(); body; body = body->GetNext()) {
        Papaw* bubble = ContactListener::bubbleOf(reinterpret_cast<engine::Node*>(body->GetUserData().pointer));
        // One bubble in either removal state is enough; bodies that belong to no bubble are passed
        // over.
        if (bubble && (bubble->getIsShanDianRemoving() || bubble->getIsWaitRemove())) return true;
    }
    return false;
}

void MoveLayer::upBackground() {
    // A bubble about to go could still count as the lowest, so neither the opening's end nor a new
    // scroll is decided until it has left.
    if (removalPending()) return;
    m_LowestY = m_Utility->lowestY();
    if (!m_Opened) {
        if (m_LowestY >= static_cast<float>(m_UpLimit)) endOpening();
        return;
    }
    OwnField field(*this);
    ScrollRules::decide(field);
}

void MoveLayer::endOpening() {
    // Set first, so upBackground cannot come here twice and touchDown no longer boosts the speed.
    m_Opened = true;
    m_Utility->stopMove();
    m_Board->setBroundBox();
    m_Board->initDownLayer();
    // Gives back the bodies that initMoveUp took away and sets each picture at its cell, which is
    // why the cached lowest height is dropped next.
    m_Utility->showBody();
    m_Utility->forgetLowestY();
    // Drops the opening factor, and the boost if a finger is still down.
    m_Speed = kSpeed;
    m_Board->removeChildByTag(kHintTag);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kSettleDelay), engine::CallFunc::create([this] { initEnd(); })}));
}

void MoveLayer::initEnd() {
    // The launcher is loaded before finishOpening allows shots.
    m_Board->initReadyBubble();
    m_Board->finishOpening();
}
