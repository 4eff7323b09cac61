// The quote request text, built from service descriptions: symbol texts, batch lists, the
// request line with and without the proxy, and which credentials go where.
#include "quotes/UpdateRequest.h"

#include "model/StockInfo.h"
#include "quotes/QuoteServer.h"
#include "quotes/QuoteServerList.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// A small service with one symbol place in its query and everything else at the defaults. It is
// returned by value, so each test sets just the fields it is about.
CQuoteServer Service()
{
    CQuoteServer s;
    s.SetDefaults();
    s.m_strName = "Test";
    s.m_nId = 3;
    s.m_strUrl = "quotes.test";
    s.m_strCgi = "/q";
    s.m_strQ = "s=%s";
    return s;
}

TEST(UpdateRequest, SymbolTextsAndBatchLists)
{
    CQuoteServer s = Service();
    // With m_nStrI at 1 the index mark '^' is cut from "^DJI". It goes back to 0 before the next
    // check, so that only m_cOptR is at work there, which turns the leading '#' into '.'.
    s.m_nStrI = 1;
    CStockInfo dji("^DJI"), hash("#ABC");
    EXPECT_EQ(QuerySymbolText(dji, s), "DJI");
    s.m_nStrI = 0;
    s.m_cOptR = '.';
    EXPECT_EQ(QuerySymbolText(hash, s), ".ABC");

    CStockInfo aa("AA"), bb("BB"), dd("DD");
    const std::vector<CStockInfo*> three{&aa, &bb, &dd};
    CQuoteServer batch = Service();
    // Three symbols are numbered from 1 through m_strMsf0 and joined with '&'. The form has m_nMms
    // = 5 places, so s4 and s5 are sent with empty values.
    batch.m_nMms = 5;
    batch.m_strMq = "%s";
    batch.m_strMsf0 = "s%d=%s";
    EXPECT_EQ(BuildQuoteRequest(batch, three, true, {}).strQuery, "s1=AA&s2=BB&s3=DD&s4=&s5=");
    // The extra text follows the padded places, not the last real symbol.
    batch.m_strMsfA = "ACTION=GET";
    EXPECT_EQ(BuildQuoteRequest(batch, three, true, {}).strQuery,
              "s1=AA&s2=BB&s3=DD&s4=&s5=&ACTION=GET");
    // Without a per-symbol format the symbols are joined by m_cMsS and put into the "%s" of
    // m_strMq. The blank separator is encoded, giving "AA+BB+DD".
    batch.m_strMsf0.clear();
    batch.m_strMsfA.clear();
    batch.m_cMsS = ' ';
    batch.m_strMq = "SYMBOLS=%s&detailed=t";
    EXPECT_EQ(BuildQuoteRequest(batch, three, true, {}).strQuery, "SYMBOLS=AA+BB+DD&detailed=t");
}

TEST(UpdateRequest, RequestTextIsExact)
{
    // The symbol holds a slash and a blank so that its encoding, "A%2FB+C", shows in each expected
    // text.
    CStockInfo ibm("A/B C");
    const std::vector<CStockInfo*> one{&ibm};
    // setup changes the service or the context, and text is compared byte for byte, including
    // header order and the closing empty line. connect is the host and port to open, which differs
    // from the service's own when a proxy is used.
    struct Case {
        std::function<void(CQuoteServer&, CQuoteRequestContext&)> setup;
        std::string text;
        std::string connect;
        const char* why;
    } cases[] = {
        {[](CQuoteServer&, CQuoteRequestContext&) {},
         "GET /q?s=A%2FB+C HTTP/1.0\r\nUser-Agent: Mozilla/2.0 (compatible; TKR/1.2; "
         "Linux)\r\nAccept: */*\r\n\r\n",
         "quotes.test:80", "plain GET, encoded symbol, own user agent"},
        {[](CQuoteServer&, CQuoteRequestContext& c) {
             // Through a proxy the request line carries the full address, because the connection
             // no longer tells which host is meant.
             c.bProxyEnabled = true;
             c.strProxyHost = "proxy";
             c.nProxyPort = 3128;
         },
         "GET http://quotes.test/q?s=A%2FB+C HTTP/1.0\r\nUser-Agent: Mozilla/2.0 (compatible; "
         "TKR/1.2; Linux)\r\nAccept: */*\r\n\r\n",
         "proxy:3128", "through the proxy"},
        {[](CQuoteServer&, CQuoteRequestContext& c) {
             c.bProxyEnabled = true;
             c.strProxyHost = "proxy";
             // The switch and the host alone are not enough; with port 0 the request goes straight
             // to the service with the short path.
             c.nProxyPort = 0;
         },
         "GET /q?s=A%2FB+C HTTP/1.0\r\nUser-Agent: Mozilla/2.0 (compatible; TKR/1.2; "
         "Linux)\r\nAccept: */*\r\n\r\n",
         "quotes.test:80", "proxy port 0: no proxy"},
        {[](CQuoteServer& s, CQuoteRequestContext&) {
             // A "-" leaves the product part out of the user agent, while an ordinary text such as
             // "Agent" below replaces "TKR/1.2".
             s.m_strUa = "-";
             s.m_strHR = "http://ref/";
             s.m_nHKA = 1;
             s.m_nHH = 1;
             // The port in the address is used both for the connection and in the Host line, in
             // place of the default 80.
             s.m_strUrl = "quotes.test:8080";
             s.m_strCook = "id=1";
             s.m_strCredentials = "dTpw";
         },
         "GET /q?s=A%2FB+C HTTP/1.0\r\nReferer: http://ref/\r\nConnection: Keep-Alive\r\n"
         "User-Agent: Mozilla/2.0 (compatible; Linux)\r\nHost: quotes.test:8080\r\nAccept: */*\r\n"
         "Cookie: id=1\r\nAuthorization: Basic dTpw\r\n\r\n",
         "quotes.test:8080", "every optional line in order; a port in the host"},
        {[](CQuoteServer& s, CQuoteRequestContext&) {
             // With POST the query moves from the path to the body. "s=A%2FB+C" is 9 bytes after
             // encoding, and that is the Content-length; no line end follows the body.
             s.m_nPost = 1;
             s.m_strUa = "Agent";
         },
         "POST /q HTTP/1.0\r\nUser-Agent: Mozilla/2.0 (compatible; Agent; Linux)\r\nAccept: */*\r\n"
         "Content-type: application/x-www-form-urlencoded\r\nContent-length: 9\r\n\r\ns=A%2FB+C",
         "quotes.test:80", "POST form"},
        {[](CQuoteServer&, CQuoteRequestContext& c) { c.strProxyCredential = "cHg6cw=="; },
         "GET /q?s=A%2FB+C HTTP/1.0\r\nUser-Agent: Mozilla/2.0 (compatible; TKR/1.2; "
         "Linux)\r\nAccept: */*\r\n\r\n",
         "quotes.test:80", "proxy credentials never go to a service reached directly"},
        {[](CQuoteServer&, CQuoteRequestContext& c) {
             // No proxy is configured here, yet the Proxy-Authorization line is sent, since the
             // flag says that a firewall in front of this service demanded it.
             c.strProxyCredential = "cHg6cw==";
             c.bFirewallAsked = true;
         },
         "GET /q?s=A%2FB+C HTTP/1.0\r\nUser-Agent: Mozilla/2.0 (compatible; TKR/1.2; "
         "Linux)\r\nAccept: */*\r\n"
         "Proxy-Authorization: Basic cHg6cw==\r\n\r\n",
         "quotes.test:80", "unless its firewall asked for them"},
    };
    for (const auto& c : cases) {
        // Service and context are made anew for each case, so no setting leaks into the next. The
        // version is set before setup runs and appears as "TKR/1.2".
        CQuoteServer s = Service();
        CQuoteRequestContext context;
        context.strVersionText = "1.2";
        c.setup(s, context);
        const CQuoteRequest r = BuildQuoteRequest(s, one, false, context);
        EXPECT_EQ(r.strText, c.text) << c.why;
        EXPECT_EQ(r.strConnectHost + ":" + std::to_string(r.nConnectPort), c.connect) << c.why;
    }
}

TEST(UpdateRequest, FundsUseTheirOwnHostPathAndQuery)
{
    CQuoteServerList list;
    list.AddBuiltinServers();
    // The reference points into the list, so the list has to outlive it.
    const CQuoteServer& networth = *list.GetServerById(7);
    CStockInfo fund("ABCDX");  // five letters ending in X: a mutual fund
    ASSERT_TRUE(fund.IsMutualFund());
    const CQuoteRequest r = BuildQuoteRequest(networth, {&fund}, false, {});
    EXPECT_EQ(r.strPath, "/cgi-bin/net_asset_value");
    // m_strUrlN may carry a port, which strHost leaves out. Without a colon find gives npos and
    // substr returns the whole text, so the check holds either way.
    EXPECT_EQ(r.strHost, networth.m_strUrlN.substr(0, networth.m_strUrlN.find(':')));
    // rfind with position 0 can match only at the start, so this tests that the query begins with
    // "sectype=".
    EXPECT_EQ(r.strQuery.rfind("sectype=", 0), 0u) << r.strQuery;
    EXPECT_NE(r.strQuery.find("symbol=ABC"), std::string::npos)
        << "type suffix cut: " << r.strQuery;
}

}  // namespace
