/*
 * Searches a node tree for the first widget that passes a test, parents before their children; the
 * public searches differ only in the test they hand to seek.
 */
#include "engine/ui/Helper.h"

namespace engine::ui {

namespace {

template <typename Match>
Widget* seek(Node* node, const Match& match) {
    if (!node) return nullptr;
    // A node that is not a widget fails the cast, but its children are still searched.
    if (auto* w = dynamic_cast<Widget*>(node); w && match(w)) return w;
    for (Node* child : node->getChildren()) {
        if (Widget* found = seek(child, match)) return found;
    }
    return nullptr;
}

}  // namespace

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    return seek(root, [&](Widget* w) { return w->getName() == name; });
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    return seek(root, [&](Widget* w) { return w->getTag() == tag; });
}

}  // namespace engine::ui
