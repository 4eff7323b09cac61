// The whole path on real sockets: the scheduler batches queued symbols, the quote client sends
// each service's request exactly as its description dictates and fetches the service's fixture
// page from the local test server, and the real scraper stores the quotes. The fixture pages
// are the quote-service tests' own, served as the services would.
#include "quotes/UpdatePageParser.h"
#include "quotes/net/Client.h"
#include "tests/fakes/UpdateFakes.h"
#include "tests/support/FakeHostResolver.h"
#include "tests/support/TestQuoteServer.h"
#include "tests/support/TestWait.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

QString Fixture(const char* name)
{
    return QStringLiteral(TICKORA_SOURCE_DIR "/tests/quotes/fixtures/") + QString::fromLatin1(name);
}

// What one symbol's record holds afterwards; found = false: the page says there is no such symbol.
struct Quote {
    std::string symbol;
    bool found = true;
    double last = 0, change = 0, volume = 0;
};

constexpr char kAgent[] = "User-Agent: Mozilla/2.0 (compatible; TKR/1.0.0; Linux)\r\n";

TEST(EndToEndFetch, RequestsAsDescribedAndPagesBecomeQuotes)
{
    struct Case {
        const char* fixture;
        int service;
        std::vector<Quote> quotes;
        std::string request;  // "{port}" stands for the test server's port
    } cases[] = {
        {"yahoo_batch.html",
         8,
         {{"IBM", true, 104.25, -1.125, 3456700},
          {"XYZQ", false},
          {"MSFT", true, 85.0625, 1.3125, 12345600},
          {"QQQQ", false},
          {"GE", true, 63.125, -0.375, 3210000}},
         // A GET batch: the symbols joined by the blank separator, which encodes as '+'.
         std::string("GET /quotes?SYMBOLS=IBM+XYZQ+MSFT+QQQQ+GE&detailed=t HTTP/1.0\r\n") + kAgent +
             "Accept: */*\r\n\r\n"},
        {"pcquote_delayed_batch.html",
         0,
         {{"IBM", true, 104.25, -1.125, 3456700},
          {"MSFT", true, 85.0625, 1.3125, 12345600},
          {"XYZQ", false}},
         // A POST batch: one numbered field per position up to the limit of 10, then the fixed
         // tail; Referer, Keep-Alive and Host as the service asks.
         std::string("POST /cgi-bin/client.exe HTTP/1.0\r\n"
                     "Referer: http://www.pcquote.com/cgi-bin/client.exe\r\n"
                     "Connection: Keep-Alive\r\n") +
             kAgent +
             "Host: quotes.test:{port}\r\nAccept: */*\r\n"
             "Content-type: application/x-www-form-urlencoded\r\nContent-length: 102\r\n\r\n"
             "quote1=IBM&quote2=MSFT&quote3=XYZQ&quote4=&quote5=&quote6=&quote7=&quote8=&quote9=&"
             "quote10="
             "&ACTION=GET"},
        {"lombard.html",
         5,
         {{"KO", true, 68.375, 0.75, 2041300}},
         // One symbol by POST; the type letter of an ordinary stock comes first.
         std::string("POST /cgi-bin/PACenter/PAQuote HTTP/1.0\r\n") + kAgent +
             "Accept: */*\r\nContent-type: application/x-www-form-urlencoded\r\nContent-length: "
             "16\r\n\r\n"
             "TYPE=S&SYMBOL=KO"},
        {"quotecom.html",
         6,
         {{"DELL", true, 86.9375, 0.625, 9876500}},
         // A service whose page is read cell by cell.
         std::string("POST /bin/quote-form HTTP/1.0\r\n") + kAgent +
             "Accept: */*\r\nContent-type: application/x-www-form-urlencoded\r\nContent-length: "
             "27\r\n\r\n"
             "symbols=DELL&quotetype=HTML"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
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
        FakeUpdateFrame frame;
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
        const std::string port = std::to_string(server.Port());
        servers.GetServerById(c.service)->m_strUrl = "quotes.test:" + port;

        for (const Quote& q : c.quotes)
            doc.GetSymbol(doc.AddSymbol(q.symbol))->m_nQuoteServer = c.service;
        scheduler.QueueAllSymbols();
        const Time64 queued = clock.now;
        clock.now += 2;  // the answer arrives later than the symbols were queued
        ASSERT_TRUE(scheduler.DispatchNextUpdate());
        ASSERT_TRUE(WaitUntil([&] { return scheduler.GetActiveClientCount() == 0; }));

        ASSERT_EQ(server.Requests().size(), 1) << "one request for the batch";
        std::string expected = c.request;
        if (const std::size_t at = expected.find("{port}"); at != std::string::npos)
            expected.replace(at, 6, port);
        EXPECT_EQ(server.Requests()[0].raw.toStdString(), expected);

        int quoted = 0;
        for (const Quote& q : c.quotes) {
            SCOPED_TRACE(q.symbol);
            const CStockInfo* stock = doc.GetSymbol(doc.FindSymbol(q.symbol));
            EXPECT_FALSE(stock->m_bRequestPending);
            EXPECT_EQ(stock->m_bError, !q.found);
            if (!q.found) {
                EXPECT_TRUE(status.Saw("Server can not find symbol '" + q.symbol + "'"));
                EXPECT_EQ(stock->m_dLast, 0);
                EXPECT_EQ(stock->m_tLastUpdate, 0);
                continue;
            }
            ++quoted;
            EXPECT_DOUBLE_EQ(stock->m_dLast, q.last);
            EXPECT_DOUBLE_EQ(stock->m_dChange, q.change);
            EXPECT_DOUBLE_EQ(stock->m_dVolume, q.volume);
            EXPECT_EQ(stock->m_tLastUpdate, queued) << "the queue time, not the answer's";
        }
        EXPECT_EQ(history, quoted);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_TRUE(status.Saw("Idle")) << "the only request's end leaves the status bar idle";
    }
}

}  // namespace
