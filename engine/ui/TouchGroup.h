#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// The widget layer: a layer holding root widgets. It claims (and swallows) a touch that
// begins on a widget that can take touches (visible with its ancestors, enabled,
// touch-enabled; panels count), and gives it to the topmost such widget under the finger.
// Touch priority -1 unless set.
class TouchGroup : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -1;

    static TouchGroup* create();
    bool init() override;

    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);
    void clear();
    // Searches every root widget's tree.
    Widget* getWidgetByName(const std::string& name) const;
    Widget* getWidgetByTag(int tag) const;
    // The widget a touch at this world point would go to, or null.
    Widget* widgetAt(const Vec2& worldPoint) const;

    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;
    ~TouchGroup() override;

private:
    void releaseTouched();

    Widget* m_touched = nullptr;
    int m_touchId = -1;
};

using UILayer = TouchGroup;

}  // namespace engine::ui
