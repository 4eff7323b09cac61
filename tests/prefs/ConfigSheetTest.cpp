// The Preferences sheet: its pages in their order (the ticker's page in its place when the
// ticker gives one), the remembered page, Help, pages never shown change nothing, and the
// command that opens it saves only after OK.
#include "prefs/ConfigSheet.h"

#include "prefs/DialupConfigPage.h"
#include "prefs/GeneralConfigPage.h"
#include "prefs/PrefsCommands.h"
#include "res/CommandIds.h"
#include "tests/prefs/PrefsTestFrame.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace prefstest;

namespace {

QStringList Titles(const CConfigSheet& sheet)
{
    QStringList t;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        t << sheet.GetPage(i)->Title();
    return t;
}

TEST(ConfigSheet, PagesInTheirOrderWithTheTickerPageInItsPlace)
{
    TestFrame frame;
    {
        CConfigSheet sheet(frame);
        EXPECT_EQ(Titles(sheet), (QStringList{"General", "Updates", "History", "Price Alerts",
                                              "Network", "Proxy", "Dial-Up"}));
        EXPECT_EQ(sheet.windowTitle(), "Preferences");
    }
    frame.tickerPage = [] { return new CPropertyPage(QStringLiteral("Ticker Bar")); };
    CConfigSheet sheet(frame);
    EXPECT_EQ(Titles(sheet), (QStringList{"General", "Updates", "History", "Price Alerts",
                                          "Network", "Proxy", "Ticker Bar", "Dial-Up"}));
}

TEST(ConfigSheet, ReopensOnThePageShownWhenItClosedAndHelpOpensThatPagesTopic)
{
    TestFrame frame;
    CConfigSheet::SetRememberedPage(0);
    {
        OpenSheet s(frame, 2);
        s.sheet.HelpButton()->click();
        s.Cancel();  // remembered however the sheet is left
    }
    EXPECT_EQ(frame.help, std::vector<QString>{"history"});
    EXPECT_EQ(CConfigSheet::RememberedPage(), 2);

    CPrefsCommands commands(frame, nullptr);
    int shown = -1;
    commands.onSheetOpen = [&](CConfigSheet& sheet) {
        QTimer::singleShot(0, &sheet, [&] {
            shown = sheet.GetActiveIndex();
            sheet.CancelButton()->click();
        });
    };
    EXPECT_TRUE(commands.OnCommand(ID_OPTIONS_PREFERENCES));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(frame.saves, 0) << "Cancel saves nothing";
    CConfigSheet::SetRememberedPage(0);
}

TEST(ConfigSheet, OkSavesEverySettingThroughTheTableOnlyAfterOk)
{
    TestFrame frame;
    CPrefsCommands commands(frame, nullptr);
    commands.onSheetOpen = [&](CConfigSheet& sheet) {
        QTimer::singleShot(0, &sheet, [&] {
            sheet.m_general->m_confirmDelete->click();
            sheet.OkButton()->click();
        });
    };
    CCmdUI ui;
    ui.id = ID_OPTIONS_PREFERENCES;
    EXPECT_TRUE(commands.OnUpdateCommand(ui));
    EXPECT_TRUE(ui.enabled);
    EXPECT_TRUE(commands.OnOptionsPreferences());
    EXPECT_EQ(frame.saves, 1);
    EXPECT_FALSE(frame.settings.m_bConfirmSymDelete);
    EXPECT_TRUE(frame.SettingsFile().contains("confirm_sym_delete=0"));
    EXPECT_TRUE(frame.SettingsFile().contains("update_interval=15")) << "every setting written";
}

TEST(ConfigSheet, PagesNeverShownNeitherRefuseNorChangeAnything)
{
    TestFrame frame;
    // A file may say "dial" without a connection; only the Dial-Up page itself refuses that.
    frame.settings.m_bRasEnabled = true;
    frame.settings.m_strAutoExportDirDaily = frame.programDir;
    frame.settings.m_bAutoExport = true;
    const CSettings before = frame.settings;
    OpenSheet s(frame);
    s.Ok();
    EXPECT_FALSE(s.Open());
    EXPECT_EQ(frame.settings, before);
    EXPECT_TRUE(frame.messages.empty());
    EXPECT_EQ(frame.scheduleChanges + frame.historyChanges + frame.networkChanges, 0);
}

}  // namespace

namespace {

TEST(ConfigSheet, EveryPagesHelpTopicIsInTheHelpFile)
{
    QFile help(QStringLiteral(TICKORA_SOURCE_DIR "/res/help/tkr.html"));
    ASSERT_TRUE(help.open(QIODevice::ReadOnly));
    const QByteArray text = help.readAll();
    TestFrame frame;
    CConfigSheet sheet(frame);
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        const QString topic = sheet.GetPage(i)->HelpTopic();
        EXPECT_FALSE(topic.isEmpty()) << i;
        EXPECT_TRUE(text.contains("id=\"" + topic.toLatin1() + "\"")) << topic.toStdString();
    }
}

}  // namespace

#include "platform/DialUpFake.h"
#include "prefs/NumberSpin.h"

namespace {

// Every number field at both ends of what it offers: what the pages store is always a value
// the settings' own load ranges keep, so nothing a page writes can reach a timer, a format or
// an index that a damaged file could not.
TEST(ConfigSheet, EveryNumberFieldStoresOnlyValuesTheSettingsRangesKeep)
{
    for (const bool top : {false, true}) {
        TestFrame frame;
        CDialUpFake dialup;
        dialup.entries = {"isp"};
        frame.dialup = &dialup;
        frame.settings.m_bRasEnabled = true;
        frame.settings.m_nAlertType = 3;
        frame.settings.m_nAlertFrequency = 1;
        frame.settings.m_nAutoUpdate = 1;
        OpenSheet s(frame);
        for (int i = 0; i < s.sheet.GetPageCount(); ++i)
            s.sheet.SetActivePage(i);
        const QList<CNumberSpin*> spins = s.sheet.findChildren<CNumberSpin*>();
        ASSERT_EQ(spins.size(), 7);
        for (CNumberSpin* spin : spins)
            spin->setValue(top ? spin->OfferedMax() : spin->OfferedMin());
        s.Ok();
        ASSERT_FALSE(s.Open()) << (frame.messages.empty() ? "" : frame.messages.front());
        CSettings clamped = frame.settings;
        ClampSettings(clamped);
        EXPECT_EQ(clamped, frame.settings) << (top ? "top" : "bottom");
        EXPECT_EQ(frame.settings.m_nPrecision, top ? kMaxPrecision : 0);
    }
}

}  // namespace
