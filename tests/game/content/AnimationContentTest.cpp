/*
 * Checks the animation files against what the game asks of them: that armatures, movements, frame
 * events and pictures exist and that lengths and sizes fit. The fixture loads the element tables
 * and the interface configuration, registerAll registers the files they name plus a fixed list,
 * and everyMovement draws up the expectations from the same sources. playOnce plays one movement
 * in steps of a sixtieth of a second and reports what happened, for the tests to compare. Tables,
 * armature data and textures sit in singletons, so TearDown empties them, and each test calls
 * registerAll before it creates an armature.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/DownPapawData.h"
#include "data/PapawData.h"
#include "data/UiConfig.h"
#include "data/UpPapawData.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "game/data/AssetSandbox.h"

using namespace engine;

namespace {

// One frame at 60 frames per second; the step counts below are multiples of it.
constexpr float kDt = 1.0f / 60.0f;

// How the game treats a movement: whether it waits for its end, and which frame events it needs.
struct Expected {
    // The defaults let a row stop at the last field it needs: two names alone ask only that the
    // movement exists.
    Expected(std::string armatureName, std::string movementName, bool waitsForEnd = false,
             std::vector<std::string> neededEvents = {}, int eventCount = -1, bool isEffect = false)
        : armature(std::move(armatureName)),
          movement(std::move(movementName)),
          mustEnd(waitsForEnd),
          events(std::move(neededEvents)),
          exactEventCount(eventCount),
          effect(isEffect) {}
    std::string armature;
    std::string movement;
    bool mustEnd = false;
    std::vector<std::string> events;  // needed frame-event names
    int exactEventCount = -1;         // -1: any number
    bool effect = false;              // a short effect: 0.3 to 1 s
};

// Files registered while loading, beside the element tables' own.
const std::vector<std::string> kFixedFiles = {
    "FX_Maoqiu/fx_maoqiu_hong/fx_maoqiu_hong.ExportJson",
    "FX_Maoqiu/fx_maoqiu_huang/fx_maoqiu_huang.ExportJson",
    "FX_Maoqiu/fx_maoqiu_lan/fx_maoqiu_lan.ExportJson",
    "FX_Skill/fx_fireball/fx_fireball.ExportJson",
    "FX_Skill/fx_zhadan/fx_zhadan.ExportJson",
    "FX_Skill/fx_caiqiu/fx_caiqiu.ExportJson",
    "FX_Skill/fx_tube/fx_tube.ExportJson",
    "FX_Skill/fx_shandianEnd/fx_shandianEnd.ExportJson",
    "FX_Skill/fx_glowEnd/fx_glowEnd.ExportJson",
    "oldEffect/lightball/lightball.ExportJson",
    "oldEffect/fx_coin/fx_coin.ExportJson",
    "FX_Skill/fx_GoalStar/fx_GoalStar.ExportJson",
    "oldEffect/win_star/win_star.ExportJson",
    "UI/UI/Guid/tutorialFinger/tutorialFinger.ExportJson",
    "FX_Bubble/fx_libaohe1/fx_libaohe1.ExportJson",
};

// The fields of a row are armature, movement, waits for the end, needed events, exact event count
// and short effect. fx_tube_emit, for example, must end, needs no event, may carry any number of
// them and has to last 0.3 to 1 s. fx_goalStar_add need not end but must send to_fly.
const std::vector<Expected> kFixedMovements = {
    {"fx_maoqiu_lan", "fx_maoqiu_lan_Add", true},
    {"fx_maoqiu_lan", "fx_maoqiu_lan_Hit", true},
    {"fx_maoqiu_lan", "fx_maoqiu_lan_Static"},
    {"fx_maoqiu_lan", "fx_maoqiu_lan_Remove", true},
    {"fx_maoqiu_huang", "fx_maoqiu_huang_Add", true},
    {"fx_maoqiu_huang", "fx_maoqiu_huang_Hit", true},
    {"fx_maoqiu_huang", "fx_maoqiu_huang_Static"},
    {"fx_maoqiu_huang", "fx_maoqiu_huang_Remove", true},
    {"fx_maoqiu_hong", "fx_maoqiu_hong_Add", true},
    {"fx_maoqiu_hong", "fx_maoqiu_hong_Add02", true},
    {"fx_maoqiu_hong", "fx_maoqiu_hong_Hit", true},
    {"fx_maoqiu_hong", "fx_maoqiu_hong_Static"},
    {"fx_maoqiu_hong", "fx_maoqiu_hong_Remove", true},
    {"fx_fireball", "fx_fireball_Round"},
    {"fx_fireball", "fx_fireball_Static"},
    {"fx_fireball", "fx_fireball_Moving"},
    {"fx_fireball", "fx_fireball_Remove", true},
    {"fx_zhadan", "fx_zhadan_Round"},
    {"fx_zhadan", "fx_zhadan_Static"},
    {"fx_zhadan", "fx_zhadan_Moving"},
    {"fx_zhadan", "fx_zhadan_Remove", true},
    {"fx_caiqiu", "fx_caiqiu_Round"},
    {"fx_caiqiu", "fx_caiqiu_Static"},
    {"fx_caiqiu", "fx_caiqiu_Moving"},
    {"fx_caiqiu", "fx_caiqiu_Remove", true},
    // The tube emits again only once it has stopped playing.
    {"fx_tube", "fx_tube_emit", true, {}, -1, true},
    {"fx_shandianEnd", "fx_shandianEnd_Add", true, {}, -1, true},
    {"fx_glowEnd", "fx_glowEnd_run"},
    {"lightball", "lightball", true, {}, -1, true},
    {"fx_coin", "fx_coin_add", true, {}, -1, true},
    {"fx_GoalStar", "fx_goalStar_add", false, {"to_fly"}, -1, true},
    {"fx_GoalStar", "fx_goalStar_fly"},
    {"fx_GoalStar", "fx_goalStar_get", true, {}, -1, true},
    {"win_star", "star_Light", true, {}, -1, true},
    {"tutorialFinger", "add"},
    {"fx_libaohe1", "fx_libaohe1_Static"},
    {"fx_libaohe1", "fx_libaohe1_Lizi", true, {}, -1, true},
    {"fx_libaohe1", "fx_libaohe1_Shuaxin", true, {}, -1, true},
};

// The pattern must hold one conversion for an int: "ball_%d" with 3 gives "ball_3". Results longer
// than 63 characters are cut to fit the buffer.
std::string formatted(const std::string& pattern, int value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern.c_str(), value);
    return buffer;
}

std::vector<Expected> bubbleMovements(const BUBBLE_DATA& row) {
    std::vector<Expected> out;
    // For this body kind the armature field is a pattern and not a name. Each of the seven colours
    // is an armature of its own with two movements, which makes 14 entries.
    if (row.bodyKind == "1") {
        for (int colour = 1; colour <= 7; ++colour) {
            const std::string node = formatted(row.armature, colour);
            out.push_back({node, node + "_Static"});
            // The bubble's frame handler stays registered: a second event would start a second flight.
            out.push_back({node, node + "_Remove", true, {}, 1});
        }
        return out;
    }
    const std::string& a = row.armature;
    out.push_back({a, a + "_Static"});
    out.push_back({a, a + "_Round"});
    out.push_back({a, a + "_Moving"});
    out.push_back({a, a + "_Add", true});
    out.push_back({a, a + "_Remove", true, {}, 1});
    // With these four a black hole has nine entries, where the other named kinds have the five
    // above. Their names are written out and do not follow the row's armature.
    if (row.category == BubbleCategory::BlackHole) {
        out.push_back({a, "heidong_Hit", true});
        out.push_back({a, "heidong_Hit01", true});
        out.push_back({a, "heidong_Static01"});
        out.push_back({a, "heidong_Static02"});
    }
    return out;
}

// found stays false when the armature or the movement is missing, and the other fields then keep
// their defaults. stepsToFirstEvent stays -1 when no movement event came within the steps allowed.
// frameEvents lists names in the order they fired, repeats included.
struct Outcome {
    bool found = false;
    bool firstEventIsComplete = false;
    int stepsToFirstEvent = -1;
    std::vector<std::string> frameEvents;
    float seconds = 0.0f;
    bool loops = false;
};

// Plays one movement the way the game does (handler set right after play) and steps it
// frame by frame through one round plus a frame.
Outcome playOnce(const std::string& armatureName, const std::string& movementName) {
    Outcome out;
    Armature* armature = Armature::create(armatureName);
    if (!armature) return out;
    // Holds the armature for the whole run, whatever becomes of other references to it.
    RefGuard<Armature> keep(armature);
    const MovementData* data = armature->getArmatureData().findMovement(movementName);
    if (!data) return out;
    out.found = true;
    out.seconds = data->durationFrames / data->fps;
    out.loops = data->loop;
    ArmatureAnimation* animation = armature->getAnimation();
    animation->play(movementName);
    int step = 0;
    // Only the first movement event is noted. step is captured by reference, so the handler reads
    // the number of the update that is running when it fires. Both handlers refer to locals of
    // this function, so the armature must not be stepped after it returns.
    animation->setMovementEventCallFunc([&](Armature*, MovementEventType kind, const std::string&) {
        if (out.stepsToFirstEvent >= 0) return;
        out.stepsToFirstEvent = step;
        out.firstEventIsComplete = kind == MovementEventType::COMPLETE;
    });
    animation->setFrameEventCallFunc(
        [&](Bone*, const std::string& name, int, int) { out.frameEvents.push_back(name); });
    // A movement of 0.25 s gets 15 steps and one more, which leaves room for an end that rounding
    // pushes just past the last step. The loop also stops at the first movement event, so a
    // looping movement is not followed into further rounds.
    const int steps = static_cast<int>(std::ceil(out.seconds * 60.0f)) + 1;
    for (step = 1; step <= steps && out.stepsToFirstEvent < 0; ++step) armature->update(kDt);
    return out;
}

class AnimationContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tables and armatures an earlier test left in the singletons go first, so that each test
        // reads its data anew. The root member is built before SetUp runs, so the asset root is
        // already set when the tables are loaded.
        destroyTables();
        ArmatureDataManager::getInstance()->removeAll();
        PapawData::SharedBubbleDate()->initData();
        UpPapawData::SharedUpDate()->initData();
        DownPapawData::SharedDownDate()->initData();
        UiConfig::getInstance()->InitUiConfig("UI/ui_cfg.json");
    }
    void TearDown() override {
        // The pool is cleared first, so objects waiting in it are released while the armature data
        // and textures are still registered.
        AutoreleasePool::getInstance()->clear();
        ArmatureDataManager::getInstance()->removeAll();
        TextureCache::getInstance()->removeAllTextures();
        destroyTables();
    }
    static void destroyTables() {
        PapawData::destroyInstance();
        UpPapawData::destroyInstance();
        DownPapawData::destroyInstance();
        UiConfig::destroyInstance();
    }

    // The element tables' files, as the loading screen registers them.
    static std::vector<std::string> tableFiles() {
        // Each row can stand for several files, which animationFiles works out from its name and
        // count. Nothing removes duplicates here, so a file named by two rows is in the list
        // twice.
        std::vector<std::string> files;
        for (const auto& row : PapawData::SharedBubbleDate()->GetBubbleDate()) {
            for (const auto& f : PapawData::animationFiles(row.animFile, row.animCount)) files.push_back(f);
        }
        for (const auto& row : UpPapawData::SharedUpDate()->GetUpDate()) {
            for (const auto& f : PapawData::animationFiles(row.animFile, row.animCount)) files.push_back(f);
        }
        for (const auto& row : DownPapawData::SharedDownDate()->GetDownDate()) {
            for (const auto& f : PapawData::animationFiles(row.animFile, row.animCount)) files.push_back(f);
        }
        return files;
    }

    static void registerAll() {
        std::vector<std::string> files = tableFiles();
        files.insert(files.end(), kFixedFiles.begin(), kFixedFiles.end());
        for (const auto& c : UiConfig::getInstance()->comboArms) files.push_back(c.armpath);
        // This is an expectation and not an assertion, so one bad file is reported and the rest
        // are still registered. A file listed twice has to succeed both times.
        for (const auto& f : files) {
            EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(f)) << f;
        }
    }

    // Every movement the game plays, from the tables and the configuration plus the fixed list.
    static std::vector<Expected> everyMovement() {
        // Sources are appended one after another without removing duplicates, so a movement named
        // by two of them is checked once for each, with the demands of each.
        std::vector<Expected> all;
        for (const auto& row : PapawData::SharedBubbleDate()->GetBubbleDate()) {
            auto kind = bubbleMovements(row);
            all.insert(all.end(), kind.begin(), kind.end());
        }
        for (const auto& row : UpPapawData::SharedUpDate()->GetUpDate()) {
            all.push_back({row.armature, row.armature + "_Remove"});
        }
        for (const auto& row : DownPapawData::SharedDownDate()->GetDownDate()) {
            all.push_back({row.armature, row.armature + "_Static"});
            // Tiles play these two whatever their armature; the hit waits for its end.
            all.push_back({row.armature, "fx_star_Hit", true});
            all.push_back({row.armature, "fx_star_Static"});
        }
        for (const auto& goal : UiConfig::getInstance()->goalMaps) {
            const std::string item = goalItemArmature(goal.key);
            all.push_back({item, goal.fly});
            // Collecting must send a frame event called "end"; that the movement itself finishes
            // is not asked for.
            all.push_back({item, goal.collect, false, {"end"}});
        }
        for (const auto& p : UiConfig::getInstance()->comboFontParams) {
            all.push_back({p.armname, p.displayname, true, {}, -1, true});
        }
        for (const auto& p : UiConfig::getInstance()->comboArmParams) {
            all.push_back({p.armname, p.armname + "_add"});
            all.push_back({p.armname, p.displayname});
        }
        all.insert(all.end(), kFixedMovements.begin(), kFixedMovements.end());
        return all;
    }

    // The goal item is the armature of the goal key's tile, else of its bubble kind.
    static std::string goalItemArmature(const std::string& key) {
        for (const auto& row : DownPapawData::SharedDownDate()->GetDownDate()) {
            if (row.key == key) return row.armature;
        }
        for (const auto& row : PapawData::SharedBubbleDate()->GetBubbleDate()) {
            if (row.key == key) return row.armature;
        }
        // A key found in neither table gives an empty name.
        return "";
    }

    AssetRootGuard root{BJ_TEST_ASSETS};
};

// A missing armature or movement stops the whole test, since there would be nothing to measure.
// The other checks let the loop go on, so one run reports the faults of many movements, each under
// the trace of its names.
TEST_F(AnimationContentTest, EveryMovementTheGamePlaysExistsEndsAndCarriesItsEvents) {
    registerAll();
    const std::vector<Expected> all = everyMovement();
    ASSERT_FALSE(all.empty());
    for (const Expected& e : all) {
        SCOPED_TRACE(e.armature + " / " + e.movement);
        ASSERT_NE(ArmatureDataManager::getInstance()->getArmatureData(e.armature), nullptr) << "no armature";
        const Outcome out = playOnce(e.armature, e.movement);
        ASSERT_TRUE(out.found) << "no movement";
        // Code that waits for an end would wait for ever on a looping movement, so the loop flag
        // is checked as well as the kind of the first event.
        if (e.mustEnd) {
            EXPECT_FALSE(out.loops);
            EXPECT_TRUE(out.firstEventIsComplete) << "the game waits for this movement's end";
            EXPECT_LE(out.stepsToFirstEvent, static_cast<int>(std::ceil(out.seconds * 60.0f)) + 1);
        }
        for (const auto& name : e.events) {
            EXPECT_NE(std::find(out.frameEvents.begin(), out.frameEvents.end(), name), out.frameEvents.end())
                << "missing frame event " << name;
        }
        // The count covers the frame events up to the first movement event, which is one round of
        // the movement. Bubble bursts ask for exactly 1; -1 skips the check.
        if (e.exactEventCount >= 0) {
            EXPECT_EQ(static_cast<int>(out.frameEvents.size()), e.exactEventCount);
        }
        if (e.effect && !out.loops) {
            // The small margin allows for rounding when frames are divided by frames per second.
            // Looping effects are left out, as the length of one round does not say how long they
            // show.
            EXPECT_GE(out.seconds, 0.3f - 1e-4f);
            EXPECT_LE(out.seconds, 1.0f + 1e-4f);
        }
    }
}

TEST_F(AnimationContentTest, BubbleArrivalAndBurstKeepTheirTiming) {
    registerAll();
    for (const auto& row : PapawData::SharedBubbleDate()->GetBubbleDate()) {
        // These rows hold a name pattern instead of an armature name, so there is no armature to
        // play under it.
        if (row.bodyKind == "1") continue;
        SCOPED_TRACE(row.armature);
        const Outcome add = playOnce(row.armature, row.armature + "_Add");
        const Outcome remove = playOnce(row.armature, row.armature + "_Remove");
        EXPECT_NEAR(add.seconds, 0.2f, 1e-3f);
        EXPECT_NEAR(remove.seconds, 0.25f, 1e-3f);
        const MovementData* data = ArmatureDataManager::getInstance()
                                       ->getArmatureData(row.armature)
                                       ->findMovement(row.armature + "_Remove");
        ASSERT_EQ(data->events.size(), 1u);
        // Half-way, give or take a tenth: in a burst of 0.25 s the event must come between 0.1 and
        // 0.15 s after the start.
        EXPECT_NEAR(data->events[0].frame / data->durationFrames, 0.5f, 0.1f) << "the flight starts mid-burst";
    }
}

TEST_F(AnimationContentTest, BubblesShowAtSixtyFivePoints) {
    registerAll();
    for (const auto& row : PapawData::SharedBubbleDate()->GetBubbleDate()) {
        if (row.bodyKind == "1") continue;
        Armature* a = Armature::create(row.armature);
        ASSERT_NE(a, nullptr) << row.armature;
        // The margin allows 64.5 to 65.5 points, measured before any movement has been played.
        EXPECT_NEAR(a->getContentSize().width, 65.0f, 0.5f) << row.armature;
        EXPECT_NEAR(a->getContentSize().height, 65.0f, 0.5f) << row.armature;
    }
}

TEST_F(AnimationContentTest, EveryBonePictureExists) {
    registerAll();
    // An armature turns up once for each of its movements; the set makes sure its bones are
    // checked a single time.
    std::set<std::string> armatures;
    for (const Expected& e : everyMovement()) armatures.insert(e.armature);
    for (const auto& name : armatures) {
        auto data = ArmatureDataManager::getInstance()->getArmatureData(name);
        ASSERT_NE(data, nullptr) << name;
        for (const BoneData& bone : data->bones) {
            // A bone without a picture names no file that could be missing.
            if (bone.picture.empty()) continue;
            EXPECT_TRUE(FileUtils::getInstance()->isFileExist(bone.picture)) << name << " / " << bone.picture;
        }
    }
}

// Bones hidden at rest are shrunk to nothing, so "seen" asks for both opacity and size.
bool isSeen(const Node* node, const Armature* armature) {
    if (node->getDisplayedOpacity() < 0.01f) return false;
    float scale = 1.0f;
    // The walk goes from the node up to the armature, which is left out, so the armature's own
    // scale has no say. Each step multiplies in the smaller of the two scales, because a node
    // squeezed flat in one direction cannot be seen: 0.5 times 0.01 gives 0.005, which counts as
    // hidden. Absolute values keep mirrored nodes visible.
    for (const Node* n = node; n && n != armature; n = n->getParent()) {
        scale *= std::min(std::fabs(n->getScaleX()), std::fabs(n->getScaleY()));
    }
    return scale > 0.01f;
}

// A bone can be without a display, and then it does not count as seen.
bool anyBoneSeen(const Armature* a) {
    for (const auto& [name, bone] : a->getBoneDic()) {
        if (bone->getDisplay() && isSeen(bone->getDisplay(), a)) return true;
    }
    return false;
}

// Combo displays are made when the level starts and stay: hidden until shown, hidden again after.
TEST_F(AnimationContentTest, ComboDisplaysHideAtRestAndAfterShowing) {
    registerAll();
    for (const auto& p : UiConfig::getInstance()->comboFontParams) {
        SCOPED_TRACE(p.armname);
        Armature* a = Armature::create(p.armname);
        ASSERT_NE(a, nullptr);
        RefGuard<Armature> keep(a);
        Bone* number = a->getBone(p.exchangebone);
        ASSERT_NE(number, nullptr) << "no bone " << p.exchangebone;
        // The game turns its label by 90 degrees; the bone turns it upright again.
        EXPECT_NEAR(std::fmod(number->getRotation() + 90.0f + 360.0f, 360.0f), 0.0f, 0.5f);
        // The empty node takes the place of the game's number. It has no picture, but isSeen asks
        // only for opacity and scale, so it shows whether the bone would let a real label be seen.
        Node* label = Node::create();
        number->addDisplay(label, 0);
        number->changeDisplayByIndex(0);
        EXPECT_FALSE(anyBoneSeen(a));
        a->getAnimation()->play(p.displayname);
        // These movements are listed as effects of 0.3 to 1 s, so 0.2 s is still inside them. The
        // 120 frames that follow make 2 s, enough for the movement to end before the bones are
        // checked again.
        a->update(0.2f);
        EXPECT_TRUE(isSeen(label, a)) << "the number shows while its movement plays";
        for (int i = 0; i < 120; ++i) a->update(kDt);
        EXPECT_FALSE(a->getAnimation()->isPlaying());
        EXPECT_FALSE(anyBoneSeen(a));
    }
    for (const auto& p : UiConfig::getInstance()->comboArmParams) {
        SCOPED_TRACE(p.armname);
        Armature* a = Armature::create(p.armname);
        ASSERT_NE(a, nullptr);
        RefGuard<Armature> keep(a);
        EXPECT_FALSE(anyBoneSeen(a));
        a->getAnimation()->play(p.armname + "_add");
        // Thirty frames are half a second; after that much of the add movement the display must
        // still be hidden.
        for (int i = 0; i < 30; ++i) a->update(kDt);
        EXPECT_FALSE(anyBoneSeen(a));
    }
}

// A tube shows its rest pose until its first emit.
TEST_F(AnimationContentTest, TubeIsHiddenUntilItEmits) {
    registerAll();
    Armature* tube = Armature::create("fx_tube");
    ASSERT_NE(tube, nullptr);
    RefGuard<Armature> keep(tube);
    EXPECT_FALSE(anyBoneSeen(tube));
    tube->getAnimation()->play("fx_tube_emit");
    // An emit has to last at least 0.3 s, as the fixed list demands, so 0.15 s falls in the middle
    // of it.
    tube->update(0.15f);
    EXPECT_TRUE(anyBoneSeen(tube));
}

TEST_F(AnimationContentTest, BlackHoleStagesShowTheirCrackedPictures) {
    registerAll();
    Armature* hole = Armature::create("heidong");
    ASSERT_NE(hole, nullptr);
    RefGuard<Armature> keep(hole);
    // Gives the picture of the bone that is shown at full opacity, or an empty text when there is
    // none. The limit of 0.99 leaves out bones that are partly faded. If several bones pass, the
    // last one in the map's order wins.
    auto shownPicture = [&] {
        std::string shown;
        for (const auto& [name, bone] : hole->getBoneDic()) {
            if (bone->getDisplay() && bone->getDisplayedOpacity() > 0.99f && isSeen(bone->getDisplay(), hole)) {
                shown = bone->getBoneData().picture;
            }
        }
        return shown;
    };
    EXPECT_EQ(shownPicture(), "FX_Bubble/pics/heidong.png");
    // One armature plays all four in this order, so each starts from what the one before left
    // behind. A hit has to end on the same picture as the static movement that follows it, or the
    // hole would change its look between the two.
    const std::vector<std::pair<std::string, std::string>> stages = {
        {"heidong_Hit", "FX_Bubble/pics/heidong_1.png"},
        {"heidong_Static01", "FX_Bubble/pics/heidong_1.png"},
        {"heidong_Hit01", "FX_Bubble/pics/heidong_2.png"},
        {"heidong_Static02", "FX_Bubble/pics/heidong_2.png"},
    };
    for (const auto& [movement, picture] : stages) {
        hole->getAnimation()->play(movement);
        // A full second is played before looking, so the picture checked is the one that stays and
        // not one seen in passing.
        for (int i = 0; i < 60; ++i) hole->update(kDt);
        EXPECT_EQ(shownPicture(), picture) << "after " << movement;
    }
}

}  // namespace
