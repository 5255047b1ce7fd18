/*
 * Plays level 60 once with a fixed seed and measures what drawing it in software costs. Each step
 * runs either plainly or with the renderer attached for that step alone, and the draw probe's time
 * goes into the list of the current phase: opening, play or ending. After the run each list is
 * reduced to a mean, a 99th percentile and a maximum, which become the counters.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchEngine.h"
#include "LevelPlay.h"
#include "board/MapLayer.h"
#include "play/PastimeLayer.h"
#include "engine/base/Director.h"
#include "engine/base/FrameProbe.h"
#include "engine/render/HeadlessRenderer.h"

namespace {

using engine::FrameProbe;

struct DrawFigures {
    double meanUs = 0;
    double p99Us = 0;
    double maxUs = 0;
};

// Takes its own copy because it sorts. The percentile index rounds down, so it stays inside the
// list: 200 samples read index 198, and a single sample reads index 0. An empty list gives zeros.
DrawFigures figuresOf(std::vector<double> us) {
    DrawFigures f;
    if (us.empty()) return f;
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double u : us) sum += u;
    f.meanUs = sum / static_cast<double>(us.size());
    f.p99Us = us[us.size() * 99 / 100];
    f.maxUs = us.back();
    return f;
}

// Level 60 played by the built-in player with every frame drawn in software at 720 × 1280,
// as a window without a graphics card draws it: the opening scroll, play (every fourth
// frame drawn), and the level's end with its dialogs over the board (6 s, every frame).
// Counters in microseconds a drawn frame.
void BM_Level60SoftwareDraw(benchmark::State& state) {
    prepareBenchEngine();
    engine::Director* director = engine::Director::getInstance();
    auto renderer = engine::HeadlessRenderer::create(720, 1280);
    if (!renderer) {
        state.SkipWithError("no software surface");
        return;
    }
    constexpr int kEndFrames = 360;
    std::vector<double> opening, play, ending;
    for (auto _ : state) {
        levelcheck::LevelPlaythrough playthrough;
        if (!playthrough.start(60, 1)) {
            state.SkipWithError("level 60 could not be started");
            return;
        }
        // Clearing the probe first makes the reading cover this step only, and detaching the
        // renderer afterwards keeps the plain steps from drawing.
        auto drawn = [&](std::vector<double>& into) {
            FrameProbe::clear();
            director->setRenderer(renderer.get());
            playthrough.step();
            director->setRenderer(nullptr);
            into.push_back(static_cast<double>(FrameProbe::micros(FrameProbe::Draw)));
        };
        const int cap = levelcheck::frameCapFor(playthrough.screen()->progress().shotsLeft);
        // The cap ends an attempt that never finishes; the ending frames are still drawn after it.
        while (!playthrough.finished() && playthrough.frame() < cap) {
            const bool opened = playthrough.board() && playthrough.board()->isOpeningDone();
            if (!opened) drawn(opening);
            else if (playthrough.frame() % 4 == 0) drawn(play);
            else playthrough.step();
        }
        for (int i = 0; i < kEndFrames; ++i) drawn(ending);
    }
    const DrawFigures o = figuresOf(opening), p = figuresOf(play), e = figuresOf(ending);
    state.counters["opening_mean"] = o.meanUs;
    state.counters["opening_max"] = o.maxUs;
    state.counters["play_mean"] = p.meanUs;
    state.counters["play_p99"] = p.p99Us;
    state.counters["play_max"] = p.maxUs;
    state.counters["end_mean"] = e.meanUs;
    state.counters["end_p99"] = e.p99Us;
    state.counters["end_max"] = e.maxUs;
    // Taken from the renderer as it stands, not divided by the frames drawn.
    state.counters["scaled_copies"] = static_cast<double>(renderer->getScaledCopyCount());
}
BENCHMARK(BM_Level60SoftwareDraw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
