#pragma once

#include <array>
#include <cstdlib>
#include <vector>

#include "board/Obstacle.h"
#include "board/RemoveLogicHooks.h"
#include "engine/base/Random48.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/render/Sprite.h"
#include "game/board/PhysicsSceneSandbox.h"

// Stands in for the rules: drains the hairball contacts each frame as the rules do (the
// first entry scores, the rest are dropped) and keeps what it drained.
class HairballDrain : public RemoveLogicHooks {
public:
    struct Hit {
        Papaw* bubble;
        Obstacle* hairball;
    };

    void update(float) override {
        std::list<Contact>& pending = board->getContactListener()->maoQiuList;
        if (!pending.empty()) drainFirst(pending.front());
        pending.clear();
    }
    void checkRoundBall(Papaw*) override {}
    bool checkLightningBall(Papaw*) override { return false; }
    std::list<RowCol> checkFallBubble() override { return {}; }
    void FallBubble(const std::list<RowCol>&) override {}
    int getComboCount() const override { return comboCount; }

    MapLayer* board = nullptr;
    int comboCount = 0;
    std::vector<Hit> hits;

private:
    void drainFirst(const Contact& contact) {
        engine::Node* a = ContactListener::nodeOf(contact.fixtureA);
        engine::Node* b = ContactListener::nodeOf(contact.fixtureB);
        if (a->getTag() != ContactListener::kBubbleTag) std::swap(a, b);
        if (a->getTag() != ContactListener::kBubbleTag || b->getTag() != ContactListener::kHairballTag) return;
        auto* hairball = dynamic_cast<Obstacle*>(b->getParent());
        Papaw* bubble = ContactListener::bubbleOf(a);
        hits.push_back({bubble, hairball});
        if (hairball && bubble) hairball->addScore(bubble);
    }
};

// An empty field after its opening, with the hairball animations of the game and the
// stand-in rules above.
class HairballSandbox : public PhysicsSceneSandbox {
public:
    using Levels = std::array<int, BottomLayer::kMaoQiuCount>;

protected:
    void SetUp() override {
        PhysicsSceneSandbox::SetUp();
        for (const char* colour : {"lan", "huang", "hong"}) {
            const std::string file = std::string("FX_Maoqiu/fx_maoqiu_") + colour + "/fx_maoqiu_" + colour + ".ExportJson";
            ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file));
        }
        engine::Random48::shared().seed(1);
        std::srand(1);
        startLevel(4);
        jars = board->getBottomLayer();
        ASSERT_NE(jars, nullptr);
        rules.board = board;
        board->setRemoveLogic(&rules);
        host.scores.clear();
        host.sounds.clear();
    }
    void TearDown() override {
        if (board) board->setRemoveLogic(nullptr);
        PhysicsSceneSandbox::TearDown();
    }

    // Puts hairballs of the given levels (0: none) at the places, grown as the game grows them.
    void stand(const Levels& levels) {
        for (int place = 0; place < BottomLayer::kMaoQiuCount; ++place) {
            if (levels[place] == 0) continue;
            Obstacle* hairball = Obstacle::create(place, board);
            jars->addChild(hairball, 0);
            jars->m_MaoQiu[place] = hairball;
            while (hairball->getlevel() < levels[place]) hairball->addLevel();
        }
    }

    // Takes every hairball away at once, bodies first.
    void clearPlaces() {
        for (Obstacle*& slot : jars->m_MaoQiu) {
            if (!slot) continue;
            slot->removeBody();
            slot->removeFromParent();
            slot = nullptr;
        }
    }

    Levels levels() const {
        Levels out{};
        for (int place = 0; place < BottomLayer::kMaoQiuCount; ++place)
            out[place] = jars->m_MaoQiu[place] ? jars->m_MaoQiu[place]->getlevel() : 0;
        return out;
    }

    int hairballNodes() const {
        int n = 0;
        for (engine::Node* child : jars->getChildren()) n += dynamic_cast<Obstacle*>(child) != nullptr;
        return n;
    }

    // Bodies in the world whose node is a hairball's holder.
    int hairballBodies() const {
        int n = 0;
        for (b2Body* body = board->getWorld()->GetBodyList(); body; body = body->GetNext()) {
            auto* node = reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
            n += node && node->getTag() == Obstacle::kHolderTag;
        }
        return n;
    }

    static std::string movementOf(const Obstacle* hairball) {
        engine::Armature* armature = hairball ? hairball->getArmature() : nullptr;
        return armature ? armature->getAnimation()->getCurrentMovementID() : std::string();
    }

    // Seeds the generator so that a choice among one candidate is followed by a rare roll
    // (at most 10) or a common one.
    static void seedForRoll(bool rare) {
        for (long seed = 1;; ++seed) {
            engine::Random48::shared().seed(seed);
            engine::Random48::shared().next31();
            const int roll = static_cast<int>(static_cast<double>(engine::Random48::shared().next31()) / 2147483648.0 * 100.0);
            if ((roll <= 10) == rare) {
                engine::Random48::shared().seed(seed);
                return;
            }
        }
    }

    bool tickUntil(const std::function<bool()>& done, int limit = 240) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            tick();
        }
        return done();
    }

    BottomLayer* jars = nullptr;
    HairballDrain rules;
};
