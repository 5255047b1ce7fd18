/*
 * Loads a probe layout into a TouchGroup and checks widget lookup, touch routing, check box state,
 * named UI actions and the refusal of broken files. Most tests call loadIntoGroup first; listen
 * then records events as text in m_log, and tap sends touches through the Director's dispatcher.
 * The reader's cache, the action manager and the asset root are shared by the whole process, so
 * SetUp and TearDown reset them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/EngineFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TouchGroup.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Loading takes the path with its directory, while the tests play actions under the bare file
// name, "Probe_UI.ExportJson".
const char* kProbe = "ui/Probe_UI.ExportJson";

const char* typeName(TouchEventType t) {
    switch (t) {
        case TouchEventType::BEGAN: return "began";
        case TouchEventType::MOVED: return "moved";
        case TouchEventType::ENDED: return "ended";
        case TouchEventType::CANCELED: return "canceled";
    }
    return "?";
}

class LayoutTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Has to be read before the next line replaces it, so that TearDown can put it back.
        m_savedRoot = FileUtils::getInstance()->getAssetRoot();
        FileUtils::getInstance()->setAssetRoot(BJ_TEST_FIXTURES);
        setLogQuiet(true);
        // Other suites in the same process may have left layouts in the reader's cache.
        GUIReader::getInstance()->purge();
    }
    void TearDown() override {
        // Drops actions that are still playing before the base class tears its part down.
        ActionManagerEx::getInstance()->releaseActions();
        GUIReader::getInstance()->purge();
        EngineFixture::TearDown();
        setLogQuiet(false);
        FileUtils::getInstance()->setAssetRoot(m_savedRoot);
    }

    // Returns null after recording a failure, because gtest's ASSERT macros work only in functions
    // that return void.
    Widget* loadIntoGroup() {
        m_group = TouchGroup::create();
        Widget* root = GUIReader::getInstance()->widgetFromJsonFile(kProbe);
        EXPECT_NE(root, nullptr);
        if (!root) return nullptr;
        m_group->addWidget(root);
        scene()->addChild(m_group);
        return root;
    }
    // The ASSERT leaves only this helper, so a missing widget fails the test but does not stop it.
    // The listener keeps its own copy of the name, as it runs after this call has ended.
    void listen(Widget* root, const std::string& name) {
        Widget* w = Helper::seekWidgetByName(root, name);
        ASSERT_NE(w, nullptr) << name;
        w->addTouchEventListener([this, name](Ref*, TouchEventType t) { m_log.push_back(name + " " + typeName(t)); });
    }
    // Always sends a move, even when both points are equal, so a widget that takes the touch logs
    // "moved" in every case.
    static void tap(const Vec2& down, const Vec2& up) {
        TouchDispatcher* touches = director()->getTouchDispatcher();
        touches->handleTouch(TouchDispatcher::Phase::Began, 1, down);
        touches->handleTouch(TouchDispatcher::Phase::Moved, 1, up);
        touches->handleTouch(TouchDispatcher::Phase::Ended, 1, up);
    }

    TouchGroup* m_group = nullptr;
    std::vector<std::string> m_log;
    std::string m_savedRoot;
};

TEST_F(LayoutTest, LoadsTheTreeAndFindsWidgetsByName) {
    Widget* root = loadIntoGroup();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(root, "btn_ok")->getTag(), 11);
    EXPECT_NE(dynamic_cast<Button*>(Helper::seekWidgetByName(root, "btn_inner")), nullptr);
    // Lookup by name through the group and by tag through the root must reach the same widget.
    EXPECT_EQ(m_group->getWidgetByName("CheckBox_music"), Helper::seekWidgetByTag(root, 2024));
    EXPECT_EQ(Helper::seekWidgetByName(root, "nothing"), nullptr);
    EXPECT_EQ(dynamic_cast<Button*>(Helper::seekWidgetByName(root, "btn_ok"))->getTitleText(), "OK");
    EXPECT_EQ(dynamic_cast<LoadingBar*>(Helper::seekWidgetByName(root, "bar"))->getPercent(), 100);
    auto* score = dynamic_cast<TextAtlas*>(Helper::seekWidgetByName(root, "score"));
    score->setStringValue("7:9");
    EXPECT_EQ(score->getStringValue(), "7:9");
    EXPECT_EQ(dynamic_cast<Text*>(Helper::seekWidgetByName(root, "label"))->getStringValue(), "Hi");
    EXPECT_EQ(GUIReader::getInstance()->cachedFileCount(), 1u);
    GUIReader::getInstance()->purge();
    EXPECT_EQ(GUIReader::getInstance()->cachedFileCount(), 0u);
}

// One gesture and the exact log it must leave; the description also becomes the test's name.
struct TapCase {
    const char* what;
    Vec2 down;
    Vec2 up;
    std::vector<std::string> expected;
};

// gtest finds this by argument lookup and prints the description instead of the raw bytes of the
// struct.
void PrintTo(const TapCase& c, std::ostream* out) { *out << c.what; }

class LayoutTapTest : public LayoutTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(LayoutTapTest, ReachesOnlyTheWidgetUnderTheFinger) {
    Widget* root = loadIntoGroup();
    ASSERT_NE(root, nullptr);
    // The root panel listens as well, so an empty log means that not even the panel behind the
    // buttons took the touch.
    for (const char* name : {"root", "btn_ok", "btn_off", "btn_hidden", "btn_inner", "btn_under", "cover"}) {
        listen(root, name);
    }
    tap(GetParam().down, GetParam().up);
    EXPECT_EQ(m_log, GetParam().expected);
}

// A widget that took the touch keeps it after the finger leaves: releasing at (300, 300) still
// logs "moved" on btn_ok, then "canceled" in place of "ended". Where the cover lies over
// btn_under, only the cover logs anything.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTapTest,
    ::testing::Values(
        TapCase{"inside", {100, 100}, {105, 102}, {"btn_ok began", "btn_ok moved", "btn_ok ended"}},
        TapCase{"outside", {100, 200}, {100, 200}, {}},
        TapCase{"released outside", {100, 100}, {300, 300}, {"btn_ok began", "btn_ok moved", "btn_ok canceled"}},
        TapCase{"disabled", {300, 100}, {300, 100}, {}}, TapCase{"invisible", {500, 100}, {500, 100}, {}},
        TapCase{"inside a hidden panel", {100, 700}, {100, 700}, {}},
        TapCase{"panel above a button", {500, 500}, {500, 500}, {"cover began", "cover moved", "cover ended"}}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in these names, so "released outside"
        // becomes "released_outside".
        std::string name = info.param.what;
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name;
    });

TEST_F(LayoutTest, TouchesOutsideWidgetsPassToHandlersBelow) {
    struct Below : TouchDelegate {
        int began = 0;
        // The count is at least 1 once raised, so this claims every touch that gets here.
        bool ccTouchBegan(Touch*, Event*) override { return ++began > 0; }
    } below;
    director()->getTouchDispatcher()->addTargetedDelegate(&below, 0, true);
    loadIntoGroup();
    tap({100, 100}, {100, 100});
    tap({300, 100}, {300, 100});
    tap({650, 1000}, {650, 1000});
    // btn_ok keeps the first tap; the disabled button and the empty spot let the other two
    // through.
    EXPECT_EQ(below.began, 2);
    // The handler is a local variable, so it must be unregistered before it goes out of scope.
    director()->getTouchDispatcher()->removeDelegate(&below);
}

TEST_F(LayoutTest, CheckBoxTogglesOnReleaseInsideOnly) {
    Widget* root = loadIntoGroup();
    auto* box = dynamic_cast<CheckBox*>(Helper::seekWidgetByName(root, "CheckBox_music"));
    ASSERT_NE(box, nullptr);
    listen(root, "CheckBox_music");
    // The first tap selects the box, the second is released far away and changes nothing, and the
    // third slips by 10 each way but ends inside, so it clears the box.
    tap({100, 300}, {100, 300});
    EXPECT_TRUE(box->getSelectedState());
    tap({100, 300}, {400, 900});
    EXPECT_TRUE(box->getSelectedState());
    tap({100, 300}, {110, 310});
    EXPECT_FALSE(box->getSelectedState());
    EXPECT_EQ(m_log.back(), "CheckBox_music ended");
}

TEST_F(LayoutTest, ListenerMayRemoveTheWholeLayer) {
    Widget* root = loadIntoGroup();
    // The callback removes the group that holds the very button still reporting the touch, so the
    // rest of the dispatch must cope with that. m_group should not be used afterwards.
    Helper::seekWidgetByName(root, "btn_ok")->addTouchEventListener([this](Ref*, TouchEventType t) {
        if (t == TouchEventType::ENDED) m_group->removeFromParent();
    });
    tap({100, 100}, {100, 100});
    frames(2);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(LayoutTest, UiActionsCallTheirEndCallbackOnce) {
    Widget* root = loadIntoGroup();
    int added = 0, removed = 0;
    ActionManagerEx* actions = ActionManagerEx::getInstance();
    actions->playActionByName("Probe_UI.ExportJson", "Add", [&] { ++added; });
    actions->playActionByName("Probe_UI.ExportJson", "Remove", [&] { ++removed; });
    Widget* ok = Helper::seekWidgetByName(root, "btn_ok");
    // Playing an action applies its starting values at once, before any frame has run.
    EXPECT_FLOAT_EQ(ok->getScale(), 0.0f);
    // Both actions run side by side. After 15 frames "Remove" has ended and faded the check box,
    // while "Add" has brought the button's scale halfway from 0 to 1.
    frames(15);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(Helper::seekWidgetByName(root, "CheckBox_music")->getOpacity(), 0);
    EXPECT_NEAR(ok->getScale(), 0.5f, 1e-3);
    EXPECT_EQ(added, 0);
    // Makes 60 frames in all: "Add" ends within them, and the finished "Remove" must not call back
    // again.
    frames(45);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_FLOAT_EQ(ok->getScale(), 1.0f);
}

TEST_F(LayoutTest, MissingActionEndsOnTheNextFrameAndStoppedOneNever) {
    loadIntoGroup();
    int missing = 0, stopped = 0;
    ActionManagerEx* actions = ActionManagerEx::getInstance();
    // An unknown action and, below, an unknown file both still report their end, so a caller
    // waiting for the callback is not left hanging.
    actions->playActionByName("Probe_UI.ExportJson", "star", [&] { ++missing; });
    actions->playActionByName("Other_UI.ExportJson", "Add", [&] { ++missing; });
    actions->playActionByName("Probe_UI.ExportJson", "Add", [&] { ++stopped; });
    // The callback must not run inside playActionByName itself; it comes with the next frame.
    EXPECT_EQ(missing, 0);
    frames(1);
    EXPECT_EQ(missing, 2);
    actions->stopActionByName("Probe_UI.ExportJson", "Add");
    EXPECT_FALSE(actions->isActionPlaying("Probe_UI.ExportJson", "Add"));
    // Long enough for "Add" to have ended had it not been stopped, as the test above shows.
    frames(60);
    EXPECT_EQ(missing, 2);
    EXPECT_EQ(stopped, 0);
}

TEST_F(LayoutTest, EndCallbackMayPlayTheNextAction) {
    loadIntoGroup();
    std::vector<std::string> order;
    ActionManagerEx* actions = ActionManagerEx::getInstance();
    actions->playActionByName("Probe_UI.ExportJson", "Remove", [&] {
        order.push_back("Remove");
        // Starts an action while the manager is still reporting the end of another, so the manager
        // must allow its set of playing actions to change during callbacks.
        actions->playActionByName("Probe_UI.ExportJson", "Add", [&] { order.push_back("Add"); });
    });
    frames(60);
    EXPECT_EQ(order, (std::vector<std::string>{"Remove", "Add"}));
}

class BrokenLayoutFile : public LayoutTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BrokenLayoutFile, GivesNull) {
    EXPECT_EQ(GUIReader::getInstance()->widgetFromJsonFile(std::string("ui/broken/") + GetParam()), nullptr);
    // SetUp emptied the cache, so a count of 0 shows that a refused file leaves no entry behind.
    EXPECT_EQ(GUIReader::getInstance()->cachedFileCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenLayoutFile,
                         ::testing::Values("absent.json", "truncated.json", "no_root.json", "unknown_kind.json",
                                           "children_not_list.json", "child_not_object.json",
                                           "key_without_time.json", "nameless_action.json", "array.json",
                                           "deep_nesting.json"));

}  // namespace
