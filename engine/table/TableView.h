#pragma once

#include <map>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/table/TableViewCell.h"

namespace engine {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
    // Per-row size; by default every row has cellSizeForTable's size.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView*) { return Size(); }
    // A cell for the row (autoreleased); the view keeps it while the row is in view.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView*, TableViewCell*) {}
    virtual void scrollViewDidScroll(TableView*) {}
    virtual void scrollViewDidZoom(TableView*) {}
};

// A vertical list of rows over a view of a given size. The content offset is the position
// of the rows' container in the view: with top-down fill, row 0 is at the top and the
// lowest offset (view height - rows' height) shows it. Cells are asked for as rows come
// into view and released as they leave; none is reused, so dequeueCell() gives null.
// Placed by its lower-left corner whatever its anchor. It claims touches that begin inside
// its view without swallowing them, at priority kDefaultTouchPriority (0: after the
// widget layers at -1, before row menus at 20), so row buttons see the same touch.
class TableView : public Layer {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };
    static constexpr int kDefaultTouchPriority = 0;
    // A touch that moves farther than this is a drag, not a tap on a row.
    static constexpr float kDragThreshold = 7.0f;

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize);
    ~TableView() override;

    void setDataSource(TableViewDataSource* source) { m_dataSource = source; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }
    TableViewDelegate* getDelegate() const { return m_delegate; }
    // Takes effect at the next reloadData.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }

    // Asks the data source again for the count and sizes, drops every cell and shows the
    // first row (the lowest offset for top-down fill).
    void reloadData();
    // Sets exactly, in the drag range or not; `animated` is accepted and ignored.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const { return m_offset; }
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    const Size& getContainerSize() const { return m_containerSize; }

    TableViewCell* cellAtIndex(ssize_t idx) const;
    TableViewCell* dequeueCell() { return nullptr; }
    size_t liveCellCount() const { return m_cells.size(); }

    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    // Over the view, the wheel scrolls it as a drag of that many points would.
    bool ccScrollWheel(const Vec2& location, float points) override;

private:
    // The lower edge of a row in the container.
    float rowBottom(size_t idx) const;
    void updateCells();
    void removeCell(size_t idx);
    ssize_t rowAt(const Vec2& worldPoint) const;

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_delegate = nullptr;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::BOTTOM_UP;
    Node* m_container = nullptr;
    std::vector<float> m_rowHeights;
    std::vector<float> m_rowStarts;  // bottom-up sums
    Size m_containerSize;
    Vec2 m_offset;
    std::map<size_t, TableViewCell*> m_cells;
    int m_touchId = -1;
    bool m_dragging = false;
};

}  // namespace engine
