/*
 * Gives the launcher tests a board they can steer. SetUp copies the shooting fixtures next to the
 * sandbox's levels, writeLevel adds a level built from letters, and readyBoard loads one, plugs in
 * the recording host and the quiet rules and runs frames until the first load is over. After that
 * the touch helpers call the board's handlers directly, and the measuring helpers read positions,
 * joints and aim dots back.
 */
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/RemoveLogicHooks.h"
#include "board/spotContainer.h"
#include "engine/armature/Armature.h"
#include "engine/render/Sprite.h"
#include "game/board/BoardSandbox.h"

// A screen that counts shots down and can say the level is won or over.
class ShotHost : public RecordingHost {
  public:
    void reduceBubble(int count) override {
        reductions.push_back(count);
        // The board asks for this count through getLaveBubbleNum, so lowering it here is what lets
        // a test run the launcher dry.
        shotsLeft -= count;
    }
    int getLaveBubbleNum() override { return shotsLeft; }
    bool isGameWin() override { return won; }
    bool isStillPlaying() override { return playing; }

    // Kept by the host and not reset by readyBoard, so a test that loads several boards in turn
    // goes on counting from where the last one stopped.
    int shotsLeft = 10;
    bool won = false;
    bool playing = true;
    std::vector<int> reductions;
};

// Rules that do nothing but note the end-of-game check, so a landed shot stays as it is.
class QuietRules : public RemoveLogicHooks {
  public:
    void update(float) override {}
    void checkRoundBall(Papaw*) override {}
    bool checkLightningBall(Papaw*) override { return false; }
    std::list<RowCol> checkFallBubble() override { return {}; }
    void FallBubble(const std::list<RowCol>&) override {}
    void checkGameOver() override { ++gameOverChecks; }
    int gameOverChecks = 0;
};

// The launcher's board: the shooting fixtures as levels 101 and up, a level written on the
// spot from rows of letters (r, b, y; '.' empty), and touches fed as the screen passes them.
class ShootSandbox : public BoardSandbox {
  protected:
    static constexpr int kShootLevel = 101;
    static constexpr int kWrittenLevel = 150;

    void SetUp() override {
        // The base has to go first, because levelFolder builds its path from the folder of the
        // sandbox.
        BoardSandbox::SetUp();
        const std::filesystem::path fixtures = std::string(BJ_TEST_FIXTURES) + "/board/shoot";
        for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
            // copy_file throws when the target exists, so a fixture must not share its file name
            // with a level that is already in the folder.
            std::filesystem::copy_file(entry.path(), levelFolder() / entry.path().filename());
        }
    }

    std::filesystem::path levelFolder() const {
        return std::filesystem::path(folder.file("assets")) / "Level";
    }

    // Any letter without a case of its own becomes yellow, so a mistyped letter gives a yellow
    // bubble and no error.
    static std::string keyOf(char letter) {
        switch (letter) {
            case 'r':
                return "red";
            case 'b':
                return "blue";
            case 'c':
                return "cat";
            default:
                return "yellow";
        }
    }

    // Turns letters into the level's JSON, with x as the row and y as the column. The row "r.b" at
    // the top gives red at x 0, y 0 and blue at x 0, y 2: a dot writes nothing but still uses up
    // its column.
    void writeLevel(int level, const std::vector<std::string>& rows,
                    const std::vector<std::string>& chances, bool withChances = true) {
        std::string bubbles;
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                if (rows[r][c] == '.') continue;
                // The comma goes in front of each entry but the first, since JSON allows none
                // after the last.
                bubbles += std::string(bubbles.empty() ? "" : ",") + "{\"key\":\"" +
                           keyOf(rows[r][c]) + "\",\"x\":" + std::to_string(r) +
                           ",\"y\":" + std::to_string(c) + ",\"T\":0,\"I\":0,\"C\":0,\"F\":\"N\"}";
            }
        }
        std::string list;
        for (const std::string& key : chances)
            list += std::string(list.empty() ? "" : ",") + "{\"Key\":\"" + key + "\",\"P\":50}";
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and is complete before a board reads it. An existing file of the same level is
        // overwritten.
        std::ofstream(levelFolder() / ("Level_" + std::to_string(level) + ".json"))
            << "{" << (withChances ? "\"ObjChance\":[" + list + "]," : "") << "\"bubble\":["
            << bubbles << "],\"tile\":[],\"BallNumber\":10}";
    }

    // The board with its launcher loaded and the first-load delay over.
    MapLayer* readyBoard(int level) {
        makeBoard(level);
        board->setHost(&shots);
        board->setRemoveLogic(&rules);
        // Stops after 200 frames even if the board never gets ready, so the test then fails on its
        // own checks instead of hanging.
        for (int i = 0; i < 200 && !board->isPlayReady(); ++i) frame();
        // About 0.53 s at 60 frames a second, just past the half second in which the board still
        // refuses a swap.
        frames(32);
        return board;
    }

    engine::Vec2 ready1() const { return board->getReadyPos(1); }
    engine::Vec2 ready2() const { return board->getReadyPos(2); }

    bool began(const engine::Vec2& at, int id = 0) {
        // The touch lives on the stack for this one call, and a second id stands for another
        // finger.
        engine::Touch touch(id, at);
        return board->ccTouchBegan(&touch, nullptr);
    }
    void moved(const engine::Vec2& at, int id = 0) {
        engine::Touch touch(id, at);
        board->ccTouchMoved(&touch, nullptr);
    }
    void ended(const engine::Vec2& at, int id = 0) {
        engine::Touch touch(id, at);
        board->ccTouchEnded(&touch, nullptr);
    }
    // Sends the release even when the press was refused, so the board has to turn it down by
    // itself.
    void tap(const engine::Vec2& at, int id = 0) {
        began(at, id);
        ended(at, id);
    }

    static engine::Vec2 bodyPoint(const Papaw* bubble) {
        const b2Vec2 p = bubble->GetBody()->GetPosition();
        // Box2D works in metres and the screen in points, 32 to a metre: a body at (10, 15) is at
        // (320, 480).
        return engine::Vec2(p.x * 32.0f, p.y * 32.0f);
    }
    static int jointsOf(const Papaw* bubble) {
        int n = 0;
        // Box2D links one edge per joint into each body it connects, so the length of this list is
        // the number of joints. The bubble must still have its body.
        for (const b2JointEdge* e = bubble->GetBody()->GetJointList(); e; e = e->next) ++n;
        return n;
    }
    spotContainer* aimLine() const { return board->getAimLine(); }
    int visibleDots() const {
        int n = 0;
        for (const engine::Sprite* dot : aimLine()->dots()) n += dot->isVisible();
        return n;
    }

    // The board is handed the addresses of these two, so they belong to the fixture and not to
    // readyBoard, and they keep their state from one board to the next.
    ShotHost shots;
    QuietRules rules;
};
