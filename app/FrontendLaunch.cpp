#include "FrontendLaunch.h"

#include "CommandLine.h"
#include "EditorSession.h"
#include "GuestPlay.h"
#include "LevelLaunch.h"
#include "engine/base/Director.h"
#include "frontend/GameApplication.h"
#include "frontend/RewardScreens.h"
#include "frontend/StoreNotice.h"
#include "state/PendingCredits.h"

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
    if (cl.playLinkGiven) {
        std::string refusal;
        if (engine::Scene* guest = GuestPlay::start(refusal)) {
            StoreNotice::install();
            director->runWithScene(guest);
            return;
        }
        // A bad link never gets near the game: one message, on the welcome page.
        GuestPlay::noticeOnWelcomePage(refusal);
    }
    startFrontEnd();
    // The start-up asks for 60 frames a second; --dt still sets the program's step.
    director->setAnimationInterval(cl.dt);
}

void startFrontEnd() { GameApplication::launch(); }

bool programMayClose() { return !EditorSession::get() || EditorSession::get()->requestClose(); }

bool programCloseAgreed() { return EditorSession::get() && EditorSession::get()->closeAgreed(); }

void endProgram(bool window) {
    EditorSession::finish(!window);
    GuestPlay::finish();
    StoreNotice::uninstall();
    // The application says it at its end; a level or editor run has none.
    if (!GameApplication::current()) PendingCredits::reportAtExit();
    GameApplication::finish();
}
