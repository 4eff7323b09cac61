// Every built-in service reads its own page. Each fixture is a page as that service's server
// sends it (its own line ends, split as the quote client splits it), and the expected values
// are what a reader of the service's description finds on that page.
#include "model/Hints.h"
#include "model/StockInfo.h"
#include "model/TimeUtil.h"
#include "quotes/QuoteScraper.h"
#include "quotes/QuoteServerList.h"
#include "quotes/UpdateHttpText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using namespace tickora;

namespace {

// Stored pages are parsed against the built-in service descriptions, and each resulting symbol is
// compared field by field with a table of expected values. For each table entry the test takes the
// service by id, splits the page by that service's setting, creates the symbols with a fixed queue
// time and parses the page once for all of them. A recording port stands in for the user
// interface, so status texts, view updates, ticker updates and history lines can be checked
// afterwards. Fixed times keep the results independent of the day the tests run.
enum class Outcome {
    Quoted,
    NotFound,
    DbError,
    NoValue
};

// Rows name just the fields their page supplies. The rest stay zero or empty and are compared too,
// so a row also states what must not be read: the $INDU row expects a bid of 0 even though a
// number might be picked up nearby. For an outcome other than Quoted the values are not used.
struct Expected {
    Outcome outcome = Outcome::Quoted;
    double last = 0, change = 0, pct = 0, volume = 0, open = 0, openInterest = 0, prev = 0;
    double bid = 0, ask = 0, high = 0, low = 0, high52 = 0, low52 = 0;
    double pe = 0, eps = 0, div = 0, yield = 0;
    int bidSize = 0, askSize = 0, tradeSize = 0;
    const char* company = "";
    const char* exchange = "";
    const char* lastTrade = "";  // local "YYYY-MM-DD HH:MM"; empty: none
};

// The symbol is written as the user would enter it, marks included: "VOD.L*" keeps its star here
// although the page is searched for "(VOD.L)".
struct SymbolCase {
    const char* symbol;
    Expected expected;
};

// With batch set, one page answers for several symbols, and their order here is the order of the
// request. Batch rows place a symbol with missing fields before one that has them, as with CSCO
// before KO, so a search running past its own block would show up as a wrong value.
struct PageCase {
    const char* fixture;
    int serviceId;
    bool batch;
    std::vector<SymbolCase> symbols;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of PageCase.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.fixture;
}

// Binary mode keeps the line ends as stored, which matters because splitting them is part of what
// is tested. A file that can't be opened is reported as a failure and yields an empty string;
// EXPECT is used because ASSERT needs a function returning void.
std::string ReadFixture(const std::string& name)
{
    const auto path =
        std::filesystem::path(TICKORA_SOURCE_DIR) / "tests" / "quotes" / "fixtures" / name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each callback is stored in call order for later searching. Symbols are kept as pointers and
// compared by identity, so the CStockInfo objects must live until the checks are done.
struct RecordingPort : IQuoteScraperPort {
    // The text is copied into a string, since the view may point to a buffer that ends with the
    // call.
    void SetStatusText(std::string_view text) override { status.emplace_back(text); }
    void UpdateSymbolViews(CStockInfo& s, std::uint32_t hint) override
    {
        views.emplace_back(&s, hint);
    }
    void UpdateTickerItem(CStockInfo& s, bool bNew) override { ticker.emplace_back(&s, bNew); }
    void NotifyAlert(bool raised) override { alerts.push_back(raised); }
    void AppendIntradayHistory(CStockInfo& s) override { history.push_back(&s); }
    void SetModifiedFlag() override { ++modified; }

    std::vector<std::string> status;
    std::vector<std::pair<CStockInfo*, std::uint32_t>> views;
    std::vector<std::pair<CStockInfo*, bool>> ticker;
    std::vector<bool> alerts;
    std::vector<CStockInfo*> history;
    int modified = 0;
};

// Pages that give a time without a date need a "today". A fixed one makes the expected trade times
// the same on each run.
const Time64 kNow = MakeLocalDateTime(1998, 3, 10, 14, 30);
// The 40 seconds make the queue time differ from the current time; were they equal, the check of
// m_tLastUpdate could not tell which one was stored.
const Time64 kQueued = kNow - 40;

// Zero means no trade time and becomes an empty text, matching the default of lastTrade. Seconds
// are left out of the comparison.
std::string TradeText(Time64 t)
{
    return t == 0 ? "" : FormatLocalTime(t, "%Y-%m-%d %H:%M");
}

// The names go into the failure trace. The return behind the switch covers a value outside the
// enumeration.
const char* OutcomeName(Outcome o)
{
    switch (o) {
    case Outcome::Quoted:
        return "quoted";
    case Outcome::NotFound:
        return "not found";
    case Outcome::DbError:
        return "database error";
    case Outcome::NoValue:
        return "no value";
    }
    return "";
}

// No shared state is kept here: list, symbols and port are created in the test body, so one page
// can't influence another.
class QuotePageFixture : public testing::TestWithParam<PageCase> {};

// Runs once for each PageCase in the table below. Parsing comes first for the whole page, then the
// checks go symbol by symbol, and a symbol that expects a failure leaves the loop body early.
TEST_P(QuotePageFixture, ReadsWhatTheServiceDescriptionPromises)
{
    const PageCase& c = GetParam();
    CQuoteServerList list;
    list.AddBuiltinServers();
    // Looked up by id rather than by position, so the order of the built-in list does not matter.
    // The result is dereferenced at once: a table row must use an id that AddBuiltinServers()
    // provides.
    const CQuoteServer& server = *list.GetServerById(c.serviceId);
    // The service's own m_nRsp selects the way of splitting. Line offsets in the descriptions
    // count the lines made here, so a different split would shift the values they point to.
    const std::vector<std::string> lines =
        SplitQuoteResponseLines(ReadFixture(c.fixture), server.m_nRsp != 0);

    // The unique_ptr elements keep each symbol at a fixed address while the vector grows; request
    // and the recording port hold plain pointers to them.
    std::vector<std::unique_ptr<CStockInfo>> stocks;
    std::vector<CStockInfo*> request;
    for (const SymbolCase& s : c.symbols) {
        stocks.push_back(std::make_unique<CStockInfo>(s.symbol));
        // Must be set before parsing, because a successful quote takes its update time from it.
        stocks.back()->m_tQueued = kQueued;
        request.push_back(stocks.back().get());
    }
    RecordingPort port;
    // One call handles the whole page, even for a batch, and the symbols are updated through the
    // pointers in request.
    ParseQuotePage(server, request, c.batch, lines, QuoteScrapeContext{kNow, 0, &port});

    // The same index serves the table row and the symbol, as both were filled in the same order
    // above.
    for (size_t i = 0; i < c.symbols.size(); ++i) {
        const Expected& e = c.symbols[i].expected;
        const CStockInfo& s = *stocks[i];
        // Names page, symbol and expected outcome in each failure message of this pass; one batch
        // test covers several symbols.
        SCOPED_TRACE(std::string(c.fixture) + " " + c.symbols[i].symbol + " (" +
                     OutcomeName(e.outcome) + ")");
        // The tolerance grows with the expected value: 1e-9 around zero, about 0.018 for a volume
        // of 18274100. It absorbs rounding in computed values but still separates neighbouring
        // prices.
        const auto near = [](double actual, double expected, const char* what) {
            EXPECT_NEAR(actual, expected, 1e-9 * (1 + std::abs(expected))) << what;
        };
        if (e.outcome != Outcome::Quoted) {
            // A symbol that was not quoted must keep its untouched price and update time, so a
            // partly read page can't pass as a quote.
            EXPECT_EQ(s.m_dLast, 0);
            EXPECT_EQ(s.m_tLastUpdate, 0);
            // The error mark separates two kinds of failure: an unknown symbol or a server error
            // sets it and counts no retry, while a missing value leaves it clear and counts one.
            EXPECT_EQ(s.m_bError, e.outcome != Outcome::NoValue);
            EXPECT_EQ(s.m_nRetryCount, e.outcome == Outcome::NoValue ? 1 : 0);
            const std::string expectedText =
                e.outcome == Outcome::NotFound
                    ? "Server can not find symbol '" + s.m_strSymbol + "'"
                : e.outcome == Outcome::DbError
                    ? "Server " + server.m_strUrl + " reported database error"
                    : "Unable to get value of symbol '" + s.m_strSymbol + "'.";
            // The expected text has to be among the status lines; others may stand before or after
            // it.
            EXPECT_NE(std::find(port.status.begin(), port.status.end(), expectedText),
                      port.status.end())
                << expectedText;
            // The remaining checks describe a complete quote and would fail for this symbol.
            continue;
        }
        // Fields missing from the page are expected to be 0, so these lines also catch values
        // taken from a neighbouring label or from the next symbol's block.
        near(s.m_dLast, e.last, "price");
        near(s.m_dChange, e.change, "change");
        // Where the page prints a percentage, the row holds that rounded figure, such as -1.07 for
        // IBM. Where it has to be computed, the row holds the formula: -1.125 / 105.375 * 100 is
        // about -1.0676. The tolerance tells the two apart.
        near(s.m_dPercentChange, e.pct, "% change");
        near(s.m_dVolume, e.volume, "volume");
        near(s.m_dOpen, e.open, "open");
        near(s.m_dOpenInterest, e.openInterest, "open interest");
        // The previous close fits price minus change, 54.5 - 2.25 = 52.25 for CSCO. Rows for pages
        // without that field, such as the fund's, spell out the subtraction.
        near(s.m_dPrevClose, e.prev, "previous close");
        near(s.m_dBid, e.bid, "bid");
        near(s.m_dAsk, e.ask, "ask");
        near(s.m_dHigh, e.high, "day high");
        near(s.m_dLow, e.low, "day low");
        near(s.m_d52WeekHigh, e.high52, "52-week high");
        near(s.m_d52WeekLow, e.low52, "52-week low");
        near(s.m_dPERatio, e.pe, "P/E");
        near(s.m_dEPS, e.eps, "EPS");
        near(s.m_dDividend, e.div, "dividend");
        // A quarterly dividend counts four times: 0.25 * 4 / 104.25 * 100 is about 0.96. A yearly
        // one counts once: 2.00 / 71.75 * 100 is about 2.79. A yield printed on the page is kept
        // as printed.
        near(s.m_dYield, e.yield, "yield");
        EXPECT_EQ(s.m_nBidSize, e.bidSize);
        EXPECT_EQ(s.m_nAskSize, e.askSize);
        EXPECT_EQ(s.m_nLastTradeSize, e.tradeSize);
        // One side is a std::string, so the characters are compared and not the addresses.
        EXPECT_EQ(s.m_strCompany, e.company);
        EXPECT_EQ(s.m_strExchange, e.exchange);
        EXPECT_EQ(TradeText(s.m_tLastTrade), e.lastTrade);
        // Stored as of the moment it was queued, not when the answer came.
        EXPECT_EQ(s.m_tLastUpdate, kQueued);
        EXPECT_FALSE(s.m_bError);
        // Expected for gains and losses alike, IBM's -1.125 included, so for a first quote it does
        // not follow the sign of the day's change.
        EXPECT_EQ(s.m_nTick, 1);
        const CStockInfo* p = &s;
        // Exactly one, not at least one: a second call for the same answer would record the same
        // quote twice.
        EXPECT_EQ(std::count(port.history.begin(), port.history.end(), p), 1)
            << "one intraday history line";
        // The cast gives the pair the element type of the recorded vector so that the two can be
        // compared; the symbol is not changed through it.
        EXPECT_NE(std::find(port.ticker.begin(), port.ticker.end(),
                            std::make_pair(const_cast<CStockInfo*>(p), true)),
                  port.ticker.end());
        // The hint is part of the match: an update of the same symbol with another hint does not
        // satisfy this check. The conversion gives it the type the port records.
        EXPECT_NE(
            std::find(port.views.begin(), port.views.end(),
                      std::make_pair(const_cast<CStockInfo*>(p), std::uint32_t(HINT_SYMBOL_ALL))),
            port.views.end());
    }
}

// The fixture name up to its first dot becomes the test's name, since GoogleTest accepts just
// letters, digits and underscores there: "yahoo_batch.html" gives "yahoo_batch". Names must be
// unique within the suite, so two fixtures may not differ in their extension alone, and a fixture
// can't be listed twice.
std::string PageName(const testing::TestParamInfo<PageCase>& info)
{
    std::string name = info.param.fixture;
    name = name.substr(0, name.find('.'));
    return name;
}

// A short name for the table's most frequent failure. Such rows need no values, because the test
// stops after the error mark, the retry count and the status text.
constexpr Outcome kNotFound = Outcome::NotFound;

// clang-format off
INSTANTIATE_TEST_SUITE_P(BuiltinServices, QuotePageFixture, testing::Values(
    // 0: one value line under each label; the quarterly dividend gives the yield the page lacks.
    PageCase{"pcquote_delayed.html", 0, false, {{"IBM", {.last = 104.25, .change = -1.125, .pct = -1.07,
        .volume = 3456700, .open = 105.375, .prev = 105.375, .bid = 104.125, .ask = 104.375, .high = 105.5,
        .low = 103.875, .high52 = 113.5, .low52 = 47.8125, .pe = 17.3, .eps = 6.01, .div = 0.25,
        .yield = 0.25 * 4 / 104.25 * 100, .bidSize = 10, .askSize = 5, .tradeSize = 1200,
        .company = "International Business Machines", .exchange = "NYSE", .lastTrade = "1998-03-10 16:01"}}}},
    // 0, rows: values at fixed offsets from each symbol's link; previous close and % computed.
    PageCase{"pcquote_delayed_batch.html", 0, true, {
        {"IBM", {.last = 104.25, .change = -1.125, .pct = -1.125 / 105.375 * 100, .volume = 3456700,
            .open = 105.375, .prev = 105.375, .bid = 104.125, .ask = 104.375, .high = 105.5, .low = 103.875,
            .bidSize = 10, .askSize = 5, .company = "International Business Machines",
            .lastTrade = "1998-03-10 16:01"}},
        {"MSFT", {.last = 85.0625, .change = 1.3125, .pct = 1.3125 / 83.75 * 100, .volume = 12345600,
            .open = 83.75, .prev = 83.75, .bid = 85, .ask = 85.125, .high = 85.75, .low = 83.5,
            .bidSize = 20, .askSize = 30, .company = "Microsoft Corp", .lastTrade = "1998-03-10 16:00"}},
        {"XYZQ", {.outcome = kNotFound}}}},
    // 0, an index: the "Current" label, and never bid, ask, sizes, P/E or dividend.
    PageCase{"pcquote_delayed_index.html", 0, false, {{"$INDU", {.last = 8643.12, .change = 74.98,
        .pct = 0.88, .open = 8568.14, .prev = 8568.14, .high = 8661.30, .low = 8549.25,
        .company = "Dow Jones Industrial Average"}}}},
    PageCase{"pcquote_delayed_badsymbol.html", 0, false, {{"XYZQ", {.outcome = kNotFound}}}},
    PageCase{"pcquote_delayed_dberror.html", 0, false, {{"IBM", {.outcome = Outcome::DbError}}}},
    // 1: values two lines under the labels, the time four lines above "Symbol:".
    PageCase{"stockcenter.html", 1, false, {{"MSFT", {.last = 85.0625, .change = 1.3125,
        .pct = 1.3125 / 83.75 * 100, .volume = 12345600, .prev = 83.75, .bid = 85, .ask = 85.125,
        .high = 85.75, .low = 83.5, .high52 = 98.375, .low52 = 51.5, .pe = 52.3, .exchange = "NASDAQ",
        .lastTrade = "1998-03-10 16:01"}}}},
    // 2: volume in thousands; name and market above the price line.
    PageCase{"secapl.html", 2, false, {{"GM", {.last = 71.75, .change = -0.5, .pct = -0.69, .volume = 2873000,
        .open = 72, .prev = 72.25, .bid = 71.625, .ask = 71.875, .high = 72.625, .low = 71.25,
        .high52 = 76.25, .low52 = 46.75, .pe = 8.3, .eps = 8.62, .div = 2.00, .yield = 2.00 / 71.75 * 100,
        .company = "General Motors Corp", .exchange = "NYSE", .lastTrade = "1998-03-10 16:02"}}}},
    PageCase{"secapl_badsymbol.html", 2, false, {{"XYZQ", {.outcome = kNotFound}}}},
    // 3: name, trade size and market at negative offsets from their labels.
    PageCase{"cnnfn.html", 3, false, {{"INTC", {.last = 71.3125, .change = 1.1875,
        .pct = 1.1875 / 70.125 * 100, .volume = 18274100, .open = 70.125, .prev = 70.125, .bid = 71.25,
        .ask = 71.375, .high = 71.5, .low = 69.875, .high52 = 102, .low52 = 62.4375, .pe = 23.4, .eps = 3.05,
        .div = 0.03, .yield = 0.03 * 4 / 71.3125 * 100, .tradeSize = 500, .company = "Intel Corporation",
        .exchange = "NASDAQ", .lastTrade = "1998-03-10 16:00"}}}},
    // 3, blocks: CSCO's block has no P/E and no dividend; KO's, after it, has both.
    PageCase{"cnnfn_batch.html", 3, true, {
        {"INTC", {.last = 71.3125, .change = 1.1875, .pct = 1.1875 / 70.125 * 100, .volume = 18274100,
            .open = 70.125, .prev = 70.125, .bid = 71.25, .ask = 71.375, .high = 71.5, .low = 69.875,
            .high52 = 102, .low52 = 62.4375, .pe = 23.4, .eps = 3.05, .div = 0.03,
            .yield = 0.03 * 4 / 71.3125 * 100, .tradeSize = 500, .company = "Intel Corp",
            .exchange = "NASDAQ", .lastTrade = "1998-03-10 16:00"}},
        {"CSCO", {.last = 54.5, .change = 2.25, .pct = 2.25 / 52.25 * 100, .volume = 14567800, .open = 52.5,
            .prev = 52.25, .bid = 54.4375, .ask = 54.5625, .high = 55, .low = 52.375, .high52 = 55.125,
            .low52 = 24.5, .eps = 0.70, .tradeSize = 1000, .company = "Cisco Systems Inc",
            .exchange = "NASDAQ", .lastTrade = "1998-03-10 15:59"}},
        {"KO", {.last = 68.375, .change = 0.75, .pct = 0.75 / 67.625 * 100, .volume = 2041300,
            .open = 67.625, .prev = 67.625, .bid = 68.25, .ask = 68.5, .high = 68.875, .low = 67.5,
            .high52 = 72.625, .low52 = 50, .pe = 41.2, .eps = 1.64, .div = 0.15,
            .yield = 0.15 * 4 / 68.375 * 100, .tradeSize = 200, .company = "Coca-Cola Co",
            .exchange = "NYSE", .lastTrade = "1998-03-10 16:01"}},
        {"ZZZZ", {.outcome = kNotFound}}}},
    PageCase{"cnnfn_busy.html", 3, false, {{"INTC", {.outcome = Outcome::DbError}}}},
    // 4: the real-time service reads like the delayed one; a loss keeps its sign.
    PageCase{"pcquote_realtime.html", 4, false, {{"AAPL", {.last = 27.75, .change = 0.625, .pct = 2.30,
        .volume = 4012300, .open = 27.125, .prev = 27.125, .bid = 27.6875, .ask = 27.8125, .high = 28,
        .low = 27, .high52 = 43.75, .low52 = 12.75, .eps = -8.29, .bidSize = 25, .askSize = 40,
        .tradeSize = 500, .company = "Apple Computer Inc", .exchange = "NASDAQ",
        .lastTrade = "1998-03-10 15:58"}}}},
    PageCase{"pcquote_realtime_batch.html", 4, true, {
        {"AAPL", {.last = 27.75, .change = 0.625, .pct = 0.625 / 27.125 * 100, .volume = 4012300,
            .open = 27.125, .prev = 27.125, .bid = 27.6875, .ask = 27.8125, .high = 28, .low = 27,
            .bidSize = 25, .askSize = 40, .company = "Apple Computer Inc", .lastTrade = "1998-03-10 15:58"}},
        {"$INDU", {.last = 8643.12, .change = 74.98, .pct = 74.98 / (8643.12 - 74.98) * 100,
            .open = 8568.14, .prev = 8643.12 - 74.98, .high = 8661.30, .low = 8549.25,
            .company = "Dow Jones Industrial Average", .lastTrade = "1998-03-10 16:05"}}}},
    // 5: "Open" is found before "Open Interest"; a four-digit year.
    PageCase{"lombard.html", 5, false, {{"KO", {.last = 68.375, .change = 0.75, .pct = 1.11,
        .volume = 2041300, .open = 67.625, .prev = 67.625, .bid = 68.25, .ask = 68.5, .high = 68.875,
        .low = 67.5, .high52 = 72.625, .low52 = 50, .pe = 41.2, .bidSize = 20, .askSize = 15,
        .tradeSize = 300, .company = "Coca-Cola Co", .exchange = "NYSE", .lastTrade = "1998-03-10 15:59"}}}},
    PageCase{"lombard_badsymbol.html", 5, false, {{"XYZQ", {.outcome = kNotFound}}}},
    // 6: every table cell becomes a line, so the values stand at cell offsets.
    PageCase{"quotecom.html", 6, false, {{"DELL", {.last = 86.9375, .change = 0.625,
        .pct = 0.625 / 86.3125 * 100, .volume = 9876500, .open = 86.25, .prev = 86.3125, .bid = 86.875,
        .ask = 87, .high = 87.375, .low = 85.5, .high52 = 98.375, .low52 = 31.25, .pe = 47.7, .eps = 1.82,
        .div = 0.08, .yield = 0.08 * 4 / 86.9375 * 100, .company = "Dell Computer Corp",
        .exchange = "NASDAQ", .lastTrade = "1998-03-10 16:00"}}}},
    PageCase{"quotecom_badsymbol.html", 6, false, {{"XYZQ", {.outcome = kNotFound}}}},
    // 7: the change is read without thousands, so the comma before the percentage ends it.
    PageCase{"networth.html", 7, false, {{"F", {.last = 37.5, .change = -0.25, .pct = -0.25 / 37.75 * 100,
        .volume = 1234500, .open = 37.875, .prev = 37.75, .bid = 37.375, .ask = 37.625, .high = 38.125,
        .low = 37.25, .high52 = 45.75, .low52 = 30, .pe = 9.2, .div = 1.60, .yield = 1.60 / 37.5 * 100,
        .company = "Ford Motor Co", .exchange = "NYSE", .lastTrade = "1998-03-10 15:59"}}}},
    PageCase{"networth_badsymbol.html", 7, false, {{"XYZQ", {.outcome = kNotFound}}}},
    // 8: the price after the time and the next '>', % change after '(', ranges low - high.
    PageCase{"yahoo.html", 8, false, {{"IBM", {.last = 104.25, .change = -1.125, .pct = -1.07,
        .volume = 3456700, .open = 105.375, .prev = 105.375, .bid = 104.125, .ask = 104.375, .high = 105.5,
        .low = 103.875, .high52 = 113.5, .low52 = 47.8125, .pe = 17.35, .eps = 6.01, .div = 1.00,
        .yield = 0.96, .company = "International Business Machines", .exchange = "NYSE",
        .lastTrade = "1998-03-10 16:01"}}}},
    // 8, a mutual fund: its own label and no stock fields, whatever the page shows.
    PageCase{"yahoo_fund.html", 8, false, {{"VFINX", {.last = 89.33, .change = 0.42, .pct = 0.47,
        .prev = 89.33 - 0.42, .company = "Vanguard Index 500", .exchange = "Fund"}}}},
    PageCase{"yahoo_nosuchsymbol.html", 8, false, {{"XYZQ", {.outcome = kNotFound}}}},
    PageCase{"yahoo_seeticker.html", 8, false, {{"XYZQ", {.outcome = kNotFound}}}},
    // 8, blocks: MSFT's block lacks P/E, dividend and yield, which GE's block after it has;
    // XYZQ is marked by its lookup link, QQQQ by the cell and the line below it.
    PageCase{"yahoo_batch.html", 8, true, {
        {"IBM", {.last = 104.25, .change = -1.125, .pct = -1.07, .volume = 3456700, .open = 105.375,
            .prev = 105.375, .bid = 104.125, .ask = 104.375, .high = 105.5, .low = 103.875, .high52 = 113.5,
            .low52 = 47.8125, .pe = 17.35, .eps = 6.01, .div = 1.00, .yield = 0.96,
            .company = "International Business Machines", .exchange = "NYSE",
            .lastTrade = "1998-03-10 16:01"}},
        {"XYZQ", {.outcome = kNotFound}},
        {"MSFT", {.last = 85.0625, .change = 1.3125, .pct = 1.57, .volume = 12345600, .open = 83.75,
            .prev = 83.75, .bid = 85, .ask = 85.125, .high = 85.75, .low = 83.5, .high52 = 98.375,
            .low52 = 51.5, .eps = 1.70, .company = "Microsoft Corp", .exchange = "NASDAQ",
            .lastTrade = "1998-03-10 16:00"}},
        {"QQQQ", {.outcome = kNotFound}},
        {"GE", {.last = 63.125, .change = -0.375, .pct = -0.59, .volume = 3210000, .open = 63.5,
            .prev = 63.5, .bid = 63, .ask = 63.25, .high = 63.75, .low = 62.875, .high52 = 68.5, .low52 = 45,
            .pe = 22.2, .eps = 2.84, .div = 1.32, .yield = 2.09, .company = "General Electric Co",
            .exchange = "NYSE", .lastTrade = "1998-03-10 15:59"}}}},
    // 9: the 52-week values follow a date and "&nbsp;".
    PageCase{"etrade.html", 9, false, {{"CSCO", {.last = 54.5, .change = 2.25, .pct = 2.25 / 52.25 * 100,
        .volume = 14567800, .open = 52.5, .prev = 52.25, .bid = 54.4375, .ask = 54.5625, .high = 55,
        .low = 52.375, .high52 = 55.125, .low52 = 24.5, .pe = 78.4, .eps = 0.70,
        .company = "Cisco Systems Inc", .exchange = "NASDAQ"}}}},
    // 10: six headers to a row, values six lines on; prices with thousands separators.
    PageCase{"swissquote.html", 10, false, {{"NESN", {.last = 2345, .change = 15, .pct = 15.0 / 2330 * 100,
        .volume = 45678, .open = 2330, .prev = 2330, .bid = 2344, .ask = 2346, .high = 2350, .low = 2325,
        .high52 = 2410, .low52 = 1800, .div = 32.50, .yield = 32.50 / 2345 * 100, .bidSize = 100,
        .askSize = 50, .company = "Nestle N", .exchange = "SWX", .lastTrade = "1998-03-10 17:15"}}}},
    // 11: dates are written day first: 10/03/98 is the 10th of March.
    PageCase{"yahoo_uk.html", 11, false, {{"BARC.L", {.last = 1712, .change = -12, .pct = -0.70,
        .volume = 5123456, .open = 1720, .prev = 1724, .bid = 1711, .ask = 1713, .high = 1730, .low = 1705,
        .high52 = 1890, .low52 = 1120, .pe = 14.2, .eps = 120.3, .div = 37.5, .yield = 2.19,
        .company = "BARCLAYS", .exchange = "London", .lastTrade = "1998-03-10 16:35"}}}},
    // 11, blocks: "VOD.L*" is looked for as "(VOD.L)"; the index gets no bid or ask.
    PageCase{"yahoo_uk_batch.html", 11, true, {
        {"BARC.L", {.last = 1712, .change = -12, .pct = -0.70, .volume = 5123456, .open = 1720, .prev = 1724,
            .bid = 1711, .ask = 1713, .high = 1730, .low = 1705, .high52 = 1890, .low52 = 1120, .pe = 14.2,
            .eps = 120.3, .div = 37.5, .yield = 2.19, .company = "BARCLAYS", .exchange = "London",
            .lastTrade = "1998-03-10 16:35"}},
        {"VOD.L*", {.last = 622.5, .change = 4, .pct = 0.65, .volume = 9876000, .open = 618, .prev = 618.5,
            .bid = 622, .ask = 623, .high = 625, .low = 615, .high52 = 640, .low52 = 301, .eps = 9.8,
            .company = "VODAFONE GROUP", .exchange = "London", .lastTrade = "1998-03-10 16:35"}},
        {"^FTSE", {.last = 5810.5, .change = 32.1, .pct = 0.56, .open = 5778.4, .prev = 5778.4,
            .high = 5822.9, .low = 5770.2, .high52 = 5840, .low52 = 4100, .company = "FTSE 100",
            .exchange = "London", .lastTrade = "1998-03-10 16:40"}}}}),
    PageName);
// clang-format on

}  // namespace
