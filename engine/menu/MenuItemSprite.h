#pragma once

#include "engine/menu/MenuItem.h"

namespace engine {

// An item shown by image nodes: the normal one, the selected one while pressed (the normal
// one when there is none), the disabled one while disabled (likewise). The images are the
// item's children, placed at its origin with anchor (0, 0); the content size is the normal
// image's.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, const Callback& callback);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                  const Callback& callback);
    bool initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Node*& slot, Node* image, int zOrder);
    void updateImagesVisibility();

    Node* m_normal = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

}  // namespace engine
