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
    auto* game = scene ? dynamic_cast<PastimeScene*>(scene->getChildByTag(PastimeScene::kTag)) : nullptr;
    return game ? game->getGameScreen() : nullptr;
}

}  // namespace

MapLayer* StateDump::runningBoard() {
    engine::Layer* screen = runningGameScreen();
    if (!screen) return nullptr;
    // Whichever screen holds it, the board is one of its children.
    for (engine::Node* child : screen->getChildren()) {
        if (auto* board = dynamic_cast<MapLayer*>(child)) return board;
    }
    return nullptr;
}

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
    writeKind(w, board->getReadyBubble());
    w.Key("next");
    writeKind(w, board->getNextBubble());
    w.Key("busy");
    w.Bool(board->isBusy());
    w.Key("shotsFired");
    w.Int(board->getShotsFired());
    w.Key("shotInFlight");
    w.Bool(board->getShotInFlight() != nullptr);
    w.EndObject();
}

void writeBoard(Writer& w, const MapLayer* board) {
    w.StartObject();
    w.Key("level");
    w.Int(board->getLevel());
    w.Key("openingDone");
    w.Bool(board->isOpeningDone());
    w.Key("boardOffset");
    w.Double(board->getBoardOffset());
    w.Key("lowestRow");
    int lowest = -1;
    for (const Papaw* b : board->bubbles().list()) lowest = std::max(lowest, b->getRowIndex());
    w.Int(lowest);
    w.Key("bodies");
    w.Int(board->getWorld() ? board->getWorld()->GetBodyCount() : 0);
    w.Key("launcher");
    writeLauncher(w, board);
    w.Key("bubbles");
    w.StartArray();
    for (const Papaw* b : board->bubbles().list()) writeBubble(w, b);
    w.EndArray();
    w.EndObject();
}

}  // namespace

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
        const LevelProgress now = screen->progress();
        w.StartObject();
        w.Key("score");
        w.Int(now.score);
        w.Key("shotsLeft");
        w.Int(now.shotsLeft);
        w.Key("goal");
        w.Int(now.goalProgress);
        w.Key("goalTarget");
        w.Int(now.goalTarget);
        w.Key("stars");
        w.Int(now.stars);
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
    const LevelProgress now = screen->progress();
    if (now.goalProgress >= now.goalTarget) return Outcome::Won;
    return now.shotsLeft <= 0 ? Outcome::Lost : Outcome::Playing;
}

bool StateDump::endDialogShown() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const PastimeLayer* screen = runningScreen();
    if (!scene || !screen) return false;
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
    return "";
}

std::string StateDump::progressLine() {
    char line[256];
    const MapLayer* board = runningBoard();
    const auto frame = static_cast<unsigned long long>(engine::Director::getInstance()->getTotalFrames());
    if (!board) {
        std::snprintf(line, sizeof line, "frame %llu: no game scene", frame);
    } else if (const PastimeLayer* screen = runningScreen()) {
        const LevelProgress now = screen->progress();
        std::snprintf(line, sizeof line,
                      "frame %llu: level %d, score %d, %d shots left, goal %d/%d, %d stars, %zu bubbles, opening scroll %s",
                      frame, board->getLevel(), now.score, now.shotsLeft, now.goalProgress, now.goalTarget, now.stars,
                      board->bubbles().list().size(),
                      board->isOpeningDone() ? "done" : "running");
    } else {
        std::snprintf(line, sizeof line, "frame %llu: level %d, %zu bubbles, opening scroll %s, offset %.1f", frame,
                      board->getLevel(), board->bubbles().list().size(), board->isOpeningDone() ? "done" : "running",
                      board->getBoardOffset());
    }
    return line;
}
