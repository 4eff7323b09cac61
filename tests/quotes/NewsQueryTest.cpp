// Which symbols have news and the news address a service's format gives.
#include "quotes/NewsQuery.h"
#include "model/StockInfo.h"
#include "quotes/QuoteServer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tickora;

namespace {

// Symbols are built in memory and given to the news check and the address builder, with no request
// sent. The service's format string and its m_nUrlfS setting decide what replaces the first %s.
std::unique_ptr<CStockInfo> Symbol(const char* name, const char* company = "")
{
    auto s = std::make_unique<CStockInfo>();
    s->Init();
    s->m_strSymbol = name;
    s->m_strCompany = company;
    return s;
}

}  // namespace

TEST(NewsQuery, OnlyTradedSymbolsHaveNews)
{
    // A null symbol is answered with false, so callers may ask with nothing selected.
    EXPECT_FALSE(CanShowNews(nullptr));
    // A leading '@', '$', '^' or '#' rules news out when a name follows it.
    struct Case {
        const char* symbol;
        bool news;
    } cases[] = {
        {"IBM", true},     {"@CASH", false}, {"$DJI", false}, {"^IXIC", false},
        {"#IBMAC", false}, {"@", true},      {"$", true},  // a lone sign is a name like any other
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanShowNews(Symbol(c.symbol).get()), c.news) << c.symbol;
    }
}

TEST(NewsQuery, AddressFromTheServicesFormat)
{
    CQuoteServer news;
    news.m_strUrlfN = "http://news.test/q?s=%s&x=%d";
    news.m_nUrlfS = 1;
    EXPECT_EQ(BuildNewsAddress(news, *Symbol("IBM", "Intl Business")),
              "http://news.test/q?s=IBM&x=%d")
        << "the symbol only; a second conversion is never read";
    // With 0 the company joins the symbol. Its '&' becomes %26, since a bare one would start a new
    // query parameter.
    news.m_nUrlfS = 0;
    EXPECT_EQ(BuildNewsAddress(news, *Symbol("T", "AT&T")),
              "http://news.test/q?s=T+or+%22AT%26T%22&x=%d")
        << "symbol and company, encoded as one value";
    EXPECT_EQ(BuildNewsAddress(news, *Symbol("MSFT")), "http://news.test/q?s=MSFT&x=%d")
        << "no company: the symbol alone";
}
