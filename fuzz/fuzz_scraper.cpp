// fuzz-deps: tk_model tk_quotes
// Quote pages come from the network. The first byte picks a built-in service, single page or
// batch, and a set of symbols; the rest is the page, cut into lines as the quote client cuts
// it. The scraper must read it without a fault, and its one-pass batch key search must agree
// with searching each key from the head.
#include "model/StockInfo.h"
#include "quotes/QuoteScraper.h"
#include "quotes/QuoteServerList.h"
#include "quotes/UpdateHttpText.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace tickora;

namespace {

const char* const kSymbols[] = {"IBM",   "MSFT", "VFINX", "ABCXX",  "^DJI",
                                "$INDU", "#IBM", "@CASH", "VOD.L*", "T"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static CQuoteServerList servers = [] {
        CQuoteServerList list;
        list.AddBuiltinServers();
        return list;
    }();
    const unsigned pick = data[0] | (data[1] << 8);
    const CQuoteServer& server = *servers.GetServer(static_cast<int>(pick % 12));
    const bool batch = (pick >> 4) & 1;
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::vector<std::string> lines = SplitQuoteResponseLines(body, server.m_nRsp != 0);

    std::vector<std::unique_ptr<CStockInfo>> owned;
    std::vector<CStockInfo*> request;
    for (unsigned i = 0; i < 10; ++i) {
        if ((pick >> (5 + i % 11)) & 1 || i == 0) {
            owned.push_back(std::make_unique<CStockInfo>(kSymbols[(i + pick) % 10]));
            owned.back()->m_dAlertHigh = 50;
            request.push_back(owned.back().get());
        }
    }
    IQuoteScraperPort port;
    ParseQuotePage(server, request, batch, lines, QuoteScrapeContext{886000000, 1, &port});

    const CQuotePage page(lines);
    const std::vector<BatchKeyLine> keys = FindBatchKeys(server, request, page);
    for (size_t i = 0; i < request.size(); ++i) {
        const std::string key = MakeBatchKey(server, request[i]->m_strSymbol);
        const auto first = server.m_strMsK.empty() ? std::nullopt : page.FindLine({}, key, true);
        if (first.has_value() != keys[i].bFound)
            std::abort();
        if (first && (first->line != keys[i].at.line || first->pos != keys[i].at.pos ||
                      keys[i].nBlockEnd <= first->line || keys[i].nBlockEnd > page.GetLineCount()))
            std::abort();
    }
    return 0;
}
