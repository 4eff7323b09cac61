// Pictures of every Preferences page for the documentation:
//   TICKORA_SCREENSHOT_DIR=docs xvfb-run -a -s "-screen 0 1024x768x24"
//   build/tests/prefs_tests --gtest_also_run_disabled_tests --gtest_filter='*Screenshot*'
#include "platform/DialUpFake.h"
#include "prefs/ConfigSheet.h"
#include "tests/prefs/PrefsTestFrame.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace prefstest;

namespace {

// Needs a display, because the pages are really shown and then grabbed. The variable names the
// target directory, and without it the test is skipped rather than failed.
TEST(PrefsPictures, DISABLED_Screenshots)
{
    const QString out = qEnvironmentVariable("TICKORA_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "set TICKORA_SCREENSHOT_DIR";
    TestFrame frame;
    // A fake service with fixed entries makes the Dial-Up picture independent of the machine's own
    // connections. It is declared before the sheet so that it outlives it.
    CDialUpFake dialup;
    dialup.entries = {"Mobile Broadband", "Office VPN"};
    frame.dialup = &dialup;
    // All values are set before the sheet is built, so the pages open with them already filled in.
    frame.settings.m_bRasEnabled = true;
    frame.settings.m_strRasConnection = "Mobile Broadband";
    frame.settings.m_strRasUserName = "joe";
    frame.settings.m_bAutoExport = true;
    frame.settings.m_nAlertType = 4;
    frame.settings.m_strAlertWavFile = "/usr/share/sounds/alert.wav";
    frame.settings.m_nMarketOpenHour = 9;
    frame.settings.m_nMarketOpenMin = 30;
    frame.settings.m_nMarketCloseHour = 16;
    frame.settings.m_strProxyHost = "proxy.example.lan";
    frame.settings.m_nProxyPort = 3128;
    CConfigSheet sheet(frame);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // File names by page index, in the order of the sheet's pages. The loop runs to GetPageCount,
    // so every page needs its name at the same position; page 0 gives prefs-general.png.
    const char* const names[] = {"general", "updates", "history", "alerts",
                                 "network", "proxy",   "dialup"};
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        ASSERT_TRUE(sheet.SetActivePage(i));
        // Runs the event loop for a moment so the newly chosen page is laid out and painted before
        // it is grabbed.
        QTest::qWait(150);
        const QString file =
            out + QStringLiteral("/prefs-%1.png").arg(QString::fromLatin1(names[i]));
        // Saving doesn't create the directory, so a missing one makes save return false. EXPECT
        // lets the remaining pages still be tried.
        EXPECT_TRUE(sheet.grab().save(file)) << file.toStdString();
    }
}

}  // namespace
