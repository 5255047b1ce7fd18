/*
 * Draws text by cutting one fixed-size cell per byte out of a shared character map picture.
 * Initialisation takes the texture from TextureCache and stores the cell size, which setString
 * needs to compute the content size. At draw time glyphRect finds the cell for each byte, and the
 * destination moves on by one cell width whether or not a glyph was found.
 */
#include "engine/render/LabelAtlas.h"

#include "engine/render/Autoreleased.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startChar) {
    return makeAutoreleased<LabelAtlas>([&](LabelAtlas* label) {
        return label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar);
    });
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startChar) {
    // glyphRect divides by the item width, so a zero must be turned away here.
    if (!Node::init() || itemWidth <= 0 || itemHeight <= 0) return false;
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    if (!texture) return false;
    // The label's own reference, given back in the destructor.
    texture->retain();
    m_texture = texture;
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_startChar = startChar;
    setString(text);
    return true;
}

LabelAtlas::~LabelAtlas() {
    if (m_texture) m_texture->release();
}

void LabelAtlas::setString(const std::string& text) {
    m_text = text;
    updateContentSize();
}

// Counts bytes, not letters: a two-byte UTF-8 character takes two cells.
void LabelAtlas::updateContentSize() {
    setContentSize(Size(static_cast<float>(m_text.size() * m_itemWidth), static_cast<float>(m_itemHeight)));
}

// With a picture 160 pixels wide, cells of 16 x 20 and start character 48, code 65 has index 17
// and 10 cells fit a row: column 7, row 1, so the cell starts at (112, 20).
bool LabelAtlas::glyphRect(unsigned char code, Rect& out) const {
    if (!m_texture) return false;
    const int index = static_cast<int>(code) - m_startChar;
    const int perRow = m_texture->getPixelsWide() / m_itemWidth;
    // A picture narrower than one cell gives perRow 0, which must not reach the division below.
    if (index < 0 || perRow <= 0) return false;
    const int column = index % perRow;
    const int row = index / perRow;
    // A row cut off by the bottom edge of the picture has no glyphs.
    if ((row + 1) * m_itemHeight > m_texture->getPixelsHigh()) return false;
    out = Rect(static_cast<float>(column * m_itemWidth), static_cast<float>(row * m_itemHeight),
               static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
    return true;
}

void LabelAtlas::draw(Renderer* renderer, const AffineTransform& nodeToWorld, float opacity) {
    if (!renderer || !m_texture || opacity <= 0.0f) return;
    const Color3B& c = getColor();
    const Color4B tint(c.r, c.g, c.b, static_cast<unsigned char>(opacity * 255.0f + 0.5f));
    const Size cell(static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
    for (size_t i = 0; i < m_text.size(); ++i) {
        Rect source;
        // The cast keeps bytes above 127 from turning negative where char is signed.
        if (!glyphRect(static_cast<unsigned char>(m_text[i]), source)) continue;
        AffineTransform shift;
        shift.tx = static_cast<float>(i) * cell.width;
        renderer->drawTexture(m_texture, source, nodeToWorld.concat(shift), cell, tint);
    }
}

}  // namespace engine
