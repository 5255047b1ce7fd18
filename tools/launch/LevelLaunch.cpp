#include "LevelLaunch.h"

#include "data/UiConfig.h"
#include "frontend/MajorScene.h"
#include "frontend/RewardScreens.h"
#include "play/PastimeLayer.h"
#include "state/GlobalData.h"
#include "state/UserData.h"

engine::Scene* makeLevelScene(int level) {
    GlobalData::sharedGlobalData();
    UserData::sharedUserData()->currentLevel = level;
    MajorScene::loadTablesAndAnimations();
    // A level opened on its own still needs what the screens above it answer with.
    RewardScreens::installMissing();
    return PastimeLayer::levelScene();
}

std::string levelLaunchRefusal(int level) {
    // Counted as the game counts them at start-up.
    const int last = UiConfig::getInstance()->getMaxConfigLevel("Level/Level_%d.json");
    if (last <= 0 || level <= last) return "";
    return "--level " + std::to_string(level) + ": the last level is " + std::to_string(last);
}
