// Setting a symbol's price by hand, and a cash symbol's balance: the value typed into the
// Set Value prompt of the symbol list.
#pragma once

#include <string_view>

namespace tickora {

class CQuotewellDoc;
class CStockInfo;

// Reads text as a number (thousands separators allowed) into the symbol's last price. A cash
// symbol's balance is that price, held as its first tranche of 1 share at the price (the
// tranche is added when missing). An empty or unreadable text changes nothing.
// When anything changed the document is marked modified, so the value is saved, and the views
// are told (HINT_SYMBOL_ALL with the symbol). Returns whether anything changed.
bool SetSymbolValue(CQuotewellDoc& doc, CStockInfo& symbol, std::string_view text);

}  // namespace tickora
