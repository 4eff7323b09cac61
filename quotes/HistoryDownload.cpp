#include "quotes/HistoryDownload.h"

#include "model/WebAddress.h"
#include "quotes/SafeFormat.h"
#include "quotes/SymbolLookup.h"

namespace tickora {

int HistoryRangeDays(long long tStart, long long tEnd)
{
    const long long days = (tEnd - tStart) / 86400 + 1;
    return days < 1 ? 1 : days > 100000 ? 100000 : static_cast<int>(days);
}

std::optional<std::string> MakeHistoryUrl(std::string_view urlTemplate, std::string_view symbol,
                                          int days)
{
    std::string url = SafeFormat(urlTemplate, {EncodeQueryValue(symbol), days});
    if (!IsWebAddress(url))
        return std::nullopt;
    return url;
}

}  // namespace tickora
