#pragma once

#include <functional>
#include <memory>

#include "engine/ui/Widget.h"

namespace engine {
class CallFunc;
class LayerColor;
class Node;
}  // namespace engine

// What every dialog of the game shares: the black colour layer over the window under its
// layout, buttons that shrink while pressed and grow back before their action, the touch
// lock that blocks further presses until an action is done, and the layout's UI actions
// ("Add" on entry, "Remove" on the way out) whose end callbacks run only while the dialog
// lives. A dialog keeps one as a member, so the piece dies with it.
class DialogPiece {
public:
    static constexpr unsigned char kDimOpacity = 200;
    static constexpr float kPressedScale = 0.8f;

    // How a dialog's buttons answer a press.
    struct Press {
        float seconds = 0.03f;
        float pressedScale = kPressedScale;
        // False: a release does not scale here, the dialog grows the button back itself
        // (`growThen`) before its action.
        bool growOnRelease = true;
    };

    explicit DialogPiece(Press press);
    DialogPiece(const DialogPiece&) = delete;
    DialogPiece& operator=(const DialogPiece&) = delete;

    // Adds the dim layer to `dialog` (below what the dialog adds after it) and returns it.
    static engine::LayerColor* addDim(engine::Node* dialog, unsigned char opacity = kDimOpacity);

    // The press feedback for `widget`, whose resting scale is `rest`: shrinks to
    // rest × pressedScale on a press, grows back on a cancel (and on a release, when set).
    void scaleAction(engine::ui::TouchEventType type, engine::ui::Widget* widget, float rest = 1.0f) const;
    // The same for a button with its own pressed scale.
    void scaleAction(engine::ui::TouchEventType type, engine::ui::Widget* widget, float rest, float pressed) const;
    // Grows `button` back to `rest`, then runs `action`.
    void growThen(engine::ui::Widget* button, std::function<void()> action, float rest = 1.0f) const;

    bool isLocked() const { return m_Locked; }
    void lock() { m_Locked = true; }
    void unlock() { m_Locked = false; }

    // Plays UI action `name` of the layout's action file; `then` runs at its end only while
    // this piece (and so its dialog) still exists.
    void playAction(const char* file, const char* name, std::function<void()> then = nullptr) const;
    // The same with a retained call action as the end callback: it runs even after the
    // dialog is gone, for the dialogs whose closing outlives them.
    static void playRetained(const char* file, const char* name, engine::CallFunc* callback);
    // `fn` wrapped to do nothing once this piece (and so its dialog) is gone.
    std::function<void()> whileAlive(std::function<void()> fn) const;

private:
    Press m_Press;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    bool m_Locked = false;
};
