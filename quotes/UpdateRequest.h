// The text of one quote request, built from the service's description alone: the query (one
// symbol or a batch), the request line, the header lines, and where to connect.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tickora {

class CQuoteServer;
class CStockInfo;

// What the request needs from outside the service record.
struct CQuoteRequestContext {
    bool bProxyEnabled = false;
    std::string strProxyHost;
    int nProxyPort = 0;
    std::string strProxyCredential;  // Base64 "user:password"; sent only where it belongs
    bool bFirewallAsked = false;     // a firewall in front of this service asked for it
    std::string strVersionText;      // the program's version, for the User-Agent
    std::string strOsName = "Linux";
};

struct CQuoteRequest {
    std::string strHost;  // the service host (without a port)
    int nPort = 80;       // a "url" may name a port: host:port
    std::string strPath;
    std::string strQuery;  // without '?'
    bool bPost = false;
    bool bViaProxy = false;
    std::string strConnectHost;  // proxy or service host
    int nConnectPort = 80;
    std::string strText;  // the whole request
};

// The symbol as the service wants it in a query (index and '#' prefixes handled).
std::string QuerySymbolText(const CStockInfo& stock, const CQuoteServer& server);

// Splits a host setting "name" or "name:port"; the port is 80 when absent or not valid.
void SplitHostPort(std::string_view text, std::string& host, int& port);

CQuoteRequest BuildQuoteRequest(const CQuoteServer& server, const std::vector<CStockInfo*>& symbols,
                                bool bMultiSymbol, const CQuoteRequestContext& context);

}  // namespace tickora
