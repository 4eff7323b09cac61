// Quote request text. Service texts used as formats only ever pass through SafeFormat.
#include "quotes/UpdateRequest.h"

#include "model/StockInfo.h"
#include "quotes/QuoteServer.h"
#include "quotes/SafeFormat.h"
#include "quotes/UpdateHttpText.h"

#include <charconv>

namespace tickora {

std::string QuerySymbolText(const CStockInfo& stock, const CQuoteServer& server)
{
    std::string text = stock.m_strSymbol;
    // A symbol of one character is left alone, so removing the prefix can never leave an empty
    // text.
    if (text.size() >= 2) {
        const char first = text[0];
        // With m_nStrI set, "#ABC" and "^ABC" both become "ABC". Without it only '#' can change:
        // an m_cOptR of '.' gives ".ABC", and "^ABC" stays as it is.
        if ((first == '$' || first == '^' || first == '#') && server.m_nStrI)
            text.erase(0, 1);
        else if (first == '#' && server.m_cOptR != 0)
            text[0] = server.m_cOptR;
    }
    return text;
}

void SplitHostPort(std::string_view text, std::string& host, int& port)
{
    port = 80;
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        host = std::string(text);
        return;
    }
    host = std::string(text.substr(0, colon));
    const std::string_view digits = text.substr(colon + 1);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The host is cut at the last colon even when the port is rejected: "name:0", "name:80x" and
    // "name:" all give "name" with port 80.
    if (ec == std::errc() && ptr == digits.data() + digits.size() && value > 0 && value <= 65535)
        port = value;
}

namespace {

// The result refers to one of the arguments, so they must outlive its use. An empty special text
// falls through to the next choice, and the first flag wins when both are set.
const std::string& FirstNonEmpty(bool useFirst, const std::string& first, bool useSecond,
                                 const std::string& second, const std::string& fallback)
{
    if (useFirst && !first.empty())
        return first;
    if (useSecond && !second.empty())
        return second;
    return fallback;
}

}  // namespace

CQuoteRequest BuildQuoteRequest(const CQuoteServer& server, const std::vector<CStockInfo*>& symbols,
                                bool bMultiSymbol, const CQuoteRequestContext& context)
{
    CQuoteRequest request;
    std::string format;
    std::string text;
    std::string hostSetting = server.m_strUrl;
    if (symbols.empty())
        return request;

    if (!bMultiSymbol) {
        const CStockInfo& stock = *symbols.front();
        const bool m = stock.IsMoneyMarketFund();
        const bool f = stock.IsMutualFund();
        text = QuerySymbolText(stock, server);
        if (!server.m_strQBT.empty()) {
            const int n = stock.GetSymbolTypeCode();
            format += SafeFormat(server.m_strQBT, {n});
            // The last two characters go only if at least one remains: "ABCDE" becomes "ABC",
            // while "AB" is kept.
            if (text.size() > 2 && server.m_nStrBT && n != 0)
                text.resize(text.size() - 2);
        }
        text = UrlEncoded(text);
        if (!server.m_strQBL.empty())
            format = SafeFormat(server.m_strQBL, {server.GetTypeLetter(stock)});
        // Query, path and host are chosen separately, so a service that sets only a special host
        // for a fund type keeps its general query and path.
        format += FirstNonEmpty(m, server.m_strQM, f, server.m_strQN, server.m_strQ);
        request.bPost = server.m_nPost != 0;
        request.strPath = FirstNonEmpty(m, server.m_strCgiM, f, server.m_strCgiN, server.m_strCgi);
        hostSetting = FirstNonEmpty(m, server.m_strUrlM, f, server.m_strUrlN, server.m_strUrl);
    } else {
        std::string list;
        const int count = static_cast<int>(symbols.size());
        for (int i = 0; i < count; ++i) {
            const std::string symbol =
                QuerySymbolText(*symbols[static_cast<std::size_t>(i)], server);
            if (!server.m_strMsf0.empty()) {
                if (i > 0)
                    list += '&';
                // Positions count from 1. If the format writes "s", the position, "=" and the
                // symbol, then A and B give "s1=A&s2=B", and a limit of 4 adds "&s3=&s4=" below.
                AppendSafeFormat(list, server.m_strMsf0, {i + 1, symbol});
            } else {
                if (i > 0 && server.m_cMsS != 0)
                    list += server.m_cMsS;
                list += symbol;
            }
        }
        if (!server.m_strMsf0.empty()) {
            // Every position up to the limit is sent, the unused ones empty.
            for (int i = count; i < server.m_nMms; ++i) {
                list += '&';
                AppendSafeFormat(list, server.m_strMsf0, {i + 1, std::string_view()});
            }
        }
        if (!server.m_strMsfA.empty()) {
            if (count > 0)
                list += '&';
            list += server.m_strMsfA;
        }
        // The list is encoded as a whole, which keeps the '&' and '=' that join numbered fields. A
        // separator such as ',' is sent as "%2C".
        text = UrlEncoded(list);
        format = server.m_strMq;
        request.bPost = server.m_nMp != 0;
        request.strPath = server.m_strMcgi;
    }
    request.strQuery = SafeFormat(format, {text});
    SplitHostPort(hostSetting, request.strHost, request.nPort);

    // A proxy that is enabled but lacks a host or port is ignored, and the connection goes
    // straight to the service.
    request.bViaProxy =
        context.bProxyEnabled && !context.strProxyHost.empty() && context.nProxyPort != 0;
    request.strConnectHost = request.bViaProxy ? context.strProxyHost : request.strHost;
    request.nConnectPort = request.bViaProxy ? context.nProxyPort : request.nPort;

    const std::string hostText = request.nPort == 80
                                     ? request.strHost
                                     : request.strHost + ":" + std::to_string(request.nPort);
    std::string& r = request.strText;
    r = request.bPost ? "POST " : "GET ";
    // A proxy needs the absolute form, since the path alone would not tell it which host to
    // contact.
    if (request.bViaProxy)
        r += "http://" + hostText;
    r += request.strPath;
    if (!request.bPost)
        r += "?" + request.strQuery;
    r += " HTTP/1.0\r\n";
    if (!server.m_strHR.empty())
        r += "Referer: " + server.m_strHR + "\r\n";
    if (server.m_nHKA)
        r += "Connection: Keep-Alive\r\n";
    r += "User-Agent: Mozilla/2.0 (compatible; ";
    // An empty m_strUa sends the program's own token, "-" sends neither token, and any other text
    // replaces it.
    if (server.m_strUa.empty())
        r += "TKR/" + context.strVersionText + "; ";
    else if (server.m_strUa != "-")
        r += server.m_strUa + "; ";
    r += context.strOsName + ")\r\n";
    if (server.m_nHH)
        r += "Host: " + hostText + "\r\n";
    r += "Accept: */*\r\n";
    // OnResponse stores this cookie from an earlier answer, so a requeued symbol is asked for with
    // the new value.
    if (!server.m_strCook.empty())
        r += "Cookie: " + server.m_strCook + "\r\n";
    // The proxy's credentials go only to the proxy, or to the firewall that asked for them;
    // a service reached directly must never see them.
    if (!context.strProxyCredential.empty() && (request.bViaProxy || context.bFirewallAsked))
        r += "Proxy-Authorization: Basic " + context.strProxyCredential + "\r\n";
    if (!server.m_strCredentials.empty())
        r += "Authorization: Basic " + server.m_strCredentials + "\r\n";
    if (request.bPost) {
        r += "Content-type: application/x-www-form-urlencoded\r\n";
        // The length counts the bytes of the already encoded query and must match the body
        // exactly, or the server would wait for more or cut it short.
        r += "Content-length: " + std::to_string(request.strQuery.size()) + "\r\n\r\n";
        r += request.strQuery;
    } else {
        r += "\r\n";
    }
    return request;
}

}  // namespace tickora
