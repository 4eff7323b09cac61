// fuzz-deps: tk_quotes tk_model
// Arbitrary answers from a quote server: both line cutters, the header searches and framing,
// and the whole response handling of the scheduler (cookies, challenges, errors, the scraper).
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "quotes/QuoteServerList.h"
#include "quotes/UpdateHttpText.h"
#include "quotes/UpdatePageParser.h"
#include "quotes/UpdateScheduler.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace tickora;

namespace {

struct Clock : IClock {
    Time64 Now() const override { return 1'000'000; }
};
struct Client : CUpdateClient {
    void StartRequest() override {}
    void CloseSocket() override {}
};
struct Factory : IUpdateClientFactory {
    std::unique_ptr<CUpdateClient> CreateClient(CUpdateScheduler&) override { return std::make_unique<Client>(); }
};
struct Network : IUpdateNetworkPort {
    bool IsSocketsStarted() const override { return true; }
    bool IsNetworkUp() const override { return true; }
    void ReconnectNetwork() override {}
    void RequestConnect() override {}
    void NoteNetworkActivity(Time64) override {}
};
struct Frame : IUpdateFramePort {
    bool PromptForCredentials(std::string_view, std::string& credentials, std::string_view) override
    {
        credentials = "dTpw";
        return true;
    }
    std::string VersionText() const override { return "1.0"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t body = 0;
    (void)SplitHttpResponseLines(text, true, &body);
    (void)SplitHttpResponseLines(text, false, nullptr);
    (void)FindHeaderValue(text, "Set-Cookie");
    (void)FindHeaderValue(text, "content-", HeaderMatch::kPrefix);
    (void)ResponseCompleteByLength(text);

    static Clock clock;
    static Factory factory;
    static Network network;
    static Frame frame;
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
    if (scheduler.GetActiveClientCount() == 0) return 0;
    CUpdateClient* client = scheduler.GetActiveClients().front().get();
    client->m_pServer = scheduler.ServerForSymbol(client->RequestSymbols().front());
    const bool cells = client->m_pServer && client->m_pServer->m_nRsp;
    scheduler.OnResponse(client, SplitQuoteResponseLines(text, cells));
    scheduler.CloseAllClients();
    scheduler.DeleteFinishedClients(0);
    return 0;
}
