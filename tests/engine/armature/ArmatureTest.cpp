/*
 * Plays armatures from fixture files one frame at a time and compares the events that arrived, and
 * the poses of the bones, with exact expectations. The fixture registers the probe file, puts
 * armatures into the scene and counts frames itself, so that the handlers set by recordEvents can
 * stamp each log entry with its frame. A handler hears only what happens after it is set, so
 * calling recordEvents before or after play decides whether START is in the log. A separate
 * parameterised suite hands malformed text straight to the parser and needs no scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureFileParser.h"
#include "engine/base/Log.h"
#include "engine/core/EngineFixture.h"
#include "engine/platform/FileUtils.h"

using namespace engine;

namespace {

// Gives the words the expected logs are written with. The switch has no default, so a compiler
// that warns about unhandled enumerators can point here when a kind is added.
const char* kindName(MovementEventType kind) {
    switch (kind) {
        case MovementEventType::START: return "START";
        case MovementEventType::COMPLETE: return "COMPLETE";
        case MovementEventType::LOOP_COMPLETE: return "LOOP_COMPLETE";
    }
    return "?";
}

// The counter and the log are members because the recording lambdas capture `this`. gtest builds a
// new object for each test, so both start afresh.
class ArmatureTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The asset root belongs to a shared instance and outlives the test; it is kept here for
        // TearDown to put back, or later tests would look for their files among these fixtures.
        m_savedRoot = FileUtils::getInstance()->getAssetRoot();
        FileUtils::getInstance()->setAssetRoot(BJ_TEST_FIXTURES);
        setLogQuiet(true);
        // The path is relative to the root set above, so this has to come after it. A failed
        // ASSERT in SetUp makes gtest skip the test body, which could do nothing useful without
        // the probe.
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/probe.ExportJson"));
    }
    void TearDown() override {
        // The engine is torn down first, while the log is still quiet and the fixture root still
        // in place.
        EngineFixture::TearDown();
        setLogQuiet(false);
        FileUtils::getInstance()->setAssetRoot(m_savedRoot);
    }

    // The scene holds the armature from here on; a test that takes it out and goes on using it has
    // to retain it first.
    Armature* addProbe() {
        Armature* a = Armature::create("probe");
        scene()->addChild(a);
        return a;
    }
    // Steps one frame at a time so each event is stamped with the frame it arrived in.
    void run(int n) {
        // The counter goes up before the frame runs, so an event of the first frame reads 1, and
        // one raised before any frame, such as START inside play, reads 0.
        for (int i = 0; i < n; ++i) {
            ++m_frame;
            frames(1);
        }
    }
    // An entry starts with the test's own frame count. For a frame event the number after @ is the
    // frame the movement's data gives it, and the two differ when the movement is slowed or
    // stretched: "30 mid@15 body".
    void recordEvents(Armature* a) {
        a->getAnimation()->setMovementEventCallFunc([this](Armature*, MovementEventType kind, const std::string& name) {
            m_log.push_back(std::to_string(m_frame) + " " + kindName(kind) + " " + name);
        });
        a->getAnimation()->setFrameEventCallFunc([this](Bone* bone, const std::string& name, int origin, int) {
            m_log.push_back(std::to_string(m_frame) + " " + name + "@" + std::to_string(origin) + " " +
                            (bone ? bone->getName() : "null"));
        });
    }

    int m_frame = 0;
    std::vector<std::string> m_log;
    std::string m_savedRoot;
};

TEST_F(ArmatureTest, CreatesByRegisteredNameOnly) {
    // SetUp has registered this file already; registering it again must still report success.
    EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/probe.ExportJson"));
    EXPECT_NE(Armature::create("second"), nullptr);
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    Armature* a = Armature::create("probe");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->getBone("arm"), nullptr);
    EXPECT_EQ(a->getBone("arm")->getParentBone(), a->getBone("body"));
    EXPECT_EQ(a->getBone("leg"), nullptr);
}

TEST_F(ArmatureTest, ShowsTheRestPoseUntilAMovementPlays) {
    Armature* a = addProbe();
    // Frames pass with no play call, so an animation that moved bones by itself would show up in
    // the values below.
    run(5);
    Bone* body = a->getBone("body");
    EXPECT_EQ(body->getPosition(), Vec2(10, 20));
    EXPECT_FLOAT_EQ(body->getScaleX(), 2.0f);
    EXPECT_EQ(a->getBone("arm")->getOpacity(), 200);
    EXPECT_FALSE(a->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, MovementAndFrameEventsArriveOnceAtTheirFrames) {
    Armature* a = addProbe();
    a->getAnimation()->play("once");
    // Registered after play: START has gone already, the first movement event is the end.
    recordEvents(a);
    // Twice the 30 frames the movement needs, so an event sent a second time would appear as an
    // extra entry.
    run(60);
    // The order inside one frame matters too: the frame event at the very end comes before
    // COMPLETE.
    EXPECT_EQ(m_log, (std::vector<std::string>{"15 mid@15 body", "30 tail@30 arm", "30 COMPLETE once"}));
    EXPECT_FALSE(a->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, StartIsReportedInsidePlayToAnEarlierHandler) {
    Armature* a = addProbe();
    recordEvents(a);
    a->getAnimation()->play("slow");
    // No frame has run yet, so the entry can only have been made during the play call.
    EXPECT_EQ(m_log, (std::vector<std::string>{"0 START slow"}));
    // 0.5 s at 30 fps: 15 of the movement's frames, 30 of ours.
    run(29);
    // Still playing one frame short of the end, which pins the end to frame 30 exactly.
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    run(1);
    EXPECT_EQ(m_log.back(), "30 COMPLETE slow");
}

TEST_F(ArmatureTest, TweensBonesBetweenKeyframes) {
    Armature* a = addProbe();
    a->getAnimation()->play("once");
    run(15);
    Bone* body = a->getBone("body");
    // Frame 15 of 30 is halfway. Keyframe positions are added to the rest pose and scales multiply
    // it: x is the rest 10 plus 15, and the x scale is the rest 2 times 0.75, which is 1.5.
    EXPECT_NEAR(body->getPositionX(), 10 + 15, 1e-3);
    EXPECT_NEAR(body->getScaleX(), 2 * 0.75, 1e-3);
    EXPECT_NEAR(body->getRotation(), 45, 1e-3);
    // Frame 35 is five past the end, so these values show that the last pose holds after the
    // movement has completed.
    run(20);
    EXPECT_NEAR(body->getPositionX(), 40, 1e-3);
    EXPECT_EQ(body->getOpacity(), 0);
}

TEST_F(ArmatureTest, LoopingMovementReportsEachRound) {
    Armature* a = addProbe();
    a->getAnimation()->play("round");
    recordEvents(a);
    // Three rounds of 20 frames and five more, enough to show that nothing is reported early in
    // the fourth.
    run(65);
    // The origin starts again with each round: test frame 30 is frame 10 of the second round. A
    // new round brings no START.
    EXPECT_EQ(m_log, (std::vector<std::string>{"10 half@10 body", "20 LOOP_COMPLETE round", "30 half@10 body",
                                               "40 LOOP_COMPLETE round", "50 half@10 body",
                                               "60 LOOP_COMPLETE round"}));
    EXPECT_TRUE(a->getAnimation()->isPlaying());
}

TEST_F(ArmatureTest, PlayParametersOverrideLengthAndLooping) {
    Armature* a = addProbe();
    // The 60 stretches a movement of 30 frames to twice its length, so the event of frame 15
    // arrives at 15 * 60 / 30 = 30 and still reports origin 15. The last argument makes a movement
    // that normally ends loop, hence LOOP_COMPLETE in place of COMPLETE.
    a->getAnimation()->play("once", -1, 60, 1);
    recordEvents(a);
    run(120);
    EXPECT_EQ(m_log, (std::vector<std::string>{"30 mid@15 body", "60 tail@30 arm", "60 LOOP_COMPLETE once",
                                               "90 mid@15 body", "120 tail@30 arm", "120 LOOP_COMPLETE once"}));
}

TEST_F(ArmatureTest, HandlersMayRemoveTheArmatureOrClearThemselves) {
    Armature* removedByEnd = addProbe();
    Armature* removedByFrame = addProbe();
    Armature* cleared = addProbe();
    int calls = 0;
    // Handlers are set after play throughout this test, so START is not among the counted calls.
    removedByEnd->getAnimation()->play("once");
    removedByEnd->getAnimation()->setMovementEventCallFunc([&](Armature* self, MovementEventType, const std::string&) {
        ++calls;
        // Takes the armature out of the scene from within its own update, so the animation must
        // not rely on still being there when the handler returns.
        self->removeFromParent();
    });
    removedByFrame->getAnimation()->play("once");
    // The movement has two frame events, at 15 and 30; removal at the first must keep the second
    // from arriving.
    removedByFrame->getAnimation()->setFrameEventCallFunc([&](Bone* bone, const std::string&, int, int) {
        ++calls;
        bone->getArmature()->removeFromParent();
    });
    cleared->getAnimation()->play("round");
    cleared->getAnimation()->setMovementEventCallFunc([&](Armature* self, MovementEventType, const std::string&) {
        ++calls;
        // Replaces the very function that is running. Nothing captured is used after this line,
        // and a handler changed to do so would have to copy it first.
        self->getAnimation()->setMovementEventCallFunc(nullptr);
    });
    run(90);
    // One call from each armature. Without the clearing, the looping one alone would report at
    // frames 20, 40, 60 and 80.
    EXPECT_EQ(calls, 3);
    // Only the armature that cleared its handler is left in the scene.
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
}

TEST_F(ArmatureTest, PlayingFromTheEndHandlerStartsTheNextMovement) {
    Armature* a = addProbe();
    a->getAnimation()->play("once");
    a->getAnimation()->setMovementEventCallFunc([&](Armature* self, MovementEventType kind, const std::string& name) {
        m_log.push_back(std::to_string(m_frame) + " " + kindName(kind) + " " + name);
        // The play call reports START to this same handler before it returns, so the condition on
        // name and kind is what keeps the nested call from playing again. The log entry is made
        // first, which puts COMPLETE ahead of START.
        if (name == "once" && kind == MovementEventType::COMPLETE) self->getAnimation()->play("slow");
    });
    run(70);
    // The new movement takes its full 30 frames counted from frame 30; the frame that ended the
    // old one is not charged to it.
    EXPECT_EQ(m_log, (std::vector<std::string>{"30 COMPLETE once", "30 START slow", "60 COMPLETE slow"}));
}

// A still armature's update is left idle; every way back to playing must step it again:
// a second play, resume after pause, and a play made while it was out of the scene.
TEST_F(ArmatureTest, StepsAgainAfterItsUpdateWasLeftIdle) {
    Armature* a = addProbe();
    // Keeps the armature alive while it is out of the scene further down; balanced by the release
    // at the end.
    a->retain();
    recordEvents(a);
    a->getAnimation()->play("slow");
    run(30);
    a->getAnimation()->play("slow");
    run(10);
    // Ten frames are played before the pause, ten pass while paused and twenty follow the resume.
    // Paused frames do not count, so the end comes at 30 + 10 + 10 + 20 = 70.
    a->getAnimation()->pause();
    run(10);
    a->getAnimation()->resume();
    run(20);
    a->removeFromParent();
    // START is reported at once although the armature is outside the scene; the frames count from
    // when it is back, giving 70 + 30 = 100.
    a->getAnimation()->play("slow");
    scene()->addChild(a);
    run(30);
    // After a stop, leaving and entering the scene must not bring the movement back, so the last
    // ten frames add nothing to the log.
    a->getAnimation()->stop();
    a->removeFromParent();
    scene()->addChild(a);
    run(10);
    EXPECT_EQ(m_log, (std::vector<std::string>{"0 START slow", "30 COMPLETE slow", "30 START slow", "70 COMPLETE slow",
                                               "70 START slow", "100 COMPLETE slow"}));
    a->release();
}

TEST_F(ArmatureTest, UnknownMovementPlaysNothingAndLogsOnce) {
    Armature* a = addProbe();
    recordEvents(a);
    // The line count is compared as a difference, and it has to rise even though SetUp made the
    // log quiet.
    unsigned long before = logLineCount();
    a->getAnimation()->play("missing");
    a->getAnimation()->play("missing");
    run(40);
    EXPECT_FALSE(a->getAnimation()->isPlaying());
    EXPECT_TRUE(m_log.empty());
    // Two failed plays, one line: a game asking for a missing movement again and again does not
    // flood the log.
    EXPECT_EQ(logLineCount() - before, 1u);
    EXPECT_EQ(a->getBone("body")->getPosition(), Vec2(10, 20));
}

TEST_F(ArmatureTest, ReplacementDisplayFollowsTheBone) {
    Armature* a = addProbe();
    Bone* arm = a->getBone("arm");
    Node* label = Node::create();
    arm->addDisplay(label, 0);
    arm->changeDisplayByIndex(0, true);
    EXPECT_EQ(label->getParent(), arm);
    // Index -1 shows no display and detaches the node, but the entry stays: choosing index 0 again
    // below brings the label back.
    arm->changeDisplayByIndex(-1, true);
    EXPECT_EQ(label->getParent(), nullptr);
    arm->changeDisplayByIndex(0, true);
    Node* other = Node::create();
    // Index 0 is the one on show, so replacing its entry swaps the child at once, without another
    // changeDisplayByIndex.
    arm->addDisplay(other, 0);
    EXPECT_EQ(label->getParent(), nullptr);
    EXPECT_EQ(other->getParent(), arm);
}

struct BrokenFile {
    const char* what;
    const char* text;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BrokenFile;
// failures then show the case's name instead of the struct's bytes.
void PrintTo(const BrokenFile& c, std::ostream* out) { *out << c.what; }

// Not built on EngineFixture, because the parser works on plain text without director, scene or
// assets.
class BrokenArmatureFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenArmatureFile, GivesNothing) {
    std::string error;
    // A rejected text must do both: return no value and say why in the error string.
    EXPECT_FALSE(ArmatureFileParser::parse(GetParam().text, &error).has_value());
    EXPECT_FALSE(error.empty());
}

// A macro rather than a constant, because it has to join the neighbouring raw literals into one
// string at compile time. It supplies a valid bone "b", so that the movement is the faulty part of
// the cases using it.
#define BONES R"("bones": [{"name": "b"}])"
// The cases fix the format's rules: bones are listed parents first, a movement has a length above
// zero, and keyframes lie within it (frame 9 of a 5-frame movement is refused). An unknown bone or
// easing, a nameless event and a repeated movement name each reject the whole file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenArmatureFile,
    ::testing::Values(
        BrokenFile{"empty", ""}, BrokenFile{"not json", "{\"armatures\": ["}, BrokenFile{"no armatures", "{}"},
        BrokenFile{"armature not object", R"({"armatures": [3]})"},
        BrokenFile{"no bones", R"({"armatures": [{"name": "a", "bones": []}]})"},
        BrokenFile{"nameless bone", R"({"armatures": [{"name": "a", "bones": [{"parent": ""}]}]})"},
        BrokenFile{"parent after child",
                   R"({"armatures": [{"name": "a", "bones": [{"name": "c", "parent": "p"}, {"name": "p"}]}]})"},
        BrokenFile{"zero length", R"({"armatures": [{"name": "a", )" BONES R"(, "movements": [{"name": "m"}]}]})"},
        BrokenFile{"keyframe past end",
                   R"({"armatures": [{"name": "a", )" BONES
                   R"(, "movements": [{"name": "m", "frames": 5, "bones": {"b": [{"frame": 9}]}}]}]})"},
        BrokenFile{"unknown bone in movement",
                   R"({"armatures": [{"name": "a", )" BONES
                   R"(, "movements": [{"name": "m", "frames": 5, "bones": {"x": []}}]}]})"},
        BrokenFile{"unknown easing",
                   R"({"armatures": [{"name": "a", )" BONES
                   R"(, "movements": [{"name": "m", "frames": 5, "easing": "bouncy"}]}]})"},
        BrokenFile{"event without name",
                   R"({"armatures": [{"name": "a", )" BONES
                   R"(, "movements": [{"name": "m", "frames": 5, "events": [{"frame": 1}]}]}]})"},
        BrokenFile{"duplicate movement",
                   R"({"armatures": [{"name": "a", )" BONES
                   R"(, "movements": [{"name": "m", "frames": 5}, {"name": "m", "frames": 5}]}]})"}));
#undef BONES

TEST_F(ArmatureTest, BrokenFileRegistersNothing) {
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/broken.ExportJson"));
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/absent.ExportJson"));
    // Checked after both loads have failed: a rejected file may not leave an armature that can be
    // created.
    EXPECT_EQ(Armature::create("half_written"), nullptr);
}

}  // namespace

TEST_F(ArmatureTest, KeyframeOpacityIsAbsoluteAndLeftOutOpacityIsTheRestOpacity) {
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("armature/hidden.ExportJson"));
    Armature* a = Armature::create("hidden");
    scene()->addChild(a);
    Bone* flash = a->getBone("flash");
    EXPECT_EQ(flash->getOpacity(), 0) << "hidden at rest";
    a->getAnimation()->play("show");
    run(10);
    // Were keyframe opacity multiplied with the rest opacity, as scale is, a bone at 0 could never
    // appear.
    EXPECT_EQ(flash->getOpacity(), 255) << "a bone hidden at rest can be shown by a keyframe";
    EXPECT_EQ(a->getBone("base")->getOpacity(), 255);
    a->getAnimation()->play("grow");
    run(5);
    // The previous movement left the bone at 255, so this also shows that its opacity does not
    // leak into the next one.
    EXPECT_EQ(flash->getOpacity(), 0) << "keyframes without opacity keep the rest opacity";
}

// A hidden armature poses its bones only when shown or read; the pose it then shows is the
// one an always-shown twin has, through loops, a movement started while hidden (blending
// from the pose it would have had) and a hidden parent.
TEST_F(ArmatureTest, AHiddenArmatureShowsTheSamePoseAsOneThatWasShown) {
    Armature* shown = addProbe();
    Armature* hidden = addProbe();
    Node* parent = Node::create();
    scene()->addChild(parent);
    Armature* underHiddenParent = Armature::create("probe");
    parent->addChild(underHiddenParent);
    for (Armature* a : {shown, hidden, underHiddenParent}) a->getAnimation()->play("round");
    hidden->setVisible(false);
    parent->setVisible(false);
    // Compares for exact equality, not nearness: catching up later must give the same numbers as
    // stepping each frame.
    auto same = [&](Armature* a) {
        for (const char* name : {"body", "arm"}) {
            const Bone* x = shown->getBone(name);
            const Bone* y = a->getBone(name);
            EXPECT_EQ(x->getPosition(), y->getPosition()) << name;
            EXPECT_EQ(x->getRotation(), y->getRotation()) << name;
            EXPECT_EQ(x->getScaleX(), y->getScaleX()) << name;
            EXPECT_EQ(x->getOpacity(), y->getOpacity()) << name;
        }
    };
    // Seven frames into the second round of 20, so the hidden ones have a loop behind them when
    // the next movement starts.
    run(27);
    for (Armature* a : {shown, hidden, underHiddenParent}) a->getAnimation()->play("once", 6);
    // Fewer than the 6 blending frames asked for, so the armatures are shown in the middle of the
    // blend, where a wrong starting pose would still be visible.
    run(4);
    // Read directly through the bones' nodes, as drawing would: not posed while hidden.
    const Bone* body = shown->getBoneDic().at("body");
    EXPECT_NE(hidden->getBoneDic().at("body")->getPosition(), body->getPosition());
    hidden->setVisible(true);
    parent->setVisible(true);
    // Brings the poses up to date without waiting for a frame, so the comparison falls on the same
    // moment for all three.
    Armature::settleAllPoses();
    same(hidden);
    same(underHiddenParent);
    // Runs past the end of the blend to check that normal stepping goes on from the caught-up
    // pose.
    run(9);
    same(hidden);
    same(underHiddenParent);
}

// The shot preview counts on this: the steps a movement played once still takes are the frames
// until COMPLETE arrives, counted afresh or from any frame of it; a loop never completes.
TEST_F(ArmatureTest, StepsToCompleteCountTheFramesUntilTheMovementEnds) {
    for (const char* name : {"once", "slow"}) {
        // Each movement gets a new armature, so the log and the frame count must start over with
        // it.
        m_log.clear();
        m_frame = 0;
        Armature* a = addProbe();
        const MovementData* movement = a->getArmatureData().findMovement(name);
        ASSERT_NE(movement, nullptr) << name;
        a->getAnimation()->play(name);
        recordEvents(a);
        // Worked out from the movement's data alone; the running animation must give the same
        // number before its first frame.
        const int expected = ArmatureAnimation::stepsToPlay(*movement, kDt);
        EXPECT_EQ(a->getAnimation()->stepsToComplete(kDt), expected) << name;
        while (m_log.empty() || m_log.back().find("COMPLETE") == std::string::npos) {
            // Ends the test if COMPLETE never comes, instead of looping forever.
            ASSERT_LT(m_frame, 1000) << name;
            run(1);
            // In the frame that completes the movement it no longer plays, and the answer is then
            // -1 rather than 0. Before that the rest shrinks by one per frame: of 30 steps, 18 are
            // left after 12.
            if (a->getAnimation()->isPlaying()) {
                EXPECT_EQ(a->getAnimation()->stepsToComplete(kDt), expected - m_frame) << name;
            }
        }
        EXPECT_EQ(m_frame, expected) << name;
        EXPECT_EQ(a->getAnimation()->stepsToComplete(kDt), -1) << name << " has ended";
        a->removeFromParent();
    }
    Armature* looping = addProbe();
    looping->getAnimation()->play("round");
    run(3);
    EXPECT_EQ(looping->getAnimation()->stepsToComplete(kDt), -1);
    EXPECT_EQ(ArmatureAnimation::stepsToPlay(*looping->getArmatureData().findMovement("round"), kDt), -1);
}
