// The main window's symbol list: one row per symbol of the document's current view (all
// symbols, the portfolio or one category) with the columns of the view profile named after
// that view, kept in step with the document through its update hints, sortable by any column
// (the sort also reorders the document's list of that view), with a state image per row and,
// while a listed symbol holds shares, a TOTAL row at the end.
//
// The frame routes the sort commands here (ICmdTarget) and reads the rows and the selection
// through GetRowSymbols / GetSelectedSymbols for the symbol commands.
#pragma once

#include "controls/SortHeaderCtrl.h"
#include "model/ColumnProfile.h"
#include "model/DocumentPorts.h"
#include "platform/CmdTarget.h"
#include "views/ListViewEx.h"
#include "views/StateIcons.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace tickora {

class CQuotewellDoc;
class CStockInfo;
class CSymbolListModel;

class CBaseReportView : public CListViewEx,
                        public IDocumentView,
                        public ICmdTarget,
                        public IColumnList {
    Q_OBJECT
public:
    // Registers with the document; the document must outlive the view or be detached first.
    explicit CBaseReportView(CQuotewellDoc* pDoc, QWidget* parent = nullptr);
    ~CBaseReportView() override;

    CQuotewellDoc* GetDocument() const { return m_pDoc; }
    // Stops talking to the document (before the document goes away).
    void DetachDocument();

    // Applies the display settings, rebuilds every row and sorts.
    void OnInitialUpdate();
    void OnUpdate(IDocumentView* pSender, std::uint32_t lHint, const HintPayload& payload) override;

    // Inserts, refreshes or removes the symbol's row as the flags and its view membership say.
    void UpdateSymbolRow(std::uint32_t nFlags, CStockInfo* pStock);
    // The rows of many symbols about to be deleted go at once, with their ticker items.
    void RemoveSymbolRows(const std::vector<CStockInfo*>& symbols);
    // Every row goes, the TOTAL row and the ticker items with them.
    void RemoveAllSymbolRows();
    void SetRowIcon(int nRow, CStockInfo* pStock);
    // Attaches the profile of the document's current view and rebuilds the columns.
    void SelectView();
    void LoadStateIcons();
    const CStateIcons& StateIcons() const { return m_icons; }

    // ---- sorting ----
    // Sorts now, or marks a pending sort while sorting is held back.
    void ResortList();
    // The same field again flips the direction; another field keeps it.
    void SortByField(int nFieldId);
    int GetSortField() const;
    bool IsSortAscending() const;
    // Held back during a label edit; the edit's end asks for the sort held back meanwhile
    // (IsResortPending) through a resort hint.
    void SetAllowResort(bool bAllow);
    bool IsResortPending() const { return m_bResortPending; }
    // The sort order of two rows: a null (TOTAL) row after every symbol in both directions;
    // lParamSort = field id, plus 0x80000000 for descending.
    static int CompareSymbols(const CStockInfo* p1, const CStockInfo* p2, std::uint32_t lParamSort);
    CSortHeaderCtrl* SortHeader() const { return m_wndHeader; }

    // ---- rows and selection ----
    int FindSymbolRow(const CStockInfo* pStock) const;  // null finds the TOTAL row
    CStockInfo* GetRowSymbol(int nRow) const;
    std::vector<CStockInfo*> GetRowSymbols() const;       // every row's symbol, TOTAL skipped
    std::vector<CStockInfo*> GetSelectedSymbols() const;  // in row order, TOTAL skipped
    int CountSelected(bool bSkipCash) const;
    void SelectRows(const std::vector<int>& rows);
    CSymbolListModel* ListModel() const { return m_model; }

    // ---- columns ----
    // Reloads the images, re-inserts the profile's columns, sorts and rebuilds the rows.
    void ApplyColumnProfile() override;
    CColumnProfile* ColumnsProfile() const override { return CurrentProfile(); }
    bool IsFirstColumnFixed() const override { return true; }
    void OnColorIconsChanged() override { LoadStateIcons(); }
    // Fills the View > Sort popup after its first two items, one "by <title>" item per shown
    // column with the command id ID_SORT_BYFIELD_FIRST + field id (also in QAction::data()).
    // actionFor gives the frame's routed action for an id; without it the view makes its own
    // actions, which run OnCommand when triggered.
    void BuildSortMenu(QMenu* pPopup,
                       const std::function<QAction*(unsigned)>& actionFor = {}) override;
    void GetColumnFieldIds(std::vector<std::uint32_t>& ids) const;
    // A column the user dropped at another header position (insert-before semantics: nTo is
    // the position it goes in front of). Position 0 stays the symbol column.
    void OnDragColumn(int nFrom, int nTo);

    // ---- the TOTAL row ----
    // Asks for the totals to be computed again; many calls in one event-loop turn cost one
    // pass over the rows.
    void UpdateTotalsRow();
    // Runs a pending totals pass now.
    void FlushTotals();
    bool IsTotalsPending() const { return m_bTotalsPending; }
    // The TOTAL row's text in the column of a field, exactly as shown.
    std::string GetTotalsText(int nFieldId);

    // ---- ICmdTarget: the sort commands ----
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

    // ---- IColumnList, over the list's header ----
    // Widths here are the stored ones; the header shows them times ColumnScale().
    int GetColumnCount() const override;
    int GetColumnSubItem(int nPos) const override;
    int GetColumnWidth(int nPos) const override;
    void InsertColumn(int nPos, const std::string& title, int nAlign, int nWidth,
                      int nSubItem) override;
    void DeleteColumn(int nPos) override;

signals:
    // A full rebuild: the frame refills its view chooser and selects the current view id.
    void viewChoicesChanged();
    // The list took the focus: the frame selects the document's current view id.
    void activated();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    CColumnProfile* CurrentProfile() const;
    void SetSortImage();
    void SortRows(int nField, bool bAscending);
    void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnRowClicked(const QModelIndex& index);
    void NotifySingleSelection();
    void OnSectionResized(int logical, int oldSize, int newSize);
    void OnSectionClicked(int logical);
    void ReinsertColumns();
    void InsertDisplayColumn(int nPos, const std::string& title, int nAlign, int nPixels,
                             int nSubItem);
    ITickerPort* Ticker() const;

    CQuotewellDoc* m_pDoc;
    CSortHeaderCtrl* m_wndHeader = nullptr;
    CSymbolListModel* m_model;
    CStateIcons m_icons;
    bool m_bResortPending = false;
    bool m_bAllowResort = true;
    bool m_bTotalsPending = false;
    bool m_bOwnHeaderChange = false;     // header changes made by the view itself
    bool m_bRestoringSelection = false;  // an all-rows hint selects the same rows again
};

}  // namespace tickora
