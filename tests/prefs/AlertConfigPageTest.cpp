// The Price Alerts page: the enabling rules, the alert state hearing of a new type, and a Test
// that says why a sound file cannot be played.
#include "prefs/AlertConfigPage.h"

#include "prefs/NumberSpin.h"
#include "tests/prefs/PrefsTestFrame.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace prefstest;

namespace {

// Drives the alerts page inside the sheet by clicking its buttons, then checks the settings, the
// alert changes and the messages that the test frame collects. OpenSheet opens the sheet on this
// page, and Ok, Apply or Cancel decides whether the choices reach the settings. Buttons are
// clicked rather than set, so the page's own enabling rules apply during a test.
constexpr int kAlertsPage = 3;

TEST(AlertConfigPage, EnablingFollowsTheTypeAndTheFrequency)
{
    struct Case {
        int type;
        bool repeat;
        bool select, frequency, seconds;
    };
    const Case cases[] = {
        {0, true, false, false, false}, {1, true, false, false, false},
        {2, true, false, false, false}, {3, false, false, true, false},
        {3, true, false, true, true},   {4, true, true, true, true},
    };
    for (const Case& c : cases) {
        TestFrame frame;
        OpenSheet s(frame, kAlertsPage);
        CAlertConfigPage& p = *s.sheet.m_alerts;
        EXPECT_TRUE(p.IsModified()) << "opening the page marks it modified";
        // Type 3 comes first because it enables the frequency buttons, and a click on a disabled
        // button does nothing. The type under test is chosen last: {0, true} ends with the
        // frequency greyed, yet 1 is still saved.
        p.m_types[3]->click();
        (c.repeat ? p.m_repeat : p.m_once)->click();
        p.m_types[c.type]->click();
        EXPECT_EQ(p.m_select->isEnabled(), c.select) << c.type;
        EXPECT_EQ(p.m_once->isEnabled(), c.frequency) << c.type;
        EXPECT_EQ(p.m_repeat->isEnabled(), c.frequency) << c.type;
        EXPECT_EQ(p.m_seconds->isEnabled(), c.seconds) << c.type << c.repeat;
        s.Ok();
        EXPECT_EQ(frame.settings.m_nAlertType, c.type);
        EXPECT_EQ(frame.settings.m_nAlertFrequency, c.repeat ? 1 : 0) << "kept even when greyed";
    }
}

TEST(AlertConfigPage, ANewTypeReachesTheAlertStateAndCancelChangesNothing)
{
    TestFrame frame;
    frame.settings.m_nAlertType = 1;
    {
        OpenSheet s(frame, kAlertsPage);
        s.sheet.m_alerts->m_types[3]->click();
        s.Cancel();
    }
    EXPECT_EQ(frame.settings.m_nAlertType, 1);
    EXPECT_TRUE(frame.alertChanges.empty());
    OpenSheet s(frame, kAlertsPage);
    s.sheet.m_alerts->m_types[3]->click();
    EXPECT_TRUE(s.Apply());
    // The value passed is 1, the type being replaced; the settings hold 3 afterwards.
    EXPECT_EQ(frame.alertChanges, std::vector<int>{1}) << "the flash stops at once";
    EXPECT_EQ(frame.settings.m_nAlertType, 3);
}

TEST(AlertConfigPage, TestNamesTheProblemOfAFileThatCannotBePlayed)
{
    TestFrame frame;
    QFile f(frame.dir.filePath(QStringLiteral("tune.wav")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A wave file begins with RIFF, so this content is refused although the name ends in .wav.
    f.write("ID3\x03 not really a wave file");
    f.close();
    frame.chosenSound = f.fileName();
    OpenSheet s(frame, kAlertsPage);
    CAlertConfigPage& p = *s.sheet.m_alerts;
    p.m_types[4]->click();
    EXPECT_FALSE(p.m_test->isEnabled()) << "nothing to test yet";
    p.m_select->click();
    EXPECT_EQ(p.WaveFile(), f.fileName());
    ASSERT_TRUE(p.m_test->isEnabled());
    p.m_test->click();
    EXPECT_EQ(frame.messages,
              std::vector<std::string>{"The file is not a wave (.wav) sound file."});
    s.Ok();
    // A file that failed the test is still accepted by OK.
    EXPECT_EQ(frame.settings.m_strAlertWavFile, f.fileName().toStdString());
}

TEST(AlertConfigPage, SecondsOutOfRangeAreRefusedNamingTheRange)
{
    TestFrame frame;
    // Type 3 with frequency 1 is a combination that enables the seconds field in the first test's
    // table, so its contents matter on OK.
    frame.settings.m_nAlertType = 3;
    frame.settings.m_nAlertFrequency = 1;
    OpenSheet s(frame, kAlertsPage);
    s.sheet.m_alerts->m_seconds->Edit()->clear();
    s.Ok();
    // The refusal keeps the sheet open, and the stored 60 stays untouched.
    EXPECT_TRUE(s.Open());
    EXPECT_EQ(frame.messages,
              std::vector<std::string>{"Please enter an integer between 0 and 999."});
    EXPECT_EQ(frame.settings.m_nAlertFrequencySec, 60);
}

}  // namespace
