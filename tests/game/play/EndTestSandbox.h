#pragma once

#include <filesystem>
#include <string>

#include "engine/base/NotificationCenter.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/TouchGroup.h"
#include "game/play/PlaySandbox.h"
#include "play/BubblesReborn.h"
#include "play/FinallyGame.h"
#include "game/play/PastimeLayerProbe.h"

// The game screen on the end-of-level fixtures (three rows, a goal of two red bubbles, 5
// shots, two stars from a score of 2), with stand-ins for the front-end screens that the
// end of a level opens: each made scene is an empty scene tagged with what it stands for.
class EndTestSandbox : public PlaySandbox {
protected:
    static constexpr int kTransitionTag = 9001;
    static constexpr int kLevelMapTag = 9002;

    void SetUp() override {
        PlaySandbox::SetUp();
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(std::string(BJ_TEST_FIXTURES) + "/end"))
            fs::copy_file(entry.path(), fs::path(folder.file("assets")) / "Level" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        navigator.transition = [this] { return markedScene(kTransitionTag, transitions); };
        navigator.levelMap = [this] { return markedScene(kLevelMapTag, levelMaps); };
    }

    void TearDown() override {
        DesktopPlatformBridge::configureFakeRewards(0);
        PlaySandbox::TearDown();
    }

    // Starts a fixture level with its tutorial (if the level has one) closed.
    void play(int level) {
        startLevel(level);
        engine::NotificationCenter::getInstance()->postNotification("shoot_the_first_bubble");
        ASSERT_EQ(screen->getChildByTag(PastimeLayer::kGuideTag), nullptr);
    }

    void seconds(float s) { tick(static_cast<int>(s * 60.0f + 0.5f)); }

    static void tap(engine::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
        touches->handleTouch(engine::TouchDispatcher::Phase::Began, 1, widget->getWorldPosition());
        touches->handleTouch(engine::TouchDispatcher::Phase::Ended, 1, widget->getWorldPosition());
    }

    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }

    // The result dialog on the game screen or, after the revive dialog's close, on the scene.
    FinallyGame* result() const {
        if (auto* dialog = dynamic_cast<FinallyGame*>(screen->getChildByTag(PastimeLayer::kResultTag))) return dialog;
        return dynamic_cast<FinallyGame*>(running()->getChildByTag(PastimeLayer::kResultTag));
    }
    int resultDialogs() const {
        int n = 0;
        for (engine::Node* parent : {static_cast<engine::Node*>(screen), static_cast<engine::Node*>(running())})
            for (engine::Node* child : parent->getChildren()) n += dynamic_cast<FinallyGame*>(child) != nullptr;
        return n;
    }
    BubblesReborn* revive() const { return dynamic_cast<BubblesReborn*>(screen->getChildByTag(PastimeLayer::kReviveTag)); }
    static engine::ui::Widget* widget(engine::ui::TouchGroup* ui, const char* name) { return ui->getWidgetByName(name); }

    // The last shot went without meeting the goal.
    void runOutOfShots() {
        probe(screen).ball_number = 0;
        screen->gameOver();
    }

    // The goal counter reaches the goal: the level-complete sequence and the bonus throw run,
    // then the decision opens what follows.
    void meetGoal() {
        probe(screen)._gain_goalnum = probe(screen).goal_num;
        probe(screen).sign_gain_goal = probe(screen).goal_num;
        screen->addGainGoalNumber(probe(screen).goal_num - probe(screen).gain_goalnum);
        for (int i = 0; i < 60 * 30 && !result() && !screen->getChildByTag(PastimeLayer::kReviveTag); ++i) tick();
    }

    static int stored(const char* key) { return engine::UserDefault::getInstance()->getIntegerForKey(key, -1); }

    int transitions = 0;
    int levelMaps = 0;

private:
    static engine::Scene* markedScene(int tag, int& made) {
        ++made;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::Node::create(), 0, tag);
        return scene;
    }
};
