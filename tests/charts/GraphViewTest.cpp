// The graph view from hand-written history files: what each chart kind draws (pixels at
// computed positions), the cases that must show "No Data Available", damaged values, the
// hints it follows, the ranges and the moving average.
#include "tests/charts/ChartFixture.h"

#include "model/Hints.h"
#include "res/CommandIds.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>

using namespace charttest;

namespace {

// Ten trading days of March 2025 (daylight saving starts on the 9th). Day 7, 03/12, closes at
// 107 between 109 and 106.
constexpr const char* kTenDays =
    "03/03/25\t16:00\t100.0000\t102.0000\t99.0000\t150000\t100.5000\t0\t0\r\n"
    "03/04/25\t16:00\t101.0000\t103.0000\t100.0000\t160000\t100.0000\t0\t0\r\n"
    "03/05/25\t16:00\t99.0000\t101.0000\t98.0000\t170000\t101.0000\t0\t0\r\n"
    "03/06/25\t16:00\t102.0000\t104.0000\t101.0000\t140000\t99.5000\t0\t0\r\n"
    "03/07/25\t16:00\t104.0000\t106.0000\t103.0000\t180000\t102.0000\t0\t0\r\n"
    "03/10/25\t16:00\t103.0000\t105.0000\t102.0000\t120000\t104.0000\t0\t0\r\n"
    "03/11/25\t16:00\t105.0000\t107.0000\t104.0000\t130000\t103.0000\t0\t0\r\n"
    "03/12/25\t16:00\t107.0000\t109.0000\t106.0000\t190000\t105.0000\t0\t0\r\n"
    "03/13/25\t16:00\t106.0000\t108.0000\t105.0000\t110000\t107.0000\t0\t0\r\n"
    "03/14/25\t16:00\t108.0000\t110.0000\t107.0000\t200000\t106.0000\t0\t0\r\n";

// 03/14/25 from 09:30 to 16:00, one quote an hour and the close.
constexpr const char* kOneDay = "03/13/25\t15:59\t50.0000\t0\t0\t9000\t49.0000\t0\t0\r\n"
                                "03/14/25\t09:30\t50.0000\t0\t0\t1000\t50.0000\t0\t0\r\n"
                                "03/14/25\t10:30\t51.0000\t0\t0\t2000\t50.0000\t0\t0\r\n"
                                "03/14/25\t11:30\t52.0000\t0\t0\t3000\t50.0000\t0\t0\r\n"
                                "03/14/25\t12:30\t51.5000\t0\t0\t4000\t50.0000\t0\t0\r\n"
                                "03/14/25\t13:30\t53.0000\t0\t0\t5000\t50.0000\t0\t0\r\n"
                                "03/14/25\t14:30\t54.0000\t0\t0\t6000\t50.0000\t0\t0\r\n"
                                "03/14/25\t16:00\t55.0000\t0\t0\t7000\t50.0000\t0\t0\r\n";

// Compares each colour channel on its own. The tolerance admits the blended pixels at the edge of
// a smoothed line, where an exact comparison would miss.
bool Near(QRgb a, const QColor& b, int tol = 40)
{
    return std::abs(qRed(a) - b.red()) <= tol && std::abs(qGreen(a) - b.green()) <= tol &&
           std::abs(qBlue(a) - b.blue()) <= tol;
}

// Counts exact matches, with both x0 and x1 included. An empty span gives 0.
int CountInRow(const QImage& img, int y, int x0, int x1, const QColor& c)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        n += img.pixel(x, y) == c.rgb();
    return n;
}

// The helpers write a history file, enter XYZ with it and send the hint that draws it. Mouse
// events go straight to the chart window and are handled before the helper returns, so a test can
// read the hit properties at once.
class GraphViewTest : public ChartTest {
protected:
    CStockInfo* EndOfDay(const char* text = kTenDays)
    {
        WriteFile("endofday", "xyz.txt", text);
        CStockInfo* s = Symbol("XYZ", "xyz.txt");
        view->OnUpdate(nullptr, HINT_GRAPH_ENDOFDAY, s);
        return s;
    }
    CStockInfo* Intraday(const char* text = kOneDay)
    {
        WriteFile("intraday", "xyz.txt", text);
        CStockInfo* s = Symbol("XYZ", "xyz.txt");
        view->OnUpdate(nullptr, HINT_GRAPH_INTRADAY, s);
        return s;
    }
    // A mouse move over a pixel of the chart window.
    void MoveTo(const QPointF& pos)
    {
        // The real pointer stays where it is. Tests that need the pointer to move change the
        // fixture's own position for it.
        QMouseEvent move(QEvent::MouseMove, pos, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&Wnd(), &move);
    }
    void ClickAt(const QPointF& pos)
    {
        QMouseEvent press(QEvent::MouseButtonPress, pos, pos, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&Wnd(), &press);
        // The release names the left button as its cause but carries no held buttons, as in a real
        // click.
        QMouseEvent release(QEvent::MouseButtonRelease, pos, pos, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&Wnd(), &release);
    }
    // Turns a point into its window pixel through the chart's current layout. Set 2 is the
    // end-of-day close; for the intraday price the callers pass 0.
    QPointF PointPixel(int i, int set = 2)
    {
        const GraphLayout l = Wnd().Layout();
        return {l.MapX(view->Graph().XPosData[0][i].GetValue()),
                l.MapY(view->Graph().GraphData[set][i].GetValue())};
    }
    // Both halves are needed: the store can be told to hide its data, and a chart type of 0 means
    // that no chart was built.
    bool ShowsData() { return Wnd().Store().bShowData && view->Graph().GraphType.GetValue() != 0; }
};

TEST_F(GraphViewTest, EndOfDayDrawsItsCloseTicksVolumeAndLimitLines)
{
    // Set before the chart is built, since the build reads it.
    settings.m_bGraphLimitLines = true;
    EndOfDay();
    CGraphObject& g = view->Graph();
    ASSERT_EQ(g.GraphType.GetValue(), 11);
    EXPECT_EQ(g.NumPoints.GetValue(), 10);
    EXPECT_EQ(g.GraphTitle.GetValue(), "XYZ");
    EXPECT_EQ(g.XAxisMin.GetValue(), 0);
    EXPECT_EQ(g.XAxisMax.GetValue(), 14);  // two weeks
    EXPECT_EQ(g.LabelXDateStart.GetValue(), "2025:03:02");
    EXPECT_EQ(g.LabelXFormat.GetValue(), "mm/dd");
    EXPECT_EQ(g.LimitLines.GetValue(), 3);
    // 110 is the high of 03/14 and 98 the low of 03/05, so the limits come from highs and lows and
    // not from the closes.
    EXPECT_EQ(g.LimitHighValue.GetValue(), 110);
    EXPECT_EQ(g.LimitLowValue.GetValue(), 98);
    EXPECT_EQ(g.LimitHighLabel.GetValue(), "110.0000");
    EXPECT_EQ(g.OverlayGraph.GetValue(), 2);
    // The volume axis ends at five times the largest volume, 1,000,000, so the tallest volume bar
    // fills a fifth of the height.
    EXPECT_EQ(g.YAxisMax[1].GetValue(), 5 * 200000.0);
    EXPECT_EQ(g.YLabelText[1][1].GetValue(), "200,000");
    EXPECT_EQ(g.LabelYFormat[0].GetValue(), "#,##0.0000");  // shipped precision and thousands
    EXPECT_EQ(g.GridStyle.GetValue(), 1);                   // shipped: horizontal only

    const QImage img = Render();
    const GraphLayout l = LayoutFor(img);
    // The close tick of 03/12 (point 7) starts at the bar and points right.
    const int x = static_cast<int>(std::floor(l.MapX(g.XPosData[0][7].GetValue())));
    const int y = static_cast<int>(std::floor(l.MapY(107)));
    EXPECT_EQ(img.pixel(x + 2, y), GraphColor(1).rgb());
    // 108 lies between the close of 107 and the high of 109, where the bar itself has to be.
    EXPECT_EQ(img.pixel(x, static_cast<int>(std::floor(l.MapY(108)))), GraphColor(1).rgb());
    // Nothing drawn left of the bar at the close's height.
    EXPECT_NE(img.pixel(x - 3, y), GraphColor(1).rgb());
    // The limit lines lie on the rows of the highest high and the lowest low.
    const int plotL = static_cast<int>(l.plot.left()) + 2;
    // Staying two pixels inside the plot on either side keeps its border out of the counts.
    const int plotR = static_cast<int>(l.plot.right()) - 2;
    const int hiRow = static_cast<int>(std::floor(l.MapY(110)));
    const int loRow = static_cast<int>(std::floor(l.MapY(98)));
    // A third of the width is enough, so gaps in the line or bars drawn across it do not fail the
    // test.
    EXPECT_GT(CountInRow(img, hiRow, plotL, plotR, GraphColor(2)), (plotR - plotL) / 3);
    EXPECT_GT(CountInRow(img, loRow, plotL, plotR, GraphColor(12)), (plotR - plotL) / 3);
    // Three rows lower the colour is gone, so the count above came from a thin line and not from a
    // filled area.
    EXPECT_EQ(CountInRow(img, hiRow + 3, plotL, plotR, GraphColor(2)), 0);
}

TEST_F(GraphViewTest, LimitLinesWidenNothingAndSwitchOff)
{
    EndOfDay();
    CGraphObject& g = view->Graph();
    const double yMax = g.YAxisMax[0].GetValue();
    const double yMin = g.YAxisMin[0].GetValue();
    // The prices span 110 - 98 = 12, so the axis runs from 98 - 3.6 = 94.4 to 110 + 0.6 = 110.6.
    EXPECT_DOUBLE_EQ(yMax, 110 + 0.05 * 12);
    EXPECT_DOUBLE_EQ(yMin, 98 - 0.3 * 12);
    EXPECT_EQ(g.LimitLines.GetValue(), 0);
    // The command flips the setting and rebuilds the chart at once. No hint is needed before the
    // properties are read again.
    view->OnCommand(ID_GRAPH_LIMITLINES);
    EXPECT_TRUE(settings.m_bGraphLimitLines);
    EXPECT_EQ(g.LimitLines.GetValue(), 3);
    EXPECT_EQ(g.YAxisMax[0].GetValue(), yMax);
    EXPECT_EQ(g.YAxisMin[0].GetValue(), yMin);
    CCmdUI ui;
    ui.id = ID_GRAPH_LIMITLINES;
    // The menu state comes from the view as well, so the check mark has to follow the setting.
    ASSERT_TRUE(view->OnUpdateCommand(ui));
    EXPECT_TRUE(ui.checked);
}

TEST_F(GraphViewTest, IntradayDrawsTheDayOverItsHours)
{
    Intraday();
    CGraphObject& g = view->Graph();
    ASSERT_EQ(g.GraphType.GetValue(), 6);
    EXPECT_EQ(g.NumPoints.GetValue(), 7);
    // The axis covers seven whole hours from 09:30 to 16:30, with a tick for each. The last quote,
    // at 16:00, lies at minute 390.
    EXPECT_EQ(g.XAxisMax.GetValue(), 420);
    EXPECT_EQ(g.XAxisTicks.GetValue(), 7);
    EXPECT_EQ(g.LabelXDateStart.GetValue(), "09:30:00");
    EXPECT_EQ(g.GraphTitle.GetValue(), "XYZ, 03/14/25");
    // The map leads from a chart point to its record. Record 0 belongs to 03/13, so point 0 stands
    // for record 1; without the map a tip would show the data of the wrong quote.
    EXPECT_EQ(view->PointMap().front(), 1u);  // yesterday's record is not charted

    const QImage img = Render();
    const GraphLayout l = LayoutFor(img);
    // The line passes through the 13:30 point (x 240 minutes, 53).
    const QPoint p(static_cast<int>(l.MapX(240)), static_cast<int>(l.MapY(53)));
    // Rounding and smoothing can shift the line by a pixel, so a square of five by five pixels
    // around the point is searched.
    bool bFound = false;
    for (int dy = -2; dy <= 2 && !bFound; ++dy)
        for (int dx = -2; dx <= 2 && !bFound; ++dx)
            bFound = Near(img.pixel(p.x() + dx, p.y() + dy), GraphColor(9), 60);
    EXPECT_TRUE(bFound);
}

TEST_F(GraphViewTest, AllocationPieSlicesAndLabels)
{
    // Enters a symbol with its last price and one lot. Shares times price is the value its slice
    // stands for.
    auto holding = [&](const char* sym, double shares, double price) {
        CStockInfo* s = Symbol(sym, "");
        s->m_dLast = price;
        auto lot = std::make_unique<CPurchaseLot>();
        lot->m_dShares = shares;
        s->AddLot(std::move(lot));
    };
    holding("ABC", 10, 30);    // 300: a quarter
    holding("SHRT", -10, 50);  // short: no slice
    holding("@CASH", 1, 900);  // 900: three quarters
    view->OnUpdate(nullptr, HINT_GRAPH_ALLOCATION, {});
    CGraphObject& g = view->Graph();
    ASSERT_EQ(g.GraphType.GetValue(), 2);
    // The short position takes no point, so the cash moves up to index 1. The total is 300 + 900 =
    // 1200, which gives 25 and 75 percent.
    EXPECT_EQ(g.NumPoints.GetValue(), 2);
    EXPECT_EQ(g.LabelText[0].GetValue(), "ABC(25.0%)");
    EXPECT_EQ(g.LabelText[1].GetValue(), "@CASH(75.0%)");
    EXPECT_EQ(g.GraphTitle.GetValue(), "Asset Allocation");

    const QImage img = Render();
    const GraphLayout l = LayoutFor(img);
    const QPointF c = l.pie.center();
    // A quarter of the width is half the radius, well away from both the centre and the rim.
    const double r = l.pie.width() / 4;
    // Slice 0 from twelve to three o'clock, slice 1 the rest: sample each one's middle.
    const double a0 = (90 - 45) * M_PI / 180, a1 = (90 - 90 - 135) * M_PI / 180;
    // The angles count anticlockwise from three o'clock. Slice 0 has its middle at 45 degrees, and
    // slice 1 covers the other 270, with its middle at -135. The sine is subtracted because image
    // rows grow downwards.
    EXPECT_EQ(img.pixel(QPointF(c.x() + r * std::cos(a0), c.y() - r * std::sin(a0)).toPoint()),
              PieColor(0).rgb());
    EXPECT_EQ(img.pixel(QPointF(c.x() + r * std::cos(a1), c.y() - r * std::sin(a1)).toPoint()),
              PieColor(1).rgb());
}

TEST_F(GraphViewTest, NegativeCashIsAnEmptySliceAndZeroTotalGivesBareLabels)
{
    CStockInfo* a = Symbol("ABC", "");
    a->m_dLast = 10;
    auto lot = std::make_unique<CPurchaseLot>();
    lot->m_dShares = 10;
    a->AddLot(std::move(lot));
    CStockInfo* cash = Symbol("@CASH", "");
    cash->m_dLast = -100;
    auto lot2 = std::make_unique<CPurchaseLot>();
    lot2->m_dShares = 1;
    cash->AddLot(std::move(lot2));
    view->OnUpdate(nullptr, HINT_GRAPH_ALLOCATION, {});
    CGraphObject& g = view->Graph();
    // 100 in stock and -100 in cash add up to 0. A share of that total cannot be computed, so the
    // labels carry no percentage.
    EXPECT_EQ(g.LabelText[0].GetValue(), "ABC");
    EXPECT_EQ(g.LabelText[1].GetValue(), "@CASH");
    const QImage img = Render();
    const GraphLayout l = LayoutFor(img);
    // The whole pie is ABC's; no pixel of the second slice's colour anywhere.
    const QPointF c = l.pie.center();
    // Sampled to the left of the centre, where a second slice would lie if the cash took up any of
    // the pie.
    EXPECT_EQ(img.pixel(QPointF(c.x() - l.pie.width() / 4, c.y()).toPoint()), PieColor(0).rgb());
    int second = 0;
    for (int y = 0; y < img.height(); y += 2)
        second += CountInRow(img, y, 0, img.width() - 1, PieColor(1));
    EXPECT_EQ(second, 0);
}

TEST_F(GraphViewTest, NoDataAvailableDrawsOnlyTheCaption)
{
    // Each case pairs a name for the trace with a function that drives the view into a state
    // without usable data.
    struct Case {
        const char* why;
        std::function<void()> build;
    } cases[] = {
        {"missing file",
         [&] { view->OnUpdate(nullptr, HINT_GRAPH_ENDOFDAY, Symbol("NOFILE", "nofile.txt")); }},
        {"unreadable file (a directory)",
         [&] {
             // A directory under the name of the history file: the path exists but cannot be read
             // as a file.
             std::filesystem::create_directories(dir.path().toStdString() + "/endofday/dir.txt");
             view->OnUpdate(nullptr, HINT_GRAPH_ENDOFDAY, Symbol("DIR", "dir.txt"));
         }},
        {"only damaged lines",
         [&] {
             // None of these lines makes a record, so a readable file ends up the same as a
             // missing one.
             WriteFile("endofday", "bad.txt", "garbage\r\n\t\t\r\n1 2 3\r\n");
             view->OnUpdate(nullptr, HINT_GRAPH_ENDOFDAY, Symbol("BAD", "bad.txt"));
         }},
        {"intraday: no record on the selected day",
         [&] {
             CStockInfo* s = Intraday();
             dialogs.selectAnswer = 0;  // the first day (03/13): fine, it has a record
             view->OnUpdate(nullptr, HINT_GRAPH_INTRADAY | HINT_GRAPH_SELECTDAY, s);
             ASSERT_TRUE(ShowsData());
             // 03/13 had this one record, so the chosen day is now empty although the next day
             // still has quotes. The view has to stay with the chosen day and show nothing.
             s->m_intraday.erase(s->m_intraday.begin());  // 03/13 is gone
             view->OnUpdate(nullptr, HINT_GRAPH_INTRADAY, s);
         }},
        {"intraday: a record time of 0",
         [&] {
             CStockInfo* s = Symbol("ZERO", "zero.txt");
             // The time is left unset, which is the zero this case is about. The price is usable,
             // so the time alone has to keep the record out.
             auto r = std::make_unique<CHistoryRecord>();
             r->m_dClose = 5;
             s->m_intraday.push_back(std::move(r));
             view->OnUpdate(nullptr, HINT_GRAPH_INTRADAY, s);
         }},
        {"intraday: every price unusable",
         [&] {
             // Both records have a time on the day, but one price is no number and the other is
             // far out of range.
             Intraday("03/14/25\t09:30\tnan\t0\t0\t1000\r\n03/14/25\t09:31\t1e300\t0\t0\t1\r\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        view->OnUpdate(nullptr, HINT_SYMBOL_DELETED, {});
        // A chart with data comes first, so an empty result is the work of the case and not a
        // leftover from the one before.
        view->OnUpdate(nullptr, HINT_GRAPH_ENDOFDAY, EndOfDay());
        ASSERT_TRUE(ShowsData());
        c.build();
        EXPECT_FALSE(ShowsData());
        EXPECT_EQ(view->Graph().GraphCaption.GetValue(), "No Data Available");
        const QImage img = Render();
        // Only the caption: ink in the middle band, nothing of any series colour.
        int ink = 0, series = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                const bool bWhite = p == GraphColor(15).rgb();
                // The caption may use 30 rows above and below the middle. Ink outside that band
                // means that an axis, a label or a series was still drawn.
                if (!bWhite && (y < img.height() / 2 - 30 || y > img.height() / 2 + 30))
                    ++series;
                ink += !bWhite;
            }
        // Requires some ink, since a blank picture would pass the other check.
        EXPECT_GT(ink, 20);
        EXPECT_EQ(series, 0);
        // Sending the same symbol's deletion clears it for the next case.
        for (CStockInfo* s : std::vector<CStockInfo*>(doc.GetSymbols()))
            doc.DeleteSymbol(s, false);
    }
}

TEST_F(GraphViewTest, DamagedValuesNeverBreakTheScaling)
{
    std::string text = kTenDays;
    // Three records that can be parsed but hold huge, non-finite or negative numbers, followed by
    // a line that cannot be parsed.
    text += "03/17/25\t16:00\t1e300\t1e300\t1e300\t1e300\r\n";
    text += "03/18/25\t16:00\tnan\tinf\t-inf\tnan\r\n";
    text += "03/19/25\t16:00\t-5e299\t1\t1\t-7\r\n";
    text += "this line is damaged\r\n";
    EndOfDay(text.c_str());
    CGraphObject& g = view->Graph();
    ASSERT_TRUE(ShowsData());
    // The three records count as points, 10 + 3 = 13, while the line without a record adds
    // nothing. Their values stay out of the scaling, so the axes are those of the ten good days.
    EXPECT_EQ(g.NumPoints.GetValue(), 13);
    EXPECT_DOUBLE_EQ(g.YAxisMax[0].GetValue(), 110 + 0.05 * 12);
    EXPECT_DOUBLE_EQ(g.YAxisMin[0].GetValue(), 98 - 0.3 * 12);
    EXPECT_EQ(g.YAxisMax[1].GetValue(), 5 * 200000.0);
    const QImage img = Render();  // paints without a hang or a crash
    EXPECT_FALSE(img.isNull());
}

TEST_F(GraphViewTest, HintsDecideWhatIsShown)
{
    CStockInfo* xyz = EndOfDay();
    WriteFile("endofday", "abc.txt", kTenDays);
    CStockInfo* abc = Symbol("ABC", "abc.txt");

    // Another symbol's deletion changes nothing.
    view->OnUpdate(nullptr, HINT_SYMBOL_DELETED, abc);
    EXPECT_TRUE(ShowsData());
    // A history change of another symbol switches the end-of-day chart to it.
    view->OnUpdate(nullptr, HINT_HISTORY_CHANGED, abc);
    EXPECT_EQ(view->ShownSymbol(), abc);
    EXPECT_EQ(view->Graph().GraphTitle.GetValue(), "ABC");
    // A combined hint matches no rule.
    view->OnUpdate(nullptr, HINT_HOLDING_CHANGED, xyz);
    EXPECT_EQ(view->ShownSymbol(), abc);
    // The shown symbol's deletion empties the chart.
    view->OnUpdate(nullptr, HINT_SYMBOL_DELETED, abc);
    EXPECT_FALSE(ShowsData());
    EXPECT_EQ(view->ShownSymbol(), nullptr);
    // The hint alone was sent and the document still owns the symbol, so reading it here is valid.
    EXPECT_FALSE(abc->m_bRequestPending);  // the build's busy mark is gone
}

TEST_F(GraphViewTest, ANewQuoteAddsToTheIntradayChart)
{
    CStockInfo* s = Intraday();
    ASSERT_EQ(view->Graph().NumPoints.GetValue(), 7);
    auto rec = std::make_unique<CHistoryRecord>();
    // 16:05 is minute 395, still inside the axis of 420. As the latest record it becomes point 7.
    rec->m_tTime = MakeLocalDateTime(2025, 3, 14, 16, 5);
    rec->m_dClose = 56;
    // The list takes over ownership of the record, so it is not touched after this call.
    CStockInfo::InsertHistoryRecord(s->m_intraday, std::move(rec));
    view->OnUpdate(nullptr, HINT_SYMBOL_ALL, s);  // what the quote path sends
    EXPECT_EQ(view->Graph().NumPoints.GetValue(), 8);
    EXPECT_EQ(view->Graph().GraphData[0][7].GetValue(), 56);
}

TEST_F(GraphViewTest, RangesHideAndRestoreTheChart)
{
    EndOfDay();
    // 13 weeks are 91 days. Counted back from this date they begin in December 2025, long after
    // the last record of March.
    clock.now = MakeLocalDateTime(2026, 3, 20, 12);  // the history ended a year ago
    view->OnCommand(ID_RANGE_13WEEKS);
    EXPECT_EQ(settings.m_nGraphRange, 91);
    // The chart is empty but the symbol is kept, so choosing a wider range below brings it back
    // without a new hint.
    EXPECT_EQ(view->Graph().GraphType.GetValue(), 0);
    CCmdUI ui;
    ui.id = ID_RANGE_ALLDATA;
    ASSERT_TRUE(view->OnUpdateCommand(ui));
    EXPECT_TRUE(ui.enabled);  // another range can still be chosen
    view->OnCommand(ID_RANGE_ALLDATA);
    EXPECT_EQ(view->Graph().GraphType.GetValue(), 11);
    EXPECT_TRUE(ShowsData());
    EXPECT_EQ(view->Graph().GraphTitle.GetValue(), "XYZ");
}

TEST_F(GraphViewTest, CustomRangeAsksAgainUntilItHoldsData)
{
    EndOfDay();
    const Time64 o = view->TimeOrigin();
    EXPECT_EQ(o, MakeLocalDateTime(2025, 3, 2));
    // The dialog answers with these ranges in turn. Once both are used, the next request counts as
    // cancelled, which the last command of this test relies on.
    dialogs.ranges = {
        {MakeLocalDateTime(2025, 2, 1), MakeLocalDateTime(2025, 2, 20)},  // before the history
        {MakeLocalDateTime(2025, 3, 5), MakeLocalDateTime(2025, 3, 12)},
    };
    view->OnCommand(ID_RANGE_CUSTOM);
    ASSERT_EQ(dialogs.rangeShown.size(), 2u);
    // First with the axis's own range, then again with what was entered.
    EXPECT_EQ(dialogs.rangeShown[0].first, o);
    // The end is 14 times 86400 seconds after the origin. Where the clocks go forward on the 9th,
    // this is 01:00 on 03/16 and not midnight.
    EXPECT_EQ(dialogs.rangeShown[0].second, o + 14 * 86400);
    EXPECT_EQ(dialogs.rangeShown[1].first, MakeLocalDateTime(2025, 2, 1));
    // One warning for two requests: the first range held no data, and the second was accepted
    // silently.
    ASSERT_EQ(dialogs.warnings.size(), 1u);
    EXPECT_EQ(dialogs.warnings[0], "No data is available for selected range of dates");
    EXPECT_EQ(settings.m_nGraphRange, -1);
    EXPECT_EQ(settings.m_tGraphRangeLow, MakeLocalDateTime(2025, 3, 5));
    EXPECT_EQ(view->Graph().GraphTitle.GetValue(), "XYZ, 03/05/2025 - 03/12/2025");
    // The origin stays at Sunday 03/02 and the chosen range moves the axis limits, so 03/05 is day
    // 3.
    EXPECT_EQ(view->Graph().XAxisMin.GetValue(), 3);
    // Cancel changes nothing.
    view->OnCommand(ID_RANGE_CUSTOM);
    EXPECT_EQ(settings.m_tGraphRangeLow, MakeLocalDateTime(2025, 3, 5));
}

TEST_F(GraphViewTest, MovingAverageCommandTogglesTheCurve)
{
    EndOfDay();
    CGraphObject& g = view->Graph();
    EXPECT_EQ(g.LineStats.GetValue(), 0);
    view->OnCommand(ID_GRAPH_MOVINGAVERAGE);
    // The same command switches the curve on and off again. CurveType names the kind of curve,
    // while LineStats decides whether one is drawn.
    EXPECT_EQ(settings.m_nGraphCurveType, 12);
    EXPECT_EQ(g.CurveType.GetValue(), 12);
    EXPECT_EQ(g.CurveOrder.GetValue(), 5);  // the shipped "graph_avgpoints"
    EXPECT_EQ(g.LineStats.GetValue(), 16);
    const QImage img = Render();
    const GraphLayout l = LayoutFor(img);
    // The five-day average at 03/14 is (103 + 105 + 107 + 106 + 108) / 5 = 105.8.
    const QPoint p(static_cast<int>(l.MapX(g.XPosData[0][9].GetValue())),
                   static_cast<int>(l.MapY(105.8)));
    // The curve ends at the last point, so the column just left of it is searched, two rows up and
    // down to allow for rounding.
    bool bFound = false;
    for (int dy = -2; dy <= 2; ++dy)
        bFound = bFound || Near(img.pixel(p.x() - 1, p.y() + dy), GraphColor(4), 60);
    EXPECT_TRUE(bFound);
    view->OnCommand(ID_GRAPH_MOVINGAVERAGE);
    EXPECT_EQ(g.LineStats.GetValue(), 0);
}

TEST_F(GraphViewTest, SelectDayListsEachDayOnce)
{
    Intraday();
    dialogs.selectAnswer = 0;
    view->OnCommand(ID_GRAPH_SELECTDAY);
    EXPECT_EQ(dialogs.selectTitle, "Select date to graph");
    // The file has eight records on two days, and seven of them share a date. The list shows that
    // date once.
    EXPECT_EQ(dialogs.entries, (std::vector<std::string>{"03/13/25", "03/14/25"}));
    EXPECT_EQ(dialogs.preselected, 1);  // the day shown
    EXPECT_EQ(view->Graph().GraphTitle.GetValue(), "XYZ, 03/13/25");
    EXPECT_EQ(view->Graph().NumPoints.GetValue(), 1);
    // After the choice of 03/13, the next request has entry 0 preselected, so the view remembers
    // the chosen day even when the dialog is cancelled.
    dialogs.selectAnswer.reset();  // Cancel keeps the day
    view->OnCommand(ID_GRAPH_SELECTDAY);
    EXPECT_EQ(dialogs.preselected, 0);
    EXPECT_EQ(view->Graph().GraphTitle.GetValue(), "XYZ, 03/13/25");
}

TEST_F(GraphViewTest, ALongHistoryIsDrawnColumnByColumn)
{
    // 600 days into a window narrower than the days: each pixel column shows its days' range.
    std::string text;
    // Consecutive days from 07/01/2023, weekends included. The closes climb from 100 to 149 and
    // start again, with each high and low two away from the close.
    for (int i = 0; i < 600; ++i) {
        const std::string day = FormatLocalTime(MakeLocalDateTime(2023, 7, 1 + i, 16), "%m/%d/%y");
        const double close = 100 + (i % 50);
        text += day + "\t16:00\t" + std::to_string(close) + "\t" + std::to_string(close + 2) +
                "\t" + std::to_string(close - 2) + "\t" + std::to_string(1000 + i) + "\r\n";
    }
    // The size has to be in place before the chart is built, and the events pass it on to the
    // chart window.
    view->resize(400, 300);
    QApplication::processEvents();
    EndOfDay(text.c_str());
    ASSERT_EQ(view->Graph().NumPoints.GetValue(), 600);
    const QImage img = Render();
    const GraphLayout l = LayoutFor(img);
    // Every column of the plot holds bar ink, from the column's lowest low to its highest high.
    int empty = 0;
    // Six pixels are left out at either end, where the axis may reach past the first or last day.
    for (int x = static_cast<int>(l.plot.left()) + 6; x < static_cast<int>(l.plot.right()) - 6;
         ++x) {
        bool bInk = false;
        // One bar pixel is enough for a column to count as filled, wherever it lies in the height.
        for (int y = static_cast<int>(l.plot.top()); y < static_cast<int>(l.plot.bottom()); ++y)
            bInk = bInk || img.pixel(x, y) == GraphColor(1).rgb();
        empty += !bInk;
    }
    EXPECT_EQ(empty, 0);
    // The window's new size reaches the hit test: the pixel of a point hits that point.
    const QPointF p = PointPixel(300);
    MoveTo(p);
    // A pixel column covers more than one day here, so the hit may fall on a neighbouring day.
    EXPECT_NEAR(view->Graph().HitDataX.GetValue(), view->Graph().XPosData[0][300].GetValue(), 1.5);
}

TEST_F(GraphViewTest, RightButtonReleaseOpensTheChartMenu)
{
    EndOfDay();
    std::vector<std::string> items;
    bool bRangeEnabled = false;
    // The menu runs its own loop: read it and close it from inside.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed ASSERT leaves this function but not the test, so the comparison of the entries
        // further down would fail as well.
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) {
            items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
            if (QMenu* sub = a->menu())
                for (QAction* b : sub->actions()) {
                    // Entries of a submenu are indented by two blanks, which lets one flat list
                    // show the whole structure.
                    items.push_back(
                        "  " + (b->isSeparator() ? std::string("-") : b->text().toStdString()));
                    bRangeEnabled = bRangeEnabled || (b->text() == "&All Data" && b->isEnabled());
                }
        }
        // Without this the menu's loop would go on and the release event below would not return.
        menu->close();
    });
    const QPointF pos = PointPixel(5);
    QMouseEvent press(QEvent::MouseButtonPress, pos, pos, Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&Wnd(), &press);
    // The press already records the hit, while the menu waits for the release.
    EXPECT_EQ(view->Graph().HitStatus.GetValue(), 4);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, pos, Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    // Returns after the menu has closed, so the entries have been collected by the next line.
    QApplication::sendEvent(&Wnd(), &release);
    const std::vector<std::string> want = {
        "&Type",        "  &Intraday",      "  &End of Day",    "  &Portfolio",     "&Range",
        "  &All Data",  "  Last &52 Weeks", "  Last &26 Weeks", "  Last &13 Weeks", "  -",
        "  &Custom...", "Select &Day...",   "Moving &Average",  "&Limit Lines",     "-",
        "&Close"};
    EXPECT_EQ(items, want);
    EXPECT_TRUE(bRangeEnabled);
}

// ---- data tips ----

TEST_F(GraphViewTest, RestingOnAPointShowsItsTipAfterHalfASecond)
{
    EndOfDay();
    const QPointF p = PointPixel(7);
    MoveTo(p);
    CGraphObject& g = view->Graph();
    // The pixel is converted back to data values, so small differences from the exact point are
    // allowed.
    EXPECT_NEAR(g.HitDataX.GetValue(), g.XPosData[0][7].GetValue(), 0.05);
    EXPECT_NEAR(g.HitDataY.GetValue(), 107, 0.1);
    EXPECT_EQ(g.HitPoint.GetValue(), 7);
    // The change is measured from the close before: 107 on 03/12 less 105 on 03/11 gives 2.0000.
    EXPECT_EQ(view->DataTipText(),
              "03/12/25\nOpen 105.0000\nHigh 109.0000\nLow 106.0000\nClose 107.0000\n"
              "$Change 2.0000\nVolume 190,000");
    CGraphDataTip& tip = view->DataTip();
    // The time and the timer are driven by hand. After 300 ms the rest is too short, and after 550
    // ms it has passed the half second.
    ms += 300;
    tip.OnTimer();
    EXPECT_FALSE(tip.IsShown());
    ms += 250;
    tip.OnTimer();
    ASSERT_TRUE(tip.IsShown());
    ASSERT_EQ(tipState->shown.size(), 1u);
    EXPECT_EQ(tipState->shown[0].toStdString(), view->DataTipText());
    pointer += QPoint(3, 0);  // the pointer moves: the tip goes and the timer stops
    tip.OnTimer();
    EXPECT_FALSE(tip.IsShown());
    EXPECT_FALSE(tip.IsWatching());
}

TEST_F(GraphViewTest, IntradayTipAndClicks)
{
    Intraday();
    // Point 4 counts from 09:30, so it is 13:30. Its price is set 0 and its volume is the 5000 of
    // that record.
    MoveTo(PointPixel(4, 0));  // 13:30
    EXPECT_EQ(view->DataTipText(), "03/14/25 13:30\nOpen 50.0000\nPrice 53.0000\nVolume 5,000");
    // A click shows the tip at once.
    ClickAt(PointPixel(1, 0));
    EXPECT_EQ(view->DataTipText(), "03/14/25 10:30\nOpen 50.0000\nPrice 51.0000\nVolume 2,000");
    // No time is added before this call, unlike with resting: after a click the first timer call
    // is enough.
    view->DataTip().OnTimer();
    EXPECT_TRUE(view->DataTip().IsShown());
    // Outside the plot nothing changes.
    MoveTo(QPointF(2, 2));
    // Outside the plot the hit value becomes -1, which cannot be mistaken for a minute of the day.
    EXPECT_EQ(view->Graph().HitDataX.GetValue(), -1);
}

TEST_F(GraphViewTest, EndOfDayClicksAndFundTips)
{
    CStockInfo* s = EndOfDay();
    ClickAt(PointPixel(0));
    // The first record has no earlier close to compare with, so the line is left out instead of
    // showing a change of zero.
    EXPECT_EQ(view->DataTipText().find("$Change"), std::string::npos);  // no previous day
    ClickAt(PointPixel(1));
    EXPECT_NE(view->DataTipText().find("$Change 1.0000"), std::string::npos);

    struct Case {
        const char* symbol;
        const char* want;
    } cases[] = {{"FMAGX", "03/04/25\nNAV 101.0000"}, {"SPAXX", "03/04/25\nYield 101.0000"}};
    for (const Case& c : cases) {
        // The symbol is renamed in place and the history stays the same. The text is made anew at
        // the click and depends on the name: for these two the close is shown as NAV or as yield,
        // without open, high, low and volume.
        s->m_strSymbol = c.symbol;
        ClickAt(PointPixel(1));
        EXPECT_EQ(view->DataTipText(), c.want) << c.symbol;
    }
}

TEST_F(GraphViewTest, SliceClickShowsTipAndDoubleClickOpensTheSymbol)
{
    CStockInfo* a = Symbol("ABC", "");
    a->m_dLast = 10;
    auto lot = std::make_unique<CPurchaseLot>();
    lot->m_dShares = 100;
    a->AddLot(std::move(lot));
    std::vector<CStockInfo*> edited;
    // Set before the view is created, because the view receives the context in its constructor.
    ctx.editSymbol = [&](CStockInfo* s) {
        edited.push_back(s);
        // The symbol is marked as busy while it is being edited. The mark has to be gone again
        // after the call.
        EXPECT_TRUE(s->m_bRequestPending);
        return true;
    };
    // Replaces the view of the fixture, so it has to be sized, shown and initialised again before
    // it has a chart to click on.
    view = std::make_unique<CGraphView>(ctx);
    view->resize(800, 500);
    view->show();
    view->OnInitialUpdate();
    view->OnUpdate(nullptr, HINT_GRAPH_ALLOCATION, {});
    // A single holding fills the whole pie, so even the centre belongs to its slice.
    const QPointF c = Wnd().Layout().pie.center();
    ClickAt(c);
    // 100 shares at 10 are worth 1000, the whole of the portfolio.
    EXPECT_EQ(view->DataTipText(), "ABC(100.0%): 1000.00");
    EXPECT_EQ(status.back(), "Double click for symbol details");
    EXPECT_TRUE(edited.empty());
    // The double click is recognised from two single clicks on the slice. The clock stands still
    // in the test, so they fall within one second.
    ClickAt(c);  // within the same second of the frame's clock
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], a);
    EXPECT_FALSE(a->m_bRequestPending);
    // The callback returned true, and the document counts as changed afterwards.
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace
