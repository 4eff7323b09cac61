/*
 * Resets, compares and copies one stock record, computes what its holding is worth, classifies its
 * symbol and looks after its history lists and their file names. Holding values are not stored:
 * they are summed from m_lots, and from m_dLast where a price is needed, on each call, so a
 * changed lot or quote shows at once. The day look-ups use binary search and need lists in time
 * order, which InsertHistoryRecord keeps. Renaming works on the disk first and stores the new name
 * only when nothing there went wrong.
 */
#include "model/StockInfo.h"

#include "model/CharClass.h"
#include "model/FileName.h"
#include "model/Hints.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tickora {

void CStockInfo::Init(std::string_view symbol)
{
    m_strSymbol.assign(symbol);
    m_strCompany.clear();
    m_strExchange.clear();
    m_dLast = m_dChange = m_dPercentChange = m_dVolume = 0;
    m_nTick = 0;
    m_tLastUpdate = m_tLastTrade = 0;
    m_nLastTradeSize = 0;
    m_dOpen = m_dOpenInterest = m_dPrevClose = m_dBid = m_dAsk = 0;
    m_nBidSize = m_nAskSize = 0;
    m_dHigh = m_dLow = m_d52WeekHigh = m_d52WeekLow = 0;
    m_dPERatio = m_dEPS = m_dDividend = m_dYield = 0;
    m_dAlertHigh = m_dAlertLow = 0;
    m_bAlert = false;
    m_nQuoteServer = -1;
    m_nReserved1 = -1;
    // Zero would be a choice of its own, no automatic updates, so a new record has to start at -1
    // to follow the global settings.
    m_nUpdateMode = -1;
    m_nReserved2 = 0;
    m_nUpdateInterval = 0;
    m_nRetryCount = 0;
    m_bError = false;
    m_tError = m_tQueued = 0;
    m_bHistoryOverride = m_bSaveIntraday = m_bSaveEndOfDay = false;
    m_bRequestPending = false;
    m_nReserved3 = 0;
}

namespace {

// The stored members that IsEqual compares and CopyFrom copies, in one list so the two can
// never disagree about a member.
template <class A, class B, class F>
void ForEachCompared(A& a, B& b, F&& f)
{
    // A and B are separate types so that IsEqual can pass two const records and CopyFrom a
    // writable one with a const one. A new stored member belongs in this list; left out, it would
    // be lost in copies and its changes would go unnoticed by IsEqual.
    f(a.m_strSymbol, b.m_strSymbol);
    f(a.m_strExchange, b.m_strExchange);
    f(a.m_dLast, b.m_dLast);
    f(a.m_dChange, b.m_dChange);
    f(a.m_nTick, b.m_nTick);
    f(a.m_dPercentChange, b.m_dPercentChange);
    f(a.m_dVolume, b.m_dVolume);
    f(a.m_dOpen, b.m_dOpen);
    f(a.m_dOpenInterest, b.m_dOpenInterest);
    f(a.m_dBid, b.m_dBid);
    f(a.m_dAsk, b.m_dAsk);
    f(a.m_nBidSize, b.m_nBidSize);
    f(a.m_nAskSize, b.m_nAskSize);
    f(a.m_dPrevClose, b.m_dPrevClose);
    f(a.m_dHigh, b.m_dHigh);
    f(a.m_dLow, b.m_dLow);
    f(a.m_d52WeekHigh, b.m_d52WeekHigh);
    f(a.m_d52WeekLow, b.m_d52WeekLow);
    f(a.m_dPERatio, b.m_dPERatio);
    f(a.m_dEPS, b.m_dEPS);
    f(a.m_dDividend, b.m_dDividend);
    f(a.m_dYield, b.m_dYield);
    f(a.m_dAlertHigh, b.m_dAlertHigh);
    f(a.m_dAlertLow, b.m_dAlertLow);
    f(a.m_nReserved3, b.m_nReserved3);
    f(a.m_strCompany, b.m_strCompany);
    f(a.m_tLastUpdate, b.m_tLastUpdate);
    f(a.m_tLastTrade, b.m_tLastTrade);
    f(a.m_nLastTradeSize, b.m_nLastTradeSize);
    f(a.m_strNotes, b.m_strNotes);
    f(a.m_nQuoteServer, b.m_nQuoteServer);
    f(a.m_nReserved1, b.m_nReserved1);
    f(a.m_nUpdateMode, b.m_nUpdateMode);
    f(a.m_nReserved2, b.m_nReserved2);
    f(a.m_nUpdateInterval, b.m_nUpdateInterval);
    f(a.m_bHistoryOverride, b.m_bHistoryOverride);
    f(a.m_bSaveIntraday, b.m_bSaveIntraday);
    f(a.m_bSaveEndOfDay, b.m_bSaveEndOfDay);
    f(a.m_strIntradayFile, b.m_strIntradayFile);
    f(a.m_strEodFile, b.m_strEodFile);
}

// Adds deep copies behind what is already there. The two lists must be different ones, because the
// loop would otherwise walk a vector that it is growing; CopyHistoryFrom rules that out.
void AppendCopies(HistoryList& to, const HistoryList& from)
{
    to.reserve(to.size() + from.size());
    for (const auto& r : from)
        to.push_back(std::make_unique<CHistoryRecord>(*r));
}

}  // namespace

bool CStockInfo::IsEqual(const CStockInfo& other) const
{
    bool bEqual = true;
    // The walk cannot be stopped early, but once bEqual is false the && skips the remaining
    // comparisons. A NaN in any compared number makes a record unequal even to itself.
    ForEachCompared(*this, other, [&](const auto& a, const auto& b) { bEqual = bEqual && a == b; });
    // Equal sizes are needed before the loop indexes both lists with one counter. Lots are
    // compared by position, so the same lots in another order count as different.
    if (!bEqual || m_lots.size() != other.m_lots.size())
        return false;
    for (size_t i = 0; i < m_lots.size(); ++i)
        if (!m_lots[i]->IsEqual(*other.m_lots[i]))
            return false;
    return true;
}

void CStockInfo::CopyFrom(const CStockInfo& other)
{
    // Without this test a self-copy would delete its own lots and history before copying them.
    if (&other == this)
        return;
    ForEachCompared(*this, other, [](auto& a, const auto& b) { a = b; });
    // CopyLotsFrom and CopyHistoryFrom append, so the old contents must go first. Pointers
    // obtained earlier from GetLot or InsertHistoryRecord for this record are invalid from here
    // on.
    DeleteAllLots();
    CopyLotsFrom(other);
    DeleteHistory(m_intraday);
    DeleteHistory(m_endOfDay);
    CopyHistoryFrom(other);
}

// The counterpart of NewHistoryRecord, moving the same eight values the other way. Change, percent
// change and previous close are not part of a history record and keep their old values.
void CStockInfo::SetQuoteFromHistory(const CHistoryRecord& rec)
{
    m_dLast = rec.m_dClose;
    m_dVolume = rec.m_dVolume;
    m_dOpen = rec.m_dOpen;
    m_dBid = rec.m_dBid;
    m_dAsk = rec.m_dAsk;
    m_dHigh = rec.m_dHigh;
    m_dLow = rec.m_dLow;
    m_tLastUpdate = rec.m_tTime;
}

// ---- purchase tranches ----

CPurchaseLot* CStockInfo::GetLot(int nIndex) const
{
    return GetArrayItem(m_lots, nIndex);
}

// The record takes ownership. The returned pointer stays valid while the list grows, since only
// the owning pointers move, and ends with the lot's removal.
CPurchaseLot* CStockInfo::AddLot(std::unique_ptr<CPurchaseLot> lot)
{
    if (!lot)
        return nullptr;
    m_lots.push_back(std::move(lot));
    return m_lots.back().get();
}

void CStockInfo::RemoveLot(const CPurchaseLot* pLot)
{
    // Compares addresses and not contents, so an identical lot elsewhere in the list is left
    // alone. Erasing destroys the lot, after which pLot must not be used.
    const auto it =
        std::find_if(m_lots.begin(), m_lots.end(), [&](const auto& p) { return p.get() == pLot; });
    if (it != m_lots.end())
        m_lots.erase(it);
}

void CStockInfo::CopyLotsFrom(const CStockInfo& other)
{
    // Appending a list to itself would invalidate the iterators of the loop below.
    if (&other == this)
        return;
    for (const auto& p : other.m_lots)
        m_lots.push_back(std::make_unique<CPurchaseLot>(*p));
}

// Adjusts only the lots. Past prices need ApplySplitToHistory for each list, and the current quote
// is not changed.
void CStockInfo::ApplySplit(double dNew, double dOld)
{
    for (auto& p : m_lots)
        p->ApplySplit(dNew, dOld);
}

// ---- holding values ----

namespace {

// Sums f over the tranches in list order, so every holding value adds in the same order.
template <class F>
double SumLots(const LotList& lots, F&& f)
{
    double d = 0;
    for (const auto& p : lots)
        d += f(*p);
    return d;
}

}  // namespace

double CStockInfo::GetShares() const
{
    return SumLots(m_lots, [](const CPurchaseLot& l) { return l.m_dShares; });
}

double CStockInfo::GetTotalBasis() const
{
    return SumLots(m_lots, [](const CPurchaseLot& l) { return l.m_dShares * l.m_dPrice; });
}

double CStockInfo::GetTotalCommission() const
{
    return SumLots(m_lots, [](const CPurchaseLot& l) { return l.m_dCommission; });
}

double CStockInfo::GetCurrentValue() const
{
    return SumLots(m_lots, [this](const CPurchaseLot& l) { return l.m_dShares * m_dLast; });
}

// Average price per share without commission: 100 shares at 10 and 50 at 16 cost 1800, which over
// 150 shares gives 12. The zero test also covers positive and negative lots that cancel out.
double CStockInfo::GetAverageBasis() const
{
    const double dShares = GetShares();
    return dShares == 0 ? 0 : GetTotalBasis() / dShares;
}

double CStockInfo::GetTotalCost() const
{
    return GetTotalBasis() + GetTotalCommission();
}

// A current value of 0, as with no price yet, gives no gain instead of a loss of the whole cost.
// With 150 shares at a last price of 20, a basis of 1800 and commissions of 30, the gain is 3000 -
// 1830 = 1170.
double CStockInfo::GetGain() const
{
    const double dValue = GetCurrentValue();
    return dValue == 0 ? 0 : dValue - GetTotalCost();
}

// Dividing by the absolute cost keeps the sign of the gain when the cost is negative: a cost of
// -1000 and a value of -800 give 200 / 1000, so +20 and not -20.
double CStockInfo::GetPercentGain() const
{
    const double dCost = GetTotalCost();
    return dCost == 0 ? 0 : (GetCurrentValue() - dCost) / std::fabs(dCost) * 100;
}

// ---- categories and views ----

bool CStockInfo::AddCategoryId(std::uint16_t nId)
{
    // IsInView serves as the duplicate test, so a category already listed is refused.
    // VIEW_ALL_SYMBOLS counts as present for every record and is therefore never stored.
    if (IsInView(nId))
        return false;
    m_categoryIds.push_back(nId);
    return true;
}

bool CStockInfo::RemoveCategoryId(std::uint16_t nId)
{
    const auto it = std::find(m_categoryIds.begin(), m_categoryIds.end(), nId);
    if (it == m_categoryIds.end())
        return false;
    m_categoryIds.erase(it);
    return true;
}

bool CStockInfo::IsInView(std::uint16_t nViewId) const
{
    if (nViewId == VIEW_ALL_SYMBOLS)
        return true;
    // Portfolio membership follows from the lots and not from a stored id; a holding whose shares
    // add up to zero drops out by itself.
    if (nViewId == VIEW_PORTFOLIO)
        return GetShares() != 0;
    if (IsCategoryView(nViewId))
        return std::find(m_categoryIds.begin(), m_categoryIds.end(), nViewId) !=
               m_categoryIds.end();
    return false;
}

// ---- symbol kind ----

namespace {

// Tests for five characters of which the first nAlnum are letters or digits and the last nX are
// 'x' in either case. The two counts must add up to 5, or a character would be skipped or tested
// twice. "ABCDX" fits 4 and 1, "ABCXX" fits 3 and 2.
bool IsFundText(std::string_view s, size_t nAlnum, size_t nX)
{
    if (s.size() != 5)
        return false;
    for (size_t i = 0; i < nAlnum; ++i)
        if (!IsAsciiAlnum(s[i]))
            return false;
    for (size_t i = 5 - nX; i < 5; ++i)
        if (ToAsciiLower(s[i]) != 'x')
            return false;
    return true;
}

}  // namespace

int CStockInfo::GetSymbolKind(std::string_view s)
{
    // Must come before the mutual fund test: "ABCXX" also passes that one, since its fourth
    // character 'X' is a letter.
    if (IsFundText(s, 3, 2))
        return SYMKIND_MONEY_MARKET;
    if (IsFundText(s, 4, 1))
        return SYMKIND_MUTUAL_FUND;
    // A prefix character alone is not a symbol of that kind, so "$" gives SYMKIND_OTHER.
    if (s.size() >= 2) {
        switch (s[0]) {
        case '$':
        case '^':
            return SYMKIND_INDEX;
        case '#':
            return SYMKIND_HASH;
        case '@':
            return SYMKIND_CASH;
        default:
            break;
        }
    }
    return SYMKIND_OTHER;
}

// Checks the looser pattern only, so "ABCXX" is true here as well as in IsMoneyMarketFund.
// GetSymbolKind is the one that tells the two apart.
bool CStockInfo::IsMutualFund() const
{
    return IsFundText(m_strSymbol, 4, 1);
}

bool CStockInfo::IsMoneyMarketFund() const
{
    return IsFundText(m_strSymbol, 3, 2);
}

int CStockInfo::GetSymbolTypeCode() const
{
    const std::string_view s = m_strSymbol;
    // Three characters leave at least one before the '=', and they keep size() - 2 from wrapping
    // around on a short symbol. "AB=M" gives 3, while "=M" gives 0.
    if (s.size() < 3 || s[s.size() - 2] != '=')
        return 0;
    switch (ToAsciiLower(s.back())) {
    case 'c':
        return 6;
    case 'm':
        return 3;
    case 'o':
        return 5;
    case 't':
        return 2;
    case 'v':
        return 4;
    case 'w':
        return 7;
    default:
        return 0;
    }
}

// ---- history lists ----

std::unique_ptr<CHistoryRecord> CStockInfo::NewHistoryRecord() const
{
    // A snapshot of the quote that the caller owns; it is not inserted into either list. Its time
    // is that of the last update and not the clock, so it is 0 for a record never updated.
    auto r = std::make_unique<CHistoryRecord>();
    r->m_tTime = m_tLastUpdate;
    r->m_dOpen = m_dOpen;
    r->m_dClose = m_dLast;
    r->m_dBid = m_dBid;
    r->m_dAsk = m_dAsk;
    r->m_dHigh = m_dHigh;
    r->m_dLow = m_dLow;
    r->m_dVolume = m_dVolume;
    return r;
}

namespace {

// Skips records of an equal time, while FirstNotEarlier stops at the first of them. For the times
// 10, 20, 20, 30 and t = 20, this gives index 3 and the other index 1.
HistoryList::const_iterator FirstLater(const HistoryList& list, Time64 t)
{
    return std::upper_bound(list.begin(), list.end(), t,
                            [](Time64 v, const auto& r) { return v < r->m_tTime; });
}

HistoryList::const_iterator FirstNotEarlier(const HistoryList& list, Time64 t)
{
    return std::lower_bound(list.begin(), list.end(), t,
                            [](const auto& r, Time64 v) { return r->m_tTime < v; });
}

}  // namespace

int CStockInfo::FindHistoryInsertIndex(const HistoryList& list, const CHistoryRecord& rec)
{
    // The common case is a new point later than every other: no search at all.
    if (list.empty() || list.back()->m_tTime <= rec.m_tTime)
        return -1;
    // The last record is later than rec at this point, so the search always finds one and never
    // returns the end.
    return static_cast<int>(FirstLater(list, rec.m_tTime) - list.begin());
}

CHistoryRecord* CStockInfo::InsertHistoryRecord(HistoryList& list,
                                                std::unique_ptr<CHistoryRecord> rec)
{
    if (!rec)
        return nullptr;
    // Taken before the move, which leaves rec empty. The list owns the record afterwards.
    CHistoryRecord* p = rec.get();
    const int n = FindHistoryInsertIndex(list, *rec);
    if (n < 0)
        list.push_back(std::move(rec));
    else
        list.insert(list.begin() + n, std::move(rec));
    return p;
}

int CStockInfo::FindFirstRecordOfDay(const HistoryList& list, Time64 t)
{
    // The day's end from the same look-up: a record's own day is not looked up again.
    const CDayRange day = GetDayRange(t);
    // The first record from the day's start onwards may belong to a later day. With records on
    // Monday and Wednesday only, a search for Tuesday lands on Wednesday's, and the test against
    // day.end rejects it.
    const auto it = FirstNotEarlier(list, day.start);
    if (it == list.end() || (*it)->m_tTime >= day.end)
        return -1;
    return static_cast<int>(it - list.begin());
}

int CStockInfo::FindLastRecordOfDay(const HistoryList& list, Time64 t)
{
    const int nFirst = FindFirstRecordOfDay(list, t);
    if (nFirst < 0)
        return -1;
    // Days last 23 to 25 hours: 26 hours after the start lies in the next day.
    const Time64 tNext = GetDayStart(GetDayStart(t) + 26 * 3600);
    // The record before the first one of the next day. The index cannot drop below 0, because the
    // day is known to hold at least one record.
    return static_cast<int>(FirstNotEarlier(list, tNext) - list.begin()) - 1;
}

void CStockInfo::CopyHistoryFrom(const CStockInfo& other)
{
    if (&other == this)
        return;
    // The joined list is not sorted again, so copying onto existing records can break the time
    // order that the searches need. CopyFrom empties both lists beforehand.
    AppendCopies(m_intraday, other.m_intraday);
    AppendCopies(m_endOfDay, other.m_endOfDay);
}

// A record exactly at tBefore is left alone, as it counts as already being in the new share units.
// The whole list is visited, so this works in any order.
void CStockInfo::ApplySplitToHistory(HistoryList& list, Time64 tBefore, double dNew, double dOld)
{
    for (auto& r : list)
        if (r->m_tTime < tBefore)
            r->ApplySplit(dNew, dOld);
}

// ---- history file names ----

void CStockInfo::SanitizeFileName(std::string& name)
{
    MakeSafeFileNameInPlace(name);
}

namespace {

// lstat looks at the entry itself and not at what a link points to, so a dangling link still
// counts as occupying the name.
bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Renames without ever replacing an existing target.
bool RenameNoReplace(const std::string& from, const std::string& to)
{
#ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step, so a file created after the caller's FileExists
    // test is still not overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two errors mean that the flag or the call is not supported, which the hard link below
    // can make up for. Others, such as an existing target, are final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system without the flag: a hard link fails when the target exists.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace

bool CStockInfo::RenameHistoryFile(std::string& strCurrent, const std::string& strDirectory,
                                   std::string_view newName)
{
    // Cleaned first, so that the tests below judge the name that would really be used on disk; a
    // name that cleaning leaves empty is treated as empty.
    const std::string strNew = MakeSafeFileName(newName);
    // No name to move the file to: dropping the stored name would orphan the file.
    if (strNew.empty() && !strCurrent.empty())
        return false;
    if (!strCurrent.empty()) {
        const std::string from = MakeFilePath(strDirectory, strCurrent);
        const std::string to = MakeFilePath(strDirectory, strNew);
        // An unchanged name must skip the rename, or the file would be found as its own existing
        // target and the call would fail. If the old file is missing, only the stored name
        // changes.
        if (from != to && FileExists(from)) {
            if (FileExists(to) || !RenameNoReplace(from, to))
                return false;
        }
    }
    // Reached without touching the disk when no name was stored before, which is how a record gets
    // its first file name.
    strCurrent = strNew;
    return true;
}

bool CStockInfo::RenameIntradayFile(const std::string& strDirectory, std::string_view newName)
{
    return RenameHistoryFile(m_strIntradayFile, strDirectory, newName);
}

bool CStockInfo::RenameEodFile(const std::string& strDirectory, std::string_view newName)
{
    return RenameHistoryFile(m_strEodFile, strDirectory, newName);
}

}  // namespace tickora
