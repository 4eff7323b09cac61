// fuzz-deps: tk_model tk_quotes
// SetParam takes keys and values from the Server Parameters file; the values it stores are
// later filled as formats. Any key and value must be taken or refused cleanly, a stored value
// must read back to itself, and filling it as a format must stay within its arguments.
#include "quotes/QuoteServer.h"
#include "quotes/SafeFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // "key=value", or a key index in the first byte followed by the value.
    std::string_view key, value;
    const size_t eq = bytes.find('=');
    if (eq != std::string_view::npos) {
        key = bytes.substr(0, eq);
        value = bytes.substr(eq + 1);
    } else if (!bytes.empty()) {
        key = CQuoteServer::GetKeyAt(static_cast<unsigned char>(bytes[0]) %
                                     CQuoteServer::GetKeyCount());
        value = bytes.substr(1);
    }

    CQuoteServer server;
    server.SetDefaults();
    const bool known = CQuoteServer::FindServerParamKey(key) >= 0;
    const bool accepted = server.SetParam(key, value);
    if (accepted && !known)
        std::abort();
    if (known) {
        std::string stored;
        if (!server.GetParam(key, stored))
            std::abort();
        CQuoteServer again;
        again.SetDefaults();
        std::string reread;
        if (!again.SetParam(key, stored) || !again.GetParam(key, reread) || reread != stored)
            std::abort();
    }

    // Every format of a service is filled with at most these arguments.
    const std::string filled = SafeFormat(value, {"SYM", 3, 'I'});
    const std::string none = SafeFormat(value, {});
    if (none.size() > value.size())
        std::abort();
    (void)filled;
    return 0;
}
