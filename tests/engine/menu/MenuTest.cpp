/*
 * Sends world-space touches through the Director's dispatcher to a menu in a running scene and
 * checks which item is selected, which is activated and what state the menu is left in. A touch
 * that begins on a usable item puts the menu into tracking, moves reselect, and the end activates
 * whatever is selected then. Other tests take the menu out of the scene during a touch or a
 * callback, override a phase in a subclass, and check which image a sprite item shows for its
 * state.
 */
#include "engine/menu/Menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"

using namespace engine;
using Phase = TouchDispatcher::Phase;

namespace {

// Two 100 × 50 items side by side, inside a moved and scaled parent, in the running scene.
class MenuTest : public ::testing::Test {
protected:
    // Builds the tree completely before running the scene, so the menu enters with its items and
    // priority already set. The holder maps a menu point to world (100 + 2x, 200 + 2y); a touch at
    // (150, 250) is therefore (25, 25) in the menu, inside the left item.
    void SetUp() override {
        scene = Scene::create();
        Node* holder = Node::create();
        holder->setPosition(100, 200);
        holder->setScale(2.0f);
        scene->addChild(holder);
        left = makeItem("left");
        right = makeItem("right");
        left->setPosition(50, 25);    // covers (0..100, 0..50) in the menu, world (100..300, 200..300)
        right->setPosition(150, 25);  // world (300..500, 200..300)
        menu = Menu::create({left, right});
        menu->setTouchPriority(20);
        holder->addChild(menu);
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // The Director is shared between tests, so its scene is ended first; clearing the pool
        // then lets go of the autoreleased nodes before the next test starts.
        Director::getInstance()->end();
        AutoreleasePool::getInstance()->clear();
    }

    // The callback keeps the bare name pointer and the fixture's this, so the name must outlive
    // the item, as string literals do.
    MenuItem* makeItem(const char* name) {
        MenuItem* item = MenuItem::create([this, name](Ref* sender) {
            activated.push_back(name);
            senders.push_back(sender);
        });
        item->setContentSize(Size(100, 50));
        return item;
    }

    // Uses finger 0 throughout, so successive calls are phases of one touch; x and y are world
    // coordinates.
    void touch(Phase phase, float x, float y) {
        Director::getInstance()->getTouchDispatcher()->handleTouch(phase, 0, Vec2(x, y));
    }

    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItem* left = nullptr;
    MenuItem* right = nullptr;
    std::vector<std::string> activated;
    std::vector<Ref*> senders;
};

}  // namespace

TEST_F(MenuTest, BeganSelectsTheItemUnderTheFingerAndEndedActivatesItOnce) {
    EXPECT_TRUE(Director::getInstance()->getTouchDispatcher()->isRegistered(menu));
    touch(Phase::Began, 150, 250);
    EXPECT_EQ(menu->getState(), Menu::State::TrackingTouch);
    EXPECT_EQ(menu->getSelectedItem(), left);
    EXPECT_TRUE(left->isSelected());
    EXPECT_TRUE(activated.empty());

    touch(Phase::Ended, 150, 250);
    EXPECT_EQ(activated, std::vector<std::string>{"left"});
    EXPECT_EQ(senders, std::vector<Ref*>{left});
    EXPECT_FALSE(left->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
}

TEST_F(MenuTest, MovedFingerReselectsAndEndedActivatesTheItemNowUnderIt) {
    touch(Phase::Began, 150, 250);
    touch(Phase::Moved, 350, 250);
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(right->isSelected());
    touch(Phase::Moved, 350, 400);  // off every item: nothing selected, nothing activates
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    EXPECT_FALSE(right->isSelected());
    // The menu kept the touch while nothing was selected, so coming back over the right item
    // selects it again.
    touch(Phase::Moved, 350, 260);
    touch(Phase::Ended, 350, 260);
    EXPECT_EQ(activated, std::vector<std::string>{"right"});
}

TEST_F(MenuTest, TouchesOutsideOnDisabledOrCancelledActivateNothing) {
    touch(Phase::Began, 50, 250);  // left of the menu in the world, inside it in local numbers
    touch(Phase::Ended, 50, 250);
    // World x = 50 is (50 − 100) / 2 = −25 in the menu, left of both items, so tracking never
    // starts.
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);

    left->setEnabled(false);
    touch(Phase::Began, 150, 250);
    // The finger is over the left item, but a disabled item cannot be selected.
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    touch(Phase::Ended, 150, 250);

    touch(Phase::Began, 350, 250);
    touch(Phase::Cancelled, 350, 250);
    EXPECT_FALSE(right->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);

    right->setVisible(false);
    touch(Phase::Began, 350, 250);
    touch(Phase::Ended, 350, 250);
    // Covers the whole sequence: outside, disabled, cancelled and hidden must all leave the
    // callbacks unrun.
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, MenuLeavesTheDispatcherWhenItLeavesTheScene) {
    touch(Phase::Began, 150, 250);
    // Leaving the scene between Began and Ended must also end the menu's claim on the touch, or
    // the Ended below would still activate the left item.
    menu->removeFromParent();
    EXPECT_FALSE(Director::getInstance()->getTouchDispatcher()->isRegistered(menu));
    touch(Phase::Ended, 150, 250);
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // The removal happens while the menu's own Ended handling is still on the call stack, so menu
    // and item must stay alive until that call returns.
    left->setCallback([this](Ref*) { menu->removeFromParent(); });
    touch(Phase::Began, 150, 250);
    touch(Phase::Ended, 150, 250);
    EXPECT_EQ(scene->getChildren().front()->getChildrenCount(), 0u);
}

namespace {
// The way a game menu narrows activation: it overrides ended and calls the base.
class DragAwareMenu : public Menu {
public:
    static DragAwareMenu* create() {
        auto* m = new DragAwareMenu();
        m->initWithArray({});
        m->autorelease();
        return m;
    }
    // Treats a finger that ended 20 or more units from its start as a drag. In the test below, 50
    // to 80 is 30 and cancels, while 50 to 55 is 5 and activates.
    void ccTouchEnded(Touch* touch, Event* event) override {
        if (touch->getLocation().distance(touch->getStartLocation()) >= 20) {
            // Cancelling, unlike a plain return, lets the base drop its selection and go back to
            // Waiting, which the test checks.
            ccTouchCancelled(touch, event);
            return;
        }
        Menu::ccTouchEnded(touch, event);
    }
};
}  // namespace

TEST_F(MenuTest, SubclassOverridesAPhaseAndCallsTheBase) {
    // Takes the fixture's menu out so that only the custom one can answer. The new menu hangs
    // directly under the scene, without the holder's offset and scale, so touch positions equal
    // menu positions.
    menu->removeFromParent();
    DragAwareMenu* custom = DragAwareMenu::create();
    MenuItem* item = makeItem("custom");
    item->setPosition(50, 25);
    custom->addChild(item);
    scene->addChild(custom);
    touch(Phase::Began, 50, 25);
    touch(Phase::Moved, 80, 25);
    touch(Phase::Ended, 80, 25);
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(custom->getState(), Menu::State::Waiting);
    touch(Phase::Began, 50, 25);
    touch(Phase::Ended, 55, 25);
    EXPECT_EQ(activated, std::vector<std::string>{"custom"});
}

TEST(MenuItemSpriteTest, ShowsTheImageOfItsState) {
    auto image = [] { return Sprite::createWithTexture(Texture2D::createWithImage(Image(30, 20))); };
    Sprite* normal = image();
    Sprite* pressed = image();
    Sprite* disabled = image();
    MenuItemSprite* item = MenuItemSprite::create(normal, pressed, disabled, nullptr);
    ASSERT_TRUE(item);
    // The item takes its size from the normal image.
    EXPECT_EQ(item->getContentSize(), Size(30, 20));
    EXPECT_EQ(normal->getAnchorPoint(), Vec2(0, 0));
    // Visibility in the order normal, pressed, disabled; with all three images given, exactly one
    // is expected to be true in each state.
    auto shown = [&] {
        return std::vector<bool>{normal->isVisible(), pressed->isVisible(), disabled->isVisible()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    item->selected();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    item->activate();  // a null callback on a disabled item: nothing happens

    MenuItemSprite* plain = MenuItemSprite::create(image(), nullptr, nullptr);
    plain->selected();
    // With no pressed image the normal one has to stay visible, or the item would vanish while
    // held.
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
    // This test runs without the fixture, so it has to empty the pool itself.
    AutoreleasePool::getInstance()->clear();
}
