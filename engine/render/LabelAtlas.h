#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// Text drawn from a strip of fixed-size glyph cells. Glyph index = code − startChar, cells
// read left to right, wrapping to the next row of the picture. A character outside the map
// draws nothing but keeps its cell. Content size = characters × itemWidth by itemHeight.
// Anchor (0, 0).
class LabelAtlas : public Node {
public:
    // Null when the character map is missing or the cell size is not positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startChar);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startChar);
    ~LabelAtlas() override;

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    Texture2D* getTexture() const { return m_texture; }
    // The cell of a character in the picture (pixels, top-left origin); false when the
    // character has no glyph.
    bool glyphRect(unsigned char code, Rect& out) const;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, float opacity) override;

private:
    void updateContentSize();

    std::string m_text;
    Texture2D* m_texture = nullptr;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    int m_startChar = 0;
};

}  // namespace engine
