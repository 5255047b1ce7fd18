#pragma once

#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

// A bar filled from the left by a percentage of its picture.
class LoadingBar : public Widget {
public:
    static LoadingBar* create();
    bool loadTexture(const std::string& path);
    // Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    void setContentSize(const Size& size) override;

private:
    void layout();

    Sprite* m_bar = nullptr;
    int m_percent = 100;
};

}  // namespace engine::ui
