// fuzz-deps: tk_model tk_quotes
// The Server Parameters file is downloaded and only checksummed. Any bytes must be refused or
// read without a fault; the input is also taken as a text and scrambled, so that its sections
// and values reach the reader past the checksum, and applied to the built-in services.
#include "quotes/QuoteServerList.h"
#include "quotes/ServerParams.h"
#include "quotes/ServerParamsCodec.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // As a file image: a refusal or a text, never more than the image holds.
    const ServerParamsFile asImage = CheckServerParamsImage(bytes);
    if (asImage.IsValid() && asImage.strText.size() + 4 != bytes.size())
        std::abort();

    // As the text of a correctly checksummed file.
    const std::string image = ScrambleServerParams(bytes);
    if (image.size() <= kServerParamsMaxSize && UnscrambleServerParams(image) != std::string(bytes))
        std::abort();
    const ServerParamsFile file = CheckServerParamsImage(image);
    static const CQuoteServerList builtins = [] {
        CQuoteServerList list;
        list.AddBuiltinServers();
        return list;
    }();
    CQuoteServerList servers;
    for (int i = 0; i < builtins.GetCount(); ++i)
        servers.AddServer(*builtins.GetServer(i));
    if (file.IsValid()) {
        ApplyServerParams(file.strText, servers);
        const SystemParams system = LoadSystemParams(file);
        if (system.links.size() > static_cast<size_t>(kServerParamsMaxLinks))
            std::abort();
        for (const std::string& link : system.links) {
            if (!IsAcceptedLinkEntry(link))
                std::abort();
        }
    }
    // The service list never loses or reorders a service through a file.
    if (servers.GetCount() != 12)
        std::abort();
    for (int i = 0; i < 12; ++i) {
        if (servers.GetServer(i)->m_nId != i)
            std::abort();
    }
    return 0;
}
