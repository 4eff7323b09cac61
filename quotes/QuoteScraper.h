// Reading quote pages into symbol records. Every value is found by a label, a line offset and
// a few options that the service record holds; one scraper serves every service. Handles single
// pages, pages of one row per symbol and pages of one block per symbol, the error markers and
// the retry ladder, and the work after each stored quote (ticker, alert, history, views).
#pragma once

#include "model/TimeUtil.h"
#include "quotes/QuotePage.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

class CQuoteServer;
class CStockInfo;

// Where the scraper reaches the rest of the program. Every hook does nothing by default.
class IQuoteScraperPort {
public:
    virtual ~IQuoteScraperPort() = default;
    virtual void SetStatusText(std::string_view text) { (void)text; }
    // UpdateAllViews(nullptr, lHint, &stock) on the document.
    virtual void UpdateSymbolViews(CStockInfo& stock, std::uint32_t lHint)
    {
        (void)stock, (void)lHint;
    }
    // The ticker item of the symbol; bNewQuote marks it as freshly quoted.
    virtual void UpdateTickerItem(CStockInfo& stock, bool bNewQuote)
    {
        (void)stock, (void)bNewQuote;
    }
    // A symbol entered (true) or left (false) the alert state.
    virtual void NotifyAlert(bool bRaised) { (void)bRaised; }
    virtual void AppendIntradayHistory(CStockInfo& stock) { (void)stock; }
    virtual void SetModifiedFlag() {}
};

struct QuoteScrapeContext {
    Time64 tNow = 0;     // the frame's current time: error times, the date of a bare time
    int nAlertType = 0;  // the "alert_type" setting; 0 checks no limits
    IQuoteScraperPort* pPort = nullptr;
};

// The status texts the scraper shows.
inline constexpr const char* kTextSymbolNotFound = "Server can not find symbol '%s'";   // 1013
inline constexpr const char* kTextDatabaseError = "Server %s reported database error";  // 523
inline constexpr const char* kTextNoValue = "Unable to get value of symbol '%s'.";      // 1009

// Reads the page for every request symbol in order. bMultiSymbol: the request was a batch.
void ParseQuotePage(const CQuoteServer& server, std::span<CStockInfo* const> symbols,
                    bool bMultiSymbol, const CQuotePage& page, const QuoteScrapeContext& ctx);
void ParseQuotePage(const CQuoteServer& server, std::span<CStockInfo* const> symbols,
                    bool bMultiSymbol, std::span<const std::string> lines,
                    const QuoteScrapeContext& ctx);

// Every field but the price, searched within range (a block of a batch page, or the page).
void ExtractQuoteFields(CStockInfo& stock, const CQuoteServer& server, const CQuotePage& page,
                        LineRange range, const QuoteScrapeContext& ctx);

// Stores a price: direction against the old one, error state cleared, ticker item marked new.
void SetQuotePrice(CStockInfo& stock, double dPrice, const QuoteScrapeContext& ctx);
// After a stored quote: alert check, document modified, intraday history, views.
void FinishQuoteUpdate(CStockInfo& stock, const QuoteScrapeContext& ctx);
// Enters or leaves the alert state by the limits; true when the state changed.
bool CheckAlert(CStockInfo& stock, const QuoteScrapeContext& ctx);

// Where each request symbol's key ("MsK") first stands on a batch page, and the line where its
// block ends: the next line holding another request symbol's key, else the page end. Found in
// one pass over the page, so a batch costs time in proportion to its size.
struct BatchKeyLine {
    bool bFound = false;
    LineMatch at;  // the first occurrence of the key
    std::size_t nBlockEnd = 0;
};
std::vector<BatchKeyLine> FindBatchKeys(const CQuoteServer& server,
                                        std::span<CStockInfo* const> symbols,
                                        const CQuotePage& page);
// The key text of one symbol: cut at "MsKS", '#' replaced by "optR", filled into "MsK".
std::string MakeBatchKey(const CQuoteServer& server, std::string_view symbol);

}  // namespace tickora
