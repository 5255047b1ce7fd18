// The end-of-level save, a purchase and a credit's retry on a real store file (WAL, synchronous=FULL): each is
// one transaction, so one durable commit whatever the number of values.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <sqlite3.h>

#include "BenchEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "frontend/PlatformRewards.h"
#include "platform/PlatformCallbacks.h"
#include "state/GlobalData.h"
#include "state/PendingCredits.h"
#include "state/UserData.h"

namespace {

class StoreFolder {
public:
    StoreFolder() {
        char pattern[] = "/tmp/bj-bench-store-XXXXXX";
        m_path = mkdtemp(pattern);
        engine::UserDefault::setStorePath(m_path + "/store.db");
        engine::UserDefault::destroyInstance();
    }
    ~StoreFolder() {
        UserData::destroyInstance();
        engine::UserDefault::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::string m_path;
};

// Four values (score, high score, stars, unlock) in one batch.
void BM_EndOfLevelSave(benchmark::State& state) {
    StoreFolder folder;
    UserData* user = UserData::sharedUserData();
    int score = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::UserDefault::Batch reset;
            user->SetValueByKey("UNLOCK_LEVEL", "1");
            user->SetLevelStarNum(1, 0);
        }
        state.ResumeTiming();
        user->saveLevelResult(1, ++score, 3, 60);
    }
}
BENCHMARK(BM_EndOfLevelSave)->Unit(benchmark::kMillisecond);

// The same four values, each committed on its own (as the save was before batches).
void BM_EndOfLevelSaveUnbatched(benchmark::State& state) {
    StoreFolder folder;
    UserData* user = UserData::sharedUserData();
    int score = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::UserDefault::Batch reset;
            user->SetValueByKey("UNLOCK_LEVEL", "1");
            user->SetLevelStarNum(1, 0);
        }
        state.ResumeTiming();
        user->SetLevelScore(1, ++score);
        user->SetLevelStarNum(1, 3);
        user->SetValueByKey("UNLOCK_LEVEL", "2");
    }
}
BENCHMARK(BM_EndOfLevelSaveUnbatched)->Unit(benchmark::kMillisecond);

}  // namespace

// The frame in which a credit is retried while another copy of the game holds the store's
// write lock (a second connection in BEGIN IMMEDIATE): the retry must not sit out the
// store's busy wait on the main thread.
void BM_CreditRetryFrameWhileTheStoreIsHeld(benchmark::State& state) {
    prepareBenchEngine();
    StoreFolder folder;
    engine::setLogQuiet(true);
    GlobalData::sharedGlobalData();
    PlatformRewards rewards;
    PlatformCallbacks::setReceiver(&rewards);
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    sqlite3* other = nullptr;
    sqlite3_open(engine::UserDefault::getStorePath().c_str(), &other);
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // The first try waits the busy timeout, as any save does; what follows are retries.
    PlatformCallbacks::paySucc("quillfern.coins1");
    for (auto _ : state) {
        PlatformCallbacks::requestCrediting();
        director->mainLoop(1.0f / 60.0f);
    }
    if (!PendingCredits::waitsInMemory()) state.SkipWithError("the credit did not wait");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    director->mainLoop(1.0f / 60.0f);
    director->end();
    PlatformCallbacks::setReceiver(nullptr);
    GlobalData::destroyInstance();
    PendingCredits::reset();
    engine::setLogQuiet(false);
}
BENCHMARK(BM_CreditRetryFrameWhileTheStoreIsHeld)->Unit(benchmark::kMillisecond);
