// A plain report list for dialogs (a QTreeWidget without a tree) with the list views' cell
// title tips and a click that selects the row wherever in the row it lands.
#pragma once

#include "controls/CellTitleTips.h"

#include <QTreeWidget>

namespace tickora {

class CTitleTipListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CTitleTipListCtrl(QWidget* parent = nullptr);

    // Title tips are on from the start; a dialog may switch them off.
    void SetTitleTips(bool bOn) { m_tips.SetEnabled(bOn); }
    bool GetTitleTips() const { return m_tips.IsEnabled(); }
    const CTitleTip& TitleTip() const { return m_tips.Tip(); }

    int CellRectFromPoint(const QPoint& pt, QRect* pCellRect, int* pCol) const
    {
        return ListCellRectFromPoint(*this, pt, pCellRect, pCol);
    }

    // Whether the list cuts the cell's text where it paints it; its text and text offset.
    bool IsCellCut(int nRow, int nCol, const QRect& rcCell, QString* pText, int* pxOffset) const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    CCellTitleTips m_tips;
};

}  // namespace tickora
