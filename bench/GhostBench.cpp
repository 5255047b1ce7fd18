#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchEngine.h"
#include "LevelPlay.h"
#include "board/MapLayer.h"
#include "board/MoveLayer.h"
#include "board/Papaw.h"

namespace {

// What the aim's ghost costs an aiming frame: the shot flown through a copy of the board's
// world (ShotPreview) for aims across the field of a level as it stands after its opening,
// one aim an iteration. The median and the slowest tenth are reported, as the frame sees them.
void BM_GhostAimFrame(benchmark::State& state) {
    prepareBenchEngine();
    const int level = static_cast<int>(state.range(0));
    levelcheck::LevelPlaythrough play;
    if (!play.start(level, 1)) {
        state.SkipWithError("the level could not be started");
        return;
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
        return;
    }
    std::vector<double> frames;
    int aim = 0;
    for (auto _ : state) {
        const engine::Vec2 target(40.0f + static_cast<float>((aim * 137) % 640), 620.0f + static_cast<float>((aim * 53) % 420));
        ++aim;
        const auto t0 = std::chrono::steady_clock::now();
        RowCol cell = board->landingCellFor(target);
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        benchmark::DoNotOptimize(cell);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["p90_us"] = frames.empty() ? 0 : frames[frames.size() * 9 / 10];
    state.counters["bodies"] = board->getWorld() ? board->getWorld()->GetBodyCount() : 0;
}
BENCHMARK(BM_GhostAimFrame)->Arg(6)->Arg(14)->Arg(60)->Unit(benchmark::kMicrosecond)->Iterations(400);

}  // namespace
