// History text files: one line per price point in the "History Data" line format (date, time,
// price, high, low, volume, open, bid, ask, TAB-separated). Lines are written with CR LF and
// read with LF or CR LF. The writers, the reader and the purge work on the document;
// CQuotewellDoc's members of the same names forward here.
#pragma once

#include "model/HistoryRecord.h"
#include "model/QuotewellDoc.h"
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

enum class HistoryFolder {
    Intraday,
    EndOfDay
};

// The one rule for where a history folder is: its setting ("autoexport_dir_daily" or
// "autoexport_dir_endday"), an empty one standing for its default folder, under the data
// directory unless absolute. Writers, readers, the purge and renames all ask here.
std::string HistoryDirectory(const CSettings& settings, HistoryFolder folder,
                             std::string_view dataDirectory);

// True when both name the same directory (after resolving links and trailing separators).
bool IsSameDirectory(const std::string& a, const std::string& b);

// Status texts of the history writers.
inline constexpr std::string_view kHistoryWriteFailedText = "Can not write history file '%s'";
inline constexpr std::string_view kPurgeFailedText =
    "Purge of intraday data has failed due to filesystem error";
inline constexpr std::string_view kPurgeRefusedText =
    "Intraday history was not purged: its directory '%s' is also the end-of-day, program or "
    "data directory";

namespace history {

// One line per record in list order through the line writer (null format: "History Data").
// bRewrite: the file is replaced, else created when missing and appended to.
bool WriteHistoryFile(const CQuotewellDoc& doc, const std::string& path, const HistoryList& records,
                      const CExportFormat* pFormat, bool bRewrite);
// false when the file cannot be read (the list is unchanged). The series comes back in time
// order.
bool ReadHistoryFile(const CQuotewellDoc& doc, const std::string& path, HistoryList& records,
                     std::string_view separators, bool bMergeDays);
void AppendIntradayHistory(CQuotewellDoc& doc, CStockInfo* pSymbol);
void SaveEndOfDayHistory(CQuotewellDoc& doc);
// Records "lastpurge" in the settings; false when nothing was purged.
bool PurgeIntradayHistory(CQuotewellDoc& doc, CSettings& settings);

}  // namespace history

}  // namespace tickora
