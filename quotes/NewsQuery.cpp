#include "quotes/NewsQuery.h"

#include "model/StockInfo.h"
#include "quotes/QuoteServer.h"
#include "quotes/SafeFormat.h"
#include "quotes/UpdateHttpText.h"

namespace tickora {

bool CanShowNews(const CStockInfo* pSymbol)
{
    if (!pSymbol)
        return false;
    const std::string& s = pSymbol->m_strSymbol;
    return !(s.size() >= 2 && (s[0] == '@' || s[0] == '$' || s[0] == '^' || s[0] == '#'));
}

std::string BuildNewsAddress(const CQuoteServer& news, const CStockInfo& symbol)
{
    std::string query = symbol.m_strSymbol;
    if (news.m_nUrlfS == 0 && !symbol.m_strCompany.empty())
        query = symbol.m_strSymbol + " or \"" + symbol.m_strCompany + "\"";
    // The format comes from the service description: only its one %s is filled, and the
    // query is one value ("AT&T" must not start a second parameter).
    return SafeFormat(news.m_strUrlfN, {UrlEncodedValue(query)});
}

}  // namespace tickora
