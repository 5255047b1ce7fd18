#pragma once

#include <box2d/box2d.h>

#include "engine/scene/Node.h"

class MapLayer;
class MoveLayerUtility;

// Places the level, decides when the field scrolls and keeps the board offset.
class MoveLayer : public engine::Node {
public:
    static constexpr float kSpeed = 0.1f;
    // The opening scroll runs at three times the play speed; a finger held on the board
    // during it multiplies that by kTouchBoost, and lifting it gives the opening speed back.
    static constexpr float kOpeningFactor = 3.0f;
    static constexpr float kTouchBoost = 5.5f;
    // An opening longer than this many frames shows the "Hold to hurry" hint.
    static constexpr int kLongOpeningFrames = 150;
    static constexpr int kHintTag = 7301;
    // With the lowest row at 20, rows 0 to 7 sleep without bodies and row 8 is the first awake.
    static constexpr int kHiddenRowsAbove = 12;

    static MoveLayer* create(MapLayer* board);
    bool Init(MapLayer* board);

    void initBackgroundPos();
    void update(float dt) override;
    void upBackground();
    void initEnd();

    // A finger on the board goes down or is lifted (touch 0).
    void touchDown();
    void touchLifted();

    // The band's edges for a visible size, in points.
    static int upLimitFor(float visibleWidth, float visibleHeight);
    static int downLimitFor(float visibleWidth, float visibleHeight);
    // The board offset the anchor body at its place gives (the board's and the preview's copy).
    static float offsetForAnchor(const b2Body& anchor);

    bool m_Scrolling = false;
    bool m_GoingUp = false;
    bool m_GoingDown = false;
    int m_LowestRow = 0;
    float m_Speed = kSpeed;
    b2World* m_World = nullptr;
    b2Body* m_AnchorBody = nullptr;
    MapLayer* m_Board = nullptr;
    MoveLayerUtility* m_Utility = nullptr;
    float m_LowestY = 0.0f;
    bool m_Opened = false;
    int m_DownLimit = 0;
    int m_UpLimit = 0;

private:
    class OwnField;
    bool init() override { return false; }
    void placeLevel();
    bool removalPending() const;
    void endOpening();
    void updateBoardOffset();
    void placeTiles();
    void showHurryHint();
    void setHintShown(bool shown);
};
