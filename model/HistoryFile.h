// History text files: one line per price point in the "History Data" line format (date, time,
// price, high, low, volume, open, bid, ask, TAB-separated). Lines are written with CR LF and
// read with LF or CR LF. The document's writers and the reader are members of CQuotewellDoc
// (HistoryFile.cpp); these are the pieces they share with the importers and tests.
#pragma once

#include "model/HistoryRecord.h"
#include "model/TimeUtil.h"

#include <string>
#include <string_view>

namespace tickora {

// Parses the text of a history file into records, in file order (no sorting). Lines of fewer
// than 6 fields are skipped; fields 1 and 2 give the date and time (what they lack keeps the
// previous line's value, at first tNow's); with bMergeDays a line on the same local day as
// the previous line read replaces the list's last record.
void ParseHistoryText(std::string_view text, HistoryList& records, std::string_view separators,
                      bool bMergeDays, Time64 tNow);

// A history directory setting as a full path ending in '/': an absolute path is used as it is,
// anything else (an empty setting too) is taken under the data directory.
std::string MakeHistoryDirectory(std::string_view setting, std::string_view dataDirectory);

// The folders an empty history directory setting stands for (the History page's proposals).
inline constexpr std::string_view kDefaultIntradayDirectory = "intraday";
inline constexpr std::string_view kDefaultEndOfDayDirectory = "endofday";

// True when both name the same directory (after resolving links and trailing separators).
bool IsSameDirectory(const std::string& a, const std::string& b);

// Status texts of the history writers.
inline constexpr std::string_view kHistoryWriteFailedText = "Can not write history file '%s'";
inline constexpr std::string_view kPurgeFailedText =
    "Purge of intraday data has failed due to filesystem error";
inline constexpr std::string_view kPurgeRefusedText =
    "Intraday history was not purged: its directory '%s' is also the end-of-day, program or "
    "data directory";

}  // namespace tickora
