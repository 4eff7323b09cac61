// bench-deps: tk_model tk_quotes
// Reading quote pages: a single 1,000-line page, and block batches of 10, 20 and 100 symbols,
// whose cost must grow with the batch, not with its square.
#include "model/StockInfo.h"
#include "quotes/QuoteScraper.h"
#include "quotes/QuoteServerList.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace tickora;

namespace {

// Times ParseQuotePage on page lines made in memory, so no network is involved. AppendQuote writes
// one symbol's table rows and AppendFiller the rows around them; MakeBatch joins both into a page
// for many symbols, together with the stock objects the parser fills. One benchmark parses a page
// for a single symbol, the other a block page at three batch sizes. Pages are built before the
// loops, and the same stocks are filled again in each round.
const CQuoteServer& Yahoo()
{
    // Static because the returned reference points into this list; it is built once, on the first
    // call.
    static const CQuoteServerList list = [] {
        CQuoteServerList l;
        l.AddBuiltinServers();
        return l;
    }();
    return *list.GetServerById(8);
}

// One symbol's part of a Yahoo! page, as in the service's description.
void AppendQuote(std::vector<std::string>& lines, const std::string& symbol, int n)
{
    // Whole part from 40 to 89, so neighbouring symbols differ: n = 12 gives 52 1/4.
    const std::string price = std::to_string(40 + n % 50) + " 1/4";
    // Writes label, spacer and value on separate lines. Without the spacer the value comes
    // directly after the label, as for Yield, so the page holds both layouts.
    const auto cell = [&](const char* label, const std::string& value, bool spacer = true) {
        lines.push_back(std::string("<tr><td>") + label + "</td>");
        if (spacer)
            lines.push_back("<td>&nbsp;</td>");
        lines.push_back("<td>" + value + "</td></tr>");
    };
    lines.push_back("<tr><td colspan=2><strong>Company " + symbol +
                    " Inc</strong> (NYSE:" + symbol + ")</td></tr>");
    lines.push_back("<tr><td><a href=\"/n/" + symbol + ".html\">News</a></td></tr>");
    lines.push_back("<tr><td>&nbsp;</td></tr>");
    lines.push_back("<tr><td>Last Trade</td>");
    lines.push_back("<td>&nbsp;</td>");
    lines.push_back("<td nowrap>4:01PM &middot; <b>" + price + "</b></td></tr>");
    cell("Change", "<font color=#ff0000>-1 1/8 (-1.07%)</font>");
    cell("Prev Close", "105 3/8");
    cell("Volume", "3,456,700");
    cell("Day's Range", "103 7/8 - 105 1/2");
    cell("Bid", "104 1/8");
    cell("Ask", "104 3/8");
    cell("Open", "105 3/8");
    cell("52-week Range", "47 13/16 - 113 1/2");
    cell("Earn/Shr", "6.01");
    cell("P/E", "17.35");
    cell("Div/Shr", "1.00");
    cell("Yield", "0.96", false);
}

// Page furniture that holds none of the labels.
void AppendFiller(std::vector<std::string>& lines, int count)
{
    for (int i = 0; i < count; ++i)
        lines.push_back("<tr><td class=nav><a href=\"/m" + std::to_string(i) +
                        ".html\">Markets and more market news, item " + std::to_string(i) +
                        "</a></td></tr>");
}

struct Batch {
    std::vector<std::string> lines;
    std::vector<std::unique_ptr<CStockInfo>> stocks;
    // Plain pointers to the objects owned by stocks. Those objects sit on the heap, so the
    // pointers stay valid when the vector grows or the Batch is moved.
    std::vector<CStockInfo*> request;
};

// A symbol takes 41 quote lines plus its filler. With 20 filler lines, 10 symbols make 40 + 10 *
// 61 + 40 = 690 lines and 100 symbols make 6,180, so page length grows in step with the batch.
Batch MakeBatch(int symbols, int fillerPerBlock)
{
    Batch b;
    AppendFiller(b.lines, 40);
    for (int i = 0; i < symbols; ++i) {
        // Counting from 1000 keeps the names equally long, so none is the beginning of another, as
        // S1 would be of S10.
        const std::string symbol = "S" + std::to_string(1000 + i);
        AppendQuote(b.lines, symbol, i);
        AppendFiller(b.lines, fillerPerBlock);
        b.stocks.push_back(std::make_unique<CStockInfo>(symbol));
        b.request.push_back(b.stocks.back().get());
    }
    AppendFiller(b.lines, 40);
    return b;
}

void BM_SinglePage1000Lines(benchmark::State& state)
{
    std::vector<std::string> lines;
    // Puts the quote near the middle, with rows that hold no labels on both sides.
    AppendFiller(lines, 470);
    AppendQuote(lines, "IBM", 0);
    AppendFiller(lines, 1000 - 470 - 40);
    CStockInfo stock("IBM");
    CStockInfo* request[] = {&stock};
    IQuoteScraperPort port;
    for (auto _ : state) {
        ParseQuotePage(Yahoo(), request, false, lines, QuoteScrapeContext{886000000, 0, &port});
        benchmark::DoNotOptimize(stock.m_dLast);
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_SinglePage1000Lines)->Unit(benchmark::kMicrosecond);

void BM_BlockBatch(benchmark::State& state)
{
    Batch b = MakeBatch(static_cast<int>(state.range(0)), 20);
    IQuoteScraperPort port;
    for (auto _ : state) {
        ParseQuotePage(Yahoo(), b.request, true, b.lines, QuoteScrapeContext{886000000, 0, &port});
        benchmark::DoNotOptimize(b.stocks.front()->m_dLast);
    }
    state.counters["lines"] = static_cast<double>(b.lines.size());
    // The two flags turn the batch size into time per symbol, in seconds: 10 symbols over 1,000
    // rounds in 0.5 s give 0.00005, or 50 microseconds. A figure that stays level from 10 to 100
    // symbols means linear cost; one that rises with the batch means worse.
    state.counters["per_symbol_us"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BlockBatch)->Arg(10)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
