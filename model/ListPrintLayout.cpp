#include "model/ListPrintLayout.h"

#include <algorithm>
#include <cstdio>

namespace tickora {

namespace {

// Header (2 lines), titles, rule and footer take this many lines of every page.
constexpr int kReservedLines = 6;

}  // namespace

CListPrintLayout CListPrintLayout::Compute(const std::vector<int>& columnWidths, int nRows,
                                           const CListPrintMetrics& metrics)
{
    CListPrintLayout out;
    out.m_metrics = metrics;
    out.m_metrics.nLineHeight = std::max(metrics.nLineHeight, 1);
    out.m_metrics.nMargin = std::max(metrics.nMargin, 0);
    out.m_metrics.nPageWidth = std::max(metrics.nPageWidth, 1);
    const int pageWidth = out.m_metrics.nPageWidth;
    const int margin = out.m_metrics.nMargin;
    out.m_nRows = std::max(nRows, 0);

    int page = 1;
    int x = 0;
    out.m_columns.reserve(columnWidths.size());
    for (int width : columnWidths) {
        width = std::max(width, 0);
        const int room = width + 2 * margin;
        // A column that does not fit in what is left starts a new page; on an empty page it
        // stays even when it is wider than the page, and is cut at the edge.
        if (x > 0 && x + room > pageWidth) {
            ++page;
            x = 0;
        }
        Column c;
        c.nWidth = width;
        c.nPage = page;
        c.nLeft = x;
        c.nTextLeft = x + margin;
        c.nClipWidth = std::clamp(pageWidth - c.nTextLeft, 0, width);
        out.m_columns.push_back(c);
        x += room;
    }
    out.m_nPagesAcross = page;

    // A page too short for one row still prints one, so the page count stays finite.
    const int lh = out.m_metrics.nLineHeight;
    out.m_nRowsPerPage = std::max(1, (metrics.nPageHeight - kReservedLines * lh) / lh);
    out.m_nPagesDown = std::max(1, (out.m_nRows + out.m_nRowsPerPage - 1) / out.m_nRowsPerPage);
    return out;
}

std::pair<int, int> CListPrintLayout::PagePosition(int nPage) const
{
    const int p = std::clamp(nPage, 1, PageCount()) - 1;
    return {p % m_nPagesAcross + 1, p / m_nPagesAcross + 1};
}

std::pair<int, int> CListPrintLayout::RowsOnPage(int nPage) const
{
    const int down = PagePosition(nPage).second;
    const int first = (down - 1) * m_nRowsPerPage;
    const int last = std::min(m_nRows, down * m_nRowsPerPage);
    return {std::min(first, last), last};
}

std::vector<int> CListPrintLayout::ColumnsOnPage(int nPageAcross) const
{
    std::vector<int> cols;
    for (int i = 0; i < ColumnCount(); ++i) {
        if (m_columns[i].nPage == nPageAcross)
            cols.push_back(i);
    }
    return cols;
}

int CListPrintLayout::RuleRight(int nPageAcross) const
{
    int right = 0;
    for (const Column& c : m_columns) {
        if (c.nPage == nPageAcross)
            right = c.nLeft + c.nWidth + 2 * m_metrics.nMargin;
    }
    return std::min(right, m_metrics.nPageWidth);
}

int CListPrintLayout::AlignOffset(int nAlign, int nColumnWidth, int nTextWidth)
{
    switch (nAlign) {
    case PRINT_ALIGN_RIGHT:
        return nColumnWidth - nTextWidth;
    case PRINT_ALIGN_CENTER:
        return (nColumnWidth - nTextWidth) / 2;
    default:
        return 0;
    }
}

std::string FormatPrintDate(Time64 t)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::tm tm = LocalTm(t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %s %02d, %04d   %02d:%02d", kDays[tm.tm_wday % 7],
                  kMonths[tm.tm_mon % 12], tm.tm_mday, tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
    return buf;
}

}  // namespace tickora
