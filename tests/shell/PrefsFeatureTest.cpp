// The Preferences in the real main window: the menu command opens the sheet through the
// command route; OK reaches the scheduler and the settings file, Cancel after the server
// list's changes gives the window back its list and tool-bar combo, and a dial-up password
// typed in the sheet ends in the credential store, not the settings file.
#include "shell/PrefsFeature.h"

#include "controls/CheckDragListBox.h"
#include "platform/CredentialStore.h"
#include "platform/DialUpFake.h"
#include "prefs/ConfigSheet.h"
#include "prefs/DialupConfigPage.h"
#include "prefs/GeneralConfigPage.h"
#include "prefs/NetworkConfigPage.h"
#include "prefs/NumberSpin.h"
#include "prefs/ServerListDlg.h"
#include "prefs/UpdateConfigPage.h"
#include "res/CommandIds.h"
#include "shell/CommandRouter.h"
#include "shell/MainFrame.h"
#include "shell/TrayNotifyIcon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace tickora;

namespace {

class PrefsFeatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp skips the test body, so no test runs with paths built on an
        // invalid directory.
        ASSERT_TRUE(tmp.isValid());
        ::setenv("XDG_DATA_HOME", (tmp.path() + "/data").toLocal8Bit().constData(), 1);
        // This is set on the class, not on the frame, so it would carry over into later tests if
        // TearDown did not set it to -1.
        CTrayNotifyIcon::SetAvailableForTesting(0);
        CMainFrameServices services;
        services.pStore = &store;
        services.pCredentials = &credentials;
        services.pDialUp = &dialup;
        // A fixed clock keeps the market-hours check independent of the day and hour at which the
        // tests run.
        services.clock = [] { return Time64{1717430400}; };  // a Monday noon in New York
        // The fixture never creates this directory, so the window finds no server parameters in
        // it.
        services.serverParamsDirs = {(tmp.path() + "/none").toStdString()};
        frame = std::make_unique<CMainFrame>(services);
        frame->Create();
        frame->InitialUpdate();
        feature = frame->Features().Find<CPrefsFeature>();
        ASSERT_NE(feature, nullptr);
    }
    void TearDown() override { CTrayNotifyIcon::SetAvailableForTesting(-1); }

    // Runs the menu command; work runs on the open sheet, which opens on its first page.
    void RunSheet(std::function<void(CConfigSheet&)> work)
    {
        // The remembered page belongs to the class and outlives a sheet; without the reset, a
        // sheet would depend on the page an earlier one was left on.
        CConfigSheet::SetRememberedPage(0);
        // The zero timer postpones the work until the sheet's event loop runs, after this hook has
        // returned. With the sheet as context, the call is dropped if the sheet is destroyed
        // first. The work has to end with OK or Cancel, as the tests read the results as soon as
        // the command returns.
        feature->Commands().onSheetOpen = [work](CConfigSheet& sheet) {
            QTimer::singleShot(0, &sheet, [&sheet, work] { work(sheet); });
        };
        EXPECT_TRUE(frame->Router()->Execute(ID_OPTIONS_PREFERENCES));
    }

    QStringList ComboTexts() const
    {
        QStringList t;
        for (int i = 0; i < frame->ServerCombo()->count(); ++i)
            t << frame->ServerCombo()->itemText(i);
        return t;
    }

    QTemporaryDir tmp;
    CMemorySettingsStore store;
    CMemoryCredentialStore credentials;
    CDialUpFake dialup;
    // Declared after the stores and the dial-up fake it is given pointers to, so it is destroyed
    // before them.
    std::unique_ptr<CMainFrame> frame;
    CPrefsFeature* feature = nullptr;
};

TEST_F(PrefsFeatureTest, OkReachesTheSchedulerAndTheSettingsFile)
{
    RunSheet([](CConfigSheet& sheet) {
        sheet.SetActivePage(sheet.m_updates);
        CUpdateConfigPage& p = *sheet.m_updates;
        // Selecting the old text makes the typed digit replace it; otherwise the 3 would be added
        // to the number already there.
        p.m_interval->Edit()->selectAll();
        QTest::keyClicks(p.m_interval->Edit(), "3");
        p.m_open->selectAll();
        QTest::keyClicks(p.m_open, "08:00");
        p.m_close->selectAll();
        QTest::keyClicks(p.m_close, "11:00");
        sheet.OkButton()->click();
    });
    EXPECT_EQ(frame->Settings().m_nUpdateInterval, 3);
    EXPECT_EQ(store.ReadInt("update_interval"), 3);
    // Only the hour of "08:00" is expected under this key.
    EXPECT_EQ(store.ReadInt("marketopen"), 8);
    EXPECT_EQ(store.ReadInt("marketclose"), 11);
    // Noon is after the new close: the market is shut now.
    EXPECT_FALSE(frame->Scheduler().IsMarketOpen(frame->TickSettings()));
}

// Counts the hints a view of the document hears.
struct HintSpy : IDocumentView {
    void OnUpdate(IDocumentView*, std::uint32_t lHint, const HintPayload& payload) override
    {
        // Only the hint without a payload counts as a full redraw; the same hint carrying data is
        // left out.
        if (lHint == HINT_SYMBOL_ALL && std::holds_alternative<std::monostate>(payload))
            ++redraws;
    }
    int redraws = 0;
};

TEST_F(PrefsFeatureTest, ADisplayChangeRedrawsTheViewsAndAConfirmationDoesNot)
{
    HintSpy spy;
    frame->Document().AddView(&spy);
    RunSheet([](CConfigSheet& sheet) {
        sheet.m_general->m_confirmDelete->click();
        sheet.OkButton()->click();
    });
    // Checked between the two sheets, so a redraw caused by the first OK cannot be mistaken for
    // one caused by the second.
    EXPECT_EQ(spy.redraws, 0);
    RunSheet([](CConfigSheet& sheet) {
        sheet.m_general->m_thousands->click();
        sheet.OkButton()->click();
    });
    EXPECT_EQ(spy.redraws, 1);
    // The option starts switched on, so a single click turns it off.
    EXPECT_FALSE(frame->Settings().m_bThousands);
    // The spy lives on this function's stack while the document lives on with the frame, so it has
    // to be removed before the test ends.
    frame->Document().RemoveView(&spy);
}

TEST_F(PrefsFeatureTest, CancelAfterTheServerListGivesTheWindowItsListBack)
{
    const QStringList before = ComboTexts();
    RunSheet([this](CConfigSheet& sheet) {
        sheet.SetActivePage(sheet.m_network);
        CNetworkConfigPage& p = *sheet.m_network;
        // Stands in for running the dialog modally: it makes the change, accepts, and returns the
        // result the page would get from a user's OK.
        p.runServerList = [](CServerListDlg& dlg) {
            dlg.m_list->SetCheck(0, Qt::Unchecked);
            dlg.accept();
            return dlg.result();
        };
        p.m_modifyList->click();
        // Checked while the sheet is still open, to prove that there is a change for Cancel to
        // undo.
        EXPECT_FALSE(frame->Servers().GetServer(0)->m_bEnabled) << "changed at once";
        sheet.CancelButton()->click();
    });
    EXPECT_TRUE(frame->Servers().GetServer(0)->m_bEnabled);
    EXPECT_EQ(ComboTexts(), before);
    EXPECT_FALSE(store.Contains("pso0")) << "Cancel saves nothing";
}

TEST_F(PrefsFeatureTest, ADialUpPasswordGoesToTheCredentialStoreOnly)
{
    // Filled before the sheet opens. As the only entry it becomes the chosen connection, though
    // the test never selects it.
    dialup.entries = {"My ISP"};
    RunSheet([](CConfigSheet& sheet) {
        sheet.SetActivePage(sheet.m_dialup);
        CDialupConfigPage& p = *sheet.m_dialup;
        p.m_dial->click();
        QTest::keyClicks(p.m_password, "S3cret-Pass");
        p.m_savePassword->click();
        sheet.OkButton()->click();
    });
    EXPECT_EQ(frame->Settings().m_strRasConnection, "My ISP");
    // The key must be present, or the search below could pass without having looked at the
    // password's own entry.
    ASSERT_TRUE(store.Contains("ras_password"));
    for (const auto& [key, value] : store.Values()) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            EXPECT_EQ(text->find("S3cret"), std::string::npos) << key.second;
            // Base64 turns three bytes into four characters, so the first six bytes of the
            // password give the same eight characters whatever follows them. An encoded copy of
            // the whole password would therefore be found too.
            EXPECT_EQ(text->find("UzNjcmV0"), std::string::npos) << key.second << " (Base64)";
        }
    }
    EXPECT_EQ(credentials.Secrets().at("ras_password"), "S3cret-Pass");
}

}  // namespace
