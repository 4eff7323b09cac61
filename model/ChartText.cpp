/*
 * Turns chart numbers, axis steps and history records into display text, keeping no state between
 * calls. A value label takes two steps: MakeValueLabelFormat builds a pattern, and
 * FormatValueLabel reads the grouping and the decimal count back out of it, so both must agree on
 * its shape. For the x axis, ReadTriple parses the start and the increment, the arithmetic runs on
 * numbers, and FormatFields writes each label. A data tip copies the record into a temporary
 * CStockInfo so that GetFieldText does the number formatting.
 */
#include "model/ChartText.h"

#include "model/FieldIds.h"
#include "model/NumberText.h"

#include <chrono>
#include <cmath>

namespace tickora {

// A precision of 2 with thousands gives "#,##0.00"; zero or a negative precision leaves out the
// point as well.
std::string MakeValueLabelFormat(bool bThousands, int nPrecision)
{
    std::string f = bThousands ? "#,##0" : "0";
    if (nPrecision > 0)
        f += '.' + std::string(static_cast<size_t>(nPrecision), '0');
    return f;
}

std::string FormatValueLabel(double v, std::string_view format)
{
    // Only the unbroken run of '0's right after the first '.' counts, so "#,##0.00" gives 2
    // decimals and a format without a point gives none.
    const size_t point = format.find('.');
    int decimals = 0;
    if (point != std::string_view::npos)
        for (size_t i = point + 1; i < format.size() && format[i] == '0'; ++i)
            ++decimals;
    std::string out;
    // NaN and the infinities have no digits to show and become an empty label.
    if (!std::isfinite(v))
        return out;
    AppendFixed(out, v, decimals, format.find(',') != std::string_view::npos);
    return out;
}

namespace {

// Three numbers separated by ':' (or any non-digit); false unless all three are there.
bool ReadTriple(std::string_view s, long long (&v)[3])
{
    size_t pos = 0;
    for (long long& x : v) {
        while (pos < s.size() && !(s[pos] >= '0' && s[pos] <= '9'))
            ++pos;
        if (pos >= s.size())
            return false;
        x = 0;
        int digits = 0;
        // The limit of nine digits keeps x below 10^9, so the later hours x 3600 fits a long long.
        // In a longer run the tenth digit begins the next number.
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && digits < 9) {
            x = x * 10 + (s[pos++] - '0');
            ++digits;
        }
    }
    return true;
}

void AppendTwo(std::string& out, long long v)
{
    // The second modulo lifts a negative remainder into 0-99, so both characters below are digits:
    // 2024 gives "24".
    v = ((v % 100) + 100) % 100;
    out += static_cast<char>('0' + v / 10);
    out += static_cast<char>('0' + v % 10);
}

// Writes the format with the calendar or clock fields; letters of no field are kept.
std::string FormatFields(std::string_view format, long long year, long long month, long long day,
                         long long hour, long long minute, long long second)
{
    std::string out;
    for (size_t i = 0; i < format.size();) {
        const std::string_view rest = format.substr(i);
        // The four-letter test must come before "yy", or "yyyy" would match twice and 2024 would
        // come out as "2424".
        if (rest.starts_with("yyyy")) {
            out += std::to_string(year);
            i += 4;
        } else if (rest.starts_with("yy")) {
            AppendTwo(out, year);
            i += 2;
        } else if (rest.starts_with("mm")) {
            AppendTwo(out, month);
            i += 2;
        } else if (rest.starts_with("dd")) {
            AppendTwo(out, day);
            i += 2;
        } else if (rest.starts_with("hh")) {
            AppendTwo(out, hour);
            i += 2;
        } else if (rest.starts_with("nn")) {
            AppendTwo(out, minute);
            i += 2;
        } else if (rest.starts_with("ss")) {
            AppendTwo(out, second);
            i += 2;
        } else {
            // One character is copied and passed, so the loop moves on even for a lone 'm' or 'y'.
            out += format[i++];
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> MakeXLabels(int nLabelType, std::string_view start,
                                     std::string_view increment, std::string_view format,
                                     int nCount)
{
    std::vector<std::string> labels;
    long long s[3], inc[3] = {0, 0, 0};
    if (nCount <= 0 || !ReadTriple(start, s))
        return labels;
    // The result is ignored on purpose: numbers that are not there keep their preset 0, so "0:1"
    // steps by one month, or one minute on a time axis.
    ReadTriple(increment, inc);
    labels.reserve(static_cast<size_t>(nCount));
    using namespace std::chrono;
    if (nLabelType == 2) {
        const long long t0 = s[0] * 3600 + s[1] * 60 + s[2];
        const long long step = inc[0] * 3600 + inc[1] * 60 + inc[2];
        for (int i = 0; i < nCount; ++i) {
            // Wraps the time into one day: 23:30:00 plus an hour is 88200 seconds, which becomes
            // 1800, or 00:30:00.
            const long long t = ((t0 + step * i) % 86400 + 86400) % 86400;
            labels.push_back(FormatFields(format, 0, 0, 0, t / 3600, t / 60 % 60, t % 60));
        }
        return labels;
    }
    const year_month_day first{year{static_cast<int>(s[0] % 100000)},
                               month{static_cast<unsigned>(s[1])},
                               day{static_cast<unsigned>(s[2])}};
    // A start that reads but is no calendar day, such as 30 February, gives no labels either.
    if (!first.ok())
        return labels;
    for (int i = 0; i < nCount; ++i) {
        // Each label is counted from the first date, not from the label before, so a shortened
        // month does not carry over: monthly steps from 31 January 2024 give 29 February, then 31
        // March.
        year_month_day ymd = first + months{inc[1] * i} + years{inc[0] * i};
        if (!ymd.ok())
            ymd = ymd.year() / ymd.month() / last;
        // The days are added last and through sys_days, so they run across month and year ends.
        const year_month_day d{sys_days{ymd} + days{inc[2] * i}};
        labels.push_back(FormatFields(format, static_cast<int>(d.year()),
                                      static_cast<unsigned>(d.month()),
                                      static_cast<unsigned>(d.day()), 0, 0, 0));
    }
    return labels;
}

std::string BuildDataTipText(TipKind kind, const CHistoryRecord& rec,
                             const CHistoryRecord* pPrevious, const CStockInfo& shown,
                             const CDisplayFormat& fmt)
{
    CStockInfo scratch;
    scratch.Init();
    // The close goes in as the last price, which is why the tips below ask for it as FIELD_PRICE.
    scratch.m_dLast = rec.m_dClose;
    scratch.m_dVolume = rec.m_dVolume;
    scratch.m_dOpen = rec.m_dOpen;
    scratch.m_dBid = rec.m_dBid;
    scratch.m_dAsk = rec.m_dAsk;
    scratch.m_dHigh = rec.m_dHigh;
    scratch.m_dLow = rec.m_dLow;
    if (pPrevious)
        scratch.m_dChange = rec.m_dClose - pPrevious->m_dClose;
    auto field = [&](int id) { return scratch.GetFieldText(id, false, fmt); };

    if (kind == TipKind::Intraday)
        return FormatLocalTime(rec.m_tTime, "%m/%d/%y %H:%M") + "\nOpen " + field(FIELD_OPEN) +
               "\nPrice " + field(FIELD_PRICE) + "\nVolume " + field(FIELD_VOLUME);
    if (kind != TipKind::EndOfDay)
        return {};
    // The kind of fund is read from the shown symbol, as the record holds only numbers. The
    // money-market test comes first and wins if both hold.
    const std::string date = FormatLocalTime(rec.m_tTime, "%m/%d/%y");
    if (shown.IsMoneyMarketFund())
        return date + "\nYield " + field(FIELD_PRICE);
    if (shown.IsMutualFund())
        return date + "\nNAV " + field(FIELD_PRICE);
    std::string text = date + "\nOpen " + field(FIELD_OPEN) + "\nHigh " + field(FIELD_HIGH) +
                       "\nLow " + field(FIELD_LOW) + "\nClose " + field(FIELD_PRICE);
    if (pPrevious)
        text += "\n$Change " + field(FIELD_CHANGE);
    return text + "\nVolume " + field(FIELD_VOLUME);
}

std::string BuildSliceTipText(std::string_view label, double dValue)
{
    std::string text(label);
    text += ": ";
    AppendFixed(text, dValue, 2);
    return text;
}

std::string SliceLabelSymbol(std::string_view label)
{
    // The text before the parenthesis is not trimmed: "ABC (5%)" gives "ABC " with its blank.
    const size_t paren = label.find('(');
    return paren == std::string_view::npos ? std::string() : std::string(label.substr(0, paren));
}

}  // namespace tickora
