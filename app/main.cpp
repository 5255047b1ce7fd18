#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "BuiltInPlayer.h"
#include "CheckJob.h"
#include "CommandLine.h"
#include "EngineSetup.h"
#include "FrameStats.h"
#include "FrontendLaunch.h"
#include "LevelLaunch.h"
#include "LevelLink.h"
#include "ReplaySession.h"
#include "ScratchStore.h"
#include "StateDump.h"
#include "engine/base/Random48.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/base/Context.h"
#include "engine/base/Director.h"
#include "engine/base/FrameClock.h"
#include "engine/base/FramePacer.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/Scene.h"
#include "frontend/GameApplication.h"
#include "frontend/MajorScene.h"
#include "platform/DesktopPlatformBridge.h"
#include "play/PastimeLayer.h"
#include "state/SoundControl.h"

using namespace engine;

namespace {

// Read before main runs: the start-up figures count from here.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

double msSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProgramStart).count();
}

// The built-in player without --frames plays until the level's result dialog (or the
// campaign's end), then lets it show for a few seconds.
constexpr int kPlayFrameCap = 60 * 60 * 60 * 24;
// 360 frames, six seconds at 60 frames a second.
constexpr int kFramesAfterOutcome = 60 * 6;

// The frame count once the built-in player is done: the outcome stays on screen a while.
int framesAfterDone(const CommandLine& cl, int frame) {
    // `frame` is the index of the frame just run, and the result is a count of frames. Done at
    // index 99 means 100 have run: the loop stops at 460, or at 101 for a campaign.
    return frame + 1 + (cl.campaign ? 1 : kFramesAfterOutcome);
}

bool welcomePageShown() {
    Scene* scene = Director::getInstance()->getRunningScene();
    auto* main = scene ? dynamic_cast<MajorScene*>(scene->getChildByTag(MajorScene::kTag)) : nullptr;
    return main && main->welcomeLayer;
}


bool writeDump(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    const std::string json = StateDump::toJson();
    const bool ok = std::fwrite(json.data(), 1, json.size(), f) == json.size();
    // fclose comes first so that the file is closed even after a short write. It also flushes, so
    // a full disk may show up only in its result.
    return std::fclose(f) == 0 && ok;
}


// --link-of FILE: the level file's link text on stdout.
int printLinkOf(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "bubblejars: %s cannot be read\n", path.c_str());
        return 1;
    }
    std::string text;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() <= levelcheck::LevelLink::kMaxLevelBytes)
        text.append(buffer, n);
    std::fclose(f);
    std::string error;
    const std::string link = text.size() > levelcheck::LevelLink::kMaxLevelBytes
                                 ? std::string()
                                 : levelcheck::LevelLink::encode(text, &error);
    if (link.empty()) {
        std::fprintf(stderr, "bubblejars: %s: %s\n", path.c_str(),
                     error.empty() ? "larger than a link may hold" : error.c_str());
        return 1;
    }
    std::printf("%s\n", link.c_str());
    return 0;
}

int runHeadless(const CommandLine& cl, ReplaySession& session) {
    Director* director = Director::getInstance();
    // Only a screenshot needs pictures: the last frame is then drawn onto a software surface
    // of the --screen size, as a window would show it. Other frames skip drawing (it is
    // slow in software and changes nothing).
    std::unique_ptr<HeadlessRenderer> renderer;
    if (!cl.screenshot.empty()) {
        renderer = HeadlessRenderer::create(cl.screenWidth, cl.screenHeight);
        if (renderer) renderer->setVisibleSize(director->getVisibleSize());
    }
    BuiltInPlayer::prepareStore(cl);
    // A refused session returns before startProgram(), so there is no started program to end.
    if (!session.start(cl)) return 2;
    startProgram(cl);
    BuiltInPlayer player(cl);
    FrameStats stats(cl.frameStats);
    const bool playToEnd = player.active() && cl.frames < 0;
    // A given --frames wins, even 0. Otherwise the player gets the cap of 5,184,000 frames, a day
    // at 60 a second, and a plain run gets 600.
    int frames = cl.frames >= 0 ? cl.frames : playToEnd ? kPlayFrameCap : 600;
    // Frames in about one second of game time, rounded to the nearest: a step of 0.03 gives 33.33,
    // so a line every 33 frames.
    const int progressEvery = static_cast<int>(1.0 / cl.dt + 0.5);
    bool ended = false;
    // The body may lower `frames`, so the limit is read afresh on each pass.
    for (int i = 0; i < frames; ++i) {
        if (i == frames - 1) director->setRenderer(renderer.get());
        stats.beginFrame();
        player.beforeFrame();
        // The session is given the number of frames already run and the default step, and the step
        // it returns is the one played.
        director->mainLoop(session.beforeFrame(static_cast<unsigned long>(i), static_cast<float>(cl.dt)));
        stats.endFrame();
        // Ends the loop after this frame and keeps `frames` equal to the number that ran, which
        // the closing lines and finish() rely on.
        if (!session.afterFrame(static_cast<unsigned long>(i) + 1)) frames = i + 1;
        if (cl.autoplay && (i + 1) % progressEvery == 0) std::printf("%s\n", StateDump::progressLine().c_str());
        if (playToEnd && !ended && player.done()) {
            ended = true;
            // The minimum keeps the extra outcome frames from prolonging a run that the session
            // has just ended or that is near its cap.
            frames = std::min(frames, framesAfterDone(cl, i));
        }
    }
    int status = 0;
    if (!cl.dump.empty() && !writeDump(cl.dump)) {
        std::fprintf(stderr, "bubblejars: no state dump written to %s\n", cl.dump.c_str());
        status = 1;
    }
    if (!cl.screenshot.empty() && !(renderer && frames > 0 && renderer->saveLastFrame(cl.screenshot))) {
        std::fprintf(stderr, "bubblejars: no screenshot written to %s\n", cl.screenshot.c_str());
        status = 1;
    }
    if (!stats.close()) status = 1;
    std::printf("bubblejars: ran %d frames headless\n", frames);
    if (player.active()) std::printf("%s\n", player.closingLine(static_cast<unsigned long long>(frames)).c_str());
    // finish() receives the status so far and its answer replaces it, so failures above must be
    // recorded before this call.
    status = session.finish(status, static_cast<unsigned long>(frames));
    director->end();
    // The renderer dies with this function while the director lives on, so the director must not
    // keep the pointer.
    director->setRenderer(nullptr);
    endProgram();
    return status;
}

int runWindow(const CommandLine& cl, ReplaySession& session) {
    using Clock = std::chrono::steady_clock;
    auto window = SdlWindow::open("Bubble Jars", cl.screenWidth, cl.screenHeight);
    if (!window) {
        std::fprintf(stderr, "bubblejars: no window could open (try --headless)\n");
        return 1;
    }
    const double windowOpenMs = msSinceStart();
    Director* director = Director::getInstance();
    // A person's window opens as it was last closed; a run that names its size or plays by
    // itself keeps the size it asks for, and remembers nothing.
    const bool remembered = !cl.screenGiven && !session.replaying() && cl.script.empty() && !cl.autoplay &&
                            !cl.campaign && cl.frames < 0 && cl.screenshot.empty();
    std::optional<SdlWindow::Placement> placement;
    if (remembered) placement = WindowPlacement::load(WindowPlacement::defaultPath());
    if (placement) window->place(*placement);
    if (cl.fullscreen) window->setFullscreen(true);
    if (placement || cl.fullscreen) {
        // The first screen is laid out for the window's shape as it now is.
        window->pollEvents();
        const SdlRenderer* output = window->getRenderer();
        director->setFrameSize(Size(static_cast<float>(output->getOutputWidth()), static_cast<float>(output->getOutputHeight())));
        GameApplication::applyDesignResolution();
    }
    director->setRenderer(window->getRenderer());
    window->setInputEnabled(!session.replaying());
    BuiltInPlayer::prepareStore(cl);
    if (!session.start(cl)) return 2;
    startProgram(cl);

    // Minimised or hidden, the game goes to the background; a replay's steps are its own, so
    // it plays on out of sight with only its music paused.
    const bool replaying = session.replaying();
    window->setVisibilityListener([replaying](bool visible) {
        if (replaying) {
            SoundControl* sound = SoundControl::sharedSoundControl();
            visible ? sound->resumeBackgroundMusic() : sound->pauseBackgroundMusic();
        } else {
            visible ? GameApplication::enterForeground() : GameApplication::enterBackground();
        }
    });

    BuiltInPlayer player(cl);
    FrameStats stats(cl.frameStats);
    const auto interval = std::chrono::duration<double>(director->getAnimationInterval());
    FrameClock clock;
    FramePacer pacer(std::chrono::duration_cast<Clock::duration>(interval), clock.now());
    int frame = 0;
    bool startupSaid = false;
    double gameTime = 0;
    // Without --frames the window stays open until it is closed, or until the built-in
    // player is done and its outcome has shown for a while (as headless).
    int frames = cl.frames;
    bool captured = false;
    for (; frames < 0 || frame < frames; ++frame) {
        // In the background no frame runs, none is counted and none recorded.
        bool open = window->pollEvents();
        while (open && !director->isAnimating()) open = window->waitEvents(100);
        if (!open) {
            if (!programMayClose()) {
                window->cancelQuit();
            } else {
                break;
            }
        }
        if (programCloseAgreed()) break;
        if (!cl.screenshot.empty() && frame == frames - 1) {
            window->captureNextFrame(cl.screenshot);
            captured = true;
        }
        // A stall is cut to a quarter second, and a stay in the background to one frame: what
        // the recorder keeps is the step the director takes. Two frames at once do not make a
        // step too small for a replay to take.
        const float dt = std::max(director->stepFor(static_cast<float>(clock.step())), ScriptPlayer::kMinDt);
        stats.beginFrame();
        player.beforeFrame();
        const float step = session.beforeFrame(static_cast<unsigned long>(frame), dt);
        director->mainLoop(step);
        gameTime += step;
        stats.endFrame();
        if (stats.active() && !startupSaid && welcomePageShown()) {
            // The loading screen's own waits are game time: reported beside the wall time.
            startupSaid = true;
            std::fprintf(stderr,
                         "bubblejars: start-up: window open at %.0f ms, welcome page drawn at %.0f ms "
                         "(frame %d, %.2f s of game time), renderer %s (%s)\n",
                         windowOpenMs, msSinceStart(), frame, gameTime, window->getRendererName().c_str(),
                         window->getRendererReason().c_str());
        }
        if (!session.afterFrame(static_cast<unsigned long>(frame) + 1)) {
            ++frame;
            break;
        }
        if (frames < 0 && player.active() && player.done()) frames = framesAfterDone(cl, frame);
        const auto nextFrame = pacer.next(Clock::now());
        if (nextFrame > Clock::now()) std::this_thread::sleep_until(nextFrame);
    }
    int status = 0;
    if (!cl.screenshot.empty() && !captured) {
        std::fprintf(stderr, "bubblejars: no screenshot written to %s (the window closed first)\n", cl.screenshot.c_str());
        status = 1;
    }
    if (player.active()) std::printf("%s\n", player.closingLine(static_cast<unsigned long long>(frame)).c_str());
    if (remembered && !WindowPlacement::save(WindowPlacement::defaultPath(), window->placement()))
        std::fprintf(stderr, "bubblejars: the window's size and place could not be kept in %s\n",
                     WindowPlacement::defaultPath().c_str());
    status = session.finish(status, static_cast<unsigned long>(frame));
    director->end();
    director->setRenderer(nullptr);
    endProgram(true);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl = CommandLine::parse(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "bubblejars: %s\n", cl.error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    // A file named where the store goes must be one (SQLite would take a folder for a
    // damaged store).
    if (const std::string why = FileUtils::notAFile(cl.save); !cl.save.empty() && !why.empty()) {
        std::fprintf(stderr, "bubblejars: --save %s: %s\n", cl.save.c_str(), why.c_str());
        return 2;
    }
    // The scratch stores of runs that were killed.
    ScratchStore::removeStale();
    ReplaySession session;
    if (!session.prepare(cl, !cl.headless)) return 2;
    // A window plays its sounds (before the first run's switches start the music); headless
    // runs and tests record the calls instead.
    if (!cl.headless && cl.checkEdit.empty()) AudioEngine::getInstance()->setBackend(std::make_unique<SdlAudioBackend>());
    configureEngine(cl);
    if (cl.level > 0) {
        const std::string refused = levelLaunchRefusal(cl.level);
        if (!refused.empty()) {
            std::fprintf(stderr, "bubblejars: %s\n", refused.c_str());
            return 2;
        }
    }
    if (!cl.checkEdit.empty()) {
        const int status = editor::runCheckChild(cl.checkEdit, cl.edit);
        engine::Context::tearDown();
        return status;
    }
    if (!cl.linkOf.empty()) return printLinkOf(cl.linkOf);
    return cl.headless ? runHeadless(cl, session) : runWindow(cl, session);
}
