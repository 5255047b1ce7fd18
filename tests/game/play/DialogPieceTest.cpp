/*
 * Checks how a dialog's buttons and callbacks behave by driving a DialogPiece against real
 * widgets. The fixture puts a button in the running scene, the test sends it touch events or a
 * closing action, and tick() advances the frames so that the scale actions can play. Assertions
 * therefore come after enough ticks for the action under test to end, or deliberately before that.
 * The last tests need no button: they look at callback lifetime, the dim layer and reference
 * counts.
 */
#include <gtest/gtest.h>

#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ActionManagerEx.h"
#include "game/play/PropDialogsSandbox.h"
#include "play/DialogPiece.h"

using engine::ui::TouchEventType;

namespace {

class DialogPieceTest : public DialogSandbox {
protected:
    engine::ui::Widget* button(float rest = 1.0f) {
        engine::ui::Widget* widget = engine::ui::Widget::create();
        widget->setScale(rest);
        scene()->addChild(widget);
        return widget;
    }
};

struct PressCase {
    bool growOnRelease;
    TouchEventType type;
    float rest;
    float expected;
};

TEST_F(DialogPieceTest, PressShrinksAndCancelOrReleaseGrowsBackAsTheDialogChose) {
    const PressCase cases[] = {
        {true, TouchEventType::BEGAN, 1.0f, 0.8f},      {true, TouchEventType::ENDED, 1.0f, 1.0f},
        {true, TouchEventType::CANCELED, 1.0f, 1.0f},   {false, TouchEventType::ENDED, 1.0f, 0.8f},
        {false, TouchEventType::CANCELED, 1.0f, 1.0f},  {true, TouchEventType::BEGAN, 0.75f, 0.6f},
        {false, TouchEventType::MOVED, 1.0f, 0.8f},
    };
    // Each row gets its own piece and button, so no scale or running action carries over. The
    // expected value is relative to the rest scale: 0.75 at rest shrinks to 0.75 * 0.8 = 0.6.
    for (const PressCase& c : cases) {
        DialogPiece piece({0.03f, DialogPiece::kPressedScale, c.growOnRelease});
        engine::ui::Widget* widget = button(c.rest);
        piece.scaleAction(TouchEventType::BEGAN, widget, c.rest);
        tick(5);
        // BEGAN rows stop at the first press and check the shrunk size. The other rows follow the
        // press with their own event, and MOVED must leave the button at 0.8.
        if (c.type != TouchEventType::BEGAN) piece.scaleAction(c.type, widget, c.rest);
        tick(5);
        EXPECT_FLOAT_EQ(widget->getScale(), c.expected) << c.growOnRelease << " " << static_cast<int>(c.type);
    }
}

TEST_F(DialogPieceTest, AButtonWithItsOwnPressedScaleKeepsIt) {
    DialogPiece piece({0.1f});
    engine::ui::Widget* widget = button(0.75f);
    // The fourth argument is a final scale, not a factor: the button ends at 0.55, not at 0.75 *
    // 0.55.
    piece.scaleAction(TouchEventType::BEGAN, widget, 0.75f, 0.55f);
    tick(10);
    EXPECT_FLOAT_EQ(widget->getScale(), 0.55f);
}

TEST_F(DialogPieceTest, GrowThenRunsTheActionOnceTheButtonIsBack) {
    DialogPiece piece({0.1f, DialogPiece::kPressedScale, false});
    engine::ui::Widget* widget = button();
    piece.scaleAction(TouchEventType::BEGAN, widget);
    tick(10);
    int ran = 0;
    float scaleWhenRun = 0.0f;
    // growOnRelease is false here, so the growth back to 1.0 comes from growThen itself.
    piece.growThen(widget, [&] {
        ++ran;
        scaleWhenRun = widget->getScale();
    });
    tick(2);
    EXPECT_EQ(ran, 0) << "not before the button has grown back";
    tick(10);
    EXPECT_EQ(ran, 1);
    EXPECT_FLOAT_EQ(scaleWhenRun, 1.0f);
}

TEST_F(DialogPieceTest, CallbacksOfAGoneDialogDoNothingAndTheLockIsItsOwn) {
    int ran = 0;
    // Declared outside the block so that the wrapped callback outlives the piece.
    std::function<void()> late;
    {
        DialogPiece piece({0.03f});
        late = piece.whileAlive([&ran] { ++ran; });
        late();
        EXPECT_FALSE(piece.isLocked());
        piece.lock();
        EXPECT_TRUE(piece.isLocked());
        piece.unlock();
        EXPECT_FALSE(piece.isLocked());
    }
    // The piece is destroyed by now, so this call must be skipped and the count stays at 1 from
    // the earlier call.
    late();
    EXPECT_EQ(ran, 1);
}

TEST_F(DialogPieceTest, TheDimLayerIsBlackAtTheDialogsOpacityUnderWhatComesNext) {
    engine::Layer* dialog = engine::Layer::create();
    engine::LayerColor* dim = DialogPiece::addDim(dialog);
    engine::LayerColor* light = DialogPiece::addDim(dialog, 50);
    ASSERT_EQ(dialog->getChildren().size(), 2u);
    EXPECT_EQ(dialog->getChildren()[0], dim);
    EXPECT_EQ(dim->getOpacity(), DialogPiece::kDimOpacity);
    EXPECT_EQ(light->getOpacity(), 50);
    EXPECT_EQ(dim->getColor().r + dim->getColor().g + dim->getColor().b, 0);
}

}  // namespace

namespace {

// A closing call handed to a UI action is held until the action ends, and no longer: one
// whose action is dropped before its end (the dialog's layout gone, the actions released)
// must not stay held for ever.
TEST_F(DialogPieceTest, ARetainedCallIsLetGoOnceItsActionEndsOrIsDropped) {
    for (bool dropped : {false, true}) {
        int ran = 0;
        engine::CallFunc* call = engine::CallFunc::create([&ran] { ++ran; });
        call->retain();
        DialogPiece::playRetained("no_such_layout.ExportJson", "Remove", call);
        // create() and the retain above account for two references; anything beyond them is held
        // for the UI action.
        EXPECT_GT(call->getReferenceCount(), 2u);
        // Dropped before any tick, so the call never runs, yet its reference must still be given
        // back.
        if (dropped) engine::ui::ActionManagerEx::getInstance()->releaseActions();
        tick(3);
        EXPECT_EQ(ran, dropped ? 0 : 1);
        tick(1);  // the end frame's autorelease pool
        // Only the test's own retain is left, which also kept the object valid for this read.
        EXPECT_EQ(call->getReferenceCount(), 1u) << (dropped ? "dropped" : "ended");
        call->release();
    }
}

}  // namespace
