// Page layout of a printed list: columns across pages with the room printing really gives
// them (text plus a margin on each side), pages down with at least one row each, and which
// page of the numbering prints which rows and columns.
#include "model/ListPrintLayout.h"

#include "ModelTestTime.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tickora;

namespace {

// With the default line height of 10 and margin of 5, a column takes its width + 10 across, and 60
// units of the height go to everything but rows: a height of 460 leaves 400, which is 40 rows.
CListPrintMetrics Metrics(int width, int height, int line = 10, int margin = 5)
{
    CListPrintMetrics m;
    m.nPageWidth = width;
    m.nPageHeight = height;
    m.nLineHeight = line;
    m.nMargin = margin;
    return m;
}

// Gives the page across of each column, counted from 1 and in column order, so one comparison
// checks the whole distribution.
std::vector<int> Pages(const CListPrintLayout& l)
{
    std::vector<int> out;
    for (int i = 0; i < l.ColumnCount(); ++i)
        out.push_back(l.GetColumn(i).nPage);
    return out;
}

TEST(ListPrintLayout, NinePagesThreeAcrossAndPageFiveIsTheMiddleOne)
{
    // Three columns that each fill a page: 90 + 2 x 5 = 100 = the page width. 46 lines of
    // 10 leave 40 rows per page; 100 rows take three pages down.
    const auto l = CListPrintLayout::Compute({90, 90, 90}, 100, Metrics(100, 460));
    // An ASSERT, because every row range below is worked out from 40 rows a page.
    ASSERT_EQ(l.RowsPerPage(), 40);
    EXPECT_EQ(l.PagesAcross(), 3);
    EXPECT_EQ(l.PagesDown(), 3);
    EXPECT_EQ(l.PageCount(), 9);
    struct Case {
        int page, across, down, firstRow, lastRow;
    };
    // Pages are numbered from 1, across first and then down: page 5 is (5 - 1) % 3 + 1 = 2 across
    // and (5 - 1) / 3 + 1 = 2 down. Rows count from 0 and the last one is exclusive, so page 9
    // holds rows 80 to 99, a short page of 20.
    const Case cases[] = {{1, 1, 1, 0, 40},  {3, 3, 1, 0, 40},  {4, 1, 2, 40, 80},
                          {5, 2, 2, 40, 80}, {6, 3, 2, 40, 80}, {9, 3, 3, 80, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(l.PagePosition(c.page), std::make_pair(c.across, c.down)) << c.page;
        EXPECT_EQ(l.RowsOnPage(c.page), std::make_pair(c.firstRow, c.lastRow)) << c.page;
    }
    // Column indexes start at 0 while pages start at 1, so the second page holds column 1.
    EXPECT_EQ(l.ColumnsOnPage(2), std::vector<int>{1});
}

TEST(ListPrintLayout, ColumnsGoAcrossWithTheRoomTheyArePrintedIn)
{
    struct Case {
        std::vector<int> widths;
        std::vector<int> pages;
        const char* why;
    };
    // Page 100 wide, margin 5: a column needs its width + 10.
    const Case cases[] = {
        {{40, 40}, {1, 1}, "50 + 50 fills the page exactly"},
        {{40, 41},
         {1, 2},
         "one unit more and the second column starts the next page, although "
         "the widths alone (81) would fit"},
        {{30, 30, 30}, {1, 1, 2}, "three of 40 do not fit in 100"},
        {{20, 150, 20}, {1, 2, 3}, "a column wider than a page gets one of its own"},
        {{150}, {1}, "also as the first column"},
        {{}, {}, "no columns: one page across"},
    };
    for (const Case& c : cases) {
        const auto l = CListPrintLayout::Compute(c.widths, 5, Metrics(100, 500));
        EXPECT_EQ(Pages(l), c.pages) << c.why;
        // Columns are never reordered, so the page of the last one is also the number of pages
        // across.
        const int across = c.pages.empty() ? 1 : c.pages.back();
        EXPECT_EQ(l.PagesAcross(), across) << c.why;
        // Every column's text lies on its page: it ends at the edge at the latest.
        for (int i = 0; i < l.ColumnCount(); ++i) {
            const auto& col = l.GetColumn(i);
            // The clipped width is what has to fit: the column of 150 starts its text at 5 and
            // would otherwise reach 155.
            EXPECT_LE(col.nTextLeft + col.nClipWidth, 100) << c.why;
            if (i + 1 < l.ColumnCount() && l.GetColumn(i + 1).nPage == col.nPage) {
                // Neighbours on one page are compared by their full width, since only a column
                // alone on its page is cut.
                EXPECT_LE(col.nTextLeft + col.nWidth, l.GetColumn(i + 1).nTextLeft) << c.why;
            }
        }
    }
}

TEST(ListPrintLayout, TooWideColumnIsCutAtThePageEdgeAndTheRuleStopsThere)
{
    const auto l = CListPrintLayout::Compute({20, 150, 20}, 1, Metrics(100, 500));
    const auto& wide = l.GetColumn(1);
    EXPECT_EQ(wide.nLeft, 0);
    EXPECT_EQ(wide.nTextLeft, 5);
    // The cut text may use the right margin too: 100 - 5 = 95, not 90.
    EXPECT_EQ(wide.nClipWidth, 95);
    EXPECT_EQ(l.RuleRight(2), 100);
    // The rule ends with the last column of its page, here 20 + 2 x 5 = 30, and does not run on to
    // the page edge.
    EXPECT_EQ(l.RuleRight(1), 30);
    EXPECT_EQ(l.GetColumn(2).nLeft, 0) << "the next column starts its own page at the left";
}

TEST(ListPrintLayout, EveryPageHoldsAtLeastOneRow)
{
    struct Case {
        int height, rows, perPage, pagesDown;
        const char* why;
    };
    // Rows per page are (height - 60) / 10 but at least 1, and pages down are the rows divided by
    // that, rounded up, again at least 1: 41 rows at 40 a page give 2.
    const Case cases[] = {
        {30, 5, 1, 5, "a page shorter than its header and footer still prints a row"},
        {0, 3, 1, 3, "no height at all"},
        {70, 5, 1, 5, "exactly one row"},
        {460, 0, 40, 1, "an empty list prints one page"},
        {460, 40, 40, 1, "a full page"},
        {460, 41, 40, 2, "one more row starts a page"},
    };
    for (const Case& c : cases) {
        const auto l = CListPrintLayout::Compute({10}, c.rows, Metrics(100, c.height));
        EXPECT_EQ(l.RowsPerPage(), c.perPage) << c.why;
        EXPECT_EQ(l.PagesDown(), c.pagesDown) << c.why;
        // The single narrow column keeps the list one page across, so the pages down are all the
        // pages.
        EXPECT_EQ(l.PageCount(), c.pagesDown) << c.why;
    }
    const auto none = CListPrintLayout::Compute({10}, 0, Metrics(100, 460));
    // The one page of an empty list has an empty range, so a loop over its rows does nothing.
    EXPECT_EQ(none.RowsOnPage(1), std::make_pair(0, 0));
}

TEST(ListPrintLayout, RowsSitBelowTheTitlesAndTheFooterAtTheBottom)
{
    const auto l = CListPrintLayout::Compute({10}, 100, Metrics(100, 460, 10, 6));
    EXPECT_EQ(l.TitlesY(), 20);
    EXPECT_EQ(l.RuleY(), 33);
    EXPECT_EQ(l.FirstRowY(), 36);
    EXPECT_EQ(l.FooterY(), 450);
    // Forty rows of 10 from 36 end at 436, which leaves 14 units free above the footer at 450.
    EXPECT_LE(l.RowY(l.RowsPerPage() - 1) + 10, l.FooterY()) << "the last row ends above it";
}

TEST(ListPrintLayout, AlignmentOffsets)
{
    EXPECT_EQ(CListPrintLayout::AlignOffset(PRINT_ALIGN_LEFT, 80, 30), 0);
    // Right alignment takes all the free room, 80 - 30 = 50, and centring takes half of it.
    EXPECT_EQ(CListPrintLayout::AlignOffset(PRINT_ALIGN_RIGHT, 80, 30), 50);
    EXPECT_EQ(CListPrintLayout::AlignOffset(PRINT_ALIGN_CENTER, 80, 30), 25);
}

}  // namespace

namespace {

using ListPrintDate = NewYorkTime;

TEST_F(ListPrintDate, EnglishNamesAndTheThreeBlanksBeforeTheTime)
{
    // 2026-12-19 14:05 in New York is 19:05 UTC.
    const Time64 t = 1797707100;
    EXPECT_EQ(FormatPrintDate(t), "Sat Dec 19, 2026   14:05");
    // Going back 18 days and 14 hours stays within winter time, so the local clock moves by
    // exactly that much; the result shows that day and hour are both padded to two digits.
    EXPECT_EQ(FormatPrintDate(t - 18 * 86400 - 14 * 3600), "Tue Dec 01, 2026   00:05");
}

}  // namespace
