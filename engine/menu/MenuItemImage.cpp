/*
 * Turns picture paths into sprites and hands them to the inherited initWithImages; the create
 * without a disabled picture passes an empty path for it.
 */
#include "engine/menu/MenuItemImage.h"

#include "engine/render/Sprite.h"

namespace engine {

namespace {
Node* optionalSprite(const std::string& path) { return path.empty() ? nullptr : Sprite::create(path); }
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback) {
    return create(normalImage, selectedImage, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
    Sprite* normal = Sprite::create(normalImage);
    // Checked before the item is allocated, because initWithImages accepts a null normal image and
    // would build an item of empty size.
    if (!normal) return nullptr;
    auto* item = new MenuItemImage();
    if (!item->initWithImages(normal, optionalSprite(selectedImage), optionalSprite(disabledImage), callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

}  // namespace engine
