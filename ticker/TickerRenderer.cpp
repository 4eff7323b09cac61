// Ticker drawing: the layout of one item as the bar has always drawn it, texts top-aligned.
#include "ticker/TickerRenderer.h"

#include "platform/Codec.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tickora {

namespace {

QFont MakeFont(const CSettings& s, int points, double dpi)
{
    QFont f(FromAnsi(s.m_strTickerFont));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpi / 72.0))));
    f.setWeight(static_cast<QFont::Weight>(std::clamp(s.m_nTickerFontWeight, 1, 1000)));
    f.setItalic(s.m_bTickerFontItalic);
    return f;
}

// Plain text at (x, y) as its top-left corner.
void TextAt(QPainter& p, const QFontMetrics& fm, int x, int y, const QString& text)
{
    p.drawText(x, y + fm.ascent(), text);
}

}  // namespace

QColor FromColorRef(COLORREF c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

void CTickerRenderer::MakeFonts(const CSettings& s, double dpi)
{
    const int pts = std::max(1, s.m_nTickerFontSize);
    m_main = MakeFont(s, pts, dpi);
    m_small = MakeFont(s, std::max(1, pts * 3 / 4), dpi);
    m_status = MakeFont(s, std::max(pts / 2, 6), dpi);
}

TickerItemTexts CTickerRenderer::Texts(const CStockInfo& stock, const CSettings& s,
                                       const CDisplayFormat& fmt)
{
    return MakeTickerTexts(stock, TickerUsesFractions(s.m_nTickerFormat, s.m_nFractions), fmt);
}

void CTickerRenderer::Render(CTickerInfo& item, const CSettings& s, const CDisplayFormat& fmt,
                             double dpr) const
{
    const CStockInfo& stock = *item.pObject;
    const TickerItemTexts t = Texts(stock, s, fmt);
    const QString symbol = FromAnsi(t.symbol);
    const QString change = FromAnsi(t.change);
    const QString price = FromAnsi(t.price);
    const QString num = FromAnsi(t.numerator);
    const QString den = FromAnsi(t.denominator);
    const QString slash = QStringLiteral("/");

    const QFontMetrics small(m_small);
    const QFontMetrics main(m_main);
    const int symH = small.height();
    const int chgH = small.height();
    const int priceH = main.height();
    const int col = std::max(small.horizontalAdvance(symbol), small.horizontalAdvance(change));
    const int priceW = main.horizontalAdvance(price);
    int width = priceW + col + 1;
    int height = symH + chgH;
    const bool bFraction = !num.isEmpty() && !den.isEmpty() && num != QLatin1String("0");
    int numW = 0, slashW = 0, numH = 0;
    if (bFraction) {
        numW = small.horizontalAdvance(num);
        slashW = small.horizontalAdvance(slash);
        numH = small.height();
        width += numW + slashW + small.horizontalAdvance(den);
        height = std::max(height, small.height() + numH / 2);
    }
    width = std::max(width, 1);
    height = std::max(height, 1);

    QPixmap pm(QSize(static_cast<int>(std::ceil(width * dpr)),
                     static_cast<int>(std::ceil(height * dpr))));
    pm.setDevicePixelRatio(dpr);
    pm.fill(FromColorRef(stock.m_bAlert ? s.m_clrTickerAlertBg : s.m_clrTickerBg));
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QColor symColor = FromColorRef(item.newMark ? s.m_clrTickerNew : s.m_clrTickerOld);
        p.setFont(m_small);
        p.setPen(symColor);
        TextAt(p, small, 0, 0, symbol);
        p.setPen(t.changeSign < 0   ? FromColorRef(s.m_clrTickerMinus)
                 : t.changeSign > 0 ? FromColorRef(s.m_clrTickerPlus)
                                    : symColor);
        TextAt(p, small, 0, symH, change);
        p.setFont(m_main);
        p.setPen(symColor);
        TextAt(p, main, col + 2, priceH / 10, price);
        if (bFraction) {
            const int px = col + 2 + priceW;
            p.setFont(m_small);
            TextAt(p, small, px, 0, num);
            TextAt(p, small, px + numW - slashW / 2, numH / 3, slash);
            TextAt(p, small, px + numW + slashW / 2, numH / 2, den);
        }
    }
    item.image = std::make_unique<CTickerPixmap>(std::move(pm));
    item.width = width;
    item.height = height;
    item.dirty = false;
}

void CTickerRenderer::DrawStatusTexts(QPainter& p, const CSettings& s, int barWidth,
                                      int barHeight, const QString& left, const QString& right,
                                      const QString& title) const
{
    const QFontMetrics fm(m_status);
    p.setFont(m_status);
    p.setPen(FromColorRef(s.m_clrTickerStatus));
    const int y = barHeight - fm.height();
    TextAt(p, fm, 0, y, left);
    TextAt(p, fm, barWidth - fm.horizontalAdvance(right), y, right);
    const int tx = (barWidth - fm.horizontalAdvance(title)) / 2;
    if (fm.horizontalAdvance(left) < tx)
        TextAt(p, fm, tx, y, title);
}

}  // namespace tickora
