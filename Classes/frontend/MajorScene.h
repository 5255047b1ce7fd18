#pragma once

#include "engine/render/PictureQueue.h"
#include "engine/scene/Layer.h"
#include "frontend/UiDelegate.h"
#include "platform/ScreenTags.h"

namespace engine {
class Scene;
}

class RolllLevelLayer;

// The front end's scene: a loading picture while the element tables and animation files
// load, then the welcome page or the level map, and the free-coins dialog above them.
class MajorScene : public engine::Layer, public UiDelegate {
public:
    static constexpr int kTag = ScreenTags::kMainScene;
    static constexpr int kLoadingBackgroundTag = ScreenTags::kLoadingBackground;
    static constexpr int kPageWelcome = 0;
    static constexpr int kPageLevelMap = 1;
    static constexpr int kFreeCoinsDialogZ = 35;
    static constexpr int kGiftBoxTag = ScreenTags::kGiftBox;

    // Codes the pages report through removeThisNode.
    static constexpr int kCodeWelcomePlay = 19991;
    static constexpr int kCodeMapBack = 1981;
    static constexpr int kCodeOpenFreeCoins = 199982;
    static constexpr int kCodeCloseFreeCoins = 3003;
    static constexpr int kCodePromotionIcon = 1983;
    static constexpr int kCodePlayVideo = 19996;

    static engine::Scene* scene(int page);
    static MajorScene* create(int page);
    bool init(int page);

    void loadJson(float dt);
    void doLoadJson();
    void loadFinishedCall(float dt);
    void initCurrentUi(int page);

    bool handlesKeyBack() const override { return true; }
    void keyBackClicked() override;
    void removeThisNode(int code, engine::Node* node) override;
    void onExit() override;

    // Every animation file of one element-table row: `animFile` itself when `animCount` is
    // 0 or less, else the pattern formatted with (k, k) for k = 1 .. animCount.
    static void registerAnimationFiles(const std::string& animFile, int animCount);
    // The element tables and every animation file a level needs (what loading does).
    static void loadTablesAndAnimations();

    int page = kPageWelcome;
    bool loaded = false;
    engine::Layer* welcomeLayer = nullptr;
    RolllLevelLayer* levelMapLayer = nullptr;
    engine::Layer* taskLayer = nullptr;
    // The first page's pictures, decoded during the loading picture's waits.
    engine::PictureQueue m_Pictures;

private:
    void showWelcomePage();
    void showLevelMap();
    void showFreeCoinsDialog();
    void backOnLevelMap();
};
