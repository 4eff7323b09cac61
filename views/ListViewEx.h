// The report-style list that both list panes derive from: rows painted by the view itself
// (full-row highlight or label-only highlight), dotted or solid grid lines, cell texts cut
// with "..." that then lose their right alignment, a hit test that names the column under a
// point, an in-place cell editor and title tips for cut-off cells.
//
// The list is a QTreeView over a flat table model. The model answers two roles beyond Qt's:
// ListItemDataRole (the row's item data, a pointer or null) on a cell, and ListSubItemRole (the
// column's sub-item, for the symbol list a field id) on a horizontal header section.
#pragma once

#include "controls/CellTitleTips.h"
#include "controls/InPlaceEdit.h"
#include "platform/CmdTarget.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace tickora {

class CListPrintService;
class CColumnProfile;

inline constexpr int ListItemDataRole = Qt::UserRole + 1;
inline constexpr int ListSubItemRole = Qt::UserRole + 2;

class CListViewEx;

// Paints one cell the way the list wants it: the highlight only where the list's selection style
// asks for it, the text shortened by CListViewEx::MakeShortString with the list's own offsets.
class CListViewExDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CListViewExDelegate(CListViewEx* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    CListViewEx* m_view;
};

class CListViewEx : public QTreeView {
    Q_OBJECT
public:
    // The editor's object name stands for the list's in-place edit control id.
    static constexpr int kInPlaceEditId = CInPlaceEdit::kControlId;
    static constexpr int kSmallIconSize = 16;

    explicit CListViewEx(QWidget* parent = nullptr);
    ~CListViewEx() override;

    // Full-row highlight on, or highlight of the label (column 0) only. True when it changed.
    bool SetFullRowSel(bool bFullRow);
    bool GetFullRowSel() const { return m_bFullRowSel; }

    void SetGridLines(bool bOn, bool bSolid);
    bool GetGridLines() const { return m_bGridLines; }
    bool GetSolidGrid() const { return m_bSolidGrid; }
    // "view_grid": 0 none, 1 dotted, 2 solid.
    void ApplyGridSetting(int nViewGrid);

    void SetTitleTips(bool bOn) { m_tips.SetEnabled(bOn); }
    bool GetTitleTips() const { return m_tips.IsEnabled(); }
    bool IsTitleTipShown() const { return m_tips.Tip().IsShown(); }
    const CTitleTip& TitleTip() const { return m_tips.Tip(); }
    // Whether the list cuts the cell's text as it paints it; its whole text and the x offset
    // at which the list draws it.
    bool IsCellCut(int nRow, int nCol, const QRect& rcCell, QString* pText, int* pxOffset) const;

    // The width of the rows' small images (16 for 16 x 16 images), 0 when the rows have none:
    // column 0 then keeps no room for an image.
    void SetSmallImageWidth(int cx);
    int GetSmallImageWidth() const { return m_cxSmallImage; }
    // Room for the image at the left of column 0, never highlighted; 0 without images.
    int IconAreaWidth() const;

    // Selection stays painted while the list does not have the focus.
    void SetShowSelAlways(bool bOn);
    bool GetShowSelAlways() const { return m_bShowSelAlways; }

    // Row under a point in viewport coordinates, its column in *pCol (0 first); -1 when none.
    int HitTestEx(const QPoint& pt, int* pCol) const;
    // As HitTestEx, also giving the cell's rectangle clipped to the viewport's right edge.
    int CellRectFromPoint(const QPoint& pt, QRect* pCellRect, int* pCol) const;

    // Opens an editor over one cell; null when the row cannot be shown or the column is absent.
    // The editor deletes itself when it closes and reports through subLabelEditEnded.
    CInPlaceEdit* EditSubLabel(int nItem, int nCol);
    CInPlaceEdit* ActiveEditor() const { return m_editor; }

    // The text itself when text width + nOffset fits nColumnWidth; else the longest head of it
    // that fits with "..." appended (at least one character is kept).
    static QString MakeShortString(const QFontMetrics& fm, const QString& text, int nColumnWidth,
                                   int nOffset);

    // Row count of the model; item data of a row (null for a row without one).
    int RowCount() const;
    void* ItemData(int nRow) const;
    int SubItemAt(int nCol) const;
    QString CellText(int nRow, int nCol) const;

    // The rows a full page of the viewport holds (at least 1).
    int CountPerPage() const;
    // Selected rows in row order.
    std::vector<int> GetSelectedRows() const;

    // Stored column widths were sized for an 8-point dialog font whose digits are 6 pixels
    // wide; the list shows them scaled to its own font (never narrower), so a default column
    // still holds its numbers. Fixed when the list is made, so every width read back is the
    // stored one again.
    double ColumnScale() const { return m_dColumnScale; }
    int DisplayWidth(int nStoredWidth) const;
    int StoredWidth(int nDisplayWidth) const;

    // Fills the View > Sort popup of this list (after its first two items); lists without
    // sorting leave it alone. actionFor gives the frame's routed action for a command id.
    virtual void BuildSortMenu(QMenu* pPopup,
                               const std::function<QAction*(unsigned)>& actionFor = {});

    // ---- what the Columns page edits ----
    // The profile whose columns the list shows; null for a list without one.
    virtual CColumnProfile* ColumnsProfile() const { return nullptr; }
    // The first column can be neither hidden nor moved (the symbol list's symbol column).
    virtual bool IsFirstColumnFixed() const { return false; }
    // Shows the profile's columns again after they were changed, sorted as before.
    virtual void ApplyColumnProfile() {}
    // "view_coloricons" changed: row images follow it.
    virtual void OnColorIconsChanged() {}

    // Commands every list handles alike: File > Print and Print Preview print the list as it
    // shows (its columns and rows) through the program's print service, enabled while it has
    // rows; View > Properties opens the handler given (the Columns sheet).
    void SetPrintService(CListPrintService* pService) { m_pPrint = pService; }
    CListPrintService* PrintService() const { return m_pPrint; }
    void SetViewPropertiesHandler(std::function<void(CListViewEx&)> handler)
    {
        m_viewProperties = std::move(handler);
    }
    bool OnListCommand(unsigned id);
    bool OnUpdateListCommand(CCmdUI& ui) const;

signals:
    // The in-place editor ended. bCancelled when the user pressed Escape.
    void subLabelEditEnded(int nItem, int nSubItem, void* pItemData, const QString& text,
                           bool bCancelled);

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    void HideTitleTip();
    // Ends the open cell edit (if any) and reports it through subLabelEditEnded.
    void FinishEdit(bool bCancelled);

private:
    friend class CListViewExDelegate;
    int ColumnLeft(int nCol) const;

    bool m_bFullRowSel = false;
    bool m_bGridLines = false;
    bool m_bSolidGrid = false;
    bool m_bShowSelAlways = false;
    int m_cxSmallImage = 0;

    double m_dColumnScale = 1.0;
    CListPrintService* m_pPrint = nullptr;
    std::function<void(CListViewEx&)> m_viewProperties;
    CCellTitleTips m_tips;
    QPointer<CInPlaceEdit> m_editor;
};

}  // namespace tickora
