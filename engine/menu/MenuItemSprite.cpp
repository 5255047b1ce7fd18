/*
 * Keeps up to three child image nodes and picks the one to show from the enabled and selected
 * flags of the base item. The image setters swap children through replaceImage. The state
 * overrides call the base first, so that updateImagesVisibility sees the new flags.
 */
#include "engine/menu/MenuItemSprite.h"

#include "engine/render/Autoreleased.h"

namespace engine {

namespace {
constexpr int kNormalZ = 0;
constexpr int kSelectedZ = 1;
constexpr int kDisabledZ = 2;
}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, const Callback& callback) {
    return create(normalImage, selectedImage, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       const Callback& callback) {
    return makeAutoreleased<MenuItemSprite>(
        [&](MenuItemSprite* m) { return m->initWithImages(normalImage, selectedImage, disabledImage, callback); });
}

bool MenuItemSprite::initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                    const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int zOrder) {
    // Without this return, setting the same node again would remove it, with cleanup, and then go
    // on using it.
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image, zOrder);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(m_normal, image, kNormalZ);
    // Runs even when the node is the same as before, so setting it again picks up a changed size.
    // Null gives an empty size.
    setContentSize(image ? image->getContentSize() : Size());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(m_selectedImage, image, kSelectedZ); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(m_disabled, image, kDisabledZ); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Exactly one image shows; a missing selected or disabled image falls back to the normal one.
    Node* shown = m_normal;
    // Disabled goes before selected: an item that is both shows m_disabled, or m_normal when there
    // is none, but not m_selectedImage.
    if (!m_enabled && m_disabled) {
        shown = m_disabled;
    } else if (m_enabled && m_selected && m_selectedImage) {
        shown = m_selectedImage;
    }
    // With no normal image, shown can be null, and then the images that exist are all hidden.
    for (Node* image : {m_normal, m_selectedImage, m_disabled}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace engine
