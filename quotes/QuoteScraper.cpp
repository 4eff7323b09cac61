// The per-symbol walk over a quote page and the work after each stored quote.
#include "quotes/QuoteScraper.h"

#include "model/Hints.h"
#include "model/StockInfo.h"
#include "quotes/LabelledValue.h"
#include "quotes/QuoteServer.h"
#include "quotes/SafeFormat.h"

#include <algorithm>
#include <ctime>
#include <unordered_map>

namespace tickora {

namespace {

// Fills symbol records from a page by the labels and line offsets of the service record.
// ParseQuotePage takes the symbols in order, looks for each price on the whole page, in the row at
// the symbol's key or in the block that starts there, and hands a symbol without one to
// HandleMissingPrice. SetQuotePrice stores the price first, then the other fields are read, then
// FinishQuoteUpdate runs. That order matters: derived fields use the new price, and the alert,
// history and views use the finished record. Records are changed in place, and a null port just
// drops the notices.
constexpr std::size_t kNpos = static_cast<std::size_t>(-1);

// The label is a view that owns no text, so the service record it was taken from must outlive it.
struct PriceLabel {
    std::string_view label;
    int nOffset;
    char cSkip;
};

// Money market funds are tested first, then mutual funds, then indices. A kind whose own label is
// empty falls through, in the end to the general label. Offset and skip character are taken
// together with the label they belong to.
PriceLabel ChoosePriceLabel(const CQuoteServer& s, const CStockInfo& stock)
{
    if (stock.IsMoneyMarketFund() && !s.m_strMK.empty())
        return {s.m_strMK, s.m_nMO, s.m_cMSC};
    if (stock.IsMutualFund() && !s.m_strNK.empty())
        return {s.m_strNK, s.m_nNO, s.m_cNSC};
    if (stock.IsIndex() && !s.m_strIK.empty())
        return {s.m_strIK, s.m_nIO, s.m_cISC};
    return {s.m_strPK, s.m_nPO, s.m_cPSC};
}

// A skip character after a price label means: pass the first number on the line (a time),
// then the character, then read the price.
NumberRule SkipCharRule(char cSkip, bool bAllowNegative)
{
    return {bAllowNegative, cSkip != 0, cSkip, true};
}

NumberRule Plain(bool bAllowNegative = false, bool bThousands = true)
{
    return {bAllowNegative, false, 0, bThousands};
}

// Unlike SkipCharRule, the first number is passed because a separate setting says so, not because
// a character is given. The setting counts only as zero or not zero.
NumberRule Skipping(int nSkipFirst, char cSkip, bool bAllowNegative = false)
{
    return {bAllowNegative, nSkipFirst != 0, cSkip, true};
}

// A time that can't be converted comes back as -1 and is stored as 0, the value that
// ExtractQuoteFields also writes when there is no trade time.
void StoreTime(Time64& target, const std::tm& tm)
{
    const Time64 t = MakeLocalTime(tm);
    target = t == -1 ? 0 : t;
}

void UpdateState(CStockInfo& stock, const QuoteScrapeContext& ctx)
{
    if (ctx.pPort)
        ctx.pPort->UpdateSymbolViews(stock, HINT_SYMBOL_STATE);
}

void SetStatus(const QuoteScrapeContext& ctx, const std::string& text)
{
    if (ctx.pPort)
        ctx.pPort->SetStatusText(text);
}

// The time of the error is the context's time, not a fresh clock reading. The flag stays set until
// SetQuotePrice stores the next price.
void EnterErrorState(CStockInfo& stock, const QuoteScrapeContext& ctx)
{
    stock.m_bError = true;
    stock.m_tError = ctx.tNow;
    UpdateState(stock, ctx);
}

// No price: a marker of the page says why, or the retry ladder applies.
void HandleMissingPrice(CStockInfo& stock, const CQuoteServer& s, bool bMulti,
                        const CQuotePage& page, const QuoteScrapeContext& ctx)
{
    const std::string& symbol = stock.m_strSymbol;
    bool notFound = false;
    if (bMulti && !s.m_strMnfK.empty())
        notFound = page.FindLine({}, SafeFormat(s.m_strMnfK, {symbol}), true).has_value();
    if (!notFound && bMulti && !s.m_strMscK.empty()) {
        // The angle brackets make the symbol fill a whole table cell: for "T" the text is ">T<",
        // which is not found in ">IT<". The marker is then looked for, in any case, the set number
        // of lines away from each such cell.
        const std::string cell = SafeFormat(">%s<", {symbol});
        page.ForEachMatch({}, cell, [&](std::size_t line, std::size_t) {
            notFound = notFound || page.LineAtOffsetContains(line, s.m_strMscK, s.m_nMscO, false);
        });
    }
    if (!notFound && !s.m_strNfK.empty())
        notFound = page.FindLine({}, s.m_strNfK, true).has_value();
    if (!notFound && !s.m_strScK.empty())
        notFound = page.FindLine({}, s.m_strScK, true).has_value();
    // A page that names its cause puts the symbol into the error state at once and leaves the
    // retry count alone. Only a miss without an explanation goes through the retries below.
    if (notFound) {
        SetStatus(ctx, SafeFormat(kTextSymbolNotFound, {symbol}));
        EnterErrorState(stock, ctx);
        return;
    }
    if (!s.m_strDbeK.empty() && page.FindLine({}, s.m_strDbeK, true)) {
        SetStatus(ctx, SafeFormat(kTextDatabaseError, {s.m_strUrl}));
        EnterErrorState(stock, ctx);
        return;
    }
    SetStatus(ctx, SafeFormat(kTextNoValue, {symbol}));
    // With a count of 0, the first two unexplained misses raise it to 1 and 2 and leave the error
    // state alone; the third enters it.
    if (stock.m_nRetryCount < 2)
        ++stock.m_nRetryCount;
    else
        EnterErrorState(stock, ctx);
}

// Needs the new price and change in place. A price of 105 with a change of 5 gives a previous
// close of 100 and 5 percent. When the previous close comes out as 0 the percentage is left as it
// was, since it can't be divided by.
void ComputePreviousCloseAndPercent(CStockInfo& stock)
{
    stock.m_dPrevClose = stock.m_dLast - stock.m_dChange;
    if (stock.m_dPrevClose != 0)
        stock.m_dPercentChange = stock.m_dChange / stock.m_dPrevClose * 100;
}

// "MrspT" 0: the values stand at fixed line offsets from the key's line.
void ReadRow(CStockInfo& stock, const CQuoteServer& s, const CQuotePage& page, LineMatch key,
             const QuoteScrapeContext& ctx)
{
    if (stock.m_strCompany.empty())
        ReadTextAt(page, key, s.m_nMnVO, &stock.m_strCompany, false);
    ReadNumberAt(page, key, s.m_nMcVO, &stock.m_dChange, Plain(true, s.m_nCC != 0));
    // Starts as the current time, so that a page which shows only a time of day still yields a
    // full date.
    std::tm tm = LocalTm(ctx.tNow);
    if (ReadDateTimeAt(page, key, s.m_nMltVO, &tm, s.m_nED != 0))
        StoreTime(stock.m_tLastTrade, tm);
    if (stock.IsIndex()) {
        stock.m_dBid = stock.m_dAsk = 0;
        stock.m_nBidSize = stock.m_nAskSize = 0;
    } else {
        ReadNumberAt(page, key, s.m_nMbVO, &stock.m_dBid, Plain());
        ReadNumberAt(page, key, s.m_nMaVO, &stock.m_dAsk, Plain());
        // Both sizes are read from the same line; what tells them apart is the skip setting each
        // one has.
        ReadIntegerAt(page, key, s.m_nMsVO, &stock.m_nBidSize, Skipping(s.m_nBsHS, s.m_cBsHSC));
        ReadIntegerAt(page, key, s.m_nMsVO, &stock.m_nAskSize, Skipping(s.m_nAsHS, s.m_cAsHSC));
    }
    ReadNumberAt(page, key, s.m_nMoVO, &stock.m_dOpen, Plain(true));
    ReadNumberAt(page, key, s.m_nMhVO, &stock.m_dHigh, Plain(s.m_nThAN != 0));
    ReadNumberAt(page, key, s.m_nMlVO, &stock.m_dLow, Plain(s.m_nTlAN != 0));
    ReadNumberAt(page, key, s.m_nMvVO, &stock.m_dVolume, Plain());
    // The update is dated by when the symbol was queued, not by when the page was read.
    stock.m_tLastUpdate = stock.m_tQueued;
    ComputePreviousCloseAndPercent(stock);
}

}  // namespace

std::string MakeBatchKey(const CQuoteServer& server, std::string_view symbol)
{
    std::string text(symbol);
    if (server.m_cMsKS != 0) {
        const std::size_t cut = text.find(server.m_cMsKS);
        // A cut character in first place is ignored, since cutting there would leave an empty key.
        // With '.' as the character, "ABC.L" becomes "ABC" while ".ABC" stays whole.
        if (cut != std::string::npos && cut > 0)
            text.resize(cut);
    }
    // The option rule looks at the symbol itself: "#*" cut to "#" is still an option's text.
    if (symbol.size() >= 2 && text[0] == '#' && server.m_cOptR != 0)
        text[0] = server.m_cOptR;
    return SafeFormat(server.m_strMsK, {text});
}

// The result has one entry per symbol at the same index, so callers can use their own index; null
// symbols and keys that aren't on the page stay not found. Keys are grouped, all their places on
// the page are collected and sorted, and each symbol then gets the first place of its group and
// the end of its block.
std::vector<BatchKeyLine> FindBatchKeys(const CQuoteServer& server,
                                        std::span<CStockInfo* const> symbols,
                                        const CQuotePage& page)
{
    std::vector<BatchKeyLine> result(symbols.size());
    if (server.m_strMsK.empty())
        return result;

    // Symbols with the same key share a group; a block ends at another group's key.
    std::vector<std::string> keys;
    std::unordered_map<std::string, int> groupOfKey;
    std::vector<int> groupOf(symbols.size(), -1);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (symbols[i] == nullptr)
            continue;
        const std::string key = MakeBatchKey(server, symbols[i]->m_strSymbol);
        // The next free group number is offered, but a key already known keeps its old one. Two
        // symbols cut to the same key thus share a group and don't end each other's block.
        const auto [it, added] = groupOfKey.emplace(key, static_cast<int>(keys.size()));
        if (added)
            keys.push_back(key);
        groupOf[i] = it->second;
    }
    if (keys.empty())
        return result;

    struct Hit {
        std::size_t line, start, end;
        int group;
    };
    std::vector<Hit> hits;

    // A format with one "%s" makes every key "prefix symbol suffix": one scan for the prefix
    // (or the suffix) finds the keys of all symbols at once.
    const std::string& fmt = server.m_strMsK;
    // The shortcut needs exactly one '%' in the format, and it must begin "%s". Any other format,
    // or a bare "%s" with no fixed text to look for, takes the slower way of one scan per key.
    const std::size_t pct = fmt.find('%');
    const bool oneSlot = pct != std::string::npos && fmt.compare(pct, 2, "%s") == 0 &&
                         fmt.find('%', pct + 2) == std::string::npos;
    const std::string_view prefix =
        oneSlot ? std::string_view(fmt).substr(0, pct) : std::string_view();
    const std::string_view suffix =
        oneSlot ? std::string_view(fmt).substr(pct + 2) : std::string_view();
    if (oneSlot && !(prefix.empty() && suffix.empty())) {
        // The map's keys are views into the strings of keys, so that vector must not change while
        // the map is in use.
        std::unordered_map<std::string_view, int> groupOfMiddle;
        std::vector<std::size_t> lengths;
        for (std::size_t g = 0; g < keys.size(); ++g) {
            const std::string_view middle = std::string_view(keys[g]).substr(
                prefix.size(), keys[g].size() - prefix.size() - suffix.size());
            groupOfMiddle.emplace(middle, static_cast<int>(g));
            lengths.push_back(middle.size());
        }
        // Sorted and without repeats, each length is tried once per place, and the loops below can
        // stop at the first one that doesn't fit.
        std::sort(lengths.begin(), lengths.end());
        lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
        if (!prefix.empty()) {
            page.ForEachMatch({}, prefix, [&](std::size_t line, std::size_t after) {
                const std::string_view text = page.GetLine(line);
                // With the format ">%s<", symbols "T" and "IBM" and the line ">IBM<", length 1
                // fails because 'B' stands where '<' should be, and length 3 finds "IBM" with the
                // hit running from 0 to 5. The loop goes on after a hit, because with an empty
                // suffix a shorter and a longer key can both match at one place.
                for (std::size_t len : lengths) {
                    if (after + len + suffix.size() > text.size())
                        break;
                    if (text.compare(after + len, suffix.size(), suffix) != 0)
                        continue;
                    const auto it = groupOfMiddle.find(text.substr(after, len));
                    if (it != groupOfMiddle.end())
                        hits.push_back(
                            {line, after - prefix.size(), after + len + suffix.size(), it->second});
                }
            });
        } else {
            page.ForEachMatch({}, suffix, [&](std::size_t line, std::size_t after) {
                const std::string_view text = page.GetLine(line);
                // With no prefix the key is read backwards from the suffix, so a length is
                // possible only if that many characters stand before it on the line.
                const std::size_t suffixStart = after - suffix.size();
                for (std::size_t len : lengths) {
                    if (len > suffixStart)
                        break;
                    const auto it = groupOfMiddle.find(text.substr(suffixStart - len, len));
                    if (it != groupOfMiddle.end())
                        hits.push_back({line, suffixStart - len, after, it->second});
                }
            });
        }
    } else {
        for (std::size_t g = 0; g < keys.size(); ++g) {
            page.ForEachMatch({}, keys[g], [&](std::size_t line, std::size_t after) {
                hits.push_back({line, after - keys[g].size(), after, static_cast<int>(g)});
            });
        }
    }
    // The scans don't deliver one common order: the per-key way runs through the page once for
    // each group. Both the first hit of a group and the binary search by line below rely on this
    // sorting.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.line != b.line ? a.line < b.line : a.start < b.start;
    });

    std::vector<std::size_t> firstHit(keys.size(), kNpos);
    for (std::size_t h = 0; h < hits.size(); ++h) {
        if (firstHit[static_cast<std::size_t>(hits[h].group)] == kNpos)
            firstHit[static_cast<std::size_t>(hits[h].group)] = h;
    }
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (groupOf[i] < 0 || firstHit[static_cast<std::size_t>(groupOf[i])] == kNpos)
            continue;
        const Hit& first = hits[firstHit[static_cast<std::size_t>(groupOf[i])]];
        BatchKeyLine& r = result[i];
        r.bFound = true;
        // The position is just after the key, the same form FindLine returns, so the value readers
        // can start from it.
        r.at = {first.line, first.end};
        r.nBlockEnd = page.GetLineCount();
        auto next = std::upper_bound(hits.begin(), hits.end(), first.line,
                                     [](std::size_t line, const Hit& h) { return line < h.line; });
        for (; next != hits.end(); ++next) {
            if (next->group != groupOf[i]) {
                r.nBlockEnd = next->line;
                break;
            }
        }
    }
    return result;
}

void SetQuotePrice(CStockInfo& stock, double dPrice, const QuoteScrapeContext& ctx)
{
    // Must come before the new price is stored, as it compares with the old one: 10 followed by
    // 10.5 gives 1, an equal price gives 0.
    stock.m_nTick = dPrice > stock.m_dLast ? 1 : dPrice < stock.m_dLast ? -1 : 0;
    stock.m_bError = false;
    stock.m_dLast = dPrice;
    if (ctx.pPort)
        ctx.pPort->UpdateTickerItem(stock, true);
}

bool CheckAlert(CStockInfo& stock, const QuoteScrapeContext& ctx)
{
    const double p = stock.m_dLast;
    // A limit of 0 means that none is set, and a price equal to a limit already counts as reaching
    // it.
    const bool condition = (stock.m_dAlertLow != 0 && p <= stock.m_dAlertLow) ||
                           (stock.m_dAlertHigh != 0 && p >= stock.m_dAlertHigh);
    // Only a change of state is reported. With limits 10 and 20, a price of 20 raises the alert,
    // 21 is silent and 19 ends it.
    if (condition == stock.m_bAlert)
        return false;
    stock.m_bAlert = condition;
    if (ctx.pPort) {
        ctx.pPort->NotifyAlert(condition);
        ctx.pPort->UpdateTickerItem(stock, false);
    }
    return true;
}

void FinishQuoteUpdate(CStockInfo& stock, const QuoteScrapeContext& ctx)
{
    // A price of 0 is not checked, because it would fall below any positive low limit.
    if (ctx.nAlertType != 0 && stock.m_dLast != 0)
        CheckAlert(stock, ctx);
    if (ctx.pPort) {
        ctx.pPort->SetModifiedFlag();
        ctx.pPort->AppendIntradayHistory(stock);
        ctx.pPort->UpdateSymbolViews(stock, HINT_SYMBOL_ALL);
    }
}

// Expects the new price in the record already, since previous close and yield may be worked out
// from it. The change is read first for the same reason: previous close and percentage can depend
// on it. Fields whose label gives nothing mostly keep their earlier value, apart from those that
// are zeroed or derived here.
void ExtractQuoteFields(CStockInfo& stock, const CQuoteServer& s, const CQuotePage& page,
                        LineRange range, const QuoteScrapeContext& ctx)
{
    // Change, and its sign from a down marker at the same place.
    if (const auto m = page.FindLine(range, s.m_strCK, true)) {
        if (ReadNumberAt(page, *m, s.m_nCO, &stock.m_dChange, Plain(true, s.m_nCC != 0)) &&
            !s.m_strCdK.empty()) {
            LineMatch at = *m;
            // The marker must stand exactly where the number was looked for: right after the label
            // when the offset is 0, otherwise at the beginning of the line the offset leads to.
            if (s.m_nCO != 0) {
                const auto line = page.MoveLines(m->line, s.m_nCO);
                at = {line.value_or(m->line), 0};
            }
            if (page.GetLine(at.line).substr(at.pos).starts_with(s.m_strCdK))
                stock.m_dChange = -stock.m_dChange;
        }
    }

    const bool fundPage =
        (stock.IsMoneyMarketFund() && s.m_nMS != 0) || (stock.IsMutualFund() && s.m_nNS != 0);
    // On such a page the trading figures are cleared, so that values from an earlier quote don't
    // linger. Exchange, previous close, percentage and company are still handled further down.
    if (fundPage) {
        stock.m_dOpen = stock.m_dOpenInterest = stock.m_dVolume = 0;
        stock.m_dBid = stock.m_dAsk = 0;
        stock.m_nBidSize = stock.m_nAskSize = 0;
        stock.m_dHigh = stock.m_dLow = stock.m_d52WeekHigh = stock.m_d52WeekLow = 0;
        stock.m_dPERatio = stock.m_dEPS = stock.m_dDividend = stock.m_dYield = 0;
        stock.m_tLastTrade = 0;
        stock.m_nLastTradeSize = 0;
    } else {
        ExtractNumber(page, range, s.m_strOK, s.m_nOO, &stock.m_dOpen, Plain(true));
        ExtractNumber(page, range, s.m_strOiK, s.m_nOiO, &stock.m_dOpenInterest, Plain(true));
        // Read into a local so that the multiplier is applied once, to a freshly read number: 12.5
        // with a multiplier of 1000 is stored as 12500. A miss leaves the stored volume alone.
        double volume = 0;
        if (ExtractNumber(page, range, s.m_strVK, s.m_nVO, &volume, Plain()))
            stock.m_dVolume = volume * s.m_nVM;
        ExtractNumber(page, range, s.m_strTlK, s.m_nTlO, &stock.m_dLow,
                      Skipping(s.m_nTlHS, s.m_cTlHSC, s.m_nTlAN != 0));
        ExtractNumber(page, range, s.m_strThK, s.m_nThO, &stock.m_dHigh,
                      Skipping(s.m_nThHS, s.m_cThHSC, s.m_nThAN != 0));
        ExtractNumber(page, range, s.m_strYlK, s.m_nYlO, &stock.m_d52WeekLow,
                      Skipping(s.m_nYlHS, s.m_cYlHSC));
        ExtractNumber(page, range, s.m_strYhK, s.m_nYhO, &stock.m_d52WeekHigh,
                      Skipping(s.m_nYhHS, s.m_cYhHSC));
        if (stock.IsIndex()) {
            stock.m_dBid = stock.m_dAsk = 0;
            stock.m_nBidSize = stock.m_nAskSize = 0;
            stock.m_dPERatio = stock.m_dEPS = stock.m_dDividend = stock.m_dYield = 0;
        } else {
            ExtractNumber(page, range, s.m_strBK, s.m_nBO, &stock.m_dBid, Plain());
            ExtractNumber(page, range, s.m_strAK, s.m_nAO, &stock.m_dAsk, Plain());
            ExtractInteger(page, range, s.m_strBsK, s.m_nBsO, &stock.m_nBidSize,
                           Skipping(s.m_nBsHS, s.m_cBsHSC));
            ExtractInteger(page, range, s.m_strAsK, s.m_nAsO, &stock.m_nAskSize,
                           Skipping(s.m_nAsHS, s.m_cAsHSC));
            ExtractNumber(page, range, s.m_strPeK, s.m_nPeO, &stock.m_dPERatio, Plain());
            // Losses are common: earnings keep their sign.
            ExtractNumber(page, range, s.m_strEK, s.m_nEO, &stock.m_dEPS, Plain(true));
            ExtractNumber(page, range, s.m_strDK, s.m_nDO, &stock.m_dDividend, Plain());
            ExtractNumber(page, range, s.m_strYK, s.m_nYO, &stock.m_dYield, Plain());
            // Runs after price and dividend are known, and only fills in a yield of 0. A dividend
            // of 0.5 marked as quarterly at a price of 40 gives 0.5 * 4 / 40 * 100 = 5 percent.
            if (stock.m_dYield == 0 && stock.m_dLast != 0 && stock.m_dDividend != 0)
                stock.m_dYield = stock.m_dDividend * (s.m_nDQ != 0 ? 4 : 1) / stock.m_dLast * 100;
        }
        if (!s.m_strLtK.empty()) {
            std::tm tm = LocalTm(ctx.tNow);
            if (ExtractDateTime(page, range, s.m_strLtK, s.m_nLtO, &tm, s.m_nED != 0))
                StoreTime(stock.m_tLastTrade, tm);
        } else {
            stock.m_tLastTrade = 0;
        }
        ExtractInteger(page, range, s.m_strLtsK, s.m_nLtsO, &stock.m_nLastTradeSize, Plain());
    }
    // Read only while the record has no exchange, so a name already there is not replaced.
    if (stock.m_strExchange.empty())
        ExtractText(page, range, s.m_strExK, s.m_nExO, &stock.m_strExchange, false);

    // Previous close: read, else price - change; a fund's own label replaces it.
    if (!ExtractNumber(page, range, s.m_strPreK, s.m_nPreO, &stock.m_dPrevClose, Plain()))
        stock.m_dPrevClose = stock.m_dLast - stock.m_dChange;
    if (stock.IsMutualFund() &&
        !ExtractNumber(page, range, s.m_strPrenK, s.m_nPrenO, &stock.m_dPrevClose, Plain()))
        stock.m_dPrevClose = stock.m_dLast - stock.m_dChange;

    // Comes after the previous close is settled, because a percentage the page doesn't give is
    // worked out from it: a change of 2 on 50 gives 4.
    if (!ExtractNumber(page, range, s.m_strCpK, s.m_nCpO, &stock.m_dPercentChange,
                       SkipCharRule(s.m_cCpSC, true)) &&
        stock.m_dPrevClose != 0)
        stock.m_dPercentChange = stock.m_dChange / stock.m_dPrevClose * 100;

    // This label is itself a format that takes the symbol, so it is filled in before the search.
    if (!s.m_strSnK.empty() && stock.m_strCompany.empty())
        ExtractText(page, range, SafeFormat(s.m_strSnK, {stock.m_strSymbol}), s.m_nSnO,
                    &stock.m_strCompany, s.m_nSnHR != 0);

    stock.m_tLastUpdate = stock.m_tQueued;
}

void ParseQuotePage(const CQuoteServer& s, std::span<CStockInfo* const> symbols, bool bMulti,
                    const CQuotePage& page, const QuoteScrapeContext& ctx)
{
    // Stays empty for a single page and for layouts other than 0 and 1. In a batch of another
    // layout every symbol therefore ends up without a price.
    std::vector<BatchKeyLine> keys;
    if (bMulti && (s.m_nMrspT == 0 || s.m_nMrspT == 1))
        keys = FindBatchKeys(s, symbols, page);

    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (symbols[i] == nullptr)
            continue;
        CStockInfo& stock = *symbols[i];
        const PriceLabel pl = ChoosePriceLabel(s, stock);
        // The price goes into a local first, so a failed read leaves the last good price in the
        // record.
        double price = 0;
        bool found = false;
        if (!bMulti) {
            found =
                ExtractNumber(page, {}, pl.label, pl.nOffset, &price, SkipCharRule(pl.cSkip, true));
            if (found) {
                SetQuotePrice(stock, price, ctx);
                ExtractQuoteFields(stock, s, page, {}, ctx);
                FinishQuoteUpdate(stock, ctx);
            }
        } else if (!keys.empty() && keys[i].bFound && s.m_nMrspT == 0) {
            // In a row the price is counted in lines from the key itself, and the price label
            // chosen above plays no part.
            found = ReadNumberAt(page, keys[i].at, s.m_nMpVO, &price, Plain(true));
            if (found) {
                SetQuotePrice(stock, price, ctx);
                ReadRow(stock, s, page, keys[i].at, ctx);
                FinishQuoteUpdate(stock, ctx);
            }
        } else if (!keys.empty() && keys[i].bFound && s.m_nMrspT == 1) {
            // The block runs from the key's line to the next line holding another symbol's key.
            const LineRange block{keys[i].at.line, keys[i].nBlockEnd};
            // Searching only the block keeps a symbol whose label is absent from picking up the
            // price of the next one.
            const auto label = page.FindLine(block, pl.label, true);
            found = label &&
                    ReadNumberAt(page, *label, pl.nOffset, &price, SkipCharRule(pl.cSkip, true));
            if (found) {
                SetQuotePrice(stock, price, ctx);
                if (stock.m_strCompany.empty())
                    ReadTextAt(page, *label, s.m_nMnVO, &stock.m_strCompany, false);
                ExtractQuoteFields(stock, s, page, block, ctx);
                FinishQuoteUpdate(stock, ctx);
            }
        }
        if (!found)
            HandleMissingPrice(stock, s, bMulti, page, ctx);
    }
}

// Builds one page for the whole call, so all the symbols share its line index and its remembered
// searches.
void ParseQuotePage(const CQuoteServer& server, std::span<CStockInfo* const> symbols,
                    bool bMultiSymbol, std::span<const std::string> lines,
                    const QuoteScrapeContext& ctx)
{
    ParseQuotePage(server, symbols, bMultiSymbol, CQuotePage(lines), ctx);
}

}  // namespace tickora
