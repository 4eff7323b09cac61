// The tranche list's texts, annualised gain and sort order.
#include "model/TrancheColumns.h"

#include "model/DisplayFormat.h"
#include "model/PurchaseLot.h"
#include "model/StockInfo.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {
// Seconds in a day, the unit of the purchase dates and of the current time passed to
// AnnualisedGain.
constexpr Time64 kDay = 86400;
}

// Ten shares bought at 100 and now at 110 gain 100 on a cost of 1000, which is 10 percent over
// exactly 365 days. Less than a full day held, or a cost of 0, gives 0 instead of a huge or
// undefined rate.
TEST(TrancheColumns, AnnualisedGainAndItsZeroCases)
{
    CStockInfo s("IBM");
    s.m_dLast = 110;
    CPurchaseLot lot;
    lot.m_dShares = 10;
    lot.m_dPrice = 100;
    lot.m_tPurchaseDate = 1000 * kDay;
    EXPECT_NEAR(AnnualisedGain(s, lot, lot.m_tPurchaseDate + 365 * kDay), 10.0, 1e-9);
    EXPECT_EQ(AnnualisedGain(s, lot, lot.m_tPurchaseDate + kDay / 2), 0);  // bought today
    lot.m_dPrice = 0;
    EXPECT_EQ(AnnualisedGain(s, lot, lot.m_tPurchaseDate + 30 * kDay), 0);  // cost 0
}

TEST(TrancheColumns, TextsAndOrder)
{
    CStockInfo s("IBM");
    s.m_dLast = 12;
    CPurchaseLot a, b;
    a.m_dShares = 10;
    a.m_dPrice = 10;
    a.m_dCommission = 5;
    b.m_dShares = 5;
    b.m_dPrice = 11;
    CDisplayFormat fmt;
    fmt.m_nPrecision = 2;
    // For tranche a the total is 10 * 10 + 5 = 105 with the commission included, the value is 10 *
    // 12 = 120, and the gain is the difference, 15.
    EXPECT_EQ(TrancheColumnText(s, a, TRANCHECOL_SHARES, fmt), "10.00");
    EXPECT_EQ(TrancheColumnText(s, a, TRANCHECOL_TOTAL, fmt), "105.00");
    EXPECT_EQ(TrancheColumnText(s, a, TRANCHECOL_VALUE, fmt), "120.00");
    EXPECT_EQ(TrancheColumnText(s, a, TRANCHECOL_GAIN, fmt), "15.00");
    // Gain a 15, b 5; both gain columns sort by the amount.
    EXPECT_GT(CompareTranches(s, &a, &b, TRANCHECOL_GAIN_PER_YEAR), 0);
    // The top bit of the column argument asks for descending order and flips the result.
    EXPECT_LT(CompareTranches(s, &a, &b, TRANCHECOL_GAIN_PER_YEAR | 0x80000000u), 0);
    EXPECT_LT(CompareTranches(s, &a, &b, TRANCHECOL_BASIS), 0);
    // A missing tranche sorts last, and the descending bit does not change that.
    EXPECT_EQ(CompareTranches(s, nullptr, &b, TRANCHECOL_DATE), 1);
    EXPECT_EQ(CompareTranches(s, &a, nullptr, TRANCHECOL_DATE | 0x80000000u), -1);
}
