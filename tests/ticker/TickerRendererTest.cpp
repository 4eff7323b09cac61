// One ticker item drawn into an image: the stacked 64ths fraction and its size, the change's
// colour by sign, the alert background, and texts drawn as plain text.
#include "ticker/TickerRenderer.h"

#include "model/Settings.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// Renders one item per call and keeps the resulting size, so a test can compare both pixels and
// measurements. GoogleTest builds a new fixture for each test, so changes to settings or fonts in
// one test do not reach the next.
class TickerRendererTest : public ::testing::Test {
protected:
    TickerRendererTest() { renderer.MakeFonts(settings, 96); }

    // The item lives only for this call, so what the tests need is copied out: the size into the
    // fixture and the picture into the returned image. Tests must call this before they read width
    // or height.
    QImage Render(CStockInfo& stock, int newMark = 0)
    {
        CTickerInfo item(&stock);
        item.newMark = newMark;
        renderer.Render(item, settings, fmt, 1.0);
        width = item.width;
        height = item.height;
        const auto* pm = dynamic_cast<const CTickerPixmap*>(item.image.get());
        // A function that returns a value cannot use the ASSERT macros, so the null case is
        // reported here and then turned into an empty image by the return below.
        EXPECT_TRUE(pm);
        EXPECT_FALSE(item.dirty);
        return pm ? pm->pixmap.toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }
    // Pixels of about this colour inside the rectangle (text edges are smoothed).
    static int Count(const QImage& img, const QRect& r, COLORREF c)
    {
        const QColor want = FromColorRef(c);
        int n = 0;
        for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y) {
            for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x) {
                const QRgb p = img.pixel(x, y);
                // The comparison adds 0 or 1. Each channel may differ by at most 63, so a smoothed
                // edge pixel counts only while it is still close to the wanted colour. Rectangles
                // that reach past the image are clipped by the loop bounds, and an empty image
                // gives 0.
                n += std::abs(qRed(p) - want.red()) < 64 &&
                     std::abs(qGreen(p) - want.green()) < 64 &&
                     std::abs(qBlue(p) - want.blue()) < 64;
            }
        }
        return n;
    }

    CSettings settings;  // shipped defaults: black background, white symbol, green/red
    CDisplayFormat fmt;
    CTickerRenderer renderer;
    int width = 0;
    int height = 0;
};

}  // namespace

TEST_F(TickerRendererTest, FractionIsDrawnSmallAndStackedAfterThePrice)
{
    settings.m_nTickerFormat = 0;  // fractions
    CStockInfo s("IBM");
    s.m_dLast = 12.25;
    s.m_dChange = 0;
    const QImage img = Render(s);

    const QFontMetrics small(renderer.SmallFont());
    const auto sw = [&](const char* t) { return renderer.SmallWidth(t); };
    // The symbol and the change share one left column, so the wider of the two sets its width. In
    // fraction mode a change of zero reads "0".
    const int col = std::max(sw("IBM"), sw("0"));
    const int priceW = renderer.MainWidth("12");
    const int fracW = sw("1") + sw("/") + sw("4");
    EXPECT_EQ(width, priceW + col + 1 + fracW);
    // Two small lines, symbol over change, decide the height. With a small line of 15 pixels the
    // terms are 30 and 15 + 7 = 22.
    EXPECT_EQ(height, std::max(2 * small.height(), small.height() + small.height() / 2));

    // The numerator sits high and the denominator low, both after the whole part.
    const int px = col + 2 + priceW;
    const int numH = small.height();
    const QRect numArea(px, 0, sw("1"), numH / 2);
    // Starts right of the numerator and one small line down (up to one pixel less for an odd
    // height). It runs past the bottom edge, which Count clips.
    const QRect denArea(px + sw("1"), numH / 2 + numH / 2, width - px, height);
    EXPECT_GT(Count(img, numArea, settings.m_clrTickerOld), 0);
    EXPECT_GT(Count(img, denArea, settings.m_clrTickerOld), 0);

    // In decimal mode the same price is one text, no fraction.
    settings.m_nTickerFormat = 1;
    Render(s);
    // Four decimals make the change "0.0000", which can be wider than the symbol, so the column is
    // measured again with that text.
    EXPECT_EQ(width, renderer.MainWidth("12.2500") + std::max(sw("IBM"), sw("0.0000")) + 1);
}

TEST_F(TickerRendererTest, ChangeColourFollowsItsSignAndNewQuotesShowNew)
{
    struct Case {
        double change;
        COLORREF want;
        const char* why;
    };
    const Case cases[] = {
        {-0.5, settings.m_clrTickerMinus, "fall: red"},
        {0.5, settings.m_clrTickerPlus, "rise: green"},
        {0, settings.m_clrTickerOld, "unchanged: the symbol's colour"},
    };
    for (const Case& c : cases) {
        CStockInfo s("XY");
        s.m_dLast = 10;
        s.m_dChange = c.change;
        const QImage img = Render(s);
        const QFontMetrics small(renderer.SmallFont());
        // The change is the second small line, directly under the symbol, so the area starts one
        // line down.
        const QRect changeArea(0, small.height(), renderer.SmallWidth("+0.5000"), small.height());
        EXPECT_GT(Count(img, changeArea, c.want), 0) << c.why;
        for (COLORREF other : {settings.m_clrTickerMinus, settings.m_clrTickerPlus}) {
            // For the unchanged case neither red nor green is the wanted colour, so both must be
            // absent.
            if (other != c.want) {
                EXPECT_EQ(Count(img, changeArea, other), 0) << c.why;
            }
        }
    }
    CStockInfo s("XY");
    const QImage fresh = Render(s, 1);
    // Uses the width stored by the Render call just above, so the two lines cannot change places.
    const QRect symbolArea(0, 0, width, QFontMetrics(renderer.SmallFont()).height());
    EXPECT_GT(Count(fresh, symbolArea, settings.m_clrTickerNew), 0);
    EXPECT_EQ(Count(fresh, symbolArea, settings.m_clrTickerOld), 0);
}

TEST_F(TickerRendererTest, AlertBackgroundAndPlainText)
{
    CStockInfo s("<b>A&amp;B</b>");
    s.m_dLast = 3;
    s.m_bAlert = true;
    const QImage alert = Render(s);
    // The top right corner shows background, not text. Setting the alpha byte on both sides leaves
    // only red, green and blue to compare.
    EXPECT_EQ(alert.pixel(width - 1, 0) | 0xFF000000,
              FromColorRef(settings.m_clrTickerAlertBg).rgb() | 0xFF000000);
    // The symbol is measured and drawn as the literal text, markup and all: as wide as the
    // font's own measure of those characters.
    const QFontMetrics small(renderer.SmallFont());
    const QFontMetrics main(renderer.MainFont());
    EXPECT_NEAR(
        width, small.horizontalAdvance("<b>A&amp;B</b>") + main.horizontalAdvance("3.0000") + 1, 2);
    // Guards against measuring the text as markup: if tags and entity were interpreted, the two
    // widths would be about equal.
    EXPECT_GT(renderer.SmallWidth("<b>A&amp;B</b>"), renderer.SmallWidth("A&B") * 2);
    s.m_bAlert = false;
    const QImage calm = Render(s);
    EXPECT_EQ(calm.pixel(width - 1, 0) | 0xFF000000,
              FromColorRef(settings.m_clrTickerBg).rgb() | 0xFF000000);
}

TEST_F(TickerRendererTest, FontsFollowTheSettings)
{
    settings.m_nTickerFontSize = 12;
    renderer.MakeFonts(settings, 96);
    // At 96 dots per inch a point is 96 / 72 pixels, so 12 points give 16.
    EXPECT_EQ(renderer.MainFont().pixelSize(), 16);
    EXPECT_EQ(renderer.SmallFont().pixelSize(), 12);  // 9 points
    EXPECT_EQ(renderer.StatusFont().pixelSize(), 8);  // 6 points
    settings.m_nTickerFontSize = 8;
    settings.m_bTickerFontItalic = true;
    settings.m_nTickerFontWeight = 700;
    renderer.MakeFonts(settings, 96);
    EXPECT_EQ(renderer.StatusFont().pixelSize(), 8) << "never below 6 points";
    EXPECT_TRUE(renderer.MainFont().italic());
    // A numeric weight of 700 in the settings must arrive in the font as bold.
    EXPECT_EQ(renderer.MainFont().weight(), QFont::Bold);
}
