// The address of a symbol's history download: the Server Parameters file's template filled
// with the symbol (encoded as one query value) and the number of days. Only an http or https
// address with a host is ever fetched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tickora {

// Days covered by a range: whole days between the two times, plus one.
int HistoryRangeDays(long long tStart, long long tEnd);
// The filled address, nullopt when it is not a plain http:// or https:// address.
std::optional<std::string> MakeHistoryUrl(std::string_view urlTemplate, std::string_view symbol,
                                          int days);

// The downloaded lines in the quoted form the symbol-history import reads: a line with '"' is
// kept, any other has each ','-separated field put in quotes; the lines end with LF.
std::string QuoteHistoryLines(std::string_view body);

}  // namespace tickora
