// Screenshots of the three chart kinds with their data tip, for docs/. Needs a real X server:
//   TICKORA_SCREENSHOT_DIR=docs xvfb-run -a -s "-screen 0 1024x640x24"
//     build/tests/charts_tests --gtest_also_run_disabled_tests --gtest_filter='*Screenshot*'
#include "charts/GraphView.h"
#include "model/Hints.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/TimeUtil.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

using namespace tickora;

namespace {

// A clock that stands still at the time the test gives it, so the pictures do not depend on the
// day of the run.
class Clock : public IClock {
public:
    Time64 Now() const override { return now; }
    Time64 now = 0;
};

// Keeps the event loop running instead of sleeping, because painting and the timer of the data tip
// need it. One round may take up to 20 ms, so the wait can end slightly late.
void Wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(GraphScreenshot, DISABLED_ThreeChartKindsWithTheirTips)
{
    const char* out = std::getenv("TICKORA_SCREENSHOT_DIR");
    ASSERT_NE(out, nullptr) << "set TICKORA_SCREENSHOT_DIR";
    // The zone has to be set and applied before the first local time is made. Otherwise the
    // records and the clock would be computed in the zone of the machine.
    setenv("TZ", "America/New_York", 1);
    tickora::ApplyZoneChange();
    QTemporaryDir dir;
    Clock clock;
    clock.now = MakeLocalDateTime(2025, 3, 14, 17);
    CDocumentPorts ports;
    ports.pClock = &clock;
    CSettings settings;
    settings.m_bAutoExport = true;
    // Curve type 12 is the moving average. Together with the limit lines it puts both extras into
    // the end-of-day picture.
    settings.m_nGraphCurveType = 12;
    settings.m_bGraphLimitLines = true;
    CQuotewellDoc doc;
    doc.SetPorts(ports);
    doc.SetSettings(&settings);
    doc.SetFileLocations(dir.path().toStdString(), "");

    CStockInfo* s = doc.GetSymbol(doc.AddSymbol("ORVN"));
    for (int i = 0; i < 130; ++i) {
        auto r = std::make_unique<CHistoryRecord>();
        // Days past the end of November run on into the following months: i = 129 gives
        // 03/13/2025, the day before the clock's date.
        r->m_tTime = MakeLocalDateTime(2024, 11, 4 + i, 16);
        const std::tm tm = LocalTm(r->m_tTime);
        // Leaves out Sunday (0) and Saturday (6). Of the 130 days 94 remain, so point 70 below
        // exists.
        if (tm.tm_wday == 0 || tm.tm_wday == 6)
            continue;
        // A slow wave with a slight rise and a five-day ripple. The open stays between 0.4 below
        // and 0.2 above the close, while high and low lie at least 0.6 and 0.7 away, so each bar
        // encloses its open and close.
        r->m_dClose = 42 + 6 * std::sin(i / 11.0) + i * 0.05 + (i % 5) * 0.3;
        r->m_dOpen = r->m_dClose - 0.4 + (i % 3) * 0.3;
        r->m_dHigh = r->m_dClose + 0.6 + (i % 4) * 0.25;
        r->m_dLow = r->m_dClose - 0.7 - (i % 3) * 0.2;
        r->m_dVolume = 900000 + (i * 7919) % 600000;
        s->m_endOfDay.push_back(std::move(r));
    }
    // 79 quotes, five minutes apart. Minutes above 59 carry into the hours: 9:30 plus 390 minutes
    // is 16:00, and point 50 is 13:40.
    for (int m = 0; m <= 390; m += 5) {
        auto r = std::make_unique<CHistoryRecord>();
        r->m_tTime = MakeLocalDateTime(2025, 3, 14, 9, 30 + m);
        r->m_dClose = 49 + 1.5 * std::sin(m / 45.0) + m * 0.004;
        r->m_dOpen = 49.2;
        // The volume is the running total of the day, so it grows from quote to quote.
        r->m_dVolume = 10000.0 * m;
        s->m_intraday.push_back(std::move(r));
    }
    s->m_strEodFile = s->m_strIntradayFile = "orvn.txt";
    auto holding = [&](const char* sym, double shares, double price) {
        CStockInfo* h = doc.GetSymbol(doc.AddSymbol(sym));
        h->m_dLast = price;
        auto lot = std::make_unique<CPurchaseLot>();
        lot->m_dShares = shares;
        h->AddLot(std::move(lot));
    };
    holding("ORVN", 0, 0);
    holding("KLMT", 120, 31.5);
    holding("PRSX", 60, 88.25);
    holding("WDNA", 300, 12.1);
    holding("@CASH", 1, 2500);
    // Removes the lot of zero shares. The block below gives the symbol 100 shares at 48.7, a slice
    // of 4870.
    doc.GetSymbol(doc.FindSymbol("ORVN"))->DeleteAllLots();
    {
        auto lot = std::make_unique<CPurchaseLot>();
        lot->m_dShares = 100;
        s->AddLot(std::move(lot));
        s->m_dLast = 48.7;
    }
    doc.RebuildPortfolio();

    CGraphContext ctx;
    ctx.pDoc = &doc;
    ctx.pSettings = &settings;
    ctx.now = [&] { return clock.now; };
    ctx.hasFocus = [] { return true; };
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tickora chart"));
    window.resize(820, 460);
    // Declared after its parent window, so it is destroyed first. In the opposite order the window
    // would delete a child that lives on the stack.
    CGraphView view(ctx, &window);
    view.setGeometry(0, 0, 820, 460);
    window.move(40, 40);
    window.show();
    window.activateWindow();
    view.OnInitialUpdate();
    // Lets the window appear and settle before positions are taken from it.
    Wait(300);

    struct Shot {
        const char* file;
        std::uint32_t hint;
        int point;  // the point to rest on; -1: click the largest slice
    } shots[] = {{"chart-endofday.png", HINT_GRAPH_ENDOFDAY, 70},
                 {"chart-intraday.png", HINT_GRAPH_INTRADAY, 50},
                 {"chart-allocation.png", HINT_GRAPH_ALLOCATION, -1}};
    for (const Shot& shot : shots) {
        // The allocation covers the whole portfolio, so its hint carries no symbol.
        view.OnUpdate(nullptr, shot.hint, shot.hint == HINT_GRAPH_ALLOCATION ? nullptr : s);
        Wait(200);
        CGraphWnd& wnd = *view.Graph().GetHandle();
        const GraphLayout& l = wnd.Layout();
        QPointF local;
        if (shot.point >= 0) {
            // The close is set 2 in the end-of-day chart, while the intraday price is set 0.
            const int set = shot.hint == HINT_GRAPH_ENDOFDAY ? 2 : 0;
            local = QPointF(l.MapX(view.Graph().XPosData[0][shot.point].GetValue()),
                            l.MapY(view.Graph().GraphData[set][shot.point].GetValue()));
        } else {
            // Right and upward from the centre, about 50 degrees clockwise from twelve in a round
            // pie. This keeps clear of the centre, where the slices meet.
            local = l.pie.center() + QPointF(l.pie.width() / 5, -l.pie.height() / 6);
        }
        const QPoint global = wnd.mapToGlobal(local.toPoint());
        // The tip goes away when the pointer leaves its place, so the real cursor is put there as
        // well. The event sent below starts the hit test without relying on the window system.
        QCursor::setPos(global);
        Wait(100);
        QMouseEvent move(QEvent::MouseMove, local, QPointF(global), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&wnd, &move);
        if (shot.point < 0) {
            QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(global), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&wnd, &press);
            QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(global), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&wnd, &release);
        }
        // The tip appears after half a second of rest. The longer wait leaves time for it to be
        // painted too.
        Wait(900);
        EXPECT_TRUE(view.DataTip().IsShown()) << shot.file;
        const QRect area = window.geometry();
        // Grabs the area from the screen and not from the widget, so that a tip lying above the
        // window is in the picture.
        const QPixmap pix = QGuiApplication::primaryScreen()->grabWindow(
            0, area.x(), area.y(), area.width(), area.height());
        const std::string path = std::string(out) + "/" + shot.file;
        EXPECT_TRUE(pix.save(QString::fromStdString(path))) << path;
    }
}

}  // namespace
