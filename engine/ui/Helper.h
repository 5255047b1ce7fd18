#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Helper {
public:
    // The first widget with that name in the tree (the root included), depth first; null
    // when absent.
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    static Widget* seekWidgetByTag(Node* root, int tag);
};

}  // namespace engine::ui
