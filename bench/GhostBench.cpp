#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchEngine.h"
#include "LevelPlay.h"
#include "board/MapLayer.h"
#include "board/MoveLayer.h"
#include "board/Papaw.h"
#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace {

// A level as it stands after its opening, the launcher loaded and nothing scrolling; null
// (with the error set) when it never gets there.
MapLayer* readyBoard(benchmark::State& state, levelcheck::LevelPlaythrough& play, int level) {
    if (!play.start(level, 1)) {
        state.SkipWithError("the level could not be started");
        return nullptr;
    }
    for (int i = 0; i < 20000 && !play.finished(); ++i) {
        MapLayer* board = play.board();
        if (board && board->isOpeningDone() && board->getReadyBubble() && !board->isBusy() &&
            !board->getMoveLayer()->m_Scrolling && !board->getShotInFlight() && i > 600)
            break;
        play.step();
    }
    MapLayer* board = play.board();
    if (!board || !board->getReadyBubble()) {
        state.SkipWithError("no launcher bubble");
        return nullptr;
    }
    return board;
}

// The median and the slowest tenth of the frames timed, in microseconds.
void reportFrames(benchmark::State& state, std::vector<double>& frames) {
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["p90_us"] = frames.empty() ? 0 : frames[frames.size() * 9 / 10];
}

engine::Vec2 aimNumber(int aim) {
    return engine::Vec2(40.0f + static_cast<float>((aim * 137) % 640), 620.0f + static_cast<float>((aim * 53) % 420));
}

// What the aim's ghost costs an aiming frame: the shot flown through a copy of the board's
// world (ShotPreview) for aims across the field of a level as it stands after its opening,
// one aim an iteration. The median and the slowest tenth are reported, as the frame sees them.
void BM_GhostAimFrame(benchmark::State& state) {
    prepareBenchEngine();
    const int level = static_cast<int>(state.range(0));
    levelcheck::LevelPlaythrough play;
    MapLayer* board = readyBoard(state, play, level);
    if (!board) return;
    std::vector<double> frames;
    int aim = 0;
    for (auto _ : state) {
        const engine::Vec2 target = aimNumber(aim);
        ++aim;
        const auto t0 = std::chrono::steady_clock::now();
        RowCol cell = board->landingCellFor(target);
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(cell);
    }
    reportFrames(state, frames);
    state.counters["bodies"] = board->getWorld() ? board->getWorld()->GetBodyCount() : 0;
}
BENCHMARK(BM_GhostAimFrame)->Arg(6)->Arg(14)->Arg(60)->Unit(benchmark::kMicrosecond)->Iterations(400);

// A finger held on the board (range(1) = 1) or none (0), one whole frame an iteration: the
// aim moves to the next of the aims every 60 frames and stays still in between, so the ghost
// is flown again only when what its flight read has changed. Counters: the frame's median and
// slowest tenth, and the flights a still frame flew (`still_flights`, 1 would be every frame).
void BM_GhostHeldFrame(benchmark::State& state) {
    prepareBenchEngine();
    const int level = static_cast<int>(state.range(0));
    const bool held = state.range(1) != 0;
    levelcheck::LevelPlaythrough play;
    MapLayer* board = readyBoard(state, play, level);
    if (!board) return;
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    using Phase = engine::TouchDispatcher::Phase;
    std::vector<double> frames;
    int frame = 0;
    int stillFrames = 0;
    int stillFlights = 0;
    for (auto _ : state) {
        if (held && frame % 60 == 0)
            touches->handleTouch(frame == 0 ? Phase::Began : Phase::Moved, 0, aimNumber(frame / 60));
        const int flights = board->getGhostFlights();
        const auto t0 = std::chrono::steady_clock::now();
        engine::Director::getInstance()->mainLoop(levelcheck::LevelPlaythrough::kDt);
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        if (held && frame % 60 != 0) {
            ++stillFrames;
            stillFlights += board->getGhostFlights() - flights;
        }
        ++frame;
    }
    reportFrames(state, frames);
    state.counters["still_flights"] = stillFrames ? static_cast<double>(stillFlights) / stillFrames : 0;
}
BENCHMARK(BM_GhostHeldFrame)
    ->Args({6, 0})
    ->Args({6, 1})
    ->Args({14, 0})
    ->Args({14, 1})
    ->Args({60, 0})
    ->Args({60, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(600);

}  // namespace
