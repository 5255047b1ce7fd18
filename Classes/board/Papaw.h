#pragma once

#include <functional>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "board/RowCol.h"
#include "data/GuankaData.h"
#include "data/PapawData.h"
#include "engine/scene/Node.h"

namespace engine {
class Armature;
}
class MapLayer;

enum BUBBLE_COLOR : int { BUBBLE_COLOR_NONE = 0 };

// One bubble: its kind, its picture, its body and the flags through which the rules, the
// launcher, the contact listener and the scrolling talk about it.
class Papaw : public engine::Node {
public:
    static constexpr int kArmatureTag = 8888;
    static constexpr int kOverlayTag = 1;
    static constexpr int kRemovingTag = 75687;
    static constexpr float kRemoveStep = 0.07f;

    static Papaw* create(const LEVELDATA& record, MapLayer* board);
    static Papaw* create(const BUBBLE_DATA& kind, MapLayer* board);
    // A launcher bubble of a kind drawn from readyCandidates; null when there is none.
    static Papaw* createReadyBubble(MapLayer* board);
    // The level's chance entries whose kind still hangs in the eight rows above the board's
    // first empty row, in list order; the whole list when none does.
    static std::vector<ObjChance> readyCandidates(const MapLayer* board);
    // Index into n candidates for a fraction r in [0, 1]; r rounded up to 1 gives 0.
    static size_t pickCandidate(float r, size_t n);

    virtual bool init(const BUBBLE_DATA& kind, MapLayer* board);
    virtual bool init(const LEVELDATA& record, MapLayer* board);
    virtual bool initReadyBubble(MapLayer* board);

#define BJ_PAPAW_FIELD(type, name) \
    virtual type get##name() const { return name; } \
    virtual void set##name(type value) { name = value; }
    BJ_PAPAW_FIELD(int, RowIndex)
    BJ_PAPAW_FIELD(int, ColumnIndex)
    BJ_PAPAW_FIELD(bool, IsMoving)
    BJ_PAPAW_FIELD(bool, IsCollision)
    BJ_PAPAW_FIELD(bool, IsRemoving)
    BJ_PAPAW_FIELD(bool, IsRemove)
    BJ_PAPAW_FIELD(bool, IsSleep)
    BJ_PAPAW_FIELD(bool, IsShow)
    BJ_PAPAW_FIELD(bool, Isfall)
    BJ_PAPAW_FIELD(bool, IsFunction)
    BJ_PAPAW_FIELD(int, Lefe)
    BJ_PAPAW_FIELD(bool, IsReadyMove)
    BJ_PAPAW_FIELD(bool, IsHuoQiu)
    BJ_PAPAW_FIELD(bool, IsZhaDan)
    BJ_PAPAW_FIELD(bool, IsCaiQiu)
    BJ_PAPAW_FIELD(bool, IsShanDianRemoving)
    BJ_PAPAW_FIELD(int, IRemoveIndex)
    BJ_PAPAW_FIELD(bool, IsWaitRemove)
    BJ_PAPAW_FIELD(bool, IsHuoQiuMoving)
    BJ_PAPAW_FIELD(bool, IsNeedRemove)
    BJ_PAPAW_FIELD(bool, IsReadyShow)
    BJ_PAPAW_FIELD(bool, IsSkill)
    BJ_PAPAW_FIELD(bool, IsSkip)
    BJ_PAPAW_FIELD(bool, IsRemoveBack)
    BJ_PAPAW_FIELD(int, Num)
    BJ_PAPAW_FIELD(bool, IsShootBubble)
#undef BJ_PAPAW_FIELD

    BUBBLE_COLOR getBubbleColor() const { return m_BubbleColor; }
    void setBubbleColor(BUBBLE_COLOR color) { m_BubbleColor = color; }

    // Picture, body and overlay; the body starts at the cell, or at ready spot
    // `readyPosKind` when the cell is (-1, -1).
    void initBody(b2World* world, b2Body* anchor, RowCol cell, bool boardBody, int readyPosKind);
    void setRowColIndex(int row, int column);
    b2Body* GetBody() const { return m_Body; }
    bool isOnGrid() const { return RowIndex >= 0; }
    // The first wholly empty row of the board, counted from the top; 0 when none is empty.
    int getBoardRow() const;

    void createBody();
    void addJoint(const engine::Vec2& point);
    void removeJoint();
    void removeBody();
    void concealBody();
    void showBody();
    void showBody2();

    void playRound();
    void playMoving();
    void playArmature(const char* name);
    void playHit();
    void playHit01();
    bool reduceLife();

    void removeBubble();
    void removeBubble2();
    void guanziRemoveBubble();
    void removeBubbleLater();
    void removeHuoQiu();
    void removeZhaDan();
    void removeCaiQiu();
    void removeYunduo();
    void fallBubble();
    void fallBubble2();

    void changeToHuoQiu();
    void changeToZhaDan();
    void changeToCaiQiu();
    void changeBaoshiColor(int colour);

    // The removal callback of a delayed removal; runs at most once.
    void removeCallback();

    // True when the bubble covers its neighbour cells (aim line, lowest-bubble search).
    bool coversNeighbours() const { return m_KindData.animCount > 0 || m_KindData.category == 6; }

    bool m_BoardBody = false;
    int RowIndex = -1;
    int ColumnIndex = -1;
    bool IsMoving = false;
    bool IsCollision = false;
    bool IsRemoving = false;
    bool IsRemove = false;
    bool IsSleep = false;
    bool IsShow = true;
    bool Isfall = false;
    bool IsFunction = false;
    int Lefe = 3;
    bool IsReadyMove = false;
    bool IsHuoQiu = false;
    bool IsZhaDan = false;
    bool IsCaiQiu = false;
    bool IsShanDianRemoving = false;
    int IRemoveIndex = 0;
    bool IsWaitRemove = false;
    bool IsHuoQiuMoving = false;
    bool IsNeedRemove = false;
    bool IsReadyShow = true;
    bool IsSkill = false;
    bool IsSkip = false;
    bool IsRemoveBack = false;
    int Num = 0;
    bool IsShootBubble = false;
    int m_ReadyPosKind = 0;
    b2World* m_World = nullptr;
    b2Body* m_AnchorBody = nullptr;
    b2Body* m_Body = nullptr;
    BUBBLE_COLOR m_BubbleColor = BUBBLE_COLOR_NONE;
    LEVELDATA m_LevelRecord;
    BUBBLE_DATA m_KindData;
    engine::Armature* m_Armature = nullptr;
    engine::Armature* m_Overlay = nullptr;
    MapLayer* m_MapLayer = nullptr;
    bool m_Jointed = false;

private:
    bool init() override { return false; }
    std::string nodeName() const;
    std::string movementName(const char* suffix) const;
    void addFunction();
    void centreOverlay();
    // Replaces the picture with a new animation node; the overlay moves along.
    bool replaceArmature(const std::string& name, int zOrder);
    void convertToSkill(const std::string& name, bool fireball, bool bomb, bool rainbow);
    void playThen(engine::Armature* node, const std::string& movement, std::function<void()> then);
    void placeArmatureAtCell();
    void specialRemoval(const char* movement, bool setRemoving);
    void leaveLauncher();
    void prepareToFall(float density, float friction, float restitution);
    void addScoreAtArmature(int points);
};
