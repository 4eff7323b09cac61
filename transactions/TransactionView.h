// The transactions list: one row per recorded purchase, sale, short sale, split or dividend of
// the document, with the columns of its own view profile "TransactionView", sortable by any
// column, columns dragged to another place, title tips and printing. It follows the document's
// hints: a hint with a transaction refreshes (or appends) that transaction's row, any hint
// without one refills the list in the document's order. From a row the user corrects a Buy or
// Sell, records a new purchase or sale of its symbol, opens its properties or news page, or
// deletes the selected transactions.
//
// The dialogs it opens belong to other parts of the program; the frame hands them over in the
// context, and a command whose dialog is not there stays disabled.
#pragma once

#include "controls/SortHeaderCtrl.h"
#include "model/ColumnProfile.h"
#include "model/DocumentPorts.h"
#include "platform/CmdTarget.h"
#include "views/ListViewEx.h"

#include <functional>
#include <string>
#include <vector>

namespace tickora {

class CPurchaseLot;
class CQuotewellDoc;
class CStockInfo;
class CTransaction;

class CTransactionListModel;

struct CTransactionViewContext {
    CQuotewellDoc* pDoc = nullptr;  // required
    // Correcting a transaction: the Purchase dialog for a Buy, the Sale dialog for a Sell, with
    // the symbol, its tranche and the transaction to edit; true when the user pressed OK.
    std::function<bool(CStockInfo&, CPurchaseLot&, CTransaction&)> editPurchase;
    std::function<bool(CStockInfo&, CPurchaseLot&, CTransaction&)> editSale;
    // A new purchase or sale of a symbol; true on OK.
    std::function<bool(CStockInfo&)> enterPurchase;
    std::function<bool(CStockInfo&)> enterSale;
    // The symbol property sheet for the symbols, with its title; true on OK.
    std::function<bool(const std::vector<CStockInfo*>&, const std::string&)> properties;
    // The symbol's news page.
    std::function<bool(const CStockInfo&)> canShowNews;
    std::function<void(CStockInfo&)> showNews;
    // The list's context menu at a screen point.
    std::function<void(const QPoint&)> contextMenu;
};

class CTransactionView : public CListViewEx,
                         public IDocumentView,
                         public ICmdTarget,
                         public IColumnList {
    Q_OBJECT
public:
    explicit CTransactionView(CTransactionViewContext context, QWidget* parent = nullptr);
    ~CTransactionView() override;

    CQuotewellDoc* GetDocument() const { return m_pDoc; }
    // Stores the column widths in the profile and stops talking to the document.
    void DetachDocument();
    const CTransactionViewContext& Context() const { return m_ctx; }
    void SetContext(CTransactionViewContext context);

    // Display settings, the profile and its columns, every row, the sort.
    void OnInitialUpdate();
    void OnUpdate(IDocumentView* pSender, std::uint32_t lHint, const HintPayload& payload) override;

    // The document's "TransactionView" profile, looked up each time: a new or opened document
    // brings profiles of its own. Null until the first initial update made it.
    CColumnProfile* Profile() const;
    CColumnProfile* ColumnsProfile() const override { return Profile(); }
    CTransactionListModel* ListModel() const { return m_model; }
    CSortHeaderCtrl* SortHeader() const { return m_wndHeader; }

    // ---- columns ----
    // Re-inserts the profile's shown columns, sorts and refills the rows.
    void ApplyColumnProfile() override;
    void BuildSortMenu(QMenu* pPopup,
                       const std::function<QAction*(unsigned)>& actionFor = {}) override;
    // A caption dropped in front of position nTo.
    void OnDragColumn(int nFrom, int nTo);

    // ---- sorting: the same column again flips the direction, another keeps it ----
    void SortByColumn(int nColumnId);
    void ResortList();
    int GetSortColumn() const;
    bool IsSortAscending() const;

    // ---- rows ----
    CTransaction* GetRowTransaction(int nRow) const;
    std::vector<CTransaction*> GetSelectedTransactions() const;  // in row order
    void SelectRows(const std::vector<int>& rows);

    // ---- commands ----
    // The correction dialog of the one selected transaction (Buy and Sell only).
    void OnCorrectTransaction();
    // Asks, then deletes exactly the selected transactions; true when some were deleted.
    bool OnDeleteTransactions();
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

    // ---- IColumnList, over the list's header (stored widths) ----
    int GetColumnCount() const override;
    int GetColumnSubItem(int nPos) const override;
    int GetColumnWidth(int nPos) const override;
    void InsertColumn(int nPos, const std::string& title, int nAlign, int nWidth,
                      int nSubItem) override;
    void DeleteColumn(int nPos) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void RebuildRows();
    // Finds or makes the profile and merges the default columns into it.
    CColumnProfile* EnsureProfile();
    void SetSortImage();
    void ReinsertColumns();
    CStockInfo* SymbolOf(const CTransaction& t) const;
    CStockInfo* SelectedSymbol() const;
    void EnterDialog(const std::function<bool(CStockInfo&)>& dialog);
    void OnProperties();
    void OnSectionResized();

    CTransactionViewContext m_ctx;
    CQuotewellDoc* m_pDoc;
    CSortHeaderCtrl* m_wndHeader;
    CTransactionListModel* m_model;
    bool m_bOwnHeaderChange = false;
};

}  // namespace tickora
