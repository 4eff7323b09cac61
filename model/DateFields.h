// Calendar arithmetic behind the date edit and the month calendar: valid dates, the field by
// field editing of an "M/D/YY" date (digits, steps up and down, the year-digit rule) and the
// 6 x 7 day grid with its lead days. Plain C++ so the rules are tested without a display.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace tickora {

// The years a date may have (those the calendar's year spin offers).
inline constexpr int kMinDateYear = 100;
inline constexpr int kMaxDateYear = 9999;

struct CDate {
    int nYear = 0;
    int nMonth = 0;  // 1-12
    int nDay = 0;    // 1-31
    friend bool operator==(const CDate&, const CDate&) = default;
};

bool IsLeapYear(int nYear);  // the Gregorian rule
// 0 for a month outside 1-12.
int DaysInMonth(int nYear, int nMonth);
// A day that exists, in a year from kMinDateYear to kMaxDateYear.
bool IsValidDate(int nYear, int nMonth, int nDay);
inline bool IsValidDate(const CDate& d)
{
    return IsValidDate(d.nYear, d.nMonth, d.nDay);
}
// 0 Monday .. 6 Sunday.
int DayOfWeek(int nYear, int nMonth, int nDay);

// "M/D/YY": month and day without leading zeros, the year modulo 100 in two digits.
std::string FormatShortDate(const CDate& date);

// The fields of the edit; the numbers are the stored field numbers.
enum class DateField {
    Day = 0,
    Month = 1,
    Year = 2
};

// One date edited field by field. The date is always valid: every digit or step that would
// make an invalid date is refused and leaves the date as it was.
class CDateFieldEditor {
public:
    explicit CDateFieldEditor(const CDate& today);

    // false (nothing changes) for an invalid date; otherwise the date is taken and the digit
    // count starts again.
    bool SetDate(const CDate& date);
    const CDate& GetDate() const { return m_date; }

    DateField GetField() const { return m_field; }
    void SetField(DateField field);
    // In the shown order month, day, year, cyclic.
    void NextField();
    void PreviousField();

    // A digit typed into the current field; true when the date changed.
    // Day and month: the first digit is the value, the second makes value x 10 + digit; after
    // the second the count starts again. A value that makes an invalid date is refused and the
    // count starts again.
    // Year: the digits are counted. After two the year is their two-digit pivot
    // (ExpandTwoDigitYear), after four the year as typed; after one or three the year stays.
    // A year is taken only when the date is valid; the count starts again after the fourth.
    bool TypeDigit(int nDigit);
    int GetDigitsTyped() const { return m_nDigits; }

    // Up and down arrows on the current field; true when the date changed.
    bool StepUp() { return Step(+1); }
    bool StepDown() { return Step(-1); }

    std::string GetText() const { return FormatShortDate(m_date); }
    // The field's characters in GetText(): first index and length.
    std::pair<int, int> GetFieldRange(DateField field) const;
    // The field a click on character nPos chooses: up to the month's separator the month, up
    // to the day's separator the day, then the year.
    DateField FieldAtChar(int nPos) const;

private:
    bool Step(int nDelta);

    CDate m_date;
    DateField m_field = DateField::Month;
    int m_nDigits = 0;
    int m_nTypedYear = 0;  // the year's digits typed so far
};

// ---- the month calendar's grid ----

inline constexpr int kCalendarRows = 6;
inline constexpr int kCalendarColumns = 7;
inline constexpr int kCalendarCells = kCalendarRows * kCalendarColumns;

// Cell flag bits.
inline constexpr int kCellToday = 2;
inline constexpr int kCellSelected = 4;
inline constexpr int kCellInMonth = 8;
inline constexpr int kCellHot = 16;

struct CCalendarCell {
    int nDay = 0;
    int nFlags = 0;
};

// The 42 cells of a month in reading order (index = row x 7 + column). Column c shows the
// weekday (first day of the week + c) mod 7.
struct CCalendarGrid {
    int nYear = 0;
    int nMonth = 0;
    int nLead = 0;       // cells shown from the previous month, 1-7
    int nSelected = -1;  // the selected cell
    std::array<CCalendarCell, kCalendarCells> cells{};
};

// How many days of the previous month the first row shows: the 1st's place in the week
// counted from nFirstDayOfWeek (0 Monday .. 6 Sunday), with 0 taken as 7, so the first row
// always shows at least one day of the previous month.
int LeadDays(int nYear, int nMonth, int nFirstDayOfWeek);

// The grid of the selected date's month: lead days, the month's days, then the next month's.
// The month's own days carry kCellInMonth, the today and selected flags where they match.
CCalendarGrid FillMonth(const CDate& selected, int nFirstDayOfWeek, const CDate& today);

// The date a cell stands for: a lead cell is a day of the previous month, a cell after the
// month's end a day of the next one.
CDate CellDate(const CCalendarGrid& grid, int nCell);

// The month nDelta months away; the day is lowered until it exists there. nullopt past the
// first or the last year.
std::optional<CDate> MoveMonth(const CDate& date, int nDelta);
// The same day and month nYears away; nullopt when that day does not exist (29 February) or
// the year is out of range.
std::optional<CDate> ShiftYear(const CDate& date, int nYears);

enum class CalendarArrow {
    Left,
    Right,
    Up,
    Down
};
// The selection after an arrow key: the neighbouring cell (left and right in reading order,
// up and down in the column). A cell of the displayed month is selected; a cell shown from a
// neighbouring month moves there with that cell's day; a target outside the grid moves to
// the previous (left, up) or next (right, down) month with the same day, lowered to exist.
// nullopt when the move would leave the year range.
std::optional<CDate> ArrowTarget(const CDate& selected, int nFirstDayOfWeek, CalendarArrow key);

}  // namespace tickora
