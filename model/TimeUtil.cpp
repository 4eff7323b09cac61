#include "model/TimeUtil.h"

#include "model/ZoneTable.h"

#include <atomic>
#include <cstdio>

namespace tickora {

namespace {

std::tm LibraryLocalTm(Time64 t)
{
    std::tm tm{};
    const std::time_t tt = static_cast<std::time_t>(t);
    if (!localtime_r(&tt, &tm))
        tm = std::tm{};
    return tm;
}

// The last day looked up, as [start, end): views ask for the day of many times of the same
// day in a row. Forgotten with the zone table when the zone changes.
struct DayCache {
    Time64 start = 1;
    Time64 end = 0;

    bool Holds(Time64 t) const { return t >= start && t < end; }
};
thread_local DayCache t_day;
// Held through a plain pointer: a thread_local object with a destructor would be reached
// through a wrapper call on every use. Each thread's table lives as long as the process.
thread_local CZoneTable* t_pZone = nullptr;

CZoneTable& Zone()
{
    if (!t_pZone)
        t_pZone = new CZoneTable;
    return *t_pZone;
}

std::atomic<unsigned> g_zoneGeneration{0};
thread_local unsigned t_zoneGeneration = 0;

void ForgetIfZoneChanged()
{
    const unsigned n = g_zoneGeneration.load(std::memory_order_relaxed);
    if (n != t_zoneGeneration) {
        t_zoneGeneration = n;
        Zone().Forget();
        t_day = DayCache();
    }
}

}  // namespace

void ApplyZoneChange()
{
    tzset();
    g_zoneGeneration.fetch_add(1, std::memory_order_relaxed);
}

std::tm LocalTm(Time64 t)
{
    ForgetIfZoneChanged();
    std::tm tm{};
    if (Zone().LocalFields(t, tm))
        return tm;
    return LibraryLocalTm(t);
}

std::int64_t LocalDayNumber(Time64 t)
{
    ForgetIfZoneChanged();
    COffsetSpan span;
    if (Zone().OffsetSpan(t, span.lo, span.hi, span.gmtoff)) {
        return FloorDiv(t + span.gmtoff, 86400);
    }
    const std::tm tm = LocalTm(t);
    return DaysFromCivil(std::int64_t{tm.tm_year} + 1900, tm.tm_mon + 1, tm.tm_mday);
}

bool GetOffsetSpan(Time64 t, COffsetSpan& span)
{
    ForgetIfZoneChanged();
    return Zone().OffsetSpan(t, span.lo, span.hi, span.gmtoff);
}

bool COffsetSpan::Places(Time64 local, Time64& t) const
{
    if (local - kMaxUtcOffset < lo || local + kMaxUtcOffset >= hi)
        return false;
    t = local - gmtoff;
    return true;
}

Time64 FieldsAsUtc(const std::tm& tm)
{
    const Time64 years = FloorDiv(tm.tm_mon, 12);
    return (DaysFromCivil(Time64{tm.tm_year} + 1900 + years,
                          static_cast<int>(tm.tm_mon - years * 12) + 1, 1) +
            tm.tm_mday - 1) *
               86400 +
           Time64{tm.tm_hour} * 3600 + Time64{tm.tm_min} * 60 + tm.tm_sec;
}

Time64 MakeLocalTime(std::tm tm)
{
    ForgetIfZoneChanged();
    Time64 t = 0;
    if (Zone().FromLocalFields(tm, t))
        return t;
    tm.tm_isdst = -1;
    return static_cast<Time64>(std::mktime(&tm));
}

Time64 MakeLocalDateTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return MakeLocalTime(tm);
}

Time64 GetDayStart(Time64 t)
{
    return GetDayRange(t).start;
}

CDayRange GetDayRange(Time64 t)
{
    ForgetIfZoneChanged();
    if (t_day.Holds(t))
        return {t_day.start, t_day.end};
    std::tm tm = LocalTm(t);
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    const Time64 start = MakeLocalTime(tm);
    ++tm.tm_mday;
    const Time64 end = MakeLocalTime(tm);
    if (start == -1 || start > t || end <= t) {
        // A time the library cannot place: fall back to plain arithmetic on the local clock.
        const std::tm lt = LocalTm(t);
        const Time64 plain = t - (lt.tm_hour * 3600 + lt.tm_min * 60 + lt.tm_sec);
        return {plain, plain + 86400};
    }
    t_day = {start, end};
    return {start, end};
}

void TruncateToDay(Time64& t)
{
    t = GetDayStart(t);
}

bool IsSameLocalDay(Time64 a, Time64 b)
{
    return GetDayStart(a) == GetDayStart(b);
}

namespace {

void AppendDigits(std::string& out, int value, int width)
{
    char buf[16];
    int n = 0;
    unsigned v = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < 15);
    if (value < 0)
        out.push_back('-');
    for (int i = n; i < width; ++i)
        out.push_back('0');
    while (n > 0)
        out.push_back(buf[--n]);
}

}  // namespace

std::string FormatLocalTime(Time64 t, const char* pszFormat)
{
    const std::tm tm = LocalTm(t);
    std::string out;
    // The numeric conversions are done here: they are the only ones the program uses, and
    // doing them by hand keeps a table of thousands of dates fast and locale-free.
    for (const char* p = pszFormat; *p; ++p) {
        if (*p != '%' || p[1] == 0) {
            out.push_back(*p);
            continue;
        }
        switch (*++p) {
        case 'm':
            AppendDigits(out, tm.tm_mon + 1, 2);
            break;
        case 'd':
            AppendDigits(out, tm.tm_mday, 2);
            break;
        case 'y':
            AppendDigits(out, ((tm.tm_year % 100) + 100) % 100, 2);
            break;
        case 'Y':
            AppendDigits(out, tm.tm_year + 1900, 1);
            break;
        case 'H':
            AppendDigits(out, tm.tm_hour, 2);
            break;
        case 'M':
            AppendDigits(out, tm.tm_min, 2);
            break;
        case 'S':
            AppendDigits(out, tm.tm_sec, 2);
            break;
        case '%':
            out.push_back('%');
            break;
        default: {
            char spec[3] = {'%', *p, 0};
            char buf[128];
            const size_t n = std::strftime(buf, sizeof buf, spec, &tm);
            out.append(buf, n);
            break;
        }
        }
    }
    return out;
}

int ExpandTwoDigitYear(int nYear)
{
    if (nYear >= 0 && nYear <= 68)
        return 2000 + nYear;
    if (nYear >= 69 && nYear <= 99)
        return 1900 + nYear;
    return nYear;
}

}  // namespace tickora
