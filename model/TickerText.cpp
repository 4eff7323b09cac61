// Ticker item texts: whole numbers and 64ths "%.0f" as the bar always drew them, decimals in
// the user number format.
#include "model/TickerText.h"

#include "model/FieldIds.h"
#include "model/NumberText.h"

#include <cmath>

namespace tickora {

namespace {

// + 0.0 turns a negative zero into 0, as a change of 0 must read.
std::string Whole(double v)
{
    return FormatFixed(v + 0.0, 0);
}

std::string Decimal(const CStockInfo& stock, double v, const CDisplayFormat& fmt)
{
    std::string s;
    stock.FormatNumber(v, s, FMT_USER, true, fmt);
    return s;
}

}  // namespace

bool TickerUsesFractions(int nTickerFormat, int nGlobalFractions)
{
    return nTickerFormat == 0 || (nTickerFormat == -1 && nGlobalFractions == 0);
}

TickerItemTexts MakeTickerTexts(const CStockInfo& stock, bool bFractions, const CDisplayFormat& fmt)
{
    TickerItemTexts t;
    t.symbol = stock.m_strSymbol;

    double i = 0, n = 0, d = 0;
    if (bFractions && CStockInfo::SplitFraction(stock.m_dLast, &i, &n, &d)) {
        t.price = Whole(i);
        if (n != 0) {
            t.numerator = Whole(n);
            t.denominator = Whole(d);
        }
    } else {
        t.price = Decimal(stock, stock.m_dLast, fmt);
    }

    const double c = stock.m_dChange;
    if (bFractions && CStockInfo::SplitFraction(c, &i, &n, &d)) {
        if (i != 0 && n != 0)
            t.change = Whole(i) + ' ' + Whole(std::fabs(n)) + '/' + Whole(d);
        else if (n != 0)
            t.change = Whole(n) + '/' + Whole(d);
        else
            t.change = Whole(i);
    } else {
        t.change = Decimal(stock, c, fmt);
    }
    if (c > 0)
        t.change.insert(0, 1, '+');
    t.changeSign = c > 0 ? 1 : (c < 0 ? -1 : 0);
    return t;
}

}  // namespace tickora
