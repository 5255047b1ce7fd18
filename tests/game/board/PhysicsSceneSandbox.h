#pragma once

#include <functional>
#include <memory>

#include "board/BottomLayer.h"
#include "board/ContactListener.h"
#include "board/PastimeScene.h"
#include "engine/armature/Armature.h"
#include "game/board/BoardSandbox.h"

// A stand-in game screen: the board of its level, stepped from the scene's update, and a
// record of what the scene forwards to it.
class ForwardingScreen : public engine::Layer {
public:
    static ForwardingScreen* create(int level, PastimeScene* scene, std::unique_ptr<b2World> world,
                                    BoardHost* host) {
        auto* screen = new ForwardingScreen();
        screen->Layer::init();
        screen->setTag(39);
        screen->board = MapLayer::create(level, scene, std::move(world));
        screen->board->setHost(host);
        screen->addChild(screen->board);
        screen->autorelease();
        return screen;
    }
    void update(float dt) override {
        ++updates;
        if (onUpdate) onUpdate();
        board->update(dt);
    }
    bool ccTouchBegan(engine::Touch*, engine::Event*) override {
        ++touchesBegan;
        return claimTouches;
    }
    void ccTouchMoved(engine::Touch*, engine::Event*) override { ++touchesMoved; }
    void ccTouchEnded(engine::Touch*, engine::Event*) override { ++touchesEnded; }
    void keyBackClicked() override { ++backKeys; }

    MapLayer* board = nullptr;
    std::function<void()> onUpdate;
    int updates = 0;
    int touchesBegan = 0;
    int touchesMoved = 0;
    int touchesEnded = 0;
    int backKeys = 0;
    bool claimTouches = true;
};

// The game scene of a fixture level running under the director, its screen a ForwardingScreen.
class PhysicsSceneSandbox : public BoardSandbox {
protected:
    void SetUp() override {
        BoardSandbox::SetUp();
        factory = [this](int level, PastimeScene* scene, std::unique_ptr<b2World> world) -> engine::Layer* {
            screen = ForwardingScreen::create(level, scene, std::move(world), &host);
            return screen;
        };
    }
    void TearDown() override {
        screen = nullptr;
        gameScene = nullptr;
        BoardSandbox::TearDown();
    }

    // Runs the game scene of `level` and plays frames until its opening scroll has ended.
    void startLevel(int level) {
        engine::Director* director = engine::Director::getInstance();
        director->end();
        UserData::sharedUserData()->currentLevel = level;
        director->runWithScene(PastimeScene::scene(factory));
        director->mainLoop(0.0f);
        gameScene = dynamic_cast<PastimeScene*>(director->getRunningScene()->getChildByTag(PastimeScene::kTag));
        ASSERT_NE(gameScene, nullptr);
        ASSERT_NE(screen, nullptr);
        board = screen->board;
        for (int i = 0; i < 3000 && !board->isOpeningDone(); ++i) director->mainLoop(kDt);
        ASSERT_TRUE(board->isOpeningDone());
    }

    // One frame of the real driver: the scene's update steps the board.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kDt);
    }

    ContactListener* listener() const { return board->getContactListener(); }

    // A bubble hung in a cell, as the level would place it.
    Papaw* hang(const char* key, int row, int column) {
        LEVELDATA record;
        record.key = key;
        record.x = row;
        record.y = column;
        return board->placeLevelBubble(record);
    }

    // A bubble in flight from `from` (metres) with the given velocity, as the launcher lets go.
    Papaw* shoot(const char* key, const b2Vec2& from, const b2Vec2& velocity) {
        LEVELDATA record;
        record.key = key;
        Papaw* shot = Papaw::create(record, board);
        shot->initBody(board->getWorld(), board->getAnchorBody(), RowCol(-1, -1), false, 1);
        board->getBubbleLayer()->addChild(shot, MapLayer::kBubbleZ);
        shot->removeJoint();
        shot->GetBody()->SetTransform(from, 0.0f);
        shot->GetBody()->SetLinearVelocity(velocity);
        shot->setIsShootBubble(true);
        shot->setIsMoving(true);
        return shot;
    }

    // A bubble that lost its hold, at `at` (metres) with the given velocity.
    Papaw* drop(const char* key, int row, int column, const b2Vec2& at, const b2Vec2& velocity) {
        Papaw* bubble = hang(key, row, column);
        board->takeOffGrid(bubble);
        bubble->fallBubble();
        bubble->GetBody()->SetTransform(at, 0.0f);
        bubble->GetBody()->SetLinearVelocity(velocity);
        bubble->GetBody()->SetAngularVelocity(0.0f);
        return bubble;
    }

    static b2Vec2 metres(const engine::Vec2& points) { return b2Vec2(points.x / 32.0f, points.y / 32.0f); }
    static int tagOf(b2Fixture* fixture) {
        engine::Node* node = ContactListener::nodeOf(fixture);
        return node ? node->getTag() : engine::Node::kInvalidTag;
    }

    // Makes the ForwardingScreen of each game scene the test runs.
    PastimeScene::ScreenFactory factory;
    ForwardingScreen* screen = nullptr;
    PastimeScene* gameScene = nullptr;
};
