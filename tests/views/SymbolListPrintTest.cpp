// The symbol list printed for real: 250 symbols with every column shown go across and down
// several pages; read back from the PDF, each page carries "Page n of m", the title and the
// footer, each symbol is on the page the layout gives its row (first page across only), and a
// right-aligned price column holds the prices the list shows.
#include "views/BaseReportView.h"

#include "model/ColumnProfile.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "printing/ListPrintService.h"
#include "tests/support/PdfText.h"
#include "views/SymbolListModel.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace tickora;

namespace {

// Lays the list out once on a probe printer, prints it on a second one set up the same way, and
// compares the PDF's text with the layout from the first run. The page checks therefore hold only
// while both printers keep the same format, resolution and paper size.
TEST(SymbolListPrinting, EveryColumnAcrossAndEverySymbolOnItsPage)
{
    CSettings settings;
    CQuotewellDoc doc;
    doc.SetSettings(&settings);
    for (int i = 0; i < 250; ++i) {
        char sym[16];
        // Padding to three digits gives S000 to S249, names of one length, so no symbol is the
        // beginning of another in the text searches below.
        std::snprintf(sym, sizeof sym, "S%03d", i);
        CStockInfo* s = doc.GetSymbol(doc.AddSymbol(sym));
        s->m_dLast = 10 + i;
        s->m_strCompany = "Company " + std::string(sym);
    }
    CBaseReportView view(&doc);
    view.OnInitialUpdate();
    CColumnProfile* prof = doc.GetCurrentViewProfile();
    ASSERT_NE(prof, nullptr);
    for (int i = 0; i < prof->GetColumnCount(); ++i)
        prof->SetColumnShown(i, true);
    view.ApplyColumnProfile();
    ASSERT_EQ(view.GetColumnCount(), 32);

    const CItemModelPrintSource source(*view.ListModel());
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("symbols.pdf")));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    CListPrintLayout layout;
    {
        QPainter probe(&printer);
        CListPrinter job;
        job.Begin(probe, source, {});
        // The layout is copied out because the job ends with this block, while the page checks
        // still need it.
        layout = job.Layout();
        probe.end();
    }
    // With a single page across or down, the checks of which page holds which row would prove
    // little, so both directions must break.
    ASSERT_GT(layout.PagesAcross(), 1);
    ASSERT_GT(layout.PagesDown(), 1);
    QPrinter out(QPrinter::HighResolution);
    out.setOutputFormat(QPrinter::PdfFormat);
    out.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    out.setPageSize(QPageSize(QPageSize::Letter));
    ASSERT_TRUE(CListPrintService::PrintAll(out, source,
                                            {QStringLiteral("Untitled"),
                                             QStringLiteral("Mon Jun 03, 2024   12:00"),
                                             QStringLiteral("Tickora v2.21")}));
    const auto pages = PdfPageTexts(out.outputFileName());
    ASSERT_TRUE(pages) << "pdftotext (poppler-utils) is needed";
    ASSERT_EQ(pages->size(), layout.PageCount());
    for (int p = 1; p <= layout.PageCount(); ++p) {
        const QString& text = (*pages)[p - 1];
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(layout.PageCount())));
        EXPECT_TRUE(text.contains(QStringLiteral("Untitled")));
        EXPECT_TRUE(text.contains(QStringLiteral("Tickora v2.21")));
        const auto [across, down] = layout.PagePosition(p);
        // The range is half open: a page with first 0 and last 40 holds rows 0 to 39.
        const auto [first, last] = layout.RowsOnPage(p);
        for (int r = 0; r < 250; ++r) {
            // Row 7 becomes "S007 ", the same three-digit form the symbols were created with.
            const QString sym = QStringLiteral("S%1 ").arg(r, 3, 10, QLatin1Char('0'));
            const bool expected = across == 1 && r >= first && r < last;
            EXPECT_EQ(text.contains(sym), expected) << "symbol " << r << " page " << p;
        }
    }
    // The price is looked for on one page, in row 0. The column's nPage, counted from 1, serves
    // directly as the page of the document, which relies on the first band of rows filling the
    // first pages across.
    const int priceCol = view.ListModel()->ColumnOfField(2);
    const int pricePage = layout.GetColumn(priceCol).nPage;
    EXPECT_TRUE((*pages)[pricePage - 1].contains(view.CellText(0, priceCol)));
}

}  // namespace
