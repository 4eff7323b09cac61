// Local time answered from the cached span of one offset must be exactly what the C library
// says, in zones with odd rules and for the orders in which the program asks: a file read
// forwards day by day, a chart read backwards, an intraday series every few minutes across a
// change of daylight saving, and jumps across decades.
#include "model/TimeUtil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace tickora {
namespace {

class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) {
            m_saved = old;
            m_bHad = true;
        }
        setenv("TZ", zone, 1);
        ApplyZoneChange();
    }
    ~ZoneGuard()
    {
        if (m_bHad)
            setenv("TZ", m_saved.c_str(), 1);
        else
            unsetenv("TZ");
        ApplyZoneChange();
    }
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    std::string m_saved;
    bool m_bHad = false;
};

std::tm LibraryLocal(Time64 t)
{
    std::tm tm{};
    const auto tt = static_cast<std::time_t>(t);
    localtime_r(&tt, &tm);
    return tm;
}

Time64 LibraryMake(std::tm tm)
{
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// mktime of a local time that exists twice or not at all (near a change of offset) depends on
// the calls made before it, so there any instant with an offset change within a day or so
// is the library's own business; everywhere else the answer must be exact.
bool SameMadeTime(Time64 got, Time64 want)
{
    if (got == want)
        return true;
    for (Time64 t : {got, want})
        if (LibraryLocal(t - 100000).tm_gmtoff != LibraryLocal(t + 100000).tm_gmtoff)
            return true;
    return false;
}

std::string Describe(const std::tm& tm)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:%02d:%02d wday %d yday %d dst %d off %ld %s",
                  tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  tm.tm_wday, tm.tm_yday, tm.tm_isdst, tm.tm_gmtoff,
                  tm.tm_zone ? tm.tm_zone : "(null)");
    return buf;
}

// The times a caller asks for, in the order it asks.
std::vector<Time64> Pattern(int nPattern)
{
    std::vector<Time64> times;
    const Time64 t1960 = -315619200, t2040 = 2208988800;
    switch (nPattern) {
    case 0:  // a daily file read forwards: one close a day, 1960 to 2040
        for (Time64 t = t1960 + 21 * 3600; t < t2040; t += 86400)
            times.push_back(t);
        break;
    case 1:  // the same read backwards
        for (Time64 t = t2040 + 13 * 3600; t > t1960; t -= 86400)
            times.push_back(t);
        break;
    case 2:  // every seven minutes through the spring and autumn of 2021 and 1987
        for (Time64 base :
             {Time64{1614556800}, Time64{1633046400}, Time64{541555200}, Time64{560044800}})
            for (Time64 t = base; t < base + 45 * 86400; t += 7 * 60)
                times.push_back(t);
        break;
    default: {  // jumps anywhere between 1900 and 2100
        std::mt19937_64 rng(20261219);
        std::uniform_int_distribution<Time64> any(-2208988800, 4102444800);
        for (int i = 0; i < 40000; ++i)
            times.push_back(any(rng));
        break;
    }
    }
    return times;
}

struct ZoneCase {
    const char* zone;
};

class LocalTimeAgreesWithTheLibrary : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(LocalTimeAgreesWithTheLibrary, InEveryOrderOfAsking)
{
    const ZoneGuard zone(GetParam().zone);
    for (int nPattern = 0; nPattern < 4; ++nPattern) {
        const std::vector<Time64> times = Pattern(nPattern);
        // Every answer of the library first: asking it in between would reset the cache.
        std::vector<std::tm> expected;
        std::vector<Time64> made;
        expected.reserve(times.size());
        for (Time64 t : times) {
            expected.push_back(LibraryLocal(t));
            made.push_back(LibraryMake(expected.back()));
        }
        int nFailures = 0;
        for (std::size_t i = 0; i < times.size() && nFailures < 5; ++i) {
            const std::tm got = LocalTm(times[i]);
            const std::tm& want = expected[i];
            const bool bSame = got.tm_year == want.tm_year && got.tm_mon == want.tm_mon &&
                               got.tm_mday == want.tm_mday && got.tm_hour == want.tm_hour &&
                               got.tm_min == want.tm_min && got.tm_sec == want.tm_sec &&
                               got.tm_wday == want.tm_wday && got.tm_yday == want.tm_yday &&
                               got.tm_isdst == want.tm_isdst && got.tm_gmtoff == want.tm_gmtoff &&
                               std::strcmp(got.tm_zone, want.tm_zone) == 0;
            const Time64 back = MakeLocalTime(want);
            if (!bSame || !SameMadeTime(back, made[i])) {
                ++nFailures;
                ADD_FAILURE() << "pattern " << nPattern << " t=" << times[i] << "\n  got  "
                              << Describe(got) << "\n  want " << Describe(want) << "\n  made "
                              << back << " want " << made[i];
            }
        }
    }
}

// Local fields the library has to place itself: times that do not exist or exist twice on a
// day the clocks change, and fields beyond their range that mktime carries over.
TEST_P(LocalTimeAgreesWithTheLibrary, ForFieldsNearChangesAndOutOfRange)
{
    const ZoneGuard zone(GetParam().zone);
    std::vector<std::tm> fields;
    for (int year : {1975, 1987, 2011, 2021, 2037})
        for (int month = 0; month < 12; ++month)
            for (int day : {0, 1, 2, 3, 6, 7, 8, 9, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31, 32})
                for (int hour : {-1, 0, 1, 2, 3, 12, 23, 24, 25}) {
                    std::tm tm{};
                    tm.tm_year = year - 1900;
                    tm.tm_mon = month;
                    tm.tm_mday = day;
                    tm.tm_hour = hour;
                    tm.tm_min = (day * 7) % 60;
                    fields.push_back(tm);
                }
    std::tm carry{};
    carry.tm_year = 2020 - 1900;
    carry.tm_mon = 14;
    carry.tm_mday = -3;
    carry.tm_sec = 4000;
    fields.push_back(carry);
    carry.tm_mon = -7;
    fields.push_back(carry);

    std::vector<Time64> expected;
    for (const std::tm& tm : fields)
        expected.push_back(LibraryMake(tm));
    int nFailures = 0;
    for (std::size_t i = 0; i < fields.size() && nFailures < 5; ++i) {
        const Time64 got = MakeLocalTime(fields[i]);
        if (!SameMadeTime(got, expected[i])) {
            ++nFailures;
            ADD_FAILURE() << Describe(fields[i]) << ": " << got << " want " << expected[i];
        }
    }
}

TEST_P(LocalTimeAgreesWithTheLibrary, DayRangesStartAndEndAtLocalMidnight)
{
    const ZoneGuard zone(GetParam().zone);
    const std::vector<Time64> times = Pattern(0);
    std::vector<CDayRange> expected;
    for (Time64 t : times) {
        std::tm tm = LibraryLocal(t);
        tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
        const Time64 start = LibraryMake(tm);
        ++tm.tm_mday;
        expected.push_back({start, LibraryMake(tm)});
    }
    int nFailures = 0;
    for (std::size_t i = 0; i < times.size() && nFailures < 5; ++i) {
        const CDayRange got = GetDayRange(times[i]);
        if (expected[i].start <= times[i] && times[i] < expected[i].end &&
            (got.start != expected[i].start || got.end != expected[i].end)) {
            ++nFailures;
            ADD_FAILURE() << "t=" << times[i] << ": [" << got.start << ", " << got.end << ") want ["
                          << expected[i].start << ", " << expected[i].end << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LocalTimeAgreesWithTheLibrary,
    ::testing::Values(ZoneCase{"America/New_York"}, ZoneCase{"Europe/London"},
                      ZoneCase{"Europe/Moscow"}, ZoneCase{"Australia/Lord_Howe"},
                      ZoneCase{"Pacific/Apia"}, ZoneCase{"Pacific/Kiritimati"},
                      ZoneCase{"Africa/Casablanca"}, ZoneCase{"America/Sao_Paulo"},
                      ZoneCase{"America/Boa_Vista"}, ZoneCase{"Africa/Freetown"},
                      ZoneCase{"Asia/Kolkata"}, ZoneCase{"Pacific/Chatham"}, ZoneCase{"UTC"},
                      ZoneCase{"EST5EDT,M3.2.0,M11.1.0"}, ZoneCase{"<+0330>-3:30"},
                      ZoneCase{"right/America/New_York"}),
    [](const ::testing::TestParamInfo<ZoneCase>& param) {
        std::string name = param.param.zone;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

}  // namespace
}  // namespace tickora
