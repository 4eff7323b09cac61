// The ticker bar under a real X server and window manager (tools/wm-test.sh starts Xvfb and
// openbox and runs these with the xcb platform): docking reserves the bar's edge in the work
// area as xprop reads it, a maximised window keeps out of it, moving the bar moves the
// reservation, floating gives it back, and an auto-hidden bar slides in when the pointer
// (driven by xdotool) reaches the edge and out when it leaves.
#include "ticker/TickerCommands.h"

#include "model/Settings.h"
#include "tests/support/TestWait.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>

#include <gtest/gtest.h>

using namespace tickora;

namespace {

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(5000))
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

std::vector<int> Numbers(const QString& text)
{
    std::vector<int> out;
    static const QRegularExpression re(QStringLiteral("-?\\d+"));
    const int eq = static_cast<int>(text.indexOf('='));
    auto it = re.globalMatch(text.mid(eq + 1));
    while (it.hasNext())
        out.push_back(it.next().captured().toInt());
    return out;
}

// The first desktop's work area as the window manager publishes it.
QRect WorkArea()
{
    const auto n = Numbers(RunTool(QStringLiteral("xprop"),
                                   {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}));
    return n.size() >= 4 ? QRect(n[0], n[1], n[2], n[3]) : QRect();
}

QString WindowProperty(WId id, const char* name)
{
    return RunTool(QStringLiteral("xprop"),
                   {QStringLiteral("-id"), QString::number(id), QString::fromLatin1(name)});
}

// Where the X server has the window.
QRect ServerGeometry(WId id)
{
    const QString out =
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                            QStringLiteral("--shell"), QString::number(id)});
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString& line : out.split('\n')) {
        const auto kv = line.split('=');
        if (kv.size() != 2)
            continue;
        const int v = kv[1].toInt();
        if (kv[0] == "X")
            x = v;
        else if (kv[0] == "Y")
            y = v;
        else if (kv[0] == "WIDTH")
            w = v;
        else if (kv[0] == "HEIGHT")
            h = v;
    }
    return QRect(x, y, w, h);
}

void MovePointer(int x, int y)
{
    RunTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
}

class RealWindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server (tools/wm-test.sh)";
        ctx.pSettings = &settings;
        ctx.pStore = &store;
        screen = QGuiApplication::primaryScreen()->geometry();
        MovePointer(screen.center().x(), screen.center().y());
    }

    CSettings settings;
    CMemorySettingsStore store;
    CTickerContext ctx;
    QRect screen;
};

}  // namespace

TEST_F(RealWindowManager, DISABLED_DockedBarReservesItsEdge)
{
    CTickerCommands cmds(ctx);
    ASSERT_TRUE(cmds.DesktopBars().CanDock());
    cmds.ShowTickerBar(true);
    CTickerBar* bar = cmds.Bar();
    ASSERT_TRUE(bar);
    bar->SetSlideDuration(0);
    const int thickness = bar->BarData().dockSize[BAR_EDGE_TOP];

    // Docked at the top, always on top, as a dock window.
    ASSERT_TRUE(WaitUntil([&] { return WorkArea().top() == thickness; }, 5000))
        << "work area " << WorkArea().top() << " for a bar of " << thickness;
    EXPECT_EQ(WorkArea().height(), screen.height() - thickness);
    const WId id = bar->winId();
    EXPECT_TRUE(WindowProperty(id, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_DOCK"));
    EXPECT_TRUE(WaitUntil(
        [&] { return WindowProperty(id, "_NET_WM_STATE").contains("_NET_WM_STATE_ABOVE"); }));
    EXPECT_TRUE(WaitUntil([&] {
        return ServerGeometry(id) == QRect(0, 0, screen.width(), thickness);
    })) << ServerGeometry(id).y()
        << " " << ServerGeometry(id).height();

    // A maximised window stays below the bar.
    QWidget other;
    other.setWindowTitle(QStringLiteral("Maximised"));
    other.showMaximized();
    ASSERT_TRUE(WaitUntil([&] { return other.isMaximized() && other.frameGeometry().top() > 0; }));
    EXPECT_GE(other.frameGeometry().top(), thickness);
    EXPECT_FALSE(other.frameGeometry().intersects(ServerGeometry(id)));
    other.hide();

    // To the bottom edge: the reservation follows.
    DesktopBarState s = bar->BarData();
    s.state = BAR_EDGE_BOTTOM;
    bar->SetBarData(s);
    ASSERT_TRUE(WaitUntil([&] {
        const QRect w = WorkArea();
        return w.top() == 0 && w.height() == screen.height() - s.dockSize[BAR_EDGE_BOTTOM];
    })) << WorkArea().top()
        << " " << WorkArea().height();
    EXPECT_TRUE(
        WaitUntil([&] { return ServerGeometry(bar->winId()).bottom() == screen.bottom(); }));

    // Floating: nothing reserved any more.
    s = bar->BarData();
    s.state = BAR_FLOATING;
    bar->SetBarData(s);
    ASSERT_TRUE(WaitUntil([&] { return WorkArea() == screen; }))
        << WorkArea().top() << " " << WorkArea().height();
    EXPECT_FALSE(WindowProperty(bar->winId(), "_NET_WM_STRUT_PARTIAL").contains("="));

    // Closing the docked bar gives its space back too.
    s.state = BAR_EDGE_LEFT;
    bar->SetBarData(s);
    ASSERT_TRUE(WaitUntil([&] { return WorkArea().left() == s.dockSize[BAR_EDGE_LEFT]; }));
    cmds.ShowTickerBar(false);
    EXPECT_TRUE(WaitUntil([&] { return WorkArea() == screen; }));
}

TEST_F(RealWindowManager, DISABLED_AutoHiddenBarSlidesInAtTheEdge)
{
    CTickerCommands cmds(ctx);
    cmds.ShowTickerBar(true);
    CTickerBar* bar = cmds.Bar();
    ASSERT_TRUE(bar);
    bar->SetSlideDuration(100);
    DesktopBarState s = bar->BarData();
    s.autoHide = 1;
    bar->SetBarData(s);
    ASSERT_EQ(bar->BarData().autoHide, 1);
    const int h = s.dockSize[BAR_EDGE_TOP];

    // Out: two border widths left on screen, nothing reserved; the edge is held for it.
    ASSERT_TRUE(WaitUntil([&] { return ServerGeometry(bar->winId()).top() == 2 - h; }))
        << ServerGeometry(bar->winId()).top();
    EXPECT_TRUE(WaitUntil([&] { return WorkArea() == screen; }));
    const auto holders =
        Numbers(RunTool(QStringLiteral("xprop"),
                        {QStringLiteral("-root"), QStringLiteral("_TICKORA_AUTOHIDE_BARS")}));
    ASSERT_EQ(holders.size(), 4u);
    EXPECT_EQ(static_cast<WId>(static_cast<unsigned>(holders[BAR_EDGE_TOP])), bar->winId());

    // A second bar cannot hide at the same edge.
    CTickerContext ctx2 = ctx;
    QStringList denied;
    ctx2.showError = [&](const QString&, const QString& t) { denied << t; };
    CTickerCommands second(ctx2);
    second.ShowTickerBar(true);
    ASSERT_TRUE(second.Bar());
    DesktopBarState s2 = second.Bar()->BarData();
    s2.autoHide = 1;
    second.Bar()->SetBarData(s2);
    EXPECT_EQ(second.Bar()->BarData().autoHide, 0);
    EXPECT_EQ(denied.size(), 1);
    second.ShowTickerBar(false);

    // The pointer at the edge slides it in; away from it, out again.
    MovePointer(screen.center().x(), 0);
    ASSERT_TRUE(WaitUntil([&] { return ServerGeometry(bar->winId()).top() == 0; }, 5000))
        << ServerGeometry(bar->winId()).top();
    MovePointer(screen.center().x(), screen.center().y());
    EXPECT_TRUE(WaitUntil([&] { return ServerGeometry(bar->winId()).top() == 2 - h; }, 5000))
        << ServerGeometry(bar->winId()).top();
}
