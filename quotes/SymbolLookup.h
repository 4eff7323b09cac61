// The GUI-free half of the symbol lookup: the query a lookup or a page link sends, the symbol
// and company pairs read out of a result page by the service's lookup keys, the links to the
// previous and next result pages, and the exchange lists of the services that offer one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

class CQuoteServer;

// One value for a query: white space -> '+', letters, digits and "-._~" kept, every other byte
// as %XX, except that a valid %XX escape already in the text is kept as it is.
std::string EncodeQueryValue(std::string_view text);

// The query of a lookup: "Lq" filled with the encoded company text; with the service's
// exchange choice, "&" and "Lex" filled with the exchange code (codes come from our own table).
std::string BuildLookupQuery(const CQuoteServer& server, std::string_view company,
                             std::string_view exchangeCode);

// The query of a page link: "Lq" filled with the page text as a link gave it. Bytes that
// cannot stand in a query are %XX-encoded, '&' and '=' and valid escapes are kept, so a text a
// link already encodes is not encoded twice. nullopt for an empty text or one holding a line
// break or another control character (it is ignored).
std::optional<std::string> BuildPageQuery(const CQuoteServer& server, std::string_view pageText);

struct LookupMatch {
    std::string symbol;
    std::string name;
};

struct LookupPage {
    std::vector<LookupMatch> matches;
    // The page texts of the links found; nullopt when the page shows no such link.
    std::optional<std::string> prevText;
    std::optional<std::string> nextText;
};

// Reads a result page, its lines as the general HTTP client cut them (and re-cut them for
// "Lsp" and "LspT"). Each line is read for a symbol at most once, so every pair appears once.
LookupPage ScrapeLookupPage(const CQuoteServer& server, const std::vector<std::string>& lines);

struct LookupExchange {
    const char* name;  // shown
    const char* code;  // sent
};

// The exchanges of a service with an exchange choice, by its name (and the built-in id 6);
// empty for any other service.
std::vector<LookupExchange> LookupExchanges(std::string_view serverName, int serverId);

}  // namespace tickora
