// Ticker drawing: the layout of one item as the bar has always drawn it, texts top-aligned.
#include "ticker/TickerRenderer.h"

#include "platform/Codec.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tickora {

namespace {

// The size is set in pixels so that the given dpi decides it: 12 points at 96 dpi give 12 * 96 /
// 72 = 16 pixels. setPixelSize does not accept 0, hence the minimum of 1.
QFont MakeFont(const CSettings& s, int points, double dpi)
{
    QFont f(FromAnsi(s.m_strTickerFont));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpi / 72.0))));
    f.setWeight(static_cast<QFont::Weight>(std::clamp(s.m_nTickerFontWeight, 1, 1000)));
    f.setItalic(s.m_bTickerFontItalic);
    return f;
}

}  // namespace

void CTickerFace::Set(const QFont& font)
{
    m_font = font;
    m_raw = QRawFont::fromFont(font);
    const QFontMetrics fm(font);
    m_ascent = fm.ascent();
    m_height = fm.height();
}

// Sums the glyph advances and records where each glyph starts: advances of 7, 8 and 7 place glyphs
// at 0, 7 and 15 and give a width of 22. For empty text and on the fallback path run stays
// untouched, and Draw takes an empty run as the sign to use drawText, so pass a fresh one.
int CTickerFace::Measure(const QString& text, QGlyphRun* run) const
{
    if (text.isEmpty())
        return 0;
    if (m_raw.isValid()) {
        const QList<quint32> glyphs = m_raw.glyphIndexesForString(text);
        // Glyph 0 stands for a missing character. Text with one, or with fewer glyphs than UTF-16
        // units (a surrogate pair), goes to QFontMetrics, which can draw on fallback fonts.
        if (glyphs.size() == text.size() && !glyphs.contains(0u)) {
            const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs);
            QList<QPointF> positions;
            positions.reserve(advances.size());
            qreal x = 0;
            for (const QPointF& a : advances) {
                positions.append(QPointF(x, 0));
                x += a.x();
            }
            if (run) {
                run->setRawFont(m_raw);
                run->setGlyphIndexes(glyphs);
                run->setPositions(positions);
            }
            return qRound(x);
        }
    }
    return QFontMetrics(m_font).horizontalAdvance(text);
}

// Both paths place text by its baseline, so the ascent is added to y. The colour is the painter's
// pen, which the caller sets first.
void CTickerFace::Draw(QPainter& p, int x, int y, const QString& text, const QGlyphRun& run) const
{
    if (!run.glyphIndexes().isEmpty()) {
        p.drawGlyphRun(QPointF(x, y + m_ascent), run);
        return;
    }
    // Plain text: drawText never reads markup.
    p.setFont(m_font);
    p.drawText(x, y + m_ascent, text);
}

QColor FromColorRef(COLORREF c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// Must run before anything is measured or drawn, as an unset face has height 0. Integer division
// rounds down: 10 points give 10, 7 and 6.
void CTickerRenderer::MakeFonts(const CSettings& s, double dpi)
{
    const int pts = std::max(1, s.m_nTickerFontSize);
    m_main.Set(MakeFont(s, pts, dpi));
    m_small.Set(MakeFont(s, std::max(1, pts * 3 / 4), dpi));
    m_status.Set(MakeFont(s, std::max(pts / 2, 6), dpi));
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

    QGlyphRun gSymbol, gChange, gPrice, gNum, gSlash, gDen;
    const int symW = m_small.Measure(symbol, &gSymbol);
    const int chgW = m_small.Measure(change, &gChange);
    const int priceW = m_main.Measure(price, &gPrice);
    const int symH = m_small.Height();
    const int chgH = m_small.Height();
    const int priceH = m_main.Height();
    // The wider of symbol and change sets the column: widths of 30 and 24 give 30, and the price
    // is drawn from x = 32.
    const int col = std::max(symW, chgW);
    int width = priceW + col + 1;
    int height = symH + chgH;
    const bool bFraction = !num.isEmpty() && !den.isEmpty() && num != QLatin1String("0");
    int numW = 0, slashW = 0, numH = 0;
    if (bFraction) {
        numW = m_small.Measure(num, &gNum);
        slashW = m_small.Measure(slash, &gSlash);
        numH = m_small.Height();
        width += numW + slashW + m_small.Measure(den, &gDen);
        height = std::max(height, m_small.Height() + numH / 2);
    }
    // A pixmap with a zero side is null and cannot be painted on.
    width = std::max(width, 1);
    height = std::max(height, 1);

    // The layout is in logical pixels, the pixmap in device pixels: a width of 71 at ratio 1.5 is
    // 106.5 and rounds up to 107. Once the ratio is set, the painter works in logical units again.
    QPixmap pm(
        QSize(static_cast<int>(std::ceil(width * dpr)), static_cast<int>(std::ceil(height * dpr))));
    pm.setDevicePixelRatio(dpr);
    pm.fill(FromColorRef(stock.m_bAlert ? s.m_clrTickerAlertBg : s.m_clrTickerBg));
    {
        // The inner block ends the painter before pm is moved into the item; a pixmap must not be
        // moved while it is being painted on.
        QPainter p(&pm);
        const QColor symColor = FromColorRef(item.newMark ? s.m_clrTickerNew : s.m_clrTickerOld);
        p.setPen(symColor);
        m_small.Draw(p, 0, 0, symbol, gSymbol);
        p.setPen(t.changeSign < 0   ? FromColorRef(s.m_clrTickerMinus)
                 : t.changeSign > 0 ? FromColorRef(s.m_clrTickerPlus)
                                    : symColor);
        m_small.Draw(p, 0, symH, change, gChange);
        p.setPen(symColor);
        m_main.Draw(p, col + 2, priceH / 10, price, gPrice);
        if (bFraction) {
            const int px = col + 2 + priceW;
            m_small.Draw(p, px, 0, num, gNum);
            // The slash straddles the numerator's right edge. With px 100, numW 12 and slashW 4 it
            // starts at 110, and the denominator at 114.
            m_small.Draw(p, px + numW - slashW / 2, numH / 3, slash, gSlash);
            m_small.Draw(p, px + numW + slashW / 2, numH / 2, den, gDen);
        }
    }
    item.image = std::make_unique<CTickerPixmap>(std::move(pm));
    item.width = width;
    item.height = height;
    item.dirty = false;
}

void CTickerRenderer::DrawStatusTexts(QPainter& p, const CSettings& s, int barWidth, int barHeight,
                                      const QString& left, const QString& right,
                                      const QString& title) const
{
    p.setPen(FromColorRef(s.m_clrTickerStatus));
    const int y = barHeight - m_status.Height();
    QGlyphRun gl, gr, gt;
    const int leftW = m_status.Measure(left, &gl);
    const int rightW = m_status.Measure(right, &gr);
    const int titleW = m_status.Measure(title, &gt);
    m_status.Draw(p, 0, y, left, gl);
    m_status.Draw(p, barWidth - rightW, y, right, gr);
    const int tx = (barWidth - titleW) / 2;
    // The title is centred and dropped once the left text reaches it: in a bar of 400 a title of
    // 100 starts at 150, so a left text of 149 keeps it and one of 150 does not.
    if (leftW < tx)
        m_status.Draw(p, tx, y, title, gt);
}

}  // namespace tickora
