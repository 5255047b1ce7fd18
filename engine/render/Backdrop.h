#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class ScreenShape;
class Texture2D;

// A full-screen picture that covers the whole visible frame without stretching: one copy,
// scaled uniformly to cover the play area, sits centred on it; where the frame is wider
// (tablets, landscape windows) mirrored and slightly darker copies fill both sides, so the
// edges meet and the design column still reads as the stage.
class Backdrop : public Node {
public:
    static constexpr int kSideShade = 170;

    // Null when the picture is missing.
    static Backdrop* create(const std::string& assetPath, const ScreenShape& shape);
    bool init(const std::string& assetPath, const ScreenShape& shape);

    // The copies the frame needed (1 when the frame is the column).
    int tileCount() const { return static_cast<int>(getChildrenCount()); }
    // Laid out again to cover the larger area, centred on the same column.
    void coverArea(const Rect& area, const Rect& laidOutFor) override;

private:
    // The picture scaled to cover the column and the area's height, centred on the column,
    // with copies out to the area's sides.
    void layOut(const Rect& column, const Rect& area);

    Texture2D* m_texture = nullptr;
    Rect m_column;
};

}  // namespace engine
