/*
 * Turns a company name or the text of a page link into the query for a service's symbol lookup,
 * and picks matches and page links out of the lines of the answer. The service's record supplies
 * the query templates and the markers to look for, and nothing is kept between calls.
 * ScrapeLookupPage finds each result line, has ReadSymbol and ReadName cut out the parts, then
 * looks for previous and next links from the last result on. EncodeQueryValue escapes a whole
 * value, while BuildPageQuery keeps the '&' and '=' of text that is already a query.
 */
#include "quotes/SymbolLookup.h"

#include "quotes/QuoteServer.h"
#include "quotes/SafeFormat.h"

#include <cctype>

namespace tickora {

namespace {

bool IsHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsEscapeAt(std::string_view text, std::size_t i)
{
    return text[i] == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2]);
}

void AppendEscape(std::string& out, unsigned char c)
{
    static const char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

bool IsUnreserved(unsigned char c)
{
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string_view After(std::string_view s, std::string_view marker)
{
    const std::size_t at = s.find(marker);
    return at == std::string_view::npos ? std::string_view{} : s.substr(at + marker.size());
}

// The text of a link line after "before" up to "after"; nullopt without "before".
std::optional<std::string> LinkText(std::string_view line, std::string_view before,
                                    std::string_view after)
{
    const std::size_t at = line.find(before);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = line.substr(at + before.size());
    const std::size_t end = rest.find(after);
    // An empty string, not nullopt: the link is there but its end was not found.
    if (end == std::string_view::npos)
        return std::string{};
    return std::string(rest.substr(0, end));
}

std::optional<std::string> FindLink(const std::vector<std::string>& lines, std::size_t from,
                                    const std::string& key, const std::string& before,
                                    const std::string& after)
{
    // An empty key would be found in every line, so it switches the link off.
    if (key.empty())
        return std::nullopt;
    // The first line with key decides, even when before is not in it.
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(key) != std::string::npos)
            return LinkText(lines[i], before, after);
    return std::nullopt;
}

std::string ReadSymbol(const CQuoteServer& server, std::string_view line)
{
    std::string_view s = After(line, server.m_strLiK);
    // The cut at m_cLiT comes first, so m_cLiSU is sought only in what is left: with '<' and '=',
    // "s=IBM</a>" becomes "s=IBM" and then "IBM". A zero character skips its step, and one that is
    // not found leaves the text alone.
    if (server.m_cLiT) {
        const std::size_t end = s.find(server.m_cLiT);
        if (end != std::string_view::npos)
            s = s.substr(0, end);
    }
    if (server.m_cLiSU) {
        const std::size_t at = s.find(server.m_cLiSU);
        if (at != std::string_view::npos && at + 1 < s.size())
            s = s.substr(at + 1);
    }
    return std::string(Trim(s));
}

std::string ReadName(const CQuoteServer& server, std::string_view line)
{
    std::string_view s = server.m_strLnK.empty() ? line : After(line, server.m_strLnK);
    if (server.m_cLnT) {
        const std::size_t end = s.find(server.m_cLnT);
        // Without the closing character the name is empty, where ReadSymbol would keep the rest of
        // the line.
        s = end == std::string_view::npos ? std::string_view{} : s.substr(0, end);
    }
    if (server.m_cLnSC) {
        const std::size_t at = s.find(server.m_cLnSC);
        if (at != std::string_view::npos)
            s = s.substr(at + 1);
    }
    s = Trim(s);
    // The first trim makes sure a visible character is dropped, not a blank: " - Acme" becomes "-
    // Acme" and then "Acme".
    if (server.m_nLnSF && !s.empty()) {
        s.remove_prefix(1);
        s = Trim(s);
    }
    return std::string(s);
}

}  // namespace

std::string EncodeQueryValue(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // An escape already in the text is kept, so it is not encoded twice: "a%20b" stays, while
        // "AT&T 5%" becomes "AT%26T+5%25".
        if (IsEscapeAt(text, i)) {
            out.append(text.substr(i, 3));
            i += 2;
        } else if (c == ' ' || c == '\t') {
            out += '+';
        } else if (IsUnreserved(c)) {
            out += static_cast<char>(c);
        } else {
            AppendEscape(out, c);
        }
    }
    return out;
}

std::string BuildLookupQuery(const CQuoteServer& server, std::string_view company,
                             std::string_view exchangeCode)
{
    // The value goes in as an argument, so its own '%' escapes are not read as conversions.
    std::string query = SafeFormat(server.m_strLq, {EncodeQueryValue(company)});
    if (server.m_bExchangeChoice && !exchangeCode.empty()) {
        query += '&';
        AppendSafeFormat(query, server.m_strLex, {exchangeCode});
    }
    return query;
}

std::optional<std::string> BuildPageQuery(const CQuoteServer& server, std::string_view pageText)
{
    if (pageText.empty())
        return std::nullopt;
    std::string encoded;
    for (std::size_t i = 0; i < pageText.size(); ++i) {
        const auto c = static_cast<unsigned char>(pageText[i]);
        // One control character, such as a line break, refuses the whole text instead of being
        // escaped.
        if (c < 0x20 || c == 0x7F)
            return std::nullopt;
        // A '%' that starts a valid escape falls through to the last branch and is copied.
        if (c == '%' && !IsEscapeAt(pageText, i))
            AppendEscape(encoded, c);
        else if (c == ' ')
            encoded += '+';
        else if (c > 0x7F || c == '"' || c == '#' || c == '<' || c == '>' || c == '\\' ||
                 c == '^' || c == '`' || c == '{' || c == '|' || c == '}')
            AppendEscape(encoded, c);
        else
            encoded += static_cast<char>(c);
    }
    return SafeFormat(server.m_strLq, {encoded});
}

LookupPage ScrapeLookupPage(const CQuoteServer& server, const std::vector<std::string>& lines)
{
    LookupPage page;
    std::size_t lastResult = 0;
    bool anyResult = false;
    if (!server.m_strLiK.empty()) {
        const auto count = static_cast<long long>(lines.size());
        for (long long i = 0; i < count; ++i) {
            const std::string& line = lines[static_cast<std::size_t>(i)];
            if (line.find(server.m_strLiK) == std::string::npos)
                continue;
            std::string symbol = ReadSymbol(server, line);
            if (symbol.empty())
                continue;
            long long nameLine = i;
            const long long offset = server.m_nLnO;
            if (offset != 0 && i + offset >= 0 && i + offset < count)
                nameLine = i + offset;
            page.matches.push_back(
                {std::move(symbol), ReadName(server, lines[static_cast<std::size_t>(nameLine)])});
            lastResult = static_cast<std::size_t>(i);
            anyResult = true;
        }
    }
    // Both drops come after the scan, so lastResult still marks the last row even if that row is
    // dropped; with one match and both set, the second finds the list empty.
    if (server.m_nLiDF && !page.matches.empty())
        page.matches.erase(page.matches.begin());
    if (server.m_nLiDL && !page.matches.empty())
        page.matches.pop_back();
    // The search includes the last result's own line, and starts at the top of the page when there
    // was none.
    const std::size_t from = anyResult ? lastResult : 0;
    page.prevText = FindLink(lines, from, server.m_strLprK, server.m_strLpruK, server.m_strLpruT);
    page.nextText = FindLink(lines, from, server.m_strLnxK, server.m_strLnxuK, server.m_strLnxuT);
    return page;
}

std::vector<LookupExchange> LookupExchanges(std::string_view serverName, int serverId)
{
    // Names are compared exactly and before the id, so a service with id 6 and one of these names
    // gets the name's list.
    if (serverName == "Security APL")
        return {{"Stocks", "US-STOCK"},
                {"Bonds", "US-BOND"},
                {"Canadian Stocks", "CA-STOCK"},
                {"Money Market Funds", "MMF"},
                {"Mutual Funds", "MUTUAL"}};
    if (serverName == "E*Trade Delayed")
        return {{"Stocks", "STK"},
                {"Options", "OPTN"},
                {"Index", "INDX"},
                {"Mutual Funds", "MFND"},
                {"Money Market Funds", "MMKT"}};
    if (serverName == "Yahoo! UK")
        return {{"All Exchanges", "*"}, {"London", "L"}, {"Paris", "P"}, {"Frankfurt", "F"}};
    if (serverId == 6)
        return {{"New York Stock Exchange", "NYSE"}, {"NASDAQ Stock Market", "NASDAQ"},
                {"American Stock Exchange", "AMEX"}, {"Mutual Funds", "MUTUAL"},
                {"Money Market Funds", "MONEY"},     {"OTC Bulletin Board", "BB"},
                {"Indices and Indicators", "INDEX"}, {"Toronto Stock Exchange", "TSE"},
                {"Montreal Exchange", "ME"},         {"Vancouver Stock Exchange", "VSE"},
                {"Alberta Stock Exchange", "ASE"},   {"Canadian Over-the-Counter", "CANOTC"}};
    return {};
}

}  // namespace tickora
