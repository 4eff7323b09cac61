// The texts of the price charts: the value-axis label format and its numbers, the date and
// time labels of the x axis, and the data tip of a point.
#pragma once

#include "model/DisplayFormat.h"
#include "model/HistoryRecord.h"
#include "model/StockInfo.h"
#include "model/TimeUtil.h"

#include <string>
#include <string_view>
#include <vector>

namespace tickora {

// "#,##" with thousands, then "0", then "." and one "0" per decimal when precision > 0.
std::string MakeValueLabelFormat(bool bThousands, int nPrecision);
// v in such a format: thousands when it holds ',', as many decimals as '0's after its '.'.
std::string FormatValueLabel(double v, std::string_view format);

// The x labels of a date (type 1) or time (type 2) axis: nCount labels from the start
// ("%Y:%m:%d" or "%H:%M:%S"), each one increment later ("yyyy:mm:dd" or "hh:mm:ss"), written
// in a format of mm, dd, yy, yyyy, hh, nn and ss with anything else kept. Plain calendar and
// clock arithmetic: no time zone enters. A start that does not read gives no labels.
std::vector<std::string> MakeXLabels(int nLabelType, std::string_view start,
                                     std::string_view increment, std::string_view format,
                                     int nCount);

enum class TipKind {
    Intraday,
    EndOfDay,
    Other
};

// The data tip of a history record: intraday "date time, Open, Price, Volume"; end of day by
// the shown symbol: a money-market fund's yield or a mutual fund's NAV, else Open, High, Low,
// Close, the change from the previous record when there is one, and Volume.
std::string BuildDataTipText(TipKind kind, const CHistoryRecord& rec,
                             const CHistoryRecord* pPrevious, const CStockInfo& shown,
                             const CDisplayFormat& fmt);

// A pie slice's tip: "label: value" with two decimals.
std::string BuildSliceTipText(std::string_view label, double dValue);

// The symbol text of a slice label: the text before its first '('; empty when it has none.
std::string SliceLabelSymbol(std::string_view label);

}  // namespace tickora
