// bench-deps: tk_transactions tk_printing
// The transactions list with 50,000 transactions (built from the document, with its first
// layout and paint; sorted by a number column and by the symbol), and list printing: the
// layout of 10,000 rows x 32 columns (every cell measured in the printer's font), and one page
// of it rendered to PDF.
#include "model/Hints.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/Transaction.h"
#include "printing/ListPrintService.h"
#include "printing/ListPrinter.h"
#include "transactions/TransactionView.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace tickora;

namespace {

// Times two users of long lists: the transactions view over a filled document, and the list
// printer over a table whose cells are computed on request. The view benchmarks build a
// TransactionDoc first and open the view with OpenView, which runs the event loop once so that
// layout and painting are counted. The printing benchmarks need no document; they draw through a
// painter on a PDF writer that fills a memory buffer. Fonts and widgets both need the application
// object, so each path calls this function before using them.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_lists";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct TransactionDoc {
    explicit TransactionDoc(int count)
    {
        App();
        doc.SetSettings(&settings);
        static const char* const kSymbols[] = {"IBM", "MSFT", "AAPL", "T", "GE", "XOM", "KO"};
        for (int i = 0; i < count; ++i) {
            auto t = std::make_unique<CTransaction>();
            // The wrap at 3,000 days keeps the int arithmetic in range: the largest sum is
            // 1,959,113,600, while 50,000 days of seconds alone would overflow 32 bits.
            t->m_tDate = 1700000000 + (i % 3000) * 86400;
            t->m_strSymbol = kSymbols[i % 7];
            t->m_nType = i % 3 == 0 ? TRANS_SELL : TRANS_BUY;
            t->m_dShares = 1 + i % 500;
            t->m_dBasis = t->m_nType == TRANS_SELL ? 20 + i % 97 : 0;
            // Scatters prices from 10 to 109.9 so that neighbouring rows differ: i = 1 gives 101.9
            // and i = 2 gives 93.8. Sorting by price therefore has to move rows.
            t->m_dPrice = 10 + (i * 7919) % 1000 / 10.0;
            t->m_dCommission = 9.95;
            doc.AddTransaction(std::move(t));
        }
    }
    // Declared before the document, which is given its address, so it is destroyed after it.
    CSettings settings;
    CQuotewellDoc doc;
};

// A shown list over the document, filled, laid out and painted once.
std::unique_ptr<CTransactionView> OpenView(CQuotewellDoc& doc)
{
    CTransactionViewContext ctx;
    ctx.pDoc = &doc;
    auto view = std::make_unique<CTransactionView>(ctx);
    view->resize(800, 600);
    view->show();
    view->OnInitialUpdate();
    // show() leaves layout and paint events pending; without this call they would be missing from
    // the measured time.
    QApplication::processEvents();
    return view;
}

void BM_TransactionsViewBuild(benchmark::State& state)
{
    TransactionDoc fx(50000);
    // The view is a temporary that dies at the end of the statement, so its destruction is timed
    // as well.
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenView(fx.doc)->RowCount());
}
BENCHMARK(BM_TransactionsViewBuild)->Unit(benchmark::kMillisecond);

void BM_TransactionsViewSort(benchmark::State& state)
{
    TransactionDoc fx(50000);
    const std::unique_ptr<CTransactionView> view = OpenView(fx.doc);
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        view->SortByColumn(column);  // each round flips the direction: a real reorder
        // Handles the repaint that the sort may have posted, within the same round.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TransactionsViewSort)
    ->Arg(TRANSCOL_PRICE)
    ->Arg(TRANSCOL_SYMBOL)
    ->Unit(benchmark::kMillisecond);

// Computes each text from row and column and stores nothing: row 2, column 3 is 62 + 21, shown as
// 83.0000. A full pass asks for 320,000 cells.
class WideList : public IPrintableList {
public:
    int PrintColumnCount() const override { return 32; }
    QString PrintColumnTitle(int c) const override { return QStringLiteral("Field %1").arg(c); }
    int PrintColumnAlign(int c) const override { return c ? PRINT_ALIGN_RIGHT : PRINT_ALIGN_LEFT; }
    int PrintRowCount() const override { return 10000; }
    QString PrintCellText(int r, int c) const override
    {
        return c == 0 ? QStringLiteral("SYM%1").arg(r) : QString::number(r * 31 + c * 7, 'f', 4);
    }
};

void BM_PrintLayout(benchmark::State& state)
{
    App();
    const WideList list;
    // Buffer, writer and painter are declared in this order so that each outlives the one that
    // writes to it.
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&sink);
    pdf.setResolution(600);
    QPainter painter(&pdf);
    for (auto _ : state) {
        // A new job each round, so no layout is carried over from the last one.
        CListPrinter job;
        job.Begin(painter, list, {});
        benchmark::DoNotOptimize(job.PageCount());
        job.End();
    }
    painter.end();
}
BENCHMARK(BM_PrintLayout)->Unit(benchmark::kMillisecond);

void BM_PrintOnePageToPdf(benchmark::State& state)
{
    App();
    const WideList list;
    for (auto _ : state) {
        // Setting up the PDF and laying out all the rows in Begin stay untimed; the clock runs for
        // drawing the page and closing the document.
        state.PauseTiming();
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&sink);
        pdf.setResolution(600);
        QPainter painter(&pdf);
        CListPrinter job;
        job.Begin(
            painter, list,
            {QStringLiteral("t.stk"), QStringLiteral("now"), QStringLiteral("Tickora v2.21")});
        state.ResumeTiming();
        job.PrintPage(painter, 5);
        painter.end();  // the page is written out
        benchmark::DoNotOptimize(sink.size());
    }
}
BENCHMARK(BM_PrintOnePageToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
