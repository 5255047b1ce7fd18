// The end-of-level save and a purchase on a real store file (WAL, synchronous=FULL): each is
// one transaction, so one durable commit whatever the number of values.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/UserDefault.h"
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
