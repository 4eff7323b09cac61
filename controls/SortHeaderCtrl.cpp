/*
 * Draws the sort triangle itself and turns presses on captions into column drags, which it reports
 * through a callback instead of moving anything. A press away from a divider arms a drag, a move
 * beyond the threshold starts it and freezes the column widths, further moves shift the drop
 * position and its marker, and the release hands over both positions. While no drag runs, mouse
 * events go on to QHeaderView, so clicks and divider resizing keep working. Painting reads the
 * sort column and the marker rectangle these steps leave behind.
 */
#include "controls/SortHeaderCtrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStyleOptionHeader>

#include <cstdlib>

namespace tickora {

namespace {

constexpr int kDragThreshold = 5;  // pixels along x before a press becomes a drag

}  // namespace

CSortHeaderCtrl::CSortHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // A QHeaderView created on its own starts with clicks off; without this it would emit no
    // sectionClicked.
    setSectionsClickable(true);
    // Columns move through the owner, which moves the list's column and its profile.
    setSectionsMovable(false);
    // Qt's own arrow stays off because paintSection draws the triangle.
    setSortIndicatorShown(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

int CSortHeaderCtrl::SetSortImage(int nCol, bool bAsc)
{
    const int previous = m_nSortCol;
    m_nSortCol = nCol;
    m_bSortAsc = bAsc;
    // The old and the new sort column both change their look, so the whole header is repainted.
    viewport()->update();
    return previous;
}

// Every offset is measured from the right edge, so the triangle keeps its place when the column is
// resized. For a caption at 0,0 of 100 by 20 and o = 8, the ascending apex is (84, 7) and the base
// runs from (88, 12) to (78, 12); descending, the top runs from (79, 7) to (88, 7) and the tip is
// (83, 13).
std::vector<CSortHeaderCtrl::Stroke> CSortHeaderCtrl::SortTriangle(const QRect& rcItem, int o,
                                                                   bool bAsc)
{
    // Right and bottom as exclusive edges.
    const int r = rcItem.left() + rcItem.width();
    const int b = rcItem.top() + rcItem.height();
    const int t = rcItem.top();
    if (bAsc) {
        const QPoint apex(r - 2 * o, t + o - 1);
        const QPoint right(r - 3 * o / 2, b - o);
        const QPoint left(r - 5 * o / 2 - 2, b - o);
        return {{apex, right, true},
                {right, left, true},
                {QPoint(r - 5 * o / 2 - 1, b - o - 1), QPoint(r - 2 * o, t + o - 2), false}};
    }
    const QPoint topRight(r - 3 * o / 2, t + o - 1);
    const QPoint bottom(r - 2 * o - 1, b - o + 1);
    const QPoint topLeft(r - 5 * o / 2 - 1, t + o - 1);
    return {{topRight, bottom, true},
            {QPoint(r - 2 * o - 1, b - o), topLeft, false},
            {topLeft, topRight, false}};
}

void CSortHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (logicalIndex != m_nSortCol) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    painter->save();
    // In a column narrower than the triangle the strokes would otherwise run into the neighbouring
    // caption.
    painter->setClipRect(rect);
    QStyleOptionHeader opt;
    initStyleOptionForIndex(&opt, logicalIndex);
    opt.rect = rect;
    opt.sortIndicator = QStyleOptionHeader::None;
    const QString text = opt.text;
    // Emptied so that the style draws no caption of its own beneath the text drawn below.
    opt.text.clear();
    // The theme's caption background, then the text and the triangle of our own.
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);

    const int o = 2 * painter->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    QRect textRect = rect;
    if (opt.state & QStyle::State_Sunken)
        textRect.adjust(1, 2, 1, 0);
    // Leaves o free on the left and 4 * o on the right. With o = 8 that is 32 pixels, while the
    // triangle reaches at most 22 in from the right edge, so text and triangle stay apart. A
    // column 40 wide then has left 8 and right 7, and only the triangle is drawn.
    textRect.adjust(o, 0, -3 * o - o, 0);
    if (textRect.left() < textRect.right()) {
        const Qt::Alignment align = opt.textAlignment & Qt::AlignHorizontal_Mask;
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(
            textRect, int(align | Qt::AlignVCenter | Qt::TextSingleLine),
            painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    for (const Stroke& s : SortTriangle(rect, o, m_bSortAsc)) {
        painter->setPen(QPen(s.light ? light : shadow, 1));
        painter->drawLine(s.from, s.to);
    }
    painter->restore();
}

void CSortHeaderCtrl::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    if (!m_bDragging || m_rcMarker.isEmpty())
        return;
    QPainter p(viewport());
    // The marker rectangle spans 4 pixels on each side of the drop edge, so this is the edge
    // itself.
    const int cx = m_rcMarker.left() + 4;
    const int h = height();
    QPainterPath path;
    path.moveTo(cx, h);
    path.lineTo(cx - 3, h - 7);
    path.lineTo(cx + 3, h - 7);
    path.closeSubpath();
    p.fillPath(path, palette().color(QPalette::WindowText));
}

// Both sides of a column border count, as the grip reaches into either caption. For a column at
// 100, 50 wide, with a grip of 4, that is x below 104 and from 146 on; the first column has no
// border on its left.
bool CSortHeaderCtrl::OnDivider(const QPoint& pt) const
{
    const int logical = logicalIndexAt(pt);
    if (logical < 0)
        return false;
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int left = sectionViewportPosition(logical);
    const int right = left + sectionSize(logical);
    return pt.x() >= right - grip || (visualIndex(logical) > 0 && pt.x() < left + grip);
}

void CSortHeaderCtrl::mousePressEvent(QMouseEvent* event)
{
    // An open cell editor on the list ends before the header does anything.
    if (parentWidget())
        parentWidget()->setFocus(Qt::MouseFocusReason);
    const QPoint pt = event->position().toPoint();
    // A press on a divider is left to QHeaderView for resizing. Other left presses only arm the
    // drag here, and the base class still gets them, since they may turn out to be clicks.
    if (event->button() == Qt::LeftButton && logicalIndexAt(pt) >= 0 && !OnDivider(pt)) {
        m_nDragCol = visualIndexAt(pt.x());
        m_bCheckForDrag = true;
        m_ptLButtonDown = pt;
    }
    QHeaderView::mousePressEvent(event);
}

int CSortHeaderCtrl::DropPositionAt(int x, int* pLeft) const
{
    *pLeft = 0;
    if (x <= 0)
        return 0;
    int cx = 0;
    // With widths 50, 80 and 40, x = 60 gives position 1 with left edge 50, and x = 200 gives
    // position 3 with left edge 170. A hidden column has width 0 and is never hit.
    for (size_t i = 0; i < m_widths.size(); ++i) {
        if (x >= cx && x < cx + m_widths[i]) {
            *pLeft = cx;
            return static_cast<int>(i);
        }
        cx += m_widths[i];
    }
    *pLeft = cx;
    return static_cast<int>(m_widths.size());
}

void CSortHeaderCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    // The button is up although no release arrived here: the drag ends without a report to the
    // owner.
    if (!(event->buttons() & Qt::LeftButton)) {
        m_bCheckForDrag = false;
        if (m_bDragging)
            EndDrag();
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    if (m_bCheckForDrag && std::abs(pt.x() - m_ptLButtonDown.x()) > kDragThreshold) {
        // Starting at the dragged column's own position means no marker and no move until the
        // mouse reaches another caption.
        m_nDropPos = m_nDragCol;
        m_bCheckForDrag = false;
        m_bDragging = true;
        m_widths.clear();
        for (int v = 0; v < count(); ++v)
            m_widths.push_back(sectionSize(logicalIndex(v)));
        setCursor(Qt::DragMoveCursor);
    }
    if (!m_bDragging) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    int cx = 0;
    // The widths count from the header's start, so the scroll offset is added to the mouse
    // position here and taken off again for the marker.
    const int i = DropPositionAt(pt.x() + offset(), &cx);
    if (i != m_nDropPos) {
        m_nDropPos = i;
        const int h = height();
        const int x = cx - offset();
        viewport()->update(m_rcMarker);
        m_rcMarker = QRect(QPoint(x - 4, h - 8), QPoint(x + 4, h - 1));
        viewport()->update(m_rcMarker);
    }
}

void CSortHeaderCtrl::EndDrag()
{
    m_bDragging = false;
    m_widths.clear();
    m_rcMarker = QRect();
    unsetCursor();
    viewport()->update();
}

void CSortHeaderCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bDragging) {
        m_bCheckForDrag = false;
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    const int from = m_nDragCol;
    const int to = m_nDropPos;
    // Ended before the callback runs, so the owner finds IsDragging false while it moves the
    // column.
    EndDrag();
    {
        // The header ends its press; a press that became a drag is no click.
        const QSignalBlocker quiet(this);
        QHeaderView::mouseReleaseEvent(event);
    }
    // Positions from and from + 1 are the two sides of the dragged caption: column 2 dropped in
    // front of 2 or 3 stays where it is, and in front of 4 it moves.
    if (to != from && to != from + 1 && m_fpDragCol)
        m_fpDragCol(from, to);
}

}  // namespace tickora
