#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "AutoPlayer.h"
#include "BenchEngine.h"
#include "LevelPlay.h"
#include "board/MapLayer.h"
#include "board/Papaw.h"
#include "engine/base/FrameProbe.h"

namespace {

using engine::FrameProbe;

constexpr int kLevel = 60;  // 200 rows, the deepest field

// Level 60 played by the built-in player through the real game scene, one frame an
// iteration once the opening scroll is done: every shot, fall and scroll of a real attempt.
// The level starts again (untimed) when an attempt ends. Counters split the frame as
// --frame-stats does: the physics step, the player, and the game's own work (the rest).
void BM_Level60PlayedFrame(benchmark::State& state) {
    prepareBenchEngine();
    levelcheck::LevelPlaythrough play;
    long seed = 1;
    auto restart = [&] {
        if (!play.start(kLevel, seed++)) return false;
        while (!play.finished() && !(play.board() && play.board()->isOpeningDone())) play.step();
        return true;
    };
    if (!restart()) {
        state.SkipWithError("level 60 could not be started");
        return;
    }
    double totalUs = 0, stepUs = 0, playerUs = 0;
    std::vector<double> frames;
    for (auto _ : state) {
        if (play.finished()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        FrameProbe::clear();
        const auto t0 = std::chrono::steady_clock::now();
        play.step();
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        totalUs += us;
        frames.push_back(us);
        stepUs += static_cast<double>(FrameProbe::micros(FrameProbe::Step));
        playerUs += static_cast<double>(FrameProbe::micros(FrameProbe::Player));
    }
    const double n = static_cast<double>(state.iterations());
    const double own = totalUs - stepUs - playerUs;
    std::sort(frames.begin(), frames.end());
    state.counters["step_us"] = stepUs / n;
    state.counters["player_us"] = playerUs / n;
    state.counters["own_us"] = own / n;
    state.counters["own_per_step"] = stepUs > 0 ? own / stepUs : 0;
    state.counters["p99_us"] = frames.empty() ? 0 : frames[frames.size() * 99 / 100];
    state.counters["max_us"] = frames.empty() ? 0 : frames.back();
}
BENCHMARK(BM_Level60PlayedFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// One search of the built-in player over level 60's field as it stands after the opening.
void BM_Level60AimSearch(benchmark::State& state) {
    prepareBenchEngine();
    levelcheck::LevelPlaythrough play;
    if (!play.start(kLevel, 1)) {
        state.SkipWithError("level 60 could not be started");
        return;
    }
    while (!play.finished() && !(play.board() && play.board()->isOpeningDone() && play.board()->getReadyBubble()))
        play.step();
    MapLayer* board = play.board();
    if (!board || !board->getReadyBubble() || !board->getReadyBubble()->GetBody()) {
        state.SkipWithError("no launcher bubble");
        return;
    }
    // Where the player aims from: the launcher bubble's body.
    const b2Vec2 body = board->getReadyBubble()->GetBody()->GetPosition();
    const engine::Vec2 from(body.x * MapLayer::kPointsPerMetre, body.y * MapLayer::kPointsPerMetre);
    const AutoPlayer::Goal goal = AutoPlayer::goalOf(board);
    for (auto _ : state) {
        AutoPlayer::Aim aim = AutoPlayer::chooseAim(board, from, board->getReadyBubble()->m_KindData, goal);
        benchmark::DoNotOptimize(aim);
    }
}
BENCHMARK(BM_Level60AimSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
