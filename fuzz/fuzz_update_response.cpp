// fuzz-deps: tk_quotes tk_model tk_testfakes
// Arbitrary answers from a quote server: both line cutters, the header searches and framing,
// and the whole response handling of the scheduler (cookies, challenges, errors, the scraper).
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "quotes/QuoteServerList.h"
#include "quotes/UpdateHttpText.h"
#include "quotes/UpdatePageParser.h"
#include "quotes/UpdateScheduler.h"
#include "tests/fakes/UpdateFakes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t body = 0;
    (void)SplitHttpResponseLines(text, true, &body);
    (void)SplitHttpResponseLines(text, false, nullptr);
    (void)FindHeaderValue(text, "Set-Cookie");
    (void)FindHeaderValue(text, "content-", HeaderMatch::kPrefix);
    (void)ResponseCompleteByLength(text);

    static FakeClock clock;
    static FakeClientFactory factory;
    factory.bKeepList = false;
    static FakeNetwork network;
    FakeUpdateFrame frame;  // per input: it remembers every prompt
    frame.answer = "dTpw";
    CQuotewellDoc doc;
    CSettings settings;
    settings.m_nMaxConnections = 2;
    doc.SetSettings(&settings);
    // Reading the twelve descriptions costs far more than one answer: they are read once, and
    // each input starts from a fresh copy of them (cookies, credentials and holds undone).
    static const CQuoteServerList pristine = [] {
        CQuoteServerList list;
        list.AddBuiltinServers();
        return list;
    }();
    static CQuoteServerList servers = [] {
        CQuoteServerList list;
        list.AddBuiltinServers();
        return list;
    }();
    for (int i = 0; i < pristine.GetCount(); ++i) {
        CQuoteServer& server = *servers.GetServer(i);
        server = *pristine.GetServer(i);
        server.m_tLastFailure = 0;
    }
    CUpdatePageParser parser(doc, settings, clock);
    CUpdateScheduler scheduler(doc, settings, servers, factory, clock);
    scheduler.SetPorts({&network, &frame, &parser});
    const int service = size > 0 ? data[0] % 12 : 8;
    for (const char* symbol : {"IBM", "MSFT", "^DJI"}) {
        CStockInfo* s = doc.GetSymbol(doc.AddSymbol(symbol));
        s->m_nQuoteServer = service;
    }
    scheduler.QueueAllSymbols();
    scheduler.DispatchNextUpdate();
    if (scheduler.GetActiveClientCount() == 0)
        return 0;
    CUpdateClient* client = scheduler.GetActiveClients().front().get();
    client->m_pServer = scheduler.ServerForSymbol(client->RequestSymbols().front());
    const bool cells = client->m_pServer && client->m_pServer->m_nRsp;
    scheduler.OnResponse(client, SplitQuoteResponseLines(text, cells));
    scheduler.CloseAllClients();
    scheduler.DeleteFinishedClients(0);
    return 0;
}
