/*
 * Drives a table of 100-high rows by offsets and touches, and checks which cells live and what the
 * delegate hears. One double serves as data source and delegate and keeps the counts. The view
 * covers world y 100 to 400, and ten rows make 1000 of content, so offsets run from 300 - 1000 =
 * -700 (row 0 at the top) to 0 (row 9 at the bottom).
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/table/TableView.h"

using namespace engine;

namespace {

// Counts cells made and destroyed, and what the delegate heard.
class RowsDouble : public TableViewDataSource, public TableViewDelegate {
public:
    class CountedCell : public TableViewCell {
    public:
        explicit CountedCell(int* destroyed) : m_destroyed(destroyed) {}
        // Writes through the pointer to the double's counter, so the double has to outlive its
        // cells.
        ~CountedCell() override { ++*m_destroyed; }

    private:
        int* m_destroyed;
    };

    ssize_t numberOfCellsInTableView(TableView*) override { return rows; }
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(100, 100); }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        // No cell is ever offered for reuse, so each request makes a new one.
        EXPECT_EQ(table->dequeueCell(), nullptr);
        made.push_back(static_cast<int>(idx));
        auto* cell = new CountedCell(&destroyed);
        cell->init();
        // Hands the creation reference to the pool; a cell the table drops can then be freed once
        // the pool lets go.
        cell->autorelease();
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void scrollViewDidScroll(TableView*) override { ++scrolled; }

    int rows = 10;
    std::vector<int> made;
    std::vector<int> touched;
    int destroyed = 0;
    int scrolled = 0;
};

class TableViewTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_table = TableView::create(&m_rows, Size(100, 300));
        m_table->setDelegate(&m_rows);
        m_table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        m_table->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_table->setPosition(Vec2(0, 100));
        scene()->addChild(m_table);
        // Comes after the fill order is set, since that decides where the rows are laid.
        m_table->reloadData();
    }
    // Sends the whole gesture under one touch id with a single move; equal points make a tap.
    void drag(const Vec2& from, const Vec2& to) {
        auto* touches = director()->getTouchDispatcher();
        touches->handleTouch(TouchDispatcher::Phase::Began, 1, from);
        touches->handleTouch(TouchDispatcher::Phase::Moved, 1, to);
        touches->handleTouch(TouchDispatcher::Phase::Ended, 1, to);
    }
    // Looks only below the current row count, so liveCellCount is what shows cells left over
    // beyond it.
    std::vector<int> liveRows() const {
        std::vector<int> rows;
        for (int i = 0; i < m_rows.rows; ++i) {
            if (m_table->cellAtIndex(i)) rows.push_back(i);
        }
        return rows;
    }

    RowsDouble m_rows;
    TableView* m_table = nullptr;
};

TEST_F(TableViewTest, MakesOnlyTheVisibleRowsTopDown) {
    EXPECT_EQ(m_table->getContentOffset(), Vec2(0, -700));
    EXPECT_EQ(m_rows.made, (std::vector<int>{0, 1, 2}));
    // Placed by its corner despite the centred anchor: row 0 at the top of the view.
    EXPECT_EQ(m_table->cellAtIndex(0)->convertToWorldSpace(Vec2()), Vec2(0, 300));
    EXPECT_EQ(m_table->cellAtIndex(2)->convertToWorldSpace(Vec2()), Vec2(0, 100));
}

TEST_F(TableViewTest, ReleasesRowsThatScrollOut) {
    m_table->setContentOffset(Vec2(0, -650));
    // The view shows content y 650 to 950, which cuts through row 0 (900 to 1000) and row 3 (600
    // to 700), so both stay live.
    EXPECT_EQ(liveRows(), (std::vector<int>{0, 1, 2, 3}));
    m_table->setContentOffset(Vec2(0, 0));
    frames(1);
    EXPECT_EQ(liveRows(), (std::vector<int>{7, 8, 9}));
    // Rows 0 to 3 are gone, counted after a frame has run.
    EXPECT_EQ(m_rows.destroyed, 4);
    EXPECT_EQ(m_table->liveCellCount(), 3u);
    EXPECT_GE(m_rows.scrolled, 2);
}

TEST_F(TableViewTest, SetOffsetIsExactButDragsClamp) {
    m_table->setContentOffset(Vec2(0, 50));
    EXPECT_EQ(m_table->getContentOffset(), Vec2(0, 50));
    // 50 + 60 would be 110, but a drag stops at the upper limit of 0.
    drag({50, 200}, {50, 260});
    EXPECT_EQ(m_table->getContentOffset(), Vec2(0, 0));
    drag({50, 300}, {50, 200});
    EXPECT_EQ(m_table->getContentOffset(), Vec2(0, -100));
    // Each drag moves 290 down: -390, then -680, then -970, which is held at -700.
    drag({50, 390}, {50, 100});
    drag({50, 390}, {50, 100});
    drag({50, 390}, {50, 100});
    EXPECT_EQ(m_table->getContentOffset(), Vec2(0, -700));
}

TEST_F(TableViewTest, TapTouchesTheRowAndDragDoesNot) {
    // A slip of 2 by 1 still counts as a tap. The second gesture scrolls by 100 and so touches no
    // row, and the third lies below the view.
    drag({50, 350}, {52, 351});
    drag({50, 150}, {50, 250});
    drag({50, 50}, {50, 50});
    EXPECT_EQ(m_rows.touched, (std::vector<int>{0}));
}

TEST_F(TableViewTest, SharesTouchesWithRowMenusBelowIt) {
    struct RowMenu : TouchDelegate {
        int began = 0;
        bool ccTouchBegan(Touch*, Event*) override { return ++began > 0; }
    } menu;
    director()->getTouchDispatcher()->addTargetedDelegate(&menu, 20, true);
    // Starts inside the table, yet the menu hears it too; the next tap, at y = 450, is above the
    // view. The downward drag leaves the offset at its lower limit.
    drag({50, 200}, {50, 150});
    drag({50, 450}, {50, 450});
    EXPECT_EQ(menu.began, 2);
    EXPECT_EQ(m_table->getContentOffset(), Vec2(0, -700));
    // The menu lives on the stack, so the dispatcher must forget it before the test returns.
    director()->getTouchDispatcher()->removeDelegate(&menu);
}

TEST_F(TableViewTest, ReloadAsksForTheCountAgain) {
    m_rows.rows = 2;
    m_table->reloadData();
    EXPECT_EQ(liveRows(), (std::vector<int>{0, 1}));
    // Two rows fill only 200 of the 300, so the offset becomes 300 - 200 = 100 to keep row 0 at
    // the top.
    EXPECT_EQ(m_table->getContentOffset(), Vec2(0, 100));
    m_rows.rows = 0;
    m_table->reloadData();
    EXPECT_EQ(m_table->liveCellCount(), 0u);
}

}  // namespace
