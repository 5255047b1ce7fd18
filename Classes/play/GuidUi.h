#pragma once

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "play/DialogPiece.h"

namespace engine {
class Armature;
namespace ui {
class Text;
class TouchGroup;
}  // namespace ui
}  // namespace engine

// The tutorial overlay: pages of pictures with a caption, tapped through one by one. A
// "guid_finger" page hands the board back with a pointing finger; the first shot closes it.
class GuidUi : public engine::Layer {
public:
    static constexpr const char* kLayoutPath = "UI/guidUi_1.json";
    static constexpr const char* kActionFile = "guidUi_1.json";
    static constexpr const char* kFingerFile = "UI/UI/Guid/tutorialFinger/tutorialFinger.ExportJson";
    static constexpr const char* kFingerPage = "guid_finger";
    static constexpr const char* kShotNotification = "shoot_the_first_bubble";

    static GuidUi* create();
    // The pages' and the finger's pictures (registers the finger's animation file).
    static std::vector<std::string> pictures();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void refreshShow();
    void setPicVisible(std::string name);
    void pannelTouchEvent(engine::Ref* sender, engine::ui::TouchEventType type);
    void closeGuidCallback(engine::Ref* sender);
    void guidFingerCallback(engine::Node* node, void* data);

    bool isFinished() const { return m_Finished; }
    int getPage() const { return m_Page; }
    int getLevel() const { return m_Level; }
    engine::Armature* getFinger() const { return m_Finger; }
    engine::ui::TouchGroup* getUi() const { return m_Ui; }

private:
    void showFinger();
    engine::ui::Widget* widget(const char* name) const;

    bool m_Finished = false;
    engine::Armature* m_Finger = nullptr;
    float m_SkipScale = 1.0f;
    int m_Level = 0;
    int m_Page = 0;
    engine::ui::Text* m_Notice = nullptr;
    engine::ui::TouchGroup* m_Ui = nullptr;
    engine::ui::Widget* m_Root = nullptr;
    DialogPiece m_Piece{{0.03f}};
};
