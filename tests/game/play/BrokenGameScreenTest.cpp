/*
 * Runs the level scene over six damaged forms of one layout file. A table gives each form a name
 * and a function that turns the good text into the damaged text. The fixture swaps the linked UI
 * folder for a real one, writes the damaged file there and purges the reader, after which the one
 * test drives the director for ten frames.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/ui/GUIReader.h"
#include "game/play/PlaySandbox.h"

namespace {

namespace fs = std::filesystem;

struct BrokenLayout {
    const char* name;
    // Null: no file at all.
    std::string (*make)(const std::string& good);
};

const BrokenLayout kBrokenLayouts[] = {
    {"missing", nullptr},
    {"empty", [](const std::string&) { return std::string(); }},
    {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"malformed", [](const std::string&) { return std::string("{\"root\": [1, 2,, }"); }},
    {"not_an_object", [](const std::string&) { return std::string("[]"); }},
    {"without_the_pause_button",
     [](const std::string& good) {
         std::string text = good;
         // The search can restart from the beginning because the new name does not contain the old
         // one; 15 is the 13 letters of main_pause_bt plus its two quotes.
         for (size_t at = text.find("\"main_pause_bt\""); at != std::string::npos; at = text.find("\"main_pause_bt\""))
             text.replace(at, 15, "\"renamed_bt\"");
         return text;
     }},
};

// The game screen over a damaged "UI/Game_UI.ExportJson": the scene must come up without a
// screen or a world, run its frames and go away with the physics world deleted once (the
// double delete this guards against shows as a crash here, and as a report under ASan).
class BrokenGameScreenTest : public PlaySandbox, public ::testing::WithParamInterface<BrokenLayout> {
protected:
    void SetUp() override {
        PlaySandbox::SetUp();
        const fs::path ui = fs::path(folder.file("assets")) / "UI";
        // The target has to be read before the link goes. Removing the link leaves the target
        // folder alone, so the damaged file lands in the sandbox and not among the original
        // assets.
        const fs::path original = fs::read_symlink(ui);
        fs::remove(ui);
        fs::create_directory(ui);
        for (const auto& entry : fs::directory_iterator(original)) {
            if (entry.path().filename() != "Game_UI.ExportJson")
                fs::create_symlink(entry.path(), ui / entry.path().filename());
        }
        std::ifstream in(original / "Game_UI.ExportJson", std::ios::binary);
        const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A null maker writes nothing, which leaves the file absent. The temporary stream closes
        // at the end of this statement, so the text is written out before the scene asks for it.
        if (GetParam().make) std::ofstream(ui / "Game_UI.ExportJson", std::ios::binary) << GetParam().make(good);
        engine::ui::GUIReader::getInstance()->purge();
    }
    void TearDown() override {
        // Keeps a layout read from the damaged folder from reaching the next test.
        engine::ui::GUIReader::getInstance()->purge();
        PlaySandbox::TearDown();
    }
};

TEST_P(BrokenGameScreenTest, TheSceneRunsWithoutAScreenAndEndsCleanly) {
    engine::Director* director = engine::Director::getInstance();
    director->end();
    UserData::sharedUserData()->currentLevel = 1;
    director->runWithScene(PastimeLayer::levelScene());
    for (int i = 0; i < 10; ++i) director->mainLoop(kDt);
    auto* game = dynamic_cast<PastimeScene*>(director->getRunningScene()->getChildByTag(PastimeScene::kTag));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getGameScreen(), nullptr);
    EXPECT_EQ(game->getWorld(), nullptr);
    director->end();
}

INSTANTIATE_TEST_SUITE_P(Layouts, BrokenGameScreenTest, ::testing::ValuesIn(kBrokenLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
