/*
 * Sums the holdings of a list's symbols and turns the sums into the texts of the TOTAL row.
 * Compute starts from zeros and passes the non-null rows to Add, which only accumulates. Cost,
 * gain and percentages are derived from the sums on request, so a changed holding shows up only
 * after a new Compute.
 */
#include "model/PortfolioTotals.h"

#include "model/FieldIds.h"
#include "model/StockInfo.h"

#include <cmath>

namespace tickora {

void CPortfolioTotals::Add(const CStockInfo& stock)
{
    const double shares = stock.GetShares();
    // Tested per symbol, not on the sum: 100 shares long in one and 100 short in another still
    // count as holdings.
    if (shares != 0)
        m_bHoldings = true;
    m_dDayChange += stock.m_dChange * shares;
    m_dTotalBasis += stock.GetTotalBasis();
    m_dTotalCommission += stock.GetTotalCommission();
    m_dCurrentValue += stock.GetCurrentValue();
}

CPortfolioTotals CPortfolioTotals::Compute(std::span<CStockInfo* const> rows)
{
    CPortfolioTotals totals;
    for (const CStockInfo* stock : rows) {
        if (stock)
            totals.Add(*stock);
    }
    return totals;
}

double CPortfolioTotals::DayChangePercent() const
{
    // A value of 1050 after a day's change of 50 was 1000 before, which gives 5 percent.
    const double prev = PreviousValue();
    return prev > 0 ? m_dDayChange / prev * 100 : 0;
}

bool CPortfolioTotals::PercentGain(double& dPercent) const
{
    const double cost = TotalCost();
    if (cost == 0) {
        dPercent = 0;
        return false;
    }
    // The magnitude keeps the gain's sign when the cost is negative: a value of -80 against a cost
    // of -100 gains 20, so +20 percent.
    dPercent = Gain() / std::fabs(cost) * 100;
    return true;
}

bool CPortfolioTotals::HasTotal(int nFieldId)
{
    // Keep these cases in step with the switch in GetText.
    switch (nFieldId) {
    case FIELD_SYMBOL:
    case FIELD_CHANGE:
    case FIELD_PERCENT_CHANGE:
    case FIELD_TOTAL_BASIS:
    case FIELD_TOTAL_COMMISSION:
    case FIELD_TOTAL_COST:
    case FIELD_CURRENT_VALUE:
    case FIELD_GAIN:
    case FIELD_PERCENT_GAIN:
        return true;
    default:
        return false;
    }
}

std::string CPortfolioTotals::GetText(int nFieldId, const CDisplayFormat& fmt) const
{
    // Formatting goes through a record without a symbol: never an index, never cash.
    static const CStockInfo kScratch;
    std::string text;
    auto decimals = [&](double v) { kScratch.FormatNumber(v, text, FMT_DECIMAL2, true, fmt); };
    switch (nFieldId) {
    case FIELD_SYMBOL:
        text = "TOTAL";
        break;
    case FIELD_CHANGE:
        kScratch.FormatNumber(m_dDayChange, text, FMT_USER, fmt.m_nFractions != 0, fmt);
        break;
    case FIELD_PERCENT_CHANGE:
        decimals(DayChangePercent());
        break;
    case FIELD_TOTAL_BASIS:
        decimals(m_dTotalBasis);
        break;
    case FIELD_TOTAL_COMMISSION:
        decimals(m_dTotalCommission);
        break;
    case FIELD_TOTAL_COST:
        decimals(TotalCost());
        break;
    case FIELD_CURRENT_VALUE:
        decimals(m_dCurrentValue);
        break;
    case FIELD_GAIN:
        decimals(Gain());
        break;
    case FIELD_PERCENT_GAIN: {
        double pct = 0;
        if (PercentGain(pct))
            decimals(pct);
        break;
    }
    default:
        break;
    }
    return text;
}

}  // namespace tickora
