#include <cstdio>
#include <cstdlib>

#include "CommandLine.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

void configureEngine(const CommandLine& cl) {
    FileUtils::getInstance()->setAssetRoot(cl.assets.empty() ? BJ_DEFAULT_ASSETS : cl.assets);
    if (!cl.save.empty()) UserDefault::setStorePath(cl.save);
    srand48(static_cast<long>(cl.seed));
    std::srand(static_cast<unsigned>(cl.seed));
    Director* director = Director::getInstance();
    director->setFrameSize(Size(static_cast<float>(cl.screenWidth), static_cast<float>(cl.screenHeight)));
    director->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    director->setAnimationInterval(cl.dt);
}

int runHeadless(const CommandLine& cl) {
    Director* director = Director::getInstance();
    director->runWithScene(Scene::create());
    const int frames = cl.frames >= 0 ? cl.frames : 600;
    for (int i = 0; i < frames; ++i) director->mainLoop(static_cast<float>(cl.dt));
    std::printf("bubblejars: ran %d frames headless\n", frames);
    director->end();
    return 0;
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
    configureEngine(cl);
    return runHeadless(cl);
}
