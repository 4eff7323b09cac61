// The portfolio totals of a symbol list: the sums over the listed symbols' holdings and the
// texts of the list's TOTAL row. The row a view shows and the line a copy of that row puts on
// the clipboard both come from one CPortfolioTotals, so they cannot disagree.
#pragma once

#include "model/DisplayFormat.h"

#include <span>
#include <string>

namespace tickora {

class CStockInfo;

class CPortfolioTotals {
public:
    double m_dDayChange = 0;  // sum of change x shares
    double m_dTotalBasis = 0;
    double m_dTotalCommission = 0;
    double m_dCurrentValue = 0;
    bool m_bHoldings = false;  // some listed symbol holds shares (long or short)

    // Adds one symbol's contributions; every listed symbol counts, also one whose tranches
    // add up to no shares (its basis and commission are still part of the cost).
    void Add(const CStockInfo& stock);
    // The totals of a list of rows; null rows (the TOTAL row itself) are skipped.
    static CPortfolioTotals Compute(std::span<CStockInfo* const> rows);

    double TotalCost() const { return m_dTotalBasis + m_dTotalCommission; }
    double Gain() const { return m_dCurrentValue - TotalCost(); }
    double PreviousValue() const { return m_dCurrentValue - m_dDayChange; }
    // Day's change over the previous value x 100; 0 when the previous value is not above 0.
    double DayChangePercent() const;
    // Gain over |total cost| x 100, as a symbol's own percent gain; false when the cost is 0.
    bool PercentGain(double& dPercent) const;
    // -1, 0 or +1 by the day's change: the TOTAL row's down, neutral or up image.
    int Direction() const { return m_dDayChange < 0 ? -1 : (m_dDayChange > 0 ? 1 : 0); }

    // True for the fields whose column shows a total (and FIELD_SYMBOL, which shows "TOTAL").
    static bool HasTotal(int nFieldId);
    // The TOTAL row's text in the column of a field: "TOTAL" for the symbol column, the
    // formatted total for the total columns, empty for every other field. The day's change is
    // shown like a price (64ths when fractions are chosen), the other amounts with two
    // decimals; a percent gain over a cost of exactly 0 is empty.
    std::string GetText(int nFieldId, const CDisplayFormat& fmt) const;
};

}  // namespace tickora
