/*
 * Edits a date one field at a time inside a line edit. The date and the current field live in
 * m_editor; the handlers change it there, and ShowDate writes its text back and selects the field,
 * so the visible text is output and is not parsed. The button opens a popup calendar whose
 * daySelected signal leads to OnSelectedDay, which copies the picked day into the editor. Keys and
 * the calendar emit dateChanged when the date differs from before, whereas SetDate emits it for
 * each date it accepts.
 */
#include "controls/DateEdit.h"

#include "controls/MonthCalendarWnd.h"
#include "controls/NotifyBitmapButton.h"

#include <QDate>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

#include <ctime>

namespace tickora {

namespace {

CDate Today()
{
    const QDate d = QDate::currentDate();
    return {d.year(), d.month(), d.day()};
}

}  // namespace

CDateEdit::CDateEdit(QWidget* parent) : QLineEdit(parent), m_editor(Today())
{
    // Read-only keeps the line edit's own editing (typing, paste, drops, undo, input methods)
    // away from the text; the keys are handled here instead.
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setMaxLength(10);

    m_pButton = new CNotifyBitmapButton(this);
    m_pButton->SetNotify([this](unsigned) { OpenCalendar(); }, kDropButtonId);
    m_pButton->setCursor(Qt::ArrowCursor);
    ShowDate();
}

CDateEdit::~CDateEdit()
{
    // The pointer is null when no calendar was opened or it has already gone, and deleting null
    // does nothing.
    delete m_pCalendar.data();
}

bool CDateEdit::SetDate(int nYear, int nMonth, int nDay)
{
    if (!m_editor.SetDate({nYear, nMonth, nDay}))
        return false;
    ShowDate();
    emit dateChanged();
    return true;
}

void CDateEdit::GetDate(int& nYear, int& nMonth, int& nDay) const
{
    nYear = GetDate().nYear;
    nMonth = GetDate().nMonth;
    nDay = GetDate().nDay;
}

bool CDateEdit::SetTime(Time64 t)
{
    const std::tm tm = LocalTm(t);
    // std::tm counts years from 1900 and months from 0, so 5 March 2024 arrives as 124, 2, 5 and
    // is passed on as 2024, 3, 5.
    return SetDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

Time64 CDateEdit::GetDayStart() const
{
    return MakeLocalDateTime(GetDate().nYear, GetDate().nMonth, GetDate().nDay);
}

void CDateEdit::ShowDate()
{
    setText(QString::fromStdString(m_editor.GetText()));
    const auto [nStart, nLength] = m_editor.GetFieldRange(m_editor.GetField());
    // setText drops the selection, so the field has to be selected after it.
    setSelection(nStart, nLength);
}

void CDateEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Tested before the switch, where Down with Alt held would otherwise step the date.
    if ((event->modifiers() & Qt::AltModifier) && key == Qt::Key_Down) {
        OpenCalendar();
        event->accept();
        return;
    }
    const CDate before = GetDate();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The dialog's default button, Cancel and focus moves.
        event->ignore();
        return;
    case Qt::Key_Left:
        m_editor.PreviousField();
        break;
    case Qt::Key_Right:
        m_editor.NextField();
        break;
    case Qt::Key_Up:
        m_editor.StepUp();
        break;
    case Qt::Key_Down:
        m_editor.StepDown();
        break;
    default: {
        // Copy must come before the modifier test, which would pass Ctrl+C on to the window as a
        // shortcut.
        if (event->matches(QKeySequence::Copy)) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
            // Shortcuts of the window (mnemonics, menu accelerators) pass on.
            event->ignore();
            return;
        }
        const QString text = event->text();
        // Other characters change nothing, but the key is still accepted below and so does not
        // travel on to the parent.
        if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9'))
            m_editor.TypeDigit(text[0].unicode() - '0');
        else if (text == QLatin1String("/"))
            m_editor.NextField();
        break;
    }
    }
    ShowDate();
    event->accept();
    // Moving between fields leaves the date equal, so it sends no signal.
    if (!(GetDate() == before))
        emit dateChanged();
}

void CDateEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The field is set before setFocus because focusInEvent calls ShowDate and would select the
    // old field. The ShowDate below serves a click when the edit already has the focus.
    m_editor.SetField(m_editor.FieldAtChar(cursorPositionAt(event->position().toPoint())));
    setFocus(Qt::MouseFocusReason);
    ShowDate();
    event->accept();
}

void CDateEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class would select by its own rule here; a second press is handled as another click
    // on a field.
    mousePressEvent(event);
}

void CDateEdit::mouseMoveEvent(QMouseEvent* event)
{
    // No selection by dragging: a field is always selected whole.
    event->accept();
}

void CDateEdit::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void CDateEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The base class may select the whole text when the focus comes by Tab; this narrows the
    // selection to the current field again.
    ShowDate();
}

QSize CDateEdit::sizeHint() const
{
    // Room for the widest date, "12/31/00", and the button.
    const QFontMetrics fm = fontMetrics();
    QSize s = QLineEdit::sizeHint();
    s.setWidth(fm.horizontalAdvance(QStringLiteral("12/31/00")) + 16 +
               CNotifyBitmapButton::kImageSize);
    return s;
}

QSize CDateEdit::minimumSizeHint() const
{
    return sizeHint();
}

void CDateEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int h = height() - 2 * frame;
    const int w = CNotifyBitmapButton::kImageSize;
    m_pButton->setFixedSize(w, h);
    m_pButton->move(width() - frame - w, frame);
    // The right margin equals the button's width, so the text does not run beneath it.
    setTextMargins(0, 0, w, 0);
}

void CDateEdit::OpenCalendar()
{
    CloseCalendar();
    auto* calendar = new CMonthCalendarWnd(this, true, 0);
    calendar->SetDate(GetDate().nYear, GetDate().nMonth, GetDate().nDay);
    // Connected after SetDate, so nothing that call emits can be taken for the user's pick.
    connect(calendar, &CMonthCalendarWnd::daySelected, this, &CDateEdit::OnSelectedDay);
    m_pCalendar = calendar;

    // Below the button, kept on the screen.
    QPoint at = m_pButton->mapToGlobal(QPoint(0, m_pButton->height() + 1));
    const QSize size = calendar->sizeHint();
    if (const QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        if (at.x() + size.width() > area.right())
            at.setX(area.right() - size.width());
        // Without room below, the calendar goes above the edit. With the area's bottom at 1039, a
        // top of 900 and a height of 180 reach 1080, so an edit at 870 puts it at 870 - 180 - 1 =
        // 689.
        if (at.y() + size.height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height() - 1);
        // The left and top limits come last, so a calendar larger than the area keeps its top left
        // corner visible.
        at.setX(std::max(at.x(), area.left()));
        at.setY(std::max(at.y(), area.top()));
    }
    calendar->setGeometry(QRect(at, size));
    calendar->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

CMonthCalendarWnd* CDateEdit::GetCalendar() const
{
    return m_pCalendar && m_pCalendar->isVisible() ? m_pCalendar.data() : nullptr;
}

void CDateEdit::CloseCalendar()
{
    if (m_pCalendar) {
        m_pCalendar->hide();
        // OnSelectedDay gets here from the calendar's own signal, so deleting it at once would
        // destroy the sender while its code is still running. It is hidden now and deleted by the
        // event loop.
        m_pCalendar->deleteLater();
        m_pCalendar = nullptr;
    }
}

void CDateEdit::OnSelectedDay()
{
    if (!m_pCalendar)
        return;
    // The day is read first because CloseCalendar clears m_pCalendar.
    const CDate picked = m_pCalendar->GetDate();
    CloseCalendar();
    setFocus(Qt::PopupFocusReason);
    const CDate before = GetDate();
    m_editor.SetDate(picked);
    ShowDate();
    if (!(picked == before))
        emit dateChanged();
}

}  // namespace tickora
