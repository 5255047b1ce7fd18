/*
 * Connects the lower layers to the front end by handing them pointers to one navigator and one
 * reward handler.
 */
#include "frontend/RewardScreens.h"

#include "frontend/PlatformRewards.h"
#include "frontend/ScreenNavigator.h"
#include "platform/PlatformCallbacks.h"

namespace {

ScreenNavigator& navigator() {
    // Made on first use and kept until the program ends, so the installed pointer stays valid.
    static ScreenNavigator screens;
    return screens;
}

PlatformRewards& rewards() {
    static PlatformRewards crediting;
    return crediting;
}

}  // namespace

void RewardScreens::install() {
    Navigator::install(&navigator());
    PlatformCallbacks::setReceiver(&rewards());
}

void RewardScreens::installMissing() {
    if (!Navigator::installed()) Navigator::install(&navigator());
    if (!PlatformCallbacks::receiver()) PlatformCallbacks::setReceiver(&rewards());
}

void RewardScreens::uninstall() {
    Navigator::install(nullptr);
    PlatformCallbacks::setReceiver(nullptr);
}
