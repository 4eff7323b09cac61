/*
 * Shows the document's transactions as a table and keeps its rows, columns and sort order in step
 * with the document. The constructor registers the view, and from then on changes arrive through
 * OnUpdate, which either touches one row or refills them all. The column layout and the sort
 * choice live in the document's profile, so the column methods change the model and the profile
 * together, and m_bOwnHeaderChange keeps OnSectionResized from taking the code's own resizes for
 * the user's. Commands turn selected rows into symbols, run a dialog from the context and pass the
 * result on through the document. DetachDocument ends the link, after which m_pDoc stays null.
 */
#include "transactions/TransactionView.h"

#include "model/Hints.h"
#include "model/PurchaseLot.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "model/Strings.h"
#include "model/Transaction.h"
#include "model/TransactionColumns.h"
#include "platform/Codec.h"
#include "res/CommandIds.h"
#include "transactions/TransactionListModel.h"
#include "views/SortMenu.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace tickora {

// Members are initialised in declaration order, so m_ctx is filled before m_pDoc reads from it.
// The parameter itself has been moved from by then and must not be used.
CTransactionView::CTransactionView(CTransactionViewContext context, QWidget* parent)
    : CListViewEx(parent),
      m_ctx(std::move(context)),
      m_pDoc(m_ctx.pDoc),
      m_wndHeader(new CSortHeaderCtrl(this)),
      m_model(new CTransactionListModel(this))
{
    setObjectName(QStringLiteral("TransactionView"));
    SetShowSelAlways(true);
    // The settings and the clock are read each time the model asks for the format, so a changed
    // setting needs no push to the model. After DetachDocument the callback answers with a default
    // format.
    m_model->SetFormatSource([this] {
        return m_pDoc ? CDisplayFormat::FromSettings(m_pDoc->GetSettings(), m_pDoc->Now())
                      : CDisplayFormat{};
    });
    setHeader(m_wndHeader);
    setModel(m_model);
    m_wndHeader->SetDragCallback([this](int nFrom, int nTo) { OnDragColumn(nFrom, nTo); });
    // The clicked position is turned into a column id, because the sort choice is kept by id and
    // so survives moved or hidden columns.
    connect(m_wndHeader, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical >= 0 && logical < m_model->ColumnCount())
            SortByColumn(m_model->GetColumn(logical).nId);
    });
    connect(m_wndHeader, &QHeaderView::sectionResized, this, [this] { OnSectionResized(); });
    // Registration comes last: a hint may use the header and the model, so both must exist and be
    // connected.
    if (m_pDoc)
        m_pDoc->AddView(this);
}

CTransactionView::~CTransactionView()
{
    // Runs while the header and the model, children of this widget, are still alive, since the
    // profile reads the widths from them.
    DetachDocument();
}

void CTransactionView::SetContext(CTransactionViewContext context)
{
    // A new context can't move the view to another document: the view is registered with m_pDoc,
    // so that pointer replaces the one passed in, even when it is null after a detach.
    context.pDoc = m_pDoc;
    m_ctx = std::move(context);
}

void CTransactionView::DetachDocument()
{
    if (!m_pDoc)
        return;
    // The widths must be read before m_pDoc is cleared, because Profile() finds nothing without a
    // document.
    if (CColumnProfile* prof = Profile())
        prof->ReadColumnWidths(*this);
    m_pDoc->RemoveView(this);
    m_pDoc = nullptr;
    // The rows point at records the document owns, so none may stay once the view no longer hears
    // of their removal.
    m_model->SetRows({});
}

// ---- initial update and hints -------------------------------------------------------------

void CTransactionView::OnInitialUpdate()
{
    if (!m_pDoc)
        return;
    const CSettings& settings = m_pDoc->GetSettings();
    SetFullRowSel(settings.m_bViewFullRow);
    ApplyGridSetting(settings.m_nViewGrid);
    SetTitleTips(settings.m_bViewDataTips);

    // The order matters: ReinsertColumns does nothing without a profile, and ResortList can only
    // arrange rows that are already in the model.
    EnsureProfile();
    ReinsertColumns();
    RebuildRows();
    ResortList();
}

CColumnProfile* CTransactionView::Profile() const
{
    return m_pDoc ? m_pDoc->FindViewProfile(kTransactionProfileName) : nullptr;
}

CColumnProfile* CTransactionView::EnsureProfile()
{
    if (!m_pDoc)
        return nullptr;
    CColumnProfile* prof = Profile();
    // The temporary string supplies a terminated C string and lives until the call returns.
    if (!prof)
        prof = m_pDoc->NewViewProfile(std::string(kTransactionProfileName).c_str());
    prof->MergeColumnTable(g_defaultTransactionColumns);
    return prof;
}

void CTransactionView::OnUpdate(IDocumentView* /*pSender*/, std::uint32_t lHint,
                                const HintPayload& payload)
{
    if (!m_pDoc)
        return;
    // The payload is looked at before the hint bits. A transaction hint touches its one row at
    // most, and one without HINT_TRANSACTION is ignored.
    if (CTransaction* t = HintTransaction(payload)) {
        if (!(lHint & HINT_TRANSACTION))
            return;
        // A new transaction goes to the end; the list is not sorted again by updates.
        int row = m_model->FindRow(t);
        if (row < 0)
            row = m_model->AppendRow(t);
        m_model->RefreshRow(row);
        return;
    }
    // The cells are made from the transaction records, so news about one symbol changes no row
    // here.
    if (HintSymbol(payload))
        return;
    if (lHint == HINT_SYMBOL_DELETED) {
        // The document is emptying itself: no row may point at its transactions any more.
        m_model->SetRows({});
        return;
    }
    // HINT_FULL_REBUILD is compared as a whole value, while HINT_REBUILD_MODIFIED is a bit that
    // may come with others.
    if (lHint == HINT_FULL_REBUILD || (lHint & HINT_REBUILD_MODIFIED)) {
        // A new or opened document: its own profile decides the columns.
        EnsureProfile();
        ReinsertColumns();
    }
    RebuildRows();
}

void CTransactionView::RebuildRows()
{
    std::vector<CTransaction*> rows;
    if (m_pDoc) {
        const int n = m_pDoc->GetTransactionCount();
        rows.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            rows.push_back(m_pDoc->GetTransaction(i));
    }
    // Without a document the vector is still empty, so this call clears the list.
    m_model->SetRows(std::move(rows));
}

// ---- columns ------------------------------------------------------------------------------

void CTransactionView::ReinsertColumns()
{
    CColumnProfile* prof = Profile();
    if (!prof)
        return;
    // The old value is put back at the end instead of false, because these guarded sections nest:
    // each InsertColumn called by the profile sets and restores the flag too, and must leave it
    // true for the rest of this method.
    const bool own = m_bOwnHeaderChange;
    m_bOwnHeaderChange = true;
    // Taking the last column each time keeps the index valid until none is left.
    while (m_model->ColumnCount() > 0)
        m_model->RemoveColumn(m_model->ColumnCount() - 1);
    prof->InsertColumns(*this);
    m_bOwnHeaderChange = own;
    // The sort mark is set by position, which the new set of columns may have changed.
    SetSortImage();
}

void CTransactionView::ApplyColumnProfile()
{
    // RebuildRows puts the rows in the document's order, so the sort has to follow it.
    ReinsertColumns();
    RebuildRows();
    ResortList();
}

void CTransactionView::BuildSortMenu(QMenu* pPopup,
                                     const std::function<QAction*(unsigned)>& actionFor)
{
    FillSortMenu(pPopup, Profile(), actionFor, [this](unsigned id) { OnCommand(id); });
}

int CTransactionView::GetColumnCount() const
{
    return m_model->ColumnCount();
}

int CTransactionView::GetColumnSubItem(int nPos) const
{
    // GetColumn indexes its vector without a check, so the range is tested here and a position
    // outside it gives 0.
    return nPos >= 0 && nPos < m_model->ColumnCount() ? m_model->GetColumn(nPos).nId : 0;
}

int CTransactionView::GetColumnWidth(int nPos) const
{
    // The header works in display widths and the profile in stored ones. StoredWidth converts on
    // the way out, DisplayWidth on the way in through InsertColumn.
    return nPos >= 0 && nPos < m_model->ColumnCount() ? StoredWidth(header()->sectionSize(nPos))
                                                      : 0;
}

void CTransactionView::InsertColumn(int nPos, const std::string& title, int nAlign, int nWidth,
                                    int nSubItem)
{
    const bool own = m_bOwnHeaderChange;
    m_bOwnHeaderChange = true;
    // A position outside the list is pulled to its nearest end: with three columns, 7 becomes 3
    // and appends, and -1 becomes 0.
    nPos = std::clamp(nPos, 0, m_model->ColumnCount());
    m_model->InsertColumn(nPos, {nSubItem, FromAnsi(title), nAlign});
    // The section exists only after the model has inserted the column, so the width can't be set
    // earlier. A negative width counts as 0.
    header()->resizeSection(nPos, DisplayWidth(std::max(nWidth, 0)));
    m_bOwnHeaderChange = own;
}

void CTransactionView::DeleteColumn(int nPos)
{
    const bool own = m_bOwnHeaderChange;
    m_bOwnHeaderChange = true;
    m_model->RemoveColumn(nPos);
    m_bOwnHeaderChange = own;
}

void CTransactionView::OnSectionResized()
{
    CColumnProfile* prof = Profile();
    // Only a resize by the user gets past this test. A profile also implies a document, so m_pDoc
    // needs no test of its own below.
    if (m_bOwnHeaderChange || !prof)
        return;
    prof->ReadColumnWidths(*this);
    m_pDoc->SetModifiedFlag();
}

void CTransactionView::OnDragColumn(int nFrom, int nTo)
{
    const int count = m_model->ColumnCount();
    CColumnProfile* prof = Profile();
    // nTo names the gap in front of a column, and count is the gap after the last. Column 2
    // dropped at gap 2 or gap 3 stays where it is, so both cases leave without marking the
    // document modified.
    if (!prof || nFrom < 0 || nFrom >= count || nTo < 0 || nTo > count || nTo == nFrom ||
        nTo == nFrom + 1)
        return;
    // The profile is told of the move while the list still has the old order. RebuildPositionMap
    // below needs the list in its new order.
    prof->MoveColumn(*this, nFrom, nTo);
    // A copy, not a reference: inserting into the model's vector may move its elements.
    const CTransactionListModel::Column moved = m_model->GetColumn(nFrom);
    const int width = header()->sectionSize(nFrom);
    const bool own = m_bOwnHeaderChange;
    m_bOwnHeaderChange = true;
    m_model->InsertColumn(nTo, moved);
    header()->resizeSection(nTo, width);
    // The inserted copy shifts the original when it lands in front of it. With A B C D, moving 3
    // to 1 gives A D B C D and the original is now at 4. Moving 0 to 3 gives A B C A D and it is
    // still at 0.
    m_model->RemoveColumn(nTo < nFrom ? nFrom + 1 : nFrom);
    m_bOwnHeaderChange = own;
    prof->RebuildPositionMap(*this);
    m_pDoc->SetModifiedFlag();
    viewport()->update();
    SetSortImage();
}

// ---- sorting ------------------------------------------------------------------------------

int CTransactionView::GetSortColumn() const
{
    const CColumnProfile* prof = Profile();
    return prof ? prof->m_nSortField : -1;
}

bool CTransactionView::IsSortAscending() const
{
    const CColumnProfile* prof = Profile();
    return prof ? prof->m_bSortAscending : true;
}

void CTransactionView::SortByColumn(int nColumnId)
{
    CColumnProfile* prof = Profile();
    if (!prof)
        return;
    prof->ChooseSortField(nColumnId);
    m_pDoc->SetModifiedFlag();
    ResortList();
}

void CTransactionView::ResortList()
{
    // With no sort field (-1) the rows keep their present order, but the header is still updated
    // so that an old mark goes away.
    if (const CColumnProfile* prof = Profile(); prof && prof->m_nSortField != -1) {
        m_model->Reorder(
            TransactionSortOrder(m_model->Rows(), prof->m_nSortField, prof->m_bSortAscending));
    }
    SetSortImage();
}

void CTransactionView::SetSortImage()
{
    const int sort = GetSortColumn();
    // A list sorted by a column that is not shown has no position for the mark, so -1 is passed
    // on, as it is for no sort.
    m_wndHeader->SetSortImage(sort != -1 ? m_model->ColumnOfId(sort) : -1, IsSortAscending());
}

// ---- rows ---------------------------------------------------------------------------------

CTransaction* CTransactionView::GetRowTransaction(int nRow) const
{
    return m_model->RowTransaction(nRow);
}

std::vector<CTransaction*> CTransactionView::GetSelectedTransactions() const
{
    std::vector<CTransaction*> out;
    for (int r : GetSelectedRows()) {
        if (CTransaction* t = m_model->RowTransaction(r))
            out.push_back(t);
    }
    return out;
}

void CTransactionView::SelectRows(const std::vector<int>& rows)
{
    QItemSelection sel;
    const int lastCol = std::max(0, m_model->ColumnCount() - 1);
    for (int r : rows) {
        if (r >= 0 && r < m_model->RowCount())
            sel.select(m_model->index(r, 0), m_model->index(r, lastCol));
    }
    // A single select call replaces the whole old selection. If no given row was in range, this
    // just clears it.
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current cell to the first accepted row without touching the selection
    // just made.
    if (!sel.isEmpty())
        selectionModel()->setCurrentIndex(sel.first().topLeft(), QItemSelectionModel::NoUpdate);
}

CStockInfo* CTransactionView::SymbolOf(const CTransaction& t) const
{
    if (!m_pDoc)
        return nullptr;
    // A transaction knows its symbol only by text, so the result is null when the document has no
    // such symbol any more.
    const int n = m_pDoc->FindSymbol(t.m_strSymbol);
    return n >= 0 ? m_pDoc->GetSymbol(n) : nullptr;
}

CStockInfo* CTransactionView::SelectedSymbol() const
{
    const std::vector<CTransaction*> sel = GetSelectedTransactions();
    return sel.size() == 1 ? SymbolOf(*sel.front()) : nullptr;
}

// ---- commands -----------------------------------------------------------------------------

void CTransactionView::OnCorrectTransaction()
{
    const std::vector<CTransaction*> sel = GetSelectedTransactions();
    if (sel.size() != 1 || !m_pDoc)
        return;
    CTransaction& t = *sel.front();
    // The last branch is a temporary, so the whole expression yields a copy, which the const
    // reference keeps alive to the end of the method. Types other than Buy and Sell give an empty
    // function and leave at the next test.
    const auto& dialog = t.m_nType == TRANS_BUY    ? m_ctx.editPurchase
                         : t.m_nType == TRANS_SELL ? m_ctx.editSale
                                                   : decltype(m_ctx.editSale){};
    if (!dialog)
        return;
    // A symbol that has left the document is corrected on a stand-in priced at the basis.
    std::unique_ptr<CStockInfo> tempSymbol;
    CStockInfo* symbol = SymbolOf(t);
    if (!symbol) {
        tempSymbol = std::make_unique<CStockInfo>(t.m_strSymbol);
        tempSymbol->m_dLast = t.m_dBasis;
        symbol = tempSymbol.get();
    }
    // The tranche this transaction created or last changed, by their shared stamp; else a
    // stand-in with the transaction's shares, date and commission.
    CPurchaseLot* lot = nullptr;
    if (!tempSymbol) {
        for (int i = 0; i < symbol->GetLotCount() && !lot; ++i) {
            if (symbol->GetLot(i)->m_tCreated == t.m_tCreated)
                lot = symbol->GetLot(i);
        }
    }
    std::unique_ptr<CPurchaseLot> tempLot;
    if (!lot) {
        tempLot = std::make_unique<CPurchaseLot>();
        tempLot->m_dShares = t.m_dShares;
        tempLot->m_tPurchaseDate = t.m_tDate;
        tempLot->m_dCommission = t.m_dCommission;
        tempLot->m_tCreated = t.m_tCreated;
        lot = tempLot.get();
    }
    // The dialog starts from the price the transaction was made at: the purchase price of a
    // Buy, the basis of a Sell. Cancel leaves the tranche as it was.
    const double oldPrice = lot->m_dPrice;
    // A Sell made at 30 on a basis of 20 opens with 20, a Buy made at 30 opens with 30.
    lot->m_dPrice = t.m_nType == TRANS_BUY ? t.m_dPrice : t.m_dBasis;
    if (!dialog(*symbol, *lot, t))
        lot->m_dPrice = oldPrice;
    else if (const int row = m_model->FindRow(&t); row >= 0)
        m_model->RefreshRow(row);
}

void CTransactionView::EnterDialog(const std::function<bool(CStockInfo&)>& dialog)
{
    // SelectedSymbol is null unless exactly one row is selected and its symbol is still in the
    // document.
    CStockInfo* symbol = SelectedSymbol();
    if (!symbol || !dialog || !m_pDoc)
        return;
    if (dialog(*symbol)) {
        // The portfolio is rebuilt before the hint goes out, so the views refresh from the new
        // state.
        m_pDoc->RebuildPortfolio();
        m_pDoc->UpdateAllViews(nullptr, HINT_HOLDING_CHANGED, symbol);
    }
}

void CTransactionView::OnProperties()
{
    if (!m_ctx.properties || !m_pDoc)
        return;
    const std::vector<CTransaction*> sel = GetSelectedTransactions();
    if (sel.size() == 1) {
        CStockInfo* symbol = SymbolOf(*sel.front());
        if (!symbol || symbol->IsCash() || symbol->m_bRequestPending)
            return;
        // The copy is compared after the sheet closes, so a change that reached the record counts
        // even when the sheet did not return true.
        CStockInfo before;
        before.CopyFrom(*symbol);
        // The symbol is held while the sheet is open: no update request starts for it.
        symbol->m_bRequestPending = true;
        m_pDoc->UpdateAllViews(nullptr, HINT_SYMBOL_STATE, symbol);
        const bool ok = m_ctx.properties({symbol}, symbol->m_strSymbol);
        // Never touch a record the document no longer holds.
        if (m_pDoc->GetSymbolIndex(symbol) < 0)
            return;
        if (ok || !symbol->IsEqual(before)) {
            m_pDoc->RebuildPortfolio();
            m_pDoc->UpdateAllViews(nullptr, HINT_HOLDING_CHANGED, symbol);
            m_pDoc->SetModifiedFlag();
        }
        symbol->m_bRequestPending = false;
        m_pDoc->UpdateAllViews(nullptr, HINT_SYMBOL_STATE, symbol);
        return;
    }
    std::vector<CStockInfo*> symbols;
    std::unordered_set<CStockInfo*> seen;
    // The set only filters repeats, and the vector keeps the order of first appearance: rows of A,
    // B and A open the sheet with A, B.
    for (const CTransaction* t : sel) {
        CStockInfo* s = SymbolOf(*t);
        // Several rows of one symbol put it in the sheet once.
        if (s && seen.insert(s).second)
            symbols.push_back(s);
    }
    if (symbols.empty())
        return;
    if (m_ctx.properties(symbols, std::string(LoadString(IDS_MULTIPLE_SYMBOLS))))
        m_pDoc->SetModifiedFlag();
}

bool CTransactionView::OnDeleteTransactions()
{
    const std::vector<CTransaction*> sel = GetSelectedTransactions();
    if (sel.empty() || !m_pDoc)
        return false;
    IPromptPort* prompt = m_pDoc->GetPorts().pPrompt;
    // Deleting is the only way a transaction leaves the document: never without a Yes.
    if (!prompt ||
        prompt->Ask(LoadString(IDS_DELETE_TRANSACTIONS), PromptButtons::YesNo) != PromptAnswer::Yes)
        return false;
    // The selection was taken as pointers, because each removal shifts the rows below it; that is
    // also why the row is looked up anew each time. The row goes before the record, so the model
    // holds no pointer to a transaction being removed.
    for (CTransaction* t : sel) {
        const int row = m_model->FindRow(t);
        if (row >= 0)
            m_model->RemoveRow(row);
        m_pDoc->RemoveTransaction(t);
    }
    m_pDoc->SetModifiedFlag();
    return true;
}

bool CTransactionView::OnCommand(unsigned id)
{
    // True means the id was recognised, even when the selection left nothing to do.
    switch (id) {
    case ID_SYMBOL_ENTERPURCHASE:
        EnterDialog(m_ctx.enterPurchase);
        return true;
    case ID_SYMBOL_ENTERSALE:
        EnterDialog(m_ctx.enterSale);
        return true;
    case ID_SYMBOL_PROPERTIES:
        OnProperties();
        return true;
    case ID_SYMBOL_DELETE:
        OnDeleteTransactions();
        return true;
    case ID_SYMBOL_NEWS:
        if (CStockInfo* s = SelectedSymbol(); s && m_ctx.showNews)
            m_ctx.showNews(*s);
        return true;
    case ID_SORT_ASCENDING:
        // Choosing the present sort column again is what flips the direction.
        SortByColumn(GetSortColumn());
        return true;
    default:
        break;
    }
    if (id >= ID_SORT_BYFIELD_FIRST && id <= ID_SORT_BYFIELD_LAST) {
        // The command ids of the sort menu are the column ids shifted by ID_SORT_BYFIELD_FIRST.
        SortByColumn(static_cast<int>(id - ID_SORT_BYFIELD_FIRST));
        return true;
    }
    return OnListCommand(id);
}

bool CTransactionView::OnUpdateCommand(CCmdUI& ui)
{
    const auto selected = [this] { return GetSelectedTransactions().size(); };
    switch (ui.id) {
    case ID_SYMBOL_ENTERPURCHASE:
        ui.Enable(m_ctx.enterPurchase && selected() == 1);
        return true;
    case ID_SYMBOL_ENTERSALE:
        ui.Enable(m_ctx.enterSale && selected() == 1);
        return true;
    case ID_SYMBOL_PROPERTIES:
        ui.Enable(static_cast<bool>(m_ctx.properties));
        return true;
    case ID_SYMBOL_DELETE:
        ui.Enable(selected() >= 1);
        return true;
    case ID_SYMBOL_NEWS: {
        const CStockInfo* s = SelectedSymbol();
        ui.Enable(s && m_ctx.showNews && m_ctx.canShowNews && m_ctx.canShowNews(*s));
        return true;
    }
    case ID_SORT_ASCENDING:
        ui.Enable(true);
        ui.SetCheck(IsSortAscending());
        return true;
    default:
        break;
    }
    if (ui.id >= ID_SORT_BYFIELD_FIRST && ui.id <= ID_SORT_BYFIELD_LAST) {
        ui.Enable(true);
        // The difference is never negative in this range, so no entry is checked while
        // GetSortColumn gives -1.
        ui.SetCheck(static_cast<int>(ui.id - ID_SORT_BYFIELD_FIRST) == GetSortColumn());
        return true;
    }
    return OnUpdateListCommand(ui);
}

void CTransactionView::mouseDoubleClickEvent(QMouseEvent* event)
{
    CListViewEx::mouseDoubleClickEvent(event);
    // A double click on the empty area below the rows has no valid index and opens nothing.
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        OnCorrectTransaction();
}

void CTransactionView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_ctx.contextMenu)
        m_ctx.contextMenu(event->globalPos());
}

}  // namespace tickora
