// The arithmetic behind the price charts, free of any drawing: the series an intraday and an
// end-of-day chart are built from, the date range and date axis of an end-of-day chart, the
// value-axis scaling, the moving average and the slices of the asset-allocation pie.
//
// History files are outside input, so every value that reaches a chart passes one rule:
// a price must be finite and within kMaxChartPrice, a volume finite, not negative and within
// kMaxChartVolume. Anything else becomes a missing point (NaN), which is neither drawn nor
// scaled by, so one damaged line can never squash or blow up an axis.
#pragma once

#include "model/HistoryRecord.h"
#include "model/StockInfo.h"
#include "model/TimeUtil.h"

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace tickora {

inline constexpr int kSecondsPerDay = 86400;
inline constexpr double kMaxChartPrice = 1e9;
inline constexpr double kMaxChartVolume = 1e15;
// The chart indexes its points with 16 bits; a longer series shows its latest points.
inline constexpr int kMaxChartPoints = 65535;
// Record times outside 1970 to the end of 9999 come from damaged lines and are not charted.
inline constexpr Time64 kMaxChartTime = 253402300799;
inline constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

double ChartPrice(double v);   // v, or kMissing when it is no usable price
double ChartVolume(double v);  // v, or kMissing when it is no usable volume

// ---- series ----

struct EndOfDaySeries {
    Time64 tOrigin = 0;    // x position 0: the day before the first record
    int nDateSpan = 0;     // days of the all-data range, whole weeks (four-week steps above 16)
    int nFirstRecord = 0;  // the record that point 0 shows
    std::vector<double> high, low, close, volume, xpos;  // one per point
    int Count() const { return static_cast<int>(close.size()); }
};

// The points of an end-of-day chart; false when there is no data (no record, or none with a
// time after 0 and before kMaxChartTime). High and low are drawn only when they make sense (high above low, around
// the close, neither 0); otherwise the point is close, close, close.
bool BuildEndOfDaySeries(const HistoryList& records, EndOfDaySeries& out);

// The days of the all-data range for records between origin and end: whole weeks up to 16
// weeks, then whole four-week steps.
int DateSpanDays(Time64 tOrigin, Time64 tEnd);

struct IntradaySeries {
    Time64 tOrigin = 0;                   // the time of the day's first record: x position 0
    Time64 tDay = 0;                      // the selected day (any time on it)
    std::vector<double> close, xpos;      // x in whole minutes since the origin
    std::vector<std::uint32_t> pointMap;  // point k shows record pointMap[k]
    double dXAxisMax = 0;                 // whole hours plus one, in minutes
    int nXAxisTicks = 0;
    int Count() const { return static_cast<int>(close.size()); }
};

// The points of one day of an intraday history. tSelectedDay 0 stands for the day of the last
// record; false when that day holds no record or its first record has no time.
bool BuildIntradaySeries(const HistoryList& records, Time64 tSelectedDay, IntradaySeries& out);

// ---- date range and axis of the end-of-day chart ----

struct GraphRange {
    Time64 tStart = 0;
    Time64 tEnd = 0;
    std::string strTitle;
};

// nDays: 0 all data, -1 the custom range (tRangeLow to tRangeHigh), else the last nDays days.
GraphRange ComputeGraphRange(int nDays, std::string_view symbol, Time64 tOrigin, int nDateSpan,
                             Time64 tRangeLow, Time64 tRangeHigh, Time64 tNow);

// Whether a custom range may be shown: start before end, and it meets the history.
bool IsCustomRangeValid(Time64 tStart, Time64 tEnd, Time64 tOrigin, Time64 tNow);

enum class AxisScale {
    Unchanged,
    Hidden,
    Scaled
};

struct DateAxis {
    int nWeeks = 0;
    std::string strLabelFormat;  // "mm/dd" in the current year, else "mm/dd/yy"
    std::string strLabelStart;   // "%Y:%m:%d"
    std::string strLabelInc;     // "0000:00:07" or "0000:00:28"
    int nTicks = 0;
    int nMinorTicks = 0;
    double dMin = 0;
    double dMax = 0;
    int nShift = 0;  // the x shift the points get, so that no x position is negative
};

// Both times are cut to their day. Unchanged when start is not before end; Hidden when the
// range lies wholly before the origin or after now.
AxisScale ScaleDateAxis(Time64 tStart, Time64 tEnd, Time64 tOrigin, Time64 tNow, DateAxis& out);

// ---- value axis ----

enum class ChartKind {
    Intraday,
    EndOfDay,
    Pie,
    None
};

struct ValueAxis {
    bool bHaveData = false;      // some point in range has a usable value
    double dLow = 0, dHigh = 0;  // least low and greatest high in range
    double dVolumeMax = 0;
    double dMin = 0, dMax = 1;  // the first value axis
    double dVolumeAxisMax = 1;  // the second (volume) axis: five times the greatest volume
};

// End-of-day: over the points with x in [xMin, xMax): low from `low`, high from `high`, the
// volume from `volume`. Other kinds: low and high from `high` over every point. The axis gets
// 5% above, and 30% (end of day) or 5% below, never below 0 unless a value is.
ValueAxis AutoScaleValueAxis(ChartKind kind, std::span<const double> high,
                             std::span<const double> low, std::span<const double> volume,
                             std::span<const double> xpos, double xMin, double xMax);

// The mean of the last nOrder usable values at each point; missing until nOrder values were
// seen and where the point itself is missing. nOrder below 1 counts as 1.
std::vector<double> MovingAverage(std::span<const double> values, int nOrder);

// ---- asset allocation ----

struct AllocationSlice {
    CStockInfo* pSymbol = nullptr;
    double dValue = 0;
    std::string strLabel;  // "SYM(12.5%)", or the bare symbol when the total is 0
};

// One slice per symbol with shares above 0, in list order.
std::vector<AllocationSlice> BuildAllocationSlices(const std::vector<CStockInfo*>& symbols);

// The sweep of each slice in degrees; a slice of 0, a negative, or an unusable value gets 0,
// and when no value is positive every sweep is 0.
std::vector<double> PieSweeps(std::span<const double> values);

// ---- hit times ----

// The time under a hit position x: x rounded to a whole unit, minus the shift, in seconds.
Time64 HitTime(double dHitX, int nShift, int nSecondsPerUnit, Time64 tOrigin);

}  // namespace tickora
