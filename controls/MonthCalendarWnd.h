// The drop-down month calendar of the date edit: the month and year as title, previous and
// next month buttons, a year spin, the weekday initials and a 6 x 7 grid of days whose first
// row always shows some days of the previous month. Picking a day (click or Enter) emits
// daySelected; Esc, a click outside or losing the focus close it without a pick.
// The grid's rules live in model/DateFields; this class lays it out and paints it with the
// palette's roles, scaled to the font.
#pragma once

#include "model/DateFields.h"

#include <QWidget>

class QToolButton;

namespace tickora {

class CMonthCalendarWnd : public QWidget {
    Q_OBJECT
public:
    // A popup window owned by owner, or (bPopup false) a framed child of it.
    explicit CMonthCalendarWnd(QWidget* owner, bool bPopup = true, int nNotifyId = 0);

    // Ignored for an invalid date.
    void SetDate(int nYear, int nMonth, int nDay);
    void GetDate(int& nYear, int& nMonth, int& nDay) const;
    const CDate& GetDate() const { return m_selected; }
    int GetNotifyId() const { return m_nNotifyId; }

    // 0 Monday .. 6 Sunday; the locale's by default.
    void SetFirstDayOfWeek(int nFirstDay);
    int GetFirstDayOfWeek() const { return m_nFirstDay; }

    const CCalendarGrid& GetGrid() const { return m_grid; }
    int GetHotCell() const { return m_nHot; }
    // The rectangle of a cell (reading order) and of its column's weekday initial.
    QRect CellRect(int nCell) const;
    QRect HeaderRect(int nColumn) const;
    // The title: month name and year in the locale's order.
    QString TitleText() const;
    // The weekday initials in column order.
    QString WeekdayInitials() const;

    QSize sizeHint() const override;

signals:
    void daySelected(int nNotifyId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Metrics {
        int nTitle;   // height of the title band
        int nHeader;  // height of the weekday band
        int nCellW;
        int nCellH;
    };
    Metrics BaseMetrics() const;
    int GridTop() const;
    int CellAt(const QPoint& pt) const;
    void Fill();
    void Select(const CDate& date);
    void StepYear(int nDelta);
    void StepMonth(int nDelta);
    void Pick(int nCell);
    void SetHot(int nCell);
    bool ArrowHeld() const;

    CDate m_selected;
    CCalendarGrid m_grid;
    int m_nHot = -1;
    int m_nFirstDay = 0;
    int m_nNotifyId = 0;
    int m_nCellW = 0;
    int m_nCellH = 0;
    int m_nGridLeft = 0;
    QToolButton* m_pPrev = nullptr;
    QToolButton* m_pNext = nullptr;
    QToolButton* m_pYearUp = nullptr;
    QToolButton* m_pYearDown = nullptr;
};

// The locale's first day of the week, 0 Monday .. 6 Sunday.
int LocaleFirstDayOfWeek();

}  // namespace tickora
