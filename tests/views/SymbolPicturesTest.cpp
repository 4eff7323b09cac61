// Pictures of the symbol list's context menu and of the symbol property sheet's four pages for
// the documentation, made under a real X server:
//   TICKORA_SCREENSHOT_DIR=docs QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24"
//   build/tests/views_tests --gtest_also_run_disabled_tests --gtest_filter='SymbolPictures.*'
#include "views/SymbolCommands.h"

#include "model/PurchaseLot.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "quotes/QuoteServerList.h"
#include "symbolsheet/SymPropertySheet.h"
#include "views/BaseReportView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace tickora;

namespace {

// The name is simply appended to the directory from the environment. Nothing here creates that
// directory, so it has to exist before the pictures are saved.
QString Out(const char* name)
{
    return QString::fromLocal8Bit(qgetenv("TICKORA_SCREENSHOT_DIR")) + QLatin1Char('/') +
           QLatin1String(name);
}

// Copies pixels from the screen instead of rendering a widget, so window frames and a menu lying
// over the view are in the picture. The area is in screen coordinates, and window 0 stands for the
// whole screen.
QPixmap Grab(const QRect& area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                        area.height());
}

TEST(SymbolPictures, DISABLED_Screenshots)
{
    if (qgetenv("TICKORA_SCREENSHOT_DIR").isEmpty() ||
        QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "set TICKORA_SCREENSHOT_DIR and run under xvfb-run";
    CSettings settings;
    settings.m_nPrecision = 2;
    CQuotewellDoc doc;
    doc.SetSettings(&settings);
    struct Row {
        const char* symbol;
        const char* name;
        double last;
        double change;
    } rows[] = {{"IBM", "Intl Business Machines", 134.25, 1.5},
                {"MSFT", "Microsoft Corp", 88.5, -0.75},
                {"T", "AT&T Corp", 41.1, 0.2},
                {"@CASH", "Cash", 2500, 0}};
    for (const Row& r : rows) {
        CStockInfo* s = doc.GetSymbol(doc.AddSymbol(r.symbol));
        s->m_strCompany = r.name;
        s->m_dLast = r.last;
        s->m_dChange = r.change;
        // Ten percent above the last price, so IBM at 134.25 gets an alert at about 147.68.
        s->m_dAlertHigh = r.last * 1.1;
    }
    CStockInfo* ibm = doc.GetSymbol(doc.FindSymbol("IBM"));
    for (double shares : {100.0, 50.0}) {
        auto lot = std::make_unique<CPurchaseLot>();
        lot->m_dShares = shares;
        // The price follows from the lot size, which makes the two lots differ: 100 shares at 130
        // and 50 shares at 125.
        lot->m_dPrice = 120 + shares / 10;
        lot->m_tPurchaseDate = 1'700'000'000;
        ibm->AddLot(std::move(lot));
    }
    ibm->m_strNotes = "Long-term holding";
    settings.m_bAutoExport = true;
    ibm->m_bHistoryOverride = true;
    ibm->m_bSaveIntraday = true;
    doc.RebuildPortfolio();
    CBaseReportView view(&doc);
    view.setWindowTitle(QStringLiteral("Tickora"));
    view.setGeometry(40, 40, 640, 220);
    view.show();
    view.OnInitialUpdate();
    // Until the window is exposed there is nothing of it on the screen to copy.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    CQuoteServerList servers;
    servers.AddBuiltinServers();
    CSymbolCommandsContext ctx;
    ctx.pView = &view;
    ctx.pDoc = &doc;
    ctx.pSettings = &settings;
    ctx.pServers = &servers;
    CSymbolCommands commands(ctx);
    view.SelectRows({view.FindSymbolRow(ibm)});
    commands.ShowContextMenu(view.viewport()->mapToGlobal(QPoint(120, 40)));
    // The menu stays open after ShowContextMenu returns. The wait runs the event loop so that it
    // is painted before the grab.
    QTest::qWait(400);
    QMenu* menu = commands.LastContextMenu();
    ASSERT_TRUE(menu);
    // The smallest rectangle around both the view and the menu, with 8 pixels of margin on each
    // side, since the menu may reach beyond the view.
    const QRect both = view.frameGeometry().united(menu->geometry()).adjusted(-8, -8, 8, 8);
    EXPECT_TRUE(Grab(both).save(Out("symbol-context-menu.png")));
    menu->close();

    CSymbolSheetContext sheetCtx;
    sheetCtx.portfolio.pDoc = &doc;
    sheetCtx.portfolio.pSettings = &settings;
    sheetCtx.pServers = &servers;
    CSymPropertySheet sheet(sheetCtx, QStringLiteral("Properties"));
    sheet.m_selection = {ibm};
    sheet.m_strTitle = QStringLiteral("IBM");
    sheet.Prepare();
    sheet.move(60, 60);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // In page order: entry i names the picture of page i in the loop below.
    const char* files[] = {"symbol-general.png", "symbol-portfolio.png", "symbol-history.png",
                           "symbol-advanced.png"};
    for (int i = 0; i < 4; ++i) {
        sheet.SetActivePage(i);
        // Gives the newly chosen page time to paint; otherwise the picture could still show the
        // page before it.
        QTest::qWait(300);
        EXPECT_TRUE(Grab(sheet.frameGeometry().adjusted(-8, -8, 8, 8)).save(Out(files[i])));
    }
    sheet.reject();
}

}  // namespace
