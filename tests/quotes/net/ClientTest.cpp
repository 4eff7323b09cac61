// The quote client on real sockets against the local test server: the exact request bytes, the
// status text of each step, the answer's lines handed to the scraper, and every way a server
// can fail, each ending with its text, the symbols released and the service held.
#include "quotes/net/Client.h"

#include "tests/fakes/UpdateFakes.h"
#include "tests/support/FailingSockets.h"
#include "tests/support/FakeHostResolver.h"
#include "tests/support/TestQuoteServer.h"
#include "tests/support/TestWait.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

constexpr int kYahoo = 8;    // GET, batches of 10
constexpr int kPcQuote = 0;  // GET with Keep-Alive and a Host header; batches by POST

// Joins a real scheduler and real client sockets to a local server, with only time, name look-up
// and the surrounding program faked. The scheduler is declared last because it refers to the
// members above; being destroyed first, it is gone before the factory, resolver and server that
// its clients use.
struct LiveFixture {
    CQuotewellDoc doc;
    CSettings settings;
    CQuoteServerList servers;
    // Sockets run in real time but time-outs are judged by this clock. No request times out until
    // a test moves it, however slow the machine is.
    FakeClock clock;
    CFakeHostResolver resolver;
    CClientFactory factory;
    FakeNetwork network;
    FakeUpdateFrame frame;
    FakeParser parser;
    FakeStatus status;
    CTestQuoteServer server;
    CUpdateScheduler scheduler{doc, settings, servers, factory, clock};

    // The optional socket factory lets a test swap in sockets that fail on purpose; by default it
    // is empty.
    explicit LiveFixture(CHttpExchange::SocketFactory sockets = {})
        : factory(&resolver, std::move(sockets))
    {
        // Listening comes first because the port is known only afterwards, and it is written into
        // each service address below.
        EXPECT_TRUE(server.Listen());
        servers.AddBuiltinServers();
        resolver.names[QStringLiteral("quotes.test")] = QHostAddress(QHostAddress::LocalHost);
        // Each built-in service is pointed at the test server, so no test can reach a real quote
        // service whichever one it picks.
        for (int i = 0; i < servers.GetCount(); ++i)
            servers.GetServer(i)->m_strUrl = "quotes.test:" + std::to_string(server.Port());
        CDocumentPorts ports;
        ports.pStatus = &status;
        ports.pClock = &clock;
        doc.SetPorts(ports);
        doc.SetSettings(&settings);
        settings.m_nMaxConnections = 4;
        settings.m_bAutoResort = false;
        scheduler.SetPorts({&network, &frame, &parser});
    }
    // The service is set before the symbol is queued because the scheduler groups waiting symbols
    // by it. The returned pointer belongs to the document.
    CStockInfo* Queue(const std::string& symbol, int service = kYahoo)
    {
        CStockInfo* s = doc.GetSymbol(doc.AddSymbol(symbol));
        s->m_nQuoteServer = service;
        scheduler.QueueSymbol(s);
        return s;
    }
    // Runs the event loop until no client is active or the real time is up. It is also true at
    // once when nothing was started, so tests check requests or texts as well.
    bool Idle(int ms = 5000)
    {
        return WaitUntil([&] { return scheduler.GetActiveClientCount() == 0; }, ms);
    }
};

// Follows one good request from dispatch to idle and compares the request byte for byte, since a
// changed space or line end could matter to a server.
TEST(QuoteClient, FetchesAPageAndReportsEveryStep)
{
    LiveFixture f;
    f.server.SetDefaultReply(CTestQuoteServer::TextReply("<html>\r\n>Last Trade<\r\n12.5\n"));
    CStockInfo* ibm = f.Queue("IBM");
    ASSERT_TRUE(f.scheduler.DispatchNextUpdate());
    ASSERT_TRUE(f.Idle());
    ASSERT_EQ(f.server.Requests().size(), 1);
    const QByteArray expected =
        "GET /quotes?SYMBOLS=IBM&detailed=t HTTP/1.0\r\n"
        "User-Agent: Mozilla/2.0 (compatible; TKR/1.0.0; Linux)\r\nAccept: */*\r\n\r\n";
    EXPECT_EQ(f.server.Requests()[0].raw, expected);
    EXPECT_EQ(f.parser.pages, 1);
    // The scraper gets the status line and headers along with the page. Both CR LF and a bare LF
    // end a line, and the final line end adds no empty line. The length 27 is 8 + 14 + 5 bytes.
    const std::vector<std::string> lines{"HTTP/1.0 200 OK",
                                         "Server: TestQuoteServer",
                                         "Content-Length: 27",
                                         "",
                                         "<html>",
                                         ">Last Trade<",
                                         "12.5"};
    EXPECT_EQ(f.parser.lastLines, lines);
    const std::vector<std::string> steps{"Looking up Yahoo!...", "Connecting to Yahoo!...",
                                         "Sending request...",
                                         "Request sent; waiting for response..."};
    // Four fixed steps, at least one progress text and the closing "Idle" make six texts or more.
    // The answer may arrive in several pieces, so the number of progress texts is open.
    ASSERT_GE(f.status.texts.size(), steps.size() + 2);
    EXPECT_EQ(std::vector<std::string>(f.status.texts.begin(), f.status.texts.begin() + 4), steps);
    // The total counts the headers too: 64 bytes of status line, headers and blank line plus 27 of
    // page. It is searched for anywhere because its position depends on how the data arrived.
    EXPECT_NE(std::find(f.status.texts.begin(), f.status.texts.end(), "Received 91 bytes..."),
              f.status.texts.end());
    EXPECT_EQ(f.status.texts.back(), "Idle");
    EXPECT_FALSE(ibm->m_bRequestPending);
    EXPECT_EQ(f.network.lastActivity, f.clock.now);
    EXPECT_EQ(f.scheduler.GetFinishedClientCount(), 1);
}

// The server leaves the connection open after the last byte, so the client has to count the body
// against Content-Length. Waiting for a close would end only in a time-out, which never comes
// while the fake clock stands still.
TEST(QuoteClient, KeepAliveAnswerEndsAtItsContentLength)
{
    LiveFixture f;
    CTestQuoteServer::Reply reply = CTestQuoteServer::TextReply("page");
    reply.behaviour = CTestQuoteServer::Behaviour::kKeepOpen;
    f.server.SetDefaultReply(reply);
    f.Queue("IBM", kPcQuote);
    f.scheduler.DispatchNextUpdate();
    ASSERT_TRUE(f.Idle(3000)) << "the answer must not wait for a close that never comes";
    EXPECT_EQ(f.parser.pages, 1);
    const QByteArray raw = f.server.Requests().value(0).raw;
    EXPECT_TRUE(raw.contains("Connection: Keep-Alive\r\n"));
    // The Host header includes the port because the service address has one that is not the
    // default.
    EXPECT_TRUE(raw.contains("Host: quotes.test:" + QByteArray::number(f.server.Port()) + "\r\n"));
}

// One table covers the ways an answer can go wrong, with a slow but complete answer as the
// counterexample. In each case the symbol is released and not queued again; what differs is the
// text, the hold and whether the page is parsed.
TEST(QuoteClient, EveryFailureEndsWithItsTextAndHoldsTheService)
{
    using B = CTestQuoteServer::Behaviour;
    struct Case {
        B behaviour;
        int status;
        std::string text;
        // Whether the service is held afterwards. The 302 answer ends the request without a hold
        // and the slow answer is a success; the rest count as failures of the service.
        bool hold;
        bool parsed;
        const char* why;
    } cases[] = {
        {B::kResetMidBody, 200, "Receive data failed", true, false, "reset in the body"},
        {B::kOversize, 200, "Receive data failed", true, false, "more than 4 MiB"},
        {B::kNoStatusLine, 200, "Server returned invalid response", true, false, "no status line"},
        {B::kNormal, 404, "Server error: \"Object not found\"", true, false, "404"},
        {B::kNormal, 500, ": Internal Server Error", true, false, "500"},
        {B::kNormal, 302, "", false, false, "302: closed quietly"},
        {B::kDrip, 200, "Idle", false, true, "a slow answer is fine"},
        {B::kCloseAtOnce, 200, "Server returned invalid response", true, false,
         "closed without a byte"},
    };
    for (const auto& c : cases) {
        LiveFixture f;
        // The reason phrase is "X" except for 500. The 404 text therefore has to come from the
        // client itself, while the 500 text repeats the phrase the server sent.
        CTestQuoteServer::Reply reply = CTestQuoteServer::TextReply(
            QByteArray(2000, 'p'), c.status, c.status == 500 ? "Internal Server Error" : "X");
        reply.behaviour = c.behaviour;
        reply.dripBytes = 300;
        f.server.SetDefaultReply(reply);
        CStockInfo* s = f.Queue("IBM");
        f.scheduler.DispatchNextUpdate();
        ASSERT_TRUE(f.Idle(8000)) << c.why;
        const std::string& last = f.status.texts.back();
        // The quiet 302 case has an empty text, which would be found in any string, so the status
        // check is skipped for it.
        if (!c.text.empty()) {
            EXPECT_NE(last.find(c.text), std::string::npos) << c.why << ": " << last;
        }
        // The failure time starts at 0 in each new fixture, so any other value means that this
        // request set the hold.
        EXPECT_EQ(f.servers.GetServerById(kYahoo)->m_tLastFailure != 0, c.hold) << c.why;
        EXPECT_EQ(f.parser.pages, c.parsed ? 1 : 0) << c.why;
        EXPECT_FALSE(s->m_bRequestPending) << c.why;
        EXPECT_TRUE(f.scheduler.GetQueue().empty()) << c.why;
    }
}

// Three points of failure before a connection exists: the name is unknown, the look-up can't even
// start, and the connection is refused. The user sees the same text for all of them.
TEST(QuoteClient, ConnectFailuresHoldTheService)
{
    struct Case {
        std::string host;
        bool refuse;
        const char* why;
    } cases[] = {
        {"unknown.test:80", false, "name does not resolve"},
        {"quotes.test:80", true, "look-up cannot start: fails at once"},
        {"127.0.0.1:1", false, "refused"},
    };
    for (const auto& c : cases) {
        LiveFixture f;
        // With the look-up refused the client fails inside the dispatch call itself. The wait
        // below then finds nothing active and returns at once.
        f.resolver.refuseToStart = c.refuse;
        f.servers.GetServerById(kYahoo)->m_strUrl = c.host;
        f.Queue("IBM");
        f.scheduler.DispatchNextUpdate();
        ASSERT_TRUE(f.Idle(3000)) << c.why;
        // The text names the host without its port, so "quotes.test:80" is reported as
        // "quotes.test".
        const std::string host = c.host.substr(0, c.host.find(':'));
        EXPECT_EQ(f.status.texts.back(), "Unable to connect to " + host + ".") << c.why;
        EXPECT_EQ(f.servers.GetServerById(kYahoo)->m_tLastFailure, f.clock.now) << c.why;
    }
}

// Covers the gap between connecting and a completed send. A failure here must be reported as a
// send failure, not as a failed connection or a bad answer.
TEST(QuoteClient, SendFailuresAreReportedAsSuch)
{
    struct Case {
        std::function<QTcpSocket*()> socket;
        // Delay before the server resets the connection. It is -1 where the socket itself refuses
        // the write and no help from the server is needed.
        int resetMs;
        const char* why;
    } cases[] = {
        {[] { return new CWriteRefusingSocket; }, -1, "the write is refused at once"},
        {[] { return new CWriteStallingSocket; }, 100,
         "the server resets while the request is unsent"},
    };
    for (const auto& c : cases) {
        LiveFixture f(c.socket);
        f.server.resetAfterAcceptMs = c.resetMs;
        CStockInfo* s = f.Queue("IBM");
        f.scheduler.DispatchNextUpdate();
        ASSERT_TRUE(f.Idle(3000)) << c.why;
        EXPECT_EQ(f.status.texts.back(), "Unable to send request to quotes.test.") << c.why;
        // Together with the next check this pins down the stage: the connection was made and
        // sending began, but it was never reported as done.
        EXPECT_FALSE(f.status.Saw("Request sent; waiting for response...")) << c.why;
        EXPECT_TRUE(f.status.Saw("Sending request...")) << c.why << ": the connection was made";
        EXPECT_EQ(f.servers.GetServerById(kYahoo)->m_tLastFailure, f.clock.now) << c.why;
        EXPECT_FALSE(s->m_bRequestPending) << c.why;
        EXPECT_EQ(f.parser.pages, 0) << c.why;
        EXPECT_TRUE(f.server.Requests().isEmpty()) << c.why;
    }
}

// Uses both kinds of time. Real time lets the request arrive, and the fake clock then jumps by 60
// s so that the sweep sees a full time-out without the test waiting for it.
TEST(QuoteClient, SilentServerIsTimedOut)
{
    LiveFixture f;
    CTestQuoteServer::Reply reply;
    reply.behaviour = CTestQuoteServer::Behaviour::kNeverAnswer;
    f.server.SetDefaultReply(reply);
    f.Queue("IBM");
    f.scheduler.DispatchNextUpdate();
    // The request must have reached the server before the clock moves, or the test would time out
    // a connection attempt instead of a silent answer.
    ASSERT_TRUE(WaitUntil([&] { return f.server.Requests().size() == 1; }));
    // Gives a client that wrongly ends by itself real time to do so before it is checked to be
    // still active.
    Pump(50);
    EXPECT_EQ(f.scheduler.GetActiveClientCount(), 1);
    f.clock.now += 60;
    f.scheduler.CheckTimeouts(60);
    EXPECT_EQ(f.scheduler.GetActiveClientCount(), 0);
    EXPECT_EQ(f.status.texts.back(), "Request timed out.");
    // The server learns of the close only through the event loop, so its connection count has to
    // be waited for and can't be read straight after the sweep.
    ASSERT_TRUE(WaitUntil([&] { return f.server.OpenConnections() == 0; }))
        << "the socket is closed";
    f.clock.now += 3;
    f.scheduler.DeleteFinishedClients(3);
    EXPECT_EQ(f.scheduler.GetFinishedClientCount(), 0);
}

// Sends a batch through a proxy and then a single request directly, with the proxy credentials
// left in the settings. They may go to the proxy only.
TEST(QuoteClient, BatchAndProxyRequests)
{
    LiveFixture f;
    f.server.SetDefaultReply(CTestQuoteServer::TextReply("ok"));
    f.settings.m_bProxyEnabled = true;
    f.settings.m_strProxyHost = "127.0.0.1";  // the test server plays the proxy
    f.settings.m_nProxyPort = f.server.Port();
    f.settings.m_strProxyCredential = "cHg6cw==";
    f.servers.GetServerById(kYahoo)->m_strUrl = "far.test";  // never resolved: only the proxy is
    for (const char* s : {"AA", "BB", "DD"})
        f.Queue(s);
    f.scheduler.DispatchNextUpdate();
    ASSERT_TRUE(f.Idle());
    ASSERT_EQ(f.server.Requests().size(), 1);
    const auto& request = f.server.Requests()[0];
    // A proxy needs the full address in the request line, where a direct request has only the
    // path. The three symbols share one request, joined by plus signs.
    EXPECT_EQ(request.target, QByteArray("http://far.test/quotes?SYMBOLS=AA+BB+DD&detailed=t"));
    EXPECT_EQ(request.Header("Proxy-Authorization"), QByteArray("Basic cHg6cw=="));
    // The proxy is given as a numeric address and the service's own name is left for the proxy to
    // resolve, so the resolver is never asked.
    EXPECT_TRUE(f.resolver.asked.isEmpty());

    f.settings.m_bProxyEnabled = false;  // direct again: the proxy's credentials stay home
    f.servers.GetServerById(kYahoo)->m_strUrl = "quotes.test:" + std::to_string(f.server.Port());
    f.Queue("EE");
    f.scheduler.DispatchNextUpdate();
    ASSERT_TRUE(f.Idle());
    ASSERT_EQ(f.server.Requests().size(), 2);
    // The credentials are still in the settings here. Only the disabled proxy flag keeps them out
    // of a request that goes straight to a quote server.
    EXPECT_TRUE(f.server.Requests()[1].Header("Proxy-Authorization").isEmpty());
}

// A 401 answer must lead to one prompt and one repeat of the same request, this time with the
// credentials, and not to a failure or a hold.
TEST(QuoteClient, ChallengeIsAnsweredAndTheRequestRepeated)
{
    LiveFixture f;
    int answers = 0;
    f.server.handler = [&](const CTestQuoteServer::Request&) {
        CTestQuoteServer::Reply r = CTestQuoteServer::TextReply("", 401, "Unauthorized");
        r.headers = {"WWW-Authenticate: Basic realm=\"<b>Members</b>\""};
        // Only the first request is challenged. The counter goes up with each request, so the
        // repeat gets the page whatever its headers are, and the header is checked separately at
        // the end.
        return ++answers == 1 ? r : CTestQuoteServer::TextReply("page");
    };
    // The fake frame plays the user and returns credentials already encoded. They appear unchanged
    // after "Basic " in the second request.
    f.frame.answer = "dTpw";
    f.Queue("IBM");
    f.scheduler.DispatchNextUpdate();
    ASSERT_TRUE(WaitUntil([&] { return f.parser.pages == 1; }));
    ASSERT_EQ(f.frame.prompts.size(), 1u);
    // The realm reaches the prompt without its tags and in lower case: "<b>Members</b>" becomes
    // "members".
    EXPECT_EQ(f.frame.prompts[0].realm, "members");
    ASSERT_EQ(f.server.Requests().size(), 2);
    EXPECT_EQ(f.server.Requests()[1].Header("Authorization"), QByteArray("Basic dTpw"));
}

}  // namespace
