// The page layout of a printed list: which page across each column goes on and where it
// stands there, how many rows a page holds, how many pages there are, and which rows and
// columns a given page prints. Sizes are device units of the printer.
//
// Every column occupies its text width plus a margin on each side. A column that does not fit
// in what is left of a page across starts the next one; a column wider than a whole page gets
// a page of its own and is cut at the page's edge. A page always holds at least one row.
#pragma once

#include "model/TimeUtil.h"

#include <string>
#include <utility>
#include <vector>

namespace tickora {

struct CListPrintMetrics {
    int nPageWidth = 0;   // printable width
    int nPageHeight = 0;  // printable height
    int nLineHeight = 1;  // font height plus external leading
    int nMargin = 0;      // space on each side of a cell text
};

class CListPrintLayout {
public:
    // Lays out columns of the given text widths (the widest of each column's title and cells)
    // for a list of nRows rows.
    static CListPrintLayout Compute(const std::vector<int>& columnWidths, int nRows,
                                    const CListPrintMetrics& metrics);

    int RowsPerPage() const { return m_nRowsPerPage; }
    int PagesAcross() const { return m_nPagesAcross; }
    int PagesDown() const { return m_nPagesDown; }
    int PageCount() const { return m_nPagesAcross * m_nPagesDown; }
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }

    struct Column {
        int nWidth = 0;      // the text width
        int nPage = 1;       // page across, 1-based
        int nLeft = 0;       // left edge of the column's room (margin included) on its page
        int nTextLeft = 0;   // where its text area starts
        int nClipWidth = 0;  // how much of the text area lies on the page
    };
    const Column& GetColumn(int nCol) const { return m_columns[nCol]; }

    // Page p (1-based) as (page across, page down), both 1-based.
    std::pair<int, int> PagePosition(int nPage) const;
    // The rows page p prints: [first, last).
    std::pair<int, int> RowsOnPage(int nPage) const;
    // The columns of page across a, in order.
    std::vector<int> ColumnsOnPage(int nPageAcross) const;
    // The right end of the column titles' rule on page across a.
    int RuleRight(int nPageAcross) const;

    // Vertical positions on every page.
    int HeaderY() const { return 0; }
    int TitlesY() const { return 2 * m_metrics.nLineHeight; }
    int RuleY() const { return TitlesY() + m_metrics.nLineHeight + m_metrics.nMargin / 2; }
    int FirstRowY() const { return RuleY() + m_metrics.nMargin / 2; }
    int RowY(int nRowOnPage) const { return FirstRowY() + nRowOnPage * m_metrics.nLineHeight; }
    int FooterY() const { return m_metrics.nPageHeight - m_metrics.nLineHeight; }

    const CListPrintMetrics& Metrics() const { return m_metrics; }

    // Where a text of width nTextWidth starts inside a column of width nColumnWidth for an
    // alignment (0 left, 1 right, 2 centre).
    static int AlignOffset(int nAlign, int nColumnWidth, int nTextWidth);

private:
    CListPrintMetrics m_metrics;
    std::vector<Column> m_columns;
    int m_nRows = 0;
    int m_nRowsPerPage = 1;
    int m_nPagesAcross = 1;
    int m_nPagesDown = 1;
};

enum : int {
    PRINT_ALIGN_LEFT = 0,
    PRINT_ALIGN_RIGHT = 1,
    PRINT_ALIGN_CENTER = 2
};

// The date and time of a printed list's header, "Sat Dec 19, 2026   14:05", with English day
// and month names whatever the process locale is.
std::string FormatPrintDate(Time64 t);

}  // namespace tickora
