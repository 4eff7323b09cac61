/*
 * Decides at each mouse move whether a tip over a list cell goes or is shown. OnMouseMove finds
 * the cell, dismisses a tip belonging to another one, and asks the m_tipFor callback for text once
 * the other conditions hold. The tip is held by a QPointer, which turns null if the tip is deleted
 * elsewhere, hence the tests before its use.
 */
#include "controls/CellTitleTips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include <algorithm>

namespace tickora {

int ListCellRectFromPoint(const QAbstractItemView& list, const QPoint& pt, QRect* pCellRect,
                          int* pCol)
{
    if (pCol)
        *pCol = 0;
    const QModelIndex idx = list.indexAt(pt);
    if (!idx.isValid())
        return -1;
    if (pCol)
        *pCol = idx.column();
    if (pCellRect) {
        QRect r = list.visualRect(idx);
        r.setRight(std::min(r.right(), list.viewport()->rect().right()));
        *pCellRect = r;
    }
    return idx.row();
}

CCellTitleTips::CCellTitleTips(QAbstractItemView* list, TipFor tipFor)
    : m_list(list), m_tipFor(std::move(tipFor)), m_tip(new CTitleTip(list->viewport()))
{}

void CCellTitleTips::SetEnabled(bool bOn)
{
    m_bEnabled = bOn;
    if (!bOn && m_tip)
        m_tip->Dismiss();
}

void CCellTitleTips::OnMouseMove(const QMouseEvent& event)
{
    if (!m_tip)
        return;
    const QPoint pt = event.position().toPoint();
    QRect cell;
    int col = 0;
    const int row = ListCellRectFromPoint(*m_list, pt, &cell, &col);
    // This comes before the button, modifier and enabled tests, so a tip left over from another
    // cell goes even while a button is held.
    if (m_tip->IsShown() && (row < 0 || cell != m_tip->CellRect()))
        m_tip->Dismiss();
    if (event.buttons() != Qt::NoButton || event.modifiers() != Qt::NoModifier || !m_bEnabled)
        return;
    if (row < 0 || m_list->viewport()->childAt(pt) != nullptr || !QApplication::focusWidget())
        return;
    QString text;
    int xOffset = 0;
    if (m_tipFor && m_tipFor(row, col, cell, &text, &xOffset))
        m_tip->Show(cell, text, xOffset);
}

void CCellTitleTips::OnLeave()
{
    if (m_tip && m_tip->IsShown() && !m_tip->geometry().contains(QCursor::pos()))
        m_tip->Dismiss();
}

void CCellTitleTips::Hide()
{
    if (m_tip && m_tip->IsShown())
        m_tip->Hide();
}

}  // namespace tickora
