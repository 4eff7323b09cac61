// The date edit and its month calendar driven by real key and mouse events.
#include "controls/DateEdit.h"
#include "controls/MonthCalendarWnd.h"
#include "controls/NotifyBitmapButton.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace tickora;

namespace {

// Drives a date edit, and the calendar it opens, through key and mouse events, then compares the
// date, the shown text and the selected field. Each fixture test gets its own window with a
// focused edit. The calendar keeps its own date while the user moves about in it, and the edit
// takes that date only on a pick, after which GetCalendar returns null. Tests therefore ask for
// the calendar again after each opening and do not use an earlier pointer once it has closed.
class DateEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_edit = new CDateEdit(m_window.get());
        layout->addWidget(m_edit);
        m_window->show();
        m_window->activateWindow();
        m_edit->setFocus();
        // A failed assertion here is fatal, so the test body does not run against a window that
        // never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    QString Selected() const { return m_edit->selectedText(); }

    // Sends one key: a character, or '<' '>' '^' 'v' for the arrows.
    void Press(char key)
    {
        switch (key) {
        case '<':
            QTest::keyClick(m_edit, Qt::Key_Left);
            break;
        case '>':
            QTest::keyClick(m_edit, Qt::Key_Right);
            break;
        case '^':
            QTest::keyClick(m_edit, Qt::Key_Up);
            break;
        case 'v':
            QTest::keyClick(m_edit, Qt::Key_Down);
            break;
        default:
            // QTest turns the character into a key, with '\b' becoming Backspace, so a string of
            // steps can hold editing keys too.
            QTest::keyClick(m_edit, key);
            break;
        }
    }

    // Opens the calendar from the keyboard and returns null if none came up, so callers assert on
    // the result first. Weeks are set to start on Monday (0), which keeps the cell numbers and row
    // moves in the tests independent of the calendar's initial setting.
    CMonthCalendarWnd* OpenWithAltDown()
    {
        QTest::keyClick(m_edit, Qt::Key_Down, Qt::AltModifier);
        CMonthCalendarWnd* cal = m_edit->GetCalendar();
        if (cal)
            cal->SetFirstDayOfWeek(0);
        return cal;
    }

    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child, so it is valid only as long as the window and must not be
    // deleted separately.
    CDateEdit* m_edit = nullptr;
};

TEST_F(DateEditTest, StartsWithTodayAndTheMonthSelected)
{
    const QDate today = QDate::currentDate();
    EXPECT_EQ(m_edit->GetDate(), (CDate{today.year(), today.month(), today.day()}));
    // Month and day have no leading zero but the year is padded to two digits: 5 March 2009 reads
    // "3/5/09".
    EXPECT_EQ(m_edit->text(), QStringLiteral("%1/%2/%3")
                                  .arg(today.month())
                                  .arg(today.day())
                                  .arg(today.year() % 100, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(m_edit->GetField(), DateField::Month);
    EXPECT_EQ(Selected(), QString::number(today.month()));
}

TEST_F(DateEditTest, KeysEditFieldByFieldAndRefuseInvalidDates)
{
    struct Step {
        CDate start;  // {} keeps the date of the step before
        const char* keys;
        const char* text;
        const char* selected;
        const char* why;
    };
    // The steps run in order and most depend on the date and field left by the one before, so
    // inserting or moving a row changes the later results. The rows also pin down a difference: a
    // month step onto a missing day goes to day 1 (31 January to 1 February), while a year step
    // onto a missing day is refused (29 February 1996 stays).
    const Step steps[] = {
        {{2005, 6, 15}, "12", "12/15/05", "12", "two month digits"},
        {{}, "3", "3/15/05", "3", "a third digit starts again"},
        {{}, "0", "3/15/05", "3", "month 0 refused"},
        {{}, ">", "3/15/05", "15", "Right moves to the day"},
        {{}, "31", "3/31/05", "31", "day 31 of March"},
        {{}, "<4", "3/31/05", "3", "April has no 31st: refused"},
        {{}, "^", "4/1/05", "4", "Month up past the day's end gives day 1"},
        {{}, "/", "4/1/05", "1", "'/' moves to the next field"},
        {{}, "v", "3/31/05", "31", "Day down before day 1"},
        {{}, "/a\b-", "3/31/05", "05", "other characters are swallowed"},
        {{}, ">", "3/31/05", "3", "Right from the year cycles to the month"},
        {{2005, 1, 31}, "^", "2/1/05", "2", "31 January + month is 1 February"},
        {{2005, 12, 31}, ">^", "1/1/06", "1", "Day up from 31 December"},
        {{1996, 2, 29}, "<^", "2/29/96", "96", "29 February 1996 + year is refused"},
        {{}, "v", "2/29/96", "96", "and - year"},
        {{1996, 2, 28}, "<^", "2/28/97", "97", "another day moves"},
    };
    for (const Step& s : steps) {
        // An empty date has year 0, which marks a step that carries on from the previous one.
        if (s.start.nYear) {
            ASSERT_TRUE(m_edit->SetDate(s.start));
            // Steps with a date of their own count their '<' and '>' from the month, so that field
            // is selected first. Right cycles through the three fields, so the loop gets there
            // from whichever one was active.
            while (m_edit->GetField() != DateField::Month)
                Press('>');
        }
        for (const char* k = s.keys; *k; ++k)
            Press(*k);
        EXPECT_EQ(m_edit->text().toStdString(), s.text) << s.why;
        EXPECT_EQ(Selected().toStdString(), s.selected) << s.why;
    }
}

TEST_F(DateEditTest, TypedYearsAreCountedAndTheValueKeepsTheCentury)
{
    ASSERT_TRUE(m_edit->SetDate(2005, 6, 15));
    Press('<');  // the year
    ASSERT_EQ(m_edit->GetField(), DateField::Year);
    QSignalSpy changed(m_edit, &CDateEdit::dateChanged);

    // The first digit changes nothing and the second completes a two-digit year. The next two
    // digits extend the same entry to "1960", with no change at the third, so the four keys give
    // exactly two signals.
    QTest::keyClicks(m_edit, "19");
    EXPECT_EQ(m_edit->GetDate().nYear, 2019) << "two digits pivot: 19 is 2019";
    QTest::keyClicks(m_edit, "60");
    EXPECT_EQ(m_edit->GetDate().nYear, 1960) << "four digits: the year as typed";
    EXPECT_EQ(m_edit->text(), QStringLiteral("6/15/60"));
    EXPECT_EQ(changed.count(), 2);
    // The shown "60" would read back as 2060; the value is what callers take.
    EXPECT_EQ(m_edit->GetDayStart(), MakeLocalDateTime(1960, 6, 15));

    QTest::keyClicks(m_edit, "7");
    EXPECT_EQ(m_edit->GetDate().nYear, 1960) << "one digit keeps the year";
    // After four digits the entry starts afresh, so "7" and "0" form the two-digit year 70, which
    // is read as 1970 and not 2070.
    QTest::keyClicks(m_edit, "0");
    EXPECT_EQ(m_edit->GetDate().nYear, 1970);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(DateEditTest, ClickChoosesTheFieldUnderThePointer)
{
    ASSERT_TRUE(m_edit->SetDate(2005, 12, 31));  // "12/31/05"
    // Find the x of a character by probing the edit's own cursor mapping.
    auto xOfChar = [&](int nChar) {
        // Scans the middle line from the left for the first x that maps to the wanted cursor
        // position, so the test does not depend on font or margins. The extra pixel moves off the
        // boundary, and -1 means the position was not found.
        for (int x = 0; x < m_edit->width(); ++x)
            if (m_edit->cursorPositionAt(QPoint(x, m_edit->height() / 2)) == nChar)
                return x + 1;
        return -1;
    };
    const int y = m_edit->height() / 2;
    // In "12/31/05" position 7 lies within the year, 4 within the day and 1 within the month. The
    // clicks go from right to left so that each has to change the field, the month being checked
    // last because it may be selected already.
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, QPoint(xOfChar(7), y));
    EXPECT_EQ(m_edit->GetField(), DateField::Year);
    EXPECT_EQ(Selected(), QStringLiteral("05"));
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, QPoint(xOfChar(4), y));
    EXPECT_EQ(m_edit->GetField(), DateField::Day);
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, QPoint(xOfChar(1), y));
    EXPECT_EQ(m_edit->GetField(), DateField::Month);
    EXPECT_EQ(m_edit->text(), QStringLiteral("12/31/05")) << "clicks never change the text";
}

TEST_F(DateEditTest, EnterAndEscapeReachTheDialog)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new CDateEdit(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // QDialog answers Enter by clicking its default button, so the signal arrives only if the edit
    // lets the key through.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    dialog.show();
    edit->setFocus();
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    // Accepting hid the dialog, so it has to be shown again before Escape can reject it.
    dialog.show();
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
}

TEST_F(DateEditTest, AltDownOpensTheCalendarAndEnterPicksItsDay)
{
    ASSERT_TRUE(m_edit->SetDate(1996, 3, 10));
    CMonthCalendarWnd* cal = OpenWithAltDown();
    ASSERT_NE(cal, nullptr);
    EXPECT_TRUE(cal->isVisible());
    EXPECT_EQ(cal->GetDate(), (CDate{1996, 3, 10}));

    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        CDate want;
        const char* why;
    };
    // Each row starts from the day the previous one reached. From Monday 11 March two moves up
    // give 4 March and 26 February, the latter in the lead cells of March. Near the end, 29
    // February 1996 cannot move to 1997, so the next Right still starts from the 29th and reaches
    // 1 March.
    const Key keys[] = {
        {Qt::Key_Right, {}, {1996, 3, 11}, "next cell"},
        {Qt::Key_Up, {}, {1996, 3, 4}, "a row up"},
        {Qt::Key_Up, {}, {1996, 2, 26}, "a lead day of February"},
        {Qt::Key_Right, Qt::ControlModifier, {1996, 3, 26}, "Ctrl+Right: next month"},
        {Qt::Key_PageDown, {}, {1997, 3, 26}, "Page Down: a year later"},
        {Qt::Key_PageUp, {}, {1996, 3, 26}, "Page Up: a year earlier"},
        {Qt::Key_Left, Qt::ControlModifier, {1996, 2, 26}, "Ctrl+Left"},
        {Qt::Key_Right, {}, {1996, 2, 27}, ""},
        {Qt::Key_Right, {}, {1996, 2, 28}, ""},
        {Qt::Key_Right, {}, {1996, 2, 29}, ""},
        {Qt::Key_PageDown, {}, {1996, 2, 29}, "1997 has no 29 February: refused"},
        {Qt::Key_Right, {}, {1996, 3, 1}, "a trailing day of March"},
    };
    for (const Key& k : keys) {
        QTest::keyClick(cal, k.key, k.mods);
        EXPECT_EQ(cal->GetDate(), k.want) << k.why;
    }
    EXPECT_EQ(m_edit->GetDate(), (CDate{1996, 3, 10})) << "nothing is taken before the pick";

    // The spy is attached after the browsing, so its count covers the pick alone.
    QSignalSpy changed(m_edit, &CDateEdit::dateChanged);
    QTest::keyClick(cal, Qt::Key_Return);
    EXPECT_EQ(m_edit->GetDate(), (CDate{1996, 3, 1}));
    EXPECT_EQ(m_edit->text(), QStringLiteral("3/1/96"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_edit->GetCalendar(), nullptr) << "the pick closes the calendar";
}

TEST_F(DateEditTest, EscapeClosesTheCalendarWithoutAPick)
{
    ASSERT_TRUE(m_edit->SetDate(2005, 6, 15));
    CMonthCalendarWnd* cal = OpenWithAltDown();
    ASSERT_NE(cal, nullptr);
    // Moves the calendar to 16 June, so that a close which wrongly took its day would show in the
    // edit.
    QTest::keyClick(cal, Qt::Key_Right);
    QTest::keyClick(cal, Qt::Key_Escape);
    EXPECT_EQ(m_edit->GetCalendar(), nullptr);
    EXPECT_EQ(m_edit->GetDate(), (CDate{2005, 6, 15}));

    // A press outside the calendar closes it without a pick as well.
    cal = OpenWithAltDown();
    ASSERT_NE(cal, nullptr);
    QTest::keyClick(cal, Qt::Key_Right);
    // Qt hands a press outside an open popup to the popup itself, in the popup's own coordinates;
    // the negative position stands for a point above and to the left of it.
    QTest::mousePress(cal, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(m_edit->GetCalendar(), nullptr);
    EXPECT_EQ(m_edit->GetDate(), (CDate{2005, 6, 15}));
}

TEST_F(DateEditTest, DropButtonOpensTheCalendarAndAGreyedDayPicksTheNextMonth)
{
    ASSERT_TRUE(m_edit->SetDate(1996, 3, 10));
    QTest::mouseClick(m_edit->GetDropButton(), Qt::LeftButton);
    CMonthCalendarWnd* cal = m_edit->GetCalendar();
    ASSERT_NE(cal, nullptr);
    cal->SetFirstDayOfWeek(0);
    // March 1996 from Monday: cells 35-41 are 1-7 April, drawn greyed.
    ASSERT_EQ(cal->GetGrid().cells[37].nDay, 3);
    // A greyed cell lacks the in-month flag but still carries a real date that can be picked.
    ASSERT_FALSE(cal->GetGrid().cells[37].nFlags & kCellInMonth);
    const QPoint at = cal->CellRect(37).center();
    // The press falls on 27 March: 1 March 1996 is a Friday, so it stands in cell 4 and the 27th
    // in cell 30. Releasing on another cell shows that the release, not the press, decides the
    // day.
    QTest::mousePress(cal, Qt::LeftButton, {}, cal->CellRect(30).center());
    EXPECT_EQ(cal->GetHotCell(), 30);
    QTest::mouseMove(cal, at);
    EXPECT_EQ(cal->GetHotCell(), 37) << "dragging moves the hot mark";
    EXPECT_EQ(m_edit->GetDate(), (CDate{1996, 3, 10})) << "nothing is picked before the release";
    QTest::mouseRelease(cal, Qt::LeftButton, {}, at);
    EXPECT_EQ(m_edit->GetDate(), (CDate{1996, 4, 3}));
    EXPECT_EQ(m_edit->GetCalendar(), nullptr);
}

TEST_F(DateEditTest, CalendarLeadRowYearSpinAndLastRowDown)
{
    ASSERT_TRUE(m_edit->SetDate(2024, 1, 29));
    CMonthCalendarWnd* cal = OpenWithAltDown();
    ASSERT_NE(cal, nullptr);
    // 1 January 2024 is a Monday: with weeks from Monday the first row is all December.
    const CCalendarGrid& grid = cal->GetGrid();
    // A month that begins on the first weekday gets a full row of lead days instead of none, so
    // cells 0 to 6 hold 25 to 31 December and 1 January is cell 7.
    EXPECT_EQ(grid.nLead, 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(grid.cells[i].nDay, 25 + i);
        EXPECT_FALSE(grid.cells[i].nFlags & kCellInMonth);
    }
    EXPECT_EQ(grid.cells[7].nDay, 1);
    EXPECT_EQ(cal->WeekdayInitials(), QStringLiteral("MTWTFSS"));
    cal->SetFirstDayOfWeek(6);
    EXPECT_EQ(cal->WeekdayInitials(), QStringLiteral("SMTWTFS"));
    EXPECT_EQ(cal->GetGrid().nLead, 1) << "weeks from Sunday: one day of December";
    cal->SetFirstDayOfWeek(0);
    EXPECT_EQ(cal->TitleText(), QStringLiteral("January 2024"));

    // The 29th stands in the last row; Down leaves the grid for the same day of February.
    QTest::keyClick(cal, Qt::Key_Down);
    // With seven lead days the 29th is cell 35, and a row further down would be cell 42, past the
    // last cell, 41. The move becomes a month step that keeps the day number, not a step of seven
    // days, which would give 5 February.
    EXPECT_EQ(cal->GetDate(), (CDate{2024, 2, 29}));

    auto* up = cal->findChild<QToolButton*>(QStringLiteral("yearUp"));
    auto* down = cal->findChild<QToolButton*>(QStringLiteral("yearDown"));
    ASSERT_TRUE(up && down);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(cal->GetDate(), (CDate{2024, 2, 29})) << "2025 has no 29 February";
    // Leaves the leap day, since the 22nd exists in each February and the year button can then
    // take effect.
    QTest::keyClick(cal, Qt::Key_Up);  // 22 February
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(cal->GetDate(), (CDate{2023, 2, 22}));
    auto* next = cal->findChild<QToolButton*>(QStringLiteral("nextMonth"));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(cal->GetDate(), (CDate{2023, 3, 22}));
    EXPECT_TRUE(cal->isVisible()) << "month buttons do not pick";
}

TEST(NotifyBitmapButton, TellsItsReceiverOnlyOfAReleaseInside)
{
    QWidget parent;
    std::vector<unsigned> told;
    auto* button = new CNotifyBitmapButton(&parent);
    // The rectangle asks for a single pixel, but the button takes its size from its image, as the
    // size check below shows. The callback receives the id given here.
    ASSERT_TRUE(button->Create(
        QRect(10, 10, 1, 1), &parent, [&](unsigned id) { told.push_back(id); }, 100));
    parent.show();
    EXPECT_EQ(button->size(),
              QSize(CNotifyBitmapButton::kImageSize, CNotifyBitmapButton::kImageSize));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], 100u);
    QTest::mousePress(button, Qt::LeftButton);
    // The press was inside the button, so only the place of the release can hold the command back;
    // the count stays at the one from the earlier click.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(told.size(), 1u) << "released outside: no command";
}

}  // namespace
