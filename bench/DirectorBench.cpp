/*
 * Times Director::mainLoop on an empty scene and on 5000 nodes, 1000 of them moving. Both
 * benchmarks go through runFrames, which builds the scene, hands it to the director and clears the
 * autorelease pool before the timed loop starts.
 */
#include <benchmark/benchmark.h>

#include "engine/actions/ActionInterval.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// A scene of `nodes` nodes in groups of 50 under holders, `actions` of them moving for ever.
Scene* buildScene(int nodes, int actions) {
    Scene* scene = Scene::create();
    Node* holder = nullptr;
    for (int i = 0; i < nodes; ++i) {
        // True at i = 0, so holder is set before its first use; 5000 nodes give 100 holders.
        if (i % 50 == 0) {
            holder = Node::create();
            scene->addChild(holder, i % 7);
        }
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 720), static_cast<float>(i % 1280));
        holder->addChild(n, i % 5);
        if (i < actions) {
            // The two moves cancel out, so a node swings 10 points and is back after a second
            // instead of drifting.
            n->runAction(RepeatForever::create(
                Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0))})));
        }
    }
    return scene;
}

void runFrames(benchmark::State& state, int nodes, int actions) {
    Director* director = Director::getInstance();
    director->runWithScene(buildScene(nodes, actions));
    AutoreleasePool::getInstance()->clear();
    for (auto _ : state) director->mainLoop(1.0f / 60.0f);
    director->end();
}

void BM_DirectorFrameEmpty(benchmark::State& state) { runFrames(state, 0, 0); }
void BM_DirectorFrame5000Nodes1000Actions(benchmark::State& state) {
    runFrames(state, 5000, 1000);
    // The node count times the iterations is divided by the time and then inverted, which gives
    // seconds per node.
    state.counters["ns_per_node"] = benchmark::Counter(
        5000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_DirectorFrameEmpty);
BENCHMARK(BM_DirectorFrame5000Nodes1000Actions);
