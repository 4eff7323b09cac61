// The title-tip rule of a report list, shared by the list views and the lists in dialogs: on a
// mouse move with no button or modifier held, over a cell of the list itself (not an editor
// on it), while some window of the program has the focus, the cell's tip is shown when the
// list cuts the cell's text; moving to another cell, a key or the list's own end of tips hides
// it again.
#pragma once

#include "controls/TitleTip.h"

#include <QPointer>

#include <functional>

class QAbstractItemView;
class QMouseEvent;

namespace tickora {

// Row of the cell under a point of a list's viewport, its column in *pCol (0 first) and the
// cell's rectangle clipped to the viewport's right edge; -1 when no cell is there.
int ListCellRectFromPoint(const QAbstractItemView& list, const QPoint& pt, QRect* pCellRect,
                          int* pCol);

class CCellTitleTips {
public:
    // Asked for the cell under the mouse: true when the list cuts the cell's text, with the
    // whole text and the x offset of the text in the cell.
    using TipFor =
        std::function<bool(int nRow, int nCol, const QRect& rcCell, QString* pText, int* pxOffset)>;

    CCellTitleTips(QAbstractItemView* list, TipFor tipFor);

    void SetEnabled(bool bOn);
    bool IsEnabled() const { return m_bEnabled; }
    CTitleTip& Tip() { return *m_tip; }
    const CTitleTip& Tip() const { return *m_tip; }

    // The list's mouse move over its viewport (position in viewport coordinates).
    void OnMouseMove(const QMouseEvent& event);
    // The mouse left the viewport: the tip goes unless the mouse went onto it.
    void OnLeave();
    // A key, a click elsewhere, an edit starting: the tip goes and waits before it shows again.
    void Hide();

private:
    QAbstractItemView* m_list;
    TipFor m_tipFor;
    QPointer<CTitleTip> m_tip;
    bool m_bEnabled = false;
};

}  // namespace tickora
