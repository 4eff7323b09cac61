// fuzz-deps: tk_model tk_quotes
// Lookup result pages come from the network. The first byte picks a built-in service with a
// lookup page (or one with every lookup key set); the rest is the page, cut as the general
// client cuts it. Each pair must come from its own line, so there are never more pairs than
// lines, and a page text built from what the page links give must hold no control character.
#include "quotes/QuoteServerList.h"
#include "quotes/SymbolLookup.h"
#include "quotes/UpdateHttpText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static CQuoteServerList list = [] {
        CQuoteServerList l;
        l.AddBuiltinServers();
        return l;
    }();
    CQuoteServer server = *list.GetServer(data[0] % list.GetCount());
    if (data[0] & 0x80) {
        server.SetParam("LiK", "s=");
        server.SetParam("LnO", (data[0] & 0x40) ? "-2" : "0");
        server.SetParam("LiSU", ":");
        server.SetParam("LnSC", ">");
        server.SetParam("LnSF", "1");
        server.SetParam("LnxK", "next");
        server.SetParam("LnxuK", "p=");
        server.SetParam("LnxuT", "\"");
    }
    const std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto lines = SplitHttpResponseLines(page, false, nullptr);
    const LookupPage result = ScrapeLookupPage(server, lines);
    if (result.matches.size() > lines.size())
        std::abort();
    for (const auto& text : {result.nextText, result.prevText}) {
        if (!text)
            continue;
        if (auto q = BuildPageQuery(server, *text))
            for (char c : *q)
                if (static_cast<unsigned char>(c) < 0x20)
                    std::abort();
    }
    const std::string value = EncodeQueryValue(page);
    if (value.find_first_of("&= \r\n") != std::string::npos)
        std::abort();
    return 0;
}
