/*
 * Paints a button as a block of its colour with a bevel that swaps its light and dark sides while
 * pressed; the setters store a value and ask for a repaint.
 */
#include "ticker/ColorSwatchButton.h"

#include "ticker/TickerRenderer.h"

#include <QPainter>

namespace tickora {

CColorSwatchButton::CColorSwatchButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CColorSwatchButton::SetColor(COLORREF c)
{
    m_color = c;
    update();
}

void CColorSwatchButton::Enable(bool bEnable)
{
    setEnabled(bEnable);
    update();
}

void CColorSwatchButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, isEnabled() ? FromColorRef(m_color)
                              : palette().color(QPalette::Disabled, QPalette::Window));
    // Raised: white at the top and left, black at the bottom and right.
    p.setPen(isDown() ? Qt::black : Qt::white);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(isDown() ? Qt::white : Qt::black);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        // The inset leaves two pixels free on each side: in a 40 by 20 button the dotted frame
        // runs from 2 to 37 across and from 2 to 17 down.
        p.drawRect(r.adjusted(2, 2, -3, -3));
    }
}

}  // namespace tickora
