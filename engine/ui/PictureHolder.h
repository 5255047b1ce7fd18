#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace engine::ui {

// A widget's picture: a sprite child stretched over the widget's box.
class PictureHolder {
public:
    // Replaces the picture; an empty or missing path leaves none. Returns the picture's size
    // (zero without one).
    Size load(Node* owner, const std::string& path, int z = 0);
    void fit(const Size& box);
    void setVisible(bool visible);
    Sprite* sprite() const { return m_sprite; }
    const std::string& path() const { return m_path; }

private:
    Sprite* m_sprite = nullptr;
    std::string m_path;
};

}  // namespace engine::ui
