#pragma once

#include <functional>
#include <string>
#include <vector>

#include "EditorModel.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The editor's screen: the hex grid drawn with the game's bubble pictures and scrolled by
// rows, a palette of every kind of the element tables, tools, the level's fields and the
// checker's verdict. Taps and drags on the grid paint with the selected tool.
class EditorScreen : public engine::Layer {
public:
    static constexpr int kTag = 7301;
    static engine::Scene* scene();
    // The editor screen of the running scene, or null.
    static EditorScreen* running();
    // The button that Play puts over the game scene to come back.
    static engine::Node* backButton();

    bool init() override;
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;

    // Where a button is (its text; "palette I" for palette entry I; "close: Save" and so on
    // while the close question shows); an empty rect when there is none.
    engine::Rect buttonRect(const std::string& text) const;
    const char* toolName() const;
    int scroll() const { return m_Scroll; }
    size_t selected() const { return m_Selected; }
    // Where Play's "Back to editor" button sits over the game.
    static engine::Rect backButtonRect();
    // Remakes the screen (after the session changed what it shows).
    void refresh() { rebuild(); }

    // Design-point layout, shared with the scripted session test's taps.
    struct Layout {
        float width = 720, height = 1280;
        float cell = 46;
        float gridLeft = 8, gridTop = 1210, gridBottom = 300;
        float panelLeft = 545, panelWidth = 167;
        // The fields panel: under the grid on a tall screen, right of the tools on a wide one.
        float fieldsLeft = 12, fieldsTop = 270, fieldsWidth = 696;
        int visibleRows() const;
        engine::Vec2 cellCentre(int row, int column, int scroll) const;
        bool cellAt(const engine::Vec2& p, int scroll, int& row, int& column) const;
    };
    static Layout layoutFor(const engine::Size& visible);
    const Layout& layout() const { return m_Layout; }

private:
    enum class Tool { Paint, Erase, FillRow, Launcher };
    struct Button {
        engine::Rect rect;
        std::string text;
        std::function<void()> action;
    };

    void rebuild();
    void drawGrid();
    void drawPanel();
    void drawFields();
    void drawCloseQuestion();
    void addButton(const engine::Rect& rect, const std::string& text, bool lit, std::function<void()> action);
    void addPictureButton(const engine::Rect& rect, const std::string& name, const std::string& picture, bool lit,
                          std::function<void()> action);
    void addText(const std::string& text, float x, float y, float size, float wrap = 0);
    void paintAt(const engine::Vec2& p);
    void report(const editor::EditResult& result, const std::string& what);
    void toggleLauncherKind(const editor::Brush& brush);
    std::string pictureOf(const editor::Brush& brush) const;
    std::string bubblePicture(const std::string& key, int colour) const;

    Layout m_Layout;
    std::vector<Button> m_Buttons;
    std::vector<editor::Brush> m_Palette;
    size_t m_Selected = 0;
    Tool m_Tool = Tool::Paint;
    int m_Scroll = 0;
    bool m_Painting = false;
    int m_LastRow = -1, m_LastColumn = -1;
    engine::Node* m_Root = nullptr;  // a child of this layer, remade by rebuild()
};
