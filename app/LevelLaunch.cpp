#include "LevelLaunch.h"

#include "board/PastimeScene.h"
#include "data/DownPapawData.h"
#include "data/PapawData.h"
#include "data/UpPapawData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "play/PastimeLayer.h"
#include "state/GlobalData.h"
#include "state/UserData.h"

namespace {

const char* const kEffectFiles[] = {
    "FX_Maoqiu/fx_maoqiu_hong/fx_maoqiu_hong.ExportJson",   "FX_Maoqiu/fx_maoqiu_huang/fx_maoqiu_huang.ExportJson",
    "FX_Maoqiu/fx_maoqiu_lan/fx_maoqiu_lan.ExportJson",     "FX_Skill/fx_fireball/fx_fireball.ExportJson",
    "FX_Skill/fx_zhadan/fx_zhadan.ExportJson",              "FX_Skill/fx_caiqiu/fx_caiqiu.ExportJson",
    "FX_Skill/fx_tube/fx_tube.ExportJson",                  "FX_Skill/fx_shandianEnd/fx_shandianEnd.ExportJson",
    "FX_Skill/fx_glowEnd/fx_glowEnd.ExportJson",            "oldEffect/lightball/lightball.ExportJson",
    "oldEffect/fx_coin/fx_coin.ExportJson"};

void registerFiles(const std::string& animFile, int animCount) {
    for (const std::string& file : PapawData::animationFiles(animFile, animCount)) {
        engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
}

// What the main scene loads before any level can start.
void loadElementsAndAnimations() {
    PapawData::SharedBubbleDate()->initData();
    DownPapawData::SharedDownDate()->initData();
    UpPapawData::SharedUpDate()->initData();
    for (const BUBBLE_DATA& row : PapawData::SharedBubbleDate()->GetBubbleDate()) registerFiles(row.animFile, row.animCount);
    for (const Down_Ddata& row : DownPapawData::SharedDownDate()->GetDownDate()) registerFiles(row.animFile, row.animCount);
    for (const Up_Ddata& row : UpPapawData::SharedUpDate()->GetUpDate()) registerFiles(row.animFile, row.animCount);
    for (const char* file : kEffectFiles) engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
}

}  // namespace

engine::Scene* makeLevelScene(int level) {
    GlobalData::sharedGlobalData();
    UserData::sharedUserData()->currentLevel = level;
    loadElementsAndAnimations();
    PastimeLayer::installAsGameScreen();
    return PastimeScene::scene();
}
