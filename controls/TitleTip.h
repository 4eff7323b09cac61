// The title tip: a small frameless tool window of our own that shows a list cell's whole text
// exactly over the cell when the cell cuts it off. It stays while the mouse stays in the
// cell, and goes on a move out of the cell, a click or a key; clicks and moves that land on it
// are handed on to the window below, so the list reacts as if the tip were not there.
// (QToolTip cannot do this: it is placed near the cursor, not over the cell.)
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

namespace tickora {

class CTitleTip : public QWidget {
    Q_OBJECT
public:
    // pParentWnd: the widget whose coordinates the cells are given in (a list's viewport);
    // the tip is deleted with it.
    explicit CTitleTip(QWidget* pParentWnd);

    // Shows the text over the cell (rcCell in the parent's coordinates) with its text xOffset
    // pixels right of the cell's left edge. Nothing happens while the tip is shown, within the
    // double-click time after Hide, or when the text fits: text width + 5 + xOffset within
    // the cell's width - 3. True when the tip is now shown.
    bool Show(const QRect& rcCell, const QString& text, int xOffset);
    // Hides the tip and starts the double-click wait after which it may show again.
    void Hide();
    // Hides the tip without the wait: the mouse simply left the cell.
    void Dismiss();

    bool IsShown() const { return isVisible(); }
    QString Text() const { return m_text; }
    // The cell the shown tip covers, in the parent's coordinates.
    QRect CellRect() const { return m_rcCell; }
    QWidget* ParentWnd() const { return m_pParentWnd; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The widget below the tip at a screen point, the parent when there is none.
    QWidget* WidgetBelow(const QPoint& globalPos) const;
    void PassOn(QMouseEvent* event);

    QPointer<QWidget> m_pParentWnd;
    QRect m_rectTitle;  // the cell in the tip's own coordinates
    QRect m_rcCell;
    QString m_text;
    QElapsedTimer m_lastHide;
    QPointer<QWidget> m_pressTarget;  // where a press that landed on the tip went
};

}  // namespace tickora
