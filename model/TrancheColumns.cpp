/*
 * Turns a tranche and its symbol's last price into list cell texts and into an order for sorting.
 * Cost and Value are the shared base: the total, value and gain texts come straight from them, and
 * AnnualisedGain builds the yearly rate on both. TrancheColumnText formats those figures through
 * the symbol, while CompareTranches works on the raw numbers, so rounding in a text does not
 * affect the order. Nothing is stored between calls.
 */
#include "model/TrancheColumns.h"

#include "model/DisplayFormat.h"
#include "model/FieldIds.h"
#include "model/PurchaseLot.h"
#include "model/StockInfo.h"

namespace tickora {

// The closing row has id 0, which is also the date column's id, so a walk over the table has to
// stop at the null title.
const COLUMN_DEFAULT g_defaultTrancheColumns[] = {
    {TRANCHECOL_DATE, true, "Date", COLUMN_ALIGN_RIGHT, 60},
    {TRANCHECOL_SHARES, true, "Shares", COLUMN_ALIGN_RIGHT, 70},
    {TRANCHECOL_BASIS, true, "Basis", COLUMN_ALIGN_RIGHT, 70},
    {TRANCHECOL_COMMISSION, true, "Commission", COLUMN_ALIGN_RIGHT, 70},
    {TRANCHECOL_TOTAL, true, "Total", COLUMN_ALIGN_RIGHT, 70},
    {TRANCHECOL_VALUE, true, "Value", COLUMN_ALIGN_RIGHT, 70},
    {TRANCHECOL_GAIN, true, "$ Gain", COLUMN_ALIGN_RIGHT, 60},
    {TRANCHECOL_GAIN_PER_YEAR, true, "% Gain/Yr", COLUMN_ALIGN_RIGHT, 60},
    {0, false, nullptr, 0, 0},
};

namespace {

// Commission is added whatever the sign of the shares. With -100 shares at 50 and a commission of
// 10 the cost is -4990; at a last price of 40 the value is -4000, and value minus cost gives a
// gain of 990.
double Cost(const CPurchaseLot& lot)
{
    return lot.m_dShares * lot.m_dPrice + lot.m_dCommission;
}
double Value(const CStockInfo& s, const CPurchaseLot& lot)
{
    return s.m_dLast * lot.m_dShares;
}
// Algebraically the same as Value minus Cost, with the shares factored out: 100 shares bought at
// 10 with commission 5 and last at 12 give 100 x 2 - 5 = 195.
double SortGain(const CStockInfo& s, const CPurchaseLot& lot)
{
    return lot.m_dShares * (s.m_dLast - lot.m_dPrice) - lot.m_dCommission;
}

template <class T>
int Order(T a, T b)
{
    return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

double AnnualisedGain(const CStockInfo& symbol, const CPurchaseLot& lot, Time64 tNow)
{
    const double cost = Cost(lot);
    // Integer division drops the part day, so a tranche held 23 hours counts 0 days and leaves
    // through the test below, which also keeps both divisions from a zero divisor.
    const long long days = (tNow - lot.m_tPurchaseDate) / 86400;
    if (cost == 0 || days == 0)
        return 0;
    const double gain = Value(symbol, lot) - cost;
    // The factor turns days into years of 365 days. A cost of 1000 and a value of 1100 after 730
    // days give 10 percent over 2 years, so 5.
    return (gain / cost * 100) / (static_cast<double>(days) * 0.0027397260273972603);
}

std::string TrancheColumnText(const CStockInfo& symbol, const CPurchaseLot& lot, int nColumn,
                              const CDisplayFormat& fmt)
{
    // An unknown column id falls through to the default case and returns this still empty.
    std::string text;
    switch (nColumn) {
    case TRANCHECOL_DATE:
        CStockInfo::FormatDate(lot.m_tPurchaseDate, text);
        break;
    case TRANCHECOL_SHARES:
        symbol.FormatNumber(lot.m_dShares, text, FMT_DECIMAL2, true, fmt);
        break;
    case TRANCHECOL_BASIS:
        symbol.FormatNumber(lot.m_dPrice, text, FMT_USER, false, fmt);
        break;
    case TRANCHECOL_COMMISSION:
        symbol.FormatNumber(lot.m_dCommission, text, FMT_USER, false, fmt);
        break;
    case TRANCHECOL_TOTAL:
        symbol.FormatNumber(Cost(lot), text, FMT_USER, false, fmt);
        break;
    case TRANCHECOL_VALUE:
        symbol.FormatNumber(Value(symbol, lot), text, FMT_USER, false, fmt);
        break;
    case TRANCHECOL_GAIN:
        symbol.FormatNumber(Value(symbol, lot) - Cost(lot), text, FMT_USER, false, fmt);
        break;
    case TRANCHECOL_GAIN_PER_YEAR:
        symbol.FormatNumber(AnnualisedGain(symbol, lot, fmt.m_tNow), text, FMT_DECIMAL2, false,
                            fmt);
        break;
    default:
        break;
    }
    return text;
}

int CompareTranches(const CStockInfo& symbol, const CPurchaseLot* p1, const CPurchaseLot* p2,
                    std::uint32_t lParamSort)
{
    // Tested before the direction bit is looked at, so a descending sort does not turn the place
    // of a missing tranche around.
    if (!p1)
        return 1;
    if (!p2)
        return -1;
    int r = 0;
    // Bit 31 carries the direction and is masked off to get the column: 0x80000002 means basis,
    // descending.
    switch (static_cast<int>(lParamSort & 0x7FFFFFFF)) {
    case TRANCHECOL_DATE:
        r = Order(p1->m_tPurchaseDate, p2->m_tPurchaseDate);
        break;
    case TRANCHECOL_SHARES:
        r = Order(p1->m_dShares, p2->m_dShares);
        break;
    case TRANCHECOL_BASIS:
        r = Order(p1->m_dPrice, p2->m_dPrice);
        break;
    case TRANCHECOL_COMMISSION:
        r = Order(p1->m_dCommission, p2->m_dCommission);
        break;
    case TRANCHECOL_TOTAL:
        r = Order(Cost(*p1), Cost(*p2));
        break;
    case TRANCHECOL_VALUE:
        r = Order(Value(symbol, *p1), Value(symbol, *p2));
        break;
    default:
        r = Order(SortGain(symbol, *p1), SortGain(symbol, *p2));
        break;
    }
    return (lParamSort & 0x80000000u) ? -r : r;
}

}  // namespace tickora
