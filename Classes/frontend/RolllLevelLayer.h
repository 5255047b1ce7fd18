#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/table/TableView.h"
#include "engine/ui/Widget.h"

class MajorScene;
class UiDelegate;

namespace engine {
class Ref;
namespace ui {
class Button;
class TextAtlas;
class TouchGroup;
class Widget;
}  // namespace ui
}  // namespace engine

// The level map: a scrolling list with one button per level under a top bar with the coins,
// a free-coins button and a back button. Tapping an unlocked level starts it, through the
// gift box for levels above 5.
class RolllLevelLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kTag = 40;
    static constexpr int kTopBarZ = 15;
    static constexpr int kCoinEffectZ = 1000;
    static constexpr int kGiftBoxZ = 500;
    static constexpr int kGiftBoxTag = 5001;
    static constexpr int kCoinsButtonTag = 199982;
    static constexpr int kBackButtonTag = 1981;
    static constexpr int kLastLevelWithoutGift = 5;
    static constexpr float kRowHeight = 155.0f;
    // The map's margin pictures (decorateRow): 44 points (at row scale 1), 330 points either
    // side of the rows' centre, in the margin the 594-point buttons leave.
    static constexpr const char* kSceneryPath = "other/map_path.png";
    static constexpr const char* kScenery[3] = {"other/map_flower.png", "other/map_sprig.png", "other/map_twinkle.png"};
    static constexpr float kSceneryScale = 0.5f;
    static constexpr float kSceneryFromCentre = 330.0f;
    static constexpr int kRowsInView = 6;
    static constexpr const char* kLayoutPath = "UI/Level_UI.ExportJson";

    static RolllLevelLayer* create();
    static constexpr const char* kBackground = "other/bg_level.jpg";
    // The map's pictures (background, top bar, level rows), for a loading screen to decode.
    static std::vector<std::string> pictures();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void InitData();
    void InitBG();
    void InitTop();
    void refreshShow();
    // Null object: a coin purchase, shown with the coin effect first.
    void refreshShow(engine::Ref* obj);
    void onPlay(engine::Ref* sender);
    void goToMainScene(engine::Ref* sender);
    void showGift(float dt);
    void btCalback(engine::Ref* sender, engine::ui::TouchEventType type);
    void scaleAction(engine::ui::TouchEventType type, engine::ui::Widget* widget);
    // The map opens no dialog of its own, so there is never one to close.
    bool closelayer(engine::Ref* sender);

    void setMainScene(MajorScene* scene) { mainScene = scene; }
    MajorScene* getMainScene() const { return mainScene; }
    void setDelegate(UiDelegate* delegate) { uiDelegate = delegate; }
    engine::TableView* getTableView() const { return tableView; }

    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void scrollViewDidScroll(engine::TableView*) override {}
    void scrollViewDidZoom(engine::TableView*) override {}

    // The row scale K of the current screen.
    static float rowScale();
    // The list's first content offset (y) for current level m of `levelCount` levels.
    static float initialOffsetY(int m, int levelCount, float k);

private:
    void decorateRow(engine::Node* cell, int level);
    static int levelCount();
    void scrollToCurrentLevel();
    void playCoinEffect();

    MajorScene* mainScene = nullptr;
    UiDelegate* uiDelegate = nullptr;
    engine::TableView* tableView = nullptr;
    engine::ui::TouchGroup* topBar = nullptr;
    engine::ui::TextAtlas* AtlasLabel_coins = nullptr;
    engine::ui::Widget* btn_coins = nullptr;
    engine::ui::Widget* btn_FreeCoins = nullptr;
    engine::ui::Widget* btn_add = nullptr;
    engine::ui::Widget* btn_back = nullptr;
};
