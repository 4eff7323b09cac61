// The main window headless: its bars, panes and menus, what closing saves, the Server
// Parameters rule, alerts with the tray icon (a deleted symbol or another document lowers the
// count), minimising to the tray, and commands without a handler doing nothing.
#include "shell/MainFrame.h"

#include "model/DocumentFile.h"
#include "tests/model/StkFixtureBuilder.h"

#include "model/Base64.h"
#include "platform/DialUpFake.h"
#include "quotes/ServerParamsCodec.h"
#include "quotes/net/AuthenticationDlg.h"
#include "shell/CommandRouter.h"
#include "shell/TrayNotifyIcon.h"
#include "shell/WindowPlacement.h"
#include "ticker/TickerCommands.h"
#include "views/BaseReportView.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tickora;

namespace {

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ::setenv("XDG_DATA_HOME", (m_tmp.path() + "/data").toLocal8Bit().constData(), 1);
        CTrayNotifyIcon::SetAvailableForTesting(0);
    }
    void TearDown() override { CTrayNotifyIcon::SetAvailableForTesting(-1); }

    // A frame over the store; with paramsValid a good Server Parameters file is found. With
    // realBoxes its messages are real message boxes instead of answers from told/answer.
    std::unique_ptr<CMainFrame> Make(bool paramsValid = true, bool realBoxes = false)
    {
        const QString dir = m_tmp.path() + (paramsValid ? "/params" : "/none");
        if (paramsValid && !QFile::exists(dir + "/tkr.dat")) {
            QDir().mkpath(dir);
            QFile f(dir + "/tkr.dat");
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            const std::string image = ScrambleServerParams("[System]\r\nVersion=02218000\r\n");
            f.write(image.data(), static_cast<qint64>(image.size()));
        }
        CMainFrameServices services;
        services.pStore = &store;
        services.clock = [this] { return now; };
        services.serverParamsDirs = {dir.toStdString()};
        services.pClientFactory = factory;
        services.pDialUp = dialup;
        if (!realBoxes)
            services.prompt = [this](std::string_view text, PromptButtons buttons) {
                told.emplace_back(text);
                return buttons == PromptButtons::Ok ? PromptAnswer::Ok : answer;
            };
        auto frame = std::make_unique<CMainFrame>(services);
        frame->Create();
        frame->SetAlertEffects({[this] { ++flashes; }, [this] { ++beeps; },
                                [this](const QString& f) { sounds.append(f); }});
        frame->InitialUpdate();
        return frame;
    }

    QTemporaryDir m_tmp;
    CMemorySettingsStore store;
    Time64 now = 1717430400;  // a Monday, 12:00 in New York
    int flashes = 0, beeps = 0;
    QStringList sounds;
    IUpdateClientFactory* factory = nullptr;
    IDialUp* dialup = nullptr;
    // The messages and questions the frame showed, and the answer to its questions.
    std::vector<std::string> told;
    PromptAnswer answer = PromptAnswer::No;
};

// Clients that only count their starts; nothing leaves the process.
struct CountingClient : CUpdateClient {
    explicit CountingClient(int& starts) : m_starts(starts) {}
    void StartRequest() override { ++m_starts; }
    void CloseSocket() override {}
    int& m_starts;
};
struct CountingFactory : IUpdateClientFactory {
    std::unique_ptr<CUpdateClient> CreateClient(CUpdateScheduler&) override
    {
        return std::make_unique<CountingClient>(starts);
    }
    int starts = 0;
};

QStringList ActionTexts(const QList<QAction*>& actions)
{
    QStringList t;
    for (QAction* a : actions)
        t << (a->isSeparator() ? "-" : qobject_cast<QWidgetAction*>(a) ? "[combo]" : a->toolTip());
    return t;
}

}  // namespace

TEST_F(MainFrameTest, BarsPanesMenusAndTitle)
{
    auto f = Make();
    QStringList menus;
    for (QAction* a : f->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Symbol", "&View", "&Options", "&Help"}));

    auto bars = f->findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 3);
    auto bar = [&](const char* name) { return f->findChild<QToolBar*>(name); };
    EXPECT_EQ(ActionTexts(bar("Standard")->actions()),
              (QStringList{"New", "Open", "Save", "-", "Cut", "Copy", "Paste", "-", "Print",
                           "About", "Help", "Software Update Wizard"}));
    EXPECT_EQ(ActionTexts(bar("Symbol")->actions()),
              (QStringList{"Intraday Graph", "End of Day Graph", "Allocation Graph", "News", "-",
                           "View Properties", "-", "[combo]", "-", "New Category",
                           "Delete Category", "Export Category"}));
    EXPECT_EQ(ActionTexts(bar("Network")->actions()),
              (QStringList{"Update All", "Stop", "Go", "-", "[combo]", "-", "Symbol Lookup"}));
    // Network bar right of the standard bar, the symbol bar on a row of its own.
    EXPECT_FALSE(f->toolBarBreak(bar("Network")));
    EXPECT_TRUE(f->toolBarBreak(bar("Symbol")));

    EXPECT_EQ(f->CountdownPane()->width(), 200);
    EXPECT_EQ(f->windowTitle(), "Tickora - Untitled");
    auto* splitter = qobject_cast<QSplitter*>(f->centralWidget());
    ASSERT_NE(splitter, nullptr);
    ASSERT_EQ(splitter->count(), 1);
    EXPECT_EQ(splitter->widget(0), f->ReportView());

    // The category combo lists the views; the server combo the enabled services, current one
    // selected.
    EXPECT_EQ(f->CategoryCombo()->itemText(0), "All Symbols");
    EXPECT_EQ(f->CategoryCombo()->itemText(1), "Portfolio");
    EXPECT_EQ(f->ServerCombo()->count(), 12);
    EXPECT_EQ(f->ServerCombo()->currentData().toInt(), 8);
}

TEST_F(MainFrameTest, ClosingSavesPlacementPathAndSettings)
{
    store.WriteInt("profile_version", 3);
    store.WriteInt("autoupdate", 1);
    store.WriteInt("lastverint", 9);
    store.WriteString("document_path", "/gone/old.stk");
    auto f = Make();
    f->show();
    f->close();
    EXPECT_EQ(store.ReadInt("profile_version"), 3);
    EXPECT_EQ(store.ReadInt("autoupdate"), 1);
    EXPECT_EQ(store.ReadInt("lastverint"), 9);
    EXPECT_EQ(store.ReadString("document_path"), "") << "an untitled document stores no path";
    EXPECT_TRUE(store.Contains("wp.showCmd"));
    EXPECT_TRUE(store.Contains("wp.right"));
    EXPECT_TRUE(store.Contains("state", "Toolbars3"));
}

TEST_F(MainFrameTest, MissingServerParametersKeepsUpdatesOffButNotTheSavedChoice)
{
    store.WriteInt("profile_version", 3);
    store.WriteInt("autoupdate", 1);
    auto f = Make(false);
    EXPECT_FALSE(f->ServerParamsLoaded());
    EXPECT_FALSE(f->Scheduler().UpdatesOn());
    f->OnTimer();
    EXPECT_TRUE(f->Scheduler().Stopped());
    EXPECT_EQ(f->CountdownPane()->text(), "Updates are off");
    EXPECT_EQ(f->MessagePane()->text(), "Idle");
    f->close();
    EXPECT_EQ(store.ReadInt("autoupdate"), 1);

    auto g = Make(true);
    EXPECT_TRUE(g->ServerParamsLoaded());
    EXPECT_TRUE(g->Scheduler().UpdatesOn()) << "autoupdate 1 on a Monday";
}

TEST_F(MainFrameTest, AlertsFlashTheTrayAndStopWhenTheirSymbolsGo)
{
    CTrayNotifyIcon::SetAvailableForTesting(1);
    store.WriteInt("alert_type", ALERT_FLASH);
    auto f = Make();
    ASSERT_TRUE(f->Tray());
    ASSERT_TRUE(f->Tray()->IsShown());
    EXPECT_EQ(f->Tray()->ToolTip(), "Tickora");
    CQuotewellDoc& doc = f->Document();
    CStockInfo* a = doc.GetSymbol(doc.AddSymbol("IBM"));
    CStockInfo* b = doc.GetSymbol(doc.AddSymbol("MSFT"));

    a->m_bAlert = true;
    f->NotifyAlert(true);
    b->m_bAlert = true;
    f->NotifyAlert(true);
    EXPECT_EQ(flashes, 2);
    EXPECT_EQ(f->Tray()->IconKey(), 0) << "two flashes: the icon blinked and is back";
    f->OnTimer();
    EXPECT_EQ(flashes, 3) << "a flash every second while in alert";
    EXPECT_EQ(f->Tray()->IconKey(), 1);

    f->ClearAlert(a);
    EXPECT_EQ(f->Alerts().Count(), 1);
    // Deleting the other symbol in alert stops the blinking and restores the tray icon.
    ASSERT_TRUE(doc.DeleteSymbol(b, false));
    EXPECT_EQ(f->Alerts().Count(), 0);
    EXPECT_EQ(f->Tray()->IconKey(), 0);
    f->OnTimer();
    EXPECT_EQ(flashes, 3);

    // A new document leaves nothing counted either.
    CStockInfo* c = doc.GetSymbol(doc.AddSymbol("T"));
    c->m_bAlert = true;
    f->NotifyAlert(true);
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(f->OnFileNew());
    EXPECT_EQ(f->Alerts().Count(), 0);
    const int before = flashes;
    f->OnTimer();
    EXPECT_EQ(flashes, before);
}

TEST_F(MainFrameTest, AlertActionsByType)
{
    struct Case {
        int type;
        const char* wav;
        int flashes, beeps, sounds;
    } cases[] = {
        {ALERT_BEEP, "", 0, 1, 0},
        {ALERT_WAVE, "/sounds/ding.wav", 0, 0, 1},
        {ALERT_WAVE, "", 0, 0, 0},
        {ALERT_NONE, "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        flashes = beeps = 0;
        sounds.clear();
        store.WriteInt("alert_type", c.type);
        store.WriteString("alert_wavfile", c.wav);
        auto f = Make();
        f->NotifyAlert(true);
        EXPECT_EQ(flashes, c.flashes) << c.type;
        EXPECT_EQ(beeps, c.beeps) << c.type;
        EXPECT_EQ(sounds.size(), c.sounds) << c.type;
    }
}

TEST_F(MainFrameTest, MinimisingGoesToTheTrayAndAClickBringsItBack)
{
    CTrayNotifyIcon::SetAvailableForTesting(1);
    auto f = Make();
    f->show();
    QApplication::processEvents();
    f->showMinimized();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(f->isVisible()) << "hidden into the tray";
    f->Tray()->OnLeftClick();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->isMinimized());

    // Exit from the tray menu while the window is hidden ends the program, and the placement
    // it saves brings the next start straight back into the tray.
    f->ShowMainWindow(false);
    ASSERT_FALSE(f->isVisible());
    QMenu* trayMenu = nullptr;
    for (QMenu* m : f->findChildren<QMenu*>())
        if (!m->actions().isEmpty() && m->actions().first()->text() == "&Update All Symbols")
            trayMenu = m;
    ASSERT_NE(trayMenu, nullptr);
    emit trayMenu->aboutToShow();
    QAction* exit = trayMenu->actions().last();
    ASSERT_EQ(exit->text(), "E&xit");
    ASSERT_TRUE(exit->isEnabled());
    bool closed = false;
    QObject::connect(f.get(), &CMainFrame::closed, [&] { closed = true; });
    exit->trigger();
    EXPECT_TRUE(closed);
    EXPECT_EQ(store.ReadInt("wp.showCmd"), SW_SHOWMINIMIZED);

    // Without the tray icon ("systray" off) minimising stays an ordinary minimise.
    store.WriteInt("systray", 0);
    auto g = Make();
    EXPECT_FALSE(g->Tray() && g->Tray()->IsShown());
    g->show();
    g->showMinimized();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(g->isVisible());
}

TEST_F(MainFrameTest, KeysWithoutAHandlerDoNothing)
{
    auto f = Make();
    f->show();
    f->activateWindow();
    QApplication::setActiveWindow(f.get());
    f->ReportView()->setFocus();
    QApplication::processEvents();
    CQuotewellDoc& doc = f->Document();
    doc.AddSymbol("IBM");
    doc.SetModifiedFlag(false);
    f->Router()->UpdateAll();
    EXPECT_FALSE(f->Router()->Query(ID_EDIT_UNDO).enabled);
    for (auto key : {Qt::Key_Z}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(f->ReportView(), &press);
    }
    EXPECT_FALSE(doc.IsModified()) << "Ctrl+Z never changes the document";
    EXPECT_EQ(doc.GetSymbolCount(), 1);
    // Commands of later parts are there and routed, but off.
    for (unsigned id : {ID_SYMBOL_UPDATEALL, ID_EDIT_COPY, ID_APP_ABOUT, ID_FILE_PRINT})
        EXPECT_FALSE(f->Router()->Query(id).enabled) << FindCommand(id)->name;
    for (unsigned id : {ID_FILE_NEW, ID_FILE_OPEN, ID_VIEW_STATUS_BAR, ID_SORT_ASCENDING})
        EXPECT_TRUE(f->Router()->Query(id).enabled) << FindCommand(id)->name;
}

TEST_F(MainFrameTest, MenuPromptsCoverTheCountdownWhileAMenuIsOpen)
{
    auto f = Make();
    f->show();
    f->OnTimer();
    ASSERT_TRUE(f->CountdownPane()->isVisible());
    QMenu* file = f->menuBar()->actions().first()->menu();
    emit file->aboutToShow();
    EXPECT_FALSE(f->CountdownPane()->isVisible());
    emit file->aboutToHide();
    EXPECT_TRUE(f->CountdownPane()->isVisible());
}

TEST_F(MainFrameTest, CountdownPaneSizedOncePerSymbol)
{
    auto f = Make();
    int a = 0, b = 0;
    f->SetCountdownText("Next Update: IBM (00:10)", &a);
    const int w = f->CountdownPane()->width();
    f->SetCountdownText("Next Update: IBM (00:09)", &a);
    EXPECT_EQ(f->CountdownPane()->width(), w);
    f->SetCountdownText("Next Update: VERYLONGSYMBOL (00:09)", &b);
    EXPECT_GT(f->CountdownPane()->width(), w);
    EXPECT_EQ(f->CountdownPane()->text(), "Next Update: VERYLONGSYMBOL (00:09)");

    // Texts without a symbol size the pane each time: a longer one after a shorter one
    // ("Stop" pressed while updates are off) is shown whole.
    QLabel* pane = f->CountdownPane();
    for (const char* text : {"No symbols", "Updates are off", "Updates are stopped"}) {
        f->SetCountdownText(text, nullptr);
        EXPECT_GE(pane->width(), pane->fontMetrics().horizontalAdvance(text)) << text;
    }
}

TEST_F(MainFrameTest, CategoryComboAndMenuSelectTheView)
{
    auto f = Make();
    CQuotewellDoc& doc = f->Document();
    const std::uint16_t id = doc.AddCategory("Tech");
    f->RefreshCategoryCombo();
    ASSERT_EQ(f->CategoryCombo()->count(), 3);
    f->CategoryCombo()->setCurrentIndex(2);
    EXPECT_EQ(doc.m_nCurrentView, id);
    EXPECT_TRUE(f->Router()->Execute(tickora::ID_CATEGORY_FIRST + VIEW_PORTFOLIO));
    EXPECT_EQ(doc.m_nCurrentView, VIEW_PORTFOLIO);
    EXPECT_EQ(f->GetSelectedCategory(), VIEW_PORTFOLIO);
    EXPECT_TRUE(f->Router()->Query(tickora::ID_CATEGORY_FIRST + VIEW_PORTFOLIO).checked);
}

TEST_F(MainFrameTest, TicksInsideAModalDialogStartNoRequest)
{
    // A credentials prompt or message box runs a nested event loop in which the timer fires.
    store.WriteInt("profile_version", 3);
    store.WriteInt("autoupdate", 1);
    store.WriteInt("update_noweekends", 0);
    CountingFactory counting;
    factory = &counting;
    auto f = Make();
    f->Document().AddSymbol("IBM");
    f->RunModal([&] {
        for (int i = 0; i < 3; ++i) {
            now += 1;
            f->OnTimer();
        }
        return 0;
    });
    EXPECT_EQ(counting.starts, 0);
    EXPECT_EQ(f->Scheduler().CurrentTime(), now) << "the clock still moves";
    for (int i = 0; i < 3; ++i) {
        now += 1;
        f->OnTimer();
    }
    EXPECT_EQ(counting.starts, 1) << "after the dialog the due symbol is fetched";
}

TEST_F(MainFrameTest, SortPopupItemsOfTheListRunTheirCommand)
{
    auto f = Make();
    f->Document().AddSymbol("IBM");
    f->Document().AddSymbol("AAPL");
    f->InitialUpdate();
    QMenu* sort = f->Router()->PopupStartingWith(ID_SORT_ASCENDING);
    ASSERT_NE(sort, nullptr);
    emit sort->aboutToShow();
    QAction* byPrice = nullptr;
    for (QAction* a : sort->actions())
        if (a->data().toUInt() == ID_SORT_BYFIELD_FIRST + 2)
            byPrice = a;
    ASSERT_NE(byPrice, nullptr) << "the list built its sort items";
    const int before = f->ReportView()->GetSortField();
    byPrice->trigger();
    EXPECT_EQ(f->ReportView()->GetSortField(), 2);
    EXPECT_NE(before, 2);
    // One run per trigger: the same column again flips the direction once.
    const bool ascending = f->ReportView()->IsSortAscending();
    byPrice->trigger();
    EXPECT_NE(f->ReportView()->IsSortAscending(), ascending) << "one flip per trigger";
    EXPECT_EQ(byPrice, f->Router()->RangeAction(ID_SORT_BYFIELD_FIRST + 2))
        << "the item is the routed action";
}

namespace {

// A menu as the user sees it: "text=command" per item, "-" per separator, "title>" ... "<"
// around a submenu; hidden items are left out.
void Flatten(const QMenu* menu, QStringList& out)
{
    for (const QAction* a : menu->actions()) {
        if (!a->isVisible())
            continue;
        if (a->isSeparator()) {
            out << "-";
        } else if (a->menu()) {
            out << a->text() + ">";
            Flatten(a->menu(), out);
            out << "<";
        } else {
            out << a->text() + "=" + QString::number(a->property("tickoraCommand").toUInt());
        }
    }
}

}  // namespace

TEST_F(MainFrameTest, MenuBarItemsInTheirOrder)
{
    // Written from the program's menu resource: texts as stored, the command numbers, the
    // separators and the submenus. The dynamic category and sort items come after them.
    const std::vector<std::pair<QString, QStringList>> wanted = {
        {"&File",
         {"&New\tCtrl+N=57600", "&Open...\tCtrl+O=57601", "&Save\tCtrl+S=57603",
          "Save &As...=57604", "&Export...=32796", "&Import...=32825", "-", "Set Password...=32916",
          "-", "&Print...\tCtrl+P=57607", "Print Pre&view=57609", "P&rint Setup...=57606", "-",
          "Recent File=57616", "-", "E&xit=57665"}},
        {"&Edit",
         {"Cu&t\tCtrl+X=57635", "&Copy\tCtrl+C=57634", "&Paste\tCtrl+V=57637", "-",
          "Select &All\tCtrl+A=32815", "-", "&Find...\tCtrl+F=57636", "Find &Next\tCtrl+G=57645"}},
        {"&Symbol",
         {"&Lookup...\tAlt+L=32839",
          "-",
          "&New\tAlt+Ins=32780",
          "&Delete\tAlt+Del=32779",
          "Rena&me=32826",
          "Update &Selected\tAlt+U=32781",
          "Update All\tCtrl+U=32778",
          "Clear Alert\tAlt+A=32788",
          "&Clear All Alerts\tAlt+C=32789",
          "Set Valu&e=32842",
          "-",
          "Enter P&urchase...=32795",
          "Enter S&ale...=32840",
          "-",
          "&Graph>",
          "&Intraday=32843",
          "&End of Day=32844",
          "&Allocation=32858",
          "-",
          "Get &History Data...=32915",
          "<",
          "Ne&ws...\tAlt+W=32868",
          "-",
          "Ca&tegories...=32814",
          "P&roperties...\tAlt+Enter=32787"}},
        {"&View",
         {"C&ategory>",
          "&New...=32812",
          "&Delete=32813",
          "&Rename...=32878",
          "-",
          "<",
          "&Sort>",
          "&Ascending=32818",
          "-",
          "<",
          "-",
          "Split &Vertically=32861",
          "Split &Horizontally=32860",
          "&Close Graph=32879",
          "-",
          "Sec&urities\tCtrl+T=32901",
          "&Transactions\tAlt+T=32881",
          "-",
          "Ticker &Bar=32880",
          "-",
          "P&roperties...\tAlt+P=32790"}},
        {"&Options",
         {"&General Preferences...=32782", "-", "&Standard Toolbar=59392", "&Network Toolbar=32816",
          "S&ymbol Toolbar=32820", "Status &Bar=59393", "-", "Always on &Top=32791"}},
        {"&Help",
         {"&Help Topics\tF1=57667", "&Quick Start Guide=32883", "Ti&p of the Day...=32864", "-",
          "&Release Notes=32903", "Technical &Support=32848", "Software Update &Wizard=32906", "-",
          "Online Product &Information=32882", "-", "&About...=57664"}},
    };
    auto f = Make();
    f->Router()->UpdateAll();  // an empty recent-file list shows its one disabled slot
    const QList<QAction*> bar = f->menuBar()->actions();
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(wanted.size()));
    for (size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(bar[static_cast<qsizetype>(i)]->text(), wanted[i].first);
        QStringList items;
        Flatten(bar[static_cast<qsizetype>(i)]->menu(), items);
        EXPECT_EQ(items, wanted[i].second) << wanted[i].first.toStdString();
    }
}

TEST_F(MainFrameTest, DialUpPromptSuspendsUpdatesAndCancelKeepsThemStopped)
{
    // With no saved dial-up user name the dial asks for it; while the prompt is open nothing is
    // fetched, Cancel leaves updates stopped until Go, OK puts back what was there before.
    store.WriteInt("profile_version", 3);
    store.WriteInt("autoupdate", 1);
    store.WriteInt("update_noweekends", 0);
    store.WriteInt("ras_enabled", 1);
    store.WriteString("ras_connection", "Work");
    CDialUpFake fake;
    fake.entries = {"Work"};
    dialup = &fake;
    CountingFactory counting;
    factory = &counting;

    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "OK" : "Cancel");
        fake.dials.clear();
        auto f = Make();
        f->Document().AddSymbol("IBM");
        QString title;
        bool stoppedWhileOpen = false;
        bool prompted = false;
        const auto answer = [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            prompted = true;
            title = dlg->windowTitle();
            stoppedWhileOpen = f->Scheduler().Stopped();
            accept ? dlg->accept() : dlg->reject();
        };
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, answer);
        poll.start(10);
        for (int i = 0; i < 5 && !prompted; ++i) {
            now += 1;
            f->OnTimer();
        }
        poll.stop();
        ASSERT_TRUE(prompted) << "the dial asked for the user name";
        EXPECT_EQ(title, "Dial-Up Networking");
        EXPECT_TRUE(stoppedWhileOpen);
        EXPECT_EQ(f->Scheduler().Stopped(), !accept);
        EXPECT_EQ(fake.dials.size(), accept ? 1u : 0u);
    }
}

TEST_F(MainFrameTest, OpeningAnOlderFileKeepsItModifiedAndNewDropsThePassword)
{
    auto f = Make();
    auto write = [&](const QString& name, const std::string& image) {
        const std::string path = (m_tmp.path() + "/" + name).toStdString();
        EXPECT_TRUE(WriteFileAtomic(path, image, nullptr));
        return QString::fromStdString(path);
    };
    // A version 9 file is converted on open (a view profile, tranches into transactions), so
    // it must stay modified for the user to be offered a save in the current version.
    ASSERT_TRUE(f->OpenDocumentFile(write("old.stk", BuildFixtureDocument(MakeVersionFixture(9)))));
    EXPECT_TRUE(f->Document().IsModified());

    // The same document in the current version opens unmodified (the converted one is let go
    // without the save question).
    const std::string current = *WriteStkImage(f->Document());
    f->Document().SetModifiedFlag(false);
    ASSERT_TRUE(f->OpenDocumentFile(write("new.stk", current)));
    EXPECT_FALSE(f->Document().IsModified());

    // File > New after a guarded document: the new one has no password of its own.
    f->Document().m_strCredentials = "guarded";
    ASSERT_TRUE(f->OnFileNew());
    EXPECT_FALSE(f->Document().HasDocumentCredentials());
    EXPECT_FALSE(f->Document().IsModified());
}

TEST_F(MainFrameTest, ClearAlertCommandsEndTheAlertFromMenuKeysAndTray)
{
    CTrayNotifyIcon::SetAvailableForTesting(1);
    store.WriteInt("alert_type", ALERT_FLASH);
    auto f = Make();
    f->show();
    f->activateWindow();
    QApplication::setActiveWindow(f.get());
    CQuotewellDoc& doc = f->Document();
    CStockInfo* ibm = doc.GetSymbol(doc.AddSymbol("IBM"));
    CStockInfo* msft = doc.GetSymbol(doc.AddSymbol("MSFT"));
    CStockInfo* t = doc.GetSymbol(doc.AddSymbol("T"));
    // One symbol in alert lies outside the category on screen.
    const std::uint16_t tech = doc.AddCategory("Tech");
    doc.AddToCategory(ibm, tech);
    doc.AddToCategory(msft, tech);
    f->InitialUpdate();
    f->CategoryCombo()->setCurrentIndex(f->CategoryCombo()->findData(uint(tech)));
    ASSERT_EQ(f->ReportView()->GetRowSymbols().size(), 2u);

    EXPECT_FALSE(f->Router()->Query(ID_SYMBOL_CLEARALLALERTS).enabled) << "nothing in alert";
    for (CStockInfo* s : {ibm, msft, t}) {
        s->m_bAlert = true;
        f->NotifyAlert(true);
    }
    ASSERT_EQ(f->Alerts().Count(), 3);
    EXPECT_TRUE(f->Router()->Query(ID_SYMBOL_CLEARALLALERTS).enabled);

    // Clear Alert takes the selected symbols that are in alert, and only while there is one.
    f->ReportView()->SelectRows({f->ReportView()->FindSymbolRow(msft)});
    EXPECT_TRUE(f->Router()->Query(ID_SYMBOL_CLEARALERT).enabled);
    // The actions carry the keys; the router brings their state up to date at idle.
    QAction* clearOne = f->Router()->Action(ID_SYMBOL_CLEARALERT);
    QAction* clearAll = f->Router()->Action(ID_SYMBOL_CLEARALLALERTS);
    ASSERT_TRUE(clearOne && clearAll);
    EXPECT_TRUE(clearOne->shortcuts().contains(QKeySequence("Alt+A")));
    EXPECT_TRUE(clearAll->shortcuts().contains(QKeySequence("Alt+C")));
    f->Router()->UpdateAll();
    clearOne->trigger();
    EXPECT_FALSE(msft->m_bAlert);
    EXPECT_TRUE(ibm->m_bAlert);
    EXPECT_EQ(f->Alerts().Count(), 2);
    EXPECT_FALSE(f->Router()->Query(ID_SYMBOL_CLEARALERT).enabled) << "the selection is clear";

    // Clear All Alerts from the menu ends every alert, the one off screen too, and the blinking.
    f->OnTimer();
    f->Router()->UpdateAll();
    clearAll->trigger();
    EXPECT_FALSE(ibm->m_bAlert);
    EXPECT_FALSE(t->m_bAlert);
    EXPECT_EQ(f->Alerts().Count(), 0);
    EXPECT_EQ(f->Tray()->IconKey(), 0);
    const int flashed = flashes;
    f->OnTimer();
    EXPECT_EQ(flashes, flashed) << "no more flashing";
    EXPECT_FALSE(f->Router()->Query(ID_SYMBOL_CLEARALLALERTS).enabled);

    // The tray menu's item does the same, the window hidden in the tray.
    t->m_bAlert = true;
    f->NotifyAlert(true);
    f->ShowMainWindow(false);
    QMenu* trayMenu = nullptr;
    for (QMenu* m : f->findChildren<QMenu*>())
        if (!m->actions().isEmpty() && m->actions().first()->text() == "&Update All Symbols")
            trayMenu = m;
    ASSERT_NE(trayMenu, nullptr);
    emit trayMenu->aboutToShow();
    QAction* trayClear = trayMenu->actions().at(1);
    ASSERT_EQ(trayClear->text(), "&Clear All Alerts");
    ASSERT_TRUE(trayClear->isEnabled());
    trayClear->trigger();
    EXPECT_FALSE(t->m_bAlert);
    EXPECT_EQ(f->Alerts().Count(), 0);
}

namespace {

// Answers the next file dialog the frame opens: notes the folder it starts in, then picks the
// name (a path) or, with an empty one, cancels. Any other window that opens afterwards (an
// overwrite question, a second dialog) is closed and counted, so a fault fails instead of
// waiting for ever.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(QString name) : m_name(std::move(name))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* dlg = qobject_cast<QFileDialog*>(modal);
            if (!modal) {
                return;
            } else if (!dlg || m_answered) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                unexpected << (box ? box->text() : modal->windowTitle());
                modal->close();
                return;
            }
            m_answered = true;
            startDir = dlg->directory().absolutePath();
            if (m_name.isEmpty()) {
                dlg->reject();
                return;
            }
            // Typed into the name field as the user would (selectFile leaves a field that has
            // the focus alone); the whole path, as the dialog's folder changes asynchronously.
            auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit");
            if (!edit) {
                unexpected << "no name field";
                dlg->reject();
                return;
            }
            dlg->selectFile(m_name);
            edit->setText(m_name);
            static_cast<QDialog*>(dlg)->accept();  // the file dialog's own accept checks the name
        });
        m_poll.start(10);
    }
    ~FileDialogAnswer()
    {
        EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join("; ").toStdString();
    }
    QString startDir;
    QStringList unexpected;

private:
    QString m_name;
    QTimer m_poll;
    bool m_answered = false;
};

}  // namespace

TEST_F(MainFrameTest, SaveAsAddsTheExtensionAndTheFileDialogsStartBesideTheDocument)
{
    // The user's documents folder, where an untitled document with no recent file starts.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString config = m_tmp.path() + "/config";
    const QString docs = m_tmp.path() + "/Documents";
    ASSERT_TRUE(QDir().mkpath(config) && QDir().mkpath(docs));
    {
        QFile dirs(config + "/user-dirs.dirs");
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + docs.toUtf8() + "\"\n");
    }
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), docs);

    auto f = Make();
    f->Document().AddSymbol("IBM");
    const QString work = m_tmp.path() + "/work";
    ASSERT_TRUE(QDir().mkpath(work));
    {
        FileDialogAnswer answer(work + "/saved");
        ASSERT_TRUE(f->Router()->Execute(ID_FILE_SAVE_AS));
        EXPECT_EQ(answer.startDir, docs);
    }
    EXPECT_TRUE(QFile::exists(work + "/saved.stk")) << "the name typed without an extension";
    EXPECT_FALSE(QFile::exists(work + "/saved"));
    EXPECT_EQ(f->Document().GetPathName(), (work + "/saved.stk").toStdString());
    EXPECT_EQ(f->windowTitle(), "Tickora - saved.stk");

    // A name with an extension of its own keeps it; the dialog starts beside the document.
    const QString other = m_tmp.path() + "/other";
    ASSERT_TRUE(QDir().mkpath(other));
    {
        FileDialogAnswer answer(other + "/copy.portfolio");
        ASSERT_TRUE(f->Router()->Execute(ID_FILE_SAVE_AS));
        EXPECT_EQ(answer.startDir, work);
    }
    EXPECT_TRUE(QFile::exists(other + "/copy.portfolio"));

    // Untitled again: Open starts in the folder of the last document.
    ASSERT_TRUE(f->OnFileNew());
    {
        FileDialogAnswer answer({});
        ASSERT_TRUE(f->Router()->Execute(ID_FILE_OPEN));
        EXPECT_EQ(answer.startDir, other);
    }
    // Open picks the file saved first, and the next Save As starts beside it.
    {
        FileDialogAnswer answer(work + "/saved.stk");
        ASSERT_TRUE(f->Router()->Execute(ID_FILE_OPEN));
    }
    EXPECT_EQ(f->Document().GetSymbolCount(), 1);
    {
        FileDialogAnswer answer({});
        ASSERT_TRUE(f->Router()->Execute(ID_FILE_SAVE_AS));
        EXPECT_EQ(answer.startDir, work);
    }
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(MainFrameTest, AFailedOpenLeavesTheDocumentOnScreenAndItsStoredPath)
{
    auto f = Make();
    CQuotewellDoc& doc = f->Document();
    doc.AddSymbol("IBM");
    doc.AddSymbol("MSFT");
    const QString good = m_tmp.path() + "/good.stk";
    ASSERT_TRUE(doc.OnSaveDocument(good.toStdString()));
    ASSERT_TRUE(f->OpenDocumentFile(good));
    ASSERT_EQ(f->ReportView()->GetRowSymbols().size(), 2u);

    const struct {
        const char* name;
        QByteArray bytes;  // null: the file does not exist
    } cases[] = {
        {"random.stk", QByteArray("\x5c\xee\x01\x02 random bytes, not a portfolio", 34)},
        {"text.stk", QByteArray("IBM\nMSFT\n")},
        {"empty.stk", QByteArray("")},
        {"missing.stk", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_tmp.path() + "/" + c.name;
        if (!c.bytes.isNull()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        told.clear();
        EXPECT_FALSE(f->OpenDocumentFile(path));
        ASSERT_EQ(told.size(), 1u) << "the user is told why";
        EXPECT_NE(told[0].find(c.name), std::string::npos) << told[0];
        EXPECT_EQ(doc.GetSymbolCount(), 2);
        EXPECT_EQ(doc.GetPathName(), good.toStdString());
        EXPECT_EQ(f->ReportView()->GetRowSymbols().size(), 2u);
        EXPECT_EQ(f->windowTitle(), "Tickora - good.stk");
    }
    f->close();
    EXPECT_EQ(store.ReadString("document_path"), good.toStdString()) << "the next start opens it";
}

TEST_F(MainFrameTest, SelectingAQuoteServerClearsErrorsAndTheComboFollows)
{
    CountingFactory counting;
    factory = &counting;
    auto f = Make();
    CQuotewellDoc& doc = f->Document();
    CStockInfo* ibm = doc.GetSymbol(doc.AddSymbol("IBM"));
    auto fail = [&] {
        ibm->m_bError = true;
        ibm->m_nRetryCount = 2;
    };
    QComboBox* combo = f->ServerCombo();
    ASSERT_GE(combo->count(), 3);
    const int other = combo->itemData(2).toInt();
    ASSERT_NE(other, f->Settings().m_nQuoteServer);

    fail();
    f->SelectQuoteServer(other);
    EXPECT_EQ(f->Settings().m_nQuoteServer, other);
    EXPECT_EQ(combo->currentData().toInt(), other) << "the combo shows the current service";
    EXPECT_FALSE(ibm->m_bError);
    EXPECT_EQ(ibm->m_nRetryCount, 0);

    // A disabled service gives the first enabled one, in the combo too.
    f->Servers().GetServerById(other)->m_bEnabled = false;
    f->SelectQuoteServer(other);
    const int first = f->Servers().GetServer(0)->m_nId;
    EXPECT_EQ(f->Settings().m_nQuoteServer, first);
    EXPECT_EQ(combo->currentData().toInt(), first);

    // The user's choice in the combo does the same.
    fail();
    combo->setCurrentIndex(1);
    EXPECT_EQ(f->Settings().m_nQuoteServer, combo->itemData(1).toInt());
    EXPECT_FALSE(ibm->m_bError);
}

TEST_F(MainFrameTest, CategoryComboRefillKeepsTheChoiceByItsText)
{
    auto f = Make();
    CQuotewellDoc& doc = f->Document();
    const std::uint16_t banks = doc.AddCategory("Banks");
    const std::uint16_t tech = doc.AddCategory("Tech");
    f->RefreshCategoryCombo();
    QComboBox* combo = f->CategoryCombo();
    combo->setCurrentIndex(combo->findText("Tech"));
    ASSERT_EQ(doc.m_nCurrentView, tech);

    // The same name under another id is found again by its text.
    doc.RemoveCategory(banks);
    doc.RemoveCategory(tech);
    const std::uint16_t again = doc.AddCategory("Tech");
    ASSERT_NE(again, tech);
    f->RefreshCategoryCombo();
    EXPECT_EQ(combo->currentText(), "Tech");
    EXPECT_EQ(combo->currentData().toUInt(), again);

    // A name no longer listed falls back to the first entry.
    doc.RemoveCategory(again);
    doc.AddCategory("Energy");
    f->RefreshCategoryCombo();
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(MainFrameTest, CredentialsPromptOpensWithoutTheRefusedPassword)
{
    auto f = Make();
    struct Seen {
        QString user, password;
        bool open = false;
    } seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<CAuthenticationDlg*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        poll.stop();
        seen = {dlg->UserEdit()->text(), dlg->PasswordEdit()->text(), true};
        dlg->UserEdit()->setText("bob");
        dlg->PasswordEdit()->setText("right");
        dlg->OnOK();
    });
    poll.start(10);
    std::string credentials = Base64Encode("bob:wrong");
    ASSERT_TRUE(f->Prompts().PromptForCredentials("Quotes", credentials, {}));
    ASSERT_TRUE(seen.open);
    EXPECT_EQ(seen.user, "bob") << "the user name may stay";
    EXPECT_EQ(seen.password, "") << "the refused password is not offered again";
    EXPECT_EQ(credentials, Base64Encode("bob:right"));
}

TEST_F(MainFrameTest, FilesThatCannotBeOpenedAreToldWithTheWarningSign)
{
    auto f = Make(true, true);
    struct Seen {
        QMessageBox::Icon icon;
        QString text;
    };
    std::vector<Seen> seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen.push_back({box->icon(), box->text()});
            box->button(QMessageBox::Ok)->click();
        }
    });
    poll.start(10);
    const QString notes = m_tmp.path() + "/notes.stk";
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Shopping list:\nmilk\n");
    }
    EXPECT_FALSE(f->OpenDocumentFile(notes));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(seen[0].text.startsWith("'" + notes + "' is not a portfolio file.\n"))
        << seen[0].text.toStdString();

    // A plain message keeps the information sign.
    seen.clear();
    f->Prompts().Ask("Nothing to see", PromptButtons::Ok);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].icon, QMessageBox::Information);
    f->close();
}

TEST_F(MainFrameTest, AButtonsStatusHintGoesWhenThePointerLeavesTheBar)
{
    // A button's own leave can be lost (the pointer grabbed by a popup or a dialog, the window
    // sent to the tray); leaving the bar or the window ends the hint all the same.
    auto f = Make();
    f->show();
    QToolBar* bar = f->findChild<QToolBar*>("Network");
    QToolButton* go = nullptr;
    for (QToolButton* b : bar->findChildren<QToolButton*>())
        if (b->defaultAction() == f->Router()->Action(ID_NETWORK_GO))
            go = b;
    ASSERT_NE(go, nullptr);
    auto hover = [&] {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), go->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(go, &enter);
        ASSERT_EQ(f->statusBar()->currentMessage(), "Resume network operations");
    };
    hover();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar, &leave);
    EXPECT_EQ(f->statusBar()->currentMessage(), "") << "left the bar";
    hover();
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(f.get(), &deactivate);
    EXPECT_EQ(f->statusBar()->currentMessage(), "") << "left the window";
}

TEST_F(MainFrameTest, DisabledButtonsShowAGreyFadedImage)
{
    auto f = Make();
    for (unsigned id : {ID_NETWORK_GO, ID_FILE_SAVE, ID_SYMBOL_UPDATEALL}) {
        SCOPED_TRACE(FindCommand(id)->name);
        const QIcon icon = f->Router()->Action(id)->icon();
        const QImage on =
            icon.pixmap(16, 16, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage off =
            icon.pixmap(16, 16, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(on.size(), off.size());
        long alphaOn = 0, alphaOff = 0;
        bool grey = true, coloured = false;
        for (int y = 0; y < on.height(); ++y)
            for (int x = 0; x < on.width(); ++x) {
                const QRgb a = on.pixel(x, y), b = off.pixel(x, y);
                alphaOn += qAlpha(a);
                alphaOff += qAlpha(b);
                coloured |= qAlpha(a) > 0 && (qRed(a) != qGreen(a) || qGreen(a) != qBlue(a));
                grey &= qAlpha(b) == 0 || (qRed(b) == qGreen(b) && qGreen(b) == qBlue(b));
            }
        EXPECT_TRUE(coloured) << "the enabled image has colour";
        EXPECT_TRUE(grey);
        EXPECT_LT(alphaOff * 2, alphaOn) << "at most half as opaque";
    }
}

TEST_F(MainFrameTest, ASaveFromTheCloseQuestionJoinsTheRecentFiles)
{
    auto f = Make();
    f->show();
    f->Document().AddSymbol("IBM");
    ASSERT_TRUE(f->Document().IsModified());
    answer = PromptAnswer::Yes;  // "Save changes to Untitled?"
    const QString path = m_tmp.path() + "/kept.stk";
    FileDialogAnswer saveAs(m_tmp.path() + "/kept");
    bool closed = false;
    QObject::connect(f.get(), &CMainFrame::closed, [&] { closed = true; });
    f->close();
    ASSERT_TRUE(closed);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(store.ReadString("File1", kRecentFileSection), path.toStdString());
    EXPECT_EQ(store.ReadString("document_path"), path.toStdString());
}

// The ticker bar: the tick shows it when "displayticker" is set, View > Ticker Bar hides and
// shows it (the setting follows, so the tick keeps it that way), it gets the current view's
// symbols without cash, the document's forwarders reach it, and closing stores its placement.
TEST_F(MainFrameTest, TickerBarFollowsTheSettingTheViewCommandAndTheDocument)
{
    store.WriteInt("displayticker", 1);
    auto f = Make();
    CTickerCommands* ticker = f->Ticker();
    ASSERT_TRUE(ticker);
    CQuotewellDoc& doc = f->Document();
    CStockInfo* ibm = doc.GetSymbol(doc.AddSymbol("IBM"));
    doc.AddSymbol("@CASH");
    CStockInfo* msft = doc.GetSymbol(doc.AddSymbol("MSFT"));

    f->OnTimer();
    ASSERT_TRUE(ticker->Bar()) << "the tick follows \"displayticker\"";
    const auto& items = ticker->Bar()->Strip().GetItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->pObject, ibm);
    EXPECT_EQ(items[1]->pObject, msft);
    EXPECT_TRUE(f->Router()->Query(ID_VIEW_TICKERBAR).checked);

    // The document's ticker port: a fresh quote marks the item new; a deleted symbol goes,
    // also when no list row showed it.
    doc.GetPorts().pTicker->UpdateTickerItem(msft, true);
    EXPECT_EQ(items[1]->newMark, 1);
    ASSERT_TRUE(doc.DeleteSymbol(ibm, false));
    EXPECT_EQ(ticker->Bar()->Strip().GetCount(), 1);

    // View > Ticker Bar hides it, and the next tick leaves it hidden.
    EXPECT_TRUE(f->Router()->Execute(ID_VIEW_TICKERBAR));
    EXPECT_FALSE(ticker->Bar());
    EXPECT_FALSE(f->Settings().m_bDisplayTicker);
    f->OnTimer();
    EXPECT_FALSE(ticker->Bar());
    EXPECT_FALSE(f->Router()->Query(ID_VIEW_TICKERBAR).checked);
    EXPECT_TRUE(store.ReadBinary("ticker_bar")) << "its placement stored when it went";

    // Shown again; closing the window keeps the setting for the next start.
    store.Remove("ticker_bar");
    EXPECT_TRUE(f->Router()->Execute(ID_VIEW_TICKERBAR));
    ASSERT_TRUE(ticker->Bar());
    doc.SetModifiedFlag(false);
    f->show();
    f->close();
    EXPECT_EQ(store.ReadInt("displayticker"), 1);
    const auto block = store.ReadBinary("ticker_bar");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), 48u);
}
