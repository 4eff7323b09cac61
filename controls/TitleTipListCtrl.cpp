/*
 * Sets up a QTreeWidget as a flat list that selects whole rows, and feeds its events to the title
 * tip helper. The helper hears of mouse moves and of the mouse leaving, and asks back through the
 * callback given in the constructor whether a cell is cut. The events still reach QTreeWidget.
 */
#include "controls/TitleTipListCtrl.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>

namespace tickora {

CTitleTipListCtrl::CTitleTipListCtrl(QWidget* parent)
    : QTreeWidget(parent),
      m_tips(this, [this](int row, int col, const QRect& cell, QString* text, int* xOffset) {
          return IsCellCut(row, col, cell, text, xOffset);
      })
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setTextElideMode(Qt::ElideRight);
    setMouseTracking(true);
    header()->setStretchLastSection(false);
    m_tips.SetEnabled(true);
}

// The two results are written only when true is returned. With a margin of 3, a cell 100 wide
// without an icon has room for 94 pixels of text and the offset is 2; an icon 16 wide moves the
// text to 25 and leaves 72. The offset is one less than the text's start because the tip draws its
// text one pixel right of it.
bool CTitleTipListCtrl::IsCellCut(int nRow, int nCol, const QRect& rcCell, QString* pText,
                                  int* pxOffset) const
{
    const QModelIndex idx = model()->index(nRow, nCol);
    const QString text = idx.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return false;
    // The item view's style keeps this margin on each side of a cell's text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    int left = rcCell.left() + margin;
    if (idx.data(Qt::DecorationRole).isValid())
        left += (iconSize().width() > 0 ? iconSize().width()
                                        : style()->pixelMetric(QStyle::PM_SmallIconSize)) +
                2 * margin;
    const int room = rcCell.left() + rcCell.width() - margin - left;
    if (fontMetrics().horizontalAdvance(text) <= room)
        return false;
    *pText = text;
    // The tip's text starts where the cell's does.
    *pxOffset = left - rcCell.left() - 1;
    return true;
}

void CTitleTipListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    m_tips.OnMouseMove(*event);
    QTreeWidget::mouseMoveEvent(event);
}

void CTitleTipListCtrl::mousePressEvent(QMouseEvent* event)
{
    // The base class selects first; what follows only steps in when the row is still unselected.
    // Clicks with Ctrl or Shift are left to it entirely.
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier)
        return;
    // A click anywhere in a row, right of the last column too, selects that row.
    const QModelIndex idx = indexAt(QPoint(2, event->position().toPoint().y()));
    if (idx.isValid() && !selectionModel()->isSelected(idx)) {
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
    }
}

void CTitleTipListCtrl::keyPressEvent(QKeyEvent* event)
{
    // A key may scroll the list or change the current row, which would leave the tip over the
    // wrong cell.
    m_tips.Hide();
    QTreeWidget::keyPressEvent(event);
}

void CTitleTipListCtrl::focusOutEvent(QFocusEvent* event)
{
    // Another window or program took the focus: the tip goes with it.
    if (event->reason() == Qt::ActiveWindowFocusReason)
        m_tips.Hide();
    QTreeWidget::focusOutEvent(event);
}

bool CTitleTipListCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        m_tips.OnLeave();
    return QTreeWidget::viewportEvent(event);
}

}  // namespace tickora
