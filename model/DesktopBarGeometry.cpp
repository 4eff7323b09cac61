// Placement rules of a desktop toolbar.
#include "model/DesktopBarGeometry.h"

#include <cstdint>
#include <cstdlib>

namespace tickora {

int EdgeFromPoint(unsigned features, int x, int y, const BarRect& screen, const BarRect& workArea,
                  const BarMetrics& m, bool ctrlDown)
{
    const bool lr = features & BAR_ALLOW_LEFT_RIGHT;
    const bool tb = features & BAR_ALLOW_TOP_BOTTOM;
    if (features & BAR_ALLOW_FLOAT) {
        // A bar that may only float must leave here, since the edge choice below always returns an
        // edge.
        if (ctrlDown || (!lr && !tb))
            return BAR_FLOATING;
        const BarRect inner{workArea.left + m.scrollBarWidth, workArea.top + m.scrollBarHeight,
                            workArea.right - m.scrollBarWidth, workArea.bottom - m.scrollBarHeight};
        if (inner.Contains(x, y))
            return BAR_FLOATING;
    }
    const std::int64_t w = screen.Width();
    const std::int64_t h = screen.Height();
    const std::int64_t dx = std::int64_t{x} - screen.left - w / 2;
    const std::int64_t dy = std::int64_t{y} - screen.top - h / 2;
    // Compares |dx|/w with |dy|/h by cross-multiplying in 64 bits, which avoids division. On a
    // 1920 x 1080 screen at 0,0 the point (1700, 200) has dx 740 and dy -340: 799200 against
    // 652800, so the right edge wins. A tie goes to left or right, and when only one pair of edges
    // is allowed, that pair is used whatever the comparison says.
    if ((std::llabs(dx) * h >= std::llabs(dy) * w && lr) || !tb)
        return dx < 0 ? BAR_EDGE_LEFT : BAR_EDGE_RIGHT;
    return dy < 0 ? BAR_EDGE_TOP : BAR_EDGE_BOTTOM;
}

// The side on the screen edge stays put. At the right edge of an area from 0 to 1920, thickness 60
// moves left to 1860. A state that is no edge gets the whole area.
BarRect DockedRect(int edge, const BarRect& area, int thickness)
{
    BarRect r = area;
    switch (edge) {
    case BAR_EDGE_LEFT:
        r.right = r.left + thickness;
        break;
    case BAR_EDGE_TOP:
        r.bottom = r.top + thickness;
        break;
    case BAR_EDGE_RIGHT:
        r.left = r.right - thickness;
        break;
    case BAR_EDGE_BOTTOM:
        r.top = r.bottom - thickness;
        break;
    default:
        break;
    }
    return r;
}

// Moves the bar across its edge without resizing it; the position along the edge stays that of r.
// With the screen's left at 0, a border of 1 and a width of 60, a hidden left bar spans -58 to 2.
BarRect SlidRect(int edge, const BarRect& r, bool shown, const BarRect& screen, const BarMetrics& m)
{
    const int w = r.Width();
    const int h = r.Height();
    BarRect out = r;
    const auto placeX = [&](int x) {
        out.left = x;
        out.right = x + w;
    };
    const auto placeY = [&](int y) {
        out.top = y;
        out.bottom = y + h;
    };
    switch (edge) {
    case BAR_EDGE_LEFT:
        placeX(shown ? screen.left : screen.left + 2 * m.borderWidth - w);
        break;
    case BAR_EDGE_TOP:
        placeY(shown ? screen.top : screen.top + 2 * m.borderHeight - h);
        break;
    case BAR_EDGE_RIGHT:
        placeX(shown ? screen.right - w : screen.right - 2 * m.borderWidth);
        break;
    case BAR_EDGE_BOTTOM:
        placeY(shown ? screen.bottom - h : screen.bottom - 2 * m.borderHeight);
        break;
    default:
        break;
    }
    return out;
}

int RoundToStep(int extent, int step)
{
    if (step <= 0)
        return extent;
    // Adding half a step before the truncating division rounds to nearest: with step 10, 24 gives
    // 20 and 25 gives 30. An extent below half a step becomes 0.
    return (extent + step / 2) / step * step;
}

// A floating bar is held back both ways: on a 1920 x 1080 screen it gets 1440 x 540.
void MaxTrackSize(int state, const BarRect& screen, int& width, int& height)
{
    width = (state == BAR_EDGE_TOP || state == BAR_EDGE_BOTTOM) ? screen.Width()
                                                                : screen.Width() * 3 / 4;
    height = IsVerticalEdge(state) ? screen.Height() : screen.Height() / 2;
}

BarZone HitTestBar(int state, int stepX, int stepY, int w, int h, int x, int y)
{
    if (x < 0 || y < 0 || x >= w || y >= h)
        return BarZone::Client;
    // The sizing test must come before the margin test: the 4-pixel border lies within the 5-pixel
    // margin and would otherwise always answer Move. For a left bar 60 wide, x from 56 to 59 sizes
    // and 55 moves.
    if (IsBarEdge(state) && (IsVerticalEdge(state) ? stepX : stepY) != 0) {
        // Only the inner side sizes; the other sides belong to the margin and drag the bar.
        const int b = kBarSizingBorder;
        switch (state) {
        case BAR_EDGE_LEFT:
            if (x >= w - b)
                return BarZone::SizeRight;
            break;
        case BAR_EDGE_TOP:
            if (y >= h - b)
                return BarZone::SizeBottom;
            break;
        case BAR_EDGE_RIGHT:
            if (x < b)
                return BarZone::SizeLeft;
            break;
        // Only the bottom edge reaches this case, as IsBarEdge has ruled out every other state.
        default:
            if (y < b)
                return BarZone::SizeTop;
            break;
        }
    }
    const int mm = kBarMoveMargin;
    if (x < mm || y < mm || x >= w - mm || y >= h - mm)
        return BarZone::Move;
    return BarZone::Client;
}

}  // namespace tickora
