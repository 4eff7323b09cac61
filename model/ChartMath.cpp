/*
 * Turns stored history records and symbol values into the numbers a chart needs. The series
 * builders pick the usable records and pass their values through ChartPrice and ChartVolume, and
 * the axis, average and pie functions then work on plain arrays. Unusable values travel as NaN, so
 * many comparisons are written to come out false for NaN. End-of-day positions count days from the
 * series origin and intraday positions count minutes, and HitTime turns a position back into a
 * time.
 */
#include "model/ChartMath.h"

#include "model/NumberText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace tickora {

double ChartPrice(double v)
{
    // The limit applies to the magnitude, so negative prices pass.
    return std::isfinite(v) && std::fabs(v) <= kMaxChartPrice ? v : kMissing;
}

double ChartVolume(double v)
{
    return std::isfinite(v) && v >= 0 && v <= kMaxChartVolume ? v : kMissing;
}

int DateSpanDays(Time64 tOrigin, Time64 tEnd)
{
    // Adding 6 before the division rounds a started week up: 10 days give 2 weeks, so 14 days.
    // Above 16 weeks the same is done in fours: 17 weeks give 5 steps of 28, so 140 days.
    const Time64 weeks = ((tEnd - tOrigin) / kSecondsPerDay + 6) / 7;
    const Time64 days = weeks <= 16 ? weeks * 7 : (weeks + 3) / 4 * 28;
    return static_cast<int>(std::clamp<Time64>(days, 0, 1 << 30));
}

bool BuildEndOfDaySeries(const HistoryList& records, EndOfDaySeries& out)
{
    out = EndOfDaySeries{};
    // The series is in time order, so records without a time (damaged lines) come first.
    int first = 0;
    int n = static_cast<int>(records.size());
    while (first < n && records[first]->m_tTime <= 0)
        ++first;
    // Times past the limit sort to the end, so trimming both ends leaves the usable records in
    // between.
    while (n > first && records[n - 1]->m_tTime > kMaxChartTime)
        --n;
    if (first == n)
        return false;
    // Keeps the latest points: with 70000 usable records starting at 0, the first one charted is
    // 4465.
    first = std::max(first, n - kMaxChartPoints);
    out.nFirstRecord = first;
    // Starting a day early keeps the first point off the left edge of the axis.
    out.tOrigin = GetDayStart(records[first]->m_tTime) - kSecondsPerDay;
    const Time64 tEnd = GetDayStart(records[n - 1]->m_tTime) + kSecondsPerDay;
    out.nDateSpan = DateSpanDays(out.tOrigin, tEnd);

    const int count = n - first;
    out.high.resize(count);
    out.low.resize(count);
    out.close.resize(count);
    out.volume.resize(count);
    out.xpos.resize(count);
    for (int k = 0; k < count; ++k) {
        const CHistoryRecord& r = *records[first + k];
        const double close = ChartPrice(r.m_dClose);
        const double high = ChartPrice(r.m_dHigh);
        const double low = ChartPrice(r.m_dLow);
        // With a close of 13, a high of 12 and a low of 9 fail the test, and the point becomes 13,
        // 13, 13.
        const bool bRange = high != low && high >= close && low <= close && high != 0 &&
                            low != 0;  // false for any missing value
        out.high[k] = bRange ? high : close;
        out.low[k] = bRange ? low : close;
        out.close[k] = close;
        out.volume[k] = ChartVolume(r.m_dVolume);
        // The integer division drops the time of day, so points sit on whole days.
        out.xpos[k] = static_cast<double>((r.m_tTime - out.tOrigin) / kSecondsPerDay);
    }
    return true;
}

bool BuildIntradaySeries(const HistoryList& records, Time64 tSelectedDay, IntradaySeries& out)
{
    out = IntradaySeries{};
    size_t n = records.size();
    // This trimming only serves to choose the default day; the searches below still run over the
    // full list.
    while (n > 0 && records[n - 1]->m_tTime > kMaxChartTime)
        --n;
    if (n == 0)
        return false;
    const Time64 tDay = tSelectedDay != 0 ? tSelectedDay : records[n - 1]->m_tTime;
    out.tDay = tDay;
    // A day past the limit is turned into "not found" without a search.
    const int first = tDay > kMaxChartTime ? -1 : CStockInfo::FindFirstRecordOfDay(records, tDay);
    if (first < 0 || records[first]->m_tTime <= 0)
        return false;
    int last = CStockInfo::FindLastRecordOfDay(records, tDay);
    last = std::min(last, first + kMaxChartPoints - 1);
    const Time64 o = records[first]->m_tTime;
    const Time64 span = records[last]->m_tTime - o;
    out.tOrigin = o;
    const int count = last - first + 1;
    out.close.resize(count);
    out.xpos.resize(count);
    out.pointMap.resize(count);
    for (int k = 0; k < count; ++k) {
        const CHistoryRecord& r = *records[first + k];
        out.close[k] = ChartPrice(r.m_dClose);
        // Seconds are cut off: a record 119 seconds after the origin sits at x 1.
        out.xpos[k] = static_cast<double>((r.m_tTime - o) / 60);
        // Point numbers start at 0 for the day, so the map is needed to get back to the record in
        // the full history.
        out.pointMap[k] = static_cast<std::uint32_t>(first + k);
    }
    // A span of 6.5 hours is 23400 seconds, which gives 7 ticks and an axis of 420 minutes, so the
    // last point always fits.
    out.nXAxisTicks = static_cast<int>(span / 3600 + 1);
    out.dXAxisMax = static_cast<double>(out.nXAxisTicks) * 60;
    return true;
}

GraphRange ComputeGraphRange(int nDays, std::string_view symbol, Time64 tOrigin, int nDateSpan,
                             Time64 tRangeLow, Time64 tRangeHigh, Time64 tNow)
{
    GraphRange r;
    if (nDays == 0) {
        r.tStart = tOrigin;
        r.tEnd = tOrigin + static_cast<Time64>(nDateSpan) * kSecondsPerDay;
        r.strTitle.assign(symbol);
    } else if (nDays < 0) {
        r.tStart = tRangeLow;
        r.tEnd = tRangeHigh;
        r.strTitle.assign(symbol);
        r.strTitle += ", " + FormatLocalTime(tRangeLow, "%m/%d/%Y") + " - " +
                      FormatLocalTime(tRangeHigh, "%m/%d/%Y");
    } else {
        r.tEnd = tNow;
        r.tStart = tNow - static_cast<Time64>(nDays) * kSecondsPerDay;
        r.strTitle.assign(symbol);
        // Whole weeks only: 84 days read "Last 12 Weeks".
        r.strTitle += ", Last " + std::to_string(nDays / 7) + " Weeks";
    }
    return r;
}

bool IsCustomRangeValid(Time64 tStart, Time64 tEnd, Time64 tOrigin, Time64 tNow)
{
    // The range may stick out on either side, as long as it overlaps the time from the origin to
    // now.
    return tStart < tEnd && tEnd >= tOrigin && tStart <= tNow;
}

AxisScale ScaleDateAxis(Time64 tStart, Time64 tEnd, Time64 tOrigin, Time64 tNow, DateAxis& out)
{
    tStart = GetDayStart(tStart);
    tEnd = GetDayStart(tEnd);
    // This test follows the cut to days, so two times on the same day also count as Unchanged.
    if (tStart >= tEnd)
        return AxisScale::Unchanged;
    if (tEnd < tOrigin || tStart > tNow)
        return AxisScale::Hidden;

    // The axis is reset only here, so Unchanged and Hidden leave the caller's previous one as it
    // was.
    out = DateAxis{};
    const Time64 weeks = ((tEnd - tStart) / kSecondsPerDay + 6) / 7;
    out.nWeeks = static_cast<int>(std::min<Time64>(weeks, 1 << 24));
    out.strLabelFormat = LocalTm(tStart).tm_year == LocalTm(tNow).tm_year ? "mm/dd" : "mm/dd/yy";
    out.strLabelStart = FormatLocalTime(tStart, "%Y:%m:%d");
    const double d0 = static_cast<double>((tStart - tOrigin) / kSecondsPerDay);
    // The switch to four-week steps matches DateSpanDays: up to 16 weeks there is one tick a week,
    // while 17 weeks get 5 ticks over 140 days.
    if (out.nWeeks < 17) {
        out.strLabelInc = "0000:00:07";
        out.nTicks = out.nWeeks;
        out.nMinorTicks = 0;
        out.dMin = d0;
        out.dMax = d0 + out.nWeeks * 7.0;
    } else {
        const int q = (out.nWeeks + 3) / 4;
        out.strLabelInc = "0000:00:28";
        out.nTicks = q;
        out.nMinorTicks = -3;
        out.dMin = d0;
        out.dMax = d0 + q * 28.0;
    }
    // A range that starts before the origin is moved right as a whole. With a start 10 days early
    // and 3 weeks, -10 to 11 becomes 0 to 21 with a shift of 10, which HitTime takes off again.
    if (out.dMin < 0) {
        out.nShift = static_cast<int>(-out.dMin);
        out.dMax -= out.dMin;
        out.dMin = 0;
    }
    return AxisScale::Scaled;
}

ValueAxis AutoScaleValueAxis(ChartKind kind, std::span<const double> high,
                             std::span<const double> low, std::span<const double> volume,
                             std::span<const double> xpos, double xMin, double xMax)
{
    ValueAxis a;
    if (kind == ChartKind::Pie)
        return a;
    const bool bEod = kind == ChartKind::EndOfDay;
    double dLow = DBL_MAX, dHigh = -DBL_MAX, vmax = 0;
    const size_t n = high.size();
    for (size_t i = 0; i < n; ++i) {
        if (bEod) {
            const double x = i < xpos.size() ? xpos[i] : kMissing;
            // Written as a negation so that a missing x is skipped too.
            if (!(x >= xMin && x < xMax))
                continue;
            const double l = i < low.size() ? low[i] : kMissing;
            if (l < dLow)  // false for a missing value
                dLow = l;
            if (high[i] > dHigh)
                dHigh = high[i];
            if (i < volume.size() && volume[i] > vmax)
                vmax = volume[i];
        } else {
            dLow = std::min(dLow, std::isnan(high[i]) ? dLow : high[i]);
            dHigh = std::max(dHigh, std::isnan(high[i]) ? dHigh : high[i]);
        }
    }
    // The start values are crossed over, so this stays false until usable prices have been seen.
    a.bHaveData = dLow <= dHigh;
    if (!a.bHaveData)
        return a;  // an axis of 0 to 1: nothing to draw
    a.dLow = dLow;
    a.dHigh = dHigh;
    a.dVolumeMax = vmax;
    double r = dHigh - dLow;
    if (r <= 0)  // one value: give the axis a height instead of dividing by none
        r = dHigh != 0 ? std::fabs(dHigh) * 0.1 : 1;
    const double f = bEod ? 0.3 : 0.05;
    // A low of 10 and a high of 20 give an end-of-day axis from 7 to 20.5 and an intraday one from
    // 9.5 to 20.5. The larger end-of-day margin leaves space at the bottom.
    a.dMax = dHigh + 0.05 * r;
    a.dMin = dLow < 0 ? dLow - f * r : std::max(0.0, dLow - f * r);
    // Five times the greatest volume keeps the volume within the lowest fifth of the chart.
    a.dVolumeAxisMax = vmax > 0 ? 5 * vmax : 1;
    return a;
}

std::vector<double> MovingAverage(std::span<const double> values, int nOrder)
{
    // At least 1, because the order is used as a divisor and as the window size.
    const size_t order = static_cast<size_t>(std::max(nOrder, 1));
    std::vector<double> out(values.size(), kMissing);
    std::vector<double> window(order);
    size_t seen = 0;
    double sum = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        if (std::isnan(v))
            continue;
        // The window is a ring: once it is full, this slot holds the oldest value, which must
        // leave the sum before it is overwritten.
        double& slot = window[seen % order];
        if (seen >= order)
            sum -= slot;
        slot = v;
        sum += v;
        ++seen;
        // Missing values take no slot: with order 3, the values 1, 2, NaN, 3 give their first
        // mean, 2, at the fourth point.
        if (seen >= order)
            out[i] = sum / static_cast<double>(order);
        // Sums of many prices drift; start over from the window now and then.
        if (seen % 4096 == 0 && seen >= order) {
            sum = 0;
            for (double w : window)
                sum += w;
        }
    }
    return out;
}

std::vector<AllocationSlice> BuildAllocationSlices(const std::vector<CStockInfo*>& symbols)
{
    std::vector<AllocationSlice> slices;
    double total = 0;
    for (CStockInfo* s : symbols) {
        // The negated test also drops a share count that is NaN.
        if (!s || !(s->GetShares() > 0))
            continue;
        AllocationSlice slice;
        slice.pSymbol = s;
        slice.dValue = s->GetCurrentValue();
        total += slice.dValue;
        slices.push_back(std::move(slice));
    }
    // Labels need a second pass, since the percentage depends on the finished total: 250 out of
    // 2000 reads "(12.5%)".
    for (AllocationSlice& slice : slices) {
        slice.strLabel = slice.pSymbol->m_strSymbol;
        if (total != 0 && std::isfinite(total)) {
            slice.strLabel += '(';
            AppendFixed(slice.strLabel, slice.dValue / total * 100, 1);
            slice.strLabel += "%)";
        }
    }
    return slices;
}

std::vector<double> PieSweeps(std::span<const double> values)
{
    double total = 0;
    for (double v : values)
        if (v > 0 && std::isfinite(v))
            total += v;
    std::vector<double> sweeps(values.size(), 0.0);
    if (!(total > 0) || !std::isfinite(total))
        return sweeps;
    // Applies the same test as the total above, so the sweeps add up to a full circle: 30, -5 and
    // 10 give 270, 0 and 90 degrees.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] > 0 && std::isfinite(values[i]))
            sweeps[i] = values[i] / total * 360.0;
    return sweeps;
}

Time64 HitTime(double dHitX, int nShift, int nSecondsPerUnit, Time64 tOrigin)
{
    // Adding 0.5 and taking the floor rounds halves up, and the clamp keeps huge positions within
    // what the integer cast can hold. With day units and a shift of 1, a hit at 3.6 becomes 4 and
    // then 3 days after the origin.
    const double x = std::floor(std::clamp(dHitX + 0.5, -1e12, 1e12));
    return (static_cast<Time64>(x) - nShift) * nSecondsPerUnit + tOrigin;
}

}  // namespace tickora
