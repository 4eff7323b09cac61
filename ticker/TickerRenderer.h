// Drawing of the ticker: its three fonts, one item's image (symbol over change, the price
// beside them, a 64ths fraction small and stacked after the price) and the status texts along
// the bottom. All texts are drawn as plain text. Images are made at the device pixel ratio of
// the bar, so they stay sharp on a high-density screen.
#pragma once

#include "model/DisplayFormat.h"
#include "model/Settings.h"
#include "model/TickerStrip.h"
#include "model/TickerText.h"

#include <QFont>
#include <QGlyphRun>
#include <QPixmap>
#include <QRawFont>
#include <QString>

class QPainter;

namespace tickora {

QColor FromColorRef(COLORREF c);

// An item's image as the bar keeps it.
class CTickerPixmap : public ITickerImage {
public:
    explicit CTickerPixmap(QPixmap p) : pixmap(std::move(p)) {}
    QPixmap pixmap;
};

// A font with what drawing needs of it at hand. Texts whose characters the font holds are laid
// out straight from the font's glyph table (a ticker's texts need no shaping), which is several
// times cheaper than a text layout; any other text takes the ordinary path.
class CTickerFace {
public:
    void Set(const QFont& font);
    const QFont& Font() const { return m_font; }
    int Height() const { return m_height; }
    // The text's width; run receives its glyphs when the fast path applies.
    int Measure(const QString& text, QGlyphRun* run) const;
    // Draws text with its top-left corner at (x, y); run from Measure, or empty.
    void Draw(QPainter& p, int x, int y, const QString& text, const QGlyphRun& run) const;

private:
    QFont m_font;
    QRawFont m_raw;
    int m_ascent = 0;
    int m_height = 0;
};

class CTickerRenderer {
public:
    // The fonts from "ticker_font", "ticker_fontsize", "ticker_fontweight" and
    // "ticker_fontitalic": full size, three quarters, and half but at least 6 points, at the
    // given logical dots per inch.
    void MakeFonts(const CSettings& s, double dpi);
    const QFont& MainFont() const { return m_main.Font(); }
    const QFont& SmallFont() const { return m_small.Font(); }
    const QFont& StatusFont() const { return m_status.Font(); }
    // Text widths as the item layout counts them.
    int MainWidth(const QString& text) const { return m_main.Measure(text, nullptr); }
    int SmallWidth(const QString& text) const { return m_small.Measure(text, nullptr); }

    // Renders the item (its object is a symbol record) into its image and sets its size.
    void Render(CTickerInfo& item, const CSettings& s, const CDisplayFormat& fmt, double dpr) const;
    // The item's texts as the image shows them.
    static TickerItemTexts Texts(const CStockInfo& stock, const CSettings& s,
                                 const CDisplayFormat& fmt);

    // The left and right status texts and, between them when there is room, the title.
    void DrawStatusTexts(QPainter& p, const CSettings& s, int barWidth, int barHeight,
                         const QString& left, const QString& right, const QString& title) const;

private:
    CTickerFace m_main;
    CTickerFace m_small;
    CTickerFace m_status;
};

}  // namespace tickora
