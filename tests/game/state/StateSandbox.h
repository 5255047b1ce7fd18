/*
 * Isolates each test that derives from the fixture, so state held in process-wide objects does not
 * leak from one test to the next. SetUp and TearDown both drop those objects, while the store and
 * the analytics log live in the fixture's own folder. restartProgram drops the objects but leaves
 * the files, clock and audio backend alone, so values read afterwards have to come from the store.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/MapGuankaData.h"
#include "data/UiConfig.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/platform/UserDefault.h"
#include "game/data/AssetSandbox.h"
#include "platform/DesktopPlatformBridge.h"
#include "platform/MobClickCpp.h"
#include "platform/PlatformBridge.h"
#include "state/GlobalData.h"
#include "state/PendingCredits.h"
#include "state/SoundControl.h"
#include "state/UserData.h"

// A fresh key-value store, analytics log, recording audio and a fake clock for one test, with
// every process-wide object of the data and state folders made anew.
class StateSandbox : public ::testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        engine::UserDefault::setStorePath(folder.file("store.db"));
        engine::UserDefault::destroyInstance();
        umeng::MobClickCpp::setLogPath(folder.file("analytics.log"));
        PlatformBridge::install(std::make_unique<DesktopPlatformBridge>());
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // Taken before the move, which leaves backend null; the engine owns the object from then
        // on.
        audio = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
        clockMs = 1000;
        engine::Clock::setSource([this] {
            // A clockMs of 1234 gives 1 and 234000: whole seconds, then the rest in microseconds.
            // The field is read at each call, so a test moves time by assigning to it.
            return engine::Clock::Reading{clockMs / 1000, (clockMs % 1000) * 1000};
        });
    }
    void TearDown() override {
        resetSingletons();
        // The source captured this fixture, so it must be gone before the fixture is destroyed.
        engine::Clock::setSource(nullptr);
        engine::UserDefault::destroyInstance();
        umeng::MobClickCpp::setLogPath("");
    }
    static void resetSingletons() {
        PendingCredits::reset();
        GlobalData::destroyInstance();
        SoundControl::destroyInstance();
        UserData::destroyInstance();
        UiConfig::destroyInstance();
        MapGuankaData::destroyInstance();
        MapGuankaData::setTablePath("config_CSV/Point.csv");
    }

    // Simulates another start of the program over the same store.
    void restartProgram() {
        resetSingletons();
        engine::UserDefault::destroyInstance();
    }

    std::vector<std::string> analyticsLines() const {
        std::ifstream in(folder.file("analytics.log"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    size_t countCalls(const std::string& call) const {
        size_t n = 0;
        for (const auto& c : audio->calls) n += c == call;
        return n;
    }

    ScratchFolder folder;
    engine::RecordingAudioBackend* audio = nullptr;
    long long clockMs = 0;
};
