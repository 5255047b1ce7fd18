// screensheet: renders the key screens at a table of frame sizes and writes one contact
// sheet PNG per size (docs/rendering.md).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <algorithm>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ContactSheet.h"
#include "ScreenTour.h"
#include "engine/base/Random48.h"
#include "engine/base/Context.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/HeadlessRenderer.h"

namespace {

// The longer side of a capture in pixels; larger frames are drawn at a reduced scale.
constexpr int kLongestCapture = 1600;
constexpr int kMostSizes = 64;
constexpr int kSmallestSide = 16;
constexpr int kLargestSide = 8192;

const char* const kDefaultSizes =
    "480x800,720x1280,768x1024,1080x1920,1080x2400,1440x3200,1280x720,1920x1080,1024x768,800x800";

const char* const kUsage =
    "usage: screensheet [--out DIR] [--sizes WxH,WxH,...] [--assets DIR]\n"
    "  Renders loading, welcome, level map, gift box, free coins, game, aim line, pause,\n"
    "  props, revive, victory, fail and rating at each size and writes DIR/sheet_WxH.png\n"
    "  (default DIR: screens; default sizes: " "480x800,720x1280,768x1024,1080x1920,1080x2400,\n"
    "  1440x3200,1280x720,1920x1080,1024x768,800x800). Progress is kept in a throwaway store.\n";

// Appends to `sizes` as it goes, so after a false return the list may hold the items before the
// bad one.
bool parseSizes(const std::string& text, std::vector<engine::Size>& sizes) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        int w = 0, h = 0;
        char x = 0, extra = 0;
        // The fourth conversion is there to fail: "480x800" fills three values, while "480x800p"
        // fills four and "480x" fewer than three, so both are refused.
        if (std::sscanf(item.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x') return false;
        if (w < kSmallestSide || h < kSmallestSide || w > kLargestSide || h > kLargestSide) return false;
        if (static_cast<int>(sizes.size()) >= kMostSizes) return false;
        sizes.emplace_back(static_cast<float>(w), static_cast<float>(h));
    }
    // Empty text yields no items and is refused here.
    return !sizes.empty();
}

// parseSizes() lets in whole numbers only, so the casts lose nothing.
std::string sizeName(const engine::Size& s) {
    return std::to_string(static_cast<int>(s.width)) + "x" + std::to_string(static_cast<int>(s.height));
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "screens";
    std::string sizesText = kDefaultSizes;
    std::string assets = BJ_DEFAULT_ASSETS;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last without its value matches none of the branches that need one
        // and ends in the error below.
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) out = argv[++i];
        else if (arg == "--sizes" && hasValue) sizesText = argv[++i];
        else if (arg == "--assets" && hasValue) assets = argv[++i];
        else if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "screensheet: unknown or incomplete option %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    std::vector<engine::Size> sizes;
    if (!parseSizes(sizesText, sizes)) {
        std::fprintf(stderr, "screensheet: --sizes wants WxH[,WxH...] with sides from %d to %d\n", kSmallestSide,
                     kLargestSide);
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);
    // The process id keeps tours that run at the same time from sharing one store.
    const std::string store = (std::filesystem::temp_directory_path() / ("screensheet-" + std::to_string(getpid()) + ".db")).string();
    // Clears a file left under the same id, so the tour starts without earlier progress. The error
    // code keeps remove() from throwing, and a missing file is no error.
    std::filesystem::remove(store, error);
    // The asset root and the store must be in place before the first tour, which reads the one and
    // unlocks levels in the other.
    engine::FileUtils::getInstance()->setAssetRoot(assets);
    engine::UserDefault::setStorePath(store);
    // Fixed seeds for both random generators make the pictures repeatable. They are set once
    // before the loop, not again for each size.
    engine::Random48::shared().seed(1);
    std::srand(1);

    engine::Director* director = engine::Director::getInstance();
    int status = 0;
    for (const engine::Size& frame : sizes) {
        // Never below 1, so small frames are not enlarged: 1440x3200 gives 2 and a surface of
        // 720x1600, while 480x800 stays as it is.
        const float shrinkBy = std::max(1.0f, std::max(frame.width, frame.height) / kLongestCapture);
        auto renderer = engine::HeadlessRenderer::create(static_cast<int>(frame.width / shrinkBy),
                                                         static_cast<int>(frame.height / shrinkBy));
        if (!renderer) {
            std::fprintf(stderr, "screensheet: no drawing surface for %s\n", sizeName(frame).c_str());
            return 1;
        }
        std::vector<std::pair<std::string, engine::Image>> captures;
        int missed = 0;
        // Called during the tour once for each screen; the captures are gathered here and laid out
        // afterwards.
        ScreenTour::run(frame, [&](const ScreenTour::Stop& stop) {
            // Draws the screen as it stands, without moving the game on.
            director->setRenderer(renderer.get());
            // A time step of 0 draws the frame without advancing animations or timers. The
            // renderer is attached for this call alone, so the director keeps no pointer to it
            // when it is destroyed at the end of the loop's turn.
            director->mainLoop(0.0f);
            director->setRenderer(nullptr);
            // A screen that was not reached still gets an entry with an empty image, so its name
            // stays on the sheet.
            captures.emplace_back(stop.screen, stop.reached ? renderer->readPixels() : engine::Image());
            if (!stop.reached) ++missed;
        });
        // Read after the tour, because the tour is what sets the frame and the shape that follows
        // from it.
        const engine::ScreenShape& shape = director->getScreenShape();
        char title[200];
        std::snprintf(title, sizeof title, "%s   visible %.0fx%.0f   play area x %.0f..%.0f", sizeName(frame).c_str(),
                      shape.visible().width, shape.visible().height, shape.playArea().getMinX(),
                      shape.playArea().getMaxX());
        ContactSheet sheet(title);
        for (const auto& [screen, capture] : captures) sheet.add(screen, capture);
        const std::string path = out + "/sheet_" + sizeName(frame) + ".png";
        // A sheet that cannot be written does not stop the remaining sizes; the failure is kept in
        // the exit status.
        if (!sheet.save(path)) {
            std::fprintf(stderr, "screensheet: could not write %s\n", path.c_str());
            status = 1;
            continue;
        }
        std::printf("screensheet: %s%s\n", path.c_str(), missed ? " (some screens not reached)" : "");
        // The sheet is written even with screens missing, but the run then counts as failed.
        if (missed) status = 1;
    }
    // The engine is shut down before its store is deleted, so the file is removed only after its
    // last use.
    engine::Context::tearDown();
    std::filesystem::remove(store, error);
    return status;
}
