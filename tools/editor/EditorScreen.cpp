/*
 * Draws the level being edited and turns touches into edits of the session's model. rebuild()
 * throws away the node tree and the button list and draws both again from the model and the
 * session's status, so a change shows once rebuild() has run. A touch is tried first against the
 * rectangles in m_Buttons, whose actions change the tool, the scroll, the model or the session;
 * failing that it starts a stroke, and paintAt() turns its points into cells. Drawing and hit
 * testing share one Layout, so a cell is found where it was drawn. A session must exist before the
 * screen is created, because init() reads its model.
 */
#include "EditorScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "EditorSession.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using engine::Rect;
using engine::Vec2;

namespace {

constexpr const char* kFont = "DejaVuSans-Bold";
constexpr float kRowStep = 0.866f;  // rows of a hex grid lie sqrt(3)/2 of a cell apart
constexpr int kScrollRows = 5;

// Where each static setting persists while the screen is remade after play.
struct ScreenMemory {
    size_t selected = 0;
    int scroll = 0;
};
// One function-local static outlives the screens: rebuild() writes it and the next screen's init()
// reads it, which is how the selection and the scroll survive a trip into the game.
ScreenMemory& memory() {
    static ScreenMemory m;
    return m;
}

// A type other than 0 or 1 reads as the gem goal, here and in goalKey(). The "type" button steps
// through 0, 1 and 2, so a fourth goal would need both functions and that button's % 3 changed
// together.
const char* goalName(int type) { return type == 0 ? "uncover stars" : type == 1 ? "free cats" : "break gems"; }
const char* goalKey(int type) { return type == 0 ? "star" : type == 1 ? "cat" : "gem"; }

// The button over the game scene that returns to the editor.
class BackButton : public engine::Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        m_Rect = EditorScreen::backButtonRect();
        // The label is a child of the band, so its position is relative to the band's corner: half
        // the width and half the height centre it. addButton() differs, placing its label in
        // screen coordinates beside the band.
        auto* band = engine::LayerColor::create(engine::Color4B(20, 40, 90, 220), m_Rect.size.width, m_Rect.size.height);
        band->setPosition(m_Rect.origin);
        addChild(band);
        auto* label = engine::LabelTTF::create("Back to editor", kFont, 24);
        label->setPosition(m_Rect.size.width / 2, m_Rect.size.height / 2);
        band->addChild(label);
        setTouchPriority(-100000);
        setSwallowsTouches(true);
        setTouchEnabled(true);
        return true;
    }
    bool ccTouchBegan(engine::Touch* touch, engine::Event*) override { return m_Rect.containsPoint(touch->getLocation()); }
    // The release must fall inside the rectangle as well, so sliding off the button drops the tap.
    // The session is tested because finish() can destroy it while the game scene is still up.
    void ccTouchEnded(engine::Touch* touch, engine::Event*) override {
        if (m_Rect.containsPoint(touch->getLocation()) && EditorSession::get()) EditorSession::get()->backToEditor();
    }

private:
    Rect m_Rect;
};

}  // namespace

// The first row takes a whole cell of height and each further one a row step. With the default
// layout, (1210 - 300 - 46) / (46 * 0.866) is 21.7, cut to 21, plus the first row gives 22. The
// result is at least 1, so a very low screen still shows a row.
int EditorScreen::Layout::visibleRows() const {
    return std::max(1, static_cast<int>((gridTop - gridBottom - cell) / (cell * kRowStep)) + 1);
}

// Odd rows stand half a cell to the right. The test uses the level's row number and not the row on
// screen, so the stagger stays with its row while scrolling. With the defaults and no scroll, row
// 1, column 0 lies at x = 8 + 23 + 23 = 54 and y = 1210 - 23 - 39.8 = 1147.2. A change here must
// be mirrored in cellAt().
Vec2 EditorScreen::Layout::cellCentre(int row, int column, int scroll) const {
    const float x = gridLeft + cell / 2 + column * cell + ((row & 1) ? cell / 2 : 0);
    const float y = gridTop - cell / 2 - (row - scroll) * cell * kRowStep;
    return Vec2(x, y);
}

// The inverse of cellCentre(). Points outside the grid's frame return false before row and column
// are written; after that both are written even if the cell turns out not to exist.
bool EditorScreen::Layout::cellAt(const Vec2& p, int scroll, int& row, int& column) const {
    if (p.x < gridLeft || p.x > gridLeft + cell * 11 || p.y > gridTop || p.y < gridBottom) return false;
    // The row comes first because the column's half-cell shift depends on it. Rounding picks the
    // row whose centre line is nearest: with the defaults, y = 1147 gives 40 / 39.8, so row 1.
    row = scroll + static_cast<int>(std::lround((gridTop - cell / 2 - p.y) / (cell * kRowStep)));
    // floor() keeps a point left of an odd row's first cell out of column 0: with the defaults, x
    // = 20 gives (20 - 8 - 23) / 46 = -0.24, which becomes column -1, where a plain cast would
    // give 0.
    column = static_cast<int>(std::floor((p.x - gridLeft - ((row & 1) ? cell / 2 : 0)) / cell));
    return editor::EditorModel::inGrid(row, column);
}

// On a 720 by 1280 screen the cell is (720 - 200) / 11.5 = 45.2, the panel starts at 540 and is
// 172 wide, and the fields go under the grid. The 11.5 is eleven cells plus the half-cell shift of
// the odd rows.
EditorScreen::Layout EditorScreen::layoutFor(const engine::Size& visible) {
    Layout l;
    l.width = visible.width;
    l.height = visible.height;
    l.gridTop = visible.height - 70;
    // A wide screen gives the grid the board's own proportions and the panels the rest.
    l.cell = std::min(46.0f, std::max(24.0f, (visible.width - 200) / 11.5f));
    const bool wide = visible.width > visible.height;
    if (wide) {
        l.gridBottom = 12;
        // Replaces the width-based cell by one that fits fifteen rows into the height: one full
        // cell and fourteen row steps make 13.12 cells. A height of 600 leaves 518 for the grid
        // and gives a cell of 39.5; a height of 720 reaches the cap of 46.
        l.cell = std::min(46.0f, (l.gridTop - l.gridBottom) / (kRowStep * 14 + 1));
    }
    // From here on the values depend on the final cell size, so the wide-screen correction has to
    // come before them.
    l.panelLeft = l.gridLeft + l.cell * 11.5f + 12;
    l.panelWidth = std::min(visible.width - l.panelLeft - 8, 220.0f);
    if (wide) {
        l.fieldsLeft = l.panelLeft + l.panelWidth + 24;
        l.fieldsTop = l.gridTop - 20;
    } else {
        l.fieldsTop = l.gridBottom - 30;
    }
    l.fieldsWidth = visible.width - l.fieldsLeft - 12;
    return l;
}

engine::Scene* EditorScreen::scene() {
    engine::Scene* scene = engine::Scene::create();
    // A tool's screen over the whole frame, not the portrait play column.
    scene->setTouchesWholeFrame(true);
    scene->addChild(engine::createWithInit<EditorScreen>(), 0, kTag);
    return scene;
}

// The tag finds the child and the cast confirms its type, so a running scene without an editor
// screen, such as the game during play, gives null.
EditorScreen* EditorScreen::running() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<EditorScreen*>(scene->getChildByTag(kTag)) : nullptr;
}

// The first button with exactly this text wins. The steppers all use "-" and "+", so those names
// find the shots stepper, which drawFields() adds first. "Check" is not found while a check runs,
// since its text is then "Checking...".
Rect EditorScreen::buttonRect(const std::string& text) const {
    for (const Button& b : m_Buttons)
        if (b.text == text) return b.rect;
    return Rect();
}

const char* EditorScreen::toolName() const {
    switch (m_Tool) {
        case Tool::Erase: return "erase";
        case Tool::FillRow: return "fill row";
        case Tool::Launcher: return "pick";
        default: return "paint";
    }
}

engine::Node* EditorScreen::backButton() { return engine::createWithInit<BackButton>(); }

Rect EditorScreen::backButtonRect() {
    // Inside the play column (the game takes touches only there), on the ground under the
    // jars: clear of the top panel's goal counter and of the field.
    const Rect area = engine::Director::getInstance()->getScreenShape().playArea();
    return Rect(area.getMinX() + 10, area.getMinY() + 20, 220, 60);
}

bool EditorScreen::init() {
    if (!Layer::init()) return false;
    m_Layout = layoutFor(engine::Director::getInstance()->getVisibleSize());
    // The screen's own copy: the colours turned by tapping a gem live here and go with the screen.
    // A new screen takes the model's palette again and starts with the Paint tool.
    m_Palette = EditorSession::get()->model().palette();
    // The remembered index is clamped because a later session may have a shorter palette. An empty
    // palette gives 0, which is no valid index, so ccTouchBegan() checks for that before painting.
    m_Selected = std::min(memory().selected, m_Palette.empty() ? 0 : m_Palette.size() - 1);
    m_Scroll = memory().scroll;
    setTouchEnabled(true);
    scheduleUpdate();
    rebuild();
    return true;
}

void EditorScreen::update(float) {
    // The status and the verdict are labels made by rebuild(), so a verdict arriving in the
    // background needs this redraw to be seen. Frames without a new verdict cost only the poll.
    if (EditorSession::get()->pollCheck()) rebuild();
}

// Returns an empty string for a key the tables do not know; the drawing code tests the sprite it
// gets back for null. With colour 3, an armature "x%d" becomes "FX_Bubble/pics/x3.png", while one
// without "%d" is used as it is and the colour ignored.
std::string EditorScreen::bubblePicture(const std::string& key, int colour) const {
    const BUBBLE_DATA* kind = EditorSession::get()->model().tables().findKind(key);
    if (!kind) return "";
    // A gem's armature name is a pattern filled with its colour.
    std::string armature = kind->armature;
    if (const size_t at = armature.find("%d"); at != std::string::npos)
        armature.replace(at, 2, std::to_string(colour));
    return "FX_Bubble/pics/" + armature + ".png";
}

// Overlays and tiles have their own tables and use the armature name unchanged. Whatever is left
// is looked up as a bubble, the one layer whose picture depends on the brush's colour.
std::string EditorScreen::pictureOf(const editor::Brush& brush) const {
    const levelcheck::ContentTables& t = EditorSession::get()->model().tables();
    if (brush.layer == editor::Layer::Overlay) {
        const Up_Ddata* row = t.findOverlay(brush.key);
        return row ? "FX_Bubble/pics/" + row->armature + ".png" : "";
    }
    if (brush.layer == editor::Layer::Tile) {
        const Down_Ddata* row = t.findTile(brush.key);
        return row ? "FX_Bubble/pics/" + row->armature + ".png" : "";
    }
    return bubblePicture(brush.key, brush.colour);
}

// The anchor makes x the left edge and y the middle line of the text. A wrap of 0 leaves the label
// without a wrap width.
void EditorScreen::addText(const std::string& text, float x, float y, float size, float wrap) {
    auto* label = engine::LabelTTF::create(text, kFont, size);
    if (wrap > 0) label->setWrapWidth(wrap);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(x, y);
    m_Root->addChild(label, 5);
}

// Draws the button and registers its rectangle, so whatever is added after the last
// m_Buttons.clear() can be tapped. The text is half the button's height, at most 22: a 34 high
// button gets 17, a 44 high one 22.
void EditorScreen::addButton(const Rect& rect, const std::string& text, bool lit, std::function<void()> action) {
    auto* band = engine::LayerColor::create(lit ? engine::Color4B(230, 150, 40, 235) : engine::Color4B(30, 60, 120, 220),
                                            rect.size.width, rect.size.height);
    band->setPosition(rect.origin);
    m_Root->addChild(band, 4);
    auto* label = engine::LabelTTF::create(text, kFont, std::min(22.0f, rect.size.height * 0.5f));
    label->setPosition(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    m_Root->addChild(label, 5);
    m_Buttons.push_back({rect, text, std::move(action)});
}

// The name is not drawn; it exists for buttonRect() to look up. The button is registered even when
// its picture cannot be made, so the palette entry still answers taps.
void EditorScreen::addPictureButton(const Rect& rect, const std::string& name, const std::string& picture, bool lit,
                                    std::function<void()> action) {
    auto* band = engine::LayerColor::create(lit ? engine::Color4B(230, 150, 40, 235) : engine::Color4B(255, 255, 255, 50),
                                            rect.size.width, rect.size.height);
    band->setPosition(rect.origin);
    m_Root->addChild(band, 4);
    if (engine::Sprite* s = engine::Sprite::create(picture)) {
        // The picture is fitted by width to 85 percent of the button. The floor of 1 prevents a
        // division by zero for a picture with no width.
        s->setScale(rect.size.width * 0.85f / std::max(1.0f, s->getContentSize().width));
        s->setPosition(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
        m_Root->addChild(s, 5);
    }
    m_Buttons.push_back({rect, name, std::move(action)});
}

// Everything drawn hangs from m_Root, so removing that one node clears the old picture. The button
// list is emptied too, which destroys the stored actions: code running from one of them must hold
// its own copy, as ccTouchBegan() does.
void EditorScreen::rebuild() {
    memory().selected = m_Selected;
    memory().scroll = m_Scroll;
    if (m_Root) m_Root->removeFromParent();
    m_Root = engine::Node::create();
    addChild(m_Root);
    m_Buttons.clear();
    const engine::Size visible(m_Layout.width, m_Layout.height);
    // The editor uses the whole frame, not the game's column: one even ground under it all.
    auto* ground = engine::LayerColor::create(engine::Color4B(30, 40, 64, 255), visible.width, visible.height);
    m_Root->addChild(ground, 0);
    drawGrid();
    drawPanel();
    drawFields();
    EditorSession* s = EditorSession::get();
    addText("Level " + std::to_string(s->level()) + (s->model().dirty() ? " (edited)" : ""), 12, m_Layout.height - 18,
            20);
    // Two lines fit between the title and the grid; a longer status takes a smaller font.
    const float statusWidth = m_Layout.width - 24;
    // Estimates 9 points a character. On a 720 wide screen two lines hold 1392 points, so a status
    // of 155 bytes or more drops to size 12. size() counts bytes, so accented text reaches the
    // limit sooner.
    const float size = s->status.size() * 9.0f > statusWidth * 2 ? 12 : 14;
    auto* status = engine::LabelTTF::create(s->status, kFont, size);
    status->setWrapWidth(statusWidth);
    status->setAnchorPoint(Vec2(0, 1));
    status->setPosition(12, m_Layout.height - 32);
    m_Root->addChild(status, 5);
    // Has to come last: the question empties the button list that the panel and the fields have
    // just filled.
    if (s->askingClose()) drawCloseQuestion();
}

void EditorScreen::drawCloseQuestion() {
    // Over everything, and the only buttons that answer until it is answered.
    m_Buttons.clear();
    const float w = std::min(640.0f, m_Layout.width - 40), h = 220;
    const Rect box((m_Layout.width - w) / 2, (m_Layout.height - h) / 2, w, h);
    auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), m_Layout.width, m_Layout.height);
    // The depths from 20 up put the question above the rest of the screen, which uses 0 to 5.
    m_Root->addChild(shade, 20);
    auto* band = engine::LayerColor::create(engine::Color4B(30, 60, 120, 250), w, h);
    band->setPosition(box.origin);
    m_Root->addChild(band, 21);
    auto* question = engine::LabelTTF::create("Level " + std::to_string(EditorSession::get()->level()) +
                                                  " has unsaved edits. Save them before closing?",
                                              kFont, 22);
    question->setWrapWidth(w - 40);
    question->setPosition((box.getMinX() + box.size.width / 2), box.getMaxY() - 60);
    m_Root->addChild(question, 22);
    EditorSession* s = EditorSession::get();
    const char* answers[] = {"Save", "Discard", "Cancel"};
    // Three buttons and four gaps of 20 fill the box: at a width of 640 each button is 186.7 wide.
    const float bw = (w - 80) / 3;
    for (int i = 0; i < 3; ++i) {
        const Rect r(box.getMinX() + 20 + i * (bw + 20), box.getMinY() + 24, bw, 56);
        auto* b = engine::LayerColor::create(engine::Color4B(230, 150, 40, 240), r.size.width, r.size.height);
        b->setPosition(r.origin);
        m_Root->addChild(b, 22);
        auto* label = engine::LabelTTF::create(answers[i], kFont, 24);
        label->setPosition(r.getMinX() + r.size.width / 2, r.getMinY() + r.size.height / 2);
        m_Root->addChild(label, 23);
        // The index is cast straight to the enum, so answers[] must stay in the order of
        // CloseAnswer's values. ccTouchBegan() rebuilds after the action, and that takes the
        // question off the screen.
        const auto answer = static_cast<EditorSession::CloseAnswer>(i);
        m_Buttons.push_back({r, std::string("close: ") + answers[i], [s, answer] { s->answerClose(answer); }});
    }
}

void EditorScreen::drawGrid() {
    const editor::EditorModel& model = EditorSession::get()->model();
    const Layout& l = m_Layout;
    const float top = l.gridTop, bottom = l.gridBottom;
    auto* frame = engine::LayerColor::create(engine::Color4B(0, 0, 0, 90), l.cell * 11 + 4, top - bottom);
    frame->setPosition(l.gridLeft - 2, bottom);
    m_Root->addChild(frame, 2);
    // One past the last row drawn, limited so that the loop does not run beyond the level's end.
    const int last = std::min(editor::EditorModel::kRows, m_Scroll + l.visibleRows());
    for (int row = m_Scroll; row < last; ++row) {
        if (row % 5 == 0) addText(std::to_string(row), l.gridLeft + l.cell * 11 - 2, l.cellCentre(row, 0, m_Scroll).y, 12);
        for (int column = 0; column < editor::EditorModel::columns(row); ++column) {
            const Vec2 at = l.cellCentre(row, column, m_Scroll);
            const LEVELDATA* b = model.bubbleAt(row, column);
            if (!b) {
                auto* dot = engine::LayerColor::create(engine::Color4B(255, 255, 255, 40), l.cell * 0.5f, l.cell * 0.5f);
                dot->setPosition(at.x - l.cell * 0.25f, at.y - l.cell * 0.25f);
                m_Root->addChild(dot, 3);
            } else if (b->I == 0 || !model.isGemKind(b->key)) {
                const bool gem = model.isGemKind(b->key);
                if (engine::Sprite* sp = engine::Sprite::create(bubblePicture(b->key, b->C))) {
                    const float size = gem ? l.cell * 2.9f : l.cell * 1.02f;
                    sp->setScale(size / std::max(1.0f, sp->getContentSize().width));
                    sp->setPosition(at);
                    m_Root->addChild(sp, gem ? 4 : 3);
                }
            }
            // An F of "N" counts as no overlay, here and in paintAt()'s erase. An overlay missing
            // from the tables is skipped rather than followed through a null pointer.
            if (b && b->F != "N") {
                const Up_Ddata* o = model.tables().findOverlay(b->F);
                if (engine::Sprite* sp = o ? engine::Sprite::create("FX_Bubble/pics/" + o->armature + ".png") : nullptr) {
                    sp->setScale(l.cell * 1.1f / std::max(1.0f, sp->getContentSize().width));
                    sp->setPosition(at);
                    m_Root->addChild(sp, 4);
                }
            }
            if (const DOWNDATA* t = model.tileAt(row, column)) {
                const Down_Ddata* d = model.tables().findTile(t->key);
                if (engine::Sprite* sp = d ? engine::Sprite::create("FX_Bubble/pics/" + d->armature + ".png") : nullptr) {
                    // The tile is drawn at about half size and moved to the lower right of the
                    // cell, so that the bubble in the same cell stays visible.
                    sp->setScale(l.cell * 0.55f / std::max(1.0f, sp->getContentSize().width));
                    sp->setPosition(at.x + l.cell * 0.22f, at.y - l.cell * 0.22f);
                    m_Root->addChild(sp, 4);
                }
            }
        }
    }
}

void EditorScreen::drawPanel() {
    editor::EditorModel& model = EditorSession::get()->model();
    const float left = m_Layout.panelLeft, width = m_Layout.panelWidth;
    // Three icons and two gaps of 4 fill the panel: a width of 167 gives icons of 53.
    const float icon = std::min(56.0f, (width - 8) / 3);
    float y = m_Layout.gridTop - icon;
    for (size_t i = 0; i < m_Palette.size(); ++i) {
        const Rect r(left + (i % 3) * (icon + 4), y - (i / 3) * (icon + 4), icon, icon);
        const GuankaData& lv = model.level();
        const bool inLauncher = std::any_of(lv.objChances.begin(), lv.objChances.end(),
                                            [&](const ObjChance& o) { return o.Key == m_Palette[i].key; });
        // With the launcher tool the palette shows which bubble kinds the launcher holds; with
        // Paint it shows the selected brush. The other tools light no entry.
        const bool lit = m_Tool == Tool::Launcher ? inLauncher && m_Palette[i].layer == editor::Layer::Bubble
                                                  : m_Tool == Tool::Paint && i == m_Selected;
        // The action captures the index and not the brush, so it sees the entry's colour at the
        // time of the tap.
        addPictureButton(r, "palette " + std::to_string(i), pictureOf(m_Palette[i]), lit, [this, i] {
            if (m_Tool == Tool::Launcher) {
                toggleLauncherKind(m_Palette[i]);
                return;
            }
            // A second tap on the gem turns its colour.
            if (m_Selected == i && m_Tool == Tool::Paint && EditorSession::get()->model().isGemKind(m_Palette[i].key))
                m_Palette[i].colour = m_Palette[i].colour % 7 + 1;
            // Set after the test above, so the first tap on a gem just selects it and later ones
            // turn its colour. The colours run from 1 to 7 and wrap: 3 becomes 4, 7 becomes 1.
            m_Selected = i;
            m_Tool = Tool::Paint;
        });
    }
    // Adding 2 before dividing rounds the number of palette rows up: 7 entries take 3 rows.
    y -= ((m_Palette.size() + 2) / 3) * (icon + 4) + 8;
    const float h = 44;
    struct Entry {
        const char* text;
        bool lit;
        std::function<void()> action;
    };
    EditorSession* s = EditorSession::get();
    // None of these actions redraws; they change state or the status, and ccTouchBegan() rebuilds
    // afterwards. "Fill row" just arms the tool, and the next tap on the grid does the filling.
    // The model and the session are captured by reference or pointer, so they must outlive the
    // buttons.
    const Entry entries[] = {
        {"Erase", m_Tool == Tool::Erase, [this] { m_Tool = Tool::Erase; }},
        {"Fill row", m_Tool == Tool::FillRow, [this] { m_Tool = Tool::FillRow; }},
        {"Mirror", false, [this, &model] { report(model.mirror(), "Mirrored left-right"); }},
        {"Undo", false, [&model, s] { s->status = model.undo() ? "Undone" : "Nothing to undo"; }},
        {"Redo", false, [&model, s] { s->status = model.redo() ? "Redone" : "Nothing to redo"; }},
        {"Rows up", false, [this] { m_Scroll = std::max(0, m_Scroll - kScrollRows); }},
        {"Rows down", false,
         [this] { m_Scroll = std::min(editor::EditorModel::kRows - m_Layout.visibleRows(), m_Scroll + kScrollRows); }},
        {"Play", false, [s] { s->play(); }},
        {s->checking() ? "Checking..." : "Check", s->checking(), [s] { if (!s->checking()) s->startCheck(); }},
        {"Save", false, [s] { s->save(); }},
        {"Share", false, [s] { s->share(); }},
    };
    for (const Entry& e : entries) {
        addButton(Rect(left, y - h, width, h), e.text, e.lit, e.action);
        y -= h + 6;
    }
}

void EditorScreen::drawFields() {
    EditorSession* s = EditorSession::get();
    editor::EditorModel& model = s->model();
    const GuankaData& lv = model.level();
    const float small = 34, x0 = m_Layout.fieldsLeft, fw = m_Layout.fieldsWidth;
    float y = m_Layout.fieldsTop;
    // A pair of buttons centred on yy, passing -step and +step to the same function. The inner
    // lambdas copy change and step because they run long after this function has returned.
    auto stepper = [&](float x, float yy, std::function<void(int)> change, int step) {
        addButton(Rect(x, yy - small / 2, small, small), "-", false, [change, step] { change(-step); });
        addButton(Rect(x + small + 4, yy - small / 2, small, small), "+", false, [change, step] { change(step); });
    };
    addText("Shots " + std::to_string(lv.ballNumber), x0, y, 20);
    // The new number goes to the model unclamped, and a refusal shows in the status. The goal and
    // star steppers stop at 0 themselves.
    stepper(x0 + 120, y, [this, &model, &lv](int d) { report(model.setShots(lv.ballNumber + d), "Shots changed"); }, 1);
    addText("Goal: " + std::string(goalName(lv.levelType)) + " " + std::to_string(lv.goalNumber), x0 + 220, y, 17);
    // Steps 0, 1, 2 and back to 0. The target is reset to 0, since a count of stars means nothing
    // for cats or gems.
    addButton(Rect(x0 + 496, y - small / 2, 60, small), "type", false, [this, &model, &lv] {
        const int type = (lv.levelType + 1) % 3;
        report(model.setGoal(type, goalKey(type), 0), "Goal type changed");
    });
    stepper(x0 + 562, y, [this, &model, &lv](int d) {
        report(model.setGoal(lv.levelType, lv.goalKey, std::max(0, lv.goalNumber + d)), "Goal target changed");
    }, 1);
    y -= 44;
    const int stars[3] = {lv.star1, lv.star2, lv.star3};
    for (int i = 0; i < 3; ++i) {
        const float x = x0 + i * 230;
        addText("Star" + std::to_string(i + 1) + " " + std::to_string(stars[i]), x, y, 18);
        // setStars() takes all three thresholds, so they are read again at the tap and just one is
        // changed. A step is 100, and 50 minus 100 stops at 0.
        stepper(x + 150, y, [this, &model, &lv, i](int d) {
            int v[3] = {lv.star1, lv.star2, lv.star3};
            v[i] = std::max(0, v[i] + d);
            report(model.setStars(v[0], v[1], v[2]), "Stars changed");
        }, 100);
    }
    y -= 44;
    std::string chances = "Launcher:";
    for (const ObjChance& o : lv.objChances) chances += " " + o.Key + " " + std::to_string(o.P);
    addText(chances, x0, y, 17, fw - 280);
    addButton(Rect(x0 + fw - 258, y - small / 2, 84, small), "pick", m_Tool == Tool::Launcher,
              [this] { m_Tool = m_Tool == Tool::Launcher ? Tool::Paint : Tool::Launcher; });
    addButton(Rect(x0 + fw - 168, y - small / 2, 168, small), "from board", false, [this, &model, &lv] {
        // The plain kinds standing on the board, in equal shares, as the level designs do.
        std::vector<ObjChance> list;
        for (const BUBBLE_DATA& k : model.tables().bubbleKinds) {
            if (k.category != BubbleCategory::Plain) continue;
            const bool there = std::any_of(lv.bubbles.begin(), lv.bubbles.end(),
                                           [&](const LEVELDATA& b) { return b.key == k.key && b.I == 0; });
            if (there) list.push_back({k.key, 0, false});
        }
        // The share waits until the list is complete, hence the 0 pushed above. Whole-number
        // division can leave a remainder: three kinds get 33 each, 99 in all. An empty list skips
        // the loop, so there is no division by zero.
        for (ObjChance& o : list) o.P = 100 / static_cast<int>(list.size());
        report(model.setChances(list), "Launcher kinds set from the board");
    });
    y -= 40;
    // A running check comes first, then a finished verdict. With neither, the rules are run right
    // here, on each rebuild, and the first fault is shown.
    std::string verdict;
    if (s->checking()) {
        verdict = "Checking in the background...";
    } else if (s->hasVerdict()) {
        verdict = "Check: " + s->verdictLine();
    } else {
        const levelcheck::LevelReport r = model.check();
        verdict = r.valid() ? "Rules: valid. Check plays it on 10 seeds."
                            : "Rules: " + std::to_string(r.faults.size()) + " fault(s), first " +
                                  levelcheck::ruleName(r.faults.front().rule) + ": " + r.faults.front().what;
    }
    // The floor of 40 keeps the verdict above the bottom edge on a low screen.
    addText(verdict, x0, std::max(40.0f, y - 40), 16, fw);
}

// Adds the kind, or removes it if it is there already, working on a copy that reaches the level
// through setChances(). Two kinds hold 50 each; a third makes it 33 each. Overlay and tile brushes
// are turned away with a refusal in the form the model uses.
void EditorScreen::toggleLauncherKind(const editor::Brush& brush) {
    editor::EditorModel& model = EditorSession::get()->model();
    if (brush.layer != editor::Layer::Bubble) return report({false, "chance", "the launcher loads bubble kinds only"}, "");
    std::vector<ObjChance> list = model.level().objChances;
    auto it = std::find_if(list.begin(), list.end(), [&](const ObjChance& o) { return o.Key == brush.key; });
    if (it != list.end()) {
        list.erase(it);
    } else {
        list.push_back({brush.key, 0, false});
    }
    // Equal shares, as the level designs have them.
    for (ObjChance& o : list) o.P = 100 / static_cast<int>(list.size());
    report(model.setChances(list), "Launcher kinds changed");
}

// Just writes the status line; the caller's rebuild() brings it to the screen.
void EditorScreen::report(const editor::EditResult& result, const std::string& what) {
    EditorSession::get()->status = result ? what : "Refused (" + result.rule + "): " + result.what;
}

// Applies the current tool to the cell under p. The palette must not be empty, which
// ccTouchBegan() ensures by not starting a stroke otherwise.
void EditorScreen::paintAt(const Vec2& p) {
    int row = 0, column = 0;
    if (!m_Layout.cellAt(p, m_Scroll, row, column)) return;
    // A drag reports many points inside one cell, and without this each would repeat the edit and
    // the rebuild. Only the last cell is remembered, so a drag that leaves a cell and comes back
    // edits it again.
    if (row == m_LastRow && column == m_LastColumn) return;
    m_LastRow = row;
    m_LastColumn = column;
    editor::EditorModel& model = EditorSession::get()->model();
    const editor::Brush& brush = m_Palette[m_Selected];
    const std::string where = " at row " + std::to_string(row) + ", column " + std::to_string(column);
    if (m_Tool == Tool::Erase) {
        // The top layer goes first: the tile, then the overlay, then the bubble.
        editor::Layer layer = model.tileAt(row, column) ? editor::Layer::Tile
                              : (model.bubbleAt(row, column) && model.bubbleAt(row, column)->F != "N")
                                  ? editor::Layer::Overlay
                                  : editor::Layer::Bubble;
        report(model.erase(row, column, layer), "Erased" + where);
    } else if (m_Tool == Tool::FillRow) {
        const editor::EditResult filled = model.fillRow(row, brush);
        report(filled, "Filled row " + std::to_string(row) + " with " + brush.key);
        // One row a tap of the button: the next tap paints again.
        if (filled) m_Tool = Tool::Paint;
    } else {
        report(model.place(row, column, brush), "Placed " + brush.key + where);
    }
    // Runs after a refusal too, since the reason in the status has to be drawn.
    rebuild();
}

// Buttons act on the press, in the order they were added, and the touch is then given up by
// returning false, so it cannot also start a stroke.
bool EditorScreen::ccTouchBegan(engine::Touch* touch, engine::Event*) {
    const Vec2 p = touch->getLocation();
    for (const Button& b : m_Buttons) {
        if (!b.rect.containsPoint(p)) continue;
        auto action = b.action;  // rebuild() below remakes the list
        action();
        // After Play the scene is on its way out, so this screen is not drawn again.
        if (EditorSession::get() && !EditorSession::get()->playing()) rebuild();
        return false;
    }
    // While the close question shows, a touch beside its buttons must not paint on the grid behind
    // it.
    if (EditorSession::get()->askingClose()) return false;
    // No cell has these numbers, so a new tap on the cell edited last works again.
    m_LastRow = m_LastColumn = -1;
    m_Painting = !m_Palette.empty();
    if (m_Painting) {
        EditorSession::get()->model().beginStroke();
        paintAt(p);
    }
    return m_Painting;
}

void EditorScreen::ccTouchMoved(engine::Touch* touch, engine::Event*) {
    // A refused fill leaves the FillRow tool on; this keeps the drag from trying it on further
    // rows.
    if (m_Painting && m_Tool != Tool::FillRow) paintAt(touch->getLocation());
}

void EditorScreen::ccTouchEnded(engine::Touch*, engine::Event*) {
    // Ends only a stroke that ccTouchBegan() began, so the two calls stay paired. A cancelled
    // touch comes the same way and keeps the edits made so far.
    if (m_Painting) EditorSession::get()->model().endStroke();
    m_Painting = false;
}

void EditorScreen::ccTouchCancelled(engine::Touch* touch, engine::Event* event) { ccTouchEnded(touch, event); }
