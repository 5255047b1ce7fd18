// The browser's entry point: the page's animation frames drive the director, as the
// desktop window's loop does in main.cpp.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "BuiltInPlayer.h"
#include "CommandLine.h"
#include "EngineSetup.h"
#include "FrontendLaunch.h"
#include "LevelLaunch.h"
#include "ScriptPlayer.h"
#include "StateDump.h"
#include "engine/base/Director.h"
#include "engine/base/FrameClock.h"
#include "engine/base/Random48.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Helper.h"
#include "frontend/GameApplication.h"
#include "frontend/RolllLevelLayer.h"
#include "frontend/alohaLayer.h"
#include "platform/DesktopPlatformBridge.h"
#include "state/UserData.h"

using namespace engine;

namespace {

// The store's folder is IndexedDB's (IDBFS), mounted and read by the page before main.
constexpr const char* kStorePath = "/save/store.db";

struct WebRun {
    CommandLine cl;
    ScriptPlayer script;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<BuiltInPlayer> player;
    double lastMs = 0.0;
    unsigned long frame = 0;
    bool reported = false;
    int stepsPerFrame = 1;
};

WebRun* g_run = nullptr;

void syncSaves() {
    EM_ASM({ if (Module.bjSyncSaves) Module.bjSyncSaves(); });
}

void runFrame(void* arg) {
    WebRun& run = *static_cast<WebRun*>(arg);
    Director* director = Director::getInstance();
    if (!run.window->pollEvents()) return;
    const double nowMs = emscripten_get_now();
    // The built-in player and a script step the game by the fixed --dt, so a seed replays
    // as it does natively; a person's play follows the clock (a hidden tab's stall capped).
    const bool fixedStep = run.player->active() || !run.cl.script.empty();
    const double dt = fixedStep ? run.cl.dt
                                : director->stepFor(static_cast<float>(std::min((nowMs - run.lastMs) / 1000.0, FrameClock::kMostStep)));
    run.lastMs = nowMs;
    // Several steps a frame only where steps are fixed: a person's play keeps the clock.
    const int steps = fixedStep ? run.stepsPerFrame : 1;
    for (int i = 0; i < steps; ++i) {
        // Only the last step of a browser frame is drawn.
        director->setRenderer(i + 1 == steps ? run.window->getRenderer() : nullptr);
        run.player->beforeFrame();
        run.script.feed(run.frame);
        director->mainLoop(static_cast<float>(dt));
        ++run.frame;
        if (run.player->active() && !run.reported && run.player->done()) {
            run.reported = true;
            const std::string line = run.player->closingLine(run.frame);
            std::printf("%s\n", line.c_str());
            EM_ASM({ Module.bjResult = UTF8ToString($0); if (Module.bjOnResult) Module.bjOnResult(Module.bjResult); },
                   line.c_str());
            run.stepsPerFrame = 1;
            break;
        }
    }
}

template <typename T>
bool sceneHas(const Node* node) {
    if (!node->isVisible()) return false;
    if (dynamic_cast<const T*>(node)) return true;
    for (const Node* child : node->getChildren())
        if (sceneHas<T>(child)) return true;
    return false;
}

Node* findByTag(Node* node, int tag) {
    if (!node->isVisible()) return nullptr;
    if (node->getTag() == tag) return node;
    for (Node* child : node->getChildren())
        if (Node* found = findByTag(child, tag)) return found;
    return nullptr;
}

std::string g_answer;

// What the page shows, for the browser test: "game", "map", "welcome", "loading" or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* bj_web_page() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return "";
    if (StateDump::runningScreen()) return "game";
    if (sceneHas<RolllLevelLayer>(scene)) return "map";
    if (sceneHas<alohaLayer>(scene)) return "welcome";
    return "loading";
}

// Canvas pixels per CSS pixel: the device's density as the page sized the canvas.
double canvasDensity() {
    double cssWidth = 0.0, cssHeight = 0.0;
    int pixelWidth = 0, pixelHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    emscripten_get_canvas_element_size("#canvas", &pixelWidth, &pixelHeight);
    return cssWidth > 0.0 && pixelWidth > 0 ? pixelWidth / cssWidth : 1.0;
}

// A design point on the canvas, in CSS pixels (y down); false when the window has no mapping.
bool cssPoint(const Vec2& design, float& x, float& y) {
    if (!g_run || !g_run->window) return false;
    // windowToDesign is affine: three points of it give its inverse.
    const Vec2 o = g_run->window->windowToDesign(Vec2(0, 0));
    const Vec2 ex = g_run->window->windowToDesign(Vec2(1, 0)) - o;
    const Vec2 ey = g_run->window->windowToDesign(Vec2(0, 1)) - o;
    const float det = ex.x * ey.y - ex.y * ey.x;
    if (det == 0.0f) return false;
    const Vec2 d = design - o;
    const auto density = static_cast<float>(canvasDensity());
    x = (d.x * ey.y - d.y * ey.x) / det / density;
    y = (ex.x * d.y - ex.y * d.x) / det / density;
    return true;
}

// Where on the canvas (CSS pixels, y down) a node sits: "x y", or "" when it has none.
const char* canvasPoint(Node* node) {
    g_answer.clear();
    float x = 0, y = 0;
    if (!node || !cssPoint(node->convertToWorldSpace(node->getAnchorPointInPoints()), x, y)) return g_answer.c_str();
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", x, y);
    g_answer = text;
    return g_answer.c_str();
}

// The box a node covers on the canvas (CSS pixels): "left top right bottom", or "".
const char* canvasBox(Node* node) {
    g_answer.clear();
    if (!node) return g_answer.c_str();
    const Size size = node->getContentSize();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!cssPoint(node->convertToWorldSpace(Vec2(0, 0)), x0, y0) ||
        !cssPoint(node->convertToWorldSpace(Vec2(size.width, size.height)), x1, y1))
        return g_answer.c_str();
    char text[96];
    std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    g_answer = text;
    return g_answer.c_str();
}

// What the command line (the page's URL parameters) cannot run: the desktop's message, on
// the console and on the page.
int refuse(const std::string& why) {
    std::fprintf(stderr, "bubblejars: %s\n", why.c_str());
    EM_ASM({ if (Module.bjOnRefused) Module.bjOnRefused(UTF8ToString($0)); }, why.c_str());
    return 2;
}

}  // namespace

// The visible node of this tag, for the browser test: the welcome page's Play button, a
// level's button on the map.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bj_web_point(int tag) {
    Scene* scene = Director::getInstance()->getRunningScene();
    return canvasPoint(scene ? findByTag(scene, tag) : nullptr);
}

// The visible UI widget of this name (a tutorial's "guid_skip_pic").
extern "C" EMSCRIPTEN_KEEPALIVE const char* bj_web_widget(const char* name) {
    Scene* scene = Director::getInstance()->getRunningScene();
    Node* widget = scene && name ? ui::Helper::seekWidgetByName(scene, name) : nullptr;
    return canvasPoint(widget && widget->isVisibleInTree() ? widget : nullptr);
}

// The last frame's draws, output pixels covered and texture changes, with the canvas's
// pixels: "draws pixels changes canvasPixels". The first call starts the counting (it is off
// until a test asks), so its answer is zeros.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bj_web_frame_stats() {
    g_answer.clear();
    if (!g_run || !g_run->window) return g_answer.c_str();
    SdlRenderer* renderer = g_run->window->getRenderer();
    renderer->setCountingFrames(true);
    const SdlRenderer::FrameStats& stats = renderer->getLastFrameStats();
    char text[128];
    std::snprintf(text, sizeof text, "%ld %lld %ld %lld", stats.draws, stats.pixels, stats.textureChanges,
                  static_cast<long long>(renderer->getOutputWidth()) * renderer->getOutputHeight());
    g_answer = text;
    return g_answer.c_str();
}

// The box the visible UI widget of this name covers, for the browser test's safe-area check.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bj_web_widget_box(const char* name) {
    Scene* scene = Director::getInstance()->getRunningScene();
    Node* widget = scene && name ? ui::Helper::seekWidgetByName(scene, name) : nullptr;
    return canvasBox(widget && widget->isVisibleInTree() ? widget : nullptr);
}

// The state dump (docs/cli.md), for the browser test.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bj_web_state() {
    g_answer = StateDump::toJson();
    return g_answer.c_str();
}

// The saved unlocked level, for the browser test's check that URL parameters leave it.
extern "C" EMSCRIPTEN_KEEPALIVE int bj_web_unlocked() { return UserData::sharedUserData()->GetUnlockLevel(); }

// The page's canvas took a new size in device pixels (a resize, a rotation, a density
// change), or the notch and home bar moved (a rotation): the window follows, and the running
// screen is laid out again inside the safe area.
extern "C" EMSCRIPTEN_KEEPALIVE void bj_web_resize(int widthPixels, int heightPixels, int left, int top, int right,
                                                   int bottom) {
    if (!g_run || !g_run->window) return;
    Director::getInstance()->setSafeInsets(SafeInsets{static_cast<float>(left), static_cast<float>(top),
                                                      static_cast<float>(right), static_cast<float>(bottom)});
    const SdlRenderer* output = g_run->window->getRenderer();
    // Only a new size brings SDL's resize event; new insets alone are taken here.
    if (output->getOutputWidth() == widthPixels && output->getOutputHeight() == heightPixels)
        g_run->window->followWindowSize();
    else
        g_run->window->resize(widthPixels, heightPixels);
}

// A tap the page kept while the rest of the game was loading (canvas pixels): a press and
// a release of the left button, through the window's one mapping of points, as SDL's own.
extern "C" EMSCRIPTEN_KEEPALIVE void bj_web_tap(int x, int y) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

// The tab was hidden (or the page put in the back-forward cache) or shown again: the
// game's background and foreground steps (the director holds the first frame back).
extern "C" EMSCRIPTEN_KEEPALIVE void bj_web_visible(int visible) {
    if (visible) {
        GameApplication::enterForeground();
    } else {
        GameApplication::enterBackground();
    }
}

// The page's history-back gesture is the back key.
extern "C" EMSCRIPTEN_KEEPALIVE void bj_web_back() {
    Director::getInstance()->getKeypadDispatcher()->dispatchKey(KeypadDispatcher::Key::Back);
}

int main(int argc, char** argv) {
    auto* run = new WebRun();
    g_run = run;
    run->cl = CommandLine::parse(argc, argv);
    CommandLine& cl = run->cl;
    if (!cl.error.empty()) return refuse(cl.error);
    if (!cl.script.empty() && !run->script.load(cl.script)) return refuse(run->script.error());
    // A page's speed parameter steps a fixed-step run several times a browser frame.
    if (const char* steps = std::getenv("BJ_WEB_STEPS")) run->stepsPerFrame = std::clamp(std::atoi(steps), 1, 64);

    // Saves live in the page's IndexedDB folder unless a store is named (the page names a
    // scratch store for a run its URL started); only that folder is written out.
    if (cl.save.empty()) {
        UserDefault::setStorePath(kStorePath);
        UserDefault::setCommitListener(syncSaves);
    }
    // The page asks for WebGL where the browser has it, software drawing otherwise.
    Director* director = Director::getInstance();
    const char* driver = std::getenv("BJ_WEB_RENDERER");
    const std::string asked = driver && *driver ? driver : "opengles2";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, asked.c_str());
    // SDL stops batching draws when a driver is named: each draw would be sent to WebGL on
    // its own (a buffer upload and a draw call each). Batched, as SDL's own choice is on the
    // desktop.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The notch and home bar (env(safe-area-inset-*) in device pixels, "left,top,right,bottom").
    if (const char* insets = std::getenv("BJ_WEB_INSETS")) {
        SafeInsets safe;
        if (std::sscanf(insets, "%f,%f,%f,%f", &safe.left, &safe.top, &safe.right, &safe.bottom) == 4)
            director->setSafeInsets(safe);
    }
    configureEngine(cl);
    if (cl.level > 0) {
        const std::string refused = levelLaunchRefusal(cl.level);
        if (!refused.empty()) return refuse(refused);
    }

    run->window = SdlWindow::open("Bubble Jars", cl.screenWidth, cl.screenHeight);
    if (!run->window) {
        std::fprintf(stderr, "bubblejars: no canvas could open\n");
        return 1;
    }
    // WebGL that opened but does not draw, or did not open at all after taking the canvas
    // (a canvas with a WebGL context gives no 2D one): the page starts again in software.
    const std::string& got = run->window->getRendererName();
    if (got != asked || !run->window->drawsPixels()) {
        std::fprintf(stderr, "bubblejars: the %s renderer did not draw (got %s)\n", asked.c_str(), got.c_str());
        EM_ASM({ if (Module.bjOnRendererFailed) Module.bjOnRendererFailed(UTF8ToString($0)); }, asked.c_str());
        return 1;
    }
    std::printf("bubblejars: drawing with %s at %dx%d\n", got.c_str(), cl.screenWidth, cl.screenHeight);
    director->setRenderer(run->window->getRenderer());
    BuiltInPlayer::prepareStore(cl);
    startProgram(cl);
    run->player = std::make_unique<BuiltInPlayer>(cl);
    run->lastMs = emscripten_get_now();
    EM_ASM({ if (Module.bjOnStarted) Module.bjOnStarted(); });
    emscripten_set_main_loop_arg(runFrame, run, 0, 1);
    return 0;
}
