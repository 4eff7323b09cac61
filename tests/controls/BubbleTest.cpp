// The balloon tip: its size from the lines, its place kept on the screen, the shared font.
#include "controls/Bubble.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

using namespace tickora;

namespace {

// Each test creates a bubble before showing it and then reads its geometry and text lines back.
// Desk gives the primary screen's rectangle, against which the edge test measures where the bubble
// ends up. Expected sizes are worked out from the font that the static GetSharedFont returns, not
// written as pixel counts, so they hold for whatever font the machine supplies.
QRect Desk()
{
    return QGuiApplication::primaryScreen()->geometry();
}

TEST(Bubble, SizeFollowsTheLinesOfPlainText)
{
    CBubble bubble;
    ASSERT_TRUE(bubble.Create());
    EXPECT_FALSE(bubble.isVisible());
    bubble.Show(100, 100, QStringLiteral("High 12.50\nLow 11.25\n<b>Close</b>"));
    const QFontMetrics fm(CBubble::GetSharedFont());
    ASSERT_EQ(bubble.GetLines().size(), 3);
    EXPECT_EQ(bubble.height(), 3 * CBubble::GetLineHeight() + 6 * CBubble::kBorder);
    const int widest = std::max({fm.horizontalAdvance(QStringLiteral("High 12.50")),
                                 fm.horizontalAdvance(QStringLiteral("Low 11.25")),
                                 fm.horizontalAdvance(QStringLiteral("<b>Close</b>"))});
    EXPECT_EQ(bubble.width(), widest + 6 * CBubble::kBorder) << "markup is measured as text";
    EXPECT_TRUE(bubble.isVisible());
    EXPECT_EQ(bubble.pos(), QPoint(100, 100));
    EXPECT_EQ(CBubble::GetMinHeight(), CBubble::GetLineHeight() + 6 * CBubble::kBorder);

    bubble.SetText(QString());
    EXPECT_EQ(bubble.GetLines().size(), 1) << "an empty text is one empty line";
    bubble.Hide();
    EXPECT_FALSE(bubble.isVisible());
}

TEST(Bubble, ShowKeepsTheBubbleOnTheScreenAndCentresOnANegativeX)
{
    CBubble bubble;
    ASSERT_TRUE(bubble.Create());
    const QRect desk = Desk();
    bubble.Show(desk.right(), desk.bottom(), QStringLiteral("corner"));
    const QRect r = bubble.geometry();
    // QRect::right() is the last column inside the rectangle, so on a screen 800 wide starting at
    // 0 it is 799 and the bubble must end at 798.
    EXPECT_EQ(r.right(), desk.right() - 1) << "one pixel from the right edge";
    EXPECT_EQ(r.bottom(), desk.bottom() - 1) << "one pixel from the bottom";

    bubble.Show(10, -50, QStringLiteral("top"));
    EXPECT_EQ(bubble.y(), desk.top());

    // A negative x asks for centring on its absolute value: a bubble 90 wide shown at -200 starts
    // at 200 - 45 = 155.
    bubble.Show(-200, 50, QStringLiteral("centred on 200"));
    EXPECT_EQ(bubble.x(), 200 - bubble.width() / 2);
    bubble.SetAlignment(CBubble::AlignRight);
    EXPECT_EQ(bubble.GetAlignment(), CBubble::AlignRight);
}

TEST(Bubble, LaterBubblesShareTheFirstBubblesFont)
{
    CBubble first;
    ASSERT_TRUE(first.Create());
    const QFont shared = CBubble::GetSharedFont();
    CBubble second;
    // The size is requested before Create, yet it must have no effect because the first bubble has
    // already settled the font.
    second.SetPointSize(-30);
    ASSERT_TRUE(second.Create());
    EXPECT_EQ(CBubble::GetSharedFont(), shared);
    EXPECT_EQ(second.font(), shared);
}

}  // namespace
