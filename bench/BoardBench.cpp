#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "board/BoardHost.h"
#include "board/MapLayer.h"
#include "board/PastimeScene.h"
#include "data/DownPapawData.h"
#include "data/PapawData.h"
#include "data/UpPapawData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class QuietHost : public BoardHost {
public:
    void sureRemoveBubble(Papaw*) override {}
    void showRemoveBubble(Papaw*) override {}
    void addScore(int, const engine::Vec2&, Papaw*) override {}
    void addBigScore(int, const engine::Vec2&) override {}
    void musicBubbleRemove() override {}
    void musicLightBubbleSpark() override {}
    void musicRockRemove() override {}
    void musicBlackHoleBlast() override {}
    void musicBombExplode() override {}
    void musicFlameBubble() override {}
    void musicGemBreak() override {}
    void musicBubbleHitWall() override {}
    void musicCollodeBucket() override {}
    void musicBubbleDownToBucket() override {}
    void musicSwitchBubble() override {}
    void musicCollideMao(Obstacle*) override {}
    void musicMaoRemove() override {}
    void musicShotNotRemove() override {}
    void musicShotLaveBubble() override {}
    void musicBubbleDropInBlackHole() override {}
    void musicComplete() override {}
    void musicFireEndBubbleSpark() override {}
    void gameComb(int) override {}
    void popStarNumber() override {}
    void gameOver() override {}
    engine::Size getUpPannelSize() override { return engine::Size(720, 120); }
    void reduceBubble(int) override {}
    int getLaveBubbleNum() override { return 10; }
    bool isGameWin() override { return false; }
    bool isStillPlaying() override { return true; }
};

// The game's assets with one level of 200 full rows as level 1.
std::string prepareAssets() {
    const fs::path assets = fs::path(__FILE__).parent_path().parent_path() / "assets";
    char pattern[] = "/tmp/bj-boardbench-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    fs::create_directories(root / "Level");
    for (const auto& entry : fs::directory_iterator(assets)) {
        if (entry.path().filename() != "Level") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    }
    const char* kinds[] = {"red", "blue", "yellow", "green"};
    std::ofstream level(root / "Level" / "Level_1.json");
    level << "{\"ObjChance\":[{\"Key\":\"red\",\"P\":50}],\"sub\":[],\"tile\":[],\"BallNumber\":30,\"bubble\":[";
    for (int row = 0; row < MapLayer::kRows; ++row) {
        for (int column = 0; column < MapLayer::cellsInRow(row); ++column) {
            level << (row || column ? "," : "") << "{\"key\":\"" << kinds[(row * 7 + column) % 4] << "\",\"x\":" << row
                  << ",\"y\":" << column << ",\"T\":0,\"I\":0,\"C\":0,\"F\":\"N\"}";
        }
    }
    level << "]}";
    return root.string();
}

// One board of 200 rows, after its opening scroll, shared by the benchmarks.
struct BoardBench {
    MapLayer* board = nullptr;
    QuietHost host;

    BoardBench() {
        const std::string root = prepareAssets();
        engine::FileUtils::getInstance()->setAssetRoot(root);
        engine::UserDefault::setStorePath(root + "/store.db");
        PapawData::SharedBubbleDate()->initData();
        UpPapawData::SharedUpDate()->initData();
        DownPapawData::SharedDownDate()->initData();
        for (const BUBBLE_DATA& row : PapawData::SharedBubbleDate()->GetBubbleDate()) {
            for (const std::string& file : PapawData::animationFiles(row.animFile, row.animCount)) {
                engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
            }
        }
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(720, 1280));
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        board = MapLayer::create(1, nullptr, PastimeScene::createWorld());
        board->setHost(&host);
        scene->addChild(board);
        for (int frame = 0; frame < 2000 && !board->m_OpeningDone; ++frame) {
            board->update(kDt);
            director->mainLoop(kDt);
        }
    }
    static BoardBench& get() {
        static BoardBench bench;
        return bench;
    }
};

double secondsOf(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The board's frame against the bare physics step of the same world, in the same run.
void BM_BoardUpdateVersusStep(benchmark::State& state) {
    BoardBench& bench = BoardBench::get();
    if (!bench.board->m_OpeningDone) {
        state.SkipWithError("the opening scroll did not end");
        return;
    }
    b2World* world = bench.board->m_World;
    double boardSeconds = 0, stepSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        bench.board->update(kDt);
        const auto t1 = std::chrono::steady_clock::now();
        world->Step(kDt, 12, 1);
        const auto t2 = std::chrono::steady_clock::now();
        boardSeconds += secondsOf(t1 - t0);
        stepSeconds += secondsOf(t2 - t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["board_us"] = boardSeconds / n * 1e6;
    state.counters["step_us"] = stepSeconds / n * 1e6;
    state.counters["ratio"] = stepSeconds > 0 ? boardSeconds / stepSeconds : 0;
    state.counters["bodies"] = world->GetBodyCount();
}
BENCHMARK(BM_BoardUpdateVersusStep)->Unit(benchmark::kMicrosecond);

}  // namespace
