#pragma once

#include <string>

#include "engine/menu/MenuItemSprite.h"

namespace engine {

// A MenuItemSprite whose images are sprites of the given pictures (asset paths).
class MenuItemImage : public MenuItemSprite {
public:
    // Null when the normal picture is missing; an empty or missing selected or disabled
    // picture leaves that image out.
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback);
};

}  // namespace engine
