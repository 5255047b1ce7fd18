/*
 * Connects a node holding items to the touch dispatcher and turns one finger's press into the
 * selection and activation of an item. Entering the scene registers the menu and leaving it
 * unregisters; in between, the touch phases move it from Waiting to TrackingTouch and back. The
 * hit test picks an item and select() is the step that changes the selection, keeping one
 * reference to the selected item.
 */
#include "engine/menu/Menu.h"

#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/menu/MenuItem.h"
#include "engine/render/Autoreleased.h"

namespace engine {

namespace {
TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }
}  // namespace

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) { return makeAutoreleased<Menu>([&](Menu* m) { return m->initWithArray(items); }); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getVisibleSize());
    int z = 0;
    for (MenuItem* item : items) {
        // Null entries are skipped without using up a z value; later items get a higher z and so
        // win the hit test where items overlap.
        if (item) addChild(item, z++);
    }
    return true;
}

Menu::~Menu() {
    // The dispatcher holds a plain pointer to this menu, so it has to be withdrawn before the
    // object goes.
    unregisterFromTouchDispatcher();
    if (m_selectedItem) m_selectedItem->release();
}

void Menu::setTouchPriority(int priority) {
    m_touchPriority = priority;
    // While unregistered the value is only stored; registration passes it on.
    if (m_registered) dispatcher()->setPriority(this, priority);
}

void Menu::setSwallowsTouches(bool swallows) {
    if (swallows == m_swallowsTouches) return;
    m_swallowsTouches = swallows;
    if (m_registered) {
        // The dispatcher takes the swallow flag only at registration, so the menu registers
        // afresh. This also makes it the newest among handlers of equal priority.
        unregisterFromTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Menu::registerWithTouchDispatcher() {
    if (m_registered) return;
    dispatcher()->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
    m_registered = true;
}

void Menu::unregisterFromTouchDispatcher() {
    if (!m_registered) return;
    dispatcher()->removeDelegate(this);
    m_registered = false;
}

void Menu::onEnter() {
    Node::onEnter();
    registerWithTouchDispatcher();
}

void Menu::onExit() {
    // The selection and state are reset here so that a menu that leaves in mid-press can claim
    // touches when it enters again.
    select(nullptr);
    m_state = State::Waiting;
    unregisterFromTouchDispatcher();
    Node::onExit();
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const Vec2 location = touch->getLocation();
    const auto& children = getChildren();
    // Front-most first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(location)) return item;
    }
    return nullptr;
}

// The selected item is held, so an item removed while pressed is never a dangling pointer.
void Menu::select(MenuItem* item) {
    // Moves within one item end here, so selected() is not repeated for each of them.
    if (item == m_selectedItem) return;
    if (item) item->retain();
    MenuItem* previous = m_selectedItem;
    // Set before the callbacks below, so that they already see the new selection through
    // getSelectedItem().
    m_selectedItem = item;
    if (previous) {
        previous->unselected();
        previous->release();
    }
    if (item) item->selected();
}

bool Menu::ccTouchBegan(Touch* touch, Event*) {
    // Being in TrackingTouch refuses a second finger, which keeps the menu to one touch at a time.
    if (m_state != State::Waiting || !m_enabled || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(touch);
    // A touch that hits no item is not claimed and goes on to the handlers after this menu.
    if (!item) return false;
    select(item);
    m_state = State::TrackingTouch;
    return true;
}

void Menu::ccTouchMoved(Touch* touch, Event*) {
    if (m_state != State::TrackingTouch) return;
    // Off all items this selects none, but tracking goes on, so sliding back or onto another item
    // selects again.
    select(itemForTouch(touch));
}

void Menu::ccTouchEnded(Touch*, Event*) {
    if (m_state != State::TrackingTouch) return;
    RefGuard<Menu> keep(this);
    // Taken before select(nullptr), which clears m_selectedItem and gives up the menu's own
    // reference.
    RefGuard<MenuItem> item(m_selectedItem);
    select(nullptr);
    m_state = State::Waiting;
    // Runs last, with the menu already Waiting, since activation may run code that removes the
    // menu or starts a new touch. If the finger was lifted off every item, nothing is activated.
    if (item.get()) item.get()->activate();
}

void Menu::ccTouchCancelled(Touch*, Event*) {
    if (m_state != State::TrackingTouch) return;
    select(nullptr);
    m_state = State::Waiting;
}

}  // namespace engine
