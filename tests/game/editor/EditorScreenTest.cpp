#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CheckJob.h"
#include "EditorScreen.h"
#include "EditorSession.h"
#include "LevelWriter.h"
#include "board/GB2ShapeCache.h"
#include "data/DownPapawData.h"
#include "data/GuankaData.h"
#include "data/PapawData.h"
#include "data/UpPapawData.h"
#include "engine/base/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/GUIReader.h"
#include "frontend/GameApplication.h"
#include "frontend/RewardScreens.h"
#include "game/data/AssetSandbox.h"
#include "game/state/StateSandbox.h"

namespace {

struct FrameCase {
    int width;
    int height;
};

// The editor on the shipped assets at one frame size, saving into a scratch folder; taps go
// through the touch dispatch as a finger's would.
class EditorScreenTest : public StateSandbox {
protected:
    void SetUp() override {
        StateSandbox::SetUp();
        // The background check's child: a program that ends at once, without a verdict.
        editor::CheckJob::setProgram("/bin/true");
    }
    void TearDown() override {
        EditorSession::finish(false);
        editor::CheckJob::setProgram("");
        engine::Director* director = engine::Director::getInstance();
        director->end();
        director->mainLoop(0.0f);
        director->setFrameSize(engine::Size(720, 1280));
        director->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
        engine::ui::ActionManagerEx::getInstance()->releaseActions();
        engine::ui::GUIReader::getInstance()->purge();
        RewardScreens::uninstall();
        GuankaData::destroyInstance();
        GB2ShapeCache::sharedGB2ShapeCache()->reset();
        PapawData::destroyInstance();
        DownPapawData::destroyInstance();
        UpPapawData::destroyInstance();
        StateSandbox::TearDown();
    }

    void open(const FrameCase& frame, int level, const std::string& out) {
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(engine::Size(static_cast<float>(frame.width), static_cast<float>(frame.height)));
        GameApplication::applyDesignResolution();
        director->runWithScene(EditorSession::start(level, out));
        frames(2);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    static void tapAt(const engine::Vec2& p) {
        engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
        touches->handleTouch(engine::TouchDispatcher::Phase::Began, 0, p);
        touches->handleTouch(engine::TouchDispatcher::Phase::Ended, 0, p);
        frames(2);
    }
    // Taps the centre of the named button of the running editor screen.
    static void tap(const std::string& button) {
        EditorScreen* screen = EditorScreen::running();
        ASSERT_NE(screen, nullptr) << "no editor screen for " << button;
        const engine::Rect r = screen->buttonRect(button);
        ASSERT_GT(r.size.width, 0) << "no button " << button;
        tapAt(engine::Vec2(r.getMinX() + r.size.width / 2, r.getMinY() + r.size.height / 2));
    }
    static std::string levelText() { return editor::writeLevel(EditorSession::get()->model().level()); }
    static EditorScreen& screen() { return *EditorScreen::running(); }

    AssetRootGuard assets{BJ_TEST_ASSETS};
};

class EditorScreenTable : public EditorScreenTest, public ::testing::WithParamInterface<FrameCase> {};

// Every tool, a palette entry and a cell answer a finger at every screen shape, the wide
// ones too, where the editor spreads beyond the game's play column.
TEST_P(EditorScreenTable, EveryToolPaletteEntryAndCellAnswersATap) {
    open(GetParam(), 20, folder.file("out"));
    EditorSession* s = EditorSession::get();
    const editor::EditorModel& model = s->model();

    // A plain kind other than the one at row 0, column 0, painted there.
    const auto palette = model.palette();
    size_t pick = 0;
    while (pick < palette.size() && (palette[pick].layer != editor::Layer::Bubble ||
                                     palette[pick].key == model.bubbleAt(0, 0)->key || model.isGemKind(palette[pick].key)))
        ++pick;
    ASSERT_LT(pick, palette.size());
    tap("palette " + std::to_string(pick));
    EXPECT_EQ(screen().selected(), pick);
    std::string before = levelText();
    tapAt(screen().layout().cellCentre(0, 0, screen().scroll()));
    EXPECT_EQ(model.bubbleAt(0, 0)->key, palette[pick].key) << s->status;
    EXPECT_NE(levelText(), before);

    tap("Erase");
    EXPECT_STREQ(screen().toolName(), "erase");
    tap("Fill row");
    EXPECT_STREQ(screen().toolName(), "fill row");
    before = levelText();
    tapAt(screen().layout().cellCentre(0, 1, screen().scroll()));
    EXPECT_NE(levelText(), before) << s->status;
    for (int c = 0; c < 11; ++c) EXPECT_EQ(model.bubbleAt(0, c)->key, palette[pick].key);
    // One row a tap of the button: the tool goes back to painting.
    EXPECT_STREQ(screen().toolName(), "paint");

    const std::string beforeMirror = levelText();
    tap("Mirror");
    const std::string mirrored = levelText();
    EXPECT_NE(mirrored, beforeMirror) << s->status;
    tap("Undo");
    EXPECT_EQ(levelText(), beforeMirror);
    tap("Redo");
    EXPECT_EQ(levelText(), mirrored);

    tap("Rows down");
    EXPECT_EQ(screen().scroll(), 5);
    tap("Rows up");
    EXPECT_EQ(screen().scroll(), 0);

    tap("Save");
    EXPECT_TRUE(std::filesystem::exists(folder.file("out/Level/Level_20.json"))) << s->status;
    EXPECT_FALSE(model.dirty());
    tap("Share");
    EXPECT_NE(s->status.find("Link"), std::string::npos) << s->status;
    tap("Check");
    EXPECT_TRUE(s->checking() || s->hasVerdict()) << s->status;

    tap("Play");
    ASSERT_TRUE(s->playing()) << s->status;
    frames(10);
    const engine::Rect back = EditorScreen::backButtonRect();
    tapAt(engine::Vec2(back.getMinX() + back.size.width / 2, back.getMinY() + back.size.height / 2));
    EXPECT_FALSE(s->playing());
    EXPECT_NE(EditorScreen::running(), nullptr);
    EXPECT_EQ(levelText(), mirrored);
}

INSTANTIATE_TEST_SUITE_P(Frames, EditorScreenTable,
                         ::testing::Values(FrameCase{720, 1280}, FrameCase{1080, 2400}, FrameCase{1280, 720},
                                           FrameCase{1920, 1080}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Closing with unsaved edits asks: Cancel keeps the editor, Discard closes without a file,
// Save closes once the level is on disk; and the next session opens that saved copy.
TEST_F(EditorScreenTest, ClosingWithUnsavedEditsAsksSaveDiscardOrCancel) {
    const std::string out = folder.file("out");
    open(FrameCase{720, 1280}, 20, out);
    EditorSession* s = EditorSession::get();
    EXPECT_TRUE(s->requestClose()) << "nothing edited: it closes at once";
    tap("Mirror");
    ASSERT_TRUE(s->model().dirty());
    const std::string edited = levelText();

    EXPECT_FALSE(s->requestClose());
    EXPECT_TRUE(s->askingClose());
    // While it asks, the grid and the tools do not answer.
    tap("close: Cancel");
    EXPECT_FALSE(s->askingClose());
    EXPECT_FALSE(s->closeAgreed());
    EXPECT_TRUE(s->model().dirty());

    EXPECT_FALSE(s->requestClose());
    EXPECT_EQ(screen().buttonRect("Mirror").size.width, 0) << "the tools are still there under the question";
    tap("close: Discard");
    EXPECT_TRUE(s->closeAgreed());
    EXPECT_FALSE(std::filesystem::exists(out + "/Level/Level_20.json"));
    EditorSession::finish(false);

    open(FrameCase{720, 1280}, 20, out);
    s = EditorSession::get();
    tap("Mirror");
    EXPECT_FALSE(s->requestClose());
    tap("close: Save");
    EXPECT_TRUE(s->closeAgreed());
    ASSERT_TRUE(std::filesystem::exists(out + "/Level/Level_20.json"));
    EditorSession::finish(false);

    // The work saved in --out is what the next session opens, and it says so.
    open(FrameCase{720, 1280}, 20, out);
    s = EditorSession::get();
    EXPECT_EQ(levelText(), edited);
    EXPECT_NE(s->status.find(out + "/Level/Level_20.json"), std::string::npos) << s->status;
}

// Another editor's save since this one opened the file is not overwritten without a word.
TEST_F(EditorScreenTest, ASaveOverAnotherEditorsSaveIsRefusedOnce) {
    const std::string out = folder.file("out");
    open(FrameCase{720, 1280}, 20, out);
    EditorSession* s = EditorSession::get();
    tap("Mirror");
    std::filesystem::create_directories(out + "/Level");
    {
        std::ofstream other(out + "/Level/Level_20.json", std::ios::binary);
        other << engine::FileUtils::getInstance()->getStringFromFile("Level/Level_20.json");
    }
    tap("Save");
    EXPECT_NE(s->status.find("changed since this editor opened it"), std::string::npos) << s->status;
    EXPECT_TRUE(s->model().dirty());
    tap("Save");
    EXPECT_FALSE(s->model().dirty()) << s->status;
}

// Closing the window while a check runs stops the check instead of waiting for its verdict
// (a frozen window for the whole check); a scripted session still waits for it.
TEST_F(EditorScreenTest, ClosingTheWindowStopsARunningCheck) {
    const std::string sleeper = folder.file("slow-check");
    {
        std::ofstream script(sleeper);
        script << "#!/bin/sh\nexec sleep 600\n";
    }
    std::filesystem::permissions(sleeper, std::filesystem::perms::owner_all);
    editor::CheckJob::setProgram(sleeper);
    open(FrameCase{720, 1280}, 20, folder.file("out"));
    tap("Check");
    ASSERT_TRUE(EditorSession::get()->checking());
    testing::internal::CaptureStdout();
    EditorSession::finish(false);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("editor: the running check was stopped"), std::string::npos);
    EXPECT_EQ(EditorSession::get(), nullptr);
}

}  // namespace
