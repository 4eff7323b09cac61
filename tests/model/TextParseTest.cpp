// The lenient text readers: dates (with the one two-digit-year rule), times, HTML numbers,
// integers and field splitting.
#include "model/TextParse.h"

#include "model/NumberText.h"
#include "model/TimeUtil.h"

#include "CommaDecimalLocale.h"
#include "ModelTestTime.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

using namespace tickora;

namespace {

// Tables of texts run through the readers, comparing the return value, the value read and, in many
// failing cases, that the output argument kept its earlier value. Tests that depend on local time
// derive from NewYorkTime, as their expected fields and daylight-saving days belong to that zone;
// the number and field tests need no zone. One test switches TZ itself and calls ApplyZoneChange
// after each switch, including the one that restores the old setting.
class TextParse : public NewYorkTime {};

TEST_F(TextParse, ParseDateReadsBothSeparatorsAndPivotsTwoDigitYears)
{
    struct Case {
        const char* text;
        bool bDayFirst;
        bool ok;
        LocalFields want;
        const char* why;
    };
    // Two-digit years split at 69: 68 gives 2068 and 69 gives 1969. Three digits are added to
    // 1900, so 150 gives 2050. Days are not checked against the month: February 2001 has 28 days,
    // so the 30th runs two days over, to March 2.
    const Case cases[] = {
        {"12/25/97", false, true, {1997, 12, 25, 0, 0, 0}, "month first, 97 is 1997"},
        {"1/2/05", false, true, {2005, 1, 2, 0, 0, 0}, "05 is 2005"},
        {"1/2/1999", false, true, {1999, 1, 2, 0, 0, 0}, "four digits stay"},
        {"25-12-97", true, true, {1997, 12, 25, 0, 0, 0}, "day first with dashes"},
        {"3/4/25", false, true, {2025, 3, 4, 0, 0, 0}, "25 is 2025, not 1925"},
        {"3/4/68", false, true, {2068, 3, 4, 0, 0, 0}, "last year of the 20xx half"},
        {"3/4/69", false, true, {1969, 3, 4, 0, 0, 0}, "first year of the 19xx half"},
        {"3/4/00", false, true, {2000, 3, 4, 0, 0, 0}, "00 is 2000"},
        {"3/4/150", false, true, {2050, 3, 4, 0, 0, 0}, "three digits are 1900 + year"},
        {"2/30/01", false, true, {2001, 3, 2, 0, 0, 0}, "a day past the month normalises"},
        {" 7/ 4/ 1976", false, true, {1976, 7, 4, 0, 0, 0}, "blanks before numbers"},
        {"12.25.97", false, false, {}, "dots are no separator"},
        {"12/25", false, false, {}, "two numbers are not a date"},
        {"12/25-97", false, false, {}, "separators must agree"},
        {"1/2/-5", false, false, {}, "a negative year is no year"},
        {"1/2/99999", false, false, {}, "a year past 9999 is refused"},
        {"", false, false, {}, "empty"},
    };
    for (const auto& c : cases) {
        // A time that no case expects, so a failed parse that wrote to its output would show.
        const Time64 before = 12345;
        Time64 t = before;
        EXPECT_EQ(ParseDate(t, c.text, c.bDayFirst), c.ok) << c.text << ": " << c.why;
        if (c.ok)
            EXPECT_EQ(FieldsOf(t), c.want) << c.text << ": " << c.why;
        else
            EXPECT_EQ(t, before) << c.text << ": a failed parse leaves the time alone";
    }
}

TEST_F(TextParse, ParseTimeKeepsTheDateAndClearsSeconds)
{
    // Starts at 59 seconds, so the zero expected below proves that the seconds are cleared and not
    // just kept.
    Time64 t = MakeLocalDateTime(1997, 12, 17, 8, 1, 59);
    EXPECT_TRUE(ParseTime(t, "15:30"));
    EXPECT_EQ(FieldsOf(t), (LocalFields{1997, 12, 17, 15, 30, 0}));
    const Time64 before = t;
    EXPECT_FALSE(ParseTime(t, "15"));
    EXPECT_FALSE(ParseTime(t, "x15:30"));
    EXPECT_EQ(t, before);
}

TEST_F(TextParse, ParseTimeRefusesWhatIsNoClockTime)
{
    const Time64 day = MakeLocalDateTime(1997, 12, 17, 8, 1, 59);
    struct Case {
        const char* text;
        bool ok;
    };
    // Hours run from 0 to 23 and minutes from 0 to 59. The long numbers test two different limits:
    // 600000 fits an int, but 600000 * 3600 is 2,160,000,000 seconds, more than a 32-bit int
    // holds, while 99999999999 does not fit an int at all.
    const Case cases[] = {
        {"0:00", true},
        {"23:59", true},
        {"9:05", true},
        {"24:00", false},
        {"23:60", false},
        {"-1:30", false},
        {"12:-5", false},
        {"600000:00", false},
        {"99999999999:00", false},
        {"12:99999999999", false},
    };
    for (const auto& c : cases) {
        Time64 t = day;
        EXPECT_EQ(ParseTime(t, c.text), c.ok) << c.text;
        // An accepted time may change the clock but has to stay on the same local day; a refused
        // one leaves even the seconds as they were.
        if (c.ok)
            EXPECT_EQ(GetDayStart(t), GetDayStart(day)) << c.text;
        else
            EXPECT_EQ(t, day) << c.text;
    }
}

TEST_F(TextParse, ScanDateTimeSetsWhatTheTextGives)
{
    struct Case {
        const char* text;
        int offset;
        bool result;
        std::tm want;  // only the six fields below are compared
        const char* why;
    };
    // Fields follow std::tm: years count from 1900 and months from 0, so tm(97, 11, 17, 16, 5) is
    // 17 December 1997, 16:05.
    auto tm = [](int year, int mon, int mday, int hour, int min) {
        std::tm t{};
        t.tm_year = year;
        t.tm_mon = mon;
        t.tm_mday = mday;
        t.tm_hour = hour;
        t.tm_min = min;
        t.tm_sec = 7;
        return t;
    };
    // The tm starts as 2001-02-03 04:05:07; unread fields keep those values.
    const Case cases[] = {
        {"12/17/97 4:05p", 0, true, tm(97, 11, 17, 16, 5), "p adds 12 hours, 97 is 1997"},
        {"12:30pm", 0, true, tm(101, 1, 3, 12, 30), "12 pm stays 12"},
        {"10:30am", 0, true, tm(101, 1, 3, 10, 30), "the 'a' ends the text"},
        {"12/17", 0, false, tm(101, 11, 17, 4, 5), "month and day only, no time"},
        {"12/17/25", 0, false, tm(125, 11, 17, 4, 5), "25 is 2025"},
        {"12/17/2025", 0, false, tm(125, 11, 17, 4, 5), "four-digit year"},
        {"12/17/1900", 0, false, tm(0, 11, 17, 4, 5), "1900 is 1900, not 3800"},
        {"Last: 3/9/01 9:41", 6, true, tm(101, 2, 9, 9, 41), "read from an offset"},
        {"x", 0, false, tm(101, 1, 3, 4, 5), "nothing taken"},
        {":", 0, false, tm(101, 1, 3, 0, 0), "a colon without numbers clears the time"},
        {"4:05", 99, false, tm(101, 1, 3, 4, 5), "an offset past the end reads nothing"},
        {"4:05", -1, false, tm(101, 1, 3, 4, 5), "a negative offset reads nothing"},
    };
    // The result says whether a time was read, not whether anything was stored: "12/17/25" returns
    // false yet sets the date, and ":" returns false yet zeroes hour and minute. That is why the
    // fields are compared in the false cases too.
    for (const auto& c : cases) {
        std::tm t = tm(101, 1, 3, 4, 5);
        EXPECT_EQ(ScanDateTime(c.text, c.offset, &t), c.result) << c.text << ": " << c.why;
        EXPECT_EQ(t.tm_year, c.want.tm_year) << c.text;
        EXPECT_EQ(t.tm_mon, c.want.tm_mon) << c.text;
        EXPECT_EQ(t.tm_mday, c.want.tm_mday) << c.text;
        EXPECT_EQ(t.tm_hour, c.want.tm_hour) << c.text;
        EXPECT_EQ(t.tm_min, c.want.tm_min) << c.text;
        EXPECT_EQ(t.tm_sec, 7) << c.text << ": seconds are never set";
    }
}

TEST_F(TextParse, ScanDateTimeStopsAtItsBuffer)
{
    // 200 blanks and then a time: the collector gives up after 95 characters.
    const std::string text = std::string(200, ' ') + "9:30";
    std::tm t{};
    // The time starts at offset 200, beyond what the collector takes in, so the reader sees blanks
    // only.
    EXPECT_FALSE(ScanDateTime(text, 0, &t));
}

TEST(TextParseNumbers, ParseHtmlNumber)
{
    struct Case {
        const char* text;
        bool bThousands;
        bool ok;
        double want;
        const char* why;
    };
    // Reading stops at the first character that cannot continue the number, and the outcome
    // depends on what came before it: "12.5 USD" already has a number, "N/A" and "&amp;5" have
    // none. A fraction is added to a whole number only if something separates them, so
    // "12&nbsp;3/8" is 12 + 0.375, but "451/2" is 451 divided by 2. The 340-digit text exceeds the
    // largest double, which has 309 digits.
    const Case cases[] = {
        {"12&nbsp;3/8", true, true, 12.375, "&nbsp; separates whole and fraction"},
        {"45&nbsp;<sup>1</sup>/<sub>2</sub>", true, true, 45.5, "sup and sub tags skipped"},
        {"451/2", true, true, 225.5, "without a blank the digits run together"},
        {"-1,234.50", true, true, -1234.5, "thousands skipped, sign kept"},
        {"-1,234.50", false, true, -1, "without thousands the comma ends it"},
        {"1, 234", true, true, 1234, "blanks after a thousands comma are skipped"},
        {"<FONT color=red>7.25</font>", true, true, 7.25, "font tags, any case"},
        {"3&NBSP;1/4", true, true, 3.25, "&nbsp; in any case"},
        {"12.5 USD", true, true, 12.5, "text after the number is ignored"},
        {"1/0", true, false, 0, "a zero denominator is no number"},
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
         true, false, 0, "340 digits overflow: no number, not infinity"},
        {"<b>12</b>", true, false, 0, "other tags end the number"},
        {"N/A", true, false, 0, "letters end the number"},
        {"-/", true, false, 0, "a sign and a slash are no number"},
        {"-", true, false, 0, "a sign alone"},
        {"5-3", true, true, 5, "a later '-' ends the number"},
        {"&amp;5", true, false, 0, "other entities end the number"},
        {"\xB2"
         "5",
         true, false, 0, "a byte above 0x7F is no digit"},
        {"", true, false, 0, "empty"},
    };
    for (const auto& c : cases) {
        // No case expects -99, so finding it afterwards shows that a failed read stored nothing.
        double v = -99;
        EXPECT_EQ(ParseHtmlNumber(c.text, 0, &v, c.bThousands), c.ok) << c.text << ": " << c.why;
        EXPECT_DOUBLE_EQ(v, c.ok ? c.want : -99) << c.text << ": " << c.why;
    }
    double v = 0;
    // Offset 6 skips "Last: ", leaving 8 + 1/4.
    EXPECT_TRUE(ParseHtmlNumber("Last: 8 1/4", 6, &v, true));
    EXPECT_DOUBLE_EQ(v, 8.25);
}

TEST(TextParseNumbers, ParseInteger)
{
    struct Case {
        const char* text;
        bool bThousands;
        bool ok;
        int want;
    };
    // The comma is skipped only when thousands are allowed, so the same text gives 1000 or 1. A
    // sign counts only in front: "1-2" ends at the dash and gives 1.
    const Case cases[] = {
        {"1,000 shares", true, true, 1000},
        {"1,000 shares", false, true, 1},
        {"-12", true, true, -12},
        {"1-2", true, true, 1},
        {"- 5", true, true, -5},    // the sign, then blanks and digits
        {"12 34", true, true, 12},  // blanks are collected, and atoi stops at the inner one
        {"99999999999", true, true, 2147483647},  // saturates instead of overflowing
        {"x5", true, false, 0},
        {"", true, false, 0},
    };
    for (const auto& c : cases) {
        // As above, a value that no case expects, to catch a write on failure.
        int v = -7;
        EXPECT_EQ(ParseInteger(c.text, 0, &v, c.bThousands), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.want : -7) << c.text;
    }
}

TEST(TextParseNumbers, NumbersIgnoreTheProcessLocale)
{
    struct Case {
        const char* text;
        bool bThousands;
        double want;
    };
    const Case cases[] = {
        {"1,234.5", true, 1234.5},
        {"2.75", false, 2.75},  // a comma locale's strtod would stop at the point: 2
        {"12 3/8", true, 12.375},
        {"0.5/0.25", true, 2},
    };
    // Results are gathered while the comma locale is in force and compared after its block has
    // ended.
    std::vector<double> got;
    std::vector<bool> ok;
    double dAtof = 0, dScan = 0;
    // Index 1 is the blank after the x. ScanDouble has to skip it, read "0.5" and move pos to 5,
    // the length of the text.
    size_t pos = 1;
    {
        CommaDecimalLocale comma;
        // Without an active comma locale the readings below would prove nothing, so the test stops
        // here.
        ASSERT_TRUE(comma.Active());
        for (const auto& c : cases) {
            double v = 0;
            ok.push_back(ParseHtmlNumber(c.text, 0, &v, c.bThousands));
            got.push_back(v);
        }
        dAtof = ParseDoubleC("7.125");
        ScanDouble("x 0.5", pos, dScan);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(ok[i]) << cases[i].text;
        EXPECT_DOUBLE_EQ(got[i], cases[i].want) << cases[i].text;
    }
    EXPECT_DOUBLE_EQ(dAtof, 7.125);
    EXPECT_DOUBLE_EQ(dScan, 0.5);
    EXPECT_EQ(pos, 5u);
}

TEST(TextParseFields, SplitFields)
{
    struct Case {
        const char* text;
        const char* seps;
        std::vector<std::string> want;
    };
    // A run of separators splits once, and a leading run makes no field. With comma and quote both
    // as separators, the opening quote vanishes, the three characters between MSFT and 12.5 act as
    // one split, and the closing quote leaves an empty last field: three in all. For the same
    // reason a trailing tab turns nine fields into ten, which matters to callers that test the
    // count.
    const Case cases[] = {
        {"a,,b", ",", {"a", "b"}},      // empty fields in the middle vanish
        {"a,b,", ",", {"a", "b", ""}},  // the text after the last run always counts
        {"", ",", {""}},
        {",,a", ",", {"a"}},
        {" a \t b", " \t", {"a", "b"}},
        {"\"MSFT\",\"12.5\"", ",\"", {"MSFT", "12.5", ""}},
        {"12/17/97\t09:35\t1\t2\t3\t4\t5\t6\t7",
         "\t",
         {"12/17/97", "09:35", "1", "2", "3", "4", "5", "6", "7"}},
        {"12/17/97\t09:35\t1\t2\t3\t4\t5\t6\t7\t",
         "\t",
         {"12/17/97", "09:35", "1", "2", "3", "4", "5", "6", "7", ""}},
    };
    for (const auto& c : cases) {
        // The old entry has to disappear: the call replaces the vector's contents and does not
        // append.
        std::vector<std::string> f{"stale"};
        EXPECT_EQ(SplitFields(c.text, f, c.seps), static_cast<int>(c.want.size())) << c.text;
        EXPECT_EQ(f, c.want) << c.text;
    }
}

TEST(TextParseFields, ExtractQuotedFields)
{
    std::vector<std::string> f;
    // Only quoted parts count, so x and the bare 3 are passed over. Blanks inside the quotes are
    // trimmed at both ends, and an empty pair of quotes is still a field.
    EXPECT_EQ(ExtractQuotedFields(R"(x "MSFT" , " 12 1/2 ",3,"")", f), 3);
    EXPECT_EQ(f, (std::vector<std::string>{"MSFT", "12 1/2", ""}));
    // A quote that is never closed yields no field. f still holds three entries from the call
    // before, so this also shows that they are dropped.
    EXPECT_EQ(ExtractQuotedFields(R"("a" "unclosed)", f), 1);
    EXPECT_EQ(f, (std::vector<std::string>{"a"}));
    EXPECT_EQ(ExtractQuotedFields("none", f), 0);
    EXPECT_TRUE(f.empty());
}

TEST(TextParseFields, MonthNames)
{
    // Names match in either case but only at exactly three letters; the index counts from 0, as
    // tm_mon does.
    EXPECT_EQ(GetMonthIndex("jan"), 0);
    EXPECT_EQ(GetMonthIndex("DEC"), 11);
    EXPECT_EQ(GetMonthIndex("Janu"), -1);
    EXPECT_EQ(GetMonthIndex(""), -1);

    std::tm t{};
    t.tm_mon = 5;
    t.tm_mday = 6;
    // Offset 3 skips "on ". The month and day set beforehand differ from the text's, so both have
    // to be overwritten.
    EXPECT_TRUE(ParseMonthDay("on Sep 12", 3, &t));
    EXPECT_EQ(t.tm_mon, 8);
    EXPECT_EQ(t.tm_mday, 12);
    EXPECT_FALSE(ParseMonthDay("Sept 12", 0, &t));  // "%3s" takes "Sep", then "t" is no day
    EXPECT_FALSE(ParseMonthDay("Foo 12", 0, &t));
    // Still September: the unknown month name did not overwrite it.
    EXPECT_EQ(t.tm_mon, 8);
}

class DayStart : public NewYorkTime {};

TEST_F(DayStart, IsLocalMidnightAlsoOnDaylightSavingDays)
{
    struct Case {
        LocalFields at;
        const char* why;
    };
    // Taking the clock reading away from the time fails on the days the clocks change. On 10
    // March, 15:30 less 15.5 hours lands at 23:00 the day before; on 3 November, 23:59:59 less its
    // own reading lands an hour after midnight.
    const Case cases[] = {
        {{1997, 12, 17, 15, 30, 20}, "an ordinary day"},
        {{2024, 3, 10, 15, 30, 0}, "the 23-hour day: 15:30 is 14.5 hours after midnight"},
        {{2024, 11, 3, 23, 59, 59}, "the 25-hour day"},
        {{2024, 3, 10, 0, 0, 0}, "midnight itself"},
    };
    for (const auto& c : cases) {
        const Time64 t =
            MakeLocalDateTime(c.at.year, c.at.month, c.at.day, c.at.hour, c.at.minute, c.at.second);
        EXPECT_EQ(FieldsOf(GetDayStart(t)), (LocalFields{c.at.year, c.at.month, c.at.day, 0, 0, 0}))
            << c.why;
        // 00:30 lies before most of these times but after the midnight case, so the same-day test
        // is tried in both orders.
        EXPECT_TRUE(IsSameLocalDay(t, MakeLocalDateTime(c.at.year, c.at.month, c.at.day, 0, 30)))
            << c.why;
    }
}

}  // namespace

namespace {

TEST(DayStartZone, FollowsAChangeOfTimeZone)
{
    const char* old = std::getenv("TZ");
    // Copied because the setenv calls below may invalidate the pointer from getenv. The pointer
    // itself still tells an unset TZ from an empty one when the setting is put back.
    const std::string saved = old ? old : "";
    setenv("TZ", "America/New_York", 1);
    tickora::ApplyZoneChange();
    const Time64 t = 1719835200;  // 2024-07-01 12:00 UTC: 08:00 in New York, 21:00 in Tokyo
    const Time64 ny = GetDayStart(t);
    setenv("TZ", "Asia/Tokyo", 1);
    tickora::ApplyZoneChange();
    // The same instant is asked for again, so a day start remembered from New York would show up
    // here as a wrong answer.
    const Time64 tokyo = GetDayStart(t);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tickora::ApplyZoneChange();
    // The instant less 8 hours (28,800 seconds) is the New York midnight; less 21 hours (75,600
    // seconds) it is the Tokyo one.
    EXPECT_EQ(ny, 1719806400) << "2024-07-01 00:00 EDT";
    EXPECT_EQ(tokyo, 1719759600) << "2024-07-01 00:00 JST, not the New York day";
}

}  // namespace

namespace {

TEST(TextParseLimits, ExtremeNumbersAreRefusedOrSaturated)
{
    Time64 t = 5;
    // This month is the lowest 32-bit int, so taking 1 from it to count months from 0 would
    // overflow; it has to be refused before such arithmetic.
    EXPECT_FALSE(ParseDate(t, "-2147483648/1/2000", false)) << "month far out of range";
    EXPECT_FALSE(ParseDate(t, "1/99999999/2000", false));
    EXPECT_EQ(t, 5);
    std::tm tm{};
    ScanDateTime("99999999999/5/01", 0, &tm);  // a month past the int range saturates
    // The month saturates at 2147483647 and is then lowered by 1 to count from 0. Unlike
    // ParseDate, ScanDateTime stores it without a range check and goes on to read the day, so its
    // callers cannot rely on tm_mon being 0 to 11.
    EXPECT_EQ(tm.tm_mon, 2147483646);
    EXPECT_EQ(tm.tm_mday, 5);
}

}  // namespace

namespace {

class LocalTime : public NewYorkTime {};

TEST_F(LocalTime, AgreesWithTheLibraryAroundDaylightSavingChanges)
{
    // Every 7 minutes across the spring and autumn changes of 2024, with the day looked up
    // first (as the field texts do), LocalTm must give what localtime_r gives.
    for (Time64 from : {MakeLocalDateTime(2024, 3, 9), MakeLocalDateTime(2024, 11, 2)}) {
        // Three days from midnight on the eve of each change, so the days before and after it are
        // covered too; 7-minute steps make 618 times per change.
        for (Time64 t = from; t < from + 3 * 86400; t += 7 * 60) {
            GetDayStart(t);
            std::tm want{};
            const std::time_t tt = static_cast<std::time_t>(t);
            localtime_r(&tt, &want);
            const std::tm got = LocalTm(t);
            ASSERT_EQ(got.tm_hour, want.tm_hour) << t;
            ASSERT_EQ(got.tm_min, want.tm_min) << t;
            ASSERT_EQ(got.tm_sec, want.tm_sec) << t;
            ASSERT_EQ(got.tm_mday, want.tm_mday) << t;
            // In the hour that repeats in autumn the clock fields are the same both times round,
            // and only this flag tells the two apart.
            ASSERT_EQ(got.tm_isdst, want.tm_isdst) << t;
        }
    }
}

}  // namespace
