// The entry of a purchase or a sale: the three typed numbers, what makes them valid, the
// commission as an amount or a percentage, and the texts shown beside them.
#include "model/TradeEntry.h"
#include "model/StockInfo.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tickora;

namespace {

// Parsing and judging are separate steps. ParseTradeEntry returns nothing when a text is empty or
// no number, but accepts zero and negative values, which the IsValid methods then judge for a
// purchase, a sale and a short sale. CommissionAmount turns a percentage into money: 1% of 100
// shares at 20 is 20.
TEST(TradeEntry, ReadsTheTextsAndJudgesThem)
{
    struct Case {
        const char *shares, *price, *commission;
        bool parsed, purchase, sale, shortSale;
        double amount;
        const char* why;
    };
    // Where parsed is false, the remaining columns are not looked at. The row with -50 shares
    // shows why IsValidSale takes a flag: the same entry is refused as an ordinary sale and
    // accepted as a short one.
    const Case cases[] = {
        {"100", "20", "1%", true, true, true, true, 20, "1% of 2000"},
        {"100", "20", "  1%\t", true, true, true, true, 20, "blanks around the percentage"},
        {"200", "10", "0.5%", true, true, true, true, 10, "half a percent of 2000"},
        {"1,000", "2", "5", true, true, true, true, 5, "thousands separators"},
        {"100", "20", "%", false, false, false, false, 0, "the percent sign alone"},
        {"100", "20", "", false, false, false, false, 0, "no commission at all"},
        {"", "20", "0", false, false, false, false, 0, "no shares"},
        {"100", "abc", "0", false, false, false, false, 0, "no price"},
        {"0", "20", "0", true, false, false, false, 0, "no shares to trade"},
        {"-50", "10", "5", true, false, false, true, 5, "negative shares: a short sale only"},
        {"10", "-1", "0", true, false, false, false, 0, "a negative price"},
        {"10", "1", "-1", true, false, false, false, -1, "a negative commission"},
        {"10", "0", "5", true, true, true, true, 5, "a free share still costs commission"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::optional<CTradeEntry> e = ParseTradeEntry(c.shares, c.price, c.commission);
        // This has to be an assertion that ends the test, because the checks further down
        // dereference the entry. Rows that are rightly refused leave the loop body before that.
        ASSERT_EQ(e.has_value(), c.parsed);
        if (!e)
            continue;
        EXPECT_EQ(e->IsValidPurchase(), c.purchase);
        EXPECT_EQ(e->IsValidSale(false), c.sale);
        EXPECT_EQ(e->IsValidSale(true), c.shortSale);
        EXPECT_DOUBLE_EQ(e->CommissionAmount(), c.amount);
    }
}

TEST(TradeEntry, HugeNumbersWhoseProductIsNoNumberAreRefused)
{
    // A 1 with 200 zeros still fits a double, but its square, 1e400, is beyond the largest double
    // of about 1.8e308. In the last check the commission of 400 nines is out of range on its own.
    const std::string huge = "1" + std::string(200, '0');
    EXPECT_FALSE(ParseTradeEntry(huge, huge, "0"));
    EXPECT_FALSE(ParseTradeEntry("1", "1", std::string(400, '9')));
}

// The commission label shows the form the user did not type: 1% of 2000 reads as the amount
// 20.0000, and a typed 20 reads as 1.0000%. The total adds the commission to a purchase and takes
// it off a sale.
TEST(TradeEntry, TotalsNetsAndLabels)
{
    CStockInfo symbol("XYZ");
    CDisplayFormat fmt;       // the shipped display settings: precision 4, thousands on
    fmt.m_nFractions = 0;     // labels stay decimal even where prices show in 64ths
    fmt.m_bShowZero = false;  // and zeros stay visible
    struct Case {
        const char *shares, *price, *commission;
        bool sale, shortSale;
        const char *commissionLabel, *totalLabel;
        const char* why;
    };
    // Fifty shares sold short at 10 bring in 500, so with a commission of 5 the label reads 5 -
    // 500 = -495, whether the shares were typed as 50 or as -50. With a price of 0 there is
    // nothing to divide the commission by, and the percentage reads 0.
    const Case cases[] = {
        {"100", "20", "1%", false, false, "20.0000", "2,020.0000", "percentage: the amount"},
        {"100", "20", "20", false, false, "1.0000%", "2,020.0000", "amount: the percentage"},
        {"200", "10", "0.5%", true, false, "10.0000", "1,990.0000", "a sale nets the commission"},
        {"50", "10", "5.00", true, true, "1.0000%", "-495.0000",
         "a short sale shows commission less proceeds"},
        {"-50", "10", "5", true, true, "1.0000%", "-495.0000", "typed negative"},
        {"10", "0", "5", false, false, "0.0000%", "5.0000", "no amount to take a share of"},
        {"12.5", "8", "0", false, false, "0.0000%", "100.0000", "zeros are shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::optional<CTradeEntry> e = ParseTradeEntry(c.shares, c.price, c.commission);
        ASSERT_TRUE(e);
        // The shortSale column matters only for sales, as PurchaseLabels has no such argument.
        const CTradeLabels l =
            c.sale ? SaleLabels(*e, c.shortSale, symbol, fmt) : PurchaseLabels(*e, symbol, fmt);
        EXPECT_EQ(l.strCommission, c.commissionLabel);
        EXPECT_EQ(l.strTotal, c.totalLabel);
    }
}

// The record keeps the commission worked out as money, 20, and not the typed 1, so it no longer
// depends on how the commission was entered. The totals follow from it: 2000 + 20 to buy, 2000 -
// 20 to sell.
TEST(TradeEntry, RecordTakesTheCommissionAmount)
{
    const std::optional<CTradeEntry> e = ParseTradeEntry("100", "20", "1%");
    ASSERT_TRUE(e);
    const CTradeRecord r = CTradeRecord::From(*e, 111, 222);
    EXPECT_DOUBLE_EQ(r.dCommission, 20);
    EXPECT_DOUBLE_EQ(r.dShares, 100);
    EXPECT_EQ(r.tDate, 111);
    EXPECT_EQ(r.tNow, 222);
    EXPECT_DOUBLE_EQ(e->PurchaseTotal(), 2020);
    EXPECT_DOUBLE_EQ(e->SaleProceeds(), 1980);
}

}  // namespace
