#pragma once

#include <string>
#include <vector>

#include "board/BoardUnits.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}
class MapLayer;
class Papaw;

// The dotted aim line: up to 19 dots, 50 points apart, from the loaded bubble towards the
// finger, crawling forward 2 points a frame and mirrored at the side walls. The dots are
// children of the board so that they share its frame.
class spotContainer : public engine::Node {
  public:
    static constexpr int kDotCount = 21;
    static constexpr float kDotStep = 50.0f;
    static constexpr float kRightWall = 702.0f;
    static constexpr float kLeftWall = 18.0f;
    static constexpr float kFieldWidth = units::kDesignWidth;
    static constexpr int kPhaseStep = 2;
    static constexpr int kPhaseMax = 50;
    static constexpr int kDotZ = 4998;

    static spotContainer* create();
    bool init() override;
    // The dots of every bubble kind and the boosters' dot (a kind may have none).
    static std::vector<std::string> pictures();

    virtual engine::Vec2 getBallPoint() const { return BallPoint; }
    virtual void setBallPoint(const engine::Vec2& point) { BallPoint = point; }
    virtual engine::Vec2 getCuePoint() const { return CuePoint; }
    virtual void setCuePoint(const engine::Vec2& point) { CuePoint = point; }
    virtual bool getDrawing() const { return Drawing; }
    virtual void setDrawing(bool drawing) { Drawing = drawing; }

    // Keeps the board and makes the 21 red dots on it.
    void SetMapLayer(MapLayer* board);
    // New dots in the colour of the loaded bubble (red for the boosters); hides the line.
    void changeColor(Papaw* bubble);
    // The per-frame update: places, shows and hides the dots.
    void upLine();
    // Where dot i sits with the crawl included, mirrored once at each wall.
    engine::Vec2 getLinePos(int i) const;

    const std::vector<engine::Sprite*>& dots() const { return m_Dots; }
    int getPhase() const { return m_Phase; }
    engine::Vec2 getLastCue() const { return m_LastCue; }

    engine::Vec2 BallPoint;
    engine::Vec2 CuePoint;
    bool Drawing = false;
    std::vector<engine::Sprite*> m_Dots;
    int m_LastDot = kDotCount - 1;
    MapLayer* m_MapLayer = nullptr;
    engine::Vec2 m_LastCue;
    int m_Phase = 0;

  private:
    void makeDots(const char* picture);
    void removeDots();
    // Hides dots from..20; `from` below 0 counts as 0.
    void hideFrom(int from);
    void hideAll();
    float aimAngle() const;
    // Shows dot i at its crawl position when (x, y) is free; returns whether it was.
    bool placeIfFree(int i, float x, float y);
    bool isFree(float x, float y) const;
    float topLimit() const;
};
