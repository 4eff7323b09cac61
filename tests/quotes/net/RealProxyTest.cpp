// Both clients through a real HTTP proxy with Basic authentication (tinyproxy, started by
// tools/proxy-test.sh on a loopback port). Skipped when no proxy is named in the environment.
#include "model/Base64.h"
#include "quotes/net/Client.h"
#include "quotes/net/HttpClient.h"
#include "tests/fakes/UpdateFakes.h"
#include "tests/support/FakeHostResolver.h"
#include "tests/support/TestQuoteServer.h"
#include "tests/support/TestWait.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace tickora;

namespace {

// Sends real requests through a proxy named in the environment to a quote server that the test
// itself runs. Each test first calls ProxyEnv::Read and skips when it returns false. The first
// test drives CHttpClient directly, once without and once with the credential, and waits on the
// events a Recorder collects. The second queues a symbol with the scheduler, whose proxy prompt is
// answered by the fake frame, and then looks at what the parser received.
struct ProxyEnv {
    std::string host;
    int port = 0;
    std::string credential;  // Base64 user:password
    bool Read()
    {
        const char* proxy = std::getenv("TICKORA_TEST_PROXY");
        const char* user = std::getenv("TICKORA_TEST_PROXY_USER");
        const char* password = std::getenv("TICKORA_TEST_PROXY_PASSWORD");
        if (!proxy || !user || !password)
            return false;
        const std::string text = proxy;
        host = text.substr(0, text.find(':'));
        port = std::atoi(text.substr(text.find(':') + 1).c_str());
        // Basic authentication wants user and password joined by a colon before encoding. The
        // result serves as a header value in one test and as the prompt's answer in the other.
        credential = Base64Encode(std::string(user) + ":" + password);
        return port > 0;
    }
};

struct Recorder : IHttpClientListener {
    std::vector<int> events;
    void OnHttpClientNotify(CHttpClient&, int, int event, qint64) override
    {
        events.push_back(event);
    }
    bool Done() const { return std::find(events.begin(), events.end(), HCN_DONE) != events.end(); }
};

TEST(RealProxy, GeneralClientNeedsTheProxyCredentials)
{
    ProxyEnv env;
    if (!env.Read())
        GTEST_SKIP() << "no proxy: run tools/proxy-test.sh";
    CTestQuoteServer server;
    ASSERT_TRUE(server.Listen());
    server.SetDefaultReply(CTestQuoteServer::TextReply("through the proxy"));

    CHttpClient client;
    Recorder recorder;
    client.listener = &recorder;
    client.SetRequestUrl("http://127.0.0.1:" + std::to_string(server.Port()) + "/page?x=1",
                         CHttpClient::kGet);
    client.proxyHost = env.host;
    client.proxyPort = env.port;
    client.StartRequest();
    ASSERT_TRUE(WaitUntil([&] { return recorder.Done(); }, 10000));
    int status = 0;
    ASSERT_TRUE(client.GetStatusCode(status));
    // 407 is the proxy's own refusal, and the server's empty request list confirms that nothing
    // was passed on. HCN_DONE arrives for a refused request too, so the status has to be checked
    // separately.
    EXPECT_EQ(status, 407);
    EXPECT_TRUE(server.Requests().isEmpty());

    // Done() searches the whole list, so the HCN_DONE left from the refused request would end the
    // next wait at once.
    recorder.events.clear();
    client.extraHeaders = {"Proxy-Authorization: Basic " + env.credential};
    client.StartRequest();
    ASSERT_TRUE(WaitUntil([&] { return recorder.Done(); }, 10000));
    ASSERT_TRUE(client.GetStatusCode(status));
    EXPECT_EQ(status, 200);
    EXPECT_GE(client.FindResponseLine("through the proxy", true, 0), 0);
    // One request, not two, because the refused one never got this far.
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(server.Requests()[0].target.startsWith("/page?x=1"));
}

TEST(RealProxy, QuoteClientPromptsForTheProxyAndRepeats)
{
    ProxyEnv env;
    if (!env.Read())
        GTEST_SKIP() << "no proxy: run tools/proxy-test.sh";
    CQuotewellDoc doc;
    CSettings settings;
    CQuoteServerList servers;
    FakeClock clock;
    CFakeHostResolver resolver;  // the proxy is an address: nothing is resolved
    CClientFactory factory{&resolver};
    FakeNetwork network;
    FakeUpdateFrame frame;
    FakeParser parser;
    FakeStatus status;
    CTestQuoteServer server;
    ASSERT_TRUE(server.Listen());
    server.SetDefaultReply(CTestQuoteServer::TextReply(">Last Trade<\r\n1.5\r\n"));
    servers.AddBuiltinServers();
    // Entry 8 exists only once the built-in servers are added; its address is then turned to the
    // local test server.
    servers.GetServerById(8)->m_strUrl = "127.0.0.1:" + std::to_string(server.Port());
    CDocumentPorts ports;
    ports.pStatus = &status;
    ports.pClock = &clock;
    doc.SetPorts(ports);
    settings.m_bAutoResort = false;
    settings.m_bProxyEnabled = true;
    settings.m_strProxyHost = env.host;
    settings.m_nProxyPort = env.port;
    CUpdateScheduler scheduler{doc, settings, servers, factory, clock};
    scheduler.SetPorts({&network, &frame, &parser});
    // The prompt's answer must be in place before the dispatch, which leads to the prompt.
    frame.answer = env.credential;

    CStockInfo* s = doc.GetSymbol(doc.AddSymbol("IBM"));
    s->m_nQuoteServer = 8;
    scheduler.QueueSymbol(s);
    scheduler.DispatchNextUpdate();
    // The test dispatches once only, so the repeat after the prompt has to come from the code
    // under test.
    ASSERT_TRUE(WaitUntil([&] { return parser.pages == 1; }, 10000)) << status.texts.back();
    ASSERT_EQ(frame.prompts.size(), 1u);
    EXPECT_EQ(frame.prompts[0].caption, "Proxy server");
    EXPECT_EQ(settings.m_strProxyCredential, env.credential);
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(server.Requests()[0].target.startsWith("/quotes?SYMBOLS=IBM"));
    EXPECT_EQ(parser.lastLines.back(), "1.5");
}

}  // namespace
