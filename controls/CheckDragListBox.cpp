/*
 * Runs a mouse drag inside the list as a small state machine. A press on an item sets m_bPressed,
 * enough movement turns that into m_bDragging, and from then on moves go to Dragging instead of
 * the base class. Release ends in Dropped, while Esc, another button or loss of focus ends in
 * CancelDrag. EndDrag resets the state and the cursor but leaves the insertion mark alone;
 * CancelDrag and Dropped remove it, so an override of either must do so too.
 */
#include "controls/CheckDragListBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace tickora {

CCheckDragListBox::CCheckDragListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setUniformItemSizes(true);
}

QListWidgetItem* CCheckDragListBox::AddItem(const QString& text, Qt::CheckState state)
{
    auto* item = new QListWidgetItem(text, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(state);
    return item;
}

Qt::CheckState CCheckDragListBox::GetCheck(int nIndex) const
{
    const QListWidgetItem* it = item(nIndex);
    return it ? it->checkState() : Qt::Unchecked;
}

void CCheckDragListBox::SetCheck(int nIndex, Qt::CheckState state)
{
    if (QListWidgetItem* it = item(nIndex))
        it->setCheckState(state);
}

void CCheckDragListBox::Enable(int nIndex, bool bEnabled)
{
    if (QListWidgetItem* it = item(nIndex))
        it->setFlags(bEnabled ? it->flags() | Qt::ItemIsEnabled : it->flags() & ~Qt::ItemIsEnabled);
}

bool CCheckDragListBox::IsEnabled(int nIndex) const
{
    const QListWidgetItem* it = item(nIndex);
    return it && (it->flags() & Qt::ItemIsEnabled);
}

// Scrolling needs pt to be level with the list's width, so a pointer off to the side scrolls
// nothing. A point outside gives -1 even when the list has just scrolled; the caller learns the
// new item at its next call.
int CCheckDragListBox::ItemFromPoint(const QPoint& pt, bool bAutoScroll)
{
    const QRect area = viewport()->rect();
    if (!area.contains(pt)) {
        if (bAutoScroll && pt.x() >= area.left() && pt.x() <= area.right()) {
            QScrollBar* bar = verticalScrollBar();
            if (pt.y() < area.top())
                bar->setValue(bar->value() - bar->singleStep());
            else if (pt.y() > area.bottom())
                bar->setValue(bar->value() + bar->singleStep());
        }
        return -1;
    }
    const QModelIndex index = indexAt(pt);
    return index.isValid() ? index.row() : -1;
}

void CCheckDragListBox::DrawInsert(int nIndex)
{
    if (nIndex == m_nInsertMark)
        return;
    const int nOld = m_nInsertMark;
    m_nInsertMark = nIndex;
    // Only the bands of the old and the new mark need painting again.
    for (int i : {nOld, nIndex}) {
        // item() gives null for -1, so showing the first mark or removing the last one repaints a
        // single band. The four rows from top - 2 enclose the two that paintEvent fills from top -
        // 1.
        if (QListWidgetItem* it = item(i)) {
            const QRect r = visualItemRect(it);
            viewport()->update(QRect(r.left(), r.top() - 2, r.width(), 4));
        }
    }
}

bool CCheckDragListBox::BeginDrag(const QPoint& pt)
{
    DrawInsert(-1);
    DrawInsert(ItemFromPoint(pt, true));
    return true;
}

void CCheckDragListBox::CancelDrag(const QPoint&)
{
    DrawInsert(-1);
}

CCheckDragListBox::DragCursor CCheckDragListBox::Dragging(const QPoint& pt)
{
    const int nItem = ItemFromPoint(pt, false);
    DrawInsert(nItem);
    ItemFromPoint(pt, true);  // scrolls when the pointer is above or below the list
    return nItem >= 0 && IsEnabled(nItem) ? DragCursor::Move : DragCursor::Stop;
}

void CCheckDragListBox::Dropped(int nSrcIndex, const QPoint& pt)
{
    DrawInsert(-1);
    const int nTarget = ItemFromPoint(pt, true);
    // Dropping on itself or on the item just below it would put it where it already is.
    if (nSrcIndex < 0 || nTarget < 0 || nTarget == nSrcIndex || nTarget == nSrcIndex + 1 ||
        !IsEnabled(nTarget))
        return;
    // The item moves whole, with its check state and its data, and lands just before the
    // item it was dropped on.
    QListWidgetItem* moved = takeItem(nSrcIndex);
    // Taking the item out shifts the later rows up by one. Dragging row 1 onto row 4 inserts at 3,
    // just before the old row 4; dragging row 4 onto row 1 inserts at 1.
    const int nDest = nSrcIndex < nTarget ? nTarget - 1 : nTarget;
    insertItem(nDest, moved);
    setCurrentRow(nDest);
    emit itemMoved(nSrcIndex, nDest);
}

void CCheckDragListBox::mousePressEvent(QMouseEvent* event)
{
    if (m_bDragging) {
        // Another button during a drag cancels it, as the drag list does.
        CancelDrag(event->position().toPoint());
        EndDrag();
        event->accept();
        return;
    }
    // The base class goes first so that the press can make its item current: mouseReleaseEvent
    // later passes currentRow() to Dropped as the source.
    QListWidget::mousePressEvent(event);
    m_bPressed =
        event->button() == Qt::LeftButton && ItemFromPoint(event->position().toPoint(), false) >= 0;
    m_pressPos = event->position().toPoint();
}

void CCheckDragListBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    // Until the pointer has travelled the system's drag distance this is still a click, so a
    // slightly shaky click on a check box does not start a drag.
    if (!m_bDragging && m_bPressed && (event->buttons() & Qt::LeftButton) &&
        (pt - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        m_bDragging = BeginDrag(m_pressPos);
        // When an override of BeginDrag refuses, the press is forgotten too; otherwise every
        // further move would ask again.
        m_bPressed = m_bDragging;
    }
    if (!m_bDragging) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    const DragCursor cursor = Dragging(pt);
    viewport()->setCursor(cursor == DragCursor::Move ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    event->accept();
}

void CCheckDragListBox::mouseReleaseEvent(QMouseEvent* event)
{
    m_bPressed = false;
    if (!m_bDragging) {
        QListWidget::mouseReleaseEvent(event);
        return;
    }
    // The drag state is cleared before Dropped changes the list, so a slot on itemMoved already
    // sees IsDragging() as false. The base class does not get this release, so it cannot take it
    // for a click on a check box.
    EndDrag();
    Dropped(currentRow(), event->position().toPoint());
    event->accept();
}

void CCheckDragListBox::keyPressEvent(QKeyEvent* event)
{
    // Esc is consumed here during a drag, so it does not also reach a surrounding dialog and close
    // it.
    if (m_bDragging && event->key() == Qt::Key_Escape) {
        CancelDrag(viewport()->mapFromGlobal(QCursor::pos()));
        EndDrag();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CCheckDragListBox::focusOutEvent(QFocusEvent* event)
{
    // Once the focus is gone Esc would no longer arrive here, so the drag is cancelled. The point
    // lies outside the viewport and stands for no item.
    if (m_bDragging) {
        CancelDrag(QPoint(-1, -1));
        EndDrag();
    }
    QListWidget::focusOutEvent(event);
}

void CCheckDragListBox::EndDrag()
{
    m_bDragging = false;
    m_bPressed = false;
    // The press left the view selecting by drag; the drag took those moves instead.
    setState(NoState);
    viewport()->unsetCursor();
}

void CCheckDragListBox::paintEvent(QPaintEvent* event)
{
    // The items are painted first, as they would otherwise cover the mark.
    QListWidget::paintEvent(event);
    const QListWidgetItem* it = item(m_nInsertMark);
    if (!it)
        return;
    // A band two pixels high across the item's top edge.
    const QRect r = visualItemRect(it);
    QPainter painter(viewport());
    painter.fillRect(QRect(r.left(), r.top() - 1, r.width(), 2), palette().color(QPalette::Text));
}

}  // namespace tickora
