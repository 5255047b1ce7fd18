#pragma once

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/scene/Scene.h"

// A running scene driven by hand with a fixed step, torn down after each test.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        director()->runWithScene(engine::Scene::create());
        engine::AutoreleasePool::getInstance()->clear();
    }
    void TearDown() override { director()->end(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::Scene* scene() { return director()->getRunningScene(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director()->mainLoop(kDt);
    }
};
