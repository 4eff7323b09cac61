/*
 * Prepares both ends of a history download: a time range becomes a day count, the count and the
 * symbol fill the address, and the body that comes back is rewritten as quoted fields.
 */
#include "quotes/HistoryDownload.h"

#include "model/LineSplitter.h"
#include "model/WebAddress.h"
#include "quotes/SafeFormat.h"
#include "quotes/SymbolLookup.h"

namespace tickora {

int HistoryRangeDays(long long tStart, long long tEnd)
{
    // Times are in seconds: equal times give 1 day and 86400 seconds apart give 2. A reversed
    // range is raised to 1, and the cap keeps the cast to int in range.
    const long long days = (tEnd - tStart) / 86400 + 1;
    return days < 1 ? 1 : days > 100000 ? 100000 : static_cast<int>(days);
}

std::optional<std::string> MakeHistoryUrl(std::string_view urlTemplate, std::string_view symbol,
                                          int days)
{
    // The symbol is encoded before it is filled in, so an '&' in it cannot start another
    // parameter. The check comes after filling, on the address as it will be used.
    std::string url = SafeFormat(urlTemplate, {EncodeQueryValue(symbol), days});
    if (!IsWebAddress(url))
        return std::nullopt;
    return url;
}

std::string QuoteHistoryLines(std::string_view body)
{
    std::string out;
    out.reserve(body.size() + body.size() / 4);
    ForEachLine(body, [&out](std::string_view line) {
        if (line.find('"') != std::string_view::npos) {
            out.append(line);
        } else {
            std::size_t pos = 0;
            // Writes one field more than there are commas: a,,b becomes "a","","b", and an empty
            // line becomes "".
            for (;;) {
                const std::size_t comma = line.find(',', pos);
                out += '"';
                out.append(line.substr(pos, comma == std::string_view::npos ? std::string_view::npos
                                                                            : comma - pos));
                out += '"';
                if (comma == std::string_view::npos)
                    break;
                out += ',';
                pos = comma + 1;
            }
        }
        out += '\n';
    });
    return out;
}

}  // namespace tickora
