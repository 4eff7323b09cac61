// Ticker item texts: 64ths split for stacked drawing, signed change texts, decimals in the
// user number format, and which mode the ticker follows.
#include "model/TickerText.h"

#include <gtest/gtest.h>

using namespace tickora;

// Each row sends one price and change through MakeTickerTexts and compares the price, the two
// halves of the stacked fraction, the change text and its sign. A price of 12.25 is split into
// "12", "1" and "4", while a whole price leaves numerator and denominator empty. The change stays
// one text, such as "-1 1/4".
TEST(TickerText, FractionAndDecimalTexts)
{
    CDisplayFormat fmt;
    // Two decimals show in every row that falls back to decimals. 12.3 times 64 is 787.2, no whole
    // number of 64ths, so that row reads "12.30" and its change "-0.10" even though fractions were
    // asked for.
    fmt.m_nPrecision = 2;
    struct Case {
        const char* why;
        double last, change;
        bool fractions;
        const char *price, *num, *den, *changeText;
        int sign;
    };
    const Case cases[] = {
        {"quarter stacked", 12.25, 0, true, "12", "1", "4", "0", 0},
        {"whole price: no fraction", 12, 0.5, true, "12", "", "", "+1/2", 1},
        {"negative quarter", 30.5, -0.25, true, "30", "1", "2", "-1/4", -1},
        {"whole and half", 30.5, 1.5, true, "30", "1", "2", "+1 1/2", 1},
        {"negative whole and quarter", 7.015625, -1.25, true, "7", "1", "64", "-1 1/4", -1},
        {"not in 64ths: decimals", 12.3, -0.1, true, "12.30", "", "", "-0.10", -1},
        {"decimal mode", 12.25, 2, false, "12.25", "", "", "+2.00", 1},
        {"negative zero change reads 0", 5, -0.0, true, "5", "", "", "0", 0},
        {"thousands in decimals", 1234.5, 0, false, "1,234.50", "", "", "0.00", 0},
    };
    for (const Case& c : cases) {
        CStockInfo s("MSFT");
        s.m_dLast = c.last;
        s.m_dChange = c.change;
        const TickerItemTexts t = MakeTickerTexts(s, c.fractions, fmt);
        EXPECT_EQ(t.symbol, "MSFT");
        EXPECT_EQ(t.price, c.price) << c.why;
        EXPECT_EQ(t.numerator, c.num) << c.why;
        EXPECT_EQ(t.denominator, c.den) << c.why;
        EXPECT_EQ(t.change, c.changeText) << c.why;
        EXPECT_EQ(t.changeSign, c.sign) << c.why;
    }
}

// The first argument is the ticker's own format: 0 forces fractions, 1 forces decimals, and -1
// follows the second argument, the global mode, which uses the same 0 and 1.
TEST(TickerText, TickerFormatOverridesTheGlobalMode)
{
    EXPECT_TRUE(TickerUsesFractions(0, 1));
    EXPECT_FALSE(TickerUsesFractions(1, 0));
    EXPECT_TRUE(TickerUsesFractions(-1, 0));
    EXPECT_FALSE(TickerUsesFractions(-1, 1));
}
