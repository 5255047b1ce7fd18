#pragma once

#include "engine/ui/PictureHolder.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A picture. Loading sets the widget's size to the picture's; a later size stretches it.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& path);
    // False when the picture is missing (the old one is gone, the size kept).
    bool loadTexture(const std::string& path);
    const std::string& getTexturePath() const { return m_picture.path(); }
    void setContentSize(const Size& size) override;

private:
    PictureHolder m_picture;
};

}  // namespace engine::ui
