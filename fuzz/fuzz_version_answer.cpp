// fuzz-deps: tk_quotes tk_model
// Any answer from the version server, cut into lines as the HTTP client cuts them: the wizard's
// conclusion never offers anything but web addresses, and fields read back as they stand.
#include "model/WebAddress.h"
#include "quotes/UpdateHttpText.h"
#include "quotes/VersionCheck.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t body = 0;
    const std::vector<std::string> lines = SplitHttpResponseLines(text, false, &body);
    const VersionCheckResult r = CheckVersions(lines, "02218000", 2218000, "Tickora");
    for (const std::string& url : r.locations)
        if (!IsWebAddress(url))
            std::abort();
    if (!r.releaseAddress.empty() && !IsWebAddress(r.releaseAddress))
        std::abort();
    if (!r.serverParamsAddress.empty() && !IsWebAddress(r.serverParamsAddress))
        std::abort();
    if (r.showCheck !=
        (!r.locations.empty() || !r.releaseAddress.empty() || !r.serverParamsAddress.empty()))
        std::abort();
    std::string value;
    if (GetResponseField(lines, "ReleaseVersion", value) && !r.answered &&
        ParseVersionAnswer(value))
        std::abort();
    return 0;
}
