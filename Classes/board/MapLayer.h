#pragma once

#include <list>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "board/BoardUnits.h"
#include "board/BodyTags.h"
#include "board/BubbleGrid.h"
#include "board/BubbleRows.h"
#include "board/ContactListener.h"
#include "board/GridRules.h"
#include "board/RowCol.h"
#include "board/ShotPreview.h"
#include "data/GuankaData.h"
#include "engine/base/RefPtr.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}
class BoardHost;
class BottomLayer;
class ContactListener;
class MoveLayer;
class Papaw;
class PapawDown;
class PastimeScene;
class RemoveLogicHooks;
class spotContainer;

// The board: the bubble grid, its geometry, the physics bodies of the field and the frame
// step that drives bodies, scrolling and rules.
class MapLayer : public engine::Layer {
public:
    static constexpr int kRows = kGridRows;
    static constexpr int kColumns = kGridColumns;
    static constexpr const char* kAimSightPicture = "other/transmit_aim.png";
    static constexpr double kRowFactor = 0.8657598394923444;
    static constexpr double kRadius = 32.5;
    static constexpr float kPointsPerMetre = units::kPointsPerMetre;
    static constexpr float kFreeDistance = 51.5f;
    static constexpr int kBubbleLayerZ = 5000;
    static constexpr int kBubbleZ = 5000;
    static constexpr int kTileZ = 800;
    static constexpr int kMoveLayerZ = 2;
    static constexpr int kCeilingTag = BodyTags::kCeiling;
    static constexpr int kWallTag = BodyTags::kWall;
    static constexpr int kPlaceActionTag = BodyTags::kPlaceAction;

    // The board owns the world from here on, whether or not it builds.
    static MapLayer* create(int level, PastimeScene* scene, std::unique_ptr<b2World> world);
    bool init(int level, PastimeScene* scene, std::unique_ptr<b2World> world);
    // Deletes the contact listener, then the world.
    ~MapLayer() override;

    static int cellsInRow(int row) { return cellsInGridRow(row); }

    // Geometry, in board points (board offset included).
    engine::Vec2 getPosByRowAndCol(int row, int column) const;
    // The same for a board scrolled to `boardOffset`.
    static engine::Vec2 cellPoint(int row, int column, float boardOffset);
    RowColF GetRowColByPos(int x, int y) const;
    // The free cell nearest a point (ties to the last found), the cells of `alsoFree` counted free.
    RowColF nearestFreeCell(const engine::Vec2& point, const std::vector<RowCol>& alsoFree) const;
    RowColF nearestFreeCell(const engine::Vec2& point, const std::vector<RowCol>& alsoFree, float boardOffset) const;
    RowColF GetRowColByPos(int x, int y, const engine::Vec2& unused) const;
    bool GetRowColIsNullByPos(int x, int y) const;
    engine::Vec2 getReadyPos(int which) const;
    bool IsMoving() const;

    // Grid access; null outside the grid.
    Papaw* bubbleAt(int row, int column) const;
    PapawDown* tileAt(int row, int column) const;
    // The first wholly empty row from the top; 0 when every row holds a bubble.
    int getBoardRow() const;

    // Places one record; a cell outside the grid or already taken is skipped (one log line).
    Papaw* placeLevelBubble(const LEVELDATA& record);
    PapawDown* placeLevelTile(const DOWNDATA& record);

    void initBox2d();
    // Every picture the board can show in play: every registered armature's, the jars and
    // the aim dots (a missing one is skipped when they are decoded).
    static std::vector<std::string> pictures();
    void setBroundBox();
    void initDownLayer();

    void update(float dt) override;

    // Launcher: a fresh ready and next bubble (replacing any still waiting), a reload after
    // each shot, a swap when the launcher is tapped, and their per-frame settling.
    static constexpr int kLauncherZ = 4999;
    static constexpr float kNextScale = 0.8f;
    void initReadyBubble();
    // A bubble starting its removal leaves the launcher's slots.
    void forgetLauncherBubble(const Papaw* bubble);
    void createReadyBubble();
    void exchangeReadyBubble();
    void upExchangeReadyBubble(float dt);
    void upReadyBubble(float dt);
    void movecallBack(engine::Node* node);
    void moveEndcallBack(engine::Node* node);

    // Touches, in board points after the wide-screen shift; only touch 0 aims and shoots.
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // A finger taken away (the window lost focus, the phone cancelled it): no shot, no swap,
    // the aim line goes and the opening scroll is back at its own speed.
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    // The keyboard's finger: the aim keys turn an aim from the ready bubble (kept between
    // shots), a shoot key releases it, a swap key taps the launcher; every rule of a finger
    // on the board applies. True when the key is one of these.
    bool keyPressed(engine::KeypadKey key) override;
    static constexpr float kKeyTurnDegrees = 1.5f;
    static constexpr float kKeyAimMostDegrees = 75.0f;
    // The aim from the ready bubble to `target` is steep enough and points upwards.
    bool isAimValid(const engine::Vec2& target) const;
    // The shot's flight: its speed, the physics step's iterations, its velocity toward a
    // target (metres a second, from the ready bubble's body).
    static constexpr float kShotSpeed = 50.0f;
    // A shot this far above the visible top is lost (Papaw::kLostShotDelay later).
    static constexpr float kShotLostAbove = 50.0f;
    static constexpr int kVelocityIterations = 12;
    static constexpr int kPositionIterations = 1;
    b2Vec2 shotVelocity(const engine::Vec2& target) const;
    // The cell a shot at `target` would land in, flown by the shot's own rules
    // (ShotPreview); (-1, -1) when no shot would go or it would not land.
    RowCol landingCellFor(const engine::Vec2& target, ShotPreview::Reading* reading = nullptr) const;
    // The aim's ghost bubble: where it shows, (-1, -1) while hidden.
    static constexpr const char* kGhostPicture = "FX_Bubble/pics/fx_pop_ring.png";
    RowCol getGhostCell() const { return m_GhostCell; }
    // How many times the ghost's flight has been flown (benchmarks).
    int getGhostFlights() const { return m_GhostFlights; }
    // The cell the last shot that met the field or the ceiling was given (the rules note it).
    RowCol getLastLanding() const { return m_LastLanding; }
    void noteLanding(RowCol cell) { m_LastLanding = cell; }
    // The bubble that was shot and is still flying, or null.
    Papaw* getShotInFlight() const;

    void setHost(BoardHost* host) { m_Host = host; }
    BoardHost* getHost() const { return m_Host; }
    void setRemoveLogic(RemoveLogicHooks* rules) { m_RemoveLogic = rules; }
    RemoveLogicHooks* getRemoveLogic() const { return m_RemoveLogic; }

    // The hanging bubbles; only hangBubble and takeOffGrid change the grid or the list.
    const BubbleGrid& bubbles() const { return m_Bubbles; }
    // Hangs a bubble in an empty cell and at the list's end; false when the cell is off the
    // grid or taken.
    bool hangBubble(Papaw* bubble, RowCol cell);
    // Takes a bubble off the grid and out of the list; its cell is emptied only while it
    // still names it. False for a bubble that does not hang.
    bool takeOffGrid(const Papaw* bubble);
    // Which rows changed since the scrolling last looked; bubbles mark their own row.
    BubbleRows& rows() { return m_Rows; }
    const BubbleRows& rows() const { return m_Rows; }
    // A bubble's removal flags changed: its cell's entry follows while it hangs there.
    void noteLeaving(const Papaw* bubble);

    // How far the field has scrolled up, in points; the scrolling moves it with the anchor.
    float getBoardOffset() const { return m_BoardOffset; }
    void setBoardOffset(float offset) { m_BoardOffset = offset; }
    // The free cell nearest a shot's contact, where the shot will land.
    RowColF getHitCell() const { return m_HitCell; }
    void recordHitCell(RowColF cell) { m_HitCell = cell; }
    // Shooting is allowed; set once the opening scroll is over.
    bool isPlayReady() const { return m_PlayReady; }
    void setPlayReady(bool ready) { m_PlayReady = ready; }
    bool isOpeningDone() const { return m_OpeningDone; }
    // The opening scroll is over: the launcher is loaded and shots may go.
    void finishOpening() {
        m_PlayReady = true;
        m_OpeningDone = true;
    }
    // The won level's closing throw: every bubble shows, and shots and specials stop.
    bool isEndSequence() const { return m_EndSequence; }
    void setEndSequence(bool on) { m_EndSequence = on; }
    // A tap during the closing throw hurries it: the engine runs kHurrySteps of the same
    // fixed steps each drawn frame, so the outcome is the untouched run's.
    static constexpr int kHurrySteps = 4;
    bool isHurried() const { return m_Hurried; }
    void setHurried(bool on);
    void onExit() override;

    // The board's parts and objects, for the rules, the scrolling, the jars, the tools and
    // the tests; only the board changes them.
    const std::vector<RowCol>& tileCells() const { return m_TileCells; }
    engine::Layer* getBubbleLayer() const { return m_BubbleLayer; }
    engine::Sprite* getLauncher() const { return m_Launcher; }
    engine::Sprite* getAimSight() const { return m_AimSight; }
    spotContainer* getAimLine() const { return m_AimLine; }
    int getLevel() const { return m_Level; }
    MoveLayer* getMoveLayer() const { return m_MoveLayer; }
    BottomLayer* getBottomLayer() const { return m_BottomLayer; }

    // The world is the board's alone; the others ask for it here.
    b2World* getWorld() const { return m_OwnedWorld.get(); }
    ContactListener* getContactListener() const { return m_OwnedContactListener.get(); }
    b2Body* getAnchorBody() const { return m_AnchorBody; }
    b2Body* getCeilingBody() const { return m_CeilingBody; }

    // The launcher's two bubbles (null while a slot is empty) and its state.
    Papaw* getReadyBubble() const { return m_ReadyBubble.get(); }
    Papaw* getNextBubble() const { return m_NextBubble.get(); }
    bool isLoading() const { return m_Loading; }
    // Frames a shot fired now keeps the board busy reloading (0: it loads nothing), counted
    // from the next one: the scrolling waits for them.
    int reloadSteps(float dt) const;
    bool isExchanging() const { return m_Exchanging; }
    // Set while the launcher reloads or swaps: no aiming and no shot.
    bool isBusy() const { return m_Busy; }
    bool isAnyMoving() const { return m_AnyMoving; }
    // Shots that left the launcher since the board was built (state dump, tools).
    int getShotsFired() const { return m_ShotsFired; }

private:
    // Tests reach the fields below through this one door (tests/game/board/MapLayerProbe.h).
    friend class MapLayerProbe;

    BubbleGrid m_Bubbles;
    BubbleRows m_Rows;
    float m_BoardOffset = 0.0f;
    RowColF m_HitCell;
    bool m_PlayReady = false;
    bool m_OpeningDone = false;
    bool m_EndSequence = false;
    bool m_Hurried = false;
    float m_LastStep = 1.0f / 60.0f;
    engine::Sprite* m_Ghost = nullptr;
    std::string m_GhostPicture;
    RowCol m_GhostCell{-1, -1};
    RowCol m_LastLanding{-1, -1};
    static constexpr float kGhostScale = 0.5f;
    static constexpr int kGhostOpacity = 130;
    static constexpr int kGhostZ = 4998;
    engine::Vec2 m_GhostTarget;
    bool m_GhostPending = false;
    // While the finger stays down the ghost is flown again once what its last flight read
    // has changed: a bubble near the path moved more than kGhostDrift, a body came or went,
    // a removal is under way, the loaded bubble is another.
    static constexpr float kGhostDrift = 0.25f * units::kMetresPerPoint;
    bool m_GhostHeld = false;
    ShotPreview::Reading m_GhostReading;
    const Papaw* m_GhostReady = nullptr;
    std::string m_GhostReadyKind;
    bool m_GhostPlain = false;
    bool plainLoaded() const;
    int m_GhostFlights = 0;
    bool ghostStale() const;
    void aimGhostAt(const engine::Vec2& target);
    void showGhost(const engine::Vec2& target);
    void hideGhost();

    // Read-only views of m_Bubbles, by the names the board's own code knows.
    const BubbleGrid::Cells& m_BubbleGrid = m_Bubbles.cells();
    const std::list<Papaw*>& m_BubbleList = m_Bubbles.list();
    PapawDown* m_DownGrid[kRows][kColumns] = {};
    // The cells that got a tile, in the order they were placed (tiles never leave the grid).
    std::vector<RowCol> m_TileCells;
    engine::Layer* m_BubbleLayer = nullptr;
    engine::Sprite* m_Launcher = nullptr;
    engine::Sprite* m_AimSight = nullptr;  // child of m_Launcher, turned toward the aim
    int m_Level = 0;

    // Physics
    std::unique_ptr<b2World> m_OwnedWorld;
    std::unique_ptr<ContactListener> m_OwnedContactListener;
    b2Body* m_AnchorBody = nullptr;
    b2Body* m_CeilingBody = nullptr;
    b2Body* m_BoundaryBody = nullptr;
    // Static: the launcher's bubbles hang here, so they stay put while the field scrolls.
    b2Body* m_LauncherAnchor = nullptr;

    // Launcher and frame state. Held, and let go the moment either bubble starts its
    // removal (forgetLauncherBubble), so neither slot ever names a bubble that is leaving.
    engine::RefPtr<Papaw> m_ReadyBubble;
    engine::RefPtr<Papaw> m_NextBubble;
    bool m_Loading = false;
    bool m_Exchanging = false;
    bool m_Busy = false;
    bool m_AnyMoving = false;
    spotContainer* m_AimLine = nullptr;
    float m_KeyAimDegrees = 0.0f;  // from straight up, positive to the right
    bool m_KeyAiming = false;      // the keyboard's finger is down
    int m_ShotsFired = 0;

    // Links
    PastimeScene* m_Scene = nullptr;
    BoardHost* m_Host = nullptr;
    MoveLayer* m_MoveLayer = nullptr;
    BottomLayer* m_BottomLayer = nullptr;
    // Null until the rules engine exists; every call into it checks first.
    RemoveLogicHooks* m_RemoveLogic = nullptr;

    bool init() override { return false; }
    void loadShapes();
    void createLauncher();
    void turnAimSight(float dt);
    void createAnchorBody();
    void createCeiling();
    void addWallEdge(const b2Vec2& from, const b2Vec2& to);
    void syncNodesWithBodies();
    void removeFireballAtTop(Papaw* fireball);
    float wideScreenShift() const;
    void createLauncherAnchor();
    Papaw* makeLauncherBubble(int readyPos);
    void dropLauncherBubbles();
    void finishSwap(Papaw* oldReady, Papaw* oldNext);
    void hangAt(Papaw* bubble, const engine::Vec2& point);
    void holdBodyAtPicture(Papaw* bubble);
    void setLauncherSensors(bool sensor);
    bool readyKindStillWanted() const;
    engine::Vec2 boardPoint(const engine::Touch* touch) const;
    bool isScrolling() const;
    bool launcherTapped(const engine::Vec2& point) const;
    bool canShootAt(const engine::Vec2& point) const;
    void shootAt(const engine::Vec2& point);
    // Where the keyboard's finger is: along the keyboard's aim, as a touch location.
    engine::Vec2 keyFingerPoint() const;
    void keyFinger(engine::TouchDispatcher::Phase phase, const engine::Vec2& location);
};
