/*
 * Shows one picture through a sprite child, and passes each size the widget is given on to that
 * sprite.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

ImageView* ImageView::create() { return createWithInit<ImageView>(); }

ImageView* ImageView::create(const std::string& path) {
    ImageView* view = create();
    if (view) view->loadTexture(path);
    return view;
}

bool ImageView::loadTexture(const std::string& path) {
    Size size = m_picture.load(this, path);
    if (!m_picture.sprite()) return false;
    // Goes through the override below, which also centres and scales the new sprite.
    setContentSize(size);
    return true;
}

void ImageView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    m_picture.fit(size);
}

}  // namespace engine::ui
