// The date edit's field rules and the month calendar's grid, without a window.
#include "model/DateFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tickora;

namespace {

TEST(DateFields, ValidDatesFollowTheGregorianRuleAndTheYearRange)
{
    struct Case {
        CDate d;
        bool valid;
        const char* why;
    };
    // Dates are written year, month, day. The pairs 99/100 and 9999/10000 mark both ends of the
    // accepted years, and the out-of-range months and days must be refused before any month length
    // is looked up.
    const Case cases[] = {
        {{1996, 2, 29}, true, "1996 is a leap year"},
        {{1997, 2, 29}, false, "1997 is not"},
        {{1900, 2, 29}, false, "a century is not, unless"},
        {{2000, 2, 29}, true, "divisible by 400"},
        {{2005, 4, 31}, false, "April has 30 days"},
        {{2005, 12, 31}, true, "last day of the year"},
        {{2005, 13, 1}, false, "no month 13"},
        {{2005, 0, 1}, false, "no month 0"},
        {{2005, 1, 0}, false, "no day 0"},
        {{99, 12, 31}, false, "below the first year"},
        {{100, 1, 1}, true, "the first year"},
        {{9999, 12, 31}, true, "the last day"},
        {{10000, 1, 1}, false, "past the last year"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidDate(c.d), c.valid) << c.why;
}

TEST(DateFields, TextIsMonthDayTwoDigitYearWithoutLeadingZeros)
{
    // Only the year is padded, to two digits: 2005 gives 05 and 2000 gives 00. The text therefore
    // varies from 6 to 8 characters, and field positions have to be worked out for each date.
    EXPECT_EQ(FormatShortDate({1997, 3, 5}), "3/5/97");
    EXPECT_EQ(FormatShortDate({2005, 12, 31}), "12/31/05");
    EXPECT_EQ(FormatShortDate({2000, 1, 10}), "1/10/00");
}

TEST(DateFields, DayOfWeekCountsFromMonday)
{
    // Results run from 0 for Monday to 6 for Sunday. The calendar's first day of the week uses the
    // same numbering.
    EXPECT_EQ(DayOfWeek(2024, 1, 1), 0);   // a Monday
    EXPECT_EQ(DayOfWeek(1996, 2, 29), 3);  // a Thursday
    EXPECT_EQ(DayOfWeek(2000, 1, 1), 5);   // a Saturday
    EXPECT_EQ(DayOfWeek(2023, 10, 1), 6);  // a Sunday
}

// One step of a script typed into an editor: a key and the date and field after it.
struct Step {
    char key;  // digit, '>' next field, '<' previous field, '+' up, '-' down,
               // 'm' / 'd' / 'y' choose a field
    CDate after;
    const char* why;
};

// One editor serves the whole script, so the chosen field and the count of typed digits carry over
// from step to step. The order of the steps is part of each test.
void RunScript(CDate start, const std::vector<Step>& steps, const char* name)
{
    // A new editor starts on the month, which is why a script may type month digits without
    // choosing a field first.
    CDateFieldEditor ed(start);
    for (const Step& s : steps) {
        switch (s.key) {
        case '>':
            ed.NextField();
            break;
        case '<':
            ed.PreviousField();
            break;
        case '+':
            ed.StepUp();
            break;
        case '-':
            ed.StepDown();
            break;
        case 'm':
            ed.SetField(DateField::Month);
            break;
        case 'd':
            ed.SetField(DateField::Day);
            break;
        case 'y':
            ed.SetField(DateField::Year);
            break;
        default:
            // Any key that is not a command is taken as a digit, so '7' becomes 7.
            ed.TypeDigit(s.key - '0');
            break;
        }
        // The check is on the shown text: month, day and the last two digits of the year. The
        // step's reason is printed on failure because one loop runs many steps.
        EXPECT_EQ(ed.GetText(), FormatShortDate(s.after)) << name << ": " << s.why;
    }
}

TEST(DateFieldEditor, DigitsBuildDaysAndMonthsAndRefuseInvalidDates)
{
    // A refused digit leaves the date alone and sets the count back to 0. The day has to stand at
    // 31 before the last step, since that is what makes February impossible; with day 15 the same
    // key would be accepted.
    RunScript({2005, 6, 15},
              {
                  {'1', {2005, 1, 15}, "first digit of the month is the month"},
                  {'2', {2005, 12, 15}, "second digit: 1 x 10 + 2"},
                  {'3', {2005, 3, 15}, "a third digit starts again"},
                  {'0', {2005, 3, 15}, "0 as a first digit is no month"},
                  {'1', {2005, 1, 15}, "the count started again after the refusal"},
                  {'3', {2005, 1, 15}, "month 13 refused"},
                  {'d', {2005, 1, 15}, "to the day"},
                  {'0', {2005, 1, 15}, "day 0 refused"},
                  {'3', {2005, 1, 3}, "day 3"},
                  {'1', {2005, 1, 31}, "then 31"},
                  {'m', {2005, 1, 31}, "to the month"},
                  {'2', {2005, 1, 31}, "31 February refused"},
              },
              "days and months");
}

TEST(DateFieldEditor, YearDigitsAreCountedTwoPivotFourAsTyped)
{
    // The digits typed for a year are gathered apart from the date. After 9, 7 and 5 the date
    // still says 1997 while the gathered number is 975, so a following 4 gives 975 x 10 + 4 =
    // 9754. After the fourth digit the gathering starts again from nothing.
    RunScript({2005, 6, 15},
              {
                  {'y', {2005, 6, 15}, "to the year"},
                  {'9', {2005, 6, 15}, "one digit keeps the year"},
                  {'7', {1997, 6, 15}, "two digits: 97 is 1997"},
                  {'5', {1997, 6, 15}, "three digits keep the last valid year"},
                  {'4', {9754, 6, 15}, "four digits are the year as typed"},
                  {'0', {9754, 6, 15}, "the count starts again after the fourth"},
                  {'5', {2005, 6, 15}, "two digits again: 05 is 2005"},
                  {'6', {2005, 6, 15}, "third"},
                  {'8', {568, 6, 15}, "fourth: 0568 is the year 568"},
                  {'6', {568, 6, 15}, "one digit"},
                  {'8', {2068, 6, 15}, "68 is 2068"},
                  {'1', {2068, 6, 15}, ""},
                  {'9', {6819, 6, 15}, ""},
                  {'1', {6819, 6, 15}, ""},
                  {'9', {2019, 6, 15}, "19 pivots to 2019"},
                  {'6', {2019, 6, 15}, ""},
                  {'0', {1960, 6, 15}, "1960 can be typed in full"},
              },
              "years");
}

TEST(DateFieldEditor, YearIsTakenOnlyWhenTheDateIsValid)
{
    // Unlike a refused month or day, a refused year does not restart the count. After 97 is turned
    // down, the next two zeros are the third and fourth digits and give 9700, which is divisible
    // by 100 but not by 400. Had the count restarted, those zeros would already have given 2000.
    RunScript({1996, 2, 29},
              {
                  {'y', {1996, 2, 29}, "to the year"},
                  {'9', {1996, 2, 29}, ""},
                  {'7', {1996, 2, 29}, "1997 has no 29 February"},
                  {'0', {1996, 2, 29}, ""},
                  {'0', {1996, 2, 29}, "year 9700 is no leap year either"},
                  {'0', {1996, 2, 29}, ""},
                  {'0', {2000, 2, 29}, "00 is 2000, a leap year"},
                  {'0', {2000, 2, 29}, ""},
                  {'0', {2000, 2, 29}, "0000 is below the first year"},
                  {'5', {2000, 2, 29}, "one digit of a new year"},
              },
              "leap years");
}

TEST(DateFieldEditor, ArrowsStepFieldsAcrossMonthAndYearEnds)
{
    struct Case {
        CDate start;
        DateField field;
        bool up;
        CDate want;
        const char* why;
    };
    // Each field treats a missing day in its own way. A month step keeps the day if the new month
    // has it and otherwise goes to day 1. A day step rolls over into the neighbouring month or
    // year. A year step is refused and the date stays, as is any step that would leave the years
    // 100 to 9999.
    const Case cases[] = {
        {{2005, 1, 31}, DateField::Month, true, {2005, 2, 1}, "31 January + month is 1 February"},
        {{2005, 3, 31}, DateField::Month, false, {2005, 2, 1}, "31 March - month is 1 February"},
        {{2005, 12, 15}, DateField::Month, true, {2006, 1, 15}, "December carries the year"},
        {{2005, 1, 15}, DateField::Month, false, {2004, 12, 15}, "January back to December"},
        {{2005, 12, 31}, DateField::Day, true, {2006, 1, 1}, "31 December + day"},
        {{2005, 1, 31}, DateField::Day, true, {2005, 2, 1}, "past the month's end"},
        {{2005, 3, 1}, DateField::Day, false, {2005, 2, 28}, "before day 1"},
        {{2004, 3, 1}, DateField::Day, false, {2004, 2, 29}, "into a leap February"},
        {{2005, 1, 1}, DateField::Day, false, {2004, 12, 31}, "into the previous year"},
        {{1996, 2, 29}, DateField::Year, true, {1996, 2, 29}, "1997 has no 29 February"},
        {{1996, 2, 29}, DateField::Year, false, {1996, 2, 29}, "nor 1995"},
        {{1996, 2, 28}, DateField::Year, true, {1997, 2, 28}, "any other day moves"},
        {{9999, 12, 31}, DateField::Day, true, {9999, 12, 31}, "past the last day refused"},
        {{100, 1, 1}, DateField::Year, false, {100, 1, 1}, "below the first year refused"},
    };
    for (const Case& c : cases) {
        // A new editor for each case keeps the field and digit count of one case out of the next.
        CDateFieldEditor ed(c.start);
        ed.SetField(c.field);
        if (c.up)
            ed.StepUp();
        else
            ed.StepDown();
        EXPECT_EQ(ed.GetDate(), c.want) << c.why;
    }
}

TEST(DateFieldEditor, FieldsCycleInShownOrderAndStepsResetTheDigitCount)
{
    // Starting on the month, three steps forward come back to it, and one step back from it wraps
    // to the year.
    CDateFieldEditor ed({2005, 6, 15});
    EXPECT_EQ(ed.GetField(), DateField::Month);
    ed.NextField();
    EXPECT_EQ(ed.GetField(), DateField::Day);
    ed.NextField();
    EXPECT_EQ(ed.GetField(), DateField::Year);
    ed.NextField();
    EXPECT_EQ(ed.GetField(), DateField::Month);
    ed.PreviousField();
    EXPECT_EQ(ed.GetField(), DateField::Year);

    ed.SetField(DateField::Month);
    // The digit turns June into January and StepUp then makes it February. If the step left the
    // count at 1, the next digit would be read as the second one, 2 x 10 + 1 = 21, and be refused.
    ed.TypeDigit(1);
    EXPECT_EQ(ed.GetDigitsTyped(), 1);
    ed.StepUp();  // February
    EXPECT_EQ(ed.GetDigitsTyped(), 0);
    ed.TypeDigit(1);  // a fresh first digit, not 2 x 10 + 1
    EXPECT_EQ(ed.GetDate().nMonth, 1);
}

TEST(DateFieldEditor, CharacterPositionsChooseFields)
{
    CDateFieldEditor ed({2005, 12, 31});  // "12/31/05"
    // A range is a start and a length. In this text the slashes are at 2 and 5, so the fields
    // start at 0, 3 and 6.
    EXPECT_EQ(ed.GetFieldRange(DateField::Month), std::make_pair(0, 2));
    EXPECT_EQ(ed.GetFieldRange(DateField::Day), std::make_pair(3, 2));
    EXPECT_EQ(ed.GetFieldRange(DateField::Year), std::make_pair(6, 2));
    const DateField want[] = {DateField::Month, DateField::Month, DateField::Month,
                              DateField::Day,   DateField::Day,   DateField::Day,
                              DateField::Year,  DateField::Year,  DateField::Year};
    // A slash belongs to the field before it: position 2 is still the month and 5 still the day.
    // Position 8 is one past the last character, where a caret can stand, and counts as the year.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ed.FieldAtChar(i), want[i]) << i;

    // With one-digit month and day the text is shorter, so the day now starts at 2 with length 1
    // and the year at 4.
    ed.SetDate({1997, 3, 5});  // "3/5/97"
    EXPECT_EQ(ed.GetFieldRange(DateField::Day), std::make_pair(2, 1));
    EXPECT_EQ(ed.GetFieldRange(DateField::Year), std::make_pair(4, 2));
    EXPECT_EQ(ed.FieldAtChar(1), DateField::Month);
    EXPECT_EQ(ed.FieldAtChar(2), DateField::Day);
    EXPECT_EQ(ed.FieldAtChar(4), DateField::Year);
    // SetDate reports an impossible date by returning false and keeps the one it had.
    EXPECT_FALSE(ed.SetDate({1997, 2, 30}));
    EXPECT_EQ(ed.GetDate(), (CDate{1997, 3, 5}));
}

// ---- the calendar grid ----

TEST(CalendarGrid, LeadDaysPutTheFirstUnderItsWeekdayAndNeverZero)
{
    struct Case {
        // firstDay is the weekday of the leftmost column, 0 for Monday to 6 for Sunday; lead is
        // the number of cells before the 1st.
        int year, month, firstDay, lead;
        const char* why;
    };
    // The lead is the distance from the first column to the weekday of the 1st, with 0 replaced by
    // 7. For January 2024 from Sunday that is (0 - 6 + 7) % 7 = 1. For October 2023 from Sunday it
    // is 6 - 6 = 0, so a full row of 7 is shown.
    const Case cases[] = {
        {2024, 1, 0, 7, "1 January 2024 is a Monday: a whole row of December"},
        {2024, 1, 6, 1, "weeks from Sunday: one day of December"},
        {2023, 10, 6, 7, "1 October 2023 is a Sunday, weeks from Sunday"},
        {2023, 10, 0, 6, "weeks from Monday: six days"},
        {2000, 1, 0, 5, "a Saturday"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadDays(c.year, c.month, c.firstDay), c.lead) << c.why;
}

TEST(CalendarGrid, CellsHoldLeadDaysTheMonthAndTheNextMonth)
{
    // March 1996 from Monday: 1 March was a Friday, so four February days lead.
    const CCalendarGrid g = FillMonth({1996, 3, 10}, 0, {1996, 3, 12});
    // The test stops here if the lead is wrong, because the indexes below are built on it.
    ASSERT_EQ(g.nLead, 4);
    const int wantLead[] = {26, 27, 28, 29};  // 1996 is a leap year
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.cells[i].nDay, wantLead[i]);
        EXPECT_EQ(g.cells[i].nFlags, 0);
    }
    EXPECT_EQ(g.cells[4].nDay, 1);
    EXPECT_EQ(g.cells[4].nFlags, kCellInMonth);
    // Day d stands at index nLead + d - 1, so the selected 10th is at 4 + 9 = 13 and today, the
    // 12th, at 15.
    EXPECT_EQ(g.cells[4 + 9].nFlags, kCellInMonth | kCellSelected);
    EXPECT_EQ(g.nSelected, 13);
    EXPECT_EQ(g.cells[4 + 11].nFlags, kCellInMonth | kCellToday);
    EXPECT_EQ(g.cells[4 + 30].nDay, 31);
    // The 31st is at index 34, so April starts at 35 and fills the grid up to its last cell, 41,
    // which is six rows of seven.
    EXPECT_EQ(g.cells[35].nDay, 1);
    EXPECT_EQ(g.cells[35].nFlags, 0);
    EXPECT_EQ(g.cells[41].nDay, 7);

    // A cell stores only a day number, so CellDate takes the month from the index: before the lead
    // it is the previous month, past the month's last day the next one.
    EXPECT_EQ(CellDate(g, 0), (CDate{1996, 2, 26}));
    EXPECT_EQ(CellDate(g, 13), (CDate{1996, 3, 10}));
    EXPECT_EQ(CellDate(g, 41), (CDate{1996, 4, 7}));

    // Today in another month marks nothing; January's lead days come from December.
    const CCalendarGrid j = FillMonth({2024, 1, 1}, 0, {2024, 2, 1});
    // With a lead of 7 the first row is 25 to 31 December, and CellDate has to step the year back
    // as well.
    EXPECT_EQ(j.cells[0].nDay, 25);
    EXPECT_EQ(CellDate(j, 0), (CDate{2023, 12, 25}));
    // 1 February 2024 is in this grid, at index 7 + 31 = 38, and still carries no mark: the flag
    // is given only to cells of the shown month.
    for (const CCalendarCell& c : j.cells)
        EXPECT_FALSE(c.nFlags & kCellToday);
}

TEST(CalendarGrid, ArrowsMoveInTheGridAndIntoNeighbouringMonths)
{
    // March 1996 from Monday: row 0 is 26 Feb - 3 Mar, row 5 is 1 - 7 April.
    struct Case {
        CDate from;
        CalendarArrow key;
        CDate want;
        const char* why;
    };
    // A move is worked out on the grid of the starting month. 10 March is index 13, so Up gives 13
    // - 7 = 6, which is 3 March. From 3 March, Up gives -1, which is no cell, so the date moves a
    // month back instead. 29 January 2024 is index 35, and 35 + 7 = 42 is likewise past the last
    // cell.
    const Case cases[] = {
        {{1996, 3, 10}, CalendarArrow::Left, {1996, 3, 9}, "the cell before"},
        {{1996, 3, 10}, CalendarArrow::Right, {1996, 3, 11}, "the cell after, wrapping rows"},
        {{1996, 3, 10}, CalendarArrow::Up, {1996, 3, 3}, "one row up"},
        {{1996, 3, 1}, CalendarArrow::Left, {1996, 2, 29}, "a lead cell: that day of February"},
        {{1996, 3, 3}, CalendarArrow::Up, {1996, 2, 3}, "above the first row: same day"},
        {{1996, 3, 31}, CalendarArrow::Right, {1996, 4, 1}, "a trailing cell: 1 April"},
        {{1996, 3, 28}, CalendarArrow::Down, {1996, 4, 4}, "into row 5's April day"},
        {{1996, 3, 31}, CalendarArrow::Down, {1996, 4, 7}, "row 5's last cell"},
        // January 2024 from Monday fills rows 1-5, so its last days stand in row 5.
        {{2024, 1, 29}, CalendarArrow::Down, {2024, 2, 29}, "below row 5: same day"},
        {{2024, 1, 31}, CalendarArrow::Down, {2024, 2, 29}, "below row 5: lowered to exist"},
    };
    for (const Case& c : cases) {
        const auto d = ArrowTarget(c.from, 0, c.key);
        // The result can be empty, so the case has to stop here before it is dereferenced.
        ASSERT_TRUE(d) << c.why;
        EXPECT_EQ(*d, c.want) << c.why;
    }
}

TEST(CalendarGrid, MonthAndYearMovesKeepOrLowerTheDay)
{
    // Here a missing day is lowered to the month's last one: 31 January becomes 28 February. The
    // date edit's month step goes to day 1 of the new month instead.
    EXPECT_EQ(*MoveMonth({2005, 1, 31}, +1), (CDate{2005, 2, 28}));
    EXPECT_EQ(*MoveMonth({2005, 1, 31}, -1), (CDate{2004, 12, 31}));
    EXPECT_EQ(*MoveMonth({2004, 3, 30}, -1), (CDate{2004, 2, 29}));
    // January 10000 and December 99 lie outside the accepted years, so there is no result at all
    // rather than the old date.
    EXPECT_FALSE(MoveMonth({9999, 12, 1}, +1));
    EXPECT_FALSE(MoveMonth({100, 1, 1}, -1));
    EXPECT_EQ(*ShiftYear({1996, 3, 1}, -1), (CDate{1995, 3, 1}));
    // A year move never lowers the day. 29 February 1997 does not exist and gives nothing, while
    // four years on, 2000 is a leap year and the day is kept.
    EXPECT_FALSE(ShiftYear({1996, 2, 29}, 1));
    EXPECT_EQ(*ShiftYear({1996, 2, 29}, 4), (CDate{2000, 2, 29}));
}

}  // namespace
