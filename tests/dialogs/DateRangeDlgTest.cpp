// The Define Range dialog: presets, disabled edits and the order check, with typed dates.
#include "dialogs/DateRangeDlg.h"
#include "tests/dialogs/DialogTestSupport.h"

#include "controls/DateEdit.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace tickora;
using dialogtest::ScriptedHost;

namespace {

// Puts the edit on its year field and types the digits there.
void TypeYear(CDateEdit* edit, const char* digits)
{
    edit->setFocus();
    // The edit is asked for its field instead of counting key presses, so the field it starts on
    // does not matter. The loop ends only when Right reaches the year.
    while (edit->GetField() != DateField::Year)
        QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClicks(edit, digits);
}

// Each test queues its script before DoModal, which blocks until the dialog is closed; the script
// runs inside that call.
class DateRange : public ::testing::Test {
protected:
    ScriptedHost sh;
    // A fixed moment keeps the expected days independent of the clock, and its 14:30 shows whether
    // the time of day is dropped.
    const Time64 now = MakeLocalDateTime(2005, 6, 15, 14, 30);
};

TEST_F(DateRange, PresetsOfZeroAreTheCurrentDayAndTheSameDayIsAccepted)
{
    // m_tStart and m_tEnd are left alone, so both fall back to the day of now, and an end equal to
    // the start must pass the order check.
    CDateRangeDlg dlg(sh.host, now);
    std::string caption;
    sh.scripts.push_back([&](QDialog& d) {
        caption = d.windowTitle().toStdString();
        QTest::keyClick(&d, Qt::Key_Return);
    });
    ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
    EXPECT_EQ(caption, "Define Range");
    EXPECT_EQ(dlg.m_tStart, MakeLocalDateTime(2005, 6, 15));
    EXPECT_EQ(dlg.m_tEnd, MakeLocalDateTime(2005, 6, 15)) << "the day at 00:00";
    EXPECT_TRUE(sh.warnings.empty());
}

TEST_F(DateRange, TypedYearsAreTakenAsTheirValuesNotTheirTwoDigitText)
{
    CDateRangeDlg dlg(sh.host, now);
    dlg.m_strCaption = "Define History Range";
    dlg.m_tStart = MakeLocalDateTime(2001, 3, 1);
    dlg.m_tEnd = MakeLocalDateTime(2001, 3, 2);
    std::string caption;
    sh.scripts.push_back([&](QDialog& d) {
        caption = d.windowTitle().toStdString();
        TypeYear(dlg.GetStartEdit(), "1960");  // shown as 60, which text would read as 2060
        TypeYear(dlg.GetEndEdit(), "05");
        QTest::keyClick(dlg.GetEndEdit(), Qt::Key_Return);
    });
    ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
    EXPECT_EQ(caption, "Define History Range");
    // The text shows two digits only, while the value below keeps the typed century: 1960, not
    // 2060.
    EXPECT_EQ(dlg.GetStartEdit()->text(), QStringLiteral("3/1/60"));
    EXPECT_EQ(dlg.m_tStart, MakeLocalDateTime(1960, 3, 1));
    EXPECT_EQ(dlg.m_tEnd, MakeLocalDateTime(2005, 3, 2));
}

TEST_F(DateRange, AnEndBeforeTheStartIsRefusedAndTheDialogStays)
{
    CDateRangeDlg dlg(sh.host, now);
    dlg.m_tStart = MakeLocalDateTime(1998, 5, 1);
    dlg.m_tEnd = MakeLocalDateTime(1998, 5, 3);
    bool bStayed = false;
    sh.scripts.push_back([&](QDialog& d) {
        // Only the year changes: the end becomes May 3, 1997, a year before the start of May 1,
        // 1998.
        TypeYear(dlg.GetEndEdit(), "97");
        QTest::keyClick(&d, Qt::Key_Return);
        // Read before Escape closes the dialog, which has to happen for DoModal to return.
        bStayed = d.isVisible();
        EXPECT_EQ(dlg.GetEndEdit()->text(), QStringLiteral("5/3/97")) << "the values stay";
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
    EXPECT_TRUE(bStayed);
    ASSERT_EQ(sh.warnings.size(), 1u);
    EXPECT_EQ(sh.warnings[0], "Invalid time value entered");
}

TEST_F(DateRange, ADisabledStartGivesItsPresetDayBack)
{
    CDateRangeDlg dlg(sh.host, now);
    // The time of 9:15 is there to be lost: the day comes back as 00:00 even though its edit is
    // disabled.
    dlg.m_tStart = MakeLocalDateTime(2004, 1, 10, 9, 15);
    dlg.m_bStartEnabled = false;
    bool bEnabled = true;
    sh.scripts.push_back([&](QDialog& d) {
        bEnabled = dlg.GetStartEdit()->isEnabled();
        QTest::keyClick(&d, Qt::Key_Return);
    });
    ASSERT_EQ(dlg.DoModal(), QDialog::Accepted);
    EXPECT_FALSE(bEnabled);
    EXPECT_EQ(dlg.m_tStart, MakeLocalDateTime(2004, 1, 10));
    // The end had no preset, so it gets the day of now.
    EXPECT_EQ(dlg.m_tEnd, MakeLocalDateTime(2005, 6, 15));
}

}  // namespace
