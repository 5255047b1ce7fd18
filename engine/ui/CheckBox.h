#pragma once

#include "engine/ui/PictureHolder.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// A box with a cross shown while selected. A release inside flips the state, then the
// listener hears ENDED. Takes touches by default.
class CheckBox : public Widget {
public:
    static CheckBox* create();
    bool init() override;

    void loadTextures(const std::string& box, const std::string& cross);
    void setSelectedState(bool selected);
    bool getSelectedState() const { return m_selected; }
    bool isSelected() const { return m_selected; }
    void setContentSize(const Size& size) override;

protected:
    void onReleasedInside() override { setSelectedState(!m_selected); }

private:
    PictureHolder m_box;
    PictureHolder m_cross;
    bool m_selected = false;
};

}  // namespace engine::ui
