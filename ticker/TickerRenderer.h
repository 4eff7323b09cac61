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
#include <QPixmap>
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

class CTickerRenderer {
public:
    // The fonts from "ticker_font", "ticker_fontsize", "ticker_fontweight" and
    // "ticker_fontitalic": full size, three quarters, and half but at least 6 points, at the
    // given logical dots per inch.
    void MakeFonts(const CSettings& s, double dpi);
    const QFont& MainFont() const { return m_main; }
    const QFont& SmallFont() const { return m_small; }
    const QFont& StatusFont() const { return m_status; }

    // Renders the item (its object is a symbol record) into its image and sets its size.
    void Render(CTickerInfo& item, const CSettings& s, const CDisplayFormat& fmt,
                double dpr) const;
    // The item's texts as the image shows them.
    static TickerItemTexts Texts(const CStockInfo& stock, const CSettings& s,
                                 const CDisplayFormat& fmt);

    // The left and right status texts and, between them when there is room, the title.
    void DrawStatusTexts(QPainter& p, const CSettings& s, int barWidth, int barHeight,
                         const QString& left, const QString& right, const QString& title) const;

private:
    QFont m_main;
    QFont m_small;
    QFont m_status;
};

}  // namespace tickora
