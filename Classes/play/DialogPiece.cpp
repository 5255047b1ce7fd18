/*
 * Carries the press feedback, touch lock and layout actions that the dialogs share. A dialog
 * passes its touch events to scaleAction and sets the lock itself, as nothing here consults it.
 * End callbacks come in two kinds: those wrapped by whileAlive fall silent with the piece, while
 * retained ones run regardless.
 */
#include "play/DialogPiece.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ActionManagerEx.h"

using engine::ui::TouchEventType;

DialogPiece::DialogPiece(Press press) : m_Press(press) {}

engine::LayerColor* DialogPiece::addDim(engine::Node* dialog, unsigned char opacity) {
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, opacity));
    dialog->addChild(dim);
    return dim;
}

// With the default factor of 0.8, a widget resting at 0.75 shrinks to 0.6.
void DialogPiece::scaleAction(TouchEventType type, engine::ui::Widget* widget, float rest) const {
    scaleAction(type, widget, rest, rest * m_Press.pressedScale);
}

void DialogPiece::scaleAction(TouchEventType type, engine::ui::Widget* widget, float rest, float pressed) const {
    if (type == TouchEventType::BEGAN) {
        widget->runAction(engine::ScaleTo::create(m_Press.seconds, pressed));
    } else if (type == TouchEventType::CANCELED || (type == TouchEventType::ENDED && m_Press.growOnRelease)) {
        widget->runAction(engine::ScaleTo::create(m_Press.seconds, rest));
    }
}

// The action hangs on the button's own sequence and does not check whether the piece is alive; it
// is lost if that sequence is stopped.
void DialogPiece::growThen(engine::ui::Widget* button, std::function<void()> action, float rest) const {
    button->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(m_Press.seconds, rest),
         engine::CallFuncN::create([action = std::move(action)](engine::Node*) { action(); })}));
}

void DialogPiece::playAction(const char* file, const char* name, std::function<void()> then) const {
    if (!then) {
        engine::ui::ActionManagerEx::getInstance()->playActionByName(file, name);
        return;
    }
    engine::ui::ActionManagerEx::getInstance()->playActionByName(file, name, whileAlive(std::move(then)));
}

std::function<void()> DialogPiece::whileAlive(std::function<void()> fn) const {
    // A weak pointer is captured instead of this, so the wrapper can be called after the piece is
    // destroyed; m_Alive expires with it.
    std::weak_ptr<bool> alive = m_Alive;
    return [alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    };
}

void DialogPiece::playRetained(const char* file, const char* name, engine::CallFunc* callback) {
    // Without a callback the UI action itself is not played either.
    if (!callback) return;
    // Held by the end callback itself, so an action stopped or dropped before its end lets
    // go of it too.
    engine::ui::ActionManagerEx::getInstance()->playActionByName(
        file, name, [held = engine::RefPtr<engine::CallFunc>(callback)] { held->update(1.0f); });
}
