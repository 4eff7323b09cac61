// The scraper's rules that the service pages alone do not pin down: the retry ladder, the
// price label by symbol kind, the down marker, computed values, alerts, and the batch keys.
#include "quotes/QuoteScraper.h"

#include "model/Hints.h"
#include "model/StockInfo.h"
#include "quotes/QuoteServer.h"
#include "quotes/SafeFormat.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace tickora;

namespace {

// Keeps each callback in call order and ignores which stock it was for. A port shared by several
// parses therefore accumulates, and a test that needs the calls of one step alone has to build a
// fresh port for it.
struct CountingPort : IQuoteScraperPort {
    void SetStatusText(std::string_view text) override { status.emplace_back(text); }
    void UpdateSymbolViews(CStockInfo&, std::uint32_t hint) override { hints.push_back(hint); }
    void UpdateTickerItem(CStockInfo&, bool bNew) override { ticker.push_back(bNew); }
    void NotifyAlert(bool raised) override { alerts.push_back(raised); }
    void AppendIntradayHistory(CStockInfo&) override { ++history; }
    void SetModifiedFlag() override { ++modified; }
    std::vector<std::string> status;
    std::vector<std::uint32_t> hints;
    std::vector<bool> ticker, alerts;
    int history = 0, modified = 0;
};

// Starts from the defaults and overrides only the listed keys, so labels such as "Price" or "NAV"
// work in tests that never set them. A refused key is reported by name but does not stop the test.
// The host is fixed because one of the expected status texts contains it.
CQuoteServer Service(std::initializer_list<std::pair<const char*, const char*>> params)
{
    CQuoteServer s;
    s.SetDefaults();
    s.m_strUrl = "quotes.test";
    for (const auto& [k, v] : params)
        EXPECT_TRUE(s.SetParam(k, v)) << k;
    return s;
}

// Runs one single-symbol page, with the batch flag false. The defaults put the clock at 1000 and
// switch alerts off; tests of batch pages call ParseQuotePage themselves.
void Parse(const CQuoteServer& s, CStockInfo& stock, std::vector<std::string> lines,
           CountingPort& port, Time64 now = 1000, int alertType = 0)
{
    CStockInfo* request[] = {&stock};
    ParseQuotePage(s, request, false, lines, QuoteScrapeContext{now, alertType, &port});
}

TEST(QuoteScraper, NoValueRetriesTwiceThenEntersTheErrorState)
{
    const CQuoteServer s = Service({{"nfK", "Unknown symbol"}});
    CStockInfo stock("IBM");
    CountingPort port;
    // The page holds neither a price nor the "Unknown symbol" marker, so each pass is a plain
    // miss. The first two raise the retry count to 1 and 2. The third finds it at 2, leaves it
    // there and sets the error flag with its own time, 1000 + 3 = 1003.
    for (int attempt = 1; attempt <= 3; ++attempt)
        Parse(s, stock, {"<html>Please try later</html>"}, port, 1000 + attempt);
    EXPECT_TRUE(stock.m_bError) << "the third miss";
    EXPECT_EQ(stock.m_nRetryCount, 2);
    EXPECT_EQ(stock.m_tError, 1003);
    // Every miss writes a status text, including the two that are only counted, while the views
    // are told once, at the third.
    ASSERT_EQ(port.status.size(), 3u);
    EXPECT_EQ(port.status[0], "Unable to get value of symbol 'IBM'.");
    EXPECT_EQ(port.hints, std::vector<std::uint32_t>{HINT_SYMBOL_STATE})
        << "only the error state is shown";

    // A later price clears the error but not the count: only a change of service resets it.
    Parse(s, stock, {"Price 12"}, port);
    EXPECT_FALSE(stock.m_bError);
    EXPECT_EQ(stock.m_nRetryCount, 2);
}

TEST(QuoteScraper, ErrorMarkersAreTriedInTheirOrder)
{
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> params;
        bool batch;
        std::vector<std::string> page;
        const char* status;
        bool error;
        const char* why;
    } cases[] = {
        {{{"nfK", "Unknown"}, {"dbeK", "DB down"}},
         false,
         {"DB down", "Unknown"},
         "Server can not find symbol 'IBM'",
         true,
         "a not-found marker wins over the database one"},
        {{{"dbeK", "DB down"}},
         false,
         {"DB down"},
         "Server quotes.test reported database error",
         true,
         "the database marker names the host"},
        {{{"MnfK", "gone %s"}},
         false,
         {"gone IBM"},
         "Unable to get value of symbol 'IBM'.",
         false,
         "batch markers are not looked for on a single page"},
        {{{"MnfK", "gone %s"}, {"MrspT", "1"}, {"MsK", "(%s)"}},
         true,
         {"gone MSFT"},
         "Unable to get value of symbol 'IBM'.",
         false,
         "the batch text names this symbol"},
        {{{"MscK", "no such"}, {"MscO", "2"}, {"MrspT", "1"}, {"MsK", "(%s)"}},
         true,
         {"<td>IBM</td>", "", "NO SUCH symbol"},
         "Server can not find symbol 'IBM'",
         true,
         "the cell, then the marker MscO lines on in any case"},
        {{{"MscK", "no such"}, {"MscO", "1"}, {"MrspT", "1"}, {"MsK", "(%s)"}},
         true,
         {"<td>IBM</td>", "", "no such symbol"},
         "Unable to get value of symbol 'IBM'.",
         false,
         "the marker must stand on that very line"},
    };
    // A new stock for each case starts the retry count at 0; a shared one would carry misses over
    // and reach the error state by counting.
    for (const Case& c : cases) {
        const CQuoteServer s = Service(c.params);
        CStockInfo stock("IBM");
        CStockInfo* request[] = {&stock};
        CountingPort port;
        ParseQuotePage(s, request, c.batch, c.page, QuoteScrapeContext{500, 0, &port});
        // Exactly one text is expected even where the page holds two markers, as in the first
        // case. The assert also guards the index on the next line.
        ASSERT_EQ(port.status.size(), 1u) << c.why;
        EXPECT_EQ(port.status[0], c.status) << c.why;
        EXPECT_EQ(stock.m_bError, c.error) << c.why;
        // The error time is the context's clock, 500 here, and stays 0 after a plain miss.
        EXPECT_EQ(stock.m_tError, c.error ? 500 : 0) << c.why;
        EXPECT_EQ(stock.m_nRetryCount, c.error ? 0 : 1) << c.why;
    }
}

TEST(QuoteScraper, PriceLabelFollowsTheSymbolKind)
{
    // All four labels stand on the page with different prices, so the price that comes out tells
    // which label was used.
    const std::vector<std::string> page = {"Price 10", "NAV 20", "Yield 30", "Index 40"};
    // Only the symbol's text is set on the stock, so it alone decides the kind. An empty label
    // passes the search on: ABCXX reads "Yield" for 30, and with mK empty it falls back to "NAV"
    // for 20.
    struct Case {
        const char* symbol;
        std::initializer_list<std::pair<const char*, const char*>> params;
        double price;
    } cases[] = {
        {"IBM", {{"iK", "Index"}}, 10},
        {"VFINX", {}, 20},            // "NAV" by default
        {"VFINX", {{"nK", ""}}, 10},  // no fund label: the stock label
        {"ABCXX", {}, 30},            // money market before mutual fund
        {"ABCXX", {{"mK", ""}}, 20},  // then the mutual-fund label
        {"^DJI", {{"iK", "Index"}}, 40},
        {"^DJI", {}, 10},  // no index label
    };
    for (const Case& c : cases) {
        const CQuoteServer s = Service(c.params);
        CStockInfo stock(c.symbol);
        CountingPort port;
        Parse(s, stock, page, port);
        EXPECT_EQ(stock.m_dLast, c.price) << c.symbol;
    }
}

TEST(QuoteScraper, DownMarkerNegatesTheChange)
{
    const CQuoteServer s = Service({{"cdK", "<img src=down"}, {"cK", "Chg"}});
    // The value is a whole number and a fraction, 1 1/4 = 1.25, which a double holds exactly, so
    // plain equality works. In the last line a space separates the label from the marker, so the
    // marker does not count and the change stays positive.
    struct Case {
        const char* line;
        double change;
    } cases[] = {
        {"Chg<img src=down.gif> 1 1/4", -1.25},
        {"Chg<img src=up.gif> 1 1/4", 1.25},
        {"Chg <img src=down.gif> 1 1/4", 1.25},  // the marker must start right there
    };
    for (const Case& c : cases) {
        CStockInfo stock("IBM");
        CountingPort port;
        Parse(s, stock, {"Price 50", c.line}, port);
        EXPECT_EQ(stock.m_dChange, c.change) << c.line;
    }
    // With an offset the marker is looked for at the start of the value's line.
    const CQuoteServer offset = Service({{"cdK", "<font color=red>"}, {"cK", "Chg"}, {"cO", "1"}});
    CStockInfo stock("IBM");
    CountingPort port;
    Parse(offset, stock, {"Price 50", "Chg", "<font color=red>2</font>"}, port);
    EXPECT_EQ(stock.m_dChange, -2);
}

TEST(QuoteScraper, ComputedPreviousCloseAndPercentChange)
{
    // Read previous close stays; without it, price - change; % change from them.
    CountingPort port;
    CStockInfo a("IBM");
    // The page's 99 is kept although 110 - 10 would give 100, and the percentage is worked out
    // from it: 10 / 99 is about 10.1 %, not 10 %.
    Parse(Service({{"preK", "Prev"}}), a, {"Price 110", "Change 10", "Prev 99"}, port);
    EXPECT_EQ(a.m_dPrevClose, 99);
    EXPECT_DOUBLE_EQ(a.m_dPercentChange, 10.0 / 99 * 100);

    CStockInfo b("IBM");
    // The label is configured but absent from the page, so the close is computed as 110 - 10 = 100
    // and the change is 10 / 100 = 10 %.
    Parse(Service({{"preK", "Prev"}}), b, {"Price 110", "Change 10"}, port);
    EXPECT_EQ(b.m_dPrevClose, 100);
    EXPECT_DOUBLE_EQ(b.m_dPercentChange, 10);

    // A mutual fund takes price - change unless its own label is found.
    CStockInfo fund("VFINX");
    // The empty nK lets the fund read its price from the "Price" line, as the page has no "NAV".
    // The "Prev 99" line is passed over because preK is not the fund's label, which leaves 110 -
    // 10 = 100.
    Parse(Service({{"preK", "Prev"}, {"nK", ""}}), fund, {"Price 110", "Change 10", "Prev 99"},
          port);
    EXPECT_EQ(fund.m_dPrevClose, 100);
    CStockInfo fund2("VFINX");
    // With prenK set and found, the 98 on the page wins over the computed 100.
    Parse(Service({{"preK", "Prev"}, {"nK", ""}, {"prenK", "FundPrev"}}), fund2,
          {"Price 110", "Change 10", "FundPrev 98"}, port);
    EXPECT_EQ(fund2.m_dPrevClose, 98);

    // A previous close of 0 leaves the % change as it was.
    CStockInfo c("IBM");
    // A value set beforehand shows that the field is left alone, not reset to 0. The close is 10 -
    // 10 = 0, which cannot serve as a divisor.
    c.m_dPercentChange = 3.5;
    Parse(Service({}), c, {"Price 10", "Change 10"}, port);
    EXPECT_EQ(c.m_dPrevClose, 0);
    EXPECT_EQ(c.m_dPercentChange, 3.5);
}

TEST(QuoteScraper, NameAndExchangeAreReadOnlyWhenEmpty)
{
    // The symbol is put into snK to give "(ACME)", and the company name is the text in front of
    // that match. The exchange is the text after its label.
    const CQuoteServer s = Service({{"snK", "(%s)"}, {"snHR", "1"}, {"exK", "Market:"}});
    const std::vector<std::string> page = {"Acme Corp (ACME)", "Market: NYSE", "Price 5"};
    CountingPort port;
    CStockInfo fresh("ACME");
    Parse(s, fresh, page, port);
    EXPECT_EQ(fresh.m_strCompany, "Acme Corp");
    EXPECT_EQ(fresh.m_strExchange, "NYSE");
    CStockInfo named("ACME");
    named.m_strCompany = "Mine";
    named.m_strExchange = "AMEX";
    Parse(s, named, page, port);
    EXPECT_EQ(named.m_strCompany, "Mine");
    EXPECT_EQ(named.m_strExchange, "AMEX");
    // A symbol holding a '%' is filled in as text, never read as a format.
    CStockInfo odd("%s%n");
    // The symbol goes into "(%s)" once, giving the literal text "(%s%n)". Using that result as a
    // format again would ask for arguments that do not exist, and %n would write through one of
    // them.
    Parse(s, odd, {"Odd Inc (%s%n)", "Price 1"}, port);
    EXPECT_EQ(odd.m_strCompany, "Odd Inc");
}

TEST(QuoteScraper, PriceDirectionAndTheHooksAfterAQuote)
{
    const CQuoteServer s = Service({});
    CStockInfo stock("IBM");
    stock.m_dLast = 10;
    // The steps share one stock and depend on their order, since each price is compared with the
    // one before: 10 to 12 is up, 12 to 11 is down, 11 to 11 is no move.
    struct Step {
        const char* page;
        int tick;
    } steps[] = {{"Price 12", 1}, {"Price 11", -1}, {"Price 11", 0}};
    CountingPort port;
    for (const Step& step : steps) {
        // Set again before each step so that every quote has to clear it, not just the first.
        stock.m_bError = true;
        Parse(s, stock, {step.page}, port);
        EXPECT_EQ(stock.m_nTick, step.tick) << step.page;
        EXPECT_FALSE(stock.m_bError);
    }
    // The hooks run once per quote, also for the third one, whose price did not change.
    EXPECT_EQ(port.history, 3);
    EXPECT_EQ(port.modified, 3);
    EXPECT_EQ(port.ticker, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(port.hints, (std::vector<std::uint32_t>(3, HINT_SYMBOL_ALL)));
}

TEST(QuoteScraper, AlertsFollowTheLimitsWhenSwitchedOn)
{
    const CQuoteServer s = Service({});
    // The steps run in order on one stock, so the alert state carries over. Both limits are
    // inclusive: 105 reaches the high one and 90 the low one. A notification is expected only when
    // the state flips, so 106 after 105 gives none and 95 gives a single false.
    struct Step {
        const char* page;
        int alertType;
        bool inAlert;
        std::vector<bool> notified;
    } steps[] = {
        {"Price 105", 0, false, {}},      // alerts off: limits not checked
        {"Price 105", 1, true, {true}},   // reaches the high limit
        {"Price 106", 1, true, {}},       // still in alert: nothing new
        {"Price 95", 1, false, {false}},  // back inside
        {"Price 90", 1, true, {true}},    // at the low limit
        {"Price 0", 1, true, {}},         // a zero price is not checked
    };
    CStockInfo stock("IBM");
    stock.m_dAlertHigh = 105;
    stock.m_dAlertLow = 90;
    for (const Step& step : steps) {
        // The port is new for each step so that its list holds this step's notifications only,
        // while the stock keeps its state.
        CountingPort port;
        Parse(s, stock, {step.page}, port, 1000, step.alertType);
        EXPECT_EQ(stock.m_bAlert, step.inAlert) << step.page;
        EXPECT_EQ(port.alerts, step.notified) << step.page;
    }
    // A limit of 0 is off.
    CStockInfo off("X");
    off.m_dLast = 1;
    CountingPort port;
    // Both limits are still 0 here. If 0 counted as a high limit, a last price of 1 would be above
    // it and raise the alert.
    EXPECT_FALSE(CheckAlert(off, QuoteScrapeContext{0, 1, &port}));
    EXPECT_FALSE(off.m_bAlert);
}

TEST(QuoteScraper, BatchOnAServiceWithoutAPageKindReadsNothing)
{
    const CQuoteServer s = Service({{"MsK", "(%s)"}, {"nfK", "no such"}});  // "MrspT" stays -1
    CStockInfo stock("IBM");
    CStockInfo* request[] = {&stock};
    CountingPort port;
    ParseQuotePage(s, request, true, std::vector<std::string>{"(IBM)", "Price 5", "no such thing"},
                   QuoteScrapeContext{7, 0, &port});
    // The key and the price line are both on the page, yet the price stays unread because the
    // batch flag is set and the service has no page kind. The not-found marker is still matched
    // and sets the error.
    EXPECT_EQ(stock.m_dLast, 0);
    EXPECT_TRUE(stock.m_bError) << "the markers still apply";
}

// The reference: each key searched from the head, each block up to the next line that holds
// another symbol's key.
std::vector<BatchKeyLine> NaiveKeys(const CQuoteServer& s, const std::vector<CStockInfo*>& symbols,
                                    const CQuotePage& page)
{
    // Entry i belongs to symbols[i], so a symbol requested twice gets two equal entries.
    std::vector<BatchKeyLine> out(symbols.size());
    for (size_t i = 0; i < symbols.size(); ++i) {
        const std::string key = MakeBatchKey(s, symbols[i]->m_strSymbol);
        const auto m = page.FindLine({}, key, true);
        if (!m)
            continue;
        out[i].bFound = true;
        out[i].at = *m;
        // The block end is exclusive. The line count means the block runs to the end of the page,
        // and the loop below also reads it as "no end found yet".
        out[i].nBlockEnd = page.GetLineCount();
        // The scan starts after the key's own line, so another key on that same line does not end
        // the block. For A and B on the lines "(A)", "x", "(B)", A's block ends at 2 and B's at 3.
        for (size_t line = m->line + 1;
             line < page.GetLineCount() && out[i].nBlockEnd == page.GetLineCount(); ++line) {
            for (CStockInfo* other : symbols) {
                const std::string otherKey = MakeBatchKey(s, other->m_strSymbol);
                // Keys are compared, not symbols, because two symbols can give the same key, and a
                // block must not be ended by its own key.
                if (otherKey != key && page.FindLine({line, line + 1}, otherKey, true)) {
                    out[i].nBlockEnd = line;
                    break;
                }
            }
        }
    }
    return out;
}

TEST(BatchKeys, OnePassFindsWhatASearchPerKeyFinds)
{
    // The seed is fixed and the numbers are taken with % instead of a library distribution, so a
    // failure repeats with the same data everywhere.
    std::mt19937 rng(20240601);
    const char* formats[] = {":%s)", "(%s)",   "%s)",      "TICKER=%s\"",
                             "%s",   "[%s]%s", "100%%:%s", "%d%s"};
    // Many of these contain one another, so with the bare "%s" format the key of "A" is also found
    // inside "AB" and "ABC". "A*B" is cut to "A" and "AB*" to "AB", which gives different symbols
    // equal keys.
    const char* pool[] = {"A", "AB", "ABC", "B", "BA", "IBM", "IB", "M", "#X", "A*B", "AB*"};
    for (const char* format : formats) {
        const CQuoteServer s =
            Service({{"MsK", format}, {"MsKS", "*"}, {"optR", "."}, {"MrspT", "1"}});
        for (int round = 0; round < 200; ++round) {
            // Owns the stocks for the round; the vector below holds only plain pointers to them.
            std::vector<std::unique_ptr<CStockInfo>> owned;
            std::vector<CStockInfo*> symbols;
            // One to four symbols are drawn with repetition, so duplicates in a request are
            // covered too.
            for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) {
                owned.push_back(std::make_unique<CStockInfo>(pool[rng() % std::size(pool)]));
                symbols.push_back(owned.back().get());
            }
            std::vector<std::string> lines;
            // Zero to eleven lines of zero to three pieces each, so empty pages and empty lines
            // occur.
            for (int n = static_cast<int>(rng() % 12); n > 0; --n) {
                std::string line;
                for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
                    // About half the pieces are whole keys from the entire pool, including symbols
                    // that were not requested and whose keys should end no block. The rest are
                    // single characters that also occur in the formats, which makes near misses.
                    if (rng() % 2)
                        line += MakeBatchKey(s, pool[rng() % std::size(pool)]);
                    else
                        line += "x(:)\"=[]%"[rng() % 9];
                }
                lines.push_back(line);
            }
            const CQuotePage page(lines);
            const auto fast = FindBatchKeys(s, symbols, page);
            const auto slow = NaiveKeys(s, symbols, page);
            for (size_t i = 0; i < symbols.size(); ++i) {
                SCOPED_TRACE(std::string(format) + " " + symbols[i]->m_strSymbol);
                // The position and block end are compared only for keys that were found; for the
                // others this flag is all that counts.
                ASSERT_EQ(fast[i].bFound, slow[i].bFound);
                if (!fast[i].bFound)
                    continue;
                EXPECT_EQ(fast[i].at.line, slow[i].at.line);
                EXPECT_EQ(fast[i].at.pos, slow[i].at.pos);
                EXPECT_EQ(fast[i].nBlockEnd, slow[i].nBlockEnd);
            }
        }
    }
}

TEST(BatchKeys, KeyTextCutsAtTheSeparatorAndReplacesTheHash)
{
    // MsKS gives the character at which a symbol is cut, and optR the one that replaces a leading
    // '#'. For "#*X" the cut leaves "#", which then becomes ".", while a symbol that is just "#"
    // keeps it.
    const CQuoteServer s = Service({{"MsK", "(%s)"}, {"MsKS", "*"}, {"optR", "."}});
    EXPECT_EQ(MakeBatchKey(s, "VOD.L*"), "(VOD.L)");
    EXPECT_EQ(MakeBatchKey(s, "*AB"), "(*AB)") << "a separator in the first place does not cut";
    EXPECT_EQ(MakeBatchKey(s, "#ABC"), "(.ABC)");
    EXPECT_EQ(MakeBatchKey(s, "#"), "(#)");
    EXPECT_EQ(MakeBatchKey(s, "#*X"), "(.)") << "a symbol of 2+ characters, even when cut to one";
    EXPECT_EQ(MakeBatchKey(Service({{"MsK", "%s%s"}}), "X"), "X%s") << "one symbol, one place";
}

}  // namespace
