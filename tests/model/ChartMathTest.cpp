// Chart arithmetic: end-of-day and intraday series, the fixed and custom date ranges over a
// 600-day history, value-axis scaling over damaged values, the moving average and the slices
// of the allocation pie.
#include "model/ChartMath.h"
#include "model/ChartText.h"
#include "tests/model/ModelTestTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tickora;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::unique_ptr<CHistoryRecord> Rec(Time64 t, double close, double high, double low,
                                    double volume = 1000)
{
    auto r = std::make_unique<CHistoryRecord>();
    r->m_tTime = t;
    r->m_dClose = close;
    r->m_dHigh = high;
    r->m_dLow = low;
    r->m_dVolume = volume;
    return r;
}

// 600 consecutive days from Tuesday 2024-01-02, each closing at 16:00 New York time:
// close(i) = 100 + i/10, high one above, low one below, volume 1000 + i. The last day is
// Saturday 2025-08-23; "now" is 17:00 that day. The history spans a leap day and both
// changes of daylight saving, which the whole-day arithmetic must survive.
class SixHundredDays : public NewYorkTime {
protected:
    void SetUp() override
    {
        NewYorkTime::SetUp();
        for (int i = 0; i < 600; ++i)
            history.push_back(Rec(MakeLocalDateTime(2024, 1, 2 + i, 16), Close(i), Close(i) + 1,
                                  Close(i) - 1, 1000 + i));
        now = MakeLocalDateTime(2025, 8, 23, 17);
        ASSERT_TRUE(BuildEndOfDaySeries(history, eod));
    }
    static double Close(int i) { return 100 + i / 10.0; }

    HistoryList history;
    EndOfDaySeries eod;
    Time64 now = 0;
};

TEST_F(SixHundredDays, SeriesStartsTheDayBeforeAndCountsWholeDays)
{
    EXPECT_EQ(eod.tOrigin, MakeLocalDateTime(2024, 1, 1));
    EXPECT_EQ(eod.Count(), 600);
    EXPECT_EQ(eod.xpos[0], 1);
    EXPECT_EQ(eod.xpos[599], 600);  // a day of 23 hours in between loses no day
    EXPECT_EQ(eod.nDateSpan, 616);  // 88 weeks, in four-week steps: 22 x 28
    EXPECT_DOUBLE_EQ(eod.high[10], Close(10) + 1);
    EXPECT_DOUBLE_EQ(eod.low[10], Close(10) - 1);
    EXPECT_DOUBLE_EQ(eod.volume[10], 1010);
}

TEST_F(SixHundredDays, FixedRangesScaleTheDateAxisAndPickTheirPoints)
{
    struct Case {
        int nDays;
        const char* title;
        int ticks, minor;
        double xMin, xMax;
        const char* inc;
        const char* format;
        const char* labelStart;
        int firstPoint, lastPoint;  // the points inside [xMin, xMax)
    } cases[] = {
        // All data: the origin to origin + date span; starts in 2024, so years are shown.
        {0, "XYZ", 22, -3, 0, 616, "0000:00:28", "mm/dd/yy", "2024:01:01", 0, 599},
        // 52 weeks back from now: 13 four-week steps from 2024-08-24 (day 235 after the
        // origin: the span crosses into daylight saving, so whole days are cut, not rounded).
        {364, "XYZ, Last 52 Weeks", 13, -3, 235, 599, "0000:00:28", "mm/dd/yy", "2024:08:24", 234,
         597},
        // 26 weeks: from 2025-02-22, this year, so no year in the labels.
        {182, "XYZ, Last 26 Weeks", 7, -3, 418, 614, "0000:00:28", "mm/dd", "2025:02:22", 417, 599},
        // 13 weeks: below 17 weeks the labels step by one week.
        {91, "XYZ, Last 13 Weeks", 13, 0, 508, 599, "0000:00:07", "mm/dd", "2025:05:24", 507, 597},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nDays);
        const GraphRange r =
            ComputeGraphRange(c.nDays, "XYZ", eod.tOrigin, eod.nDateSpan, 0, 0, now);
        EXPECT_EQ(r.strTitle, c.title);
        DateAxis axis;
        ASSERT_EQ(ScaleDateAxis(r.tStart, r.tEnd, eod.tOrigin, now, axis), AxisScale::Scaled);
        EXPECT_EQ(axis.nTicks, c.ticks);
        EXPECT_EQ(axis.nMinorTicks, c.minor);
        EXPECT_EQ(axis.dMin, c.xMin);
        EXPECT_EQ(axis.dMax, c.xMax);
        EXPECT_EQ(axis.strLabelInc, c.inc);
        EXPECT_EQ(axis.strLabelFormat, c.format);
        EXPECT_EQ(axis.strLabelStart, c.labelStart);
        EXPECT_EQ(axis.nShift, 0);

        const ValueAxis v = AutoScaleValueAxis(ChartKind::EndOfDay, eod.high, eod.low, eod.volume,
                                               eod.xpos, axis.dMin, axis.dMax);
        ASSERT_TRUE(v.bHaveData);
        EXPECT_DOUBLE_EQ(v.dLow, Close(c.firstPoint) - 1);
        EXPECT_DOUBLE_EQ(v.dHigh, Close(c.lastPoint) + 1);
        EXPECT_DOUBLE_EQ(v.dVolumeMax, 1000 + c.lastPoint);
        EXPECT_DOUBLE_EQ(v.dVolumeAxisMax, 5 * v.dVolumeMax);
        const double r2 = v.dHigh - v.dLow;
        EXPECT_DOUBLE_EQ(v.dMax, v.dHigh + 0.05 * r2);
        EXPECT_DOUBLE_EQ(v.dMin, v.dLow - 0.3 * r2);
    }
}

TEST_F(SixHundredDays, CustomRangeBeforeTheOriginShiftsThePoints)
{
    // A custom range from 2023-12-20: ten days before the first x position would be
    // negative, so the points move right by the missing days and the axis starts at 0.
    const Time64 low = MakeLocalDateTime(2023, 12, 20, 9);
    const Time64 high = MakeLocalDateTime(2024, 2, 1, 9);
    const GraphRange r = ComputeGraphRange(-1, "XYZ", eod.tOrigin, eod.nDateSpan, low, high, now);
    EXPECT_EQ(r.strTitle, "XYZ, 12/20/2023 - 02/01/2024");
    DateAxis axis;
    ASSERT_EQ(ScaleDateAxis(r.tStart, r.tEnd, eod.tOrigin, now, axis), AxisScale::Scaled);
    EXPECT_EQ(axis.nShift, 12);
    EXPECT_EQ(axis.dMin, 0);
    EXPECT_EQ(axis.dMax, 49);  // 43 days make seven weeks
    EXPECT_EQ(axis.strLabelFormat, "mm/dd/yy");
}

TEST_F(SixHundredDays, CustomRangeChecks)
{
    const Time64 o = eod.tOrigin;
    struct Case {
        Time64 start, end;
        bool bValid;
        const char* why;
    } cases[] = {
        {o + 86400, o + 10 * 86400, true, "inside the history"},
        {o - 10 * 86400, o, true, "ends on the origin"},
        {o - 10 * 86400, o - 86400, false, "ends before the history starts"},
        {now + 86400, now + 10 * 86400, false, "starts after now"},
        {o + 5 * 86400, o + 5 * 86400, false, "start equals end"},
        {o + 6 * 86400, o + 5 * 86400, false, "start after end"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCustomRangeValid(c.start, c.end, o, now), c.bValid) << c.why;
}

TEST_F(SixHundredDays, RangesOutsideTheHistoryHideTheChart)
{
    DateAxis axis;
    // Wholly before the first record, and wholly after now.
    EXPECT_EQ(ScaleDateAxis(eod.tOrigin - 30 * 86400, eod.tOrigin - 86400, eod.tOrigin, now, axis),
              AxisScale::Hidden);
    EXPECT_EQ(ScaleDateAxis(now + 86400, now + 9 * 86400, eod.tOrigin, now, axis),
              AxisScale::Hidden);
    // A start on the same day as the end changes nothing.
    EXPECT_EQ(ScaleDateAxis(now - 3600, now, eod.tOrigin, now, axis), AxisScale::Unchanged);

    // The last 13 weeks of a history that ended a year ago: the axis scales, but no point is
    // in range, so the scaling reports no data (the view hides the chart).
    const Time64 later = now + 365 * 86400;
    const GraphRange r = ComputeGraphRange(91, "XYZ", eod.tOrigin, eod.nDateSpan, 0, 0, later);
    ASSERT_EQ(ScaleDateAxis(r.tStart, r.tEnd, eod.tOrigin, later, axis), AxisScale::Scaled);
    const ValueAxis v = AutoScaleValueAxis(ChartKind::EndOfDay, eod.high, eod.low, eod.volume,
                                           eod.xpos, axis.dMin, axis.dMax);
    EXPECT_FALSE(v.bHaveData);
}

class ChartSeries : public NewYorkTime {};

TEST_F(ChartSeries, EndOfDayPointsAndSpans)
{
    const Time64 day = MakeLocalDateTime(2025, 3, 3, 16);
    struct Case {
        double close, high, low;
        double wantHigh, wantLow;
        const char* why;
    } cases[] = {
        {10, 11, 9, 11, 9, "a plain day"},
        {10, 10, 10, 10, 10, "high equals low: close, close, close"},
        {10, 0, 9, 10, 10, "high 0"},
        {10, 11, 0, 10, 10, "low 0"},
        {10, 9.5, 9, 10, 10, "high below the close"},
        {10, 11, 10.5, 10, 10, "low above the close"},
        {10, kNaN, 9, 10, 10, "unreadable high"},
        {10, 1e300, 9, 10, 10, "absurd high"},
        {kInf, 11, 9, kNaN, kNaN, "infinite close: the point is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        HistoryList list;
        list.push_back(Rec(day, c.close, c.high, c.low));
        EndOfDaySeries s;
        ASSERT_TRUE(BuildEndOfDaySeries(list, s));
        EXPECT_EQ(std::isnan(s.high[0]), std::isnan(c.wantHigh));
        if (!std::isnan(c.wantHigh)) {
            EXPECT_EQ(s.high[0], c.wantHigh);
            EXPECT_EQ(s.low[0], c.wantLow);
        }
        // One record: the day before to the day after is one week.
        EXPECT_EQ(s.tOrigin, MakeLocalDateTime(2025, 3, 2));
        EXPECT_EQ(s.nDateSpan, 7);
    }

    // 20 weeks of data: 140 days.
    HistoryList weeks;
    for (int i = 0; i < 20 * 7 - 2; ++i)
        weeks.push_back(Rec(MakeLocalDateTime(2025, 1, 6 + i, 16), 10, 11, 9));
    EndOfDaySeries s;
    ASSERT_TRUE(BuildEndOfDaySeries(weeks, s));
    EXPECT_EQ(s.nDateSpan, 140);
}

TEST_F(ChartSeries, NoTimesMeansNoData)
{
    HistoryList list;
    EndOfDaySeries s;
    EXPECT_FALSE(BuildEndOfDaySeries(list, s));
    list.push_back(Rec(0, 10, 11, 9));
    EXPECT_FALSE(BuildEndOfDaySeries(list, s));  // never an axis from 1970
    list.push_back(Rec(MakeLocalDateTime(2025, 3, 3, 16), 10, 11, 9));
    list.push_back(Rec(kMaxChartTime + 1, 10, 11, 9));  // a year of a damaged line
    ASSERT_TRUE(BuildEndOfDaySeries(list, s));
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.nDateSpan, 7);
    EXPECT_EQ(s.nFirstRecord, 1);
    EXPECT_EQ(s.tOrigin, MakeLocalDateTime(2025, 3, 2));
}

TEST_F(ChartSeries, IntradayDayAndAxis)
{
    HistoryList list;
    // Yesterday's last quote, then today from 09:30 to 16:00 every 30 minutes.
    list.push_back(Rec(MakeLocalDateTime(2025, 3, 3, 15, 59), 9, 9, 9));
    for (int m = 0; m <= 390; m += 30)
        list.push_back(Rec(MakeLocalDateTime(2025, 3, 4, 9, 30 + m), 10 + m, 0, 0));
    IntradaySeries s;
    ASSERT_TRUE(BuildIntradaySeries(list, 0, s));  // 0: the day of the last record
    EXPECT_EQ(s.Count(), 14);
    EXPECT_EQ(s.tOrigin, MakeLocalDateTime(2025, 3, 4, 9, 30));
    EXPECT_EQ(s.xpos[1], 30);
    EXPECT_EQ(s.xpos[13], 390);
    EXPECT_EQ(s.pointMap[0], 1u);
    EXPECT_EQ(s.dXAxisMax, 420);  // 6.5 hours: 7 hours in minutes
    EXPECT_EQ(s.nXAxisTicks, 7);

    ASSERT_TRUE(BuildIntradaySeries(list, MakeLocalDateTime(2025, 3, 3, 1), s));
    EXPECT_EQ(s.Count(), 1);  // one record: one point, one hour
    EXPECT_EQ(s.dXAxisMax, 60);
    EXPECT_EQ(s.nXAxisTicks, 1);

    EXPECT_FALSE(BuildIntradaySeries(list, MakeLocalDateTime(2025, 3, 5, 12), s));
    HistoryList zero;
    zero.push_back(Rec(0, 10, 0, 0));
    EXPECT_FALSE(BuildIntradaySeries(zero, 0, s));       // time 0: no data
    list.push_back(Rec(kMaxChartTime + 100, 10, 0, 0));  // damaged: the day before it counts
    ASSERT_TRUE(BuildIntradaySeries(list, 0, s));
    EXPECT_EQ(s.Count(), 14);
    EXPECT_FALSE(BuildIntradaySeries(HistoryList{}, 0, s));
}

TEST(ChartScaling, DamagedValuesNeverBreakTheAxis)
{
    struct Case {
        ChartKind kind;
        std::vector<double> values;
        bool bData;
        double min, max;
        const char* why;
    } cases[] = {
        {ChartKind::Intraday, {10, 20}, true, 9.5, 20.5, "5% each side"},
        {ChartKind::Intraday,
         {10, ChartPrice(1e300), ChartPrice(kNaN), ChartPrice(-kInf), 20},
         true,
         9.5,
         20.5,
         "absurd, unreadable and infinite values are left out"},
        {ChartKind::Intraday, {0.2, 10.2}, true, 0, 10.7, "never below 0 for positive values"},
        {ChartKind::Intraday, {-10, 10}, true, -11, 11, "negative values go below 0"},
        {ChartKind::Intraday, {50}, true, 49.75, 50.25, "one value: an axis of 10% of it"},
        {ChartKind::Intraday, {0, 0}, true, 0, 0.05, "all zero: still an axis"},
        {ChartKind::Intraday, {kNaN, kNaN}, false, 0, 1, "nothing usable"},
        {ChartKind::Intraday, {}, false, 0, 1, "no points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ValueAxis a = AutoScaleValueAxis(c.kind, c.values, c.values, {}, {}, 0, 0);
        EXPECT_EQ(a.bHaveData, c.bData);
        EXPECT_NEAR(a.dMin, c.min, 1e-9);
        EXPECT_NEAR(a.dMax, c.max, 1e-9);
        EXPECT_GT(a.dMax, a.dMin);
        EXPECT_TRUE(std::isfinite(a.dMin) && std::isfinite(a.dMax));
    }
    // End of day: no volume gives a volume axis of 1, not of zero height.
    const std::vector<double> v = {10}, x = {1}, zero = {0};
    const ValueAxis a = AutoScaleValueAxis(ChartKind::EndOfDay, v, v, zero, x, 0, 7);
    EXPECT_EQ(a.dVolumeAxisMax, 1);
    EXPECT_TRUE(std::isnan(ChartVolume(-5)));
    EXPECT_TRUE(std::isnan(ChartVolume(1e300)));
}

TEST(ChartScaling, MovingAverage)
{
    struct Case {
        std::vector<double> values;
        int order;
        std::vector<double> want;
        const char* why;
    } cases[] = {
        {{1, 2, 3, 4, 5}, 3, {kNaN, kNaN, 2, 3, 4}, "three points"},
        {{1, 2, 3, 4, 5}, 1, {1, 2, 3, 4, 5}, "one point: the values"},
        {{1, 2, 3}, 0, {1, 2, 3}, "0 (accepted by the page) counts as 1"},
        {{1, 2, 3}, 5, {kNaN, kNaN, kNaN}, "fewer values than the order"},
        {{2, kNaN, 4, 6}, 2, {kNaN, kNaN, 3, 5}, "a missing point is skipped, not averaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<double> got = MovingAverage(c.values, c.order);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            if (std::isnan(c.want[i]))
                EXPECT_TRUE(std::isnan(got[i])) << i;
            else
                EXPECT_DOUBLE_EQ(got[i], c.want[i]) << i;
        }
    }
    // A long series keeps its precision.
    std::vector<double> many(100000, 123.45);
    EXPECT_DOUBLE_EQ(MovingAverage(many, 9).back(), 123.45);
}

CStockInfo* Holding(std::vector<std::unique_ptr<CStockInfo>>& owner, const char* symbol,
                    double shares, double price)
{
    owner.push_back(std::make_unique<CStockInfo>(symbol));
    CStockInfo* s = owner.back().get();
    s->m_dLast = price;
    if (shares != 0) {
        auto lot = std::make_unique<CPurchaseLot>();
        lot->m_dShares = shares;
        s->AddLot(std::move(lot));
    }
    return s;
}

TEST(ChartAllocation, SlicesAndLabels)
{
    std::vector<std::unique_ptr<CStockInfo>> owner;
    struct Case {
        std::vector<std::tuple<const char*, double, double>> holdings;  // symbol, shares, price
        std::vector<std::string> labels;
        std::vector<double> sweeps;
        const char* why;
    } cases[] = {
        {{{"ABC", 10, 10}, {"SHORT", -5, 20}, {"NONE", 0, 50}, {"@CASH", 1, 300}},
         {"ABC(25.0%)", "@CASH(75.0%)"},
         {90, 270},
         "a short position and a symbol without shares get no slice"},
        {{{"ABC", 10, 10}, {"@CASH", 1, -100}},
         {"ABC", "@CASH"},
         {360, 0},
         "a cash balance below zero cancels the total: bare labels, the negative slice empty"},
        {{{"ABC", 10, 10}, {"@CASH", 1, -50}},
         {"ABC(200.0%)", "@CASH(-100.0%)"},
         {360, 0},
         "signed percentages against the net total"},
        {{{"ABC", 10, 0}, {"XYZ", 5, 0}}, {"ABC", "XYZ"}, {0, 0}, "every value 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<CStockInfo*> list;
        for (const auto& [sym, shares, price] : c.holdings)
            list.push_back(Holding(owner, sym, shares, price));
        const std::vector<AllocationSlice> slices = BuildAllocationSlices(list);
        ASSERT_EQ(slices.size(), c.labels.size());
        std::vector<double> values;
        for (size_t i = 0; i < slices.size(); ++i) {
            EXPECT_EQ(slices[i].strLabel, c.labels[i]);
            values.push_back(slices[i].dValue);
        }
        const std::vector<double> sweeps = PieSweeps(values);
        for (size_t i = 0; i < sweeps.size(); ++i)
            EXPECT_NEAR(sweeps[i], c.sweeps[i], 1e-9) << i;
    }
    EXPECT_EQ(SliceLabelSymbol("ABC(12.5%)"), "ABC");
    EXPECT_EQ(SliceLabelSymbol("ABC"), "");
    EXPECT_EQ(BuildSliceTipText("ABC(12.5%)", 1234.5), "ABC(12.5%): 1234.50");
}

TEST(ChartText, ValueLabelsAndXLabels)
{
    EXPECT_EQ(MakeValueLabelFormat(true, 4), "#,##0.0000");
    EXPECT_EQ(MakeValueLabelFormat(false, 0), "0");
    EXPECT_EQ(FormatValueLabel(1234.5, "#,##0.0000"), "1,234.5000");
    EXPECT_EQ(FormatValueLabel(1234.6, "0"), "1235");
    EXPECT_EQ(FormatValueLabel(kNaN, "0.00"), "");

    struct Case {
        int type;
        const char *start, *inc, *format;
        int count;
        std::vector<std::string> want;
    } cases[] = {
        {2, "09:30:00", "01:00:00", "hh:nn", 3, {"09:30", "10:30", "11:30"}},
        {1, "2024:12:24", "0000:00:07", "mm/dd/yy", 3, {"12/24/24", "12/31/24", "01/07/25"}},
        {1, "2024:02:22", "0000:00:07", "mm/dd", 2, {"02/22", "02/29"}},  // leap day
        {1, "2024:01:31", "0000:01:00", "mm/dd", 2, {"01/31", "02/29"}},  // month end
        {1, "garbage", "0000:00:07", "mm/dd", 2, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeXLabels(c.type, c.start, c.inc, c.format, c.count), c.want) << c.start;
}

TEST(ChartText, HitTimes)
{
    // End of day: x 4.6 rounds to day 5, less a shift of 2 days.
    EXPECT_EQ(HitTime(4.6, 2, 86400, 1000), 1000 + 3 * 86400);
    EXPECT_EQ(HitTime(4.4, 0, 60, 0), 240);
}

}  // namespace
