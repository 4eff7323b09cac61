// The arithmetic of a desktop toolbar's placement: which edge a dragged bar proposes, the
// rectangle it takes at an edge, where an auto-hidden bar lies slid in and out, the sizing
// step, the size limits and what a point on the bar's margin does. Plain integers, so every
// rule is tested without a window system.
#pragma once

#include "model/DesktopBarState.h"

namespace tickora {

// What a derived bar allows.
enum : unsigned {
    BAR_ALLOW_LEFT_RIGHT = 0x01,
    BAR_ALLOW_TOP_BOTTOM = 0x02,
    BAR_ALLOW_FLOAT = 0x04,  // also: Ctrl while dragging floats the bar
    BAR_FOLLOW_AUTOHIDE = 0x10,
    BAR_FOLLOW_ONTOP = 0x20,
};

struct BarMetrics {
    int scrollBarWidth = 16;  // the work area shrinks by these before a point floats the bar
    int scrollBarHeight = 16;
    int borderWidth = 1;  // an auto-hidden bar leaves two of these on screen
    int borderHeight = 1;
};

// The state a point proposes while the bar is dragged: floating inside the work area (less a
// scroll bar each side) when the bar may float, else the edge the point lies towards, with
// the offset from the screen's centre scaled by the screen's aspect ratio.
int EdgeFromPoint(unsigned features, int x, int y, const BarRect& screen, const BarRect& workArea,
                  const BarMetrics& m, bool ctrlDown);

// The rectangle of a bar at an edge: `area` (the screen, or the part the desktop leaves it)
// with its inner side moved to the given thickness.
BarRect DockedRect(int edge, const BarRect& area, int thickness);

// Where an auto-hidden bar of rectangle r lies at its edge of the screen: slid in, against
// the edge; slid out, with two border widths left on screen. r for any other state.
BarRect SlidRect(int edge, const BarRect& r, bool shown, const BarRect& screen,
                 const BarMetrics& m);

// A client extent rounded to the nearest multiple of step; step 0 leaves it.
int RoundToStep(int extent, int step);

// The largest size a bar may be dragged to: the screen's width only docked at the top or
// bottom (else three quarters of it), its height only docked at the left or right (else half).
void MaxTrackSize(int state, const BarRect& screen, int& width, int& height);

// What a press at (x, y) of a bar of client size w x h does.
enum class BarZone {
    Client,
    Move,
    SizeLeft,
    SizeTop,
    SizeRight,
    SizeBottom
};
inline constexpr int kBarSizingBorder = 4;  // the sizing border inside a frameless bar
inline constexpr int kBarMoveMargin = 5;    // the margin by which a bar is dragged

// A docked bar sizes only at its inner side and only when the step across its edge is not 0
// (a floating bar is sized by its window frame). The margin drags the bar; the rest is the
// client's.
BarZone HitTestBar(int state, int stepX, int stepY, int w, int h, int x, int y);

}  // namespace tickora
