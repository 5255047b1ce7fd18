/*
 * Runs the playing board: it owns the physics world, places bubbles and tiles in their cells,
 * loads and swaps the launcher's two bubbles, and turns touches and keys into shots. Each update
 * steps the world, copies body positions to the nodes, then lets scrolling and the rules work
 * before the ghost and the launcher catch up. Bodies normally lead and pictures follow; during a
 * reload or swap it is the other way round. The flags m_Busy, m_Loading and m_Exchanging guard
 * those changes, and aiming, shooting and swapping are refused while m_Busy is set.
 */
#include "board/MapLayer.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>

#include "board/BoardEffects.h"
#include "board/BoardHost.h"
#include "board/BoardUnits.h"
#include "board/BottomLayer.h"
#include "board/ContactListener.h"
#include "board/GB2ShapeCache.h"
#include "board/MoveLayer.h"
#include "board/Papaw.h"
#include "board/PapawDown.h"
#include "board/PastimeScene.h"
#include "board/RemoveLogic.h"
#include "board/ShotPreview.h"
#include "board/spotContainer.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Director.h"
#include "engine/base/FrameProbe.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "state/GlobalData.h"

using engine::Director;
using engine::Node;
using engine::Vec2;

namespace {

using units::kDesignWidth;
using units::kMetresPerPoint;
// In points. The loaded bubble rests 70 higher, at 480, and the touch limits below are measured
// from there.
constexpr float kLauncherY = 410.0f;
constexpr float kRadiansToDegrees = 57.29578f;

engine::Size visibleSize() { return Director::getInstance()->getVisibleSize(); }
bool wideScreen() { return GlobalData::sharedGlobalData()->wideScreen; }
// The play column's width: the design width on a wide screen, the visible width otherwise.
float playWidth() { return wideScreen() ? GlobalData::sharedGlobalData()->contentWidth : visibleSize().width; }

// The pointer must have been stored as a Node*, as createCeiling does with its static_cast, or
// this cast back would give a wrong address.
Node* nodeOfBody(b2Body* body) { return reinterpret_cast<Node*>(body->GetUserData().pointer); }

}  // namespace

MapLayer* MapLayer::create(int level, PastimeScene* scene, std::unique_ptr<b2World> world) {
    return engine::createWithInit<MapLayer>(level, scene, std::move(world));
}

bool MapLayer::init(int level, PastimeScene* scene, std::unique_ptr<b2World> world) {
    m_OwnedWorld = std::move(world);
    if (!Layer::init()) return false;
    m_Scene = scene;
    m_Level = level;
    m_HitCell = RowColF(-1.0f, -1.0f);

    m_BubbleLayer = engine::Layer::create();
    addChild(m_BubbleLayer, kBubbleLayerZ);

    // The cache is shared and outlives a board, so it is emptied before this board's files are
    // loaded into it.
    GB2ShapeCache::sharedGB2ShapeCache()->reset();
    GuankaData::getInstance()->InitLveleData(level);
    loadShapes();
    // Comes before the launcher anchor and any level bubble, because both need the world and the
    // bubbles are given m_AnchorBody.
    initBox2d();
    createLauncher();
    createLauncherAnchor();

    m_Bubbles.clear();
    for (auto& row : m_DownGrid) std::fill(std::begin(row), std::end(row), nullptr);
    m_TileCells.clear();

    m_MoveLayer = MoveLayer::create(this);
    if (m_MoveLayer) addChild(m_MoveLayer, kMoveLayerZ);
    if (RemoveLogic* rules = RemoveLogic::create(this)) {
        addChild(rules);
        m_RemoveLogic = rules;
    }
    m_AimLine = spotContainer::create();
    addChild(m_AimLine);
    m_AimLine->SetMapLayer(this);

    // Moves the whole layer sideways, children included. boardPoint takes the same shift off a
    // touch, and keyFingerPoint adds it.
    if (wideScreen()) setPosition(getPosition() + Vec2(wideScreenShift(), 0));
    return true;
}

std::vector<std::string> MapLayer::pictures() {
    std::vector<std::string> paths = engine::ArmatureDataManager::getInstance()->allPictures();
    paths.push_back(PastimeScene::kBackgroundPicture);
    paths.push_back(PastimeScene::kGroundPicture);
    paths.push_back(kAimSightPicture);
    for (const std::string& path : BottomLayer::pictures()) paths.push_back(path);
    for (const std::string& path : spotContainer::pictures()) paths.push_back(path);
    return paths;
}

MapLayer::~MapLayer() {
    // The world keeps a bare pointer to the listener, so it is cleared before the listener is
    // freed. The world goes last and takes its bodies and joints along.
    if (m_OwnedWorld) m_OwnedWorld->SetContactListener(nullptr);
    m_OwnedContactListener.reset();
    m_OwnedWorld.reset();
}

void MapLayer::setHurried(bool on) {
    // The step count belongs to the Director, not to this layer, so it is touched only on a real
    // change and put back to 1 on exit.
    if (on == m_Hurried) return;
    m_Hurried = on;
    Director::getInstance()->setStepsPerFrame(on ? kHurrySteps : 1);
}

void MapLayer::onExit() {
    // The next screen never runs hurried.
    setHurried(false);
    Layer::onExit();
}

float MapLayer::wideScreenShift() const { return Director::getInstance()->getScreenShape().offsetX(); }

void MapLayer::loadShapes() {
    GB2ShapeCache* shapes = GB2ShapeCache::sharedGB2ShapeCache();
    for (const std::string& file : GB2ShapeCache::boardShapeFiles()) shapes->addShapesWithFile(file);
}

void MapLayer::createLauncher() {
    m_Launcher = engine::Sprite::create("other/transmit1.png");
    // An empty sprite stands in for a picture that fails to load, because the ready positions are
    // measured from m_Launcher.
    if (!m_Launcher) m_Launcher = engine::Sprite::create();
    const float x = wideScreen() ? kDesignWidth * 0.5f : visibleSize().width * 0.5f;
    m_Launcher->setPosition(x, kLauncherY);
    addChild(m_Launcher);
    // The sight sits on the loaded bubble and turns toward the aim; it is only a picture.
    m_AimSight = engine::Sprite::create(kAimSightPicture);
    if (m_AimSight) {
        const engine::Size size = m_Launcher->getContentSize();
        // The same 5 and 70 point offsets as getReadyPos(1); change both together or the sight
        // leaves the loaded bubble.
        m_AimSight->setPosition(size.width * 0.5f + 5.0f, size.height * 0.5f + 70.0f);
        m_Launcher->addChild(m_AimSight, 1);
    }
}

void MapLayer::turnAimSight(float dt) {
    if (!m_AimSight) return;
    float target = 0.0f;
    if (m_AimLine && m_AimLine->getDrawing()) {
        const Vec2 from = m_AimLine->getBallPoint();
        const Vec2 to = m_AimLine->getCuePoint();
        // With x passed first, atan2 measures from straight up: a cue 100 right and 100 above the
        // ball gives 45 degrees. The clamp keeps the sight from lying flat.
        target = std::clamp(std::atan2(to.x - from.x, to.y - from.y) * kRadiansToDegrees, -80.0f, 80.0f);
    }
    // Follows the finger closely, and settles back upright when the finger lifts.
    const float follow = std::min(1.0f, dt * (target != 0.0f ? 30.0f : 6.0f));
    const float now = m_AimSight->getRotation();
    m_AimSight->setRotation(now + (target - now) * follow);
    m_AimSight->setVisible(m_ReadyBubble != nullptr);
}

Vec2 MapLayer::getPosByRowAndCol(int row, int column) const { return cellPoint(row, column, m_BoardOffset); }

// Rows count downward from the window's top and odd rows sit kRadius further right. Row 1, column
// 2 has x = 130 + 2 * kRadius + 2.5. A positive board offset raises the whole grid.
Vec2 MapLayer::cellPoint(int row, int column, float boardOffset) {
    const double height = Director::getInstance()->getWinSize().height;
    const int p = row % 2;
    const double x = 65.0 * column + kRadius + kRadius * p + 2.5;
    const double y = height - (2.0 * kRadius * kRowFactor * row + kRadius) + boardOffset;
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

RowColF MapLayer::GetRowColByPos(int x, int y) const {
    return nearestFreeCell(Vec2(static_cast<float>(x), static_cast<float>(y)), {});
}

RowColF MapLayer::nearestFreeCell(const Vec2& point, const std::vector<RowCol>& alsoFree) const {
    return nearestFreeCell(point, alsoFree, m_BoardOffset);
}

// Measures the distance to each free cell, with no limit on how far away it may be. Occupied cells
// named in alsoFree count as free, which lets a caller ask about a board where those bubbles are
// gone. With no free cell the answer is (0, 0).
RowColF MapLayer::nearestFreeCell(const Vec2& point, const std::vector<RowCol>& alsoFree, float boardOffset) const {
    RowColF best(0.0f, 0.0f);
    float bestDistance = FLT_MAX;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < cellsInRow(row); ++column) {
            if (m_BubbleGrid[row][column] &&
                std::find(alsoFree.begin(), alsoFree.end(), RowCol(row, column)) == alsoFree.end())
                continue;
            const float distance = cellPoint(row, column, boardOffset).distance(point);
            // Ties go to the cell found last.
            if (distance <= bestDistance) {
                bestDistance = distance;
                best = RowColF(static_cast<float>(row), static_cast<float>(column));
            }
        }
    }
    return best;
}

RowColF MapLayer::GetRowColByPos(int x, int y, const Vec2&) const { return GetRowColByPos(x, y); }

bool MapLayer::GetRowColIsNullByPos(int x, int y) const {
    const Vec2 point(static_cast<float>(x), static_cast<float>(y));
    std::vector<RowCol> around;
    for (Papaw* bubble : m_BubbleList) {
        if (traitsOf(bubble->category()).shotsPassThrough || !bubble->m_Jointed || !bubble->m_Armature) continue;
        // A grid bubble's picture is kept without the board offset, see syncNodesWithBodies, so it
        // is added back before comparing with a board point.
        const Vec2 at = bubble->m_Armature->getPosition() + Vec2(0, m_BoardOffset);
        if (at.distance(point) < kFreeDistance) return false;
        // Such a bubble blocks the cells around it as well. Their points come from
        // getPosByRowAndCol, which already includes the offset.
        if (!bubble->coversNeighbours() || !bubble->isOnGrid()) continue;
        around.clear();
        GetAround(bubble->getRowIndex(), bubble->getColumnIndex(), around);
        for (const RowCol& cell : around) {
            if (getPosByRowAndCol(cell.row, cell.column).distance(point) < kFreeDistance) return false;
        }
    }
    return true;
}

// Spot 1 holds the loaded bubble and spot 2 the waiting one. With the launcher at y 410 and 200
// wide, spot 2 lies 57 right of its centre at y 373. An unknown number, or no launcher, gives (0,
// 0).
Vec2 MapLayer::getReadyPos(int which) const {
    if (!m_Launcher) return Vec2();
    const Vec2 l = m_Launcher->getPosition();
    const float w = m_Launcher->getContentSize().width;
    switch (which) {
    case 1: return Vec2(l.x + 5, l.y + 70);
    case 2: return Vec2(l.x + 0.25f * w + 7, l.y - 37);
    case 9: return Vec2(l.x - 0.25f * w - 2, l.y - 42);
    case 10: return Vec2(l.x - 0.25f * w, l.y - 4);
    default: return Vec2();
    }
}

// Asks the bodies at this moment. m_AnyMoving is the answer from the last synchronisation, which
// also passes over pictures running a place action.
bool MapLayer::IsMoving() const {
    if (!m_OwnedWorld) return false;
    bool moving = false;
    for (b2Body* body = m_OwnedWorld->GetBodyList(); body; body = body->GetNext()) {
        if (Papaw* bubble = ContactListener::bubbleOf(nodeOfBody(body))) moving = moving || bubble->getIsMoving();
    }
    return moving;
}

Papaw* MapLayer::bubbleAt(int row, int column) const {
    return IsValidPos(row, column) ? m_BubbleGrid[row][column] : nullptr;
}

PapawDown* MapLayer::tileAt(int row, int column) const {
    return IsValidPos(row, column) ? m_DownGrid[row][column] : nullptr;
}

// The index of the first empty row: with bubbles in rows 0 to 6 it is 7. It is 0 when row 0 is
// empty and also when no row is.
int MapLayer::getBoardRow() const {
    for (int row = 0; row < kRows; ++row) {
        bool empty = true;
        for (int column = 0; column < cellsInRow(row) && empty; ++column) empty = !m_BubbleGrid[row][column];
        if (empty) return row;
    }
    return 0;
}

// In a level record x is the row and y the column. The first record for a cell wins; a second one,
// or one outside the grid, is logged and gives null.
Papaw* MapLayer::placeLevelBubble(const LEVELDATA& record) {
    if (!IsValidPos(record.x, record.y) || m_BubbleGrid[record.x][record.y]) {
        engine::logLine("BOARD", "[Level_%d] bubble \"%s\" at (%d, %d) skipped: %s", m_Level, record.key.c_str(),
                        record.x, record.y, IsValidPos(record.x, record.y) ? "cell taken" : "outside the grid");
        return nullptr;
    }
    Papaw* bubble = Papaw::create(record, this);
    if (!bubble) return nullptr;
    bubble->initBody(m_OwnedWorld.get(), m_AnchorBody, RowCol(record.x, record.y), true, 0);
    m_BubbleLayer->addChild(bubble, kBubbleZ);
    hangBubble(bubble, RowCol(record.x, record.y));
    return bubble;
}

bool MapLayer::hangBubble(Papaw* bubble, RowCol cell) {
    // The grid and the row marks must change together, so nothing is marked when the grid refuses
    // the bubble.
    if (!m_Bubbles.hang(bubble, cell)) return false;
    m_Rows.markRow(cell.row);
    noteLeaving(bubble);
    return true;
}

void MapLayer::noteLeaving(const Papaw* bubble) {
    const RowCol cell = m_Bubbles.cellOf(bubble);
    // Only the bubble that really occupies the cell may set its flag; one that has left must not
    // change the mark of its successor.
    if (m_Bubbles.at(cell) == bubble) m_Rows.setLeaving(cell, bubble->getIsWaitRemove() || bubble->getIsRemoving());
}

bool MapLayer::takeOffGrid(const Papaw* bubble) {
    // Read before vacate, because the bubble's cell can no longer be asked for once it has left
    // the grid.
    const RowCol cell = m_Bubbles.cellOf(bubble);
    if (!m_Bubbles.vacate(bubble)) return false;
    m_Rows.markRow(cell.row);
    // The leaving mark belongs to the cell, so it is cleared only if nothing occupies that cell
    // now.
    if (!m_Bubbles.at(cell)) m_Rows.setLeaving(cell, false);
    // Its picture no longer tells anything about the row.
    if (bubble->m_Armature) bubble->m_Armature->setMoveMark(nullptr);
    return true;
}

// Tiles have a grid of their own, so a tile and a bubble may share a cell; only a second tile is
// refused.
PapawDown* MapLayer::placeLevelTile(const DOWNDATA& record) {
    if (!IsValidPos(record.x, record.y) || m_DownGrid[record.x][record.y]) {
        engine::logLine("BOARD", "[Level_%d] tile \"%s\" at (%d, %d) skipped: %s", m_Level, record.key.c_str(),
                        record.x, record.y, IsValidPos(record.x, record.y) ? "cell taken" : "outside the grid");
        return nullptr;
    }
    PapawDown* tile = PapawDown::create(record, this);
    if (!tile) return nullptr;
    tile->setPosition(getPosByRowAndCol(record.x, record.y));
    addChild(tile, kTileZ);
    m_DownGrid[record.x][record.y] = tile;
    m_TileCells.emplace_back(record.x, record.y);
    tile->setRowColIndex(record.x, record.y);
    return tile;
}

void MapLayer::initBox2d() {
    if (!m_OwnedWorld) return;
    m_OwnedContactListener = std::make_unique<ContactListener>();
    m_OwnedContactListener->SetGameScene(m_Scene);
    m_OwnedContactListener->SetMapLayer(this);
    m_OwnedWorld->SetContactListener(m_OwnedContactListener.get());
    createAnchorBody();
    createCeiling();
    m_OwnedWorld->SetAllowSleeping(true);

    // The ceiling is a dynamic body, and this weld is what ties it to the kinematic anchor.
    // Initialize takes the present distance between the two as the one to keep, so both must
    // already be in place.
    b2WeldJointDef weld;
    weld.Initialize(m_CeilingBody, m_AnchorBody, m_CeilingBody->GetWorldCenter());
    m_OwnedWorld->CreateJoint(&weld);
}

void MapLayer::createAnchorBody() {
    const engine::Size v = visibleSize();
    b2BodyDef def;
    def.type = b2_kinematicBody;
    // Moving it by SetTransform does not wake what hangs on it, so it never sleeps.
    def.allowSleep = false;
    def.position.Set(v.width * 0.5f * kMetresPerPoint, v.height * 0.5f * kMetresPerPoint);
    m_AnchorBody = m_OwnedWorld->CreateBody(&def);
    b2PolygonShape box;
    // SetAsBox takes half sizes, so this box covers the visible screen.
    box.SetAsBox(v.width * 0.5f * kMetresPerPoint, v.height * 0.5f * kMetresPerPoint);
    b2FixtureDef fixture;
    fixture.shape = &box;
    // A sensor reports overlaps but pushes nothing; otherwise a box this large would throw out
    // each body on the board.
    fixture.isSensor = true;
    fixture.friction = 0.9f;
    fixture.restitution = 0.1f;
    fixture.density = 0.1f;
    fixture.filter.categoryBits = 2;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = -1;
    m_AnchorBody->CreateFixture(&fixture);
}

void MapLayer::createCeiling() {
    const engine::Size v = visibleSize();
    const int windowHeight = static_cast<int>(Director::getInstance()->getWinSize().height);
    engine::Sprite* ceiling = engine::Sprite::create("other/heand.png");
    if (!ceiling) ceiling = engine::Sprite::create();
    ceiling->setTag(kCeilingTag);
    addChild(ceiling);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.allowSleep = false;
    // The centre lies half a metre above the window and the box is half a metre high each way, so
    // its lower face is level with the window's top.
    def.position.Set(playWidth() * 0.5f * kMetresPerPoint, windowHeight * kMetresPerPoint + 0.5f);
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Node*>(ceiling));
    m_CeilingBody = m_OwnedWorld->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox((v.width - 10.0f) * 0.5f * kMetresPerPoint, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.0f;
    fixture.restitution = 0.0f;
    // Heavy, so that the impact of a single bubble hardly moves it.
    fixture.density = 2000.0f;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    m_CeilingBody->CreateFixture(&fixture);
    ceiling->setPosition(def.position.x * kPointsPerMetre, def.position.y * kPointsPerMetre);
}

void MapLayer::setBroundBox() {
    if (!m_OwnedWorld) return;
    const engine::Size win = Director::getInstance()->getWinSize();
    const float wi = static_cast<float>(static_cast<int>(win.width)) * kMetresPerPoint;
    // The side walls reach ten window heights up, so a body that rises above the screen still
    // cannot leave sideways.
    const float top = 10.0f * static_cast<float>(static_cast<int>(win.height)) * kMetresPerPoint;
    const float right = playWidth() * kMetresPerPoint;
    b2BodyDef def;
    m_BoundaryBody = m_OwnedWorld->CreateBody(&def);
    // The floor carries no node, neither on the fixture nor on the body, so BeginContact drops its
    // contacts.
    b2EdgeShape bottom;
    bottom.SetTwoSided(b2Vec2(0, 0), b2Vec2(wi, 0));
    m_BoundaryBody->CreateFixture(&bottom, 0.0f);
    addWallEdge(b2Vec2(0, top), b2Vec2(0, 0));
    addWallEdge(b2Vec2(right, top), b2Vec2(right, 0));
}

void MapLayer::addWallEdge(const b2Vec2& from, const b2Vec2& to) {
    // An empty sprite that exists for its tag. Being a child of this layer keeps it alive while
    // the fixture points at it.
    engine::Sprite* marker = engine::Sprite::create();
    marker->setTag(kWallTag);
    addChild(marker);
    b2EdgeShape edge;
    edge.SetTwoSided(from, to);
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.density = 0.0f;
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Node*>(marker));
    m_BoundaryBody->CreateFixture(&fixture);
}

void MapLayer::initDownLayer() {
    m_BottomLayer = BottomLayer::create(this);
    if (m_BottomLayer) addChild(m_BottomLayer);
}

void MapLayer::update(float dt) {
    if (!m_OwnedWorld) return;
    {
        engine::FrameProbeTimer timer(engine::FrameProbe::Step);
        m_OwnedWorld->Step(dt, kVelocityIterations, kPositionIterations);
        // Kept so that landingCellFor can fly its preview with the same step length the world
        // uses.
        m_LastStep = dt;
    }
    engine::FrameProbe::setBodies(m_OwnedWorld->GetBodyCount());
    // Comes before scrolling and rules, so both see node positions that match the step just made.
    syncNodesWithBodies();
    if (m_MoveLayer) m_MoveLayer->update(dt);
    if (m_RemoveLogic) m_RemoveLogic->update(dt);
    assert(m_Bubbles.consistent());
    if (m_AimLine) m_AimLine->upLine();
    // Flown once a frame, for the last aim of the frame.
    if (m_GhostPending || (m_GhostHeld && ghostStale())) {
        m_GhostPending = false;
        showGhost(m_GhostTarget);
    }
    turnAimSight(dt);
    // Runs ahead of the reload; it leaves the pictures alone while m_Loading is set, so the two do
    // not fight over them.
    upExchangeReadyBubble(dt);
    if (m_Loading && m_ReadyBubble) upReadyBubble(dt);
}

void MapLayer::syncNodesWithBodies() {
    const float visibleHeight = visibleSize().height;
    bool anyMoving = false;
    Papaw* fireball = nullptr;
    Papaw* shot = nullptr;
    for (b2Body* body = m_OwnedWorld->GetBodyList(); body; body = body->GetNext()) {
        Node* node = nodeOfBody(body);
        if (!node) continue;
        // The anchor body has no node and was passed over above, so it keeps its own no-sleep
        // setting.
        body->SetSleepingAllowed(true);
        // While a place action runs on the picture, the picture leads and holdBodyAtPicture drags
        // the body along; copying the body's position here would undo the movement.
        if (node->getActionByTag(kPlaceActionTag)) continue;
        const b2Vec2 at = body->GetPosition();
        Papaw* bubble = ContactListener::bubbleOf(node);
        Vec2 point(at.x * kPointsPerMetre, at.y * kPointsPerMetre);
        // Grid bubbles are stored without the scroll offset: with an offset of 100, a body at 700
        // points gives a node at 600.
        if (bubble && bubble->isOnGrid()) point.y -= m_BoardOffset;
        node->setPosition(point);
        if (!bubble) continue;
        // Putting a body to sleep also sets its velocity to zero.
        if (bubble->getIsSleep()) body->SetAwake(false);
        if (bubble->getIsfall()) {
            // Box2D turns anticlockwise in radians and the node clockwise in degrees: an angle of
            // 0.5 becomes about -28.65.
            node->setRotation(-body->GetAngle() * kRadiansToDegrees);
            BoardEffects::keepShadingUpright(bubble->m_Armature);
        }
        anyMoving = anyMoving || bubble->getIsMoving();
        if (bubble->getIsHuoQiu()) fireball = bubble;
        if (!bubble->isOnGrid() && bubble->getIsMoving()) {
            shot = bubble;
            const b2Vec2 velocity = body->GetLinearVelocity();
            const float speed = velocity.Length();
            // Brings a shot back to full speed after bounces: a velocity of (3, 4) becomes (0.6,
            // 0.8) times kShotSpeed. The test for zero avoids a division by zero and leaves a
            // stopped shot where it is.
            if (bubble->getIsShootBubble() && speed > 0.0f) body->SetLinearVelocity((kShotSpeed / speed) * velocity);
        }
        node->setVisible(m_EndSequence || bubble->getIsReadyShow());
    }
    if (fireball && fireball->getIsHuoQiuMoving() && fireball->m_Armature && fireball->m_Armature->getParent()) {
        engine::Node* picture = fireball->m_Armature;
        // The picture's position is relative to its own parent, so it goes through world space to
        // reach this layer's.
        BoardEffects::fireballTrail(this, convertToNodeSpace(picture->getParent()->convertToWorldSpace(picture->getPosition())));
    }
    // Fireball and shot are dealt with after the loop, since destroying a body inside it would
    // break the walk along the body list.
    if (fireball && fireball->m_Armature && fireball->m_Armature->getPositionY() > visibleHeight - 35.0f) {
        removeFireballAtTop(fireball);
    }
    if (shot && shot->m_Armature && shot->m_Armature->getPositionY() > visibleHeight + kShotLostAbove) {
        shot->guanziRemoveBubble();
    }
    m_AnyMoving = anyMoving;
}

void MapLayer::removeFireballAtTop(Papaw* fireball) {
    takeOffGrid(fireball);
    fireball->removeHuoQiu();
    // The pairs recorded for this fireball point at its fixtures and must not be read once those
    // are gone.
    if (m_OwnedContactListener) m_OwnedContactListener->huoQiuList.clear();
}

namespace {

constexpr float kReloadMoveTime = 0.2f;
constexpr float kReloadScaleTime = 0.3f;
constexpr float kSettleDelay = 0.2f;
constexpr float kFirstLoadDelay = 0.5f;
constexpr float kSwapMoveTime = 0.2f;
constexpr float kSteepestSideways = 0.97f;
constexpr float kAimMinRise = 30.0f;
constexpr float kShotMinRise = 50.0f;

Papaw* bubbleOfPicture(Node* picture) { return picture ? dynamic_cast<Papaw*>(picture->getParent()) : nullptr; }

// The tag on a picture makes syncNodesWithBodies leave it alone. On the loaded bubble itself it
// makes exchangeReadyBubble refuse, so a plain delay can serve as a timer.
engine::Action* tagged(engine::Action* action) {
    action->setTag(MapLayer::kPlaceActionTag);
    return action;
}

}  // namespace

void MapLayer::createLauncherAnchor() {
    if (!m_OwnedWorld) return;
    // A default body is static and sits at the origin. Launcher bubbles hang on it and not on
    // m_AnchorBody, so moving the board does not carry them along.
    b2BodyDef def;
    m_LauncherAnchor = m_OwnedWorld->CreateBody(&def);
}

Papaw* MapLayer::makeLauncherBubble(int readyPos) {
    Papaw* bubble = Papaw::createReadyBubble(this);
    if (!bubble) return nullptr;
    // The cell (-1, -1) marks a bubble without a place in the grid. It is added to this layer
    // directly, so its position never has the board offset taken off.
    bubble->initBody(m_OwnedWorld.get(), m_LauncherAnchor, RowCol(-1, -1), false, readyPos);
    addChild(bubble, kLauncherZ);
    return bubble;
}

// Bubbles still waiting in the launcher go when it is loaded afresh (extra shots bought in
// the middle of play), so they neither stay behind as ghosts nor leave a reload half done.
void MapLayer::dropLauncherBubbles() {
    for (Papaw* bubble : {m_ReadyBubble, m_NextBubble}) {
        if (!bubble) continue;
        // Stopped first, or a reload or swap callback still waiting in the picture's sequence
        // could run on a bubble that is being removed.
        if (bubble->m_Armature) bubble->m_Armature->stopAllActions();
        bubble->stopAllActions();
        bubble->removeBubble2();
    }
    m_ReadyBubble = nullptr;
    m_NextBubble = nullptr;
    // All three flags are cleared together; one left set would keep the fresh launcher locked.
    m_Loading = false;
    m_Exchanging = false;
    m_Busy = false;
}

void MapLayer::forgetLauncherBubble(const Papaw* bubble) {
    if (!bubble) return;
    if (m_ReadyBubble == bubble) m_ReadyBubble = nullptr;
    if (m_NextBubble == bubble) m_NextBubble = nullptr;
}

void MapLayer::initReadyBubble() {
    dropLauncherBubbles();
    m_ReadyBubble = makeLauncherBubble(1);
    if (m_ReadyBubble) m_ReadyBubble->playRound();
    if (m_AimLine) m_AimLine->changeColor(m_ReadyBubble);
    m_NextBubble = makeLauncherBubble(2);
    if (m_NextBubble) {
        m_NextBubble->playArmature("Add");
        if (m_NextBubble->m_Armature) m_NextBubble->m_Armature->setScale(kNextScale);
    }
    if (!m_ReadyBubble) return;
    if (engine::Armature* picture = m_ReadyBubble->m_Armature) {
        picture->runAction(engine::MoveTo::create(kReloadMoveTime, getReadyPos(1)));
    }
    // Runs on the bubble, not on its picture, so it delays nothing visible: it just forbids a swap
    // for the first half second.
    m_ReadyBubble->runAction(tagged(engine::DelayTime::create(kFirstLoadDelay)));
}

void MapLayer::createReadyBubble() {
    if (m_Busy) return;
    // With nothing waiting the launcher runs empty. Callers must expect a null m_ReadyBubble after
    // this.
    if (!m_NextBubble || m_Loading) {
        m_ReadyBubble = nullptr;
        return;
    }
    m_Busy = true;
    m_Loading = true;
    m_ReadyBubble = m_NextBubble;
    m_NextBubble = nullptr;
    // Without its joint the body is free to be dragged after the picture.
    m_ReadyBubble->removeJoint();
    if (engine::Armature* picture = m_ReadyBubble->m_Armature) {
        // The picture slides for 0.2 s, starts its round animation, grows to full size in 0.3 s
        // and then reports that it has arrived.
        picture->runAction(tagged(engine::Sequence::create(
            {engine::MoveTo::create(kReloadMoveTime, getReadyPos(1)),
             engine::CallFuncN::create([this](Node* node) { movecallBack(node); }),
             engine::ScaleTo::create(kReloadScaleTime, 1.0f),
             engine::CallFuncN::create([this](Node* node) { moveEndcallBack(node); })})));
        // Holds upReadyBubble back until moveEndcallBack clears it. Without a picture it is not
        // set, and the reload completes at the next update.
        m_ReadyBubble->setIsReadyMove(true);
    }
    if (m_AimLine) m_AimLine->changeColor(m_ReadyBubble);
}

int MapLayer::reloadSteps(float dt) const {
    if (m_Busy || !m_NextBubble || m_Loading) return 0;
    // Never run, just asked for its length. The two delays must match the move and the scaling in
    // createReadyBubble. A result of 0 means that no reload could start now.
    engine::Sequence* reload =
        engine::Sequence::create({engine::DelayTime::create(kReloadMoveTime), engine::DelayTime::create(kReloadScaleTime)});
    return reload->stepsToFinish(dt);
}

void MapLayer::movecallBack(Node* node) {
    if (Papaw* bubble = bubbleOfPicture(node)) bubble->playRound();
}

// Shared by reload and swap: clearing the flag is the signal their update methods wait for. The
// delay that follows blocks another swap for 0.2 s.
void MapLayer::moveEndcallBack(Node* node) {
    Papaw* bubble = bubbleOfPicture(node);
    if (!bubble) return;
    bubble->setIsReadyMove(false);
    bubble->runAction(tagged(engine::DelayTime::create(kSettleDelay)));
}

// The reverse of syncNodesWithBodies: the picture leads and the body is set to its place, in
// metres.
void MapLayer::holdBodyAtPicture(Papaw* bubble) {
    b2Body* body = bubble->GetBody();
    if (!body || !bubble->m_Armature) return;
    const Vec2 at = bubble->m_Armature->getPosition();
    body->SetTransform(b2Vec2(at.x * kMetresPerPoint, at.y * kMetresPerPoint), 0.0f);
}

// The old joint goes first so that it cannot pull against the move, and both velocities are
// cleared so that the bubble arrives at rest before it is fastened again.
void MapLayer::hangAt(Papaw* bubble, const Vec2& point) {
    bubble->removeJoint();
    if (b2Body* body = bubble->GetBody()) {
        body->SetTransform(b2Vec2(point.x * kMetresPerPoint, point.y * kMetresPerPoint), 0.0f);
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        body->SetAngularVelocity(0.0f);
    }
    bubble->addJoint(point);
}

// The wanted kinds can change while a reload runs, so the loaded bubble is checked against the
// current candidates. Needs a loaded bubble.
bool MapLayer::readyKindStillWanted() const {
    for (const ObjChance& entry : Papaw::readyCandidates(this)) {
        if (entry.Key == m_ReadyBubble->m_KindData.key) return true;
    }
    return false;
}

void MapLayer::upReadyBubble(float) {
    if (!m_ReadyBubble) return;
    if (m_ReadyBubble->getIsReadyMove()) {
        holdBodyAtPicture(m_ReadyBubble);
        return;
    }
    m_Loading = false;
    if (!readyKindStillWanted()) {
        m_ReadyBubble->removeBubble2();
        m_ReadyBubble = makeLauncherBubble(1);
        if (m_ReadyBubble) m_ReadyBubble->playRound();
        if (m_AimLine) m_AimLine->changeColor(m_ReadyBubble);
    }
    if (m_ReadyBubble) hangAt(m_ReadyBubble, getReadyPos(1));
    // One shot left means that the loaded bubble is the last and nothing may wait behind it; with
    // two left, one still waits.
    if (m_Host && m_Host->getLaveBubbleNum() == 1) {
        m_NextBubble = nullptr;
    } else {
        m_NextBubble = makeLauncherBubble(2);
        if (m_NextBubble) {
            m_NextBubble->playArmature("Add");
            if (m_NextBubble->m_Armature) m_NextBubble->m_Armature->setScale(kNextScale);
        }
    }
    // Released last, because touches may aim, shoot and swap from here on.
    m_Busy = false;
}

// During a swap the two bubbles cross each other's path; as sensors they pass without pushing.
void MapLayer::setLauncherSensors(bool sensor) {
    for (Papaw* bubble : {m_ReadyBubble, m_NextBubble}) {
        if (!bubble || !bubble->GetBody()) continue;
        for (b2Fixture* f = bubble->GetBody()->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(sensor);
    }
}

void MapLayer::exchangeReadyBubble() {
    if (m_Busy || !m_ReadyBubble || !m_NextBubble || m_Loading) return;
    // The tagged delay after loading must have run out, so a bubble that has just arrived cannot
    // be sent off again at once.
    if (m_ReadyBubble->getActionByTag(kPlaceActionTag) || m_NextBubble->isOnGrid()) return;
    auto moveTo = [this](Papaw* bubble, const Vec2& spot) {
        if (bubble->m_Armature) {
            bubble->m_Armature->runAction(tagged(engine::Sequence::create(
                {engine::MoveTo::create(kSwapMoveTime, spot),
                 engine::CallFuncN::create([this](Node* node) { moveEndcallBack(node); })})));
            bubble->setIsReadyMove(true);
        }
        bubble->removeJoint();
    };
    // Only the pictures start moving here. m_ReadyBubble and m_NextBubble keep their old meaning
    // until finishSwap exchanges them.
    moveTo(m_ReadyBubble, getReadyPos(2));
    if (m_Host) m_Host->musicSwitchBubble();
    moveTo(m_NextBubble, getReadyPos(1));
    if (m_AimLine) m_AimLine->changeColor(m_ReadyBubble);
    m_ReadyBubble->setIsReadyShow(true);
    m_NextBubble->setIsReadyShow(true);
    setLauncherSensors(true);
    m_Exchanging = true;
    m_Busy = true;
}

void MapLayer::finishSwap(Papaw* oldReady, Papaw* oldNext) {
    m_Exchanging = false;
    const Vec2 spot1 = getReadyPos(1);
    const Vec2 spot2 = getReadyPos(2);
    for (Papaw* bubble : {oldReady, oldNext}) {
        if (bubble->m_Armature) bubble->m_Armature->stopAllActions();
    }
    // The pictures are set exactly on their spots before the bodies are hung there, so picture and
    // body agree when the joints are made.
    if (oldReady->m_Armature) oldReady->m_Armature->setPosition(spot2);
    if (oldNext->m_Armature) oldNext->m_Armature->setPosition(spot1);
    hangAt(oldReady, spot2);
    hangAt(oldNext, spot1);
    m_ReadyBubble = oldNext;
    m_NextBubble = oldReady;
    if (m_AimLine) m_AimLine->changeColor(m_ReadyBubble);
    // land() ignores a bubble already marked as collided, so a mark picked up while crossing has
    // to go before the bubble is shot.
    oldReady->setIsCollision(false);
    oldNext->setIsCollision(false);
    setLauncherSensors(false);
    m_Busy = false;
    oldReady->setIsReadyShow(true);
    oldNext->setIsReadyShow(true);
    m_ReadyBubble->playRound();
    m_NextBubble->playArmature("Static");
    if (m_ReadyBubble->m_Armature) m_ReadyBubble->m_Armature->setScale(1.0f);
    if (m_NextBubble->m_Armature) m_NextBubble->m_Armature->setScale(kNextScale);
}

void MapLayer::upExchangeReadyBubble(float) {
    if (m_Exchanging && m_NextBubble && m_ReadyBubble) {
        m_Busy = true;
        if (m_ReadyBubble->isOnGrid() || m_NextBubble->isOnGrid()) return;
        if (!m_ReadyBubble->getIsReadyMove() && !m_NextBubble->getIsReadyMove()) {
            finishSwap(m_ReadyBubble, m_NextBubble);
        } else {
            for (Papaw* bubble : {m_ReadyBubble, m_NextBubble}) {
                holdBodyAtPicture(bubble);
                // The contact rules hide a bubble that has no cell when it touches something, so
                // both are shown again in each frame of the swap.
                if (bubble->m_Armature) bubble->m_Armature->setVisible(true);
            }
        }
    }
    // A swap cannot finish once the waiting bubble is gone, so it is given up here.
    if (m_Exchanging && !m_NextBubble) m_Exchanging = false;
    const bool endStarted = m_RemoveLogic && m_RemoveLogic->getEndStarted();
    if (m_Exchanging || endStarted || m_Loading) return;
    // At rest the pictures are pinned to their spots in every frame, so small movements of the
    // jointed bodies do not show.
    if (m_ReadyBubble && m_ReadyBubble->m_Armature) m_ReadyBubble->m_Armature->setPosition(getReadyPos(1));
    if (m_NextBubble && m_NextBubble->m_Armature) m_NextBubble->m_Armature->setPosition(getReadyPos(2));
}

// The layer itself was moved in init: with a shift of 150, a touch at x 900 means x 750 on the
// board.
Vec2 MapLayer::boardPoint(const engine::Touch* touch) const {
    Vec2 point = touch->getLocation();
    if (wideScreen()) point.x -= wideScreenShift();
    return point;
}

bool MapLayer::isScrolling() const { return m_MoveLayer && m_MoveLayer->m_Scrolling; }

// From the ready bubble's body: the line must rise at least about 14 degrees.
bool MapLayer::isAimValid(const Vec2& target) const {
    if (!m_ReadyBubble) return false;
    const b2Body* body = m_ReadyBubble->GetBody();
    const Vec2 from = body ? Vec2(body->GetPosition().x * kPointsPerMetre, body->GetPosition().y * kPointsPerMetre)
                           : getReadyPos(1);
    const float dx = from.x - target.x;
    const float dy = from.y - target.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // A target 40 to the side and 30 above has d = 50 and a ratio of 0.8, which passes. A negative
    // dy means above the bubble, and d is tested first to avoid dividing by zero.
    return d > 0.0f && std::fabs(dx) / d <= kSteepestSideways && dy < 0.0f;
}

bool MapLayer::ccTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!touch || touch->getID() != 0) return false;
    if (m_MoveLayer) m_MoveLayer->touchDown();
    if (m_EndSequence) {
        // Once the end sequence runs there is nothing to aim at, and a touch speeds it up instead.
        setHurried(true);
        return true;
    }
    if (!m_PlayReady || m_Busy || !m_ReadyBubble || !m_AimLine) return true;
    if (isScrolling() && m_AnyMoving) return true;
    const Vec2 target = boardPoint(touch);
    m_AimLine->setCuePoint(target);
    m_AimLine->setDrawing(true);
    if (!isAimValid(target)) m_AimLine->setDrawing(false);
    aimGhostAt(target);
    return true;
}

void MapLayer::ccTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touch || touch->getID() != 0) return;
    if (!m_PlayReady || m_Busy || !m_ReadyBubble || !m_AimLine || m_EndSequence) return;
    const Vec2 target = boardPoint(touch);
    // With the loaded bubble at y 480, a finger below 510 leaves the last aim as it was.
    if (target.y < getReadyPos(1).y + kAimMinRise) return;
    m_AimLine->setCuePoint(target);
    m_AimLine->setDrawing(true);
    if (!isAimValid(target)) m_AimLine->setDrawing(false);
    aimGhostAt(target);
}

// Stricter than isAimValid: a ratio of exactly 0.97 fails, and the target must be more than 50
// points above the loaded bubble, so lifting the finger near the launcher fires nothing.
// m_ReadyBubble must not be null.
bool MapLayer::canShootAt(const Vec2& target) const {
    const b2Body* body = m_ReadyBubble->GetBody();
    if (!body) return false;
    const float dx = body->GetPosition().x * kPointsPerMetre - target.x;
    const float dy = body->GetPosition().y * kPointsPerMetre - target.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (!(d > 0.0f) || std::fabs(dx) / d >= kSteepestSideways || dy >= 0.0f) return false;
    if (m_ReadyBubble->getIsMoving() || target.y <= getReadyPos(1).y + kShotMinRise) return false;
    return m_PlayReady && !m_EndSequence && !(m_Host && m_Host->isGameWin());
}

void MapLayer::shootAt(const Vec2& target) {
    Papaw* shot = m_ReadyBubble;
    b2Body* body = shot->GetBody();
    // Worked out first, while m_ReadyBubble is still this shot and its body still rests in the
    // launcher.
    const b2Vec2 velocity = shotVelocity(target);
    shot->playArmature("Static");
    // The joint must go before the velocity is set, or it would hold the shot back.
    shot->removeJoint();
    shot->playMoving();
    shot->setIsMoving(true);
    body->SetAwake(true);
    body->SetLinearVelocity(velocity);
    shot->setIsShootBubble(true);
    ++m_ShotsFired;
    if (m_Host) {
        // The count drops before the reload begins, since upReadyBubble uses what is left to
        // decide whether another bubble waits.
        m_Host->reduceBubble(1);
        if (m_Host->getLaveBubbleNum() == 0 && m_RemoveLogic) m_RemoveLogic->checkGameOver();
    }
    // Replaces m_ReadyBubble, which is why the shot is kept in a local variable above.
    createReadyBubble();
}

b2Vec2 MapLayer::shotVelocity(const Vec2& target) const {
    const b2Body* body = m_ReadyBubble ? m_ReadyBubble->GetBody() : nullptr;
    if (!body) return b2Vec2_zero;
    const float dx = body->GetPosition().x * kPointsPerMetre - target.x;
    const float dy = body->GetPosition().y * kPointsPerMetre - target.y;
    const float angle = std::atan2(dy, dx);
    // The angle points from target to bubble, so both parts are negated. A target straight above
    // gives dy < 0 and -90 degrees, and the velocity comes out as (0, kShotSpeed).
    return b2Vec2(-std::cos(angle) * kShotSpeed, -std::sin(angle) * kShotSpeed);
}

RowCol MapLayer::landingCellFor(const Vec2& target, ShotPreview::Reading* reading) const {
    // Cleared even when no flight follows, so the caller never keeps a reading from an earlier
    // aim.
    if (reading) *reading = ShotPreview::Reading{};
    if (!m_ReadyBubble || m_Busy || isScrolling() || !canShootAt(target)) return RowCol(-1, -1);
    return ShotPreview::landingCell(*this, *m_ReadyBubble, shotVelocity(target), m_LastStep, reading);
}

bool MapLayer::plainLoaded() const {
    const Papaw* ready = m_ReadyBubble;
    return ready && !ready->getIsCaiQiu() && !ready->getIsHuoQiu() && !ready->getIsZhaDan();
}

bool MapLayer::ghostStale() const {
    if (m_ReadyBubble != m_GhostReady || plainLoaded() != m_GhostPlain) return true;
    // The kind is compared as well as the pointer, because the same bubble may have changed its
    // kind since the ghost was drawn.
    if (m_ReadyBubble && m_ReadyBubble->m_KindData.key != m_GhostReadyKind) return true;
    return !ShotPreview::stillTrue(*this, m_GhostReading, kGhostDrift);
}

// A faint bubble in the cell the aimed shot would take; plain bubbles only (a booster's
// cell is not where its effect goes).
void MapLayer::showGhost(const Vec2& target) {
    Papaw* ready = m_ReadyBubble;
    const bool plain = plainLoaded();
    // What the ghost depends on is noted before any early return, so ghostStale has something to
    // compare with even when no cell was found.
    m_GhostReading = ShotPreview::Reading{};
    m_GhostReady = ready;
    m_GhostPlain = plain;
    m_GhostReadyKind = ready ? ready->m_KindData.key : std::string();
    const bool flies = plain && m_AimLine && m_AimLine->getDrawing();
    if (flies) ++m_GhostFlights;
    const RowCol cell = flies ? landingCellFor(target, &m_GhostReading) : RowCol(-1, -1);
    m_GhostCell = cell;
    if (!IsValidPos(cell.row, cell.column)) {
        if (m_Ghost) m_Ghost->setVisible(false);
        return;
    }
    // The loaded bubble's own picture, faint, ringed so it reads as a place, not a bubble.
    const std::string picture = "FX_Bubble/pics/" + ready->m_KindData.armature + ".png";
    // The picture belongs to one kind of bubble, so another kind needs a new sprite; otherwise the
    // old one is moved and reused.
    if (m_Ghost && m_GhostPicture != picture) {
        m_Ghost->removeFromParent();
        m_Ghost = nullptr;
    }
    if (!m_Ghost) {
        m_Ghost = engine::Sprite::create(picture);
        if (!m_Ghost) return;
        m_GhostPicture = picture;
        m_Ghost->setScale(kGhostScale);
        // Passes the low opacity on to the ring added below.
        m_Ghost->setCascadeOpacityEnabled(true);
        if (engine::Sprite* ring = engine::Sprite::create(kGhostPicture)) {
            ring->setPosition(m_Ghost->getContentSize().width * 0.5f, m_Ghost->getContentSize().height * 0.5f);
            m_Ghost->addChild(ring);
        }
        addChild(m_Ghost, kGhostZ);
    }
    m_Ghost->setPosition(getPosByRowAndCol(cell.row, cell.column));
    m_Ghost->setOpacity(kGhostOpacity);
    m_Ghost->setVisible(true);
}

void MapLayer::aimGhostAt(const Vec2& target) {
    // Just notes the target, so several finger moves in a frame cost a single preview flight.
    // m_GhostHeld stays set until hideGhost and lets update fly again when the board changes under
    // a still finger.
    m_GhostTarget = target;
    m_GhostPending = true;
    m_GhostHeld = true;
}

void MapLayer::hideGhost() {
    m_GhostPending = false;
    m_GhostHeld = false;
    m_GhostCell = RowCol(-1, -1);
    if (m_Ghost) m_Ghost->setVisible(false);
}

bool MapLayer::launcherTapped(const Vec2& point) const {
    if (!m_Launcher) return false;
    const Vec2 l = m_Launcher->getPosition();
    const engine::Size size = m_Launcher->getContentSize();
    return point.x > l.x - size.width / 2 && point.x < l.x + size.width / 2 && point.y > l.y - size.height / 2 &&
           point.y < l.y + size.height / 2;
}

void MapLayer::ccTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || touch->getID() != 0) return;
    if (m_MoveLayer) m_MoveLayer->touchLifted();
    if (m_EndSequence) return;
    // Aim line and ghost go before any of the refusals below, so neither stays on the screen after
    // the finger has left.
    hideGhost();
    if (m_AimLine) m_AimLine->setDrawing(false);
    if (!m_ReadyBubble || !m_PlayReady || m_Busy) return;
    const Vec2 target = boardPoint(touch);
    if (isScrolling()) return;
    if (canShootAt(target)) shootAt(target);
    // Read again, because shootAt may have loaded another bubble or left none. After a shot that
    // started a reload, m_Busy makes the exchange refuse.
    Papaw* ready = m_ReadyBubble;
    if (!ready || !launcherTapped(target)) return;
    const bool booster = ready->getIsCaiQiu() || ready->getIsHuoQiu() || ready->getIsZhaDan();
    const bool inPlay = !m_Host || m_Host->isStillPlaying();
    if (!booster && m_PlayReady && !m_EndSequence && inPlay && !ready->isOnGrid()) exchangeReadyBubble();
}

namespace {
// How far up the board the keyboard's finger sits from the ready bubble.
constexpr float kKeyFingerReach = 400.0f;
}  // namespace

Vec2 MapLayer::keyFingerPoint() const {
    const float radians = m_KeyAimDegrees * 3.14159265f / 180.0f;
    // Measured from straight up: 0 degrees is 400 points above the loaded bubble, 30 degrees is
    // 200 to the right and about 346 up.
    Vec2 point = getReadyPos(1) + Vec2(std::sin(radians), std::cos(radians)) * kKeyFingerReach;
    if (wideScreen()) point.x += wideScreenShift();
    return point;
}

// The same calls a finger's touch 0 makes.
void MapLayer::keyFinger(engine::TouchDispatcher::Phase phase, const Vec2& location) {
    engine::Touch touch(0, location);
    // Holds a reference so that the layer outlives the handler, whatever the handler sets off.
    engine::RefGuard<MapLayer> keepAlive(this);
    switch (phase) {
    case engine::TouchDispatcher::Phase::Began: ccTouchBegan(&touch, nullptr); break;
    case engine::TouchDispatcher::Phase::Moved: ccTouchMoved(&touch, nullptr); break;
    default: ccTouchEnded(&touch, nullptr); break;
    }
}

bool MapLayer::keyPressed(engine::KeypadKey key) {
    using Phase = engine::TouchDispatcher::Phase;
    switch (key) {
    case engine::KeypadKey::AimLeft:
    case engine::KeypadKey::AimRight: {
        const float turn = key == engine::KeypadKey::AimLeft ? -kKeyTurnDegrees : kKeyTurnDegrees;
        m_KeyAimDegrees = std::clamp(m_KeyAimDegrees + turn, -kKeyAimMostDegrees, kKeyAimMostDegrees);
        // The first turn puts the imagined finger down and later ones move it, so the touch
        // methods see the order a real finger would give.
        keyFinger(m_KeyAiming ? Phase::Moved : Phase::Began, keyFingerPoint());
        m_KeyAiming = true;
        return true;
    }
    case engine::KeypadKey::Shoot:
        // Shooting without aiming first needs the missing touch-down, made at the angle kept from
        // the last aim.
        if (!m_KeyAiming) keyFinger(Phase::Began, keyFingerPoint());
        m_KeyAiming = false;
        keyFinger(Phase::Ended, keyFingerPoint());
        return true;
    case engine::KeypadKey::Swap: {
        // A tap on the launcher; an aim in progress ends there, without a shot.
        Vec2 launcher = m_Launcher ? m_Launcher->getPosition() : Vec2();
        if (wideScreen()) launcher.x += wideScreenShift();
        if (!m_KeyAiming) keyFinger(Phase::Began, launcher);
        m_KeyAiming = false;
        keyFinger(Phase::Ended, launcher);
        return true;
    }
    default:
        return false;
    }
}

void MapLayer::ccTouchCancelled(engine::Touch* touch, engine::Event*) {
    // A cancelled touch takes the aim line away and, unlike ccTouchEnded, neither shoots nor
    // swaps.
    if (!touch || touch->getID() != 0) return;
    if (m_MoveLayer) m_MoveLayer->m_Speed = MoveLayer::kSpeed;
    if (m_AimLine) m_AimLine->setDrawing(false);
}

Papaw* MapLayer::getShotInFlight() const {
    if (!m_OwnedWorld) return nullptr;
    for (b2Body* body = m_OwnedWorld->GetBodyList(); body; body = body->GetNext()) {
        Papaw* bubble = ContactListener::bubbleOf(nodeOfBody(body));
        // land() clears the shooting flag at the first plain hit, so a shot that has already
        // touched down is not returned.
        if (bubble && !bubble->isOnGrid() && bubble->getIsShootBubble()) return bubble;
    }
    return nullptr;
}
