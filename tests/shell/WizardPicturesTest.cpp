// Pictures of the About box, the Tip of the Day and the wizard's results page for docs/. Run by
// hand: TICKORA_SCREENSHOT_DIR=docs QT_QPA_PLATFORM=xcb xvfb-run -a build/tests/shell_tests
//   --gtest_also_run_disabled_tests --gtest_filter='WizardPictures*'
#include "dialogs/AboutDlg.h"
#include "dialogs/TipOfDayDlg.h"
#include "model/SettingsStore.h"
#include "tests/support/FakeHostResolver.h"
#include "tests/support/TestQuoteServer.h"
#include "tests/support/TestWait.h"
#include "wizard/SWUpdateWizard.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tickora;

namespace {

// Produces PNG pictures of three windows for the documentation, in one test that gtest skips
// unless disabled tests are asked for. Save shows a window, lets the event loop run for 300 ms so
// that layout and painting finish, then grabs it into the directory named by the environment. The
// update wizard gets its data from a local server through a fake resolver, so that part needs the
// server listening before the wizard is given its host.
void Save(QWidget& w, const char* name)
{
    w.show();
    Pump(300);
    const QString dir = QString::fromLocal8Bit(std::getenv("TICKORA_SCREENSHOT_DIR"));
    ASSERT_TRUE(w.grab().save(dir + "/" + name)) << name;
}

}  // namespace

TEST(WizardPictures, DISABLED_Screenshots)
{
    // Checked first because Save would turn an unset variable into an empty directory and write to
    // "/about.png".
    ASSERT_TRUE(std::getenv("TICKORA_SCREENSHOT_DIR"));
    CAboutDlg about("Tickora", "2.2.1", "https://www.verdigon.com/tickora/");
    Save(about, "about.png");

    QTemporaryDir dir;
    QFile tips(dir.filePath("tips.txt"));
    ASSERT_TRUE(tips.open(QIODevice::WriteOnly));
    tips.write(
        "Click a column heading to sort the list by it; click it again to reverse the order.\n");
    tips.close();
    CMemorySettingsStore store;
    CTipOfDayDlg tip(store, dir.filePath("tips.txt"));
    Save(tip, "tip-of-the-day.png");

    CTestQuoteServer server;
    ASSERT_TRUE(server.Listen());
    // The answer names 02300000, which is higher than the wizard's own 02218000 set below.
    server.SetDefaultReply(CTestQuoteServer::TextReply(
        "ReleaseVersion: 02300000\nReleaseURL1: http://downloads.verdigon.test/tickora-2.3.tar.gz\n"
        "ReleaseURL2: http://mirror.verdigon.test/tickora-2.3.tar.gz\n"));
    CFakeHostResolver resolver;
    resolver.names[QStringLiteral("version.test")] = QHostAddress(QHostAddress::LocalHost);
    CUpdateWizardContext ctx;
    ctx.fetch.resolver = &resolver;
    ctx.strOwnVersion = "02218000";
    ctx.nInstalledServerParams = 2218000;
    CSWUpdateWizard wizard(ctx);
    // Set after Listen, because the port in the host entry is known only then.
    wizard.m_serverHosts = {"version.test:" + std::to_string(server.Port())};
    wizard.resize(560, 380);
    wizard.show();
    wizard.next();
    // Grabbing before the query has finished would picture a half-filled page.
    ASSERT_TRUE(WaitUntil([&] { return wizard.Page1()->Queried(); }));
    Save(wizard, "update-wizard.png");
}
