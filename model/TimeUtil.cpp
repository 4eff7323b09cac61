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
// day in a row, and mktime is far slower than a compare. The zone the day was computed in is
// kept with it, so a change of TZ (followed by tzset, as always) is never answered stale.
// A day of 24 hours with one offset throughout also answers LocalTm from its midnight.
struct DayCache {
    Time64 start = 1;
    Time64 end = 0;
    const char* zone0 = nullptr;
    const char* zone1 = nullptr;
    long offset = 0;
    bool bUniform = false;
    std::tm midnight{};

    bool Holds(Time64 t) const
    {
        return t >= start && t < end && zone0 == tzname[0] && zone1 == tzname[1] &&
               offset == timezone;
    }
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
    if (t_day.bUniform && t_day.Holds(t)) {
        tm = t_day.midnight;
        const int s = static_cast<int>(t - t_day.start);
        tm.tm_hour = s / 3600;
        tm.tm_min = s / 60 % 60;
        tm.tm_sec = s % 60;
        return tm;
    }
    return LibraryLocalTm(t);
}

std::int64_t LocalDayNumber(Time64 t)
{
    ForgetIfZoneChanged();
    std::int64_t day = 0;
    if (Zone().LocalDay(t, day))
        return day;
    const std::tm tm = LocalTm(t);
    return DaysFromCivil(std::int64_t{tm.tm_year} + 1900, tm.tm_mon + 1, tm.tm_mday);
}

Time64 MakeLocalTime(std::tm tm)
{
    std::int64_t day = 0;
    return MakeLocalTime(tm, day);
}

Time64 MakeLocalTime(std::tm tm, std::int64_t& localDay)
{
    ForgetIfZoneChanged();
    Time64 t = 0;
    if (Zone().FromLocalFields(tm, t, localDay))
        return t;
    tm.tm_isdst = -1;
    t = static_cast<Time64>(std::mktime(&tm));
    localDay = LocalDayNumber(t);
    return t;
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
    DayCache c;
    c.start = start;
    c.end = end;
    c.zone0 = tzname[0];
    c.zone1 = tzname[1];
    c.offset = timezone;
    c.midnight = LocalTm(start);
    const std::tm last = LocalTm(end - 1);
    c.bUniform = end - start == 86400 && c.midnight.tm_hour == 0 && c.midnight.tm_min == 0 &&
                 c.midnight.tm_sec == 0 && last.tm_gmtoff == c.midnight.tm_gmtoff &&
                 last.tm_isdst == c.midnight.tm_isdst;
    t_day = c;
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
