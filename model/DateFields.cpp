/*
 * Holds the date rules for a date edited field by field and for a month grid of 42 cells. The
 * editor changes a copy of its date and takes it over only if IsValidDate agrees, so m_date stays
 * valid; m_nDigits tells whether the next digit starts a number or continues one. FillMonth lays
 * out the grid and CellDate turns a cell back into a date. ArrowTarget joins the two, falling back
 * on MoveMonth when the target lies outside the grid.
 */
#include "model/DateFields.h"

#include "model/TimeUtil.h"

#include <cstdio>

namespace tickora {

bool IsLeapYear(int nYear)
{
    return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
}

int DaysInMonth(int nYear, int nMonth)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The 0 makes IsValidDate refuse every day of such a month, and the check keeps the table
    // index in range.
    if (nMonth < 1 || nMonth > 12)
        return 0;
    return nMonth == 2 && IsLeapYear(nYear) ? 29 : kDays[nMonth - 1];
}

bool IsValidDate(int nYear, int nMonth, int nDay)
{
    return nYear >= kMinDateYear && nYear <= kMaxDateYear && nDay >= 1 &&
           nDay <= DaysInMonth(nYear, nMonth);
}

int DayOfWeek(int nYear, int nMonth, int nDay)
{
    // Sakamoto's rule gives 0 for Sunday; the calendar counts from Monday.
    static constexpr int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    int y = nYear;
    // January and February count as months 13 and 14 of the year before, so a leap day comes last
    // in its counted year. For 1 January 2024 y is 2023, the sum is 2514, the remainder 1, and the
    // result 0, Monday. The month must be 1-12, as it indexes the table unchecked.
    if (nMonth < 3)
        --y;
    const int nSundayFirst = (y + y / 4 - y / 100 + y / 400 + kOffsets[nMonth - 1] + nDay) % 7;
    return (nSundayFirst + 6) % 7;
}

std::string FormatShortDate(const CDate& date)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d/%02d", date.nMonth, date.nDay, date.nYear % 100);
    return buf;
}

// ---- CDateFieldEditor ----

CDateFieldEditor::CDateFieldEditor(const CDate& today)
{
    // m_date starts as all zeros, which is no date, so a refused today needs this replacement to
    // keep the editor valid.
    if (!SetDate(today))
        m_date = CDate{2000, 1, 1};
}

bool CDateFieldEditor::SetDate(const CDate& date)
{
    if (!IsValidDate(date))
        return false;
    m_date = date;
    m_nDigits = 0;
    return true;
}

void CDateFieldEditor::SetField(DateField field)
{
    m_field = field;
    // The next digit then starts a new value rather than extending one typed in another field.
    m_nDigits = 0;
}

void CDateFieldEditor::NextField()
{
    switch (m_field) {
    case DateField::Month:
        SetField(DateField::Day);
        break;
    case DateField::Day:
        SetField(DateField::Year);
        break;
    case DateField::Year:
        SetField(DateField::Month);
        break;
    }
}

void CDateFieldEditor::PreviousField()
{
    switch (m_field) {
    case DateField::Month:
        SetField(DateField::Year);
        break;
    case DateField::Day:
        SetField(DateField::Month);
        break;
    case DateField::Year:
        SetField(DateField::Day);
        break;
    }
}

bool CDateFieldEditor::TypeDigit(int nDigit)
{
    if (nDigit < 0 || nDigit > 9)
        return false;
    CDate next = m_date;

    if (m_field == DateField::Year) {
        // A year cannot be built one valid date at a time (its first digit is no year), so
        // the digits are collected and a year is read only after the second and the fourth.
        m_nTypedYear = m_nDigits == 0 ? nDigit : m_nTypedYear * 10 + nDigit;
        ++m_nDigits;
        // Keeps the count from before the reset at four. Typing 1, 9, 8, 5 passes 19 to
        // ExpandTwoDigitYear after the second digit and sets 1985 after the fourth.
        const int nCount = m_nDigits;
        if (m_nDigits >= 4)
            m_nDigits = 0;
        if (nCount == 2)
            next.nYear = ExpandTwoDigitYear(m_nTypedYear);
        else if (nCount == 4)
            next.nYear = m_nTypedYear;
        else
            return false;
        // A refused year, such as a common year for 29 February, does not reset the count, so the
        // third and fourth digits can still complete another one.
        if (!IsValidDate(next) || next == m_date)
            return false;
        m_date = next;
        return true;
    }

    // The reference points into the copy, so a refused digit never reaches m_date.
    int& value = m_field == DateField::Day ? next.nDay : next.nMonth;
    value = m_nDigits == 0 ? nDigit : value * 10 + nDigit;
    // Typing 1 then 3 as a month makes 13, which is refused and leaves month 1. A leading 0 is
    // refused too, but the count restarts, so "05" still ends as 5.
    if (!IsValidDate(next)) {
        m_nDigits = 0;
        return false;
    }
    m_nDigits = m_nDigits + 1 >= 2 ? 0 : m_nDigits + 1;
    // Typing the value already shown counts as a digit but reports no change.
    const bool bChanged = !(next == m_date);
    m_date = next;
    return bChanged;
}

bool CDateFieldEditor::Step(int nDelta)
{
    m_nDigits = 0;
    CDate next = m_date;
    switch (m_field) {
    case DateField::Day:
        next.nDay += nDelta;
        // A carry of one month is enough because nDelta is only ever +1 or -1. Stepping up from 31
        // December gives 1 January of the next year.
        if (next.nDay > DaysInMonth(next.nYear, next.nMonth)) {
            next.nDay = 1;
            if (++next.nMonth > 12) {
                next.nMonth = 1;
                ++next.nYear;
            }
        } else if (next.nDay < 1) {
            if (--next.nMonth < 1) {
                next.nMonth = 12;
                --next.nYear;
            }
            // Must follow the month change, as the length needed is that of the new month: 1 March
            // 2024 steps down to 29 February.
            next.nDay = DaysInMonth(next.nYear, next.nMonth);
        }
        break;
    case DateField::Month:
        next.nMonth += nDelta;
        if (next.nMonth > 12) {
            next.nMonth = 1;
            ++next.nYear;
        } else if (next.nMonth < 1) {
            next.nMonth = 12;
            --next.nYear;
        }
        // A day the new month lacks becomes the 1st, so 31 January steps up to 1 February;
        // MoveMonth lowers the day instead.
        if (next.nDay > DaysInMonth(next.nYear, next.nMonth))
            next.nDay = 1;
        break;
    case DateField::Year:
        next.nYear += nDelta;
        break;
    }
    // Catches what the cases leave open: a step past the first or last year, and 29 February moved
    // to a common year.
    if (!IsValidDate(next))
        return false;
    m_date = next;
    return true;
}

std::pair<int, int> CDateFieldEditor::GetFieldRange(DateField field) const
{
    // The lengths must match the unpadded month and day of FormatShortDate. In "3/15/24" the month
    // is {0, 1}, the day {2, 2} and the year {5, 2}.
    const int nMonthLen = m_date.nMonth < 10 ? 1 : 2;
    const int nDayLen = m_date.nDay < 10 ? 1 : 2;
    switch (field) {
    case DateField::Month:
        return {0, nMonthLen};
    case DateField::Day:
        return {nMonthLen + 1, nDayLen};
    case DateField::Year:
        break;
    }
    return {nMonthLen + 1 + nDayLen + 1, 2};
}

DateField CDateFieldEditor::FieldAtChar(int nPos) const
{
    const auto [nDayStart, nDayLen] = GetFieldRange(DateField::Day);
    // In "3/15/24" characters 0-1 choose the month, 2-4 the day and the rest the year.
    if (nPos < nDayStart)
        return DateField::Month;
    if (nPos < nDayStart + nDayLen + 1)
        return DateField::Day;
    return DateField::Year;
}

// ---- the calendar grid ----

int LeadDays(int nYear, int nMonth, int nFirstDayOfWeek)
{
    // Adding 14 keeps the left side of the modulo positive. A 1st on a Monday in a week starting
    // on Sunday gives (0 - 6 + 14) % 7 = 1 lead day.
    const int nLead = (DayOfWeek(nYear, nMonth, 1) - nFirstDayOfWeek % 7 + 14) % 7;
    return nLead == 0 ? 7 : nLead;
}

namespace {

CDate Neighbour(int nYear, int nMonth, int nDelta)
{
    // One correction of the year suffices for the steps of one month used here.
    CDate d{nYear, nMonth + nDelta, 1};
    if (d.nMonth < 1) {
        d.nMonth = 12;
        --d.nYear;
    } else if (d.nMonth > 12) {
        d.nMonth = 1;
        ++d.nYear;
    }
    return d;
}

}  // namespace

CCalendarGrid FillMonth(const CDate& selected, int nFirstDayOfWeek, const CDate& today)
{
    CCalendarGrid grid;
    grid.nYear = selected.nYear;
    grid.nMonth = selected.nMonth;
    grid.nLead = LeadDays(selected.nYear, selected.nMonth, nFirstDayOfWeek);
    const CDate previous = Neighbour(selected.nYear, selected.nMonth, -1);
    const int nPreviousDays = DaysInMonth(previous.nYear, previous.nMonth);
    const int nDays = DaysInMonth(selected.nYear, selected.nMonth);
    const bool bTodayHere = today.nYear == selected.nYear && today.nMonth == selected.nMonth;

    int nCell = 0;
    // The lead cells end on the previous month's last day: with 31 days and a lead of 3 they are
    // 29, 30 and 31.
    for (; nCell < grid.nLead; ++nCell)
        grid.cells[nCell] = {nPreviousDays - grid.nLead + 1 + nCell, 0};
    for (int nDay = 1; nDay <= nDays; ++nDay, ++nCell) {
        int nFlags = kCellInMonth;
        if (bTodayHere && today.nDay == nDay)
            nFlags |= kCellToday;
        if (selected.nDay == nDay) {
            nFlags |= kCellSelected;
            grid.nSelected = nCell;
        }
        grid.cells[nCell] = {nDay, nFlags};
    }
    // At most 7 lead days and 31 month days fill 38 cells, so at least four days of the next month
    // follow.
    for (int nDay = 1; nCell < kCalendarCells; ++nDay, ++nCell)
        grid.cells[nCell] = {nDay, 0};
    return grid;
}

CDate CellDate(const CCalendarGrid& grid, int nCell)
{
    const int nDay = grid.cells[nCell].nDay;
    if (grid.cells[nCell].nFlags & kCellInMonth)
        return {grid.nYear, grid.nMonth, nDay};
    // A day number alone does not tell which neighbour it belongs to; the cell's place before or
    // after the lead does. nCell must be 0-41.
    CDate d = Neighbour(grid.nYear, grid.nMonth, nCell < grid.nLead ? -1 : +1);
    d.nDay = nDay;
    return d;
}

std::optional<CDate> MoveMonth(const CDate& date, int nDelta)
{
    // Counting in whole months makes the year carry come out of the division: December 2023 plus 1
    // is 24288, which is month 0 of 2024, January.
    const int nIndex = date.nYear * 12 + (date.nMonth - 1) + nDelta;
    CDate d{nIndex / 12, nIndex % 12 + 1, date.nDay};
    const int nDays = DaysInMonth(d.nYear, d.nMonth);
    if (d.nDay > nDays)
        d.nDay = nDays;
    if (nIndex < 0 || !IsValidDate(d))
        return std::nullopt;
    return d;
}

std::optional<CDate> ShiftYear(const CDate& date, int nYears)
{
    // The day is not lowered as in MoveMonth, so 29 February 2024 plus one year gives nullopt.
    const CDate d{date.nYear + nYears, date.nMonth, date.nDay};
    if (!IsValidDate(d))
        return std::nullopt;
    return d;
}

std::optional<CDate> ArrowTarget(const CDate& selected, int nFirstDayOfWeek, CalendarArrow key)
{
    // The empty today matches no real month; only the cell positions matter here. The selected
    // date must be valid, or nSelected stays -1.
    const CCalendarGrid grid = FillMonth(selected, nFirstDayOfWeek, CDate{});
    int nTarget = grid.nSelected;
    bool bBackward = false;
    switch (key) {
    case CalendarArrow::Left:
        nTarget -= 1;
        bBackward = true;
        break;
    case CalendarArrow::Right:
        nTarget += 1;
        break;
    case CalendarArrow::Up:
        nTarget -= kCalendarColumns;
        bBackward = true;
        break;
    case CalendarArrow::Down:
        nTarget += kCalendarColumns;
        break;
    }
    // Only Up and Down get here, since the grid has cells on both sides of the month. With the 1st
    // in cell 3, Up gives -4 and so the 1st of the previous month.
    if (nTarget < 0 || nTarget >= kCalendarCells)
        return MoveMonth(selected, bBackward ? -1 : +1);
    const CDate d = CellDate(grid, nTarget);
    // A neighbouring cell can lie beyond the first or last year, which CellDate does not check.
    if (!IsValidDate(d))
        return std::nullopt;
    return d;
}

}  // namespace tickora
