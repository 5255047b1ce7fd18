/*
 * Builds the scene of one level, storing its number in the shared UserData before PastimeLayer
 * makes it.
 */
#include "LevelLaunch.h"

#include "frontend/MajorScene.h"
#include "play/PastimeLayer.h"
#include "state/GlobalData.h"
#include "state/UserData.h"

engine::Scene* makeLevelScene(int level) {
    GlobalData::sharedGlobalData();
    UserData::sharedUserData()->currentLevel = level;
    MajorScene::loadTablesAndAnimations();
    return PastimeLayer::levelScene();
}
