#include "board/MapLayer.h"

#include <algorithm>
#include <cfloat>

#include "board/BottomLayer.h"
#include "board/ContactListener.h"
#include "board/GB2ShapeCache.h"
#include "board/MoveLayer.h"
#include "board/Papaw.h"
#include "board/PapawDown.h"
#include "board/RemoveLogicHooks.h"
#include "engine/armature/Armature.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "state/GlobalData.h"

using engine::Director;
using engine::Node;
using engine::Vec2;

namespace {

constexpr float kMetresPerPoint = 0.03125f;
constexpr float kDesignWidth = 720.0f;
constexpr float kLauncherY = 410.0f;
constexpr float kShotSpeed = 50.0f;
constexpr float kRadiansToDegrees = 57.29578f;

engine::Size visibleSize() { return Director::getInstance()->getVisibleSize(); }
bool wideScreen() { return GlobalData::sharedGlobalData()->wideScreen; }
// The play column's width: the design width on a wide screen, the visible width otherwise.
float playWidth() { return wideScreen() ? GlobalData::sharedGlobalData()->contentWidth : visibleSize().width; }

Node* nodeOfBody(b2Body* body) { return reinterpret_cast<Node*>(body->GetUserData().pointer); }

}  // namespace

bool IsValidPos(int row, int column) {
    return row >= 0 && row < MapLayer::kRows && column >= 0 && column < MapLayer::cellsInRow(row);
}

void GetAround(int row, int column, std::vector<RowCol>& out) {
    if (!IsValidPos(row, column)) return;
    const int side = (row & 1) ? column + 1 : column - 1;
    const RowCol candidates[6] = {{row, column - 1}, {row, column + 1}, {row - 1, column},
                                  {row + 1, column}, {row - 1, side},   {row + 1, side}};
    for (const RowCol& cell : candidates) {
        if (IsValidPos(cell.row, cell.column)) out.push_back(cell);
    }
}

MapLayer* MapLayer::create(int level, PastimeScene* scene, b2World* world) {
    return engine::createWithInit<MapLayer>(level, scene, world);
}

bool MapLayer::init(int level, PastimeScene* scene, b2World* world) {
    if (!Layer::init()) return false;
    m_World = world;
    m_Scene = scene;
    m_Level = level;
    m_HitCell = RowColF(-1.0f, -1.0f);

    m_BubbleLayer = engine::Layer::create();
    addChild(m_BubbleLayer, kBubbleLayerZ);

    GB2ShapeCache::sharedGB2ShapeCache()->reset();
    GuankaData::getInstance()->InitLveleData(level);
    loadShapes();
    initBox2d();
    createLauncher();

    for (auto& row : m_BubbleGrid) std::fill(std::begin(row), std::end(row), nullptr);
    for (auto& row : m_DownGrid) std::fill(std::begin(row), std::end(row), nullptr);

    m_MoveLayer = MoveLayer::create(this);
    if (m_MoveLayer) addChild(m_MoveLayer, kMoveLayerZ);
    // The rules engine and the aim line join the board with the shooting rules.

    if (wideScreen()) setPosition(getPosition() + Vec2(wideScreenShift(), 0));
    return true;
}

MapLayer::~MapLayer() {
    if (m_World) m_World->SetContactListener(nullptr);
    delete m_ContactListener;
    delete m_World;
}

float MapLayer::wideScreenShift() const { return visibleSize().width * 0.5f - kDesignWidth * 0.5f; }

void MapLayer::loadShapes() {
    GB2ShapeCache* shapes = GB2ShapeCache::sharedGB2ShapeCache();
    for (const std::string& file : GB2ShapeCache::boardShapeFiles()) shapes->addShapesWithFile(file);
}

void MapLayer::createLauncher() {
    m_Launcher = engine::Sprite::create("other/transmit1.png");
    if (!m_Launcher) m_Launcher = engine::Sprite::create();
    const float x = wideScreen() ? kDesignWidth * 0.5f : visibleSize().width * 0.5f;
    m_Launcher->setPosition(x, kLauncherY);
    addChild(m_Launcher);
}

Vec2 MapLayer::getPosByRowAndCol(int row, int column) const {
    const double height = Director::getInstance()->getWinSize().height;
    const int p = row % 2;
    const double x = 65.0 * column + kRadius + kRadius * p + 2.5;
    const double y = height - (2.0 * kRadius * kRowFactor * row + kRadius) + m_BoardOffset;
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

RowColF MapLayer::GetRowColByPos(int x, int y) const {
    const Vec2 point(static_cast<float>(x), static_cast<float>(y));
    RowColF best(0.0f, 0.0f);
    float bestDistance = FLT_MAX;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < cellsInRow(row); ++column) {
            if (m_BubbleGrid[row][column]) continue;
            const float distance = getPosByRowAndCol(row, column).distance(point);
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
        if (bubble->m_KindData.category == 1 || !bubble->m_Jointed || !bubble->m_Armature) continue;
        const Vec2 at = bubble->m_Armature->getPosition() + Vec2(0, m_BoardOffset);
        if (at.distance(point) < kFreeDistance) return false;
        if (!bubble->coversNeighbours() || !bubble->isOnGrid()) continue;
        around.clear();
        GetAround(bubble->RowIndex, bubble->ColumnIndex, around);
        for (const RowCol& cell : around) {
            if (getPosByRowAndCol(cell.row, cell.column).distance(point) < kFreeDistance) return false;
        }
    }
    return true;
}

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

bool MapLayer::IsMoving() const {
    if (!m_World) return false;
    bool moving = false;
    for (b2Body* body = m_World->GetBodyList(); body; body = body->GetNext()) {
        if (Papaw* bubble = ContactListener::bubbleOf(nodeOfBody(body))) moving = moving || bubble->IsMoving;
    }
    return moving;
}

Papaw* MapLayer::bubbleAt(int row, int column) const {
    return IsValidPos(row, column) ? m_BubbleGrid[row][column] : nullptr;
}

PapawDown* MapLayer::tileAt(int row, int column) const {
    return IsValidPos(row, column) ? m_DownGrid[row][column] : nullptr;
}

int MapLayer::getBoardRow() const {
    for (int row = 0; row < kRows; ++row) {
        bool empty = true;
        for (int column = 0; column < cellsInRow(row) && empty; ++column) empty = !m_BubbleGrid[row][column];
        if (empty) return row;
    }
    return 0;
}

Papaw* MapLayer::placeLevelBubble(const LEVELDATA& record) {
    if (!IsValidPos(record.x, record.y) || m_BubbleGrid[record.x][record.y]) {
        engine::logLine("BOARD", "[Level_%d] bubble \"%s\" at (%d, %d) skipped: %s", m_Level, record.key.c_str(),
                        record.x, record.y, IsValidPos(record.x, record.y) ? "cell taken" : "outside the grid");
        return nullptr;
    }
    Papaw* bubble = Papaw::create(record, this);
    if (!bubble) return nullptr;
    bubble->initBody(m_World, m_AnchorBody, RowCol(record.x, record.y), true, 0);
    m_BubbleLayer->addChild(bubble, kBubbleZ);
    m_BubbleGrid[record.x][record.y] = bubble;
    bubble->setRowColIndex(record.x, record.y);
    m_BubbleList.push_back(bubble);
    return bubble;
}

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
    tile->setRowColIndex(record.x, record.y);
    return tile;
}

void MapLayer::initBox2d() {
    if (!m_World) return;
    m_ContactListener = new ContactListener();
    m_ContactListener->SetGameScene(m_Scene);
    m_ContactListener->SetMapLayer(this);
    m_World->SetContactListener(m_ContactListener);
    createAnchorBody();
    createCeiling();
    m_World->SetAllowSleeping(true);

    b2WeldJointDef weld;
    weld.Initialize(m_CeilingBody, m_AnchorBody, m_CeilingBody->GetWorldCenter());
    m_World->CreateJoint(&weld);
}

void MapLayer::createAnchorBody() {
    const engine::Size v = visibleSize();
    b2BodyDef def;
    def.type = b2_kinematicBody;
    // Moving it by SetTransform does not wake what hangs on it, so it never sleeps.
    def.allowSleep = false;
    def.position.Set(v.width * 0.5f * kMetresPerPoint, v.height * 0.5f * kMetresPerPoint);
    m_AnchorBody = m_World->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(v.width * 0.5f * kMetresPerPoint, v.height * 0.5f * kMetresPerPoint);
    b2FixtureDef fixture;
    fixture.shape = &box;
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
    def.position.Set(playWidth() * 0.5f * kMetresPerPoint, windowHeight * kMetresPerPoint + 0.5f);
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Node*>(ceiling));
    m_CeilingBody = m_World->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox((v.width - 10.0f) * 0.5f * kMetresPerPoint, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.0f;
    fixture.restitution = 0.0f;
    fixture.density = 2000.0f;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    m_CeilingBody->CreateFixture(&fixture);
    ceiling->setPosition(def.position.x * kPointsPerMetre, def.position.y * kPointsPerMetre);
}

void MapLayer::setBroundBox() {
    if (!m_World) return;
    const engine::Size win = Director::getInstance()->getWinSize();
    const float wi = static_cast<float>(static_cast<int>(win.width)) * kMetresPerPoint;
    const float top = 10.0f * static_cast<float>(static_cast<int>(win.height)) * kMetresPerPoint;
    const float right = playWidth() * kMetresPerPoint;
    b2BodyDef def;
    m_BoundaryBody = m_World->CreateBody(&def);
    b2EdgeShape bottom;
    bottom.SetTwoSided(b2Vec2(0, 0), b2Vec2(wi, 0));
    m_BoundaryBody->CreateFixture(&bottom, 0.0f);
    addWallEdge(b2Vec2(0, top), b2Vec2(0, 0));
    addWallEdge(b2Vec2(right, top), b2Vec2(right, 0));
}

void MapLayer::addWallEdge(const b2Vec2& from, const b2Vec2& to) {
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

void MapLayer::initReadyBubble() {
    // The launcher's bubbles arrive with the shooting rules; nothing to load yet.
}

void MapLayer::update(float dt) {
    if (!m_World) return;
    m_World->Step(dt, 12, 1);
    syncNodesWithBodies();
    if (m_MoveLayer) m_MoveLayer->update(dt);
    if (m_RemoveLogic) m_RemoveLogic->update(dt);
    // The aim line and the launcher's reload and swap join here with the shooting rules.
}

void MapLayer::syncNodesWithBodies() {
    const float visibleHeight = visibleSize().height;
    bool anyMoving = false;
    Papaw* fireball = nullptr;
    Papaw* shot = nullptr;
    for (b2Body* body = m_World->GetBodyList(); body; body = body->GetNext()) {
        Node* node = nodeOfBody(body);
        if (!node) continue;
        body->SetSleepingAllowed(true);
        if (node->getActionByTag(kPlaceActionTag)) continue;
        const b2Vec2 at = body->GetPosition();
        Papaw* bubble = ContactListener::bubbleOf(node);
        Vec2 point(at.x * kPointsPerMetre, at.y * kPointsPerMetre);
        if (bubble && bubble->isOnGrid()) point.y -= m_BoardOffset;
        node->setPosition(point);
        if (!bubble) continue;
        if (bubble->IsSleep) body->SetAwake(false);
        if (bubble->Isfall) node->setRotation(-body->GetAngle() * kRadiansToDegrees);
        anyMoving = anyMoving || bubble->IsMoving;
        if (bubble->IsHuoQiu) fireball = bubble;
        if (!bubble->isOnGrid() && bubble->IsMoving) {
            shot = bubble;
            const b2Vec2 velocity = body->GetLinearVelocity();
            const float speed = velocity.Length();
            if (bubble->IsShootBubble && speed > 0.0f) body->SetLinearVelocity((kShotSpeed / speed) * velocity);
        }
        node->setVisible(m_EndSequence || bubble->IsReadyShow);
    }
    if (fireball && fireball->m_Armature && fireball->m_Armature->getPositionY() > visibleHeight - 35.0f) {
        removeFireballAtTop(fireball);
    }
    if (shot && shot->m_Armature && shot->m_Armature->getPositionY() > visibleHeight + 50.0f) {
        shot->guanziRemoveBubble();
    }
    m_AnyMoving = anyMoving;
}

void MapLayer::removeFireballAtTop(Papaw* fireball) {
    if (fireball->isOnGrid() && bubbleAt(fireball->RowIndex, fireball->ColumnIndex) == fireball) {
        m_BubbleGrid[fireball->RowIndex][fireball->ColumnIndex] = nullptr;
    }
    auto entry = std::find(m_BubbleList.begin(), m_BubbleList.end(), fireball);
    if (entry != m_BubbleList.end()) m_BubbleList.erase(entry);
    fireball->removeHuoQiu();
    if (m_ContactListener) m_ContactListener->huoQiuList.clear();
}
