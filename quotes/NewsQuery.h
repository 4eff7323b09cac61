// The news page of a symbol: which symbols have news, and the address the news service's
// URL format gives for one. The address is then opened in the browser, which takes only web
// addresses.
#pragma once

#include <string>

namespace tickora {

class CQuoteServer;
class CStockInfo;

// False for no symbol and for names of two or more characters that begin with '@' (cash),
// '$' or '^' (indices) or '#' (options).
bool CanShowNews(const CStockInfo* pSymbol);

// The news address: the service's "urlfN" filled with the URL-encoded query, which is the
// symbol, or `symbol or "company"` when "urlfS" is 0 and the symbol has a company name.
std::string BuildNewsAddress(const CQuoteServer& news, const CStockInfo& symbol);

}  // namespace tickora
