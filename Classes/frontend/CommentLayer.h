#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "platform/ScreenTags.h"
#include "play/DialogPiece.h"

namespace engine::ui {
class Button;
class TouchGroup;
}  // namespace engine::ui
class PastimeScene;
class PastimeLayer;

// The rating dialog on the game screen at the end of some levels. Rating after a won level
// opens the result; after a lost level it is rewarded with a free revive.
class CommentLayer : public engine::Layer {
public:
    static constexpr int kTag = ScreenTags::kRatingDialog;
    static constexpr int kZOrder = 34;
    static constexpr int kRateTag = 55;
    static constexpr int kCloseTag = 56;
    static constexpr int kTouchPriority = -1280;
    static constexpr const char* kLayoutPath = "UI/FiveStar_UI.ExportJson";
    static constexpr const char* kHaveRateKey = "HAVE_RATE";
    static constexpr const char* kRateLevelKey = "HAVE_RATE_LEVEL";
    static constexpr int kRateLevelDefault = 6;

    static CommentLayer* create();
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    virtual PastimeScene* getPastimeScene() { return m_PastimeScene; }
    virtual void setPastimeScene(PastimeScene* scene) { m_PastimeScene = scene; }

    void mainBtCallback(engine::Ref* sender, engine::ui::TouchEventType type);
    void scaleAction(engine::ui::TouchEventType type, engine::ui::Widget* widget);
    void normalCallback(engine::Node* node, engine::ui::Widget* button);
    void toRateNoGold();
    void CloseRate(float dt);
    void CloseRate1(float dt);
    void wait_update_actisRuning(float dt);

    engine::ui::TouchGroup* getUi() const { return m_Ui; }
    bool isTouchLocked() const { return m_Piece.isLocked(); }

private:
    void buildUi();
    void twinkleStars();
    static PastimeLayer* gameScreen();
    void closeSelf();

    engine::ui::TouchGroup* m_Ui = nullptr;
    PastimeScene* m_PastimeScene = nullptr;
    DialogPiece m_Piece{{0.1f, DialogPiece::kPressedScale, false}};
    // Set by the first button: the dialog is on its way out and takes no second answer.
    bool m_Answered = false;
    bool m_Built = false;
};
