/*
 * Declares a scene node that keeps a grid position, the data looked up for its record and the
 * armature that shows it.
 */
#pragma once

#include "data/DownPapawData.h"
#include "data/GuankaData.h"
#include "engine/scene/Node.h"

namespace engine {
class Armature;
}
class MapLayer;

// A tile lying under a board cell (the "collect tiles" goal).
class PapawDown : public engine::Node {
public:
    static constexpr int kArmatureTag = 1;

    static PapawDown* create(const DOWNDATA& record, MapLayer* board);

    virtual bool init(const DOWNDATA& record, MapLayer* board);
    virtual void setRowColIndex(int row, int column);
    virtual int getRowIndex() const { return RowIndex; }
    virtual void setRowIndex(int row) { RowIndex = row; }
    virtual int getColIndex() const { return ColIndex; }
    virtual void setColIndex(int column) { ColIndex = column; }

    // "fx_star_Hit", then back to "fx_star_Static".
    void playHit();

    // Both stay -1 until a setter places the tile; init does not read a position from the record.
    int RowIndex = -1;
    int ColIndex = -1;
    Down_Ddata m_DownData;
    engine::Armature* m_Armature = nullptr;
    MapLayer* m_MapLayer = nullptr;

private:
    // Always fails, so a tile is set up through the overload taking a record.
    bool init() override { return false; }
};
