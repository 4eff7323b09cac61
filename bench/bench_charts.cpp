// bench-deps: tk_charts
// The charts: building and painting an end-of-day chart of 10,000 days with the moving
// average, the volume overlay and the limit lines into a 1600 x 900 image; an intraday chart
// of 2,000 points; a hit test (a mouse move with its data tip text); printing one page to PDF;
// and a history file of a million lines read and charted.
#include "charts/GraphView.h"
#include "model/Hints.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/TimeUtil.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>

using namespace tickora;

namespace {

// Times the chart view on made-up price series, with no display needed. A Fixture owns the
// document, the settings, a clock set by hand and a shown view; a benchmark passes one of its two
// symbols to the view through OnUpdate, then paints into an image, moves the mouse or prints. The
// application object has to exist before a widget does, so the Fixture starts by calling this
// function. Fixtures are built outside the timed loops, and where a result is checked, the check
// follows the loop, so that a chart that was not built gives an error and not a fast time.
QApplication& App()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static and not locals.
    static int argc = 1;
    static char name[] = "bench_charts";
    static char* argv[] = {name, nullptr};
    // Made on the first call and never deleted, so no Qt teardown runs during static destruction.
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("TZ", "America/New_York", 1);
        tickora::ApplyZoneChange();
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Stands still unless a benchmark moves it, so the charted data does not depend on the day of the
// run.
class Clock : public IClock {
public:
    Time64 Now() const override { return now; }
    Time64 now = 0;
};

// Members are destroyed in reverse order: the view goes before the context, document, settings and
// clock that it reaches by pointer. Keep the view declared after them.
struct Fixture {
    explicit Fixture(int nDays, int nIntraday)
    {
        // The view is still a null pointer here and is created further down, so this is early
        // enough for the application object.
        App();
        ports.pClock = &clock;
        doc.SetPorts(ports);
        doc.SetSettings(&settings);
        doc.SetFileLocations(dir.path().toStdString(), "");
        settings.m_bAutoExport = true;
        settings.m_nGraphCurveType = 12;
        settings.m_bGraphLimitLines = true;
        settings.m_bGraphVGrid = true;
        const Time64 first = MakeLocalDateTime(1990, 1, 2, 16);
        eod = doc.GetSymbol(doc.AddSymbol("EOD"));
        eod->m_strEodFile = "eod.txt";
        for (int i = 0; i < nDays; ++i) {
            auto r = std::make_unique<CHistoryRecord>();
            // Steps of 86,400 seconds keep one record per date. The local hour moves from 16:00 to
            // 17:00 in daylight saving time, well clear of midnight.
            r->m_tTime = first + static_cast<Time64>(i) * 86400;
            // A slow wave between 80 and 120 plus a ripple of 0 to 1.8. The high lies 1 to 3 above
            // the close and the low 1 to 1.8 below it, so low < close < high holds for every day.
            r->m_dClose = 100 + 20 * std::sin(i / 50.0) + (i % 7) * 0.3;
            r->m_dHigh = r->m_dClose + 1 + (i % 3);
            r->m_dLow = r->m_dClose - 1 - (i % 5) * 0.2;
            r->m_dVolume = 100000 + (i * 7919) % 50000;
            eod->m_endOfDay.push_back(std::move(r));
        }
        // One day after the last end-of-day record, so no record of that series lies in the
        // future.
        clock.now = first + static_cast<Time64>(nDays) * 86400;
        intraday = doc.GetSymbol(doc.AddSymbol("DAY"));
        intraday->m_strIntradayFile = "day.txt";
        const Time64 open = MakeLocalDateTime(2024, 6, 3, 9, 30);
        for (int i = 0; i < nIntraday; ++i) {
            auto r = std::make_unique<CHistoryRecord>();
            r->m_tTime = open + i * 11;  // 2,000 quotes in about six hours
            r->m_dClose = 50 + std::sin(i / 40.0);
            intraday->m_intraday.push_back(std::move(r));
        }
        ctx.pDoc = &doc;
        ctx.pSettings = &settings;
        // Captures this, so a Fixture must not be copied or moved once built.
        ctx.now = [this] { return clock.now; };
        ctx.hasFocus = [] { return true; };
        view = std::make_unique<CGraphView>(ctx);
        view->resize(1600, 900);
        view->show();
        view->OnInitialUpdate();
        image = QImage(1600, 900, QImage::Format_RGB32);
    }
    // Calls Render directly instead of waiting for a paint event, so the full drawing cost falls
    // inside the timed round.
    void Paint()
    {
        QPainter p(&image);
        view->Graph().GetHandle()->Render(p, QRectF(image.rect()));
    }

    QTemporaryDir dir;
    Clock clock;
    CDocumentPorts ports;
    CSettings settings;
    CQuotewellDoc doc;
    CGraphContext ctx;
    CStockInfo* eod = nullptr;
    CStockInfo* intraday = nullptr;
    std::unique_ptr<CGraphView> view;
    QImage image;
};

void BM_EndOfDay10000DaysBuildAndPaint(benchmark::State& state)
{
    Fixture f(10000, 10);
    for (auto _ : state) {
        f.view->OnUpdate(nullptr, HINT_GRAPH_ENDOFDAY, f.eod);
        f.Paint();
        benchmark::DoNotOptimize(f.image.constBits());
    }
    if (f.view->Graph().NumPoints.GetValue() != 10000 || f.view->Graph().LineStats.GetValue() != 16)
        state.SkipWithError("the chart was not built as asked");
}
BENCHMARK(BM_EndOfDay10000DaysBuildAndPaint)->Unit(benchmark::kMillisecond);

void BM_Intraday2000PointsBuildAndPaint(benchmark::State& state)
{
    Fixture f(10, 2000);
    for (auto _ : state) {
        f.view->OnUpdate(nullptr, HINT_GRAPH_INTRADAY, f.intraday);
        f.Paint();
        benchmark::DoNotOptimize(f.image.constBits());
    }
    if (f.view->Graph().NumPoints.GetValue() != 2000)
        state.SkipWithError("the chart was not built as asked");
}
BENCHMARK(BM_Intraday2000PointsBuildAndPaint)->Unit(benchmark::kMillisecond);

void BM_HitTestWithDataTip(benchmark::State& state)
{
    Fixture f(10000, 10);
    f.view->OnUpdate(nullptr, HINT_GRAPH_ENDOFDAY, f.eod);
    CGraphWnd& wnd = *f.view->Graph().GetHandle();
    // Taken once, since nothing resizes the window during the loop.
    const GraphLayout l = wnd.Layout();
    int i = 0;
    for (auto _ : state) {
        // Walks along the middle of the plot one pixel a round and stays inside both edges: with a
        // width of 1500 the offsets run from 1 to 1498, then start again. The plot must be at
        // least 3 wide, or the remainder would divide by zero.
        const QPointF pos(l.plot.left() + 1 + (i++ % static_cast<int>(l.plot.width() - 2)),
                          l.plot.center().y());
        QMouseEvent move(QEvent::MouseMove, pos, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the tip text read next belongs to this move.
        QApplication::sendEvent(&wnd, &move);
        benchmark::DoNotOptimize(f.view->DataTipText().size());
    }
    if (f.view->DataTipText().empty())
        state.SkipWithError("no tip was built");
}
BENCHMARK(BM_HitTestWithDataTip)->Unit(benchmark::kMicrosecond);

void BM_PrintPageToPdf(benchmark::State& state)
{
    Fixture f(10000, 10);
    f.view->OnUpdate(nullptr, HINT_GRAPH_ENDOFDAY, f.eod);
    const QString pdf = f.dir.path() + "/page.pdf";
    for (auto _ : state) {
        // A new printer each round, so opening and finishing the PDF are part of the measured
        // time.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QPainter painter(&printer);
        f.view->PrintPage(painter, 1);
        painter.end();
    }
}
BENCHMARK(BM_PrintPageToPdf)->Unit(benchmark::kMillisecond);

// A million intraday lines (2,564 days of 390 quotes) read from the file and the last day
// charted: the reader, the series and the paint together stay bounded.
void BM_MillionLineHistoryToChart(benchmark::State& state)
{
    Fixture f(10, 0);
    const std::string dir = f.doc.GetIntradayDirectory();
    std::filesystem::create_directories(dir);
    {
        // The file name is appended as it is, so the directory text must end in a separator. The
        // enclosing block closes the stream before the first timed read; otherwise the tail of the
        // text could still be in its buffer.
        std::ofstream out(dir + "day.txt", std::ios::binary);
        std::string text;
        const Time64 day0 = MakeLocalDateTime(2015, 1, 5, 12);
        char line[96];
        for (int i = 0; i < 1000000; ++i) {
            // 390 lines share a date. The count starts at noon, so the hour's shift in daylight
            // saving time cannot change the date.
            const Time64 t = day0 + static_cast<Time64>(i / 390) * 86400;
            const std::tm tm = LocalTm(t);
            // Minutes count from 9:30: i % 390 = 0 gives 09:30 and 389 gives 15:59. For i = 12345
            // the price is 54.2345, from 50 + 4 and the last four digits.
            std::snprintf(line, sizeof line, "%02d/%02d/%02d\t%02d:%02d\t%d.%04d\t0\t0\t%d\r\n",
                          tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100, 9 + (30 + i % 390) / 60,
                          (30 + i % 390) % 60, 50 + i % 7, i % 10000, i);
            text += line;
        }
        out << text;
    }
    for (auto _ : state) {
        // Emptied so that no round starts with the records of the round before.
        f.intraday->m_intraday.clear();
        f.view->OnUpdate(nullptr, HINT_GRAPH_INTRADAY, f.intraday);
        f.Paint();
    }
    // Reported beside the time, so a read that stopped short can be seen in the results.
    state.counters["records"] = static_cast<double>(f.intraday->m_intraday.size());
    state.counters["points"] = f.view->Graph().NumPoints.GetValue();
}
// A fixed count, because a round over a million lines is too long to let the library choose how
// many to run.
BENCHMARK(BM_MillionLineHistoryToChart)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
