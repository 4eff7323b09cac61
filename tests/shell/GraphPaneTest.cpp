// The chart pane in the main window: the Graph commands open it beside or below the list as
// "graph_horz" says and chart the selected symbol, pressed again they close it; the split
// commands add it, Close Graph removes it, and the chart takes the commands while it has the
// focus.
#include "shell/MainFrame.h"

#include "charts/GraphView.h"
#include "model/Hints.h"
#include "quotes/ServerParamsCodec.h"
#include "res/CommandIds.h"
#include "shell/CommandRouter.h"
#include "shell/FramePanes.h"
#include "shell/PaneSplitter.h"
#include "shell/TrayNotifyIcon.h"
#include "views/BaseReportView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace tickora;

namespace {

// Tests send commands through the window's router, then look at the result from outside: the
// number and order of panes in the splitter, the state of the chart, and the enabled and checked
// marks that Query returns. A symbol has to be added with AddWithHistory before SelectOnly can
// pick its row. The window is really shown, because one test depends on keyboard focus.
class GraphPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ::setenv("XDG_DATA_HOME", (m_tmp.path() + "/data").toLocal8Bit().constData(), 1);
        // This override is not tied to the window, so TearDown has to undo it with -1 or it would
        // carry over into later tests.
        CTrayNotifyIcon::SetAvailableForTesting(0);
        const QString dir = m_tmp.path() + "/params";
        QDir().mkpath(dir);
        QFile f(dir + "/tkr.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string image = ScrambleServerParams("[System]\r\nVersion=02218000\r\n");
        f.write(image.data(), static_cast<qint64>(image.size()));
        // Closed explicitly so that the buffered bytes are on disk before the window below is
        // created with this folder; f itself lives until SetUp ends.
        f.close();
        CMainFrameServices services;
        services.pStore = &store;
        services.clock = [this] { return now; };
        services.serverParamsDirs = {dir.toStdString()};
        frame = std::make_unique<CMainFrame>(services);
        frame->Create();
        frame->InitialUpdate();
        frame->resize(900, 600);
        frame->show();
    }
    void TearDown() override
    {
        // The window goes first, while the store it was given by pointer and the clock value its
        // lambda reads still exist.
        frame.reset();
        CTrayNotifyIcon::SetAvailableForTesting(-1);
    }

    // Adds a symbol with two days of tab-separated history. The views are told last, once the file
    // is written and the symbol names it, so whatever they read in response is complete.
    CStockInfo* AddWithHistory(const char* symbol)
    {
        CQuotewellDoc& doc = frame->Document();
        CStockInfo* s = doc.GetSymbol(doc.AddSymbol(symbol));
        s->m_strEodFile = std::string(symbol) + ".txt";
        const std::string dir = doc.GetEndOfDayDirectory();
        std::filesystem::create_directories(dir);
        // The stream is a temporary and closes at the end of the statement, before the views are
        // updated. The directory and file name are joined without a separator, so the directory
        // string must already end in one.
        std::ofstream(dir + s->m_strEodFile)
            << "05/30/24\t16:00\t10.0000\t11.0000\t9.0000\t1000\r\n"
               "05/31/24\t16:00\t10.5000\t11.5000\t9.5000\t1200\r\n";
        doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, s);
        return s;
    }
    // The symbol must have a row in the list now; its row number is looked up afresh because
    // sorting or filtering may move it.
    void SelectOnly(CStockInfo* s)
    {
        CBaseReportView* list = frame->ReportView();
        list->SelectRows({list->FindSymbolRow(s)});
    }
    CPaneSplitter& Splitter() { return *frame->findChild<CPaneSplitter*>(); }
    bool Run(unsigned id) { return frame->Router()->Execute(id); }
    CCmdUI Query(unsigned id) { return frame->Router()->Query(id); }

    QTemporaryDir m_tmp;
    CMemorySettingsStore store;
    Time64 now = 1717430400;  // Monday 2024-06-03, 12:00 in New York
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(GraphPaneTest, EndOfDayOpensBesideTheListAndClosesWhenPressedAgain)
{
    EXPECT_FALSE(Query(ID_GRAPH_ENDOFDAY).enabled);  // nothing selected
    CStockInfo* s = AddWithHistory("XYZ");
    SelectOnly(s);
    ASSERT_TRUE(Query(ID_GRAPH_ENDOFDAY).enabled);
    ASSERT_TRUE(Run(ID_GRAPH_ENDOFDAY));
    ASSERT_EQ(Splitter().PaneCount(), 2);
    EXPECT_EQ(Splitter().orientation(), Qt::Horizontal);  // "graph_horz" 0: to the right
    CGraphView* graph = frame->Panes()->FindGraphView();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(Splitter().Pane(1), graph);
    EXPECT_EQ(graph->ShownSymbol(), s);
    EXPECT_EQ(graph->Graph().GraphType.GetValue(), 11);
    EXPECT_TRUE(Query(ID_GRAPH_ENDOFDAY).checked);
    EXPECT_TRUE(Query(ID_VIEW_CLOSEGRAPH).enabled);
    // Splitting is offered only while there is no chart; the next test finds the same command
    // enabled once the chart has been closed.
    EXPECT_FALSE(Query(ID_VIEW_SPLITVERTICALLY).enabled);

    // Deleting the charted symbol empties the chart.
    frame->Document().UpdateAllViews(nullptr, HINT_SYMBOL_DELETED, s);
    // Only the hint was sent: the document still holds the symbol, so the chart empties while its
    // pane stays, and the symbol can be selected again below.
    EXPECT_EQ(graph->Graph().DrawMode.GetValue(), 1);
    SelectOnly(s);
    Run(ID_GRAPH_ENDOFDAY);  // the pane still asked for end of day: it closes
    // Runs pending events before the panes are counted, so that work the close left to the event
    // loop is done.
    QApplication::processEvents();
    EXPECT_EQ(Splitter().PaneCount(), 1);
    EXPECT_EQ(frame->Panes()->FindGraphView(), nullptr);
    EXPECT_FALSE(Query(ID_VIEW_CLOSEGRAPH).enabled);
}

TEST_F(GraphPaneTest, GraphHorzPutsTheChartBelowAndSplitCommandsAddIt)
{
    // Starting from true gives the later check its meaning: only the vertical split command can
    // have turned the setting to false.
    frame->Settings().m_bGraphHorz = true;
    AddWithHistory("ABC");
    // No row has been selected here, unlike in the end-of-day test; the allocation chart opens all
    // the same.
    Run(ID_GRAPH_ALLOCATION);
    ASSERT_EQ(Splitter().PaneCount(), 2);
    EXPECT_EQ(Splitter().orientation(), Qt::Vertical);
    EXPECT_TRUE(Query(ID_GRAPH_ALLOCATION).checked);
    Run(ID_VIEW_CLOSEGRAPH);
    QApplication::processEvents();
    EXPECT_EQ(Splitter().PaneCount(), 1);

    ASSERT_TRUE(Query(ID_VIEW_SPLITVERTICALLY).enabled);
    Run(ID_VIEW_SPLITVERTICALLY);
    EXPECT_FALSE(frame->Settings().m_bGraphHorz);
    ASSERT_EQ(Splitter().PaneCount(), 2);
    EXPECT_EQ(Splitter().orientation(), Qt::Horizontal);
    EXPECT_NE(frame->Panes()->FindGraphView(), nullptr);
    EXPECT_EQ(frame->Panes()->FindGraphView()->Graph().DrawMode.GetValue(), 1);  // caption
}

TEST_F(GraphPaneTest, TheFocusedChartTakesItsOwnCommands)
{
    CStockInfo* s = AddWithHistory("XYZ");
    SelectOnly(s);
    Run(ID_GRAPH_ENDOFDAY);
    CGraphView* graph = frame->Panes()->FindGraphView();
    ASSERT_NE(graph, nullptr);
    frame->activateWindow();
    // Focus goes to the widget inside the chart, not to the pane. The splitter must still report
    // the surrounding pane as active, or the chart's commands would not be reached.
    graph->Graph().GetHandle()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(Splitter().ActivePane(), graph);
    EXPECT_TRUE(Query(ID_RANGE_ALLDATA).enabled);
    EXPECT_TRUE(Query(ID_FILE_EXPORT).enabled);
    Run(ID_GRAPH_LIMITLINES);
    EXPECT_TRUE(frame->Settings().m_bGraphLimitLines);
    EXPECT_EQ(graph->Graph().LimitLines.GetValue(), 3);
    // Back in the list, the chart's range commands are nobody's.
    frame->ReportView()->setFocus();
    // The focus change has to be processed before the query, since routing depends on which pane
    // is active.
    QApplication::processEvents();
    EXPECT_FALSE(Query(ID_RANGE_ALLDATA).enabled);
}

}  // namespace
