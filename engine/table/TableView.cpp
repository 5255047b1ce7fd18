/*
 * Shows a scrolling column of rows, with live cells just for those in view. reloadData asks the
 * data source for row heights and stacks them into starts and a total; setContentOffset then moves
 * the container, and updateCells adds or removes cells to match. Touches and the wheel change the
 * offset within the scroll range, and a touch that never became a drag is reported to the delegate
 * as a tap. Row positions are in container space, so scrolling leaves the cells' own positions
 * alone.
 */
#include "engine/table/TableView.h"

#include <algorithm>

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    auto* view = new TableView();
    if (view->initWithViewSize(dataSource, viewSize)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool TableView::initWithViewSize(TableViewDataSource* dataSource, const Size& viewSize) {
    if (!Layer::init()) return false;
    m_dataSource = dataSource;
    setContentSize(viewSize);
    m_container = Node::create();
    addChild(m_container);
    m_touchPriority = kDefaultTouchPriority;
    m_swallowsTouches = false;
    setTouchEnabled(true);
    return true;
}

TableView::~TableView() = default;

void TableView::setVerticalFillOrder(VerticalFillOrder order) { m_fillOrder = order; }

void TableView::setViewSize(const Size& size) {
    setContentSize(size);
    updateCells();
}

// Must be called again when the rows change, since heights are read only here. Old cells go first:
// m_cells is keyed by row number, and a leftover would pass for the new row.
void TableView::reloadData() {
    while (!m_cells.empty()) removeCell(m_cells.begin()->first);
    m_rowHeights.clear();
    m_rowStarts.clear();
    ssize_t count = m_dataSource ? m_dataSource->numberOfCellsInTableView(this) : 0;
    float total = 0.0f;
    for (ssize_t i = 0; i < count; ++i) {
        float h = std::max(0.0f, m_dataSource->tableCellSizeForIndex(this, i).height);
        m_rowStarts.push_back(total);
        m_rowHeights.push_back(h);
        total += h;
    }
    float width = getContentSize().width;
    // Only row 0 is asked for its width, and the container is never narrower than the view.
    if (count > 0) width = std::max(width, m_dataSource->tableCellSizeForIndex(this, 0).width);
    m_containerSize = Size(width, total);
    m_container->setContentSize(m_containerSize);
    // Comes last because it creates the cells, which need the finished heights and container size.
    // Top-down tables start at the lowest offset, where row 0 meets the top of the view.
    setContentOffset(m_fillOrder == VerticalFillOrder::TOP_DOWN ? minContainerOffset() : Vec2());
}

// For heights 40 and 60, the bottoms are 60 and 0 top-down, but 0 and 40 bottom-up.
float TableView::rowBottom(size_t idx) const {
    if (m_fillOrder == VerticalFillOrder::BOTTOM_UP) return m_rowStarts[idx];
    return m_containerSize.height - m_rowStarts[idx] - m_rowHeights[idx];
}

Vec2 TableView::minContainerOffset() const {
    // A 300 high view over 1000 of rows scrolls between -700 and 0. With just 200 of rows,
    // top-down gives 100 for both limits, so the rows stay at the top.
    float lowest = getContentSize().height - m_containerSize.height;
    // Rows shorter than the view: bottom-up fill sits at the bottom, top-down at the top.
    if (lowest > 0 && m_fillOrder == VerticalFillOrder::BOTTOM_UP) lowest = 0;
    return Vec2(0, lowest);
}

Vec2 TableView::maxContainerOffset() const { return Vec2(0, std::max(minContainerOffset().y, 0.0f)); }

// Drops the x part and does not clamp; the touch and wheel handlers do that themselves. The
// delegate is told even if the offset is unchanged.
void TableView::setContentOffset(const Vec2& offset, bool) {
    m_offset = Vec2(0, offset.y);
    m_container->setPosition(m_offset);
    updateCells();
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void TableView::updateCells() {
    const float viewHeight = getContentSize().height;
    for (size_t i = 0; i < m_rowHeights.size(); ++i) {
        float bottom = rowBottom(i) + m_offset.y;
        // A row that merely touches the view's edge counts as outside.
        bool inView = bottom < viewHeight && bottom + m_rowHeights[i] > 0.0f;
        bool live = m_cells.count(i) != 0;
        if (inView && !live && m_dataSource) {
            TableViewCell* cell = m_dataSource->tableCellAtIndex(this, static_cast<ssize_t>(i));
            // A row whose cell is null stays blank and is asked for again at the next update.
            if (!cell) continue;
            cell->setIdx(static_cast<int>(i));
            cell->setAnchorPoint(Vec2(0, 0));
            cell->ignoreAnchorPointForPosition(true);
            cell->setPosition(Vec2(0, rowBottom(i)));
            m_container->addChild(cell);
            m_cells[i] = cell;
        } else if (!inView && live) {
            removeCell(i);
        }
    }
}

void TableView::removeCell(size_t idx) {
    auto it = m_cells.find(idx);
    if (it == m_cells.end()) return;
    TableViewCell* cell = it->second;
    // The entry goes before the child is removed, so cellAtIndex cannot hand out a cell that is
    // being torn down.
    m_cells.erase(it);
    m_container->removeChild(cell, true);
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    auto it = m_cells.find(static_cast<size_t>(idx));
    return it == m_cells.end() ? nullptr : it->second;
}

// Tests height alone, not x. A shared edge belongs to the row above it, and -1 means no row was
// hit.
ssize_t TableView::rowAt(const Vec2& worldPoint) const {
    Vec2 p = m_container->convertToNodeSpace(worldPoint);
    for (size_t i = 0; i < m_rowHeights.size(); ++i) {
        float bottom = rowBottom(i);
        if (p.y >= bottom && p.y < bottom + m_rowHeights[i]) return static_cast<ssize_t>(i);
    }
    return -1;
}

bool TableView::ccTouchBegan(Touch* touch, Event*) {
    // A negative m_touchId means no touch is being followed; a second finger is turned away until
    // the first ends or is cancelled.
    if (m_touchId >= 0 || !isVisibleInTree()) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    const Size& view = getContentSize();
    if (!Rect(0, 0, view.width, view.height).containsPoint(local)) return false;
    m_touchId = touch->getID();
    m_dragging = false;
    return true;
}

void TableView::ccTouchMoved(Touch* touch, Event*) {
    if (touch->getID() != m_touchId) return;
    // Stays set until the next touch begins, so dragging away and back does not count as a tap.
    if (touch->getLocation().distance(touch->getStartLocation()) > kDragThreshold) m_dragging = true;
    // Drags stay inside the scroll range, even from an offset that was set outside it.
    float y = std::clamp(m_offset.y + touch->getDelta().y, minContainerOffset().y, maxContainerOffset().y);
    if (y != m_offset.y) {
        // The delegate's scroll callback may drop the last reference to this table.
        RefGuard<TableView> keepAlive(this);
        setContentOffset(Vec2(0, y));
    }
}

void TableView::ccTouchEnded(Touch* touch, Event*) {
    if (touch->getID() != m_touchId) return;
    // Cleared before the delegate is called, so the table can take a new touch whatever the
    // callback does.
    m_touchId = -1;
    if (m_dragging || !m_delegate) return;
    ssize_t row = rowAt(touch->getLocation());
    if (TableViewCell* cell = row >= 0 ? cellAtIndex(row) : nullptr) {
        RefGuard<TableView> keepAlive(this);
        m_delegate->tableCellTouched(this, cell);
    }
}

bool TableView::ccScrollWheel(const Vec2& location, float points) {
    if (!isVisibleInTree()) return false;
    const Vec2 local = convertToNodeSpace(location);
    const Size& view = getContentSize();
    if (!Rect(0, 0, view.width, view.height).containsPoint(local)) return false;
    const float y = std::clamp(m_offset.y + points, minContainerOffset().y, maxContainerOffset().y);
    if (y != m_offset.y) {
        RefGuard<TableView> keepAlive(this);
        setContentOffset(Vec2(0, y));
    }
    // The wheel counts as handled anywhere inside the view, even at the end of the range where
    // nothing moves.
    return true;
}

void TableView::ccTouchCancelled(Touch* touch, Event*) {
    if (touch->getID() == m_touchId) m_touchId = -1;
}

}  // namespace engine
