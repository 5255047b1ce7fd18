#pragma once

namespace engine {
class Node;
}

// How the pages and dialogs of the main scene say they are done; the main scene answers.
// `code` is the tag of the button that closed the page (or the dialog's own close code).
class UiDelegate {
public:
    virtual ~UiDelegate() = default;
    virtual void removeThisNode(int code, engine::Node* node) = 0;
    virtual void addVideoLoadFailLayer() {}
};
