// The general HTTP client: exact request text, URL splitting, and real exchanges with the local
// test server, including the servers that misbehave.
#include "quotes/net/HttpClient.h"

#include "tests/support/FailingSockets.h"
#include "tests/support/FakeHostResolver.h"
#include "tests/support/TestQuoteServer.h"
#include "tests/support/TestWait.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// Each row sets the public fields by hand, calls BuildRequest and compares the whole text, so
// header order and every line end count. No socket is opened.
TEST(HttpClientRequest, RequestTextIsExact)
{
    // Method 0 builds a GET, 1 a POST, and 2 leaves the text empty. The host is "h" throughout and
    // shows up only on the proxy rows. The form headers depend on the body: "a=1&b=2" is 7 bytes,
    // hence "Content-length: 7", while an empty body gets neither a type nor a length line.
    struct Case {
        int method;
        std::string proxy;
        int port;
        std::string path, query, body;
        // One entry in the extra-headers row brings its own line end and the other does not; both
        // must come out with exactly one, since a doubled end would close the header block early.
        std::vector<std::string> extra;
        std::string expected, why;
    } cases[] = {
        {0, "", 80, "/p", "", "", {}, "GET /p HTTP/1.0\r\n\r\n", "plain GET"},
        {0, "", 80, "/p", "a=1", "", {}, "GET /p?a=1 HTTP/1.0\r\n\r\n", "query after '?'"},
        {0, "proxy", 80, "/p", "", "", {}, "GET http://h/p HTTP/1.0\r\n\r\n", "proxy, port 80"},
        {0,
         "proxy",
         8080,
         "/p",
         "",
         "",
         {},
         "GET http://h:8080/p HTTP/1.0\r\n\r\n",
         "proxy, other port: the port is written"},
        {0, "proxy", 443, "/p", "", "", {}, "GET https://h/p HTTP/1.0\r\n\r\n", "proxy, port 443"},
        {0, "", 8080, "/p", "", "", {}, "GET /p HTTP/1.0\r\n\r\n", "direct: never the host"},
        {0,
         "",
         80,
         "/p",
         "",
         "",
         {"X-A: 1\r\n", "X-B: 2"},
         "GET /p HTTP/1.0\r\nX-A: 1\r\nX-B: 2\r\n\r\n",
         "extra lines, no doubled ends"},
        {1, "", 80, "/f", "", "", {}, "POST /f HTTP/1.0\r\n\r\n", "POST, empty body: no length"},
        {1,
         "",
         80,
         "/f",
         "",
         "a=1&b=2",
         {},
         "POST /f HTTP/1.0\r\nContent-type: application/x-www-form-urlencoded\r\n"
         "Content-length: 7\r\n\r\na=1&b=2",
         "POST with a form"},
        {2, "", 80, "/p", "", "", {}, "", "unknown method builds nothing"},
    };
    for (const auto& c : cases) {
        CHttpClient client;
        client.method = c.method;
        client.proxyHost = c.proxy;
        client.host = "h";
        client.port = c.port;
        client.path = c.path;
        client.query = c.query;
        client.body = c.body;
        client.extraHeaders = c.extra;
        client.BuildRequest();
        EXPECT_EQ(client.RequestText(), c.expected) << c.why;
    }
}

// SetRequestUrl overwrites whatever address the client held before. These rows check that nothing
// of the previous URL survives, the port above all.
TEST(HttpClientRequest, SetRequestUrlSplitsAndReadsThePort)
{
    struct Case {
        std::string url;
        // The port the client holds before the call. It differs from the expected one where a
        // leftover could hide: 8080 must become 80 for a plain http URL, and 81 must become 80
        // when the URL's own port, 99999, is out of range.
        int startPort;
        std::string host, path, query;
        int port;
        std::string why;
    } cases[] = {
        {"http://h/d/f?a=1&b=2", 80, "h", "/d/f", "a=1&b=2", 80, "scheme, host, path, query"},
        {"http://h/p?x?y", 80, "h", "/p", "x?y", 80, "only the first '?' splits"},
        {"http://h:8080/p", 80, "h", "/p", "", 8080, "a port in the URL is read"},
        {"http://h/p", 8080, "h", "/p", "", 80, "no port: the scheme's, not the last URL's"},
        {"https://h/p", 80, "h", "/p", "", 443, "https default"},
        {"http://h", 80, "h", "", "", 80, "host only"},
        {"http://h:99999/p", 81, "h", "/p", "", 80, "an impossible port is ignored"},
    };
    for (const auto& c : cases) {
        CHttpClient client;
        client.port = c.startPort;
        client.SetRequestUrl(c.url, CHttpClient::kPost);
        EXPECT_EQ(client.host, c.host) << c.why;
        EXPECT_EQ(client.path, c.path) << c.why;
        EXPECT_EQ(client.query, c.query) << c.why;
        EXPECT_EQ(client.port, c.port) << c.why;
        EXPECT_EQ(client.method, CHttpClient::kPost) << c.why;
    }
}

// Records the events; may act inside the notification the way owners do.
struct Recorder : IHttpClientListener {
    std::vector<int> events;
    qint64 dataBytes = 0;
    // Optional hook through which a test acts as the owner: it may abort, delete or restart the
    // client from inside the notification.
    std::function<void(CHttpClient&, int)> onEvent;
    std::string contentLengthDuringData;
    void OnHttpClientNotify(CHttpClient& client, int id, int event, qint64 value) override
    {
        EXPECT_EQ(id, 7);
        events.push_back(event);
        if (event == HCN_DATA) {
            dataBytes += value;
            // Read while data is still arriving, so a test can show that the headers are already
            // available at the first HCN_DATA and not just at the end.
            contentLengthDuringData = client.GetHeaderValue("content-length");
        }
        // The hook has to stay the last step. It may delete the client, after which the reference
        // is dead, and it may restart it, so the event must already be in the list.
        if (onEvent)
            onEvent(client, event);
    }
    bool Has(int e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    // True once an exchange has finished by any of these three events. HCN_SEND_FAILED is not
    // among them, so tests of sending wait for that event directly. The list keeps old events, so
    // a test that reuses the client clears it first; otherwise the wait would end on the previous
    // exchange.
    bool Ended() const
    {
        return Has(HCN_DONE) || Has(HCN_CONNECT_FAILED) || Has(HCN_RECEIVE_FAILED);
    }
};

// Wires one client to a local server through a fake resolver, with every event going to the
// recorder. Tests change only the fields they care about before StartRequest.
class HttpClientLive : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Listening comes first because the port is read from the server below. A failed assertion
        // here also keeps the test body from running.
        ASSERT_TRUE(server.Listen());
        resolver.names[QStringLiteral("quotes.test")] = QHostAddress(QHostAddress::LocalHost);
        client.SetResolver(&resolver);
        client.listener = &recorder;
        client.clientId = 7;
        client.host = "quotes.test";
        client.port = server.Port();
        client.path = "/page";
    }
    CTestQuoteServer server;
    CFakeHostResolver resolver;
    CHttpClient client;
    Recorder recorder;
};

TEST_F(HttpClientLive, GetReportsEveryStepAndKeepsTheLines)
{
    // The three lines end in CRLF, a bare LF and nothing, and each must be kept as a line. The
    // body is 10 + 9 + 4 = 23 bytes, the Content-Length expected further down.
    server.SetDefaultReply(CTestQuoteServer::TextReply("line one\r\nline two\nlast"));
    client.StartRequest();
    ASSERT_TRUE(WaitUntil([&] { return recorder.Ended(); }));
    ASSERT_TRUE(recorder.Has(HCN_DONE));
    // Only the first four events and the last one are fixed. How many HCN_DATA events come in
    // between depends on how the socket delivers the bytes.
    const std::vector<int> head(recorder.events.begin(), recorder.events.begin() + 4);
    EXPECT_EQ(head, (std::vector<int>{HCN_STARTED, HCN_CONNECTED, HCN_SENDING, HCN_SENT}));
    EXPECT_EQ(recorder.events.back(), HCN_DONE);
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests()[0].raw, QByteArray("GET /page HTTP/1.0\r\n\r\n"));
    int status = 0;
    ASSERT_TRUE(client.GetStatusCode(status));
    EXPECT_EQ(status, 200);
    // The second argument asks for an exact-case match: without it "LINE TWO" finds "line two",
    // the last line but one, and with it the result is -1. A start index past the end gives -1 as
    // well.
    EXPECT_EQ(client.FindResponseLine("LINE TWO", false, 0), client.ResponseLineCount() - 2);
    EXPECT_EQ(client.FindResponseLine("LINE TWO", true, 0), -1);
    EXPECT_EQ(client.FindResponseLine("line", false, 99), -1);
    std::string last;
    ASSERT_TRUE(client.GetResponseLine(client.ResponseLineCount() - 1, last));
    EXPECT_EQ(last, "last");
    EXPECT_EQ(recorder.contentLengthDuringData, "23");
    EXPECT_EQ(resolver.asked, QStringList{QStringLiteral("quotes.test")});
}

TEST_F(HttpClientLive, KeepBodyGivesTheRawBody)
{
    // The body holds a blank line, which must not be taken for a second end of the headers, and a
    // NUL. The size is passed explicitly because a length taken from the C string would stop at
    // that NUL.
    const QByteArray body("\x01\x02\r\n\r\nbinary\0tail", 16);
    server.SetDefaultReply(CTestQuoteServer::TextReply(body));
    client.keepBody = true;
    client.StartRequest();
    ASSERT_TRUE(WaitUntil([&] { return recorder.Ended(); }));
    ASSERT_TRUE(recorder.Has(HCN_DONE));
    EXPECT_EQ(std::string(client.Body()),
              std::string(body.constData(), static_cast<std::size_t>(body.size())));
    EXPECT_EQ(client.GetHeaderValue("Content-Length"), "16");
}

TEST_F(HttpClientLive, ContentLengthEndsAnAnswerOnAConnectionKeptOpen)
{
    CTestQuoteServer::Reply reply = CTestQuoteServer::TextReply("done");
    // The server leaves the connection open after the answer, so the close cannot mark the end.
    // The client has to count the body against Content-Length, or the wait below runs out.
    reply.behaviour = CTestQuoteServer::Behaviour::kKeepOpen;
    server.SetDefaultReply(reply);
    client.StartRequest();
    ASSERT_TRUE(WaitUntil([&] { return recorder.Ended(); }, 3000));
    EXPECT_TRUE(recorder.Has(HCN_DONE));
}

TEST_F(HttpClientLive, FailuresEndWithTheirEvent)
{
    struct Case {
        CTestQuoteServer::Behaviour behaviour;
        int expected;
        const char* why;
    } cases[] = {
        {CTestQuoteServer::Behaviour::kResetMidBody, HCN_RECEIVE_FAILED, "a cut body is not DONE"},
        {CTestQuoteServer::Behaviour::kOversize, HCN_RECEIVE_FAILED, "answer over the cap"},
        {CTestQuoteServer::Behaviour::kDrip, HCN_DONE, "a slow answer still completes"},
        {CTestQuoteServer::Behaviour::kCloseAtOnce, HCN_DONE, "close without data: done, no lines"},
    };
    // The same client runs all rows, so each row also shows that it can be started again after the
    // previous outcome, failures included.
    for (const auto& c : cases) {
        CTestQuoteServer::Reply reply = CTestQuoteServer::TextReply(QByteArray(300, 'b'));
        reply.behaviour = c.behaviour;
        reply.dripBytes = 64;
        server.SetDefaultReply(reply);
        recorder.events.clear();
        client.StartRequest();
        ASSERT_TRUE(WaitUntil([&] { return recorder.Ended(); }, 8000)) << c.why;
        EXPECT_TRUE(recorder.Has(c.expected)) << c.why;
        // Has(expected) alone would pass if both events came. An owner takes HCN_DONE as a
        // complete page, so a cut or oversized answer must not report it too.
        if (c.expected != HCN_DONE) {
            EXPECT_FALSE(recorder.Has(HCN_DONE)) << c.why;
        }
    }
}

// Three different causes, a name without an address, a look-up that will not start and a refused
// port, must look the same to the owner: started, then connect failed, with nothing between or
// after.
TEST_F(HttpClientLive, ConnectFailures)
{
    struct Case {
        const char* host;
        int port;
        bool refuse;
        const char* why;
    } cases[] = {
        {"unknown.test", 0, false, "name does not resolve"},
        {"quotes.test", 0, true, "look-up cannot start: fails at once"},
        {"127.0.0.1", 1, false, "connection refused"},
    };
    for (const auto& c : cases) {
        recorder.events.clear();
        resolver.refuseToStart = c.refuse;
        client.host = c.host;
        // Port 0 in a row means "leave the port alone". The first two rows keep the server's real
        // port, so their failure can only come from the name look-up.
        if (c.port)
            client.port = c.port;
        client.StartRequest();
        ASSERT_TRUE(WaitUntil([&] { return recorder.Ended(); }, 3000)) << c.why;
        EXPECT_EQ(recorder.events, (std::vector<int>{HCN_STARTED, HCN_CONNECT_FAILED})) << c.why;
    }
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(HttpClientLive, SendFailuresAreReportedAsSuch)
{
    struct Case {
        std::function<QTcpSocket*()> socket;
        int resetMs;
        // The events expected up to the failure. HCN_SENDING appears only when the first write was
        // accepted, which is what separates the two rows.
        std::vector<int> head;
        const char* why;
    } cases[] = {
        {[] { return new CWriteRefusingSocket; },
         -1,
         {HCN_STARTED, HCN_CONNECTED, HCN_SEND_FAILED},
         "the first send is refused"},
        {[] { return new CWriteStallingSocket; },
         100,
         {HCN_STARTED, HCN_CONNECTED, HCN_SENDING, HCN_SEND_FAILED},
         "the server resets while the request is unsent"},
    };
    for (const auto& c : cases) {
        recorder.events.clear();
        server.resetAfterAcceptMs = c.resetMs;
        client.SetSocketFactory(c.socket);
        client.StartRequest();
        ASSERT_TRUE(WaitUntil([&] { return recorder.Has(HCN_SEND_FAILED); }, 3000)) << c.why;
        // Keeps the event loop running past the failure, so that a late HCN_SENT or a second
        // HCN_SEND_FAILED would be in the list before it is checked.
        Pump(150);
        ASSERT_GE(recorder.events.size(), c.head.size()) << c.why;
        EXPECT_EQ(std::vector<int>(recorder.events.begin(),
                                   recorder.events.begin() + static_cast<long>(c.head.size())),
                  c.head)
            << c.why;
        EXPECT_FALSE(recorder.Has(HCN_SENT)) << c.why << ": never \"sent; waiting for response\"";
        EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), HCN_SEND_FAILED), 1)
            << c.why;
        // Ends this row's exchange before the socket factory and the reset delay change, so that
        // none of its events land in the next row's list.
        client.AbortRequest();
    }
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(HttpClientLive, LinesAreRecutAtBreaksAndCells)
{
    // "<BR>" is looked for first and "<br>" only where it is absent; cells likewise, lower case first.
    server.SetDefaultReply(
        CTestQuoteServer::TextReply("a<BR>b<br>c<BR>\r\nx<br>y\r\n<td>1</td><td>2</td>\r\n"
                                    "<TD>3</TD><TD>4</TD><td>5</td><td>6\r\n<TD>7</TD><TD>8"));
    client.StartRequest();
    ASSERT_TRUE(WaitUntil([&] { return recorder.Ended(); }));
    client.SplitLinesAtBreaks();
    client.SplitLinesAtCells();
    // Breaks are cut first, then cells, each line choosing its own spelling. "a<BR>b<br>c<BR>" has
    // the upper-case form, so "<br>" stays inside "b<br>c" and the final break leaves an empty
    // line; "x<br>y" has only the lower-case form and is cut there. A cell cut drops the "<" that
    // opens the next cell, hence "td>2</td>". In the mixed row only the lower-case boundary before
    // 6 is cut.
    const std::vector<std::string> body{
        "a",    "b<br>c",     "",          "x",
        "y",    "<td>1</td>", "td>2</td>", "<TD>3</TD><TD>4</TD><td>5</td>",
        "td>6", "<TD>7</TD>", "TD>8"};
    // Header lines sit in the same list ahead of the body, so the comparison is made from the end;
    // the status line must still be first after both cuts.
    const std::vector<std::string>& lines = client.ResponseLines();
    ASSERT_GE(lines.size(), body.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(body.size()), lines.end()),
              body);
    EXPECT_EQ(lines[0], "HTTP/1.0 200 OK");
}

TEST_F(HttpClientLive, ProxyGetsTheFullAddress)
{
    server.SetDefaultReply(CTestQuoteServer::TextReply("via proxy"));
    client.host = "far.test";  // never resolved: only the proxy is contacted
    client.port = 8080;
    // The local server plays the proxy. Its address is a numeric literal, so the resolver must not
    // be asked at all, while the host and port 8080 appear only inside the request target.
    client.proxyHost = "127.0.0.1";
    client.proxyPort = server.Port();
    client.StartRequest();
    ASSERT_TRUE(WaitUntil([&] { return recorder.Ended(); }));
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests()[0].target, QByteArray("http://far.test:8080/page"));
    EXPECT_TRUE(resolver.asked.isEmpty());
}

TEST_F(HttpClientLive, AbortOrDeleteInsideTheHandlerStopsEverything)
{
    server.SetDefaultReply(CTestQuoteServer::TextReply(QByteArray(5000, 'z')));
    recorder.onEvent = [](CHttpClient& c, int event) {
        if (event == HCN_CONNECTED)
            c.AbortRequest();
    };
    client.StartRequest();
    Pump(300);
    EXPECT_EQ(recorder.events, (std::vector<int>{HCN_STARTED, HCN_CONNECTED}));

    // Allocated with new because the handler deletes it. The handler then nulls this pointer,
    // which is the signal the wait below looks for.
    auto* owned = new CHttpClient;
    owned->SetResolver(&resolver);
    owned->host = "quotes.test";
    owned->port = server.Port();
    owned->path = "/x";
    owned->clientId = 7;
    Recorder second;
    owned->listener = &second;
    second.onEvent = [&owned](CHttpClient& c, int event) {
        if (event == HCN_DATA) {
            // Deletes the client in the middle of its own notification. From here neither the
            // client nor the recorder may touch it, and HCN_DATA must remain the last event seen.
            delete &c;
            owned = nullptr;
        }
    };
    owned->StartRequest();
    ASSERT_TRUE(WaitUntil([&] { return owned == nullptr; }));
    Pump(100);
    EXPECT_EQ(second.events.back(), HCN_DATA);
}

TEST_F(HttpClientLive, RestartAfterDoneFromInsideTheHandler)
{
    int answers = 0;
    server.handler = [&](const CTestQuoteServer::Request&) {
        ++answers;
        return answers == 1 ? CTestQuoteServer::TextReply("", 407, "Proxy Authentication Required")
                            : CTestQuoteServer::TextReply("ok");
    };
    recorder.onEvent = [](CHttpClient& c, int event) {
        int status = 0;
        // The status test stops the loop: the first answer is 407 and triggers the restart, the
        // second is an ordinary one and does not. The header must be set before StartRequest for
        // the second request to carry it.
        if (event == HCN_DONE && c.GetStatusCode(status) && status == 407) {
            c.extraHeaders = {"Proxy-Authorization: Basic dTpw"};
            c.StartRequest();
        }
    };
    client.StartRequest();
    // Counts two HCN_DONE events because Ended() is already true after the first answer.
    ASSERT_TRUE(WaitUntil(
        [&] { return std::count(recorder.events.begin(), recorder.events.end(), HCN_DONE) == 2; }));
    ASSERT_EQ(server.Requests().size(), 2);
    EXPECT_EQ(server.Requests()[1].Header("Proxy-Authorization"), QByteArray("Basic dTpw"));
}

}  // namespace
