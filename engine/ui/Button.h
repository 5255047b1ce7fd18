#pragma once

#include "engine/ui/PictureHolder.h"
#include "engine/ui/Widget.h"

namespace engine {
class LabelTTF;
}

namespace engine::ui {

// A button with normal, pressed and disabled pictures (a missing one falls back to the
// normal picture) and an optional title. Takes touches by default.
class Button : public Widget {
public:
    static Button* create();
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& name);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    void setContentSize(const Size& size) override;

    // Which look shows: 0 normal, 1 pressed, 2 disabled.
    int getLookIndex() const { return m_look; }

protected:
    void onLookChanged() override;

private:
    void ensureTitle();
    void layout();

    PictureHolder m_pictures[3];
    LabelTTF* m_title = nullptr;
    std::string m_titleFont = "DejaVuSans";
    float m_titleSize = 24.0f;
    int m_look = 0;
};

}  // namespace engine::ui
