// Lenient readers of dates, times and numbers in text typed by the user, read from files or
// cut out of quote pages: each takes the longest run of plausible characters at an offset
// and ignores the rest. All dates and times are local time. Numbers are read in the C locale.
#pragma once

#include "model/TimeUtil.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

// 0-11 for "Jan" .. "Dec" (whole text, case-insensitive); -1 otherwise.
int GetMonthIndex(std::string_view text);

// "M/D/Y" or "M-D-Y" (day first with bDayFirst) to that local date at 00:00:00. Two-digit
// years follow ExpandTwoDigitYear, 100-1899 are taken as 1900 + year. false (t unchanged)
// when three numbers cannot be read or the date cannot be represented.
bool ParseDate(Time64& tDate, std::string_view text, bool bDayFirst);

// "H:M" to that time on t's own local date, seconds 0; false (t unchanged) otherwise.
bool ParseTime(Time64& t, std::string_view text);

// Cuts text at runs of separator characters; leading separators are skipped and the text
// after the last run is always the last field (even when empty). Returns the field count.
int SplitFields(std::string_view text, std::vector<std::string>& fields,
                std::string_view separators);
// The same cut, as views into text (for readers of long files that need no copies).
int SplitFieldViews(std::string_view text, std::vector<std::string_view>& fields,
                    std::string_view separators);
// SplitFieldViews with its table of separators made once, for the lines of a long file.
class CFieldSplitter {
public:
    explicit CFieldSplitter(std::string_view separators);
    int Split(std::string_view text, std::vector<std::string_view>& fields) const;
    bool IsSeparator(char c) const { return m_isSep[static_cast<unsigned char>(c)]; }

private:
    bool m_isSep[256] = {};
};

// Every text between a pair of '"', trimmed; text outside quotes is ignored and an unclosed
// quote ends the scan. Returns the field count.
int ExtractQuotedFields(std::string_view text, std::vector<std::string>& fields);

// "Mon D" at text[nOffset]: sets tm_mon and tm_mday; false (tm unchanged) otherwise.
bool ParseMonthDay(std::string_view text, int nOffset, std::tm* pTm);

// A date "M/D/Y" and/or a time "H:M" with an optional p/P for afternoon, from the run of
// digits and "pP/,;: " at text[nOffset] (at most 95 characters). Sets what it finds; true
// only when a time was read. tm_year follows ExpandTwoDigitYear ("25" is 2025, "97" 1997).
bool ScanDateTime(std::string_view text, int nOffset, std::tm* pTm);

// An integer such as "1,000" or "-12" at text[nOffset]; with bThousands commas are
// skipped, otherwise a comma ends the number. false (value unchanged) when nothing is there.
bool ParseInteger(std::string_view text, int nOffset, int* pValue, bool bThousands);

// A number in HTML text at text[nOffset]: decimals, fractions ("12 3/8"), "&nbsp;" as a
// blank, <sup>/<sub>/<font> tags skipped, thousands commas with bThousands. false (value
// unchanged) when no number is there or it is too large to be a number (not finite).
bool ParseHtmlNumber(std::string_view text, int nOffset, double* pValue, bool bThousands);

}  // namespace tickora
