/*
 * Lists the symbols of the document's current view, one row each, plus a TOTAL row whose symbol is
 * null while there are holdings. Hints enter at OnUpdate: one for a single symbol goes to
 * UpdateSymbolRow, one without a payload runs that method over all symbols, and a rebuild first
 * lets SelectView switch to the view's column profile. Sorting runs from ResortList to SortRows,
 * which arranges the document's own list and the rows alike. Totals are marked stale by
 * UpdateTotalsRow and computed later, once, by FlushTotals. m_bOwnHeaderChange and
 * m_bRestoringSelection keep the code's own changes from being taken for the user's.
 */
#include "views/BaseReportView.h"

#include "model/FieldIds.h"
#include "model/Hints.h"
#include "model/PortfolioTotals.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "model/Strings.h"
#include "platform/Codec.h"
#include "res/CommandIds.h"
#include "views/SortMenu.h"
#include "views/SymbolListModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace tickora {

namespace {

// The top bit of CompareSymbols' parameter holds the direction and the other bits the field id:
// 0x80000005 is field 5, descending.
constexpr std::uint32_t kSortDescending = 0x80000000u;

// Says where a field's key comes from and how keys compare. Text uses the string in SortKey; Time,
// Number and Int all end up in its double.
enum class SortKind {
    None,
    Text,
    Time,
    Number,
    Int
};

SortKind SortKindOf(int nField)
{
    // The single fields are decided before the ranges below, so one that also lay within a range
    // would still get its own kind.
    switch (nField) {
    case FIELD_SYMBOL:
    case FIELD_NAME:
    case FIELD_EXCHANGE:
        return SortKind::Text;
    case FIELD_LAST_UPDATE:
    case FIELD_LAST_TRADE:
        return SortKind::Time;
    case FIELD_LAST_SIZE:
        return SortKind::Int;
    default:
        break;
    }
    if ((nField >= FIELD_PRICE && nField <= FIELD_VOLUME) ||
        (nField >= FIELD_HIGH && nField <= FIELD_52WEEK_LOW) ||
        (nField >= FIELD_PERCENT_CHANGE && nField <= FIELD_GAIN) ||
        (nField >= FIELD_PE_RATIO && nField <= FIELD_TOTAL_COMMISSION) ||
        nField == FIELD_TOTAL_COST)
        return SortKind::Number;
    // Bid x Ask and the other composed fields compare equal: the order stays as it was.
    return SortKind::None;
}

// Lower case of Windows-1252 text: ASCII and the accented Latin letters.
char LowerAnsi(char c)
{
    // Plain char may be signed, which would make the accented letters negative and fail the range
    // tests below.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z')
        return char(u + 32);
    // In this block capitals and small letters are 32 apart, so 0xC9 becomes 0xE9. 0xD7 is the
    // multiplication sign and has no lower case.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        return char(u + 32);
    // The capitals outside that block have their own distances: 0x8A becomes 0x9A, while 0x9F goes
    // to 0xFF.
    switch (u) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return char(u + 0x10);
    case 0x9F:
        return char(0xFF);
    default:
        return c;
    }
}

// Holds everything a comparison needs, so SortRows can build one key per symbol up front instead
// of one per comparison.
struct SortKey {
    double v = 0;
    std::string s;
};

SortKey KeyOf(const CStockInfo& stock, int nField, SortKind kind)
{
    SortKey key;
    switch (kind) {
    case SortKind::Text: {
        // Any text field that is neither symbol nor name reads the exchange, so a new text field
        // in SortKindOf needs a branch here too.
        const std::string& src = nField == FIELD_SYMBOL ? stock.m_strSymbol
                                 : nField == FIELD_NAME ? stock.m_strCompany
                                                        : stock.m_strExchange;
        key.s.resize(src.size());
        std::transform(src.begin(), src.end(), key.s.begin(), LowerAnsi);
        break;
    }
    case SortKind::Time:
        // A double holds whole numbers exactly up to 2^53, so time values below that don't merge
        // into ties.
        key.v = static_cast<double>(nField == FIELD_LAST_UPDATE ? stock.m_tLastUpdate
                                                                : stock.m_tLastTrade);
        break;
    case SortKind::Int:
        key.v = stock.m_nLastTradeSize;
        break;
    case SortKind::Number:
        key.v = stock.GetFieldValue(nField);
        break;
    case SortKind::None:
        break;
    }
    return key;
}

int CompareKeys(const SortKey& a, const SortKey& b, SortKind kind)
{
    if (kind == SortKind::None)
        return 0;
    if (kind == SortKind::Text) {
        // char_traits<char> compares as unsigned char, so accented letters sort after ASCII.
        const int c = a.s.compare(b.s);
        // compare() may return any integer. Reducing it to -1, 0 or 1 keeps the sign change for
        // descending order well defined.
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return a.v < b.v ? -1 : (a.v > b.v ? 1 : 0);
}

// Gives the name under which the current view's profile is stored. pFound tells an unknown view,
// or a category that no longer exists, from a view whose name is merely empty.
std::string ProfileNameFor(const CQuotewellDoc& doc, bool* pFound)
{
    *pFound = true;
    const unsigned view = doc.m_nCurrentView;
    if (view == VIEW_ALL_SYMBOLS)
        return std::string(LoadString(IDS_ALL_SYMBOLS));
    if (view == VIEW_PORTFOLIO)
        return std::string(LoadString(IDS_PORTFOLIO));
    if (IsCategoryView(view)) {
        if (const CCategory* cat = doc.GetCategory(static_cast<std::uint16_t>(view)))
            return cat->m_strName;
    }
    *pFound = false;
    return {};
}

}  // namespace

CBaseReportView::CBaseReportView(CQuotewellDoc* pDoc, QWidget* parent)
    : CListViewEx(parent), m_pDoc(pDoc), m_model(new CSymbolListModel(&m_icons, this))
{
    SetShowSelAlways(true);
    SetSmallImageWidth(kSmallIconSize);
    m_model->SetFormatSource([this] {
        return m_pDoc ? CDisplayFormat::FromSettings(m_pDoc->GetSettings(), m_pDoc->Now())
                      : CDisplayFormat{};
    });
    setModel(m_model);

    m_wndHeader = new CSortHeaderCtrl(this);
    setHeader(m_wndHeader);
    m_wndHeader->SetDragCallback([this](int nFrom, int nTo) { OnDragColumn(nFrom, nTo); });
    connect(m_wndHeader, &QHeaderView::sectionClicked, this, &CBaseReportView::OnSectionClicked);
    connect(m_wndHeader, &QHeaderView::sectionResized, this, &CBaseReportView::OnSectionResized);
    // setModel() creates a new selection model, so this connection has to come after it, and
    // another setModel() call would leave it behind.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CBaseReportView::OnSelectionChanged);
    connect(this, &QAbstractItemView::clicked, this, &CBaseReportView::OnRowClicked);

    if (m_pDoc)
        m_pDoc->AddView(this);
}

CBaseReportView::~CBaseReportView()
{
    // Done while the header still exists, because the profile reads the column widths from it.
    DetachDocument();
}

void CBaseReportView::DetachDocument()
{
    if (!m_pDoc)
        return;
    if (CColumnProfile* prof = CurrentProfile())
        prof->ReadColumnWidths(*this);
    m_pDoc->RemoveView(this);
    // Cleared before the rows go, so a selection change caused by their removal finds no document
    // in NotifySingleSelection and tells no other view.
    m_pDoc = nullptr;
    m_model->BeginBatch();
    m_model->RemoveAllRows();
    m_model->EndBatch();
}

CColumnProfile* CBaseReportView::CurrentProfile() const
{
    return m_pDoc ? m_pDoc->GetCurrentViewProfile() : nullptr;
}

ITickerPort* CBaseReportView::Ticker() const
{
    return m_pDoc ? m_pDoc->GetPorts().pTicker : nullptr;
}

// ---- initial update and hints -------------------------------------------------------------

void CBaseReportView::OnInitialUpdate()
{
    if (!m_pDoc)
        return;
    const CSettings& settings = m_pDoc->GetSettings();
    // Columns are set up only when a profile is already current. Otherwise SelectView, reached
    // through the rebuild below, finds or makes one and inserts them.
    if (CColumnProfile* prof = CurrentProfile()) {
        LoadStateIcons();
        prof->DeleteColumns(*this);
        prof->InsertColumns(*this);
    }
    SetFullRowSel(settings.m_bViewFullRow);
    ApplyGridSetting(settings.m_nViewGrid);
    SetTitleTips(settings.m_bViewDataTips);
    OnUpdate(nullptr, HINT_FULL_REBUILD, {});
    // The rebuild sorts only when the document has symbols. This call also gives an empty list its
    // sort mark.
    if (CColumnProfile* prof = CurrentProfile(); prof && prof->m_nSortField != -1)
        ResortList();
}

void CBaseReportView::OnUpdate(IDocumentView* /*pSender*/, std::uint32_t lHint,
                               const HintPayload& payload)
{
    if (!m_pDoc)
        return;
    // Tested first, so a hint with this bit only sorts, whatever else it carries. The rebuild
    // below adds the bit to its own copy of the hint and doesn't come back through here.
    if (lHint & HINT_RESORT) {
        ResortList();
        return;
    }
    if (HintTransaction(payload)) {
        // A transaction changes no symbol row; the transactions list follows it.
        return;
    }
    if (CStockInfo* stock = HintSymbol(payload)) {
        UpdateSymbolRow(lHint, stock);
        return;
    }
    if (lHint & HINT_SYMBOL_DELETED) {
        // Every symbol is about to go (the document empties itself): all rows at once, the
        // TOTAL row with them, before a row can point at a freed record.
        RemoveAllSymbolRows();
        return;
    }

    // Every row at once: a full rebuild, or one change for all symbols (display settings).
    const bool rebuild = lHint == HINT_FULL_REBUILD || (lHint & HINT_REBUILD_MODIFIED);
    std::vector<CStockInfo*> keepSelected;
    CStockInfo* keepCurrent = nullptr;
    // Kept as records, not row numbers, because the update may add or remove rows. A rebuild may
    // show another view, so it keeps nothing.
    if (!rebuild) {
        keepSelected = GetSelectedSymbols();
        keepCurrent = GetRowSymbol(currentIndex().row());
    }
    m_model->BeginBatch();
    if (rebuild) {
        m_model->RemoveAllRows();
        if (ITickerPort* ticker = Ticker())
            ticker->RemoveTickerItem(nullptr);
        // Only the modified variant marks the document changed. A plain full rebuild instead
        // announces that the choice of views may be different.
        if (lHint & HINT_REBUILD_MODIFIED)
            m_pDoc->SetModifiedFlag();
        else
            emit viewChoicesChanged();
        // Comes before any row is added, so the columns already belong to the new view. It may
        // also replace the current profile, so a profile pointer fetched earlier must not be used
        // after it.
        SelectView();
        // The rest of the method now treats the rebuild as an update of every symbol: no row
        // lookup, since the list is empty, all fields refreshed, and one sort at the end.
        lHint = HINT_SET_ITEM_COUNT | HINT_RESORT | HINT_SYMBOL_ALL;
        // The old TOTAL row went with the rows; a new one comes with the first holding.
        m_model->SetTotals({});
    }
    if (m_pDoc->GetSymbolCount() > 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (CStockInfo* stock : m_pDoc->GetSymbols())
            UpdateSymbolRow(lHint, stock);
        if (lHint & HINT_RESORT) {
            // The loop has only queued the totals. Computing them now puts the TOTAL row in the
            // list before the sort places it.
            FlushTotals();
            ResortList();
        }
        // Qt stacks override cursors, so every set needs exactly one restore; an early return
        // between the two would leave the wait cursor on.
        QApplication::restoreOverrideCursor();
    }
    m_model->EndBatch();
    // The same rows selected again are no new selection: the chart is not told.
    m_bRestoringSelection = true;
    if (!rebuild && !keepSelected.empty()) {
        std::vector<int> rows;
        // A symbol that dropped out of the view during the update has no row any more and is left
        // out.
        for (CStockInfo* s : keepSelected) {
            const int r = FindSymbolRow(s);
            if (r >= 0)
                rows.push_back(r);
        }
        SelectRows(rows);
    }
    // Follows SelectRows, which has just moved the current row to the first selected one.
    if (keepCurrent) {
        const int r = FindSymbolRow(keepCurrent);
        if (r >= 0)
            selectionModel()->setCurrentIndex(m_model->index(r, 0), QItemSelectionModel::NoUpdate);
    }
    m_bRestoringSelection = false;
}

void CBaseReportView::RemoveSymbolRows(const std::vector<CStockInfo*>& symbols)
{
    // An open editor is finished while its row and record still exist.
    if (ActiveEditor())
        FinishEdit(true);
    std::unordered_set<const CStockInfo*> gone;
    ITickerPort* ticker = Ticker();
    // The insert stands first in the test so that each symbol is recorded even when there is no
    // ticker. It also skips repeats, and the row lookup works because no row has been removed yet.
    for (CStockInfo* s : symbols)
        if (gone.insert(s).second && ticker && FindSymbolRow(s) >= 0)
            ticker->RemoveTickerItem(s);
    // The totals are asked for only when a row really went.
    if (m_model->RemoveRows(gone) > 0)
        UpdateTotalsRow();
}

void CBaseReportView::RemoveAllSymbolRows()
{
    // An edit in progress ends first: its end refreshes a row through the document, which
    // must happen while the record still exists.
    if (ActiveEditor())
        FinishEdit(true);
    // Rows and totals are emptied in one batch, so the model doesn't end up with TOTAL figures for
    // rows that are gone.
    m_model->BeginBatch();
    m_model->RemoveAllRows();
    m_model->SetTotals({});
    m_model->EndBatch();
    if (ITickerPort* ticker = Ticker())
        ticker->RemoveTickerItem(nullptr);
}

void CBaseReportView::UpdateSymbolRow(std::uint32_t nFlags, CStockInfo* pStock)
{
    if (!pStock || !m_pDoc)
        return;
    const bool inView = pStock->IsInView(static_cast<std::uint16_t>(m_pDoc->m_nCurrentView));
    // HINT_SET_ITEM_COUNT skips the lookup and leads straight to AppendRow, which spares a search
    // per symbol. Pass it only after the rows have been emptied.
    int row = (nFlags & HINT_SET_ITEM_COUNT) ? -1 : FindSymbolRow(pStock);

    // A symbol that no longer belongs to the current view loses its row just as a deleted one
    // does. In the other direction, one that has come into the view gets its row below.
    if ((nFlags & HINT_SYMBOL_DELETED) || !inView) {
        if (row >= 0) {
            if (ITickerPort* ticker = Ticker())
                ticker->RemoveTickerItem(pStock);
            m_model->RemoveRow(row);
        }
    } else {
        if (row < 0) {
            if (ITickerPort* ticker = Ticker())
                ticker->AddTickerItem(pStock);
            row = m_model->AppendRow(pStock);
        }
        // Only the low 16 bits are compared, so flags above them don't spoil the match. A narrower
        // hint may name several parts, and each bit is tested by itself.
        if ((nFlags & 0xFFFF) == HINT_SYMBOL_ALL) {
            m_model->RefreshRow(row);
        } else {
            if (nFlags & HINT_SYMBOL_TEXT)
                m_model->RefreshField(row, FIELD_SYMBOL);
            if (nFlags & HINT_SYMBOL_NAME)
                m_model->RefreshField(row, FIELD_NAME);
            if (nFlags & HINT_SYMBOL_PRICE)
                m_model->RefreshField(row, FIELD_PRICE);
            if (nFlags & HINT_SYMBOL_STATE)
                SetRowIcon(row, pStock);
        }
    }
    // A symbol without shares adds nothing to the totals, so its price changes are skipped. When a
    // sale takes the shares from 10 to 0, the share test fails too, and the hint must carry
    // HINT_TOTALS for the old amount to go.
    if ((nFlags & (HINT_SYMBOL_DELETED | HINT_TOTALS)) || pStock->GetShares() != 0)
        UpdateTotalsRow();
}

void CBaseReportView::SetRowIcon(int nRow, CStockInfo* /*pStock*/)
{
    // The image is read from the record when the cell paints; column 0 holds it and the
    // symbol text.
    if (nRow >= 0 && nRow < m_model->RowCount() && m_model->ColumnCount() > 0)
        m_model->RefreshField(nRow, m_model->GetColumn(0).nSubItem);
}

void CBaseReportView::LoadStateIcons()
{
    const bool color = m_pDoc ? m_pDoc->GetSettings().m_bViewColorIcons : true;
    m_icons.Load(color);
    // The icons are drawn when cells are painted, so a repaint is enough to show the new set.
    viewport()->update();
}

void CBaseReportView::SelectView()
{
    if (!m_pDoc)
        return;
    bool found = false;
    const std::string name = ProfileNameFor(*m_pDoc, &found);
    // For an unknown view the present profile and its columns simply stay.
    if (!found)
        return;
    CColumnProfile* prof = m_pDoc->FindViewProfile(name);
    if (!prof) {
        prof = m_pDoc->NewViewProfile(name.c_str());
        const std::string allName(LoadString(IDS_ALL_SYMBOLS));
        // A new view starts with the layout of All Symbols if that profile exists, and otherwise
        // with the default columns. The name test keeps a new All Symbols profile from being
        // merged with itself.
        const CColumnProfile* all = name == allName ? nullptr : m_pDoc->FindViewProfile(allName);
        if (all)
            prof->MergeProfile(*all);
        else
            CQuotewellDoc::ApplyDefaultColumns(prof);
    }
    CColumnProfile* old = CurrentProfile();
    // A rebuild that stays in the same view ends here and keeps its columns and their widths.
    if (prof == old)
        return;
    // The header still shows the old profile's columns at this point. After ReinsertColumns their
    // widths would be lost.
    if (old)
        old->ReadColumnWidths(*this);
    m_pDoc->SetCurrentViewProfile(prof);
    CQuotewellDoc::ApplyDefaultColumns(prof);
    LoadStateIcons();
    ReinsertColumns();
    const CSettings& settings = m_pDoc->GetSettings();
    SetFullRowSel(settings.m_bViewFullRow);
    ApplyGridSetting(settings.m_nViewGrid);
}

void CBaseReportView::ReinsertColumns()
{
    CColumnProfile* prof = CurrentProfile();
    if (!prof)
        return;
    // Every remaining list column goes, whichever profile inserted it.
    m_bOwnHeaderChange = true;
    while (GetColumnCount() > 0)
        DeleteColumn(GetColumnCount() - 1);
    // From here on InsertColumn raises the flag for itself, so the widths it sets are not stored
    // as a change by the user.
    m_bOwnHeaderChange = false;
    prof->DeleteColumns(*this);
    prof->InsertColumns(*this);
    SetSortImage();
}

void CBaseReportView::ApplyColumnProfile()
{
    LoadStateIcons();
    // Columns and sort mark come first. The rebuild at the end then fills the rows and, when there
    // are symbols, sorts them.
    ReinsertColumns();
    ResortList();
    OnUpdate(nullptr, HINT_FULL_REBUILD, {});
}

// ---- sorting ------------------------------------------------------------------------------

int CBaseReportView::GetSortField() const
{
    const CColumnProfile* prof = CurrentProfile();
    return prof ? prof->m_nSortField : -1;
}

bool CBaseReportView::IsSortAscending() const
{
    const CColumnProfile* prof = CurrentProfile();
    return prof ? prof->m_bSortAscending : true;
}

void CBaseReportView::SortByField(int nFieldId)
{
    CColumnProfile* prof = CurrentProfile();
    if (!prof)
        return;
    prof->ChooseSortField(nFieldId);
    m_pDoc->SetModifiedFlag();
    ResortList();
}

void CBaseReportView::SetAllowResort(bool bAllow)
{
    // Switching sorting back on runs no sort by itself; the next ResortList call does that.
    m_bAllowResort = bAllow;
}

void CBaseReportView::ResortList()
{
    CColumnProfile* prof = CurrentProfile();
    // While sorting is held back the request is only noted, and the rows stay put. The header mark
    // is still updated, so it shows the chosen field before the rows follow.
    if (!m_bAllowResort) {
        m_bResortPending = true;
    } else {
        // No sort field: the rows and the document's order stay as they are.
        if (prof && prof->m_nSortField != -1)
            SortRows(prof->m_nSortField, prof->m_bSortAscending);
        m_bResortPending = false;
    }
    SetSortImage();
}

int CBaseReportView::CompareSymbols(const CStockInfo* p1, const CStockInfo* p2,
                                    std::uint32_t lParamSort)
{
    // The null tests come before the sign change below, so a null symbol stands after a real one
    // in both directions.
    if (!p1)
        return 1;
    if (!p2)
        return -1;
    const int field = static_cast<int>(lParamSort & ~kSortDescending);
    const SortKind kind = SortKindOf(field);
    const int c = CompareKeys(KeyOf(*p1, field, kind), KeyOf(*p2, field, kind), kind);
    return (lParamSort & kSortDescending) ? -c : c;
}

// Needs a document. ResortList calls it only with a current profile, which doesn't exist without
// one.
void CBaseReportView::SortRows(int nField, bool bAscending)
{
    const SortKind kind = SortKindOf(nField);
    const auto viewId = static_cast<std::uint16_t>(m_pDoc->m_nCurrentView);
    const SymbolList* list = m_pDoc->GetViewSymbols(viewId);
    const std::vector<CStockInfo*>& rows = m_model->Rows();

    // One slot per symbol of the document's list and per listed symbol. Ties keep the
    // document's order, so the rows and the document's list come out in the same order.
    struct Entry {
        SortKey key;
        // Unique for every entry, which makes it usable as the final tie-break.
        size_t rank;   // position before the sort
        size_t final;  // position after it
    };
    std::vector<Entry> entries;
    std::unordered_map<const CStockInfo*, std::uint32_t> entryOf;
    const size_t listSize = list ? list->size() : 0;
    entries.reserve(listSize + rows.size());
    entryOf.reserve(listSize + rows.size());
    // The emplace fails for a symbol that is already in, so one found in both the list and the
    // rows keeps its place from the list. The stored index is the slot the following push_back
    // fills.
    auto addEntry = [&](const CStockInfo* s, size_t rank) {
        if (entryOf.emplace(s, static_cast<std::uint32_t>(entries.size())).second)
            entries.push_back({KeyOf(*s, nField, kind), rank, 0});
    };
    if (list) {
        for (size_t i = 0; i < listSize; ++i)
            addEntry((*list)[i], i);
    }
    // Listed symbols missing from the document's list rank behind it. With list A, B and rows B, C
    // the ranks are A 0, B 1 and C 2 + 1 = 3.
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r])
            addEntry(rows[r], listSize + r);
    }

    // Indexes are sorted, not the entries, because entryOf refers to entries by position and they
    // must not move.
    std::vector<std::uint32_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        int c = CompareKeys(entries[a].key, entries[b].key, kind);
        // Only the key comparison is turned round. Equal keys fall back to ascending rank in both
        // directions, so two symbols with the same price keep their order however the list is
        // sorted.
        if (!bAscending)
            c = -c;
        return c != 0 ? c < 0 : entries[a].rank < entries[b].rank;
    });
    // Turns the order round into a place per entry: an order of 2, 0, 1 gives entry 2 place 0,
    // entry 0 place 1 and entry 1 place 2.
    for (size_t i = 0; i < order.size(); ++i)
        entries[order[i]].final = i;

    if (list) {
        // Comparing finished places gives the document's list the same result as the rows. Each of
        // its symbols was added above, so the lookups find an entry.
        m_pDoc->SortViewSymbols(viewId, [&](const CStockInfo* a, const CStockInfo* b) {
            return entries[entryOf.find(a)->second].final < entries[entryOf.find(b)->second].final;
        });
    }

    // Rows by their entry's place; rows without a symbol (the TOTAL row) last.
    std::vector<std::pair<size_t, int>> placed;
    placed.reserve(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        // entries.size() + r is larger than any final place, which puts the TOTAL row last in
        // either direction.
        const size_t key =
            rows[r] ? entries[entryOf.find(rows[r])->second].final : entries.size() + r;
        placed.emplace_back(key, static_cast<int>(r));
    }
    std::sort(placed.begin(), placed.end());
    std::vector<int> newOrder(placed.size());
    bool changed = false;
    // Each pair carries its old row number. Rows B, A, TOTAL with A sorting before B give (1,0),
    // (0,1), (4,2), and after sorting the new order is 1, 0, 2.
    for (size_t i = 0; i < placed.size(); ++i) {
        newOrder[i] = placed[i].second;
        changed = changed || newOrder[i] != static_cast<int>(i);
    }
    // Rows already in order are left alone, so the model and the selection aren't disturbed for
    // nothing.
    if (changed)
        m_model->Reorder(newOrder);
}

void CBaseReportView::SetSortImage()
{
    const CColumnProfile* prof = CurrentProfile();
    int pos = -1;
    bool asc = true;
    if (prof) {
        asc = prof->m_bSortAscending;
        // The field is looked up afresh because its column may have moved. With no sort field the
        // position stays -1.
        if (prof->m_nSortField != -1)
            pos = m_model->ColumnOfField(prof->m_nSortField);
    }
    m_wndHeader->SetSortImage(pos, asc);
}

// ---- rows and selection -------------------------------------------------------------------

int CBaseReportView::FindSymbolRow(const CStockInfo* pStock) const
{
    return m_model->FindRow(pStock);
}

CStockInfo* CBaseReportView::GetRowSymbol(int nRow) const
{
    return m_model->RowSymbol(nRow);
}

std::vector<CStockInfo*> CBaseReportView::GetRowSymbols() const
{
    std::vector<CStockInfo*> out;
    out.reserve(m_model->Rows().size());
    for (CStockInfo* s : m_model->Rows()) {
        // The TOTAL row has a null symbol and is left out here, as it is in GetSelectedSymbols.
        if (s)
            out.push_back(s);
    }
    return out;
}

std::vector<CStockInfo*> CBaseReportView::GetSelectedSymbols() const
{
    std::vector<CStockInfo*> out;
    for (int r : GetSelectedRows()) {
        if (CStockInfo* s = m_model->RowSymbol(r))
            out.push_back(s);
    }
    return out;
}

int CBaseReportView::CountSelected(bool bSkipCash) const
{
    int n = 0;
    for (const CStockInfo* s : GetSelectedSymbols()) {
        if (!bSkipCash || !s->IsCash())
            ++n;
    }
    return n;
}

void CBaseReportView::SelectRows(const std::vector<int>& rows)
{
    QItemSelection sel;
    const int lastCol = std::max(0, m_model->ColumnCount() - 1);
    for (int r : rows) {
        if (r >= 0 && r < m_model->RowCount())
            sel.select(m_model->index(r, 0), m_model->index(r, lastCol));
    }
    // The whole selection is replaced in a single call, and when none of the rows is in range it
    // is just cleared.
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    if (!sel.isEmpty())
        selectionModel()->setCurrentIndex(sel.first().topLeft(), QItemSelectionModel::NoUpdate);
}

void CBaseReportView::NotifySingleSelection()
{
    if (!m_pDoc)
        return;
    const std::vector<int> rows = GetSelectedRows();
    if (rows.size() != 1)
        return;
    // The TOTAL row has no symbol, so selecting it alone announces nothing. The view passes itself
    // as the sender.
    if (CStockInfo* s = m_model->RowSymbol(rows.front()))
        m_pDoc->UpdateAllViews(this, HINT_HISTORY_CHANGED, s);
}

void CBaseReportView::OnSelectionChanged(const QItemSelection& selected,
                                         const QItemSelection& /*deselected*/)
{
    // Only when a row has just become selected and it is the only one.
    if (!selected.isEmpty() && !m_bRestoringSelection)
        NotifySingleSelection();
}

void CBaseReportView::OnRowClicked(const QModelIndex& /*index*/)
{
    // Clicking the row that is already selected changes no selection, so the click has to announce
    // the symbol itself.
    NotifySingleSelection();
}

void CBaseReportView::focusInEvent(QFocusEvent* event)
{
    CListViewEx::focusInEvent(event);
    emit activated();
}

// ---- columns ------------------------------------------------------------------------------

int CBaseReportView::GetColumnCount() const
{
    return m_model->ColumnCount();
}

int CBaseReportView::GetColumnSubItem(int nPos) const
{
    return nPos >= 0 && nPos < m_model->ColumnCount() ? m_model->GetColumn(nPos).nSubItem : 0;
}

int CBaseReportView::GetColumnWidth(int nPos) const
{
    return nPos >= 0 && nPos < m_model->ColumnCount() ? StoredWidth(header()->sectionSize(nPos))
                                                      : 0;
}

void CBaseReportView::InsertColumn(int nPos, const std::string& title, int nAlign, int nWidth,
                                   int nSubItem)
{
    // Widths from the profile are converted to pixels here. OnDragColumn already has pixels from
    // the header and calls InsertDisplayColumn directly, which avoids converting back and forth.
    InsertDisplayColumn(nPos, title, nAlign, DisplayWidth(nWidth), nSubItem);
}

void CBaseReportView::InsertDisplayColumn(int nPos, const std::string& title, int nAlign,
                                          int nPixels, int nSubItem)
{
    const bool own = m_bOwnHeaderChange;
    m_bOwnHeaderChange = true;
    // Positions beyond either end are pulled in: with four columns, 9 becomes 4 and appends.
    nPos = std::clamp(nPos, 0, m_model->ColumnCount());
    m_model->InsertColumn(nPos, {nSubItem, FromAnsi(title), nAlign});
    header()->resizeSection(nPos, std::max(nPixels, 0));
    m_bOwnHeaderChange = own;
}

void CBaseReportView::DeleteColumn(int nPos)
{
    const bool own = m_bOwnHeaderChange;
    m_bOwnHeaderChange = true;
    m_model->RemoveColumn(nPos);
    m_bOwnHeaderChange = own;
}

void CBaseReportView::GetColumnFieldIds(std::vector<std::uint32_t>& ids) const
{
    ids.clear();
    for (int i = 0; i < m_model->ColumnCount(); ++i)
        ids.push_back(static_cast<std::uint32_t>(m_model->GetColumn(i).nSubItem));
}

void CBaseReportView::OnDragColumn(int nFrom, int nTo)
{
    // Column 0 holds the icon with the symbol text and stays first, so it can't be dragged and
    // nothing can be dropped in front of it.
    if (nFrom == 0 || nTo == 0 || !m_pDoc)
        return;
    const int count = m_model->ColumnCount();
    if (nFrom < 0 || nFrom >= count || nTo < 0 || nTo > count || nTo == nFrom)
        return;
    CColumnProfile* prof = CurrentProfile();
    if (!prof)
        return;
    // The profile hears of the move while the list has its old order; RebuildPositionMap needs the
    // new one.
    prof->MoveColumn(*this, nFrom, nTo);
    // The list column goes in front of position nTo; the texts follow their records.
    const CSymbolListModel::Column moved = m_model->GetColumn(nFrom);
    const int width = header()->sectionSize(nFrom);
    // InsertDisplayColumn and DeleteColumn restore the flag to what they found, so setting it here
    // covers the whole move.
    const bool own = m_bOwnHeaderChange;
    m_bOwnHeaderChange = true;
    InsertDisplayColumn(nTo, ToAnsi(moved.title), moved.nAlign, width, moved.nSubItem);
    // A copy inserted in front of the original pushes it one place on. With S A B C, moving 3 to 1
    // gives S C A B C, and the one to delete is now at 4.
    if (nTo < nFrom)
        ++nFrom;
    DeleteColumn(nFrom);
    m_bOwnHeaderChange = own;
    prof->RebuildPositionMap(*this);
    m_pDoc->SetModifiedFlag();
    viewport()->update();
    SetSortImage();
}

void CBaseReportView::OnSectionResized(int /*logical*/, int /*oldSize*/, int /*newSize*/)
{
    // Passes only resizes made by the user; the code's own would mark the document modified each
    // time columns are inserted.
    if (m_bOwnHeaderChange || !m_pDoc)
        return;
    if (CColumnProfile* prof = CurrentProfile()) {
        prof->ReadColumnWidths(*this);
        m_pDoc->SetModifiedFlag();
    }
}

void CBaseReportView::OnSectionClicked(int logical)
{
    if (logical >= 0 && logical < m_model->ColumnCount())
        SortByField(m_model->GetColumn(logical).nSubItem);
}

void CBaseReportView::BuildSortMenu(QMenu* pPopup,
                                    const std::function<QAction*(unsigned)>& actionFor)
{
    FillSortMenu(pPopup, CurrentProfile(), actionFor, [this](unsigned id) { OnCommand(id); });
}

// ---- the TOTAL row ------------------------------------------------------------------------

void CBaseReportView::UpdateTotalsRow()
{
    if (m_bTotalsPending)
        return;
    // Many symbol updates in a row lead to one computation: the first queues the call and the
    // others return above. Because this is the context object, Qt drops the queued call if the
    // view is destroyed first.
    m_bTotalsPending = true;
    QMetaObject::invokeMethod(
        this, [this] { FlushTotals(); }, Qt::QueuedConnection);
}

void CBaseReportView::FlushTotals()
{
    // A call queued earlier may arrive after OnUpdate or GetTotalsText has already flushed, and
    // then there is nothing left to do.
    if (!m_bTotalsPending)
        return;
    m_bTotalsPending = false;
    const CPortfolioTotals totals = CPortfolioTotals::Compute(m_model->Rows());
    // The TOTAL row is the one with a null symbol, so looking for null finds it.
    const int row = m_model->FindRow(nullptr);
    if (!totals.m_bHoldings) {
        if (row >= 0)
            m_model->RemoveRow(row);
        m_model->SetTotals({});
        return;
    }
    // The figures are set before a new row is added, so its first painting already has them.
    m_model->SetTotals(totals);
    if (row < 0)
        m_model->AppendRow(nullptr);
}

std::string CBaseReportView::GetTotalsText(int nFieldId)
{
    // Works out waiting totals first, so the text doesn't lag behind the rows.
    FlushTotals();
    return m_model->TotalsText(nFieldId);
}

// ---- commands -----------------------------------------------------------------------------

bool CBaseReportView::OnCommand(unsigned id)
{
    if (id == ID_SORT_ASCENDING) {
        // Choosing the current field again goes through the same path as a click on its header.
        SortByField(GetSortField());
        return true;
    }
    if (id >= ID_SORT_BYFIELD_FIRST && id <= ID_SORT_BYFIELD_LAST) {
        SortByField(static_cast<int>(id - ID_SORT_BYFIELD_FIRST));
        return true;
    }
    return OnListCommand(id);
}

bool CBaseReportView::OnUpdateCommand(CCmdUI& ui)
{
    if (ui.id == ID_SORT_ASCENDING) {
        ui.Enable(true);
        ui.SetCheck(IsSortAscending());
        return true;
    }
    if (ui.id >= ID_SORT_BYFIELD_FIRST && ui.id <= ID_SORT_BYFIELD_LAST) {
        ui.Enable(true);
        // In this range the difference is never negative, so without a sort field (-1) no entry is
        // checked.
        ui.SetCheck(static_cast<int>(ui.id - ID_SORT_BYFIELD_FIRST) == GetSortField());
        return true;
    }
    return OnUpdateListCommand(ui);
}

}  // namespace tickora
