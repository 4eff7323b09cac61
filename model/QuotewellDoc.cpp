/*
 * Holds a portfolio in memory and keeps its lists consistent while symbols, categories,
 * transactions and column profiles change. Symbol records are owned by m_ownedSymbols; m_symbols,
 * m_portfolio and m_members hold plain pointers to them, so a record has to leave those lists and
 * the views before it is freed. m_index stores positions in m_symbols and must be rebuilt after a
 * sort, rename or removal. Transactions stay in date order. Clock, prompts, request queue, ticker
 * and saver are reached through m_ports, whose entries may be null, and file, import, export and
 * history work is passed on to other modules.
 */
#include "model/QuotewellDoc.h"

#include "model/CharClass.h"
#include "model/DocumentFile.h"
#include "model/FileName.h"
#include "model/HistoryFile.h"
#include "model/ImportExport.h"
#include "model/Settings.h"
#include "model/StkCredentials.h"
#include "model/Strings.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_set>
#include <utility>

namespace tickora {

CQuotewellDoc::CQuotewellDoc() = default;
CQuotewellDoc::~CQuotewellDoc() = default;

// ---- outside world ----

const CSettings& CQuotewellDoc::GetSettings() const
{
    // One set of defaults serves documents that were given no settings, so callers can use the
    // reference without a null test.
    static const CSettings s_defaults;
    return m_pSettings ? *m_pSettings : s_defaults;
}

Time64 CQuotewellDoc::Now() const
{
    // Without a clock the time is 0, which ConvertLotsToTransactions would then use as its first
    // stamp.
    return m_ports.pClock ? m_ports.pClock->Now() : 0;
}

void CQuotewellDoc::SetStatusText(std::string_view text) const
{
    if (m_ports.pStatus)
        m_ports.pStatus->SetStatusText(text);
}

void CQuotewellDoc::AddView(IDocumentView* pView)
{
    // A view registered twice would otherwise get every hint twice.
    if (pView && std::find(m_views.begin(), m_views.end(), pView) == m_views.end())
        m_views.push_back(pView);
}

void CQuotewellDoc::RemoveView(IDocumentView* pView)
{
    // The list does not own its views, so a view has to be taken out before it is destroyed.
    // Removing one that is not registered changes nothing.
    m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
}

void CQuotewellDoc::UpdateAllViews(IDocumentView* pSender, std::uint32_t lHint,
                                   const HintPayload& payload)
{
    // A view may unregister itself (or another) while it handles the hint.
    const std::vector<IDocumentView*> views = m_views;
    // The loop runs over the copy because a change to m_views would invalidate its iterators, and
    // the search in the live list skips a view that an earlier handler removed. A view added
    // during the round does not get this hint.
    for (IDocumentView* v : views)
        if (v != pSender && std::find(m_views.begin(), m_views.end(), v) != m_views.end())
            v->OnUpdate(pSender, lHint, payload);
}

std::string CQuotewellDoc::GetTitle() const
{
    if (m_strPathName.empty())
        return std::string(LoadString(IDS_UNTITLED));
    // Either kind of slash ends the directory part, and the extension stays: "/data/my.txt" gives
    // "my.txt".
    const size_t slash = m_strPathName.find_last_of("/\\");
    return slash == std::string::npos ? m_strPathName : m_strPathName.substr(slash + 1);
}

// ---- symbols ----

CStockInfo* CQuotewellDoc::GetSymbol(int nIndex) const
{
    // The range test also turns the negative result of a failed lookup into null, so an index from
    // FindSymbol can be passed straight in.
    return nIndex >= 0 && nIndex < GetSymbolCount() ? m_symbols[static_cast<size_t>(nIndex)]
                                                    : nullptr;
}

int CQuotewellDoc::GetSymbolIndex(const CStockInfo* pSymbol) const
{
    return m_index.GetPosition(pSymbol);
}

int CQuotewellDoc::FindSymbol(std::string_view symbol) const
{
    return m_index.GetFirstPosition(symbol);
}

void CQuotewellDoc::RebuildSymbolIndex()
{
    // The index stores each symbol's text and position, so it is built anew from m_symbols rather
    // than patched: a removal or sort can shift many positions at once.
    m_index.Clear();
    m_index.Reserve(m_symbols.size());
    for (int i = 0; i < GetSymbolCount(); ++i) {
        const CStockInfo* p = m_symbols[static_cast<size_t>(i)];
        m_index.Add(p, p->m_strSymbol, i);
    }
}

void CQuotewellDoc::ReindexSymbols()
{
    RebuildSymbolIndex();
}

void CQuotewellDoc::ReserveSymbols(std::size_t nSymbols)
{
    // This sets aside room before a bulk load and adds no symbols. The three containers grow
    // together, one entry per adopted symbol.
    m_symbols.reserve(nSymbols);
    m_ownedSymbols.reserve(nSymbols);
    m_index.Reserve(nSymbols);
}

CStockInfo* CQuotewellDoc::AdoptSymbol(std::unique_ptr<CStockInfo> pSymbol)
{
    if (!pSymbol)
        return nullptr;
    CStockInfo* p = pSymbol.get();
    // The position is the count before the append, which is where the record will land. The index
    // is asked first: if it refuses, neither list has changed and the record is freed on return.
    const int nIndex = GetSymbolCount();
    if (!m_index.Add(p, p->m_strSymbol, nIndex))
        return nullptr;
    m_ownedSymbols.push_back(std::move(pSymbol));
    m_symbols.push_back(p);
    return p;
}

int CQuotewellDoc::AddSymbol(std::string_view symbol)
{
    // A symbol already present is returned as it is, and the document is not marked as modified.
    const int n = FindSymbol(symbol);
    if (n >= 0)
        return n;
    AdoptSymbol(std::make_unique<CStockInfo>(symbol));
    SetModifiedFlag();
    return GetSymbolCount() - 1;
}

int CQuotewellDoc::AddSymbolToCurrentView(std::string_view symbol)
{
    const int n = AddSymbol(symbol);
    // The symbol joins the category even if the document held it before. In a built-in view there
    // is no list to join: all symbols are shown already, and the portfolio is derived from shares.
    if (IsCategoryView(static_cast<unsigned>(m_nCurrentView)))
        AddToCategory(GetSymbol(n), static_cast<std::uint16_t>(m_nCurrentView));
    return n;
}

bool CQuotewellDoc::DeleteSymbol(CStockInfo* pSymbol, bool bDeleteHistoryFiles)
{
    return DeleteSymbols({pSymbol}, bDeleteHistoryFiles) == 1;
}

int CQuotewellDoc::DeleteSymbols(const std::vector<CStockInfo*>& symbols, bool bDeleteHistoryFiles,
                                 std::vector<CStockInfo*>* pRefused)
{
    // Collects the symbols to remove, and also makes a pointer that is passed twice count once.
    std::unordered_set<const CStockInfo*> gone;
    for (CStockInfo* pSymbol : symbols) {
        // The lookup stands before the loop reads anything through the pointer, so one that does
        // not belong to this document is passed over.
        if (!pSymbol || gone.count(pSymbol) || GetSymbolIndex(pSymbol) < 0)
            continue;
        // A symbol with a request under way stays in the document. It is handed back through
        // pRefused and left out of the returned count.
        if (pSymbol->m_bRequestPending) {
            if (pRefused)
                pRefused->push_back(pSymbol);
            continue;
        }
        // The queue must let go of the symbol while the record still exists, or it would be left
        // with a pointer to freed memory.
        if (m_ports.pRequests)
            m_ports.pRequests->RemoveFromQueue(pSymbol);
        if (bDeleteHistoryFiles) {
            const std::pair<std::string, const std::string*> files[] = {
                {GetIntradayDirectory(), &pSymbol->m_strIntradayFile},
                {GetEndOfDayDirectory(), &pSymbol->m_strEodFile},
            };
            for (const auto& [dir, pName] : files) {
                // The stored name came from a file: it goes through the sanitiser before it
                // can name anything on disk. A failure to delete is ignored.
                const std::string path = MakeFilePath(dir, *pName);
                if (!path.empty())
                    std::remove(path.c_str());
            }
        }
        // The views are told while the record is alive and still in the lists, so a handler can
        // read it. The removal itself waits until the loop is done.
        UpdateAllViews(nullptr, HINT_SYMBOL_DELETED, pSymbol);
        gone.insert(pSymbol);
    }
    // Without this return, a call that removed nothing would still rebuild the index and mark the
    // document as modified.
    if (gone.empty())
        return 0;
    // One pass over each list for all of them, and one index rebuild.
    auto isGone = [&gone](const CStockInfo* p) { return gone.count(p) != 0; };
    std::erase_if(m_portfolio, isGone);
    for (auto& [id, members] : m_members)
        std::erase_if(members, isGone);
    std::erase_if(m_symbols, isGone);
    // Last: the views and lists above are done with the records.
    std::erase_if(m_ownedSymbols, [&](const auto& owned) { return isGone(owned.get()); });
    // The survivors have moved up: with position 2 of 5 removed, the symbols at 3 and 4 are now at
    // 2 and 3. Transactions are left in place; they name their symbol by text and hold no pointer
    // to the record.
    RebuildSymbolIndex();
    SetModifiedFlag();
    return static_cast<int>(gone.size());
}

bool CQuotewellDoc::RenameSymbol(CStockInfo* pSymbol, std::string_view newText)
{
    if (!pSymbol || pSymbol->m_strSymbol == newText)
        return false;
    pSymbol->m_strSymbol.assign(newText);
    if (GetSettings().m_bForceUpper)
        MakeUpperAscii(pSymbol->m_strSymbol);
    // The company name belonged to the old symbol text and would be wrong beside the new one.
    pSymbol->m_strCompany.clear();
    // The index comes before the hint, so a view that looks the symbol up by its new text while
    // handling it finds the right position.
    RebuildSymbolIndex();
    UpdateAllViews(nullptr, HINT_SYMBOL_RENAMED, pSymbol);
    SetModifiedFlag();
    return true;
}

void CQuotewellDoc::DeleteAllSymbols()
{
    // The lists and views are emptied of the pointers before the records behind them are freed.
    ForgetAllSymbols();
    DeleteAllRecords(m_ownedSymbols);
}

// Clears the lists of pointers but leaves the records alive in m_ownedSymbols, so the caller has
// to free those afterwards, as DeleteAllSymbols and DeleteContents do. Categories keep their
// entries in m_members, with empty lists.
void CQuotewellDoc::ForgetAllSymbols()
{
    // Views hold the records by pointer (a list row, a chart's symbol): they let go now, as
    // for one deleted symbol, instead of pointing at freed records until they are rebuilt. Not
    // a rebuild: that would make the symbol list create a profile in a document about to be
    // read from a file, and the file's own profile of that name would be hidden behind it.
    if (!m_symbols.empty())
        UpdateAllViews(nullptr, HINT_SYMBOL_DELETED);
    m_portfolio.clear();
    for (auto& [id, members] : m_members)
        members.clear();
    m_symbols.clear();
    m_index.Clear();
}

// ---- views of symbols ----

void CQuotewellDoc::RebuildPortfolio()
{
    // Membership is worked out from the shares held at this moment, so the list is out of date
    // once a trade opens or closes a position and until the next call. The result follows the
    // order of m_symbols, and a separate sort of the portfolio view is lost.
    m_portfolio.clear();
    for (CStockInfo* p : m_symbols)
        if (p->GetShares() != 0)
            m_portfolio.push_back(p);
}

SymbolList* CQuotewellDoc::FindViewList(std::uint16_t nViewId)
{
    if (nViewId == VIEW_ALL_SYMBOLS)
        return &m_symbols;
    if (nViewId == VIEW_PORTFOLIO)
        return &m_portfolio;
    if (IsCategoryView(nViewId)) {
        // A find is used because operator[] would create an entry for every id asked about. A
        // category without members gives null, whereas the two built-in lists are returned even
        // when empty.
        const auto it = m_members.find(nViewId);
        if (it != m_members.end() && !it->second.empty())
            return &it->second;
    }
    return nullptr;
}

const SymbolList* CQuotewellDoc::GetViewSymbols(std::uint16_t nViewId) const
{
    // The cast does no harm, since FindViewList changes nothing and the result goes out as a
    // pointer to const. It saves a second copy of the lookup.
    return const_cast<CQuotewellDoc*>(this)->FindViewList(nViewId);
}

int CQuotewellDoc::GetViewSymbolCount(std::uint16_t nViewId) const
{
    const SymbolList* p = GetViewSymbols(nViewId);
    return p ? static_cast<int>(p->size()) : 0;
}

void CQuotewellDoc::SortViewSymbols(std::uint16_t nViewId, const SymbolLess& less)
{
    SymbolList* p = FindViewList(nViewId);
    if (!p || !less)
        return;
    // A stable sort keeps the previous order among equal symbols, so sorting by one column and
    // then another leaves the first as the tie-breaker.
    std::stable_sort(p->begin(), p->end(), less);
    // Only the main list has its positions in the index; sorting the portfolio or a category
    // leaves the index valid.
    if (p == &m_symbols)
        RebuildSymbolIndex();
}

// ---- categories ----

CCategory* CQuotewellDoc::GetCategory(std::uint16_t nId) const
{
    const auto it = m_categories.find(nId);
    return it == m_categories.end() ? nullptr : it->second.get();
}

std::uint16_t CQuotewellDoc::FindCategory(std::string_view name) const
{
    for (const auto& [id, p] : m_categories)
        if (p->m_strName == name)
            return id;
    // 0 means that no category has the name, and AddCategory relies on that when it tests for
    // duplicates.
    return 0;
}

std::uint16_t CQuotewellDoc::GetFreeCategoryId() const
{
    // The lowest unused id is taken, so the id of a removed category is given out again.
    // RemoveCategory must therefore strip it from its members, or they would turn up in the next
    // category with that id.
    for (std::uint16_t id = VIEW_CATEGORY_FIRST; id <= VIEW_CATEGORY_LAST; ++id)
        if (!m_categories.count(id))
            return id;
    return 0;
}

std::uint16_t CQuotewellDoc::AddCategory(std::string_view name)
{
    // A name in use and a full id range both give 0, so the caller cannot tell the two apart from
    // the result.
    if (FindCategory(name) != 0)
        return 0;
    const std::uint16_t id = GetFreeCategoryId();
    if (id == 0)
        return 0;
    m_categories[id] = std::make_unique<CCategory>(std::string(name));
    SetModifiedFlag();
    return id;
}

bool CQuotewellDoc::SetCategory(std::uint16_t nId, std::unique_ptr<CCategory> pCategory)
{
    if (!IsCategoryView(nId) || !pCategory)
        return false;
    // A category already stored under the id is destroyed and replaced, while its member list in
    // m_members stays as it was.
    m_categories[nId] = std::move(pCategory);
    return true;
}

int CQuotewellDoc::RemoveCategory(std::uint16_t nId)
{
    if (!IsCategoryView(nId))
        return 0;
    const auto it = m_categories.find(nId);
    if (it == m_categories.end())
        return 0;
    m_categories.erase(it);
    const auto m = m_members.find(nId);
    if (m != m_members.end()) {
        // Membership is recorded twice, in m_members and in the symbol's own id list. Both have to
        // go, since RebuildCategoryMembers would bring the list back from the symbols' ids.
        for (CStockInfo* p : m->second)
            p->RemoveCategoryId(nId);
        m_members.erase(m);
    }
    SetModifiedFlag();
    return 0;
}

bool CQuotewellDoc::AddToCategory(CStockInfo* pSymbol, std::uint16_t nId)
{
    // Only category ids may reach a symbol's stored list: the document reader refuses a file
    // with any other, so one stray id would make the saved portfolio unreadable.
    if (!pSymbol || !IsCategoryView(nId))
        return false;
    SymbolList& members = m_members[nId];
    // The search takes time in proportion to the category's size, which adds up in bulk loads;
    // AppendCategoryMember and RebuildCategoryMembers do without it.
    if (std::find(members.begin(), members.end(), pSymbol) != members.end())
        return false;
    members.push_back(pSymbol);
    pSymbol->AddCategoryId(nId);
    return true;
}

void CQuotewellDoc::AppendCategoryMember(CStockInfo* pSymbol, std::uint16_t nId)
{
    if (!pSymbol || !IsCategoryView(nId))
        return;
    // No search for duplicates is made here, so the caller must know that the symbol is not yet a
    // member. Otherwise it would be listed twice.
    m_members[nId].push_back(pSymbol);
    pSymbol->AddCategoryId(nId);
}

void CQuotewellDoc::AddToCategories(CStockInfo* pSymbol, const std::vector<std::uint16_t>& ids)
{
    if (!pSymbol)
        return;
    // A copy: AddToCategory appends to the symbol's own list, which may be ids.
    const std::vector<std::uint16_t> copy = ids;
    for (std::uint16_t id : copy)
        AddToCategory(pSymbol, id);
}

void CQuotewellDoc::RebuildCategoryMembers()
{
    m_members.clear();
    // The same lists AddToCategories would build, without its search of each member list:
    // symbols come in order, so a symbol can only be the last member of a list already. A
    // document read from a file may hold very many symbols.
    for (CStockInfo* p : m_symbols) {
        for (std::uint16_t id : p->m_categoryIds) {
            SymbolList& members = m_members[id];
            // A symbol whose id list names the same category twice is still entered once: on the
            // second id it is already the last member.
            if (members.empty() || members.back() != p)
                members.push_back(p);
        }
    }
}

void CQuotewellDoc::DeleteAllCategories()
{
    // The symbols' own id lists are not touched, so a later RebuildCategoryMembers would fill the
    // member lists again from them.
    m_categories.clear();
    m_members.clear();
}

std::vector<CViewChoice> CQuotewellDoc::GetViewChoices() const
{
    std::vector<CViewChoice> v;
    // The all-symbols entry has to stay first, because FindViewChoice falls back on index 0 when
    // no text matches.
    v.push_back({std::string(LoadString(IDS_ALL_SYMBOLS)), VIEW_ALL_SYMBOLS});
    v.push_back({std::string(LoadString(IDS_PORTFOLIO)), VIEW_PORTFOLIO});
    for (const auto& [id, p] : m_categories)
        v.push_back({p->m_strName, id});
    return v;
}

int CQuotewellDoc::FindViewChoice(const std::vector<CViewChoice>& choices, std::string_view text)
{
    for (size_t i = 0; i < choices.size(); ++i)
        if (StartsWithNoCaseAscii(choices[i].strText, text))
            return static_cast<int>(i);
    return 0;
}

// ---- transactions ----

CTransaction* CQuotewellDoc::AddTransaction(std::unique_ptr<CTransaction> pTransaction)
{
    if (!pTransaction)
        return nullptr;
    CTransaction* p = pTransaction.get();
    // The search finds the first later date, so a transaction goes behind those of the same date.
    // Adding date 3 to 1, 3, 3, 5 puts it at index 3. Pointers to other transactions stay valid,
    // since the insertion moves their owners and not the records.
    const auto it = std::upper_bound(
        m_transactions.begin(), m_transactions.end(), p->m_tDate,
        [](Time64 t, const std::unique_ptr<CTransaction>& q) { return t < q->m_tDate; });
    m_transactions.insert(it, std::move(pTransaction));
    SetModifiedFlag();
    return p;
}

void CQuotewellDoc::AddTransactions(std::vector<std::unique_ptr<CTransaction>> list,
                                    bool bInDateOrder)
{
    // Null entries must go first, as the date comparison reads through every pointer.
    std::erase(list, nullptr);
    if (list.empty())
        return;
    auto byDate = [](const std::unique_ptr<CTransaction>& a,
                     const std::unique_ptr<CTransaction>& b) { return a->m_tDate < b->m_tDate; };
    // A file the program wrote holds its transactions in date order: nothing to sort.
    if (!bInDateOrder && !std::is_sorted(list.begin(), list.end(), byDate))
        std::stable_sort(list.begin(), list.end(), byDate);
    // Compared before the list is moved from. With dates 1, 4 here and 2, 6 arriving, 4 is later
    // than 2, so a merge is needed and gives 1, 2, 4, 6; had the new ones begun at 4 or later,
    // appending would do.
    const bool bAfterAll =
        m_transactions.empty() || m_transactions.back()->m_tDate <= list.front()->m_tDate;
    // Marks the seam between the two sorted runs, and is taken as an offset because growing the
    // vector invalidates iterators.
    const auto middle = static_cast<std::ptrdiff_t>(m_transactions.size());
    if (m_transactions.empty()) {
        m_transactions = std::move(list);
    } else {
        m_transactions.reserve(m_transactions.size() + list.size());
        for (auto& t : list)
            m_transactions.push_back(std::move(t));
        // Equal dates: the ones already here first, as adding one by one would place them.
        if (!bAfterAll)
            std::inplace_merge(m_transactions.begin(), m_transactions.begin() + middle,
                               m_transactions.end(), byDate);
    }
    SetModifiedFlag();
}

CTransaction* CQuotewellDoc::GetTransaction(int nIndex) const
{
    return CStockInfo::GetArrayItem(m_transactions, nIndex);
}

void CQuotewellDoc::DeleteAllTransactions()
{
    // A transactions list holds them by pointer: told only by the symbols' hint, it would
    // point at freed records in a document that has transactions but no symbols.
    if (!m_transactions.empty())
        UpdateAllViews(nullptr, HINT_SYMBOL_DELETED);
    DeleteAllRecords(m_transactions);
}

int CQuotewellDoc::GetTransactionIndex(const CTransaction* pTransaction) const
{
    for (size_t i = 0; i < m_transactions.size(); ++i)
        if (m_transactions[i].get() == pTransaction)
            return static_cast<int>(i);
    return -1;
}

int CQuotewellDoc::FindTransactionOnDay(std::string_view symbol, int nType, Time64 day) const
{
    // Both sides are reduced to the start of their day, so the time of day does not matter. With
    // several matches the first in date order is returned.
    const Time64 tDay = GetDayStart(day);
    for (size_t i = 0; i < m_transactions.size(); ++i) {
        const CTransaction& t = *m_transactions[i];
        if (t.m_nType == nType && t.m_strSymbol == symbol && GetDayStart(t.m_tDate) == tDay)
            return static_cast<int>(i);
    }
    return -1;
}

CTransaction* CQuotewellDoc::FindLotTransaction(std::string_view symbol, int nType,
                                                const CPurchaseLot* pLot) const
{
    if (!pLot)
        return nullptr;
    // The stamp is the link between a tranche and its transaction, and it must match exactly. Code
    // that restamps one of them has to restamp the other, as CorrectPurchase does. If two tranches
    // of one symbol and type share a stamp, both lead to the first transaction.
    for (const auto& t : m_transactions)
        if (t->m_nType == nType && t->m_strSymbol == symbol && t->m_tCreated == pLot->m_tCreated)
            return t.get();
    return nullptr;
}

bool CQuotewellDoc::RemoveTransaction(const CTransaction* pTransaction)
{
    const int n = GetTransactionIndex(pTransaction);
    if (n < 0)
        return false;
    // This frees the record, so the caller's pointer must not be used after a true result.
    m_transactions.erase(m_transactions.begin() + n);
    return true;
}

void CQuotewellDoc::ReorderTransaction(const CTransaction* pTransaction)
{
    const int n = GetTransactionIndex(pTransaction);
    if (n < 0)
        return;
    // Meant for a transaction whose date has changed. The emptied slot has to be erased before
    // AddTransaction runs, because its search reads the date through the pointers in the list. The
    // record itself stays at its address, so pointers to it remain valid.
    std::unique_ptr<CTransaction> p = std::move(m_transactions[static_cast<size_t>(n)]);
    m_transactions.erase(m_transactions.begin() + n);
    AddTransaction(std::move(p));
}

void CQuotewellDoc::ConvertLotsToTransactions()
{
    const Time64 tNow = Now();
    std::vector<std::unique_ptr<CTransaction>> added;
    for (CStockInfo* pSymbol : m_symbols) {
        // A tranche finds its transaction by symbol, type and stamp, so the tranche takes the
        // transaction's stamp, and a second tranche of the same type takes the second before,
        // and so on: each finds its own.
        std::set<std::pair<int, Time64>> used;
        for (const auto& lot : pSymbol->m_lots) {
            auto t = std::make_unique<CTransaction>();
            t->SetFromLot(*lot);
            // The sign of the shares decides the type, and the type is part of the key in used, so
            // it has to be set before a stamp is chosen.
            t->m_nType = lot->m_dShares < 0 ? TRANS_SHORT : TRANS_BUY;
            t->m_strSymbol = pSymbol->m_strSymbol;
            Time64 stamp = tNow;
            // With tNow at 1000, three long tranches of one symbol get 1000, 999 and 998. A short
            // one beside them also gets 1000, since its type differs, and the next symbol starts
            // at 1000 again.
            while (!used.emplace(t->m_nType, stamp).second)
                --stamp;
            t->m_tCreated = stamp;
            lot->m_tCreated = stamp;
            added.push_back(std::move(t));
        }
    }
    // All at once: an old file may hold very many tranches.
    AddTransactions(std::move(added));
}

// ---- view profiles ----

CColumnProfile* CQuotewellDoc::GetViewProfile(int nIndex) const
{
    return CStockInfo::GetArrayItem(m_profiles, nIndex);
}

CColumnProfile* CQuotewellDoc::NewViewProfile(const char* pszName)
{
    auto p = std::make_unique<CColumnProfile>();
    if (pszName)
        p->m_strName = pszName;
    // A profile made in a document without symbols does not count as a change, so closing an empty
    // document raises no question about saving.
    if (!m_symbols.empty())
        SetModifiedFlag();
    m_profiles.push_back(std::move(p));
    return m_profiles.back().get();
}

CColumnProfile* CQuotewellDoc::AdoptViewProfile(std::unique_ptr<CColumnProfile> pProfile)
{
    if (!pProfile)
        return nullptr;
    // Unlike NewViewProfile, this leaves the modified flag alone. Names are not checked for
    // duplicates, and FindViewProfile returns the first match.
    m_profiles.push_back(std::move(pProfile));
    return m_profiles.back().get();
}

void CQuotewellDoc::ApplyDefaultColumns(CColumnProfile* pProfile)
{
    if (pProfile)
        pProfile->MergeColumnTable(g_defaultSymbolColumns);
}

CColumnProfile* CQuotewellDoc::FindViewProfile(std::string_view name) const
{
    for (const auto& p : m_profiles)
        if (p->m_strName == name)
            return p.get();
    return nullptr;
}

void CQuotewellDoc::RemoveViewProfile(CColumnProfile* pProfile)
{
    const auto it = std::find_if(m_profiles.begin(), m_profiles.end(),
                                 [&](const auto& p) { return p.get() == pProfile; });
    if (it == m_profiles.end())
        return;
    // The current profile is a plain pointer into m_profiles, so it is cleared before the erase
    // frees what it points at. A current profile other than this one is kept.
    if (m_pCurrentProfile == pProfile)
        m_pCurrentProfile = nullptr;
    m_profiles.erase(it);
    if (!m_symbols.empty())
        SetModifiedFlag();
}

void CQuotewellDoc::DeleteViewProfiles()
{
    m_pCurrentProfile = nullptr;
    m_profiles.clear();
}

// ---- files: forwarders to the file code ----

bool CQuotewellDoc::OnOpenDocument(const std::string& path)
{
    return OpenDocumentFile(*this, path);
}

bool CQuotewellDoc::OnSaveDocument(const std::string& path)
{
    return SaveDocumentFile(*this, path);
}

void CQuotewellDoc::SetDocumentCredentials(std::string_view credentialText)
{
    // An empty text clears the stored value and does not go through ProtectCredentials.
    m_strCredentials = credentialText.empty() ? std::string() : ProtectCredentials(credentialText);
    SetModifiedFlag();
}

void CQuotewellDoc::SetFileLocations(std::string dataDirectory, std::string programDirectory)
{
    m_strDataDirectory = std::move(dataDirectory);
    m_strProgramDirectory = std::move(programDirectory);
}

std::string CQuotewellDoc::GetIntradayDirectory() const
{
    // The directory is worked out at each call, so a change in the settings takes effect with the
    // next one.
    return HistoryDirectory(GetSettings(), HistoryFolder::Intraday, m_strDataDirectory);
}

std::string CQuotewellDoc::GetEndOfDayDirectory() const
{
    return HistoryDirectory(GetSettings(), HistoryFolder::EndOfDay, m_strDataDirectory);
}

// ---- export formats ----

void CQuotewellDoc::ResetExportFormats()
{
    // The old formats must go first, because CreateDefaultFormats appends and would otherwise
    // leave the built-in ones in the list twice.
    DeleteExportFormats();
    CreateDefaultFormats();
}

void CQuotewellDoc::CreateDefaultFormats()
{
    for (auto& f : MakeDefaultExportFormats())
        m_exportFormats.push_back(std::move(f));
    m_historyFormat = MakeHistoryFormat();
}

CExportFormat* CQuotewellDoc::NewExportFormat()
{
    m_exportFormats.push_back(std::make_unique<CExportFormat>());
    return m_exportFormats.back().get();
}

CExportFormat* CQuotewellDoc::GetExportFormat(int nIndex) const
{
    return CStockInfo::GetArrayItem(m_exportFormats, nIndex);
}

CExportFormat* CQuotewellDoc::FindExportFormat(std::string_view name) const
{
    for (const auto& f : m_exportFormats)
        if (f->m_strName == name)
            return f.get();
    return nullptr;
}

void CQuotewellDoc::WriteFormattedRecord(std::string& out, const CStockInfo* pSymbol,
                                         const std::vector<std::uint32_t>& columns, bool bQuote,
                                         char chSeparator, bool bDecimal) const
{
    if (!pSymbol)
        return;
    // The display format is built from the settings and the clock for every record, and the line
    // is added to what out already holds.
    AppendRecordLine(out, *pSymbol, columns, bQuote, chSeparator, bDecimal,
                     CDisplayFormat::FromSettings(GetSettings(), Now()));
}

bool CQuotewellDoc::ExportSymbols(const std::string& path, const SymbolList* pSymbols,
                                  const CExportFormat* pFormat, std::string* pError)
{
    return importexport::ExportSymbols(*this, path, pSymbols, pFormat,
                                       GetSettings().m_bExportAppend, pError);
}

bool CQuotewellDoc::IsSymbolLine(std::string_view text)
{
    return importexport::IsSymbolLine(text);
}

bool CQuotewellDoc::ImportSymbolList(const std::string& path)
{
    return importexport::ImportSymbolList(*this, path);
}

int CQuotewellDoc::ImportSymbolLines(std::string_view text)
{
    return importexport::ImportSymbolLines(*this, text);
}

bool CQuotewellDoc::ImportHistoryData(const std::string& path, const CExportFormat* pFormat)
{
    return importexport::ImportHistoryData(*this, path, pFormat);
}

bool CQuotewellDoc::ImportHistoryLines(std::string_view text, const CExportFormat* pFormat,
                                       int* pSymbolLines)
{
    return importexport::ImportHistoryLines(*this, text, pFormat, pSymbolLines);
}

bool CQuotewellDoc::ImportSymbolHistory(CStockInfo* pSymbol, std::string_view source,
                                        const CExportFormat* pFormat)
{
    return importexport::ImportSymbolHistory(*this, pSymbol, source, pFormat);
}

bool CQuotewellDoc::WriteHistoryFile(const std::string& path, const HistoryList& records,
                                     const CExportFormat* pFormat, bool bRewrite) const
{
    return history::WriteHistoryFile(*this, path, records, pFormat, bRewrite);
}

bool CQuotewellDoc::ReadHistoryFile(const std::string& path, HistoryList& records,
                                    std::string_view separators, bool bMergeDays) const
{
    return history::ReadHistoryFile(*this, path, records, separators, bMergeDays);
}

void CQuotewellDoc::AppendIntradayHistory(CStockInfo* pSymbol)
{
    history::AppendIntradayHistory(*this, pSymbol);
}

void CQuotewellDoc::SaveEndOfDayHistory()
{
    history::SaveEndOfDayHistory(*this);
}

bool CQuotewellDoc::PurgeIntradayHistory(CSettings& settings)
{
    return history::PurgeIntradayHistory(*this, settings);
}

// ---- document protocol ----

void CQuotewellDoc::DeleteContents()
{
    // The ticker and the request queue come first, while the symbol records they may refer to are
    // still alive.
    if (m_ports.pTicker)
        m_ports.pTicker->RemoveTickerItem(nullptr);
    if (m_ports.pRequests)
        m_ports.pRequests->CancelAllRequests();
    m_strExportFile.clear();
    // The symbol records are deleted last, out of every list already: a file is read
    // symbols first, and they then take the places and blocks freed last, still in the cache.
    ForgetAllSymbols();
    DeleteAllTransactions();
    DeleteAllRecords(m_ownedSymbols);
    DeleteAllCategories();
    // The view may have been one of the categories just deleted, so it returns to a list that
    // always exists.
    m_nCurrentView = VIEW_ALL_SYMBOLS;
    DeleteViewProfiles();
    ResetExportFormats();  // the built-in formats again
    m_dwReserved = 0;
    m_diskState.reset();
}

void CQuotewellDoc::SwapContents(CQuotewellDoc& other)
{
    using std::swap;
    // Exchanges what belongs to the portfolio; the views, ports, settings and file locations stay
    // with each object. Records do not move in memory, so the pointers in m_symbols, m_members and
    // m_pCurrentProfile stay right as long as their owners are swapped too. A new content member
    // has to be added here, or it would stay behind with the wrong portfolio.
    swap(m_nCurrentView, other.m_nCurrentView);
    swap(m_dwReserved, other.m_dwReserved);
    swap(m_strCredentials, other.m_strCredentials);
    swap(m_strExportFile, other.m_strExportFile);
    swap(m_exportFormats, other.m_exportFormats);
    swap(m_historyFormat, other.m_historyFormat);
    swap(m_bModified, other.m_bModified);
    swap(m_strPathName, other.m_strPathName);
    swap(m_symbols, other.m_symbols);
    swap(m_ownedSymbols, other.m_ownedSymbols);
    swap(m_diskState, other.m_diskState);
    swap(m_index, other.m_index);
    swap(m_portfolio, other.m_portfolio);
    swap(m_categories, other.m_categories);
    swap(m_members, other.m_members);
    swap(m_transactions, other.m_transactions);
    swap(m_profiles, other.m_profiles);
    swap(m_pCurrentProfile, other.m_pCurrentProfile);
}

bool CQuotewellDoc::DoFileSave()
{
    std::string path = m_strPathName;
    if (path.empty()) {
        // Without a prompt there is no way to get a name for an untitled document, so the save
        // fails. A cancelled or empty choice fails in the same way.
        if (!m_ports.pPrompt)
            return false;
        auto chosen = m_ports.pPrompt->AskSavePath(GetTitle());
        if (!chosen || chosen->empty())
            return false;
        path = std::move(*chosen);
    }
    if (!m_ports.pSaver || !m_ports.pSaver->SaveDocument(*this, path))
        return false;
    // Path and flag change after the saver has succeeded. A failed save leaves the old name in
    // place and the changes still marked as unsaved.
    m_strPathName = path;
    SetModifiedFlag(false);
    return true;
}

bool CQuotewellDoc::SaveModified()
{
    // The result says whether closing may go on. The end-of-day question comes first, then the
    // automatic save, and last the question about unsaved changes.
    const CSettings& s = GetSettings();
    const bool bHasSymbols = !m_symbols.empty();
    if (s.m_bAutoExport && s.m_bSaveOnExitEndOfDay && bHasSymbols) {
        // With no prompt to ask, the answer counts as No and the end-of-day data is not saved.
        const PromptAnswer a = m_ports.pPrompt ? m_ports.pPrompt->Ask(LoadString(IDS_SAVE_ENDOFDAY),
                                                                      PromptButtons::YesNoCancel)
                                               : PromptAnswer::No;
        if (a == PromptAnswer::Cancel)
            return false;
        if (a == PromptAnswer::Yes && m_ports.pSaver)
            m_ports.pSaver->SaveEndOfDayHistory(*this);
    }
    // The automatic save needs a path. An untitled document goes on to the question below instead
    // of opening a file choice unasked.
    if (s.m_bSaveOnExit && IsModified() && bHasSymbols && !m_strPathName.empty()) {
        if (DoFileSave())
            return true;
        // The save failed (the saver has said why): ask, so that closing can neither lose
        // the changes silently nor be refused for ever.
    }
    if (!IsModified())
        return true;
    // Unsaved changes with nobody to ask about them: closing is refused rather than dropping them.
    if (!m_ports.pPrompt)
        return false;
    const std::string text = SubstituteArgs(LoadString(IDS_SAVE_CHANGES), {GetTitle()});
    switch (m_ports.pPrompt->Ask(text, PromptButtons::YesNoCancel)) {
    case PromptAnswer::Cancel:
        return false;
    case PromptAnswer::No:
        // The changes are given up, but the modified flag stays set.
        return true;
    default:
        // For Yes the save decides: if it fails, or the user cancels the choice of a path, the
        // document stays open.
        return DoFileSave();
    }
}

}  // namespace tickora
