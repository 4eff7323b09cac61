/*
 * Checks a typed split ratio and carries the split through one symbol and its document. Parsing
 * and the same-day lookup stand apart: ApplySplit calls neither and repeats only the ratio check.
 * It changes the tranches, then on request both price arrays, then adds the transaction, and
 * notifies the views last, when all data is in place.
 */
#include "model/SplitRecord.h"

#include "model/QuotewellDoc.h"
#include "model/TradeEntry.h"

#include <charconv>
#include <cmath>

namespace tickora {

const char* const kInvalidSplitRatioText =
    "The split ratio must be two numbers greater than 0, such as 2 : 1.";

bool ParseSplitNumber(std::string_view text, double& value)
{
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+')  // from_chars takes no sign but '-'
        text.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Reaching the end pointer refuses "2x"; inf and nan parse without error, so isfinite stops
    // them.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ||
        !std::isfinite(v) || !(v > 0))
        return false;
    value = v;
    return true;
}

bool HasSplitOnDay(const CQuotewellDoc& doc, const CStockInfo& symbol, Time64 day)
{
    return doc.FindTransactionOnDay(symbol.m_strSymbol, TRANS_SPLIT, day) >= 0;
}

namespace {

void SplitHistory(const CQuotewellDoc& doc, HistoryList& list, const std::string& path,
                  bool bMergeDays, const CSplitRatio& ratio, Time64 tDay)
{
    // A missing or unreadable file leaves the array empty; the split goes on without it.
    if (list.empty())
        doc.ReadHistoryFile(path, list, "\t ", bMergeDays);
    // Must follow the load, or records read later would miss the split.
    CStockInfo::ApplySplitToHistory(list, tDay, ratio.dNew, ratio.dOld);
}

}  // namespace

CSplitResult ApplySplit(CQuotewellDoc& doc, CStockInfo& symbol, const CSplitRatio& ratio,
                        Time64 tDay, bool bHistory, Time64 tNow)
{
    CSplitResult result;
    // Written as !(x > 0) so NaN fails too; 1e300 : 1e-300 passes that test but its quotient
    // overflows.
    if (!(ratio.dNew > 0 && ratio.dOld > 0) || !std::isfinite(ratio.dNew / ratio.dOld))
        return result;  // nothing to divide by: the caller refuses such a ratio first
    tDay = GetDayStart(tDay);
    symbol.ApplySplit(ratio.dNew, ratio.dOld);
    if (bHistory) {
        SplitHistory(doc, symbol.m_intraday, doc.GetIntradayDirectory() + symbol.m_strIntradayFile,
                     false, ratio, tDay);
        SplitHistory(doc, symbol.m_endOfDay, doc.GetEndOfDayDirectory() + symbol.m_strEodFile, true,
                     ratio, tDay);
        result.bHistoryChanged = true;
    }
    auto t = std::make_unique<CTransaction>();
    t->m_strSymbol = symbol.m_strSymbol;
    t->m_tDate = tDay;
    t->m_nType = TRANS_SPLIT;
    t->m_tCreated = tNow;
    // The document takes ownership; the result's plain pointer stays null only for a refused
    // ratio.
    result.pTransaction = doc.AddTransaction(std::move(t));
    doc.UpdateAllViews(nullptr, HINT_TRANSACTION, result.pTransaction);
    return result;
}

}  // namespace tickora
