// A one-line date field that always shows a valid date as "M/D/YY" and is changed field by
// field: digits, '/' and Left/Right to move between month, day and year, Up/Down to step the
// current field, and a month calendar dropped down by the button at its right or Alt+Down.
// Readers take the date value (GetDate, GetDayStart), never the two-digit text.
#pragma once

#include "model/DateFields.h"
#include "model/TimeUtil.h"

#include <QLineEdit>
#include <QPointer>

namespace tickora {

class CMonthCalendarWnd;
class CNotifyBitmapButton;

class CDateEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr unsigned kDropButtonId = 100;

    // Starts with today's date and the month field selected.
    explicit CDateEdit(QWidget* parent = nullptr);
    ~CDateEdit() override;

    // Ignored (false) when the date is not valid.
    bool SetDate(int nYear, int nMonth, int nDay);
    bool SetDate(const CDate& date) { return SetDate(date.nYear, date.nMonth, date.nDay); }
    void GetDate(int& nYear, int& nMonth, int& nDay) const;
    const CDate& GetDate() const { return m_editor.GetDate(); }
    // The local day of t; the first second of the shown day.
    bool SetTime(Time64 t);
    Time64 GetDayStart() const;

    DateField GetField() const { return m_editor.GetField(); }
    int GetDigitsTyped() const { return m_editor.GetDigitsTyped(); }

    // Drops the calendar down (closing one that is open).
    void OpenCalendar();
    // The open calendar; null when none is shown.
    CMonthCalendarWnd* GetCalendar() const;
    CNotifyBitmapButton* GetDropButton() const { return m_pButton; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The date changed by the user (typing, stepping or the calendar) or by SetDate.
    void dateChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowDate();
    void OnSelectedDay();
    void CloseCalendar();

    CDateFieldEditor m_editor;
    CNotifyBitmapButton* m_pButton = nullptr;
    QPointer<CMonthCalendarWnd> m_pCalendar;
};

}  // namespace tickora
