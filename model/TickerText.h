// The texts of one ticker item: the symbol, the change below it and the price beside them,
// with the price's fraction as separate numerator and denominator texts when the ticker shows
// 64ths, so the widget can draw it small and stacked.
#pragma once

#include "model/DisplayFormat.h"
#include "model/StockInfo.h"

#include <string>

namespace tickora {

struct TickerItemTexts {
    std::string symbol;
    std::string price;      // whole part in fraction mode, else the whole decimal text
    std::string numerator;  // both empty unless a fraction is drawn beside the price
    std::string denominator;
    std::string change;  // "+" before a rise
    int changeSign = 0;  // -1, 0, +1: the change's colour
};

// Fractions when "ticker_format" is 0, or when it is -1 and the global "fractions" is 0.
bool TickerUsesFractions(int nTickerFormat, int nGlobalFractions);

// fmt gives the user number format (precision, thousands, blank zero) for decimal texts.
TickerItemTexts MakeTickerTexts(const CStockInfo& stock, bool bFractions,
                                const CDisplayFormat& fmt);

}  // namespace tickora
