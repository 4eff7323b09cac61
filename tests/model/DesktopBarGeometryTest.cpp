// Desktop toolbar placement rules: the edge a dragged bar proposes, its docked and slid
// rectangles, the sizing step, the size limits and what its margin does.
#include "model/DesktopBarGeometry.h"

#include <gtest/gtest.h>

using namespace tickora;

namespace {

// Rectangles are left, top, right, bottom, not position and size.
const BarRect kScreen{0, 0, 1600, 900};
const BarRect kWork{0, 30, 1600, 900};  // a 30-pixel panel at the top
constexpr unsigned kAll = BAR_ALLOW_LEFT_RIGHT | BAR_ALLOW_TOP_BOTTOM | BAR_ALLOW_FLOAT;

}  // namespace

TEST(DesktopBarGeometry, EdgeFromPoint)
{
    // The default metrics set the width of the strip along the work area in which a dragged bar
    // docks.
    const BarMetrics m;  // 16-pixel scroll bars
    struct Case {
        const char* why;
        // A mask of the allowed placements. An edge that is not in it is never proposed, however
        // close the point is.
        unsigned features;
        int x, y;
        bool ctrl;
        int expected;
    };
    // The left strip covers x 0 to 15, so 10 docks and 16 floats; at the top the work area starts
    // at 30, so y 40 is only 10 pixels inside. Offsets are taken from the centre, 800,450. For
    // 5,20 that is 795 x 900 = 715500 against 430 x 1600 = 688000, so the side wins. For 60,2 it
    // is 666000 against 716800, so the top wins. A horizontal offset of 0 counts as right.
    const Case cases[] = {
        {"middle of the screen floats", kAll, 800, 450, false, BAR_FLOATING},
        {"Ctrl floats anywhere", kAll, 0, 0, true, BAR_FLOATING},
        {"inside the scroll-bar strip of the work area docks", kAll, 10, 450, false, BAR_EDGE_LEFT},
        {"just inside the shrunk work area floats", kAll, 16, 450, false, BAR_FLOATING},
        {"on the panel: the top edge", kAll, 800, 40, false, BAR_EDGE_TOP},
        {"bottom strip", kAll, 800, 890, false, BAR_EDGE_BOTTOM},
        {"right strip", kAll, 1595, 450, false, BAR_EDGE_RIGHT},
        // Near the top-left corner the aspect ratio decides: |dx|*900 vs |dy|*1600.
        {"corner, offset scaled towards the side", kAll, 5, 20, false, BAR_EDGE_LEFT},
        {"corner, offset scaled towards the top", kAll, 60, 2, false, BAR_EDGE_TOP},
        {"no floating: the middle docks by the ratio", BAR_ALLOW_LEFT_RIGHT | BAR_ALLOW_TOP_BOTTOM,
         800, 100, false, BAR_EDGE_TOP},
        {"no floating: Ctrl means nothing", BAR_ALLOW_TOP_BOTTOM, 800, 800, true, BAR_EDGE_BOTTOM},
        {"top and bottom only", BAR_ALLOW_TOP_BOTTOM | BAR_ALLOW_FLOAT, 2, 440, false,
         BAR_EDGE_TOP},
        {"left and right only", BAR_ALLOW_LEFT_RIGHT | BAR_ALLOW_FLOAT, 800, 895, false,
         BAR_EDGE_RIGHT},
        {"no edges: floating always", BAR_ALLOW_FLOAT, 0, 0, false, BAR_FLOATING},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EdgeFromPoint(c.features, c.x, c.y, kScreen, kWork, m, c.ctrl), c.expected)
            << c.why;

    // A second screen to the right: the offset is from that screen's own centre.
    const BarRect second{1600, 0, 3200, 900};
    // Measured from its own centre at 2400 the point is 795 pixels to the left. From the first
    // screen's centre at 800 it would be to the right and give the wrong edge.
    EXPECT_EQ(EdgeFromPoint(kAll, 1605, 450, second, second, m, false), BAR_EDGE_LEFT);
}

TEST(DesktopBarGeometry, DockedAndSlidRectangles)
{
    // The thickness applies across the edge and the bar fills the given area along it. The right
    // and bottom bars are measured back from the far side: 1600 - 50 = 1550 and 900 - 40 = 860.
    EXPECT_EQ(DockedRect(BAR_EDGE_LEFT, kWork, 50), (BarRect{0, 30, 50, 900}));
    EXPECT_EQ(DockedRect(BAR_EDGE_TOP, kWork, 40), (BarRect{0, 30, 1600, 70}));
    EXPECT_EQ(DockedRect(BAR_EDGE_RIGHT, kWork, 50), (BarRect{1550, 30, 1600, 900}));
    EXPECT_EQ(DockedRect(BAR_EDGE_BOTTOM, kScreen, 40), (BarRect{0, 860, 1600, 900}));

    BarMetrics m;
    // Two different border sizes show that top and bottom bars use the height and side bars the
    // width.
    m.borderWidth = 1;
    m.borderHeight = 2;
    const BarRect top = DockedRect(BAR_EDGE_TOP, kScreen, 40);
    EXPECT_EQ(SlidRect(BAR_EDGE_TOP, top, true, kScreen, m), top);
    // A slid bar keeps its size and leaves twice the border in view: 2 x 2 = 4 pixels here, so the
    // 40-pixel bar moves up by 36. Side bars leave 2 x 1 = 2.
    EXPECT_EQ(SlidRect(BAR_EDGE_TOP, top, false, kScreen, m), (BarRect{0, -36, 1600, 4}));
    const BarRect bottom = DockedRect(BAR_EDGE_BOTTOM, kScreen, 40);
    EXPECT_EQ(SlidRect(BAR_EDGE_BOTTOM, bottom, false, kScreen, m), (BarRect{0, 896, 1600, 936}));
    const BarRect left = DockedRect(BAR_EDGE_LEFT, kScreen, 60);
    EXPECT_EQ(SlidRect(BAR_EDGE_LEFT, left, false, kScreen, m), (BarRect{-58, 0, 2, 900}));
    const BarRect right = DockedRect(BAR_EDGE_RIGHT, kScreen, 60);
    EXPECT_EQ(SlidRect(BAR_EDGE_RIGHT, right, false, kScreen, m), (BarRect{1598, 0, 1658, 900}));
    EXPECT_EQ(SlidRect(BAR_EDGE_RIGHT, right, true, kScreen, m), right);
    // A floating bar has no slid place.
    const BarRect f{10, 10, 200, 40};
    EXPECT_EQ(SlidRect(BAR_FLOATING, f, false, kScreen, m), f);
}

TEST(DesktopBarGeometry, StepsAndLimits)
{
    // Steps of 0 and 1 leave the size alone, so a step of 0 must not be divided by. Otherwise the
    // nearest multiple is taken and a half goes up: 35 gives 40, 34 gives 30.
    EXPECT_EQ(RoundToStep(37, 0), 37);
    EXPECT_EQ(RoundToStep(37, 1), 37);
    EXPECT_EQ(RoundToStep(37, 10), 40);
    EXPECT_EQ(RoundToStep(34, 10), 30);
    EXPECT_EQ(RoundToStep(35, 10), 40);

    int w = 0, h = 0;
    // A docked bar may fill the screen along its edge. Across it the limit is half the height, 900
    // / 2 = 450, or three quarters of the width, 1600 x 3 / 4 = 1200. A floating bar gets both
    // limits.
    MaxTrackSize(BAR_EDGE_TOP, kScreen, w, h);
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 450);
    MaxTrackSize(BAR_EDGE_LEFT, kScreen, w, h);
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 900);
    MaxTrackSize(BAR_FLOATING, kScreen, w, h);
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 450);
}

TEST(DesktopBarGeometry, MarginDragsAndOnlyTheInnerSideSizes)
{
    constexpr int W = 400, H = 40;
    struct Case {
        const char* why;
        // A step of 0 turns sizing off in that direction, and the side that would have sized then
        // drags the bar.
        int state, stepX, stepY, x, y;
        BarZone expected;
    };
    // Only the side facing the work area sizes, and only in its outermost pixels: on a bar 40
    // high, y 38 sizes while y 35 is margin and drags. At 2,1 on the bottom bar two sides meet,
    // and the sizing one wins over the dragging one. A point outside the bar counts as Client.
    const Case cases[] = {
        {"inside", BAR_EDGE_TOP, 1, 1, 200, 20, BarZone::Client},
        {"top bar: bottom side sizes", BAR_EDGE_TOP, 1, 1, 200, 38, BarZone::SizeBottom},
        {"top bar: top side drags", BAR_EDGE_TOP, 1, 1, 200, 1, BarZone::Move},
        {"top bar: sides drag", BAR_EDGE_TOP, 1, 1, 1, 20, BarZone::Move},
        {"top bar: no vertical step, no sizing", BAR_EDGE_TOP, 1, 0, 200, 38, BarZone::Move},
        {"bottom bar: top side sizes", BAR_EDGE_BOTTOM, 1, 1, 2, 1, BarZone::SizeTop},
        {"left bar: right side sizes", BAR_EDGE_LEFT, 1, 1, 398, 20, BarZone::SizeRight},
        {"left bar: no horizontal step", BAR_EDGE_LEFT, 0, 1, 398, 20, BarZone::Move},
        {"right bar: left side sizes", BAR_EDGE_RIGHT, 1, 1, 0, 20, BarZone::SizeLeft},
        {"margin between border and client", BAR_EDGE_TOP, 1, 1, 200, 35, BarZone::Move},
        {"floating: the frame sizes, the margin drags", BAR_FLOATING, 1, 1, 200, 38, BarZone::Move},
        {"outside the bar", BAR_EDGE_TOP, 1, 1, -1, 20, BarZone::Client},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestBar(c.state, c.stepX, c.stepY, W, H, c.x, c.y), c.expected) << c.why;
}
