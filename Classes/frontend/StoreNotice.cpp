/*
 * Polls the save store's failure flag once a frame and turns a set flag into a dark band with two
 * labels near the top of the running scene. The band itself is the only record that a notice is
 * up: check and shown look it up by kTag on the running scene, so a new scene starts without one.
 */
#include "frontend/StoreNotice.h"

#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace {

// Only the address matters: it is the key install registers and uninstall must pass back.
const int kSchedulerTarget = 0;
constexpr float kBandHeight = 100.0f;
constexpr float kFontSize = 30.0f;
constexpr float kReasonFontSize = 22.0f;
constexpr float kTopMargin = 120.0f;

}  // namespace

void StoreNotice::install() {
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(
        &kSchedulerTarget, 0, [](float) { check(); }, false);
}

void StoreNotice::uninstall() { engine::Director::getInstance()->getScheduler()->unscheduleUpdate(&kSchedulerTarget); }

engine::Node* StoreNotice::shown() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(kTag) : nullptr;
}

bool StoreNotice::check() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (!store->hasSaveFailure()) return false;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // With no scene yet the flag waits for one.
    if (!scene) return false;
    // Taken before the tag test, so a failure during a showing notice is used up and raises no
    // second band afterwards.
    store->takeSaveFailure();
    // A notice already up stays; it is the same news.
    if (scene->getChildByTag(kTag)) return false;
    const std::string reason = store->saveFailureReason();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::LayerColor* band = engine::LayerColor::create(engine::Color4B(0, 0, 0, 190), visible.width, kBandHeight);
    // On a visible height of 960 this gives y = 740: the band spans 740 to 840, with 120 left
    // above it.
    band->setPosition(0.0f, visible.height - kTopMargin - kBandHeight);
    engine::LabelTTF* label = engine::LabelTTF::create(kText, "DejaVuSans-Bold", kFontSize);
    label->setWrapWidth(visible.width - 40.0f);
    label->setPosition(visible.width / 2.0f, kBandHeight * 0.64f);
    band->addChild(label, 0, kTextTag);
    // Why, in the store's words ("the disk is full"), so the player knows what to mend.
    engine::LabelTTF* why = engine::LabelTTF::create(reason, "DejaVuSans", kReasonFontSize);
    why->setWrapWidth(visible.width - 40.0f);
    why->setPosition(visible.width / 2.0f, kBandHeight * 0.26f);
    band->addChild(why, 0, kReasonTag);
    // The band removes itself, which frees the tag so that the next failure can show again.
    band->runAction(
        engine::Sequence::createWithTwo(engine::DelayTime::create(kShowSeconds), engine::RemoveSelf::create()));
    scene->addChild(band, kZOrder, kTag);
    return true;
}
