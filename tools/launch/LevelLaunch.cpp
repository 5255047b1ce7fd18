#include "LevelLaunch.h"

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
