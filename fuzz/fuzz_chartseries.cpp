// fuzz-deps: tk_model
// From history text to what a chart draws: the records read as the charts read them, then the
// end-of-day and intraday series, every date range, the axes, the value scaling and the moving
// average. Whatever the text, the axes are finite and never of zero height, a series never
// exceeds the chart's 16-bit point count, and the labels are bounded.
#include "model/ChartMath.h"
#include "model/ChartText.h"
#include "model/HistoryFile.h"
#include "model/TimeUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>

using namespace tickora;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", "America/New_York", 1);
    tickora::ApplyZoneChange();
    return 0;
}

namespace {

void Check(bool b)
{
    if (!b)
        std::abort();
}

void CheckAxis(const ValueAxis& a)
{
    Check(std::isfinite(a.dMin) && std::isfinite(a.dMax) && a.dMax > a.dMin);
    Check(std::isfinite(a.dVolumeAxisMax) && a.dVolumeAxisMax > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Time64 tNow = 1741986000;  // 2025-03-14 17:00 New York
    for (bool bMerge : {true, false}) {
        HistoryList records;
        ParseHistoryText(text, records, "\t ", bMerge, tNow);
        std::stable_sort(records.begin(), records.end(),
                         [](const auto& a, const auto& b) { return a->m_tTime < b->m_tTime; });

        EndOfDaySeries eod;
        if (BuildEndOfDaySeries(records, eod)) {
            Check(eod.Count() <= kMaxChartPoints && eod.Count() > 0);
            for (int days : {0, 364, 182, 91, -1}) {
                const GraphRange r = ComputeGraphRange(days, "XYZ", eod.tOrigin, eod.nDateSpan,
                                                       eod.tOrigin + 86400, tNow, tNow);
                DateAxis axis;
                if (ScaleDateAxis(r.tStart, r.tEnd, eod.tOrigin, tNow, axis) != AxisScale::Scaled)
                    continue;
                Check(axis.dMin >= 0 && axis.dMax > axis.dMin && axis.nTicks > 0);
                const ValueAxis a = AutoScaleValueAxis(ChartKind::EndOfDay, eod.high, eod.low,
                                                       eod.volume, eod.xpos, axis.dMin, axis.dMax);
                CheckAxis(a);
                const int labels = std::min(axis.nTicks + 1, 64);
                Check(static_cast<int>(MakeXLabels(1, axis.strLabelStart, axis.strLabelInc,
                                                   axis.strLabelFormat, labels)
                                           .size()) <= labels);
            }
            const std::vector<double> avg = MovingAverage(eod.close, 5);
            Check(avg.size() == eod.close.size());
            for (double v : avg)
                Check(std::isnan(v) || std::isfinite(v));
        }
        IntradaySeries day;
        if (BuildIntradaySeries(records, 0, day)) {
            Check(day.Count() <= kMaxChartPoints && day.Count() > 0);
            Check(day.dXAxisMax > 0 && day.nXAxisTicks > 0);
            CheckAxis(AutoScaleValueAxis(ChartKind::Intraday, day.close, day.close, {}, {}, 0, 0));
            for (std::uint32_t idx : day.pointMap)
                Check(idx < records.size());
        }
    }
    // Label texts from arbitrary start and increment texts.
    const size_t half = size / 2;
    MakeXLabels(1, text.substr(0, half), text.substr(half), "mm/dd/yy", 8);
    MakeXLabels(2, text.substr(0, half), text.substr(half), "hh:nn", 8);
    return 0;
}
