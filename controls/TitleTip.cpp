/*
 * Lays a cell's full text over the cell in a window of its own, and keeps that window from getting
 * in the way of the mouse. Show measures the text, decides whether a tip is needed and places it.
 * The mouse handlers then keep the tip, or hide it and send a copy of the event to the widget
 * beneath; a press fixes that receiver until its release.
 */
#include "controls/TitleTip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace tickora {

namespace {

constexpr int kBorder = 1;
constexpr int kTextSlack = 5;  // the tip's client is the text width plus this
constexpr int kFitMargin = 3;  // a text whose end stays this far inside the cell fits

}  // namespace

CTitleTip::CTitleTip(QWidget* pParentWnd)
    : QWidget(pParentWnd, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                              Qt::WindowDoesNotAcceptFocus),
      m_pParentWnd(pParentWnd)
{
    setObjectName(QStringLiteral("ZTitleTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Moves must arrive with no button down too, or the tip would not notice the mouse leaving the
    // cell.
    setMouseTracking(true);
    setAutoFillBackground(false);
}

bool CTitleTip::Show(const QRect& rcCell, const QString& text, int xOffset)
{
    if (isVisible() || !m_pParentWnd)
        return false;
    // The timer is invalid until the first Hide, so the first tip never waits. Later the wait
    // keeps the tip from coming back between the two presses of a double click.
    if (m_lastHide.isValid() && m_lastHide.elapsed() <= QApplication::doubleClickInterval())
        return false;

    const QFont font = m_pParentWnd->font();
    const QFontMetrics fm(font);
    const int textWidth = fm.horizontalAdvance(text);
    const QPoint topLeft = m_pParentWnd->mapToGlobal(rcCell.topLeft());
    const int displayLeft = topLeft.x() + xOffset - kBorder;
    const int displayRight = displayLeft + textWidth + kTextSlack;
    const int cellRight = topLeft.x() + rcCell.width();
    // For a cell at screen x 100, 80 wide, with xOffset 3, the limit is 177: a text of 70 ends at
    // 102 + 70 + 5 = 177 and fits, one of 71 gets a tip.
    if (cellRight - kFitMargin >= displayRight)
        return false;

    m_text = text;
    m_rcCell = rcCell;
    // The cell in the tip's coordinates: while the mouse stays in it the tip stays.
    m_rectTitle = QRect(QPoint(topLeft.x() - displayLeft, 0), rcCell.size());
    setFont(font);
    setGeometry(displayLeft, topLeft.y(), textWidth + kTextSlack + 2 * kBorder, rcCell.height());
    show();
    raise();
    update();
    return true;
}

void CTitleTip::Hide()
{
    Dismiss();
    m_lastHide.start();
}

void CTitleTip::Dismiss()
{
    if (isVisible())
        hide();
}

void CTitleTip::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::ToolTipBase));
    p.setPen(pal.color(QPalette::ToolTipText));
    // drawRect paints its right and bottom lines one pixel outside the rectangle, hence the -1.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // One pixel inside the border, as the list draws the text in its cell.
    const QRect text = rect().adjusted(kBorder + 1, 0, 0, 0);
    p.drawText(text, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), m_text);
}

QWidget* CTitleTip::WidgetBelow(const QPoint& globalPos) const
{
    QWidget* w = QApplication::widgetAt(globalPos);
    // The tip never counts as its own receiver, so a passed-on event cannot come back to it.
    if (!w || w == this || w->window() == this)
        return m_pParentWnd;
    return w;
}

void CTitleTip::PassOn(QMouseEvent* event)
{
    QWidget* target =
        m_pressTarget ? m_pressTarget.data() : WidgetBelow(event->globalPosition().toPoint());
    if (!target)
        return;
    const QPointF global = event->globalPosition();
    // The screen position stays the same; only the local one is worked out anew for the receiver.
    QMouseEvent copy(event->type(), target->mapFromGlobal(global), global, event->button(),
                     event->buttons(), event->modifiers());
    QApplication::sendEvent(target, &copy);
}

void CTitleTip::mouseMoveEvent(QMouseEvent* event)
{
    // Once a press was handed on, its moves follow it, so a drag begun on the tip goes on in the
    // list.
    if (m_pressTarget) {
        PassOn(event);
        return;
    }
    if (m_rectTitle.contains(event->position().toPoint()))
        return;
    Dismiss();
    PassOn(event);
}

void CTitleTip::mousePressEvent(QMouseEvent* event)
{
    // The click belongs to the list: the tip goes, and the list gets the press where it was.
    Hide();
    m_pressTarget = WidgetBelow(event->globalPosition().toPoint());
    PassOn(event);
}

void CTitleTip::mouseReleaseEvent(QMouseEvent* event)
{
    PassOn(event);
    // Cleared only after PassOn, which needs it to send the release where the press went.
    m_pressTarget = nullptr;
}

void CTitleTip::mouseDoubleClickEvent(QMouseEvent* event)
{
    Hide();
    // Qt sends a second release after a double click, so the receiver is set again for it.
    m_pressTarget = WidgetBelow(event->globalPosition().toPoint());
    PassOn(event);
}

void CTitleTip::wheelEvent(QWheelEvent* event)
{
    Dismiss();
    if (QWidget* target = WidgetBelow(event->globalPosition().toPoint())) {
        QWheelEvent copy(target->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                         event->pixelDelta(), event->angleDelta(), event->buttons(),
                         event->modifiers(), event->phase(), event->inverted());
        QApplication::sendEvent(target, &copy);
    }
}

void CTitleTip::leaveEvent(QEvent* /*event*/)
{
    if (!m_pressTarget)
        Dismiss();
}

}  // namespace tickora
