/*
 * Looks up the running game through the Director and reports it as JSON, as a progress line or as
 * a verdict on the level. The lookups share one path: the running scene, its PastimeScene child by
 * tag, then that one's game screen, where the board is found by its class. Nothing is kept between
 * calls, so a pointer got for one frame should be fetched again for the next. Board and screen are
 * looked up separately, and the reports cope with a board whose screen is not a PastimeLayer.
 */
#include "StateDump.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

#include "board/MapLayer.h"
#include "board/Papaw.h"
#include "board/PastimeScene.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"
#include "play/PastimeLayer.h"
#include "state/UserData.h"

namespace {

// The screen layer of the running game scene, whichever class it is.
engine::Layer* runningGameScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // dynamic_cast turns null into null, so a scene without such a child and a child of another
    // class both end as "no game screen".
    auto* game = scene ? dynamic_cast<PastimeScene*>(scene->getChildByTag(PastimeScene::kTag)) : nullptr;
    return game ? game->getGameScreen() : nullptr;
}

}  // namespace

// Searches direct children only and returns the first match; a board nested deeper would not be
// found.
MapLayer* StateDump::runningBoard() {
    engine::Layer* screen = runningGameScreen();
    if (!screen) return nullptr;
    // Whichever screen holds it, the board is one of its children.
    for (engine::Node* child : screen->getChildren()) {
        if (auto* board = dynamic_cast<MapLayer*>(child)) return board;
    }
    return nullptr;
}

// Null also when a game screen runs but is of another class; runningBoard may still find a board
// then.
PastimeLayer* StateDump::runningScreen() { return dynamic_cast<PastimeLayer*>(runningGameScreen()); }

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeBubble(Writer& w, const Papaw* bubble) {
    w.StartObject();
    w.Key("row");
    w.Int(bubble->getRowIndex());
    w.Key("col");
    w.Int(bubble->getColumnIndex());
    w.Key("key");
    w.String(bubble->m_KindData.key.c_str());
    w.Key("category");
    w.Int(categoryNumber(bubble->category()));
    w.Key("hasBody");
    w.Bool(bubble->GetBody() != nullptr);
    w.EndObject();
}

// An empty slot is written as JSON null, so the "ready" and "next" keys are present either way.
void writeKind(Writer& w, const Papaw* bubble) {
    if (bubble) {
        w.String(bubble->m_KindData.key.c_str());
    } else {
        w.Null();
    }
}

void writeLauncher(Writer& w, const MapLayer* board) {
    w.StartObject();
    w.Key("ready");
    writeKind(w, board->m_ReadyBubble);
    w.Key("next");
    writeKind(w, board->m_NextBubble);
    w.Key("busy");
    w.Bool(board->m_Busy);
    w.Key("shotsFired");
    w.Int(board->m_ShotsFired);
    w.Key("shotInFlight");
    w.Bool(board->getShotInFlight() != nullptr);
    w.EndObject();
}

void writeBoard(Writer& w, const MapLayer* board) {
    w.StartObject();
    w.Key("level");
    w.Int(board->m_Level);
    w.Key("openingDone");
    w.Bool(board->isOpeningDone());
    w.Key("boardOffset");
    w.Double(board->getBoardOffset());
    w.Key("lowestRow");
    // The highest row index on the board: bubbles in rows 0, 3 and 7 give 7. An empty board gives
    // -1, which tells it from one with bubbles in row 0 only.
    int lowest = -1;
    for (const Papaw* b : board->m_BubbleList) lowest = std::max(lowest, b->getRowIndex());
    w.Int(lowest);
    w.Key("bodies");
    // Counts whatever bodies the Box2D world holds, so it need not match the number of bubbles; 0
    // when there is no world.
    w.Int(board->m_World ? board->m_World->GetBodyCount() : 0);
    w.Key("launcher");
    writeLauncher(w, board);
    w.Key("bubbles");
    w.StartArray();
    for (const Papaw* b : board->m_BubbleList) writeBubble(w, b);
    w.EndArray();
    w.EndObject();
}

}  // namespace

// The writer needs a key before each value and an end for each start. "screen" and "board" are
// written even when there is none, as null, so a reader finds the same four top-level keys each
// time.
std::string StateDump::toJson() {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("frame");
    w.Uint64(engine::Director::getInstance()->getTotalFrames());
    // As stored: what a restart would find.
    w.Key("coins");
    w.Int(UserData::sharedUserData()->GetUserGold());
    w.Key("screen");
    if (const PastimeLayer* screen = runningScreen()) {
        w.StartObject();
        w.Key("score");
        w.Int(screen->game_score);
        w.Key("shotsLeft");
        w.Int(screen->ball_number);
        w.Key("goal");
        w.Int(screen->gain_goalnum);
        w.Key("goalTarget");
        w.Int(screen->goal_num);
        w.Key("stars");
        w.Int(screen->getStarNum());
        w.EndObject();
    } else {
        w.Null();
    }
    w.Key("board");
    if (const MapLayer* board = runningBoard()) {
        writeBoard(w, board);
    } else {
        w.Null();
    }
    w.EndObject();
    return buffer.GetString();
}

StateDump::Outcome StateDump::outcome() {
    const PastimeLayer* screen = runningScreen();
    if (!screen) return Outcome::NoLevel;
    // The goal is tested before the shots, so a last shot that meets it wins: 10 of 10 with 0
    // shots left is Won, 9 of 10 with 0 left is Lost. Only the counters are read, not the dialogs.
    if (screen->gain_goalnum >= screen->goal_num) return Outcome::Won;
    return screen->ball_number <= 0 ? Outcome::Lost : Outcome::Playing;
}

bool StateDump::endDialogShown() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const PastimeLayer* screen = runningScreen();
    if (!scene || !screen) return false;
    // The result is looked for on the scene and on the screen, the revive tag on the screen alone.
    return scene->getChildByTag(PastimeLayer::kResultTag) || screen->getChildByTag(PastimeLayer::kResultTag) ||
           screen->getChildByTag(PastimeLayer::kReviveTag);  // the rating dialog takes the revive's tag
}

const char* StateDump::outcomeText(Outcome outcome) {
    switch (outcome) {
        case Outcome::NoLevel: return "no level played";
        case Outcome::Playing: return "still playing";
        case Outcome::Won: return "level won";
        case Outcome::Lost: return "level lost";
    }
    // Reached only by a value outside the enum.
    return "";
}

// Three forms: no board, a board with a PastimeLayer, and a board under another screen, where the
// offset stands in for the score. snprintf cuts a longer line at 255 characters.
std::string StateDump::progressLine() {
    char line[256];
    const MapLayer* board = runningBoard();
    const auto frame = static_cast<unsigned long long>(engine::Director::getInstance()->getTotalFrames());
    if (!board) {
        std::snprintf(line, sizeof line, "frame %llu: no game scene", frame);
    } else if (const PastimeLayer* screen = runningScreen()) {
        std::snprintf(line, sizeof line,
                      "frame %llu: level %d, score %d, %d shots left, goal %d/%d, %d stars, %zu bubbles, opening scroll %s",
                      frame, board->m_Level, screen->game_score, screen->ball_number, screen->gain_goalnum,
                      screen->goal_num, screen->getStarNum(), board->m_BubbleList.size(),
                      board->isOpeningDone() ? "done" : "running");
    } else {
        std::snprintf(line, sizeof line, "frame %llu: level %d, %zu bubbles, opening scroll %s, offset %.1f", frame,
                      board->m_Level, board->m_BubbleList.size(), board->isOpeningDone() ? "done" : "running",
                      board->getBoardOffset());
    }
    return line;
}
