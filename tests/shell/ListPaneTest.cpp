// The list pane of the main window: View > Transactions puts the transactions list in the
// symbol list's place (and Securities brings the symbol list back), each with its radio mark;
// beside a chart the other list is replaced in its own pane. The Sort menu and the print
// commands go to the list that is shown, Print Setup is always there, and the transactions
// list's portfolio commands open the dialogs of the portfolio library.
#include "shell/MainFrame.h"

#include "charts/GraphView.h"
#include "controls/CheckDragListBox.h"
#include "model/Hints.h"
#include "model/Transaction.h"
#include "model/TransactionColumns.h"
#include "printing/ListPrintService.h"
#include "quotes/ServerParamsCodec.h"
#include "res/CommandIds.h"
#include "shell/CommandRouter.h"
#include "shell/FramePanes.h"
#include "shell/PaneSplitter.h"
#include "shell/TrayNotifyIcon.h"
#include "transactions/TransactionView.h"
#include "views/BaseReportView.h"
#include "views/ListViewSheet.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tickora;

namespace {

// The window starts with one symbol and one purchase of it, so both the symbol list and the
// transactions list have exactly one row. Tests switch lists with router commands and identify
// what is shown by the type or address of the widget in a splitter pane. Address comparisons show
// whether a list was kept or rebuilt, and type checks show which kind took the place.
class ListPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ::setenv("XDG_DATA_HOME", (m_tmp.path() + "/data").toLocal8Bit().constData(), 1);
        CTrayNotifyIcon::SetAvailableForTesting(0);
        const QString dir = m_tmp.path() + "/params";
        QDir().mkpath(dir);
        QFile f(dir + "/tkr.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string image = ScrambleServerParams("[System]\r\nVersion=02218000\r\n");
        f.write(image.data(), static_cast<qint64>(image.size()));
        f.close();
        CMainFrameServices services;
        services.pStore = &store;
        services.clock = [this] { return now; };
        services.serverParamsDirs = {dir.toStdString()};
        frame = std::make_unique<CMainFrame>(services);
        frame->Create();
        // The document is available once Create has run. It is filled before InitialUpdate so that
        // the first display already includes the symbol and its transaction.
        CQuotewellDoc& doc = frame->Document();
        doc.AddSymbol("IBM");
        auto t = std::make_unique<CTransaction>();
        t->m_strSymbol = "IBM";
        t->m_nType = TRANS_BUY;
        t->m_dShares = 10;
        t->m_dPrice = 100;
        t->m_tDate = now;
        // Ownership passes to the document, so t is empty afterwards and must not be used.
        doc.AddTransaction(std::move(t));
        frame->InitialUpdate();
        frame->resize(900, 600);
        frame->show();
        // Lets the show and resize events take effect before a test looks at panes or focus.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Destroyed before the tray override is lifted and while store and now, which the window
        // uses through a pointer and a lambda, are still alive.
        frame.reset();
        CTrayNotifyIcon::SetAvailableForTesting(-1);
    }

    CPaneSplitter& Splitter() { return *frame->findChild<CPaneSplitter*>(); }
    bool Run(unsigned id) { return frame->Router()->Execute(id); }
    CCmdUI Query(unsigned id) { return frame->Router()->Query(id); }

    QTemporaryDir m_tmp;
    CMemorySettingsStore store;
    Time64 now = 1717430400;  // Monday 2024-06-03, 12:00 in New York
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(ListPaneTest, TransactionsAndSecuritiesSwapTheListInPlace)
{
    EXPECT_TRUE(Query(ID_VIEW_SECURITIES).checked);
    EXPECT_FALSE(Query(ID_VIEW_TRANSACTIONS).checked);

    ASSERT_TRUE(Run(ID_VIEW_TRANSACTIONS));
    ASSERT_EQ(Splitter().PaneCount(), 1);
    // The cast gives null for any other widget class, so it doubles as the check of which list is
    // shown.
    auto* list = qobject_cast<CTransactionView*>(Splitter().Pane(0));
    ASSERT_NE(list, nullptr) << "the transactions list took the symbol list's place";
    EXPECT_EQ(list->RowCount(), 1);
    EXPECT_TRUE(Query(ID_VIEW_TRANSACTIONS).checked);
    EXPECT_FALSE(Query(ID_VIEW_SECURITIES).checked);
    EXPECT_FALSE(frame->CategoryCombo()->isEnabled()) << "categories are for the symbol list";

    // Commands reach the shown list: the Sort menu is its own, printing has its rows.
    list->setFocus();
    QApplication::processEvents();
    QMenu sort;
    // The two entries stand for the fixed head of the Sort menu. The list appends its own items
    // after them, so its first one is at index 2.
    sort.addAction(QStringLiteral("Ascending"));
    sort.addSeparator();
    frame->Panes()->ActiveList()->BuildSortMenu(&sort);
    // Guards the index below: more than two actions means the list added at least one.
    ASSERT_GT(sort.actions().size(), 2);
    EXPECT_EQ(sort.actions()[2]->text(), QStringLiteral("by Date"));
    EXPECT_TRUE(Query(ID_FILE_PRINT).enabled);
    EXPECT_TRUE(Query(ID_FILE_PRINT_PREVIEW).enabled);
    EXPECT_TRUE(Query(ID_FILE_PRINT_SETUP).enabled);
    EXPECT_TRUE(Query(ID_VIEW_PROPERTIES).enabled);
    // The symbol commands checked next are queried with the only transaction selected.
    list->SelectRows({0});
    EXPECT_TRUE(Query(ID_SYMBOL_ENTERPURCHASE).enabled) << "the Purchase dialog is there";
    EXPECT_TRUE(Query(ID_SYMBOL_PROPERTIES).enabled) << "and the symbol property sheet";
    EXPECT_TRUE(Query(ID_SYMBOL_DELETE).enabled);

    ASSERT_TRUE(Run(ID_VIEW_TRANSACTIONS));
    // The same address means that the list was left in place, not replaced by an equal new one,
    // which would have lost its selection and focus.
    EXPECT_EQ(Splitter().Pane(0), list) << "showing the shown list again changes nothing";

    ASSERT_TRUE(Run(ID_VIEW_SECURITIES));
    ASSERT_EQ(Splitter().PaneCount(), 1);
    EXPECT_EQ(Splitter().Pane(0), frame->ReportView());
    EXPECT_TRUE(Query(ID_VIEW_SECURITIES).checked);
    EXPECT_TRUE(frame->CategoryCombo()->isEnabled());
    // A widget released with deleteLater survives until its DeferredDelete event is delivered,
    // which processEvents does not do at this level. Sending those events explicitly makes the
    // search below show whether the old list was really let go.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->findChild<CTransactionView*>(), nullptr) << "the transactions list is gone";
    EXPECT_EQ(frame->ReportView()->RowCount(), 1);
}

TEST_F(ListPaneTest, BesideAChartTheListIsReplacedInItsOwnPane)
{
    frame->Settings().m_bGraphHorz = false;
    ASSERT_TRUE(Run(ID_VIEW_SPLITVERTICALLY));
    ASSERT_EQ(Splitter().PaneCount(), 2);
    ASSERT_NE(qobject_cast<CGraphView*>(Splitter().Pane(1)), nullptr);
    ASSERT_TRUE(Run(ID_VIEW_TRANSACTIONS));
    ASSERT_EQ(Splitter().PaneCount(), 2);
    // The new list must take index 0, where the old one was. Appending it after the chart would
    // also give two panes, so the count alone would not catch that.
    EXPECT_NE(qobject_cast<CTransactionView*>(Splitter().Pane(0)), nullptr);
    EXPECT_NE(qobject_cast<CGraphView*>(Splitter().Pane(1)), nullptr) << "the chart stays";
    ASSERT_TRUE(Run(ID_VIEW_SECURITIES));
    EXPECT_EQ(Splitter().Pane(0), frame->ReportView());
}

}  // namespace

// Pictures for docs/: the transactions list in the main window, its Columns page and a print
// preview page. TICKORA_SCREENSHOT_DIR=docs xvfb-run -a -s "-screen 0 1000x700x24"
// build/tests/shell_tests --gtest_also_run_disabled_tests --gtest_filter='*Screenshots*'
TEST_F(ListPaneTest, DISABLED_Screenshots)
{
    const char* outDir = std::getenv("TICKORA_SCREENSHOT_DIR");
    // Stops here if the variable is unset; otherwise the folder would be an empty string and the
    // pictures would be aimed at the file system root.
    ASSERT_NE(outDir, nullptr);
    const QString dir = QString::fromLocal8Bit(outDir);
    CQuotewellDoc& doc = frame->Document();
    static const char* const kSymbols[] = {"IBM", "MSFT", "AAPL", "KO", "GE", "@CASH"};
    // IBM is already there from SetUp, so the negative result of FindSymbol is what decides
    // whether to add a symbol.
    for (const char* s : kSymbols)
        if (doc.FindSymbol(s) < 0)
            doc.AddSymbol(s);
    // Adds 24 transactions to the one from SetUp, which makes 25 rows.
    for (int i = 0; i < 24; ++i) {
        auto t = std::make_unique<CTransaction>();
        // The remainder runs from 0 to 4, so the first five symbols take turns and @CASH never
        // gets a transaction.
        t->m_strSymbol = kSymbols[i % 5];
        // Sales fall on i = 3, 7, 11, 15, 19 and 23, splits on 6, 13 and 20, and the other 15 are
        // purchases. The two conditions first coincide at 27, beyond the loop, so their order does
        // not matter here.
        t->m_nType = i % 4 == 3 ? TRANS_SELL : (i % 7 == 6 ? TRANS_SPLIT : TRANS_BUY);
        t->m_dShares = 10 + i * 5;
        t->m_dPrice = 20 + i * 3.25;
        // Only sales carry a basis, and it stays below the price: for i = 3 it is 25.5 against
        // 29.75, so each sale shows a gain before commission.
        t->m_dBasis = t->m_nType == TRANS_SELL ? 18 + i * 2.5 : 0;
        t->m_dCommission = t->m_nType == TRANS_SPLIT ? 0 : 9.95;
        // Dates rise by one day per step, from 30 days before now at i = 0 to 7 days before at i =
        // 23.
        t->m_tDate = now - (30 - i) * 86400;
        doc.AddTransaction(std::move(t));
    }
    frame->Settings().m_nViewGrid = 1;
    frame->Settings().m_bViewFullRow = true;
    ASSERT_TRUE(Run(ID_VIEW_TRANSACTIONS));
    auto* list = frame->findChild<CTransactionView*>();
    ASSERT_NE(list, nullptr);
    // Sorting comes before selecting because the rows below are given by position, and a later
    // sort could move other transactions there.
    list->SortByColumn(TRANSCOL_SYMBOL);
    list->SelectRows({3, 4});
    frame->resize(860, 520);
    // Layout and painting requests are handled before the window is captured, so the picture has
    // the new size and selection.
    QApplication::processEvents();
    frame->grab().save(dir + QStringLiteral("/transactions.png"));

    CListViewSheet sheet(*list, frame->Settings(), &doc, frame.get());
    sheet.Page()->ColumnList()->setCurrentRow(3);
    sheet.show();
    QApplication::processEvents();
    sheet.grab().save(dir + QStringLiteral("/columns-page.png"));
    sheet.reject();

    QPrintPreviewDialog preview(&frame->Panes()->PrintService().Printer(), frame.get());
    // The source and header are captured by reference in the handler below, so both must stay in
    // scope for as long as the preview can ask for a repaint.
    const CItemModelPrintSource source(*list->model());
    const CListPrintHeader header = frame->Panes()->PrintService().Header();
    // The preview has no content of its own: it emits paintRequested when it needs pages, so the
    // handler must be connected before show.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* p) { CListPrintService::PrintAll(*p, source, header); });
    preview.resize(820, 640);
    preview.show();
    QApplication::processEvents();
    // A second pass handles events that the first one queued, so the preview is drawn before it is
    // captured.
    QApplication::processEvents();
    preview.grab().save(dir + QStringLiteral("/print-preview.png"));
    preview.close();
}
