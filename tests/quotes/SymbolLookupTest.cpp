// The lookup's query building, the result-page scraper by several services' key sets, and
// the page links.
#include "quotes/SymbolLookup.h"

#include "quotes/HistoryDownload.h"
#include "quotes/QuoteServerList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tickora;

namespace {

// The list is local to the call, so the server is returned as a copy that a test may change
// freely. A fatal ASSERT cannot be used in a function that returns a value, so an unknown name is
// reported by EXPECT_GE and a plain CQuoteServer comes back, which keeps GetServer from being
// called with a negative index.
CQuoteServer Builtin(std::string_view name)
{
    CQuoteServerList list;
    list.AddBuiltinServers();
    const int i = list.FindServerByName(name);
    EXPECT_GE(i, 0) << name;
    return i >= 0 ? *list.GetServer(i) : CQuoteServer{};
}

// Flattens the matches into plain pairs in page order, so one comparison checks symbols, names,
// their number and their sequence, and a failure prints them all.
std::vector<std::pair<std::string, std::string>> Pairs(const LookupPage& page)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const LookupMatch& m : page.matches)
        out.emplace_back(m.symbol, m.name);
    return out;
}

using PairList = std::vector<std::pair<std::string, std::string>>;

}  // namespace

TEST(SymbolLookupQuery, ValuesAreEncodedWholeAndEscapesKept)
{
    // A '%' stays as it is only when two hex digits follow: "%20" is taken as an escape already
    // made, while "%zz" and the trailing '%' of "50%" become "%25". '&', '=' and '?' are encoded
    // because the text is one value here, not a query.
    struct Case {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"AT&T", "AT%26T"},     {"Procter & Gamble Co.", "Procter+%26+Gamble+Co."},
        {"a=b?c", "a%3Db%3Fc"}, {"50%", "50%25"},
        {"caf\xE9", "caf%E9"},  {"already%20done", "already%20done"},
        {"%zz", "%25zz"},       {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeQueryValue(c.text), c.encoded) << c.text;
}

TEST(SymbolLookupQuery, LookupQueryKeepsTheFormatsStructure)
{
    CQuoteServer yahoo = Builtin("Yahoo!");
    // Only the inserted value is encoded; the '=' of the service's format stays. Yahoo!'s format
    // has no place for an exchange, so the third argument leaves no trace.
    EXPECT_EQ(BuildLookupQuery(yahoo, "AT&T Corp", "ignored"), "SEARCH=AT%26T+Corp");

    CQuoteServer apl = Builtin("Security APL");
    ASSERT_TRUE(apl.m_bExchangeChoice);
    EXPECT_EQ(BuildLookupQuery(apl, "IBM", "US-STOCK"), "tick=IBM&universe=US-STOCK");

    CQuoteServer networth = Builtin("NetWorth");
    // The '&' typed by the user becomes "%26", otherwise "y" would start a field of its own beside
    // auth, action and stock.
    EXPECT_EQ(BuildLookupQuery(networth, "x&y", ""), "auth=&action=2&stock=x%26y");
}

TEST(SymbolLookupQuery, PageTextsAreNotEncodedTwiceAndControlsRefused)
{
    CQuoteServer s = Builtin("Yahoo!");
    // Text taken from a page link is already a piece of query, so unlike EncodeQueryValue this
    // keeps '&' and existing escapes such as "%26". A blank, a '#' and a '%' without hex digits
    // are still encoded, since they cannot stand raw in a request line's query.
    EXPECT_EQ(BuildPageQuery(s, "ibm&b=21"), "SEARCH=ibm&b=21");
    EXPECT_EQ(BuildPageQuery(s, "AT%26T&b=21"), "SEARCH=AT%26T&b=21");
    EXPECT_EQ(BuildPageQuery(s, "a b#c"), "SEARCH=a+b%23c");
    EXPECT_EQ(BuildPageQuery(s, "100%"), "SEARCH=100%25");
    // No query is returned for an empty text or one with control characters; a CR LF would end the
    // request line and begin a header.
    EXPECT_FALSE(BuildPageQuery(s, ""));
    EXPECT_FALSE(BuildPageQuery(s, "ibm\r\nHost: evil"));
    // The length 5 is needed: built from the bare literal, the string would stop at the NUL and
    // hold just "ibm".
    EXPECT_FALSE(BuildPageQuery(s, std::string("ibm\0x", 5)));
}

TEST(SymbolLookupScrape, ServicesKeySets)
{
    // Each row pairs a built-in service with page lines in its layout. The blank before '>' in the
    // IBMX link must be trimmed. For quote.com the symbol is expected with its "symbols=" text,
    // and "&amp;" in the name stays undecoded.
    struct Case {
        const char* service;
        std::vector<std::string> lines;
        PairList expected;
    } cases[] = {
        // Name on the following line, symbol ended by '>', name by '<'.
        {"Security APL",
         {"<html>", "<a href=/cgi-bin/qs?tick=IBM>IBM</a>", "Company: Intl Business Machines<br>",
          "<a href=/cgi-bin/qs?tick=IBMX >IBMX</a>", "Company: IBM Credit<br>"},
         {{"IBM", "Intl Business Machines"}, {"IBMX", "IBM Credit"}}},
        // Name on the symbol's own line ("LnO" 0): each line is read once.
        {"CNN Financial Network",
         {"<tr><td>Intel Corp</td><td><a href=\"/stockquote?symbols=INTC\">INTC</a>",
          "<tr><td>Intuit</td><td><a href=\"/stockquote?symbols=INTU\">INTU</a>", "</table>"},
         {{"INTC", "Intel Corp"}, {"INTU", "Intuit"}}},
        // Last row dropped ("LiDL"), symbol ended by '&'; the name's end character never
        // occurs, so the name is empty.
        {"Yahoo!",
         {"<a href=\"/quotes?symbols=MSFT&d=t\">", "<a href=\"/quotes?symbols=MSN&d=t\">",
          "<a href=\"/quotes?symbols=MORE&d=t\">"},
         {{"MSFT", ""}, {"MSN", ""}}},
        // quote.com: the name after the symbol's link cell.
        {"quote.com",
         {"<TR><TD><A HREF=\"/bin/quote-form?symbols=T\">T</A></TD><TD>AT&amp;T Corp</TD>",
          "<TR><TD><A HREF=\"/bin/quote-form?symbols=TWX\">TWX</A></TD><TD></TD>"},
         {{"symbols=T", "AT&amp;T Corp"}, {"symbols=TWX", ""}}},
    };
    for (const Case& c : cases) {
        const CQuoteServer s = Builtin(c.service);
        EXPECT_EQ(Pairs(ScrapeLookupPage(s, c.lines)), c.expected) << c.service;
    }
}

TEST(SymbolLookupScrape, EdgesOfTheRowsAndNameLines)
{
    CQuoteServer s;
    s.SetDefaults();
    s.SetParam("LiK", "sym=");
    s.SetParam("LiT", "|");
    s.SetParam("LnO", "5");  // past the last line: the name is read from the symbol's line
    s.SetParam("LnK", "name=");
    // Between "sym=" and "|" stands "  ABC  ", trimmed to "ABC"; the name runs from "name=" to the
    // line's end. The second line has the key but no symbol after it, so it gives no match.
    const std::vector<std::string> lines = {"sym=  ABC  |name= Abc Inc ", "sym=", "x"};
    EXPECT_EQ(Pairs(ScrapeLookupPage(s, lines)), (PairList{{"ABC", "Abc Inc"}}));

    // Only one match exists, so dropping both the first and the last row has to stop at an empty
    // list.
    s.SetParam("LiDF", "1");
    s.SetParam("LiDL", "1");
    EXPECT_TRUE(ScrapeLookupPage(s, lines).matches.empty());

    CQuoteServer none;
    none.SetDefaults();
    EXPECT_TRUE(ScrapeLookupPage(none, lines).matches.empty());  // no "LiK": no result
}

TEST(SymbolLookupScrape, PageLinks)
{
    CQuoteServer s;
    s.SetDefaults();
    s.SetParam("LiK", "sym=");
    s.SetParam("LnxK", "[Next]");
    s.SetParam("LnxuK", "TICKER=");
    s.SetParam("LnxuT", "\">");
    s.SetParam("LprK", "[Previous]");
    s.SetParam("LpruK", "TICKER=");
    s.SetParam("LpruT", "\">");
    // In these lines the address stands before its label, so the label only picks the line and
    // "TICKER=" is found ahead of it. For "[Next]" the text from there up to the closing quote and
    // '>' is "ib&s=40".
    const std::vector<std::string> lines = {
        "<a href=\"look?TICKER=ib&s=0\">[Previous]</a> before the results", "sym=IBM",
        "<a href=\"look?TICKER=ib&s=0\">[Previous]</a>",
        "<a href=\"look?TICKER=ib&s=40\">[Next]</a>"};
    LookupPage page = ScrapeLookupPage(s, lines);
    EXPECT_EQ(page.prevText, "ib&s=0");
    EXPECT_EQ(page.nextText, "ib&s=40");

    s.SetParam("LnxuT", "");  // an empty end text is found at once
    page = ScrapeLookupPage(s, lines);
    // The link is present with an empty text, which differs from the missing value expected below
    // when no line carries a label.
    EXPECT_EQ(page.nextText, "");

    page = ScrapeLookupPage(s, {"sym=IBM"});
    EXPECT_FALSE(page.prevText);
    EXPECT_FALSE(page.nextText);
}

TEST(SymbolLookupExchanges, ByService)
{
    EXPECT_EQ(LookupExchanges("Security APL", 2).size(), 5u);
    EXPECT_EQ(LookupExchanges("quote.com", 6).size(), 12u);
    // The code is a C string, so EXPECT_STREQ compares the characters; EXPECT_EQ would compare
    // pointers.
    EXPECT_STREQ(LookupExchanges("Yahoo! UK", 11)[0].code, "*");
    EXPECT_TRUE(LookupExchanges("Yahoo!", 8).empty());
}

TEST(HistoryDownloadUrl, TemplateFilledSafely)
{
    // The symbol is encoded as a whole value, so "A&B=C" cannot add a field. Only %s and %d are
    // filled and "%n" stays as text, so the template must not be handed to printf. A scheme other
    // than http or https, or an empty host, gives no URL.
    struct Case {
        const char* tmpl;
        const char* symbol;
        int days;
        std::optional<std::string> url;
    } cases[] = {
        {"http://h/q?Symbol=%s&Period=%d", "IBM", 365, "http://h/q?Symbol=IBM&Period=365"},
        {"https://h/q?s=%s&n=%d", "A&B=C", 2, "https://h/q?s=A%26B%3DC&n=2"},
        {"http://h/q?s=%s", "B R K", 2, "http://h/q?s=B+R+K"},
        {"http://h/q?s=%s&x=%n", "IBM", 2, "http://h/q?s=IBM&x=%n"},
        {"file:///etc/%s", "passwd", 1, std::nullopt},
        {"ftp://h/%s", "IBM", 1, std::nullopt},
        {"http:///%s", "IBM", 1, std::nullopt},
        {"http://h/%s", "IB\nM", 1, "http://h/IB%0AM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeHistoryUrl(c.tmpl, c.symbol, c.days), c.url) << c.tmpl;
    // Both end days count: 364 days of 86400 seconds between the times make 365, and two equal
    // times make 1.
    EXPECT_EQ(HistoryRangeDays(0, 364 * 86400), 365);
    EXPECT_EQ(HistoryRangeDays(100, 100), 1);
}

TEST(HistoryDownloadLines, PlainLinesAreQuotedForTheImport)
{
    // The plain first line gets quotes around each of its three fields, the already quoted line
    // passes unchanged, and "x" gains the line end it lacked. CR LF comes out as LF. Empty input
    // stays empty, without a lone line end.
    EXPECT_EQ(QuoteHistoryLines("1/2/24,10.5,10\r\n\"a\",\"b\"\nx"),
              "\"1/2/24\",\"10.5\",\"10\"\n\"a\",\"b\"\n\"x\"\n");
    EXPECT_EQ(QuoteHistoryLines(""), "");
}
