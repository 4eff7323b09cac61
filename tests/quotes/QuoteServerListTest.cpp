// The service list and the twelve built-in services.
#include "quotes/QuoteServerList.h"
#include "quotes/BuiltinServers.h"
#include "quotes/ServerParams.h"

#include <gtest/gtest.h>

#include <string>

using namespace tickora;

namespace {

// Each call builds a separate list, so a test may disable, move or delete services without
// affecting the others.
CQuoteServerList Builtins()
{
    CQuoteServerList list;
    list.AddBuiltinServers();
    return list;
}

// Reads a setting by its text key, so the tests see numbers and flags as text too. A key that is
// not known is reported by name and the test goes on.
std::string Param(const CQuoteServer* s, std::string_view key)
{
    std::string v;
    EXPECT_TRUE(s->GetParam(key, v)) << key;
    return v;
}

TEST(BuiltinServers, TwelveServicesInOrderWithIdsEqualToPositions)
{
    const char* names[] = {"PC Quote MarketSmart Delayed",
                           "StockCenter",
                           "Security APL",
                           "CNN Financial Network",
                           "PC Quote MarketSmart Real Time",
                           "Lombard Delayed",
                           "quote.com",
                           "NetWorth",
                           "Yahoo!",
                           "E*Trade Delayed",
                           "Swissquote",
                           "Yahoo! UK"};
    CQuoteServerList list = Builtins();
    ASSERT_EQ(list.GetCount(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(list.GetServer(i)->m_strName, names[i]);
        EXPECT_EQ(list.GetServer(i)->m_nId, i);
        EXPECT_TRUE(list.GetServer(i)->m_bEnabled);
        // Only these four services have the exchange choice; the row number is printed because the
        // condition alone would not tell which one failed.
        EXPECT_EQ(list.GetServer(i)->m_bExchangeChoice, i == 2 || i == 6 || i == 9 || i == 11) << i;
    }
    // An id can be used as a position here only because the loop above has shown the two to be
    // equal in a new list. After a reorder the lookup has to go by id.
    EXPECT_EQ(list.GetServer(kDefaultQuoteServerId)->m_strName, "Yahoo!");
}

TEST(BuiltinServers, EveryLineOfTheTableIsAKnownKeyWithAUsableValue)
{
    // A typo in a key would silently leave the default in place.
    for (const BuiltinServer& b : GetBuiltinServers()) {
        // Each service starts from a fresh record with defaults, so nothing applied for the one
        // before it can hide a problem. The three texts are applied separately, and 0 from each
        // means that no line was refused.
        CQuoteServer s;
        s.SetDefaults();
        EXPECT_EQ(ApplyParamLines(s, b.strHosts), 0) << b.strName;
        EXPECT_EQ(ApplyParamLines(s, b.strSharedParams), 0) << b.strName;
        EXPECT_EQ(ApplyParamLines(s, b.strParams), 0) << b.strName;
    }
}

TEST(BuiltinServers, HostsFollowTheirRules)
{
    CQuoteServerList list = Builtins();
    for (int i = 0; i < 12; ++i) {
        const CQuoteServer* s = list.GetServer(i);
        EXPECT_FALSE(s->m_strUrl.empty()) << i;
        // A slash would mean that a scheme or a path had slipped into the host. Other code puts
        // the scheme in front, as the m_strHR check at the end of this test shows.
        EXPECT_EQ(s->m_strUrl.find('/'), std::string::npos) << "a host name, no scheme: " << i;
        // Three groups: Swissquote has an empty lookup host, services 2 and 3 have one that
        // differs from the quote host, and the rest use the quote host for both.
        if (i == 10)
            EXPECT_TRUE(s->m_strLurl.empty()) << "Swissquote has no lookup";
        else if (i == 2 || i == 3)
            EXPECT_NE(s->m_strLurl, s->m_strUrl) << "separate lookup host: " << i;
        else
            EXPECT_EQ(s->m_strLurl, s->m_strUrl) << i;
        // NetWorth alone has the two extra hosts: one differs from its quote host and the other
        // repeats it. They must be empty everywhere else.
        if (i == 7) {
            EXPECT_FALSE(s->m_strUrlN.empty());
            EXPECT_NE(s->m_strUrlN, s->m_strUrl);
            EXPECT_EQ(s->m_strUrlM, s->m_strUrl);
        } else {
            EXPECT_TRUE(s->m_strUrlN.empty() && s->m_strUrlM.empty()) << i;
        }
    }
    const auto endsWith = [](const std::string& s, std::string_view tail) {
        // The length is tested first because the sizes are unsigned: for a string shorter than the
        // tail the subtraction would wrap to a huge position, and compare would throw.
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    // Only the tails are compared, so the host in front may change without breaking these checks.
    // The %s is still in place because the stored text is a pattern for the symbol.
    EXPECT_TRUE(endsWith(list.GetServer(0)->m_strUrlfN, "/cgi-bin/headlines.cgi?Query=%s"));
    EXPECT_TRUE(endsWith(list.GetServer(2)->m_strUrlfN, "/cgi-bin/dtnlink?%s"));
    EXPECT_TRUE(endsWith(list.GetServer(8)->m_strUrlfN, "/news/%s.html"));
    // The expected text is built from the service's own host, so a new host has to be changed in
    // both settings.
    EXPECT_EQ(list.GetServer(0)->m_strHR,
              "http://" + list.GetServer(0)->m_strUrl + "/cgi-bin/client.exe");
}

TEST(BuiltinServers, ValuesThatAreEasyToGetWrong)
{
    // The values are compared as text, exactly as they read back, so -4 is "-4" and a flag is "1"
    // or "0". Spaces, quotes and letter case count too: "Today's high" with a capital H would
    // fail.
    struct Case {
        int id;
        const char* key;
        const char* value;
    } cases[] = {
        {0, "MsK", "/cgi-bin/getquote.exe?TICKER=%s\""},  // ends in a double quote
        {0, "LiT", "34"},
        {0, "asHSC", "120"},
        {0, "optR", "46"},
        {0, "MsfA", "ACTION=GET"},
        {0, "urlfS", "0"},
        {0, "peK", "P/E Ratio"},
        {1, "ltO", "-4"},
        {1, "cK", "Change"},  // not listed: the default stays
        {2, "vM", "1000"},
        {2, "cpK", "% Change"},
        {3, "MsK", ":%s)"},
        {3, "thK", "Today's high"},
        {4, "Mms", "20"},
        {4, "MsfA", "ACTION=GET&quotename="},
        {4, "cookRR", "1"},
        {5, "qL", "SM.OI..."},
        {5, "q", "&SYMBOL=%s"},
        {6, "rsp", "1"},
        {6, "optR", "43"},
        {6, "ylHSC", "45"},
        {7, "thHS", "0"},
        {7, "cC", "0"},
        {7, "qBT", "sectype=%d&"},
        {8, "pSC", "62"},
        {8, "cpSC", "40"},
        {8, "LnT", "0"},
        {8, "LiT", "38"},
        {8, "exK", "</strong> ("},
        {8, "MnVO", "-3"},
        {8, "MrspT", "1"},
        {9, "LiK", "<option value=\""},
        {9, "LnK", "\">"},
        {9, "LiSU", "94"},
        {9, "yhHSC", "59"},
        {10, "snK", "(%s)"},
        {10, "MrspT", "-1"},  // no batches: the default
        {11, "eD", "1"},
        {11, "MsKS", "42"},
        {11, "MsK", "(%s)"},
        {11, "LspT", "1"},
    };
    // One list serves all the cases, since reading a setting changes nothing in it.
    CQuoteServerList list = Builtins();
    for (const Case& c : cases)
        EXPECT_EQ(Param(list.GetServer(c.id), c.key), c.value) << c.id << " " << c.key;
}

TEST(ServerList, AddRefusesADuplicateName)
{
    CQuoteServerList list = Builtins();
    CQuoteServer extra;
    extra.SetDefaults();
    extra.m_strName = "Yahoo!";
    // The refusal is -1 and the count stays at 12, so nothing was added before the name was
    // checked.
    EXPECT_EQ(list.AddServer(extra), -1);
    EXPECT_EQ(list.GetCount(), 12);
    extra.m_strName = "yahoo!";  // names compare case-sensitively
    extra.m_nId = 12;
    // On success the result is the new position, the first one after 0 to 11. It equals the id
    // only because the line above set that to 12.
    EXPECT_EQ(list.AddServer(extra), 12);
    EXPECT_NE(list.GetServer(12), &extra) << "the list keeps its own copy";
}

TEST(ServerList, LookupsByPositionIdNameAndPointer)
{
    CQuoteServerList list = Builtins();
    // A position outside the list gives a null pointer, at both ends, so callers can test the
    // result without checking the range first.
    EXPECT_EQ(list.GetServer(12), nullptr);
    EXPECT_EQ(list.GetServer(-1), nullptr);
    // The Find functions return a position, or -1 when there is no match, while GetServerById
    // returns the record itself or null. Position 0 is a valid result, so a found position must
    // not be tested as true or false.
    EXPECT_EQ(list.FindServerById(11), 11);
    EXPECT_EQ(list.FindServerById(12), -1);
    EXPECT_EQ(list.FindServerByName("Yahoo! UK"), 11);
    EXPECT_EQ(list.FindServerByName("YAHOO!"), -1);
    EXPECT_EQ(list.IndexOfServer(list.GetServer(5)), 5);
    CQuoteServer stranger;
    // The search goes by address, not by content, so a record outside the list is not found.
    EXPECT_EQ(list.IndexOfServer(&stranger), -1);
    EXPECT_EQ(list.GetServerById(3), list.GetServer(3));
    EXPECT_EQ(list.GetServerById(99), nullptr);
}

TEST(ServerList, SetServerPositionSwapsAndKeepsIdsAndRecords)
{
    CQuoteServerList list = Builtins();
    // Both pointers are taken before the move so that the checks below can tell a moved record
    // from a copied one.
    CQuoteServer* yahoo = list.GetServer(8);
    CQuoteServer* pcq = list.GetServer(0);
    // Position 0 and Yahoo's old position 8 trade places and the services between them stay put.
    // Inserting with a shift would have left the former first service at 1, not 8.
    list.SetServerPosition(0, yahoo);
    EXPECT_EQ(list.GetServer(0), yahoo) << "records move, they are not copied";
    EXPECT_EQ(list.GetServer(8), pcq);
    EXPECT_EQ(list.GetServer(0)->m_nId, 8);
    EXPECT_EQ(list.GetServer(8)->m_strName, "PC Quote MarketSmart Delayed");
    EXPECT_EQ(list.FindServerById(11), 11);
    // Position and id differ from here on: id 8 is now found at position 0, while id 11 was not
    // touched and is still at 11.
    EXPECT_EQ(list.FindServerById(8), 0);

    list.SetServerPosition(12, yahoo);  // outside: nothing
    list.SetServerPosition(-1, yahoo);
    CQuoteServer stranger;
    list.SetServerPosition(3, &stranger);  // not listed: nothing
    list.SetServerPosition(0, yahoo);      // already there
    // None of the four calls above may change the order, so Yahoo is still first and id 3 is still
    // at position 3.
    EXPECT_EQ(list.GetServer(0), yahoo);
    EXPECT_EQ(list.GetServer(3)->m_nId, 3);

    // yahoo and pcq point to records of this list, so they must not be used after this line.
    list.DeleteAllServers();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(ServerList, ChoicesListEnabledServicesByKind)
{
    CQuoteServerList list = Builtins();
    // Switched off before the choices are built, because each call below returns its own list of
    // them.
    list.GetServer(8)->m_bEnabled = false;
    const auto all = list.GetServerChoices(ServerChoiceFilter::All);
    const auto news = list.GetServerChoices(ServerChoiceFilter::News);
    const auto lookup = list.GetServerChoices(ServerChoiceFilter::Lookup);
    // Twelve services less the disabled one.
    EXPECT_EQ(all.size(), 11u);
    EXPECT_EQ(FindServerChoice(all, 8), -1) << "a disabled service is in no combo";
    // The result is a row in the choices, not an id. Ids 0 to 7 fill rows 0 to 7 and the disabled
    // 8 takes no row, so id 9 moves up to row 8.
    EXPECT_EQ(FindServerChoice(all, 9), 8);
    EXPECT_EQ(all.front().strName, "PC Quote MarketSmart Delayed");
    // News pages: ids 0, 2, 4 (8 is disabled).
    ASSERT_EQ(news.size(), 3u);
    EXPECT_EQ(news[0].nId, 0);
    EXPECT_EQ(news[1].nId, 2);
    EXPECT_EQ(news[2].nId, 4);
    EXPECT_EQ(FindServerChoice(lookup, 10), -1) << "Swissquote has no lookup";
    // Twelve less the disabled Yahoo! and less Swissquote, which has no lookup host.
    EXPECT_EQ(lookup.size(), 10u);
    // Still there for symbols that name it.
    EXPECT_EQ(list.GetServerById(8)->m_strName, "Yahoo!");
}

}  // namespace
