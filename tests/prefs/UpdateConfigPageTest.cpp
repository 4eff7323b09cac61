// The Updates page: the applied values reach the scheduler; times are checked in every mode;
// number fields refuse what they do not offer and say the range.
#include "prefs/UpdateConfigPage.h"

#include "prefs/NumberSpin.h"
#include "tests/prefs/PrefsTestFrame.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace prefstest;

namespace {

// The tests type into the page's time and number fields, pick an update mode and then press OK,
// change tabs or cancel. Results are read from the frame, which holds the settings, the messages
// shown and a count of schedule changes. An accepted OK must change the settings and count one
// schedule change; a refused one must change neither and leave the user on this page.
constexpr int kUpdatesPage = 1;

// The new text replaces the selection key by key. An empty text would send no keys and leave the
// old value, so the test below empties a field with the Delete key instead.
void SetText(QLineEdit* e, const QString& text)
{
    e->selectAll();
    QTest::keyClicks(e, text);
}

TEST(UpdateConfigPage, ChangesReachTheSettingsAndTheScheduler)
{
    // The mode serves twice: as the index of the radio button to click and as the value expected
    // in m_nAutoUpdate.
    struct Case {
        const char* why;
        int mode;
        const char* open;
        const char* close;
        const char* interval;
        const char* message;  // empty: applied
    };
    const Case cases[] = {
        {"market hours and a new interval", 2, "09:30", "16:00", "30", ""},
        {"an overnight window", 2, "22:00", "6:00", "5", ""},
        {"always open at all times", 1, "00:00", "00:00", "15", ""},
        {"no window during market hours", 2, "00:00", "00:00", "15", "Enter start and stop times"},
        {"a bad time with updates off", 0, "9.30", "16:00", "15", "Invalid time value entered"},
        {"an empty interval", 1, "09:30", "16:00", "",
         "Please enter an integer between 0 and 999."},
    };
    for (const Case& c : cases) {
        TestFrame frame;
        OpenSheet s(frame, kUpdatesPage);
        CUpdateConfigPage& p = *s.sheet.m_updates;
        // Typed while the times are open to edits; a mode without them keeps what was typed.
        SetText(p.m_open, QString::fromLatin1(c.open));
        SetText(p.m_close, QString::fromLatin1(c.close));
        p.m_modes[c.mode]->click();
        // Modes 0 and 1 disable the time fields, yet their contents still count on OK: "9.30" is
        // refused with mode 0.
        EXPECT_EQ(p.m_open->isEnabled(), c.mode == 2) << c.why;
        p.m_interval->Edit()->selectAll();
        if (*c.interval)
            QTest::keyClicks(p.m_interval->Edit(), QString::fromLatin1(c.interval));
        else
            QTest::keyClick(p.m_interval->Edit(), Qt::Key_Delete);
        // Copied after the edits and just before OK, so the comparison below shows what OK itself
        // did.
        const CSettings before = frame.settings;
        s.Ok();
        if (*c.message) {
            EXPECT_TRUE(s.Open()) << c.why;
            EXPECT_EQ(frame.messages, std::vector<std::string>{c.message}) << c.why;
            EXPECT_EQ(frame.settings, before) << c.why;
            EXPECT_EQ(frame.scheduleChanges, 0) << c.why;
            EXPECT_EQ(s.sheet.GetActiveIndex(), kUpdatesPage) << c.why;
            continue;
        }
        EXPECT_FALSE(s.Open()) << c.why;
        EXPECT_EQ(frame.scheduleChanges, 1) << c.why;
        EXPECT_EQ(frame.settings.m_nAutoUpdate, c.mode) << c.why;
        EXPECT_EQ(frame.settings.m_nUpdateInterval, std::atoi(c.interval)) << c.why;
        // %d reads decimal, so "09:30" gives 9 and 30 despite the leading zero, and "6:00" gives 6
        // and 0.
        int h = 0, m = 0;
        sscanf(c.open, "%d:%d", &h, &m);
        EXPECT_EQ(std::make_pair(frame.settings.m_nMarketOpenHour, frame.settings.m_nMarketOpenMin),
                  std::make_pair(h, m))
            << c.why;
        sscanf(c.close, "%d:%d", &h, &m);
        EXPECT_EQ(
            std::make_pair(frame.settings.m_nMarketCloseHour, frame.settings.m_nMarketCloseMin),
            std::make_pair(h, m))
            << c.why;
    }
}

TEST(UpdateConfigPage, LeavingThePageChecksTheTimesToo)
{
    TestFrame frame;
    OpenSheet s(frame, kUpdatesPage);
    // 24:00 lies one past the last valid hour. No OK is pressed here: the attempt to change tabs
    // must trigger the check.
    SetText(s.sheet.m_updates->m_close, "24:00");
    s.sheet.Tabs()->setCurrentIndex(0);
    EXPECT_EQ(s.sheet.GetActiveIndex(), kUpdatesPage) << "the page keeps the user";
    EXPECT_EQ(frame.messages, std::vector<std::string>{"Invalid time value entered"});
    s.Cancel();
    // After Cancel the settings still equal the defaults, so the rejected time was not stored.
    EXPECT_EQ(frame.settings, CSettings{});
}

TEST(UpdateConfigPage, ShowsTheStoredValuesAndSpinsStopAtTheirEnds)
{
    TestFrame frame;
    frame.settings.m_nMarketOpenHour = 9;
    frame.settings.m_nMarketOpenMin = 5;
    frame.settings.m_nUpdateInterval = 998;
    OpenSheet s(frame, kUpdatesPage);
    CUpdateConfigPage& p = *s.sheet.m_updates;
    // Hour 9 and minute 5 are each padded to two digits.
    EXPECT_EQ(p.m_open->text(), "09:05");
    EXPECT_TRUE(p.m_modes[2]->isChecked());
    // 998 + 5 would be 1003; the step stops at 999 instead of wrapping round or being ignored.
    p.m_interval->stepBy(5);
    EXPECT_EQ(p.m_interval->value(), 999);
    p.m_retry->stepBy(-3);
    EXPECT_EQ(p.m_retry->value(), 0);
    EXPECT_TRUE(p.m_noWeekends->isChecked());
}

}  // namespace
