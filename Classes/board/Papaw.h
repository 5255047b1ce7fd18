#pragma once

#include <functional>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "board/BodyTags.h"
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
// launcher, the contact listener and the scrolling talk about it. Final, so that a node's
// type tells at once whether it is a bubble (ContactListener::bubbleOf).
class Papaw final : public engine::Node {
public:
    // A removal that waits a moment (a shot that left the top, a bubble removed later).
    static constexpr float kLostShotDelay = 0.1f;
    static constexpr int kArmatureTag = BodyTags::kBubble;
    static constexpr int kOverlayTag = BodyTags::kOverlay;
    static constexpr int kRemovingTag = BodyTags::kRemovingBubble;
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

    // The flags through which the rules, the launcher, the contact listener and the
    // scrolling talk about the bubble; a hung bubble's row and column come from the grid.
    int getRowIndex() const { return RowIndex; }
    int getColumnIndex() const { return ColumnIndex; }
    bool getIsMoving() const { return IsMoving; }
    void setIsMoving(bool value) { IsMoving = value; }
    bool getIsCollision() const { return IsCollision; }
    void setIsCollision(bool value) { IsCollision = value; }
    bool getIsRemoving() const { return IsRemoving; }
    void setIsRemoving(bool value) {
        IsRemoving = value;
        markLeaving();
    }
    bool getIsRemove() const { return IsRemove; }
    void setIsRemove(bool value) { IsRemove = value; }
    bool getIsSleep() const { return IsSleep; }
    void setIsSleep(bool value) {
        IsSleep = value;
        markStates();
    }
    bool getIsShow() const { return IsShow; }
    void setIsShow(bool value) {
        IsShow = value;
        markStates();
    }
    bool getIsfall() const { return Isfall; }
    void setIsfall(bool value) { Isfall = value; }
    bool getIsFunction() const { return IsFunction; }
    void setIsFunction(bool value) { IsFunction = value; }
    int getLefe() const { return Lefe; }
    void setLefe(int value) { Lefe = value; }
    bool getIsReadyMove() const { return IsReadyMove; }
    void setIsReadyMove(bool value) { IsReadyMove = value; }
    bool getIsHuoQiu() const { return IsHuoQiu; }
    void setIsHuoQiu(bool value) { IsHuoQiu = value; }
    bool getIsZhaDan() const { return IsZhaDan; }
    void setIsZhaDan(bool value) { IsZhaDan = value; }
    bool getIsCaiQiu() const { return IsCaiQiu; }
    void setIsCaiQiu(bool value) { IsCaiQiu = value; }
    bool getIsShanDianRemoving() const { return IsShanDianRemoving; }
    void setIsShanDianRemoving(bool value) { IsShanDianRemoving = value; }
    int getIRemoveIndex() const { return IRemoveIndex; }
    void setIRemoveIndex(int value) { IRemoveIndex = value; }
    bool getIsWaitRemove() const { return IsWaitRemove; }
    void setIsWaitRemove(bool value) {
        IsWaitRemove = value;
        markLeaving();
    }
    bool getIsHuoQiuMoving() const { return IsHuoQiuMoving; }
    void setIsHuoQiuMoving(bool value) { IsHuoQiuMoving = value; }
    bool getIsNeedRemove() const { return IsNeedRemove; }
    void setIsNeedRemove(bool value) { IsNeedRemove = value; }
    bool getIsReadyShow() const { return IsReadyShow; }
    void setIsReadyShow(bool value) { IsReadyShow = value; }
    bool getIsSkill() const { return IsSkill; }
    void setIsSkill(bool value) { IsSkill = value; }
    bool getIsSkip() const { return IsSkip; }
    void setIsSkip(bool value) { IsSkip = value; }
    bool getIsRemoveBack() const { return IsRemoveBack; }
    void setIsRemoveBack(bool value) { IsRemoveBack = value; }
    int getNum() const { return Num; }
    void setNum(int value) { Num = value; }
    bool getIsShootBubble() const { return IsShootBubble; }
    void setIsShootBubble(bool value) { IsShootBubble = value; }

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
    // The body createBody makes, at `point`, in `world` (the board's, or a copy of it).
    b2Body* makeBody(b2World& world, const engine::Vec2& point) const;
    void addJoint(const engine::Vec2& point);
    // The four springs a bubble at `point` hangs on from `anchor`.
    static void hangOnSprings(b2World& world, b2Body& anchor, b2Body& body, const engine::Vec2& point);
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
    // While the bubble leaves with its body still in the world (waiting out its removal
    // delay, or a lightning bubble's removal playing): how many more physics steps of `dt`
    // the body takes part in, counting from the next frame; -1 when it is not leaving.
    int stepsWithBody(float dt) const;

    // True when the bubble covers its neighbour cells (aim line, lowest-bubble search).
    bool coversNeighbours() const { return m_KindData.animCount > 0 || traitsOf(m_KindData.category).coversNeighbours; }
    BubbleCategory category() const { return m_KindData.category; }
    // The kind's colour text as a decimal number: leading blanks, a sign, digits; 0 without any.
    int colourNumber() const;

    bool m_BoardBody = false;

private:
    // Kept where they always were: the contact callbacks read them for every touching pair
    // during the step, next to the node's own fields.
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

public:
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
    // Tell the board's scrolling that this bubble's sleep, show or body, or its picture,
    // changed (its row is looked at again).
    void markStates();
    void markPictures();
    // Tell the board whether this bubble is on its way out (it no longer holds others up).
    void markLeaving();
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
