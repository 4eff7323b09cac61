// The main window's web pages and the update wizard's start: the news page of a symbol, the
// product page, addresses that are refused, the reminder's arithmetic and the wizard command.
#include "model/SettingsStore.h"
#include "model/TimeUtil.h"
#include "platform/BrowserLink.h"
#include "quotes/QuoteServerList.h"
#include "quotes/ServerParamsCodec.h"
#include "res/CommandIds.h"
#include "shell/BrowserFeature.h"
#include "shell/CommandRouter.h"
#include "shell/FrameFeatures.h"
#include "shell/MainFrame.h"
#include "shell/TrayNotifyIcon.h"
#include "shell/UpdateWizardFeature.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tickora;

namespace {

// Checks the main window's features for web pages, the update wizard, stopping and resuming
// network work, and staying on top, by calling the frame or its command router. SetUp creates one
// frame and replaces the prompt and the opening of addresses with hooks, so a page that would open
// appears in opened and a message in told. Both lists grow through a test, so an unchanged count
// also proves that a later step opened nothing. The reminder's day count is a static function and
// is tested from a table without a frame.
class WebFeatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("XDG_DATA_HOME", (m_tmp.path() + "/data").toLocal8Bit().constData(), 1);
        CTrayNotifyIcon::SetAvailableForTesting(0);
        QDir().mkpath(m_tmp.path() + "/params");
        QFile f(m_tmp.path() + "/params/tkr.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string image = ScrambleServerParams("[System]\r\nVersion=02218000\r\n");
        f.write(image.data(), static_cast<qint64>(image.size()));
        // Closed here so that the content is on disk before the frame is created further down.
        f.close();
        store.WriteInt("autoupdate", 0);
        CMainFrameServices services;
        services.pStore = &store;
        services.serverParamsDirs = {(m_tmp.path() + "/params").toStdString()};
        services.prompt = [this](std::string_view text, PromptButtons) {
            told.emplace_back(text);
            return PromptAnswer::Ok;
        };
        frame = std::make_unique<CMainFrame>(services);
        frame->Create();
        browser = frame->Features().Find<CBrowserFeature>();
        ASSERT_TRUE(browser);
        // Reports success each time, so a "cannot start" message in these tests comes from the
        // program's own refusal.
        browser->Link().openWithDesktop = [this](const QString& a) {
            opened.push_back(a.toStdString());
            return true;
        };
    }
    void TearDown() override { CTrayNotifyIcon::SetAvailableForTesting(-1); }

    QTemporaryDir m_tmp;
    CMemorySettingsStore store;
    // Declared after the store it points to, and therefore destroyed before it.
    std::unique_ptr<CMainFrame> frame;
    CBrowserFeature* browser = nullptr;
    std::vector<std::string> told, opened;
};

}  // namespace

TEST_F(WebFeatures, NewsPageOfASymbolFromTheNewsService)
{
    // AddSymbol returns the index of the new symbol, which GetSymbol turns into the object.
    CStockInfo* ibm = frame->Document().GetSymbol(frame->Document().AddSymbol("T"));
    ibm->m_strCompany = "AT&T";
    CQuoteServer* news = frame->Servers().GetServerById(frame->Settings().m_nNewsServer);
    ASSERT_TRUE(news);
    news->m_strUrlfN = "http://news.test/n?q=%s";
    news->m_nUrlfS = 0;
    frame->ShowNews(*ibm);
    // The search text is T or "AT&T". Blanks become +, quotes %22 and the ampersand %26; a bare &
    // would end the query value after AT.
    EXPECT_EQ(opened, std::vector<std::string>{"http://news.test/n?q=T+or+%22AT%26T%22"});

    frame->Settings().m_nNewsServer = 9999;  // a service that is not listed
    frame->ShowNews(*ibm);
    ASSERT_EQ(told.size(), 1u);
    // rfind with position 0 looks only at the start, so this checks the beginning of the message.
    EXPECT_EQ(told[0].rfind("No news server is currently selected.", 0), 0u);
    // Still the page opened before: without a server nothing is opened.
    EXPECT_EQ(opened.size(), 1u);

    CStockInfo* cash = frame->Document().GetSymbol(frame->Document().AddSymbol("@USD"));
    // A currency entry such as @USD has no news, unlike a stock.
    EXPECT_FALSE(frame->CanShowNews(cash));
    EXPECT_TRUE(frame->CanShowNews(ibm));
}

TEST_F(WebFeatures, ProductPageAndRefusedAddresses)
{
    EXPECT_TRUE(frame->Router()->Query(ID_HELP_PRODUCTINFO).enabled);
    frame->Router()->Execute(ID_HELP_PRODUCTINFO);
    EXPECT_EQ(opened, std::vector<std::string>{frame->Settings().m_strProductUrl});
    // Without an address there is nothing to open, so the command must be disabled.
    frame->Settings().m_strProductUrl.clear();
    EXPECT_FALSE(frame->Router()->Query(ID_HELP_PRODUCTINFO).enabled);

    // A news format from the Server Parameters file that is no web address is not opened.
    CStockInfo* s = frame->Document().GetSymbol(frame->Document().AddSymbol("IBM"));
    frame->Servers().GetServerById(frame->Settings().m_nNewsServer)->m_strUrlfN = "file:///etc/%s";
    frame->ShowNews(*s);
    // The one entry is the product page from above; the file address was refused before it reached
    // the hook.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(told, std::vector<std::string>{"Unable to start browser"});
}

TEST_F(WebFeatures, FullPathsFollowTheHistoryFolderRule)
{
    const std::string data = frame->Document().GetDataDirectory();
    // A relative name goes below the data folder, an absolute one stays as it is, and an empty one
    // gives the data folder itself. Each result ends in a slash.
    EXPECT_EQ(frame->MakeFullPath("hist"), data + "/hist/");
    EXPECT_EQ(frame->MakeFullPath("/srv/quotes"), "/srv/quotes/");
    EXPECT_EQ(frame->MakeFullPath(""), data + "/");
}

TEST(UpdateWizardReminder, DaysSinceTheLastQuery)
{
    ::setenv("TZ", "America/New_York", 1);
    // Days are counted between local midnights, so the zone has to be fixed before the table is
    // run.
    tickora::ApplyZoneChange();
    const std::int64_t noon = 1766163600;  // 2025-12-19 12:00 in New York
    // A result of -1 means no reminder; otherwise it is the number of days, which can be 0 when
    // the interval is 0.
    struct Case {
        std::int64_t now, last;
        int interval;
        bool first;
        int days;
        const char* why;
    } cases[] = {
        {noon, noon - 15 * 86400, 15, false, 15, "the interval reached"},
        {noon, noon - 14 * 86400, 15, false, -1, "not yet"},
        {noon, noon - 20 * 86400, 15, true, -1, "never on a first run"},
        {noon, noon, 0, false, 0, "an interval of 0 asks at every start"},
        {noon - 11 * 3600, noon - 86400 + 11 * 3600, 1, false, 1, "counted between midnights"},
        {1773547200, 1773547200 - 3 * 86400, 3, false, 3, "across the change to summer time"},
    };
    // In the fifth row the last query was at 23:00 and it is now 01:00: only two hours, but one
    // midnight lies between them, so the result is 1.
    for (const auto& c : cases)
        EXPECT_EQ(CUpdateWizardFeature::ReminderDays(c.now, c.last, c.interval, c.first), c.days)
            << c.why;
}

TEST_F(WebFeatures, WizardCommandKeepsTheChosenServerAndDaysOnlyOnFinish)
{
    auto* wizard = frame->Features().Find<CUpdateWizardFeature>();
    ASSERT_TRUE(wizard);
    frame->Settings().m_strVersionHost = "127.0.0.1:9";  // never reached: the test answers
    std::string host;
    // Stands in for the modal dialog: it changes the wizard's fields as a user would and returns
    // the result code.
    wizard->runWizard = [&](CSWUpdateWizard& w) {
        host = w.m_serverHosts.at(0);
        w.m_nReminderDays = 40;
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(frame->Router()->Query(ID_HELP_UPDATEWIZARD).enabled);
    frame->Router()->Execute(ID_HELP_UPDATEWIZARD);
    EXPECT_EQ(host, "127.0.0.1:9");
    // 15 is the value the settings start with, as the fixture stores none.
    EXPECT_EQ(frame->Settings().m_nLastVerInt, 15) << "Cancel keeps the days";
    wizard->runWizard = [&](CSWUpdateWizard& w) {
        w.m_nReminderDays = 40;
        return int(QDialog::Accepted);
    };
    // The same change of days as before, so only the result code makes the difference.
    frame->Router()->Execute(ID_HELP_UPDATEWIZARD);
    EXPECT_EQ(frame->Settings().m_nLastVerInt, 40);
}

TEST_F(WebFeatures, StopGoAndAlwaysOnTop)
{
    CCommandRouter& r = *frame->Router();
    COneSecondScheduler& tick = frame->Scheduler();
    frame->Document().AddSymbol("IBM");
    // Updates off (the fixture's "autoupdate" 0) and nothing in flight: neither.
    for (bool stopped : {false, true}) {
        tick.SetStopped(stopped);
        EXPECT_FALSE(r.Query(ID_NETWORK_STOP).enabled);
        EXPECT_FALSE(r.Query(ID_NETWORK_GO).enabled);
    }
    frame->Settings().m_nAutoUpdate = 1;
    // The frame runs on the real clock here, so the weekend pause is turned off; otherwise the
    // result could depend on the day of the test.
    frame->Settings().m_bUpdateNoWeekends = false;
    tick.SetStopped(false);
    tick.UpdateAutoState(frame->TickSettings());  // as an applied Updates page does
    ASSERT_TRUE(tick.UpdatesOn());
    struct Case {
        // With updates on, exactly one of the two commands is enabled: Stop while running, Go
        // while stopped.
        bool stopped, stop, go;
    } cases[] = {{false, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        tick.SetStopped(c.stopped);
        EXPECT_EQ(r.Query(ID_NETWORK_STOP).enabled, c.stop) << c.stopped;
        EXPECT_EQ(r.Query(ID_NETWORK_GO).enabled, c.go) << c.stopped;
    }
    tick.SetStopped(false);
    r.Execute(ID_NETWORK_STOP);
    EXPECT_TRUE(tick.Stopped());
    EXPECT_EQ(frame->MessagePane()->text(), "Idle");
    r.Execute(ID_NETWORK_GO);
    EXPECT_FALSE(tick.Stopped());

    // Qt hides a widget when its window flags change, so the window is shown first; the visibility
    // check below then proves that the command shows it again.
    frame->show();
    // The checks compare with the state found here and assume no particular default.
    const bool first = frame->Settings().m_bTopmost;
    r.Execute(ID_OPTIONS_ALWAYSONTOP);
    EXPECT_NE(frame->Settings().m_bTopmost, first);
    EXPECT_EQ(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint), !first);
    EXPECT_EQ(r.Query(ID_OPTIONS_ALWAYSONTOP).checked, !first);
    EXPECT_TRUE(frame->isVisible()) << "changing the flag keeps the window shown";
    r.Execute(ID_OPTIONS_ALWAYSONTOP);
    EXPECT_EQ(frame->Settings().m_bTopmost, first) << "twice restores the first state";
    EXPECT_EQ(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint), first);
}
