// Times in memory are 64-bit seconds since 1970 UTC; these helpers convert to and from local
// time (localtime_r / mktime with tm_isdst = -1) so that day tests and date texts agree.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace tickora {

using Time64 = std::int64_t;

// tzset() after TZ was changed, and every cached answer about local time forgotten. The
// caches also notice most changes by themselves (through what tzset leaves in tzname and
// timezone), but not a change between two zones with the same abbreviations and offset.
void ApplyZoneChange();

// The local broken-down time of t. A time the C library cannot convert gives a zeroed tm
// (1900-01-00), never undefined contents.
std::tm LocalTm(Time64 t);

// The local date of t as a count of days from 1970-01-01: equal for two times of one local
// day, one apart for consecutive days. Cheaper than LocalTm when only the day matters.
std::int64_t LocalDayNumber(Time64 t);

// The stretch of time [lo, hi) around t over which the local offset from UTC is gmtoff, for
// readers that turn many local times into Time64 in a row. False when the C library has to
// be asked (times before 1900 or after 2199, a zone counting leap seconds).
struct COffsetSpan {
    Time64 lo = 1, hi = 0;
    long gmtoff = 0;

    // The one instant t with local fields `local` (FieldsAsUtc), when every instant those
    // fields could name lies in the span.
    bool Places(Time64 local, Time64& t) const;
};
bool GetOffsetSpan(Time64 t, COffsetSpan& span);
// No local time is further than this from its fields read as UTC.
inline constexpr Time64 kMaxUtcOffset = 27 * 3600;

// Local fields read as if they were UTC; fields out of their range carry over into the next
// unit as mktime carries them.
Time64 FieldsAsUtc(const std::tm& tm);

// mktime of a local broken-down time with daylight saving decided by the library
// (tm_isdst = -1); out-of-range fields are normalised. -1 when mktime fails.
Time64 MakeLocalTime(std::tm tm);

// Local date and time to Time64; month 1-12. Out-of-range values are normalised by mktime.
Time64 MakeLocalDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                         int second = 0);

// The first second of t's local day. Found with mktime, so a day that starts or ends a
// daylight-saving period still begins at its own midnight.
Time64 GetDayStart(Time64 t);
// The local day t lies in: its start (GetDayStart) and the start of the next day.
struct CDayRange {
    Time64 start, end;
};
CDayRange GetDayRange(Time64 t);
void TruncateToDay(Time64& t);
bool IsSameLocalDay(Time64 a, Time64 b);

// strftime of t in local time (formats of numbers only, so the result does not depend on the
// process locale).
std::string FormatLocalTime(Time64 t, const char* pszFormat);

// a / b rounded down (b > 0), for times before 1970 too.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b < 0);
}

// Days from 1970-01-01 of a proleptic Gregorian date (month 1-12; days past the month's end
// run on into the next).
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Two-digit years: 00-68 are 2000-2068, 69-99 are 1969-1999; other values are returned
// unchanged. Every reader of typed or downloaded dates goes through this one rule.
int ExpandTwoDigitYear(int nYear);

}  // namespace tickora
