/*
 * Keeps a panel's background settings; the setters only store them, and draw reads them each time
 * it runs, so a change shows at the next draw.
 */
#pragma once

#include "engine/ui/Widget.h"

namespace engine::ui {

// A panel: a box that holds widgets, with a solid background or none. Anchor (0, 0).
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { m_backgroundType = type; }
    BackGroundColorType getBackGroundColorType() const { return m_backgroundType; }
    void setBackGroundColor(const Color3B& color) { m_backgroundColor = color; }
    const Color3B& getBackGroundColor() const { return m_backgroundColor; }
    // From 0 to 255; draw multiplies it by the opacity it is passed.
    void setBackGroundColorOpacity(unsigned char opacity) { m_backgroundOpacity = opacity; }
    unsigned char getBackGroundColorOpacity() const { return m_backgroundOpacity; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, float opacity) override;

private:
    // With NONE draw returns early, so a colour or opacity has no visible effect until the type is
    // SOLID.
    BackGroundColorType m_backgroundType = BackGroundColorType::NONE;
    Color3B m_backgroundColor{255, 255, 255};
    unsigned char m_backgroundOpacity = 255;
};

}  // namespace engine::ui
