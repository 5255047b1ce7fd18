/*
 * Drives a TouchDispatcher or KeypadDispatcher directly, with delegates built on the stack and no
 * director or scene. The delegates append "name action" lines to a log the test owns, so one
 * comparison checks who was called, in what order, and who was left out. For touches the answer to
 * the began phase decides everything: a claimer goes on to get the moved and ended phases, and a
 * claimer registered as swallowing keeps the touch from those behind it. For keys the newest
 * delegate is asked first and may take the key, pass it on or block it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"

using namespace engine;

namespace {

// A delegate whose answer to began is fixed by claims. The log is borrowed and shared between
// handlers, so it must outlive them.
struct Handler : TouchDelegate {
    std::string name;
    bool claims;
    std::vector<std::string>* log;
    std::function<void()> onBegan;
    Handler(std::string n, bool c, std::vector<std::string>* l) : name(std::move(n)), claims(c), log(l) {}
    bool ccTouchBegan(Touch*, Event*) override {
        log->push_back(name + " began");
        // Runs after the log line, so a hook that changes registrations still leaves its own
        // "began" first. An empty std::function throws when called, hence the test.
        if (onBegan) onBegan();
        return claims;
    }
    void ccTouchMoved(Touch*, Event*) override { log->push_back(name + " moved"); }
    void ccTouchEnded(Touch*, Event*) override { log->push_back(name + " ended"); }
    void ccTouchCancelled(Touch*, Event*) override { log->push_back(name + " cancelled"); }
};

using Phase = TouchDispatcher::Phase;

// Sends one whole touch of finger 0. A handler that claims it and is not shut out logs three
// lines.
void tap(TouchDispatcher& d) {
    d.handleTouch(Phase::Began, 0, Vec2(10, 10));
    d.handleTouch(Phase::Moved, 0, Vec2(12, 10));
    d.handleTouch(Phase::Ended, 0, Vec2(12, 10));
}

}  // namespace

TEST(TouchDispatchTest, LowerPriorityFirstAndSwallowStopsTheRest) {
    std::vector<std::string> log;
    TouchDispatcher d;
    Handler board("board", true, &log), dialog("dialog", true, &log), menu("menu", true, &log);
    // Registered in neither rising nor falling priority, so the result cannot come from
    // registration order. The dialog at -1280 is asked first, claims and swallows, and so neither
    // the board at 0 nor the menu at 20 logs even a began.
    d.addTargetedDelegate(&board, 0, true);
    d.addTargetedDelegate(&menu, 20, false);
    d.addTargetedDelegate(&dialog, -1280, true);
    tap(d);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog began", "dialog moved", "dialog ended"}));
}

TEST(TouchDispatchTest, NonSwallowingClaimersShareTheTouch) {
    std::vector<std::string> log;
    TouchDispatcher d;
    Handler table("table", true, &log), row("row", true, &log), passer("passer", false, &log);
    // Priorities 5, 10 and 20 are served in that order although they are added in reverse. The
    // table claims without swallowing, so the row is asked too, and both then get each later phase
    // in the same order.
    d.addTargetedDelegate(&row, 20, false);
    d.addTargetedDelegate(&table, 10, false);
    d.addTargetedDelegate(&passer, 5, true);  // swallows, but claims nothing
    tap(d);
    EXPECT_EQ(log, (std::vector<std::string>{"passer began", "table began", "row began", "table moved",
                                             "row moved", "table ended", "row ended"}));
}

// Priority cannot separate the two at -1, so registration order decides: the newer one is asked
// first and swallows the touch.
TEST(TouchDispatchTest, EqualPrioritiesServeTheLaterRegisteredFirst) {
    std::vector<std::string> log;
    TouchDispatcher d;
    Handler under("under", true, &log), over("over", true, &log);
    d.addTargetedDelegate(&under, -1, true);
    d.addTargetedDelegate(&over, -1, true);
    d.handleTouch(Phase::Began, 0, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"over began"}));
}

TEST(TouchDispatchTest, HandlerRemovedDuringDispatchGetsNothingMore) {
    std::vector<std::string> log;
    TouchDispatcher d;
    Handler a("a", true, &log), b("b", true, &log);
    d.addTargetedDelegate(&a, 0, false);
    d.addTargetedDelegate(&b, 1, false);
    // The handler at 0 is served before the one at 1, so this removal happens while began is being
    // dispatched and before b has its turn. b must not be called from a list taken before the
    // removal.
    a.onBegan = [&] { d.removeDelegate(&b); };
    tap(d);
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "a moved", "a ended"}));
    d.removeDelegate(&b);  // harmless when not registered
}

TEST(TouchDispatchTest, UnclaimedTouchHasNoLaterPhases) {
    std::vector<std::string> log;
    TouchDispatcher d;
    Handler a("a", false, &log);
    d.addTargetedDelegate(&a, 0, true);
    tap(d);
    d.handleTouch(Phase::Cancelled, 3, Vec2());  // unknown finger
    EXPECT_EQ(log, (std::vector<std::string>{"a began"}));
}

namespace {
// A delegate with two separate switches: handles answers for both the back and menu keys, playKeys
// for the others. A play key it passes on leaves no line in the log.
struct KeyLayer : KeypadDelegate {
    std::string name;
    bool handles;
    std::vector<std::string>* log;
    KeyLayer(std::string n, bool h, std::vector<std::string>* l) : name(std::move(n)), handles(h), log(l) {}
    bool handlesKeyBack() const override { return handles; }
    bool handlesKeyMenu() const override { return handles; }
    void keyBackClicked() override { log->push_back(name + " back"); }
    void keyMenuClicked() override { log->push_back(name + " menu"); }
    bool playKeys = false;
    bool keyPressed(KeypadKey key) override {
        if (playKeys) log->push_back(name + " " + KeypadDispatcher::keyName(key));
        return playKeys;
    }
};
}  // namespace

// The keyboard's play keys reach the game screen unless a screen that takes the back key
// (a dialog above it) is newer; names read back as the keys they name.
TEST(KeypadDispatchTest, PlayKeysStopAtTheFirstScreenThatTakesTheBackKey) {
    std::vector<std::string> log;
    KeypadDispatcher d;
    KeyLayer game("game", true, &log), effects("effects", false, &log), dialog("dialog", true, &log);
    game.playKeys = true;
    d.addDelegate(&game);
    d.addDelegate(&effects);
    // The effects layer is newer but neither plays keys nor takes back, so the key goes on to the
    // game, which logs it under the name "left".
    EXPECT_TRUE(d.dispatchKey(KeypadDispatcher::Key::AimLeft));
    d.addDelegate(&dialog);
    // The dialog does not play Shoot, yet it takes the back key and so ends the search. False here
    // means that no delegate used the key, even though the game below would have.
    EXPECT_FALSE(d.dispatchKey(KeypadDispatcher::Key::Shoot));
    EXPECT_EQ(log, (std::vector<std::string>{"game left"}));
    for (auto key : {KeypadKey::Back, KeypadKey::Menu, KeypadKey::AimLeft, KeypadKey::AimRight, KeypadKey::Shoot,
                     KeypadKey::Swap}) {
        // Starts as a fixed key so that, for the five others, the comparison proves that keyNamed
        // wrote its result.
        KeypadKey back = KeypadKey::Back;
        EXPECT_TRUE(KeypadDispatcher::keyNamed(KeypadDispatcher::keyName(key), back));
        EXPECT_EQ(back, key);
    }
    KeypadKey unknown;
    EXPECT_FALSE(KeypadDispatcher::keyNamed("jump", unknown));
}

TEST(KeypadDispatchTest, NewestHandlerTakesTheKeyAndPassersPassItOn) {
    std::vector<std::string> log;
    KeypadDispatcher d;
    KeyLayer mainScene("main", true, &log), levelMap("map", false, &log), popup("popup", true, &log);
    d.addDelegate(&mainScene);
    d.addDelegate(&levelMap);
    // The map is newer than the main scene but does not handle back, so the key falls through to
    // the main scene.
    EXPECT_TRUE(d.dispatchKey(KeypadDispatcher::Key::Back));
    d.addDelegate(&popup);
    d.dispatchKey(KeypadDispatcher::Key::Menu);
    d.removeDelegate(&popup);
    d.removeDelegate(&mainScene);
    // Only the map is left, and it passes: a key nobody takes returns false and logs nothing.
    EXPECT_FALSE(d.dispatchKey(KeypadDispatcher::Key::Back));
    EXPECT_EQ(log, (std::vector<std::string>{"main back", "popup menu"}));
}

// Beside the play area (landscape sides, tablet margins) a finger does nothing, and a touch
// that began there stays dead for its later phases; a touch that began inside may wander out.
TEST(TouchDispatchTest, TouchesThatBeginOutsideTheTouchAreaAreDropped) {
    std::vector<std::string> log;
    Handler board("board", true, &log);
    TouchDispatcher d;
    d.addTargetedDelegate(&board, 0, true);
    // The area spans x from 100 to 820. The first touch begins at x 50, so its move to 400, well
    // inside, is still dropped. The second begins at 400 and keeps its handler even at x 20.
    d.setTouchArea(Rect(100, 0, 720, 1280));
    d.handleTouch(Phase::Began, 0, Vec2(50, 600));
    d.handleTouch(Phase::Moved, 0, Vec2(400, 600));
    d.handleTouch(Phase::Ended, 0, Vec2(400, 600));
    EXPECT_TRUE(log.empty());
    d.handleTouch(Phase::Began, 0, Vec2(400, 600));
    d.handleTouch(Phase::Moved, 0, Vec2(20, 600));
    d.handleTouch(Phase::Ended, 0, Vec2(20, 600));
    EXPECT_EQ(log, (std::vector<std::string>{"board began", "board moved", "board ended"}));
    log.clear();
    // A default Rect lifts the limit: a touch at (5000, -20) reaches the board again.
    d.setTouchArea(Rect());
    d.handleTouch(Phase::Began, 1, Vec2(5000, -20));
    EXPECT_EQ(log, (std::vector<std::string>{"board began"}));
}
