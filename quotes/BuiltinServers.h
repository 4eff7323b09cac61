// The twelve quote services the program knows without a Server Parameters file, written as
// the same key/value text that file carries, so both reach a record through SetParam alone.
#pragma once

#include <span>
#include <string_view>

namespace tickora {

struct BuiltinServer {
    std::string_view strName;
    bool bExchangeChoice;       // the lookup form offers an exchange choice
    std::string_view strHosts;  // quote, lookup, news and referer addresses (our configuration)
    std::string_view strSharedParams;  // what it has in common with a sibling service
    std::string_view strParams;        // how to ask and how to read the pages
};

// In list order; a service's id is its position here.
std::span<const BuiltinServer> GetBuiltinServers();

// The id of the default service ("quote_server"), Yahoo!.
inline constexpr int kDefaultQuoteServerId = 8;

}  // namespace tickora
