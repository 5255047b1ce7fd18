#include "FrontendLaunch.h"

#include <memory>

#include "CommandLine.h"
#include "EditorSession.h"
#include "LevelLaunch.h"
#include "engine/base/Director.h"
#include "frontend/GameApplication.h"
#include "frontend/RewardScreens.h"
#include "frontend/StoreNotice.h"

namespace {

std::unique_ptr<GameApplication>& application() {
    static std::unique_ptr<GameApplication> app;
    return app;
}

}  // namespace

void startProgram(const CommandLine& cl) {
    engine::Director* director = engine::Director::getInstance();
    RewardScreens::install();
    if (cl.edit > 0) {
        StoreNotice::install();
        director->runWithScene(EditorSession::start(cl.edit, cl.editOut));
        return;
    }
    if (cl.level > 0) {
        StoreNotice::install();
        director->runWithScene(makeLevelScene(cl.level));
        return;
    }
    application() = std::make_unique<GameApplication>();
    application()->applicationDidFinishLaunching();
    // The start-up asks for 60 frames a second; --dt still sets the program's step.
    director->setAnimationInterval(cl.dt);
}

void endProgram() {
    EditorSession::finish();
    StoreNotice::uninstall();
    application().reset();
}

void programToBackground() {
    if (application()) application()->applicationDidEnterBackground();
}

void programToForeground() {
    if (application()) application()->applicationWillEnterForeground();
}
