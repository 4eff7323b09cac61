// Response handling: status line, cookies, the three Basic challenges, error texts and holds,
// re-sorting after the last answer, and no second prompt from inside a prompt.
#include "tests/fakes/UpdateFakes.h"

#include "model/Base64.h"
#include "model/Hints.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// The id by which the list finds Yahoo! and which ties the added symbols to it; tests in this file
// read and change that service's state.
constexpr int kYahoo = 8;

using Lines = std::vector<std::string>;

TEST(UpdateResponse, StatusLineIsReadFromTheHeaderOnly)
{
    // Text before "HTTP/" is skipped and the blanks around the reason are trimmed, but a version
    // without a numeric code fails. The search ends at the first empty line, so a page that quotes
    // a status line does not count.
    struct Case {
        Lines lines;
        bool ok;
        int code;
        std::string reason, why;
    } cases[] = {
        {{"HTTP/1.1 200 OK"}, true, 200, "OK", "HTTP/1.1 is accepted"},
        {{"junk HTTP/1.0 404   Not Found  "}, true, 404, "Not Found", "reason trimmed"},
        {{"HTTP/1.0 abc"}, false, 0, "", "no digit"},
        {{"<html>", "", "HTTP/1.0 200 OK"}, false, 0, "", "a status line in the page is not one"},
        {{}, false, 0, "", "nothing received"},
    };
    for (const auto& c : cases) {
        int code = 0;
        std::string reason;
        EXPECT_EQ(CUpdateScheduler::ParseStatusLine(c.lines, &code, reason), c.ok) << c.why;
        // Code and reason are compared only after success; nothing is promised here about their
        // values on failure.
        if (c.ok) {
            EXPECT_EQ(code, c.code) << c.why;
            EXPECT_EQ(reason, c.reason) << c.why;
        }
    }
}

// One request of two symbols in flight on Yahoo!, answered with the given lines.
struct ResponseFixture : UpdateFixture {
    CQuoteServer* yahoo = nullptr;
    CStockInfo* a = nullptr;
    CStockInfo* b = nullptr;
    // The order matters: settings and symbols must be in place before queuing. A single dispatch
    // then puts A and B into one request, so each test starts with exactly one client made.
    // Re-sorting is off, and the limit of four connections leaves room for a repeated request.
    ResponseFixture()
    {
        settings.m_nMaxConnections = 4;
        settings.m_bAutoResort = false;
        yahoo = servers.GetServerById(kYahoo);
        a = Add("A", kYahoo);
        b = Add("B", kYahoo);
        scheduler.QueueAllSymbols();
        scheduler.DispatchNextUpdate();
    }
    // Clients are numbered in the order the factory made them, so 1 is the first repeat. at()
    // throws when a test expects a request that was not sent.
    FakeUpdateClient& Client(std::size_t i = 0) { return *factory.made.at(i); }
    void Answer(const Lines& lines, std::size_t i = 0) { scheduler.OnResponse(&Client(i), lines); }
};

TEST(UpdateResponse, CookiesComeFromTheHeaderAndOnlyANewOneRepeats)
{
    // The last two rows differ only in the cookie the client had sent. With cookRR set, an answer
    // that brings a different cookie is not parsed; its symbols are asked again with the new one.
    // When the same cookie returns, the page is accepted, otherwise the requests would go round
    // for ever.
    struct Case {
        std::string sent, header;
        int cookRR;
        std::string cookie;
        bool requeued;
        const char* why;
    } cases[] = {
        {"", "Set-Cookie: id=42", 0, "id=42", false, "whole value"},
        {"", "set-cookie:  id=42 ; path=/; expires=x", 0, "id=42", false, "up to ';', any case"},
        {"", "Set-Cookie: id=42; path=/", 1, "id=42", true,
         "new cookie on a cookRR service: ask again"},
        {"id=42", "Set-Cookie: id=42; path=/", 1, "id=42", false,
         "same cookie again: no endless loop"},
    };
    for (const auto& c : cases) {
        ResponseFixture f;
        f.yahoo->m_nCookRR = c.cookRR;
        // Set on the client, because the comparison is with what this request sent.
        f.Client().m_strSentCookie = c.sent;
        f.Answer({"HTTP/1.0 200 OK", c.header, "", "page"});
        EXPECT_EQ(f.yahoo->m_strCook, c.cookie) << c.why;
        EXPECT_EQ(f.parser.pages, c.requeued ? 0 : 1) << c.why;
        EXPECT_EQ(f.factory.made.size(), c.requeued ? 2u : 1u)
            << c.why << ": requeued and dispatched again";
    }
}

TEST(UpdateResponse, HeaderTextInsideThePageIsIgnored)
{
    ResponseFixture f;
    // With cookRR on, a cookie wrongly read from the page would also trigger a repeat, and the
    // page count below would stay 0.
    f.yahoo->m_nCookRR = 1;
    f.Answer({"HTTP/1.0 200 OK", "Content-Type: text/html", "", "Set-Cookie: evil=1",
              "Server: InterLock"});
    EXPECT_TRUE(f.yahoo->m_strCook.empty());
    EXPECT_EQ(f.parser.pages, 1);

    ResponseFixture g;
    g.Answer({"HTTP/1.0 401 Unauthorized", "", "WWW-Authenticate: Basic realm=\"x\""});
    EXPECT_TRUE(g.frame.prompts.empty()) << "a challenge in the body is no challenge";
}

TEST(UpdateResponse, ServiceChallengeRetriesOnceThenPrompts)
{
    ResponseFixture f;
    // Credentials are already stored, so the first 401 leads to a repeat without a prompt; the
    // second 401, answered to client 1, is what opens the prompt.
    f.yahoo->m_strCredentials = Base64Encode("old:pw");
    // The fake frame returns this text from its prompt; left unset, the prompt counts as
    // cancelled.
    f.frame.answer = Base64Encode("new:pw");
    const Lines challenge = {"HTTP/1.0 401 Unauthorized",
                             "WWW-Authenticate: Basic realm=\"QUOTES Area\"", ""};
    f.Answer(challenge);
    EXPECT_TRUE(f.frame.prompts.empty()) << "credentials that once worked are tried once more";
    EXPECT_TRUE(f.status.Saw("Skipping authorization for Yahoo!, retry request"));
    // Two clients are the original request and its repeat. ASSERT guards the access to Client(1)
    // below.
    ASSERT_EQ(f.factory.made.size(), 2u);
    EXPECT_EQ(f.Client(1).RequestSymbols().size(), 2u) << "both symbols asked again";

    f.Answer(challenge, 1);
    ASSERT_EQ(f.frame.prompts.size(), 1u);
    EXPECT_EQ(f.frame.prompts[0].realm, "quotes area") << "realm shown lower-cased";
    EXPECT_EQ(f.frame.prompts[0].caption, "Yahoo!");
    EXPECT_TRUE(f.status.Saw("Authentication required for quotes area"));
    // The prompt's answer replaces the old credentials and is marked as accepted, and a third
    // request goes out with both symbols' data still wanted.
    EXPECT_EQ(f.yahoo->m_strCredentials, Base64Encode("new:pw"));
    EXPECT_TRUE(f.yahoo->m_bCredentialsAccepted);
    EXPECT_EQ(f.factory.made.size(), 3u);
}

TEST(UpdateResponse, FirewallAndProxyChallengesUseTheProxyCredentials)
{
    // A 401 usually comes from the service, but the Server line "InterLock" marks it as the
    // firewall's; a 407 is the proxy's. Both answers belong in the shared proxy credential, and
    // the service's own must stay empty or they would be sent to the wrong party.
    struct Case {
        Lines lines;
        std::string caption;
        const char* why;
    } cases[] = {
        {{"HTTP/1.0 401 Unauthorized", "Server: InterLock 4.0", "WWW-Authenticate: Basic realm=fw",
          ""},
         "InterLock Firewall",
         "the firewall"},
        {{"HTTP/1.0 407 Proxy Authentication Required", "Proxy-Authenticate: Basic realm=proxy",
          ""},
         "Proxy server",
         "the proxy"},
    };
    for (const auto& c : cases) {
        ResponseFixture f;
        f.frame.answer = Base64Encode("p:q");
        f.Answer(c.lines);
        ASSERT_EQ(f.frame.prompts.size(), 1u) << c.why;
        EXPECT_EQ(f.frame.prompts[0].caption, c.caption) << c.why;
        EXPECT_EQ(f.settings.m_strProxyCredential, Base64Encode("p:q")) << c.why;
        EXPECT_TRUE(f.yahoo->m_strCredentials.empty()) << c.why;
    }
}

TEST(UpdateResponse, FirewallCredentialsGoOnlyToTheServiceBehindIt)
{
    ResponseFixture f;
    // A proxy credential exists from the start, so the first check shows that having one is not
    // enough to send it to a directly reached service.
    f.settings.m_strProxyCredential = "cHJveHk6cw==";
    const CQuoteServer& pcquote = *f.servers.GetServerById(0);
    EXPECT_FALSE(f.scheduler.RequestContext(*f.yahoo).bFirewallAsked);
    f.frame.answer = "bmV3OmZ3";
    f.Answer(
        {"HTTP/1.0 401 Unauthorized", "Server: InterLock", "WWW-Authenticate: Basic realm=fw", ""});
    // The flag is kept per service. BuildQuoteRequest adds the Proxy-Authorization line for it, so
    // setting it for all would hand the firewall's credentials to PC Quote too.
    EXPECT_TRUE(f.scheduler.RequestContext(*f.yahoo).bFirewallAsked);
    EXPECT_FALSE(f.scheduler.RequestContext(pcquote).bFirewallAsked);
}

TEST(UpdateResponse, CancelledOrUnknownChallengesDropTheSymbols)
{
    // Three ways to end without credentials: the prompt is cancelled, the scheme is not Basic, or
    // no realm is given. The last two must not prompt at all. The unknown type is shown as the
    // whole challenge line in lower case.
    struct Case {
        std::string challenge;
        std::string status;
        std::size_t prompts;
        const char* why;
    } cases[] = {
        {"WWW-Authenticate: Basic realm=x", "Authentication required for x", 1, "prompt cancelled"},
        {"WWW-Authenticate: Digest realm=x",
         "Unknown authentication type 'www-authenticate: digest realm=x'", 0, "not Basic"},
        {"WWW-Authenticate: Basic", "", 0, "no realm: silently dropped"},
    };
    for (const auto& c : cases) {
        ResponseFixture f;
        f.Answer({"HTTP/1.0 401 Unauthorized", c.challenge, ""});
        EXPECT_EQ(f.frame.prompts.size(), c.prompts) << c.why;
        // An empty status in the table means the status text is not checked for that case.
        if (!c.status.empty()) {
            EXPECT_TRUE(f.status.Saw(c.status)) << c.why;
        }
        // No second client means no repeat, and the cleared pending flag lets the symbol be queued
        // again later.
        EXPECT_EQ(f.factory.made.size(), 1u) << c.why;
        EXPECT_FALSE(f.a->m_bRequestPending) << c.why;
    }
}

TEST(UpdateResponse, ErrorAnswersShowTheirTextAndHoldTheService)
{
    // hold tells whether the answer must leave a failure time on the service. Invalid answers, 404
    // and the 5xx codes do; a redirect does not, though it too ends without a parsed page.
    struct Case {
        Lines lines;
        std::string status;
        bool hold;
        const char* why;
    } cases[] = {
        {{"garbage"}, "Server returned invalid response", true, "no status line"},
        {{"HTTP/1.0 404 Not Found", ""}, "Server error: \"Object not found\"", true, "404"},
        {{"HTTP/1.0 500 Internal Error ", ""}, "", true, "500"},
        {{"HTTP/1.0 503 Busy", ""}, "", true, "other server error"},
        {{"HTTP/1.0 302 Found", "Location: /x", ""}, "", false, "redirect closes quietly"},
    };
    for (const auto& c : cases) {
        ResponseFixture f;
        f.Answer(c.lines);
        if (!c.status.empty()) {
            EXPECT_TRUE(f.status.Saw(c.status)) << c.why;
        }
        EXPECT_EQ(f.yahoo->m_tLastFailure != 0, c.hold) << c.why;
        EXPECT_EQ(f.parser.pages, 0) << c.why;
        // Whatever the error, the client must be released and its symbols freed, or the connection
        // slot and the symbols would stay blocked.
        EXPECT_EQ(f.scheduler.GetActiveClientCount(), 0) << c.why;
        EXPECT_FALSE(f.b->m_bRequestPending) << c.why;
    }
    // Checked apart from the table because the text starts with the service's address, known only
    // once a fixture exists. The blank after "Internal Error" is trimmed.
    ResponseFixture f;
    f.Answer({"HTTP/1.0 500 Internal Error ", ""});
    EXPECT_TRUE(f.status.Saw(f.yahoo->m_strUrl + ": Internal Error"));
}

TEST(UpdateResponse, LastAnswerOfABurstResortsOnce)
{
    // The plain fixture is used because ResponseFixture has already dispatched in its constructor,
    // too late for these settings. With multi-quote off, A and B need one request each, hence the
    // two dispatches.
    UpdateFixture f;
    f.settings.m_bAutoResort = true;
    f.settings.m_nMaxConnections = 2;
    f.settings.m_bMultiQuote = false;
    f.Add("A", kYahoo);
    f.Add("B", kYahoo);
    f.scheduler.QueueAllSymbols();
    f.scheduler.DispatchNextUpdate();
    f.scheduler.DispatchNextUpdate();
    f.scheduler.OnResponse(f.factory.made[0], {"HTTP/1.0 200 OK", ""});
    // The second request is still in flight, so no re-sort yet; the next answer ends the burst and
    // sends the one hint. Both pages reach the parser even though they are empty.
    EXPECT_EQ(f.views.Count(HINT_RESORT), 0);
    f.scheduler.OnResponse(f.factory.made[1], {"HTTP/1.0 200 OK", ""});
    EXPECT_EQ(f.views.Count(HINT_RESORT), 1);
    EXPECT_EQ(f.parser.pages, 2);
}

TEST(UpdateResponse, NothingDispatchesOrPromptsAgainWhileAPromptIsOpen)
{
    ResponseFixture f;
    // Switched off after A and B were sent together, so it affects only what is dispatched from
    // here on.
    f.settings.m_bMultiQuote = false;
    CStockInfo* c = f.Add("C", kYahoo);
    f.scheduler.QueueSymbol(c);  // waits in the queue during the prompt
    // Runs inside the prompt, while OnResponse for the first 401 is still on the stack. C is
    // waiting and only one of four connections is in use, so it is the open prompt alone that
    // makes the dispatch return false. A second challenge is refused instead of opening a prompt
    // on top of the first.
    f.frame.duringPrompt = [&] {
        // The nested loop of the prompt: a timer tick and another 401 arrive.
        EXPECT_FALSE(f.scheduler.DispatchNextUpdate());
        FakeUpdateClient other;
        other.m_pServer = f.yahoo;
        EXPECT_FALSE(f.scheduler.HandleAuthChallenge("WWW-Authenticate: Basic realm=again",
                                                     f.yahoo->m_strCredentials, "x"));
        // The client whose 401 is being handled stays counted until the prompt returns.
        EXPECT_EQ(f.scheduler.GetActiveClientCount(), 1) << "only the client under handling";
    };
    f.frame.answer = "dTpw";
    f.Answer({"HTTP/1.0 401 Unauthorized", "WWW-Authenticate: Basic realm=first", ""});
    // The refused challenge left no second prompt, and the prompting state is cleared afterwards;
    // if it stayed set, dispatching would remain blocked.
    EXPECT_EQ(f.frame.prompts.size(), 1u);
    EXPECT_FALSE(f.scheduler.IsPrompting());
    EXPECT_EQ(f.factory.made.size(), 2u) << "after the prompt the requests are repeated";
}

}  // namespace
