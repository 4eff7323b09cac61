/*
 * Shows one month as a grid of days and lets the user move the selection or pick a day with mouse
 * or keyboard. The selected date drives everything: each change of it ends in Fill, which rebuilds
 * the grid for its month and asks for a repaint. Layout runs from font metrics to cell sizes in
 * resizeEvent, and painting and hit testing both use those sizes. Stepping by arrow, key or button
 * only moves the selection, while Enter or a click on a day also emits daySelected; closing after
 * a pick is left to the receiver.
 */
#include "controls/MonthCalendarWnd.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <qdrawutil.h>

#include <algorithm>

namespace tickora {

namespace {

constexpr int kMargin = 2;

CDate Today()
{
    const QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

// The buttons take no focus, so key presses keep reaching the calendar after a click on one. With
// bRepeat a held button goes on clicking, which the year arrows use to run through years.
QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow, const char* name, bool bRepeat)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(bRepeat);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

int LocaleFirstDayOfWeek()
{
    // Qt counts Monday as 1 and Sunday as 7; adding 6 modulo 7 gives 0 for Monday (7 % 7) and 6
    // for Sunday (13 % 7).
    return (static_cast<int>(QLocale().firstDayOfWeek()) + 6) % 7;
}

CMonthCalendarWnd::CMonthCalendarWnd(QWidget* owner, bool bPopup, int nNotifyId)
    : QWidget(owner, bPopup ? Qt::Popup : Qt::Widget),
      m_selected(Today()),
      m_nFirstDay(LocaleFirstDayOfWeek()),
      m_nNotifyId(nNotifyId)
{
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setAutoFillBackground(false);
    m_pPrev = MakeArrow(this, Qt::LeftArrow, "previousMonth", false);
    m_pNext = MakeArrow(this, Qt::RightArrow, "nextMonth", false);
    m_pYearUp = MakeArrow(this, Qt::UpArrow, "yearUp", true);
    m_pYearDown = MakeArrow(this, Qt::DownArrow, "yearDown", true);
    connect(m_pPrev, &QToolButton::clicked, this, [this] { StepMonth(-1); });
    connect(m_pNext, &QToolButton::clicked, this, [this] { StepMonth(+1); });
    connect(m_pYearUp, &QToolButton::clicked, this, [this] { StepYear(+1); });
    connect(m_pYearDown, &QToolButton::clicked, this, [this] { StepYear(-1); });
    // The four buttons exist by now, as resizeEvent places them without a null check.
    Fill();
    resize(sizeHint());
}

void CMonthCalendarWnd::SetDate(int nYear, int nMonth, int nDay)
{
    if (!IsValidDate(nYear, nMonth, nDay))
        return;
    m_selected = {nYear, nMonth, nDay};
    Fill();
}

void CMonthCalendarWnd::GetDate(int& nYear, int& nMonth, int& nDay) const
{
    nYear = m_selected.nYear;
    nMonth = m_selected.nMonth;
    nDay = m_selected.nDay;
}

void CMonthCalendarWnd::SetFirstDayOfWeek(int nFirstDay)
{
    // The double modulo also brings negative values into 0..6: -1 becomes 6 (Sunday), and 8
    // becomes 1 (Tuesday).
    m_nFirstDay = ((nFirstDay % 7) + 7) % 7;
    Fill();
}

void CMonthCalendarWnd::Fill()
{
    // Must run after any change of the selection or the first weekday, since cells hold computed
    // days and flags. The hot cell is dropped because its index referred to the old grid.
    m_grid = FillMonth(m_selected, m_nFirstDay, Today());
    m_nHot = -1;
    update();
}

// ---- layout ----

CMonthCalendarWnd::Metrics CMonthCalendarWnd::BaseMetrics() const
{
    // The sizes follow the font, with a floor of 20 pixels for title height and cell width. A font
    // height of 16 gives a title of 22 and header and cell heights of 20.
    const QFontMetrics fm = fontMetrics();
    Metrics m;
    m.nTitle = std::max(fm.height() + 6, 20);
    m.nHeader = fm.height() + 4;
    m.nCellW = std::max(fm.horizontalAdvance(QStringLiteral("00")) + 8, 20);
    m.nCellH = fm.height() + 4;
    return m;
}

int CMonthCalendarWnd::GridTop() const
{
    const Metrics m = BaseMetrics();
    return m.nTitle + m.nHeader;
}

QSize CMonthCalendarWnd::sizeHint() const
{
    const Metrics m = BaseMetrics();
    // Leaves room so that resizeEvent gets the same cell width back: with cells 24 wide the hint
    // is 7 * 24 + 6 = 174, and there (174 - 4) / 7 is 24 again, with the grid starting at x = 2.
    return {7 * m.nCellW + 2 * kMargin + 2, GridTop() + 6 * m.nCellH + kMargin};
}

void CMonthCalendarWnd::resizeEvent(QResizeEvent*)
{
    const Metrics m = BaseMetrics();
    // The grid fills what the title and weekday bands leave, in whole cells, centred.
    m_nCellW = std::max(1, (width() - 2 * kMargin) / 7);
    // At least one pixel, however small the widget, so that CellAt can divide by it.
    m_nCellH = std::max(1, (height() - GridTop() - kMargin) / 6);
    m_nGridLeft = (width() - 7 * m_nCellW - 2) / 2;
    const int nButton = m.nTitle - 4;
    m_pPrev->setGeometry(kMargin, kMargin, nButton, nButton);
    m_pNext->setGeometry(width() - kMargin - nButton, kMargin, nButton, nButton);
    const int nSpinW = std::max(13, nButton * 2 / 3);
    const int nSpinX = m_pNext->x() - nSpinW - 3;
    m_pYearUp->setGeometry(nSpinX, kMargin, nSpinW, nButton / 2);
    // The lower arrow takes the remainder of the halving, so the pair fills the button height
    // exactly: 19 splits into 9 and 10.
    m_pYearDown->setGeometry(nSpinX, kMargin + nButton / 2, nSpinW, nButton - nButton / 2);
}

QRect CMonthCalendarWnd::CellRect(int nCell) const
{
    const int nRow = nCell / kCalendarColumns;
    const int nCol = nCell % kCalendarColumns;
    // Cells count row by row, so cell 9 is row 1, column 2. One pixel is taken off each side,
    // leaving a border in which today's frame begins.
    return QRect(m_nGridLeft + nCol * m_nCellW, GridTop() + nRow * m_nCellH, m_nCellW, m_nCellH)
        .adjusted(1, 1, -1, -1);
}

QRect CMonthCalendarWnd::HeaderRect(int nColumn) const
{
    // A column number is also the index of its cell in the first row, so that cell moved up by the
    // weekday band gives the initial's place.
    return CellRect(nColumn).translated(0, -BaseMetrics().nHeader);
}

int CMonthCalendarWnd::CellAt(const QPoint& pt) const
{
    // Points left of or above the grid must be caught before dividing: integer division rounds
    // toward zero, so an offset of -5 would land in column or row 0. The size test covers calls
    // before the first layout.
    if (m_nCellW <= 0 || m_nCellH <= 0 || pt.x() < m_nGridLeft || pt.y() < GridTop())
        return -1;
    const int nCol = (pt.x() - m_nGridLeft) / m_nCellW;
    const int nRow = (pt.y() - GridTop()) / m_nCellH;
    if (nCol >= kCalendarColumns || nRow >= kCalendarRows)
        return -1;
    return nRow * kCalendarColumns + nCol;
}

QString CMonthCalendarWnd::TitleText() const
{
    const QLocale locale;
    const QDate d(m_selected.nYear, m_selected.nMonth, 1);
    // A short date format that begins with 'y' marks a locale that puts the year first.
    const bool bYearFirst =
        locale.dateFormat(QLocale::ShortFormat).trimmed().startsWith(QLatin1Char('y'));
    return locale.toString(d,
                           bYearFirst ? QStringLiteral("yyyy MMMM") : QStringLiteral("MMMM yyyy"));
}

QString CMonthCalendarWnd::WeekdayInitials() const
{
    const QLocale locale;
    QString initials;
    for (int nCol = 0; nCol < kCalendarColumns; ++nCol) {
        const int nWeekday = (m_nFirstDay + nCol) % 7;  // 0 Monday
        // dayName counts from 1 for Monday. With Sunday first (6), column 0 asks for day 7 and
        // column 1 wraps round to day 1. paintEvent takes the initials by column index, so each
        // column must add one character.
        initials.append(locale.dayName(nWeekday + 1, QLocale::ShortFormat).left(1).toUpper());
    }
    return initials;
}

// ---- painting ----

void CMonthCalendarWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    // Automatic background filling is off, so the whole area is painted here first.
    p.fillRect(rect(), pal.color(QPalette::Window));
    if (windowFlags() & Qt::Popup)
        qDrawShadePanel(&p, rect(), pal, false, 1);

    const Metrics m = BaseMetrics();
    // Title: right-aligned so it ends just left of the year spin.
    p.setPen(pal.color(QPalette::WindowText));
    const QRect title(m_pPrev->geometry().right() + 3, kMargin,
                      m_pYearUp->x() - 2 - (m_pPrev->geometry().right() + 3), m.nTitle - 4);
    p.drawText(title, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, TitleText());

    const QString initials = WeekdayInitials();
    for (int nCol = 0; nCol < kCalendarColumns; ++nCol)
        p.drawText(HeaderRect(nCol), Qt::AlignCenter | Qt::TextSingleLine, initials.mid(nCol, 1));
    const int nLineY = GridTop() - 1;
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(m_nGridLeft, nLineY - 1, m_nGridLeft + 7 * m_nCellW, nLineY - 1);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(m_nGridLeft, nLineY, m_nGridLeft + 7 * m_nCellW, nLineY);

    for (int i = 0; i < kCalendarCells; ++i) {
        const CCalendarCell& cell = m_grid.cells[i];
        const QRect r = CellRect(i);
        QColor text = pal.color(QPalette::WindowText);
        // Selection is tested first, so a selected day never gets the grey of a day outside the
        // month.
        if (cell.nFlags & kCellSelected) {
            p.fillRect(r, pal.color(QPalette::Highlight));
            text = pal.color(QPalette::HighlightedText);
        } else if (!(cell.nFlags & kCellInMonth)) {
            text = pal.color(QPalette::Disabled, QPalette::WindowText);
        }
        if (i == m_nHot) {
            p.setPen(pal.color(QPalette::Highlight));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        if (cell.nFlags & kCellToday)
            qDrawShadeRect(&p, r.adjusted(-1, -1, 1, 1), pal, true, 1);
        // The hot frame may have changed the pen, so the text colour is set only now; the number
        // comes last and lies over fill and frames.
        p.setPen(text);
        p.drawText(r.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                   QString::number(cell.nDay));
    }
}

// ---- input ----

bool CMonthCalendarWnd::ArrowHeld() const
{
    // Covers the month arrows only. While one is down, keys are swallowed and a release over a day
    // picks nothing.
    return m_pPrev->isDown() || m_pNext->isDown();
}

void CMonthCalendarWnd::Select(const CDate& date)
{
    // Moves the selection without emitting daySelected; Pick adds the signal.
    m_selected = date;
    Fill();
}

void CMonthCalendarWnd::StepMonth(int nDelta)
{
    // An empty result leaves the selection as it is, without the beep that StepYear gives.
    if (const auto d = MoveMonth(m_selected, nDelta))
        Select(*d);
}

void CMonthCalendarWnd::StepYear(int nDelta)
{
    // A day that the other year lacks (29 February) refuses the change.
    if (const auto d = ShiftYear(m_selected, nDelta))
        Select(*d);
    else
        QApplication::beep();
}

void CMonthCalendarWnd::keyPressEvent(QKeyEvent* event)
{
    if (ArrowHeld()) {
        event->accept();
        return;
    }
    const bool bCtrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit daySelected(m_nNotifyId);
        break;
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Ctrl turns Left and Right into month steps; without it they fall through to the day
        // moves. Up and Down ignore Ctrl.
        if (bCtrl) {
            StepMonth(event->key() == Qt::Key_Left ? -1 : +1);
            break;
        }
        [[fallthrough]];
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const CalendarArrow key = event->key() == Qt::Key_Left    ? CalendarArrow::Left
                                  : event->key() == Qt::Key_Right ? CalendarArrow::Right
                                  : event->key() == Qt::Key_Up    ? CalendarArrow::Up
                                                                  : CalendarArrow::Down;
        // No target means no move, but the key still counts as handled.
        if (const auto d = ArrowTarget(m_selected, m_nFirstDay, key))
            Select(*d);
        break;
    }
    case Qt::Key_PageUp:
        StepYear(-1);
        break;
    case Qt::Key_PageDown:
        StepYear(+1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CMonthCalendarWnd::SetHot(int nCell)
{
    // Moves within one cell stop here, which saves a repaint for each of them.
    if (nCell == m_nHot)
        return;
    if (m_nHot >= 0)
        m_grid.cells[m_nHot].nFlags &= ~kCellHot;
    m_nHot = nCell;
    if (m_nHot >= 0)
        m_grid.cells[m_nHot].nFlags |= kCellHot;
    update();
}

void CMonthCalendarWnd::mousePressEvent(QMouseEvent* event)
{
    if (!rect().contains(event->position().toPoint())) {
        // A popup sees presses outside itself first; they close it without a pick.
        QWidget::mousePressEvent(event);
        return;
    }
    if (event->button() == Qt::LeftButton)
        SetHot(CellAt(event->position().toPoint()));
    event->accept();
}

void CMonthCalendarWnd::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging carries the hot cell along; outside the grid CellAt gives -1, which clears it.
    if (event->buttons() & Qt::LeftButton)
        SetHot(CellAt(event->position().toPoint()));
    event->accept();
}

void CMonthCalendarWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The cell under the release counts, not the one pressed, so the user can drag to another day
    // or off the grid to pick none.
    const int nCell = CellAt(event->position().toPoint());
    SetHot(-1);
    if (nCell >= 0 && !ArrowHeld())
        Pick(nCell);
    event->accept();
}

void CMonthCalendarWnd::Pick(int nCell)
{
    // A greyed day of the previous or next month moves there with that day selected.
    const CDate d = CellDate(m_grid, nCell);
    if (!IsValidDate(d))
        return;
    // Selected before the signal, so a receiver that calls GetDate sees the picked day.
    Select(d);
    emit daySelected(m_nNotifyId);
}

void CMonthCalendarWnd::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange) {
        // A locale change replaces a first weekday set through SetFirstDayOfWeek.
        m_nFirstDay = LocaleFirstDayOfWeek();
        Fill();
    } else if (event->type() == QEvent::FontChange) {
        resize(sizeHint());
    }
    QWidget::changeEvent(event);
}

}  // namespace tickora
