// Printing a list for real: a wide, long list printed to PDF through QPrinter and read back
// with pdftotext, page by page: the page count of the layout, the header with the title, date
// and "Page n of m", the footer, every row on the page the layout gives it and every column on
// its page across; a list without rows still prints one page; a page range prints only those.
#include "printing/ListPrintService.h"

#include "tests/support/PdfText.h"

#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// 250 rows: "SYM000".."SYM249" in a left column, then numbered columns, a right-aligned
// one among them.
class FakeList : public IPrintableList {
public:
    FakeList(int rows, int columns) : m_rows(rows), m_columns(columns) {}
    int PrintColumnCount() const override { return m_columns; }
    QString PrintColumnTitle(int c) const override
    {
        return c == 0 ? QStringLiteral("Symbol") : QStringLiteral("Column%1").arg(c);
    }
    int PrintColumnAlign(int c) const override
    {
        return c % 2 ? PRINT_ALIGN_RIGHT : PRINT_ALIGN_LEFT;
    }
    int PrintRowCount() const override { return m_rows; }
    QString PrintCellText(int r, int c) const override
    {
        if (c == 0)
            return QStringLiteral("SYM%1").arg(r, 3, 10, QLatin1Char('0'));
        return QStringLiteral("r%1c%2value").arg(r).arg(c);
    }

private:
    int m_rows;
    int m_columns;
};

struct PdfJob {
    PdfJob()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("list.pdf")));
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    CListPrintHeader header{QStringLiteral("stocks.stk"),
                            QStringLiteral("Sat Dec 19, 2026   14:05"),
                            QStringLiteral("Tickora v2.21")};
    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
};

// The layout the printer gives a list, taken the way a print job takes it.
CListPrintLayout LayoutFor(QPrinter& printer, const IPrintableList& list)
{
    QPainter painter(&printer);
    CListPrinter job;
    job.Begin(painter, list, {});
    const CListPrintLayout layout = job.Layout();
    painter.end();
    return layout;
}

TEST(ListPrinting, AWideLongListGoesAcrossAndDownWithHeadersFootersAndEveryRowInPlace)
{
    FakeList list(250, 32);
    PdfJob probe;
    const CListPrintLayout layout = LayoutFor(probe.printer, list);
    ASSERT_GT(layout.PagesAcross(), 1) << "32 columns do not fit one page across";
    ASSERT_GT(layout.PagesDown(), 1);

    PdfJob job;
    ASSERT_TRUE(CListPrintService::PrintAll(job.printer, list, job.header));
    const auto pages = PdfPageTexts(job.printer.outputFileName());
    ASSERT_TRUE(pages) << "pdftotext (poppler-utils) is needed";
    ASSERT_EQ(pages->size(), layout.PageCount());
    const int count = layout.PageCount();
    for (int p = 1; p <= count; ++p) {
        const QString& text = (*pages)[p - 1];
        const QString pageText = QStringLiteral("Page %1 of %2").arg(p).arg(count);
        EXPECT_TRUE(text.contains(pageText)) << pageText.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("stocks.stk"))) << p;
        // pdftotext lays blanks out by position; the date's words are all there in order.
        EXPECT_TRUE(text.simplified().contains(QStringLiteral("Sat Dec 19, 2026 14:05"))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Tickora v2.21"))) << p;
        const auto [across, down] = layout.PagePosition(p);
        const auto [first, last] = layout.RowsOnPage(p);
        for (int r = 0; r < list.PrintRowCount(); ++r) {
            const bool here = r >= first && r < last;
            // The symbol column is printed on the first page across only.
            const bool symbol = text.contains(list.PrintCellText(r, 0));
            EXPECT_EQ(symbol, here && across == 1) << "row " << r << " page " << p;
        }
        // Every column's title on its own page across, and nowhere else.
        for (int c = 1; c < list.PrintColumnCount(); ++c) {
            const QRegularExpression title(
                QStringLiteral("\\b%1\\b").arg(list.PrintColumnTitle(c)));
            const bool onPage = layout.GetColumn(c).nPage == across;
            EXPECT_EQ(text.contains(title), onPage) << "column " << c << " page " << p;
            // A cell on this page appears whole: no text is cut by the next column.
            if (onPage && first < last) {
                EXPECT_TRUE(text.contains(list.PrintCellText(first, c))) << c << " page " << p;
            }
        }
    }
}

TEST(ListPrinting, AnEmptyListPrintsOnePageAndARangePrintsOnlyItsPages)
{
    FakeList empty(0, 3);
    PdfJob job;
    ASSERT_TRUE(CListPrintService::PrintAll(job.printer, empty, job.header));
    const auto pages = PdfPageTexts(job.printer.outputFileName());
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 1);
    EXPECT_TRUE((*pages)[0].contains(QStringLiteral("Page 1 of 1")));
    EXPECT_TRUE((*pages)[0].contains(QStringLiteral("Column2")));
    EXPECT_TRUE((*pages)[0].contains(QStringLiteral("Tickora v2.21")));

    FakeList list(250, 3);
    PdfJob ranged;
    ranged.printer.setPrintRange(QPrinter::PageRange);
    ranged.printer.setFromTo(2, 3);
    ASSERT_TRUE(CListPrintService::PrintAll(ranged.printer, list, ranged.header));
    const auto some = PdfPageTexts(ranged.printer.outputFileName());
    ASSERT_TRUE(some);
    ASSERT_EQ(some->size(), 2);
    EXPECT_TRUE((*some)[0].contains(QStringLiteral("Page 2 of")));
    EXPECT_TRUE((*some)[1].contains(QStringLiteral("Page 3 of")));
}

TEST(ListPrinting, RightAlignedTextsEndAtTheirColumnsRightEdge)
{
    // Two texts of different widths in a right-aligned column end at the same x on the page.
    class Aligned : public IPrintableList {
    public:
        int PrintColumnCount() const override { return 1; }
        QString PrintColumnTitle(int) const override { return QStringLiteral("Price"); }
        int PrintColumnAlign(int) const override { return PRINT_ALIGN_RIGHT; }
        int PrintRowCount() const override { return 2; }
        QString PrintCellText(int r, int) const override
        {
            return r == 0 ? QStringLiteral("1.5") : QStringLiteral("12345.5");
        }
    } list;
    QImage page(2000, 3000, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setDotsPerMeterX(4724);  // 120 dpi
    page.setDotsPerMeterY(4724);
    QPainter painter(&page);
    CListPrinter job;
    job.Begin(painter, list, {});
    job.PrintPage(painter, 1);
    painter.end();
    const CListPrintLayout& l = job.Layout();
    auto rightmostInk = [&](int y0) {
        int right = -1;
        for (int y = y0; y < y0 + l.Metrics().nLineHeight; ++y)
            for (int x = 0; x < page.width() / 2; ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    right = std::max(right, x);
        return right;
    };
    const int r0 = rightmostInk(l.RowY(0));
    const int r1 = rightmostInk(l.RowY(1));
    const int title = rightmostInk(l.TitlesY());
    ASSERT_GT(r0, 0);
    EXPECT_NEAR(r0, r1, 2);
    EXPECT_NEAR(title, r1, 2) << "the title too";
    EXPECT_LE(r1, l.GetColumn(0).nTextLeft + l.GetColumn(0).nWidth);
}

}  // namespace
