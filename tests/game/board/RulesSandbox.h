#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <tuple>

#include "board/RemoveLogic.h"
#include "engine/base/Random48.h"
#include "engine/armature/ArmatureDataManager.h"
#include "game/board/PhysicsSceneSandbox.h"

// A host that counts its shots down, for the end of a level.
class CountingHost : public RecordingHost {
public:
    void reduceBubble(int count) override { shotsLeft -= count; }
    int getLaveBubbleNum() override { return shotsLeft; }
    int shotsLeft = 0;
};

// The game scene of a fixture level with the rules running, and the means to hand the rules
// a contact as the listener would record it.
class RulesSandbox : public PhysicsSceneSandbox {
protected:
    void SetUp() override {
        PhysicsSceneSandbox::SetUp();
        std::srand(7);
        engine::Random48::shared().seed(7);
        namespace fs = std::filesystem;
        const fs::path levels = fs::path(folder.file("assets")) / "Level";
        for (const auto& entry : fs::directory_iterator(std::string(BJ_TEST_FIXTURES) + "/board/rules")) {
            fs::copy_file(entry.path(), levels / entry.path().filename(), fs::copy_options::overwrite_existing);
        }
        // The real one-shot effects, so that the tests can see them come and go.
        auto* armatures = engine::ArmatureDataManager::getInstance();
        armatures->addArmatureFileInfo("oldEffect/lightball/lightball.ExportJson");
        armatures->addArmatureFileInfo("FX_Skill/fx_shandianEnd/fx_shandianEnd.ExportJson");
        armatures->addArmatureFileInfo("FX_Skill/fx_glowEnd/fx_glowEnd.ExportJson");
    }

    RemoveLogic* rules() const { return dynamic_cast<RemoveLogic*>(board->getRemoveLogic()); }

    // A bubble hung in a cell as a level record would place it.
    Papaw* hangRecord(const char* key, int row, int column, int I = 0, int C = 0, const char* F = "N") {
        LEVELDATA record;
        record.key = key;
        record.x = row;
        record.y = column;
        record.I = I;
        record.C = C;
        record.F = F;
        return board->placeLevelBubble(record);
    }

    // A shot body a little below `cell`, moving up at 50 m/s as the launcher lets it go.
    Papaw* shotBelow(const char* key, int row, int column) {
        const engine::Vec2 at = board->getPosByRowAndCol(row, column);
        return shoot(key, b2Vec2(at.x / 32.0f, at.y / 32.0f - 2.0f), b2Vec2(0.0f, 50.0f));
    }

    static Contact contactOf(Papaw* one, Papaw* other) {
        return Contact{one->GetBody()->GetFixtureList(), other->GetBody()->GetFixtureList()};
    }

    // What the listener records for a first contact: the entry and the landing cell.
    void record(std::list<Contact>& list, Papaw* shot, Papaw* target, RowCol hit) {
        board->recordHitCell(RowColF(static_cast<float>(hit.row), static_cast<float>(hit.column)));
        list.push_back(contactOf(shot, target));
    }

    // The rules' pass of this frame, then the engine's scheduler and actions.
    void rulesPass() {
        rules()->update(kDt);
        engine::Director::getInstance()->mainLoop(kDt);
    }

    // Plays frames until `done` holds or `limit` frames have passed; true when it held.
    bool tickUntil(const std::function<bool()>& done, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            tick();
        }
        return done();
    }

    // Lets delayed removals and animations run without stepping the board.
    void wait(float seconds) {
        for (float t = 0.0f; t < seconds; t += kDt) engine::Director::getInstance()->mainLoop(kDt);
    }

    // The board bubble made for `cell`, whether or not the cell still holds it.
    Papaw* bubbleMadeFor(int row, int column) const {
        Papaw* found = nullptr;
        for (engine::Node* child : board->getBubbleLayer()->getChildren()) {
            auto* bubble = dynamic_cast<Papaw*>(child);
            if (bubble && bubble->getRowIndex() == row && bubble->getColumnIndex() == column) found = bubble;
        }
        return found;
    }

    std::set<std::pair<int, int>> occupied() const {
        std::set<std::pair<int, int>> cells;
        for (int r = 0; r < MapLayer::kRows; ++r)
            for (int c = 0; c < MapLayer::cellsInRow(r); ++c)
                if (board->bubbles().cells()[r][c]) cells.emplace(r, c);
        return cells;
    }

    // The cell table and the bubble list hold the same bubbles.
    void expectTablesInStep() const {
        std::set<Papaw*> inGrid;
        for (int r = 0; r < MapLayer::kRows; ++r)
            for (int c = 0; c < MapLayer::cellsInRow(r); ++c)
                if (Papaw* p = board->bubbles().cells()[r][c]) {
                    inGrid.insert(p);
                    EXPECT_EQ(p->getRowIndex(), r);
                    EXPECT_EQ(p->getColumnIndex(), c);
                }
        const std::set<Papaw*> inList(board->bubbles().list().begin(), board->bubbles().list().end());
        EXPECT_EQ(inGrid, inList);
        EXPECT_EQ(inList.size(), board->bubbles().list().size()) << "a bubble listed twice";
    }

    int bubbleLayerChildrenNamed(const std::string& armature) const {
        int n = 0;
        for (engine::Node* child : board->getBubbleLayer()->getChildren()) {
            auto* effect = dynamic_cast<engine::Armature*>(child);
            n += effect && effect->getArmatureName() == armature;
        }
        return n;
    }
};
