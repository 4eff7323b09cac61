// The whole path on real sockets: the scheduler batches queued symbols, the quote client fetches
// each service's fixture page from the local test server, and the real scraper stores the
// quotes. The fixture pages are the quote-service tests' own, served as the services would.
#include "quotes/UpdatePageParser.h"
#include "quotes/net/Client.h"
#include "tests/quotes/UpdateFakes.h"
#include "tests/support/FakeHostResolver.h"
#include "tests/support/TestQuoteServer.h"
#include "tests/support/TestWait.h"

#include <gtest/gtest.h>

namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(TICKORA_SOURCE_DIR "/tests/quotes/fixtures/") + QString::fromLatin1(name);
}

TEST(EndToEndFetch, FixturePagesBecomeQuotes)
{
    struct Case { const char* fixture; int service; std::vector<std::string> symbols; std::vector<double> last; } cases[] = {
        {"yahoo.html", 8, {"IBM"}, {104.25}},
        {"yahoo_batch.html", 8, {"IBM", "MSFT"}, {104.25, 85.0625}},
        {"lombard.html", 5, {"KO"}, {68.375}},
    };
    for (const auto& c : cases) {
        CQuotewellDoc doc;
        CSettings settings;
        settings.m_bAutoResort = false;
        settings.m_nMaxConnections = 2;
        CQuoteServerList servers;
        servers.AddBuiltinServers();
        FakeClock clock;
        CFakeHostResolver resolver;
        resolver.names[QStringLiteral("quotes.test")] = QHostAddress(QHostAddress::LocalHost);
        CClientFactory factory(&resolver);
        FakeNetwork network;
        FakeFrame frame;
        FakeStatus status;
        CDocumentPorts ports;
        ports.pStatus = &status;
        ports.pClock = &clock;
        doc.SetPorts(ports);
        doc.SetSettings(&settings);
        CUpdatePageParser parser(doc, settings, clock);
        int history = 0;
        parser.appendIntradayHistory = [&](CStockInfo&) { ++history; };
        CUpdateScheduler scheduler(doc, settings, servers, factory, clock);
        scheduler.SetPorts({&network, &frame, &parser});
        CTestQuoteServer server;
        ASSERT_TRUE(server.Listen());
        server.SetDefaultReply(CTestQuoteServer::FileReply(Fixture(c.fixture)));
        servers.GetServerById(c.service)->m_strUrl = "quotes.test:" + std::to_string(server.Port());

        for (const std::string& s : c.symbols) {
            CStockInfo* stock = doc.GetSymbol(doc.AddSymbol(s));
            stock->m_nQuoteServer = c.service;
        }
        scheduler.QueueAllSymbols();
        const Time64 queued = clock.now;
        clock.now += 2;  // the answer arrives later than the symbols were queued
        ASSERT_TRUE(scheduler.DispatchNextUpdate());
        ASSERT_TRUE(WaitUntil([&] { return scheduler.GetActiveClientCount() == 0; })) << c.fixture;
        EXPECT_EQ(server.Requests().size(), 1) << c.fixture << ": one request for the batch";
        for (std::size_t i = 0; i < c.symbols.size(); ++i) {
            const CStockInfo* stock = doc.GetSymbol(doc.FindSymbol(c.symbols[i]));
            EXPECT_DOUBLE_EQ(stock->m_dLast, c.last[i]) << c.fixture << " " << c.symbols[i];
            EXPECT_EQ(stock->m_tLastUpdate, queued) << "the queue time, not the answer's";
            EXPECT_FALSE(stock->m_bRequestPending);
        }
        EXPECT_EQ(history, static_cast<int>(c.symbols.size())) << c.fixture;
        EXPECT_TRUE(doc.IsModified());
    }
}

}  // namespace
