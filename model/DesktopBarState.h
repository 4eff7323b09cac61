// The placement of a desktop toolbar: which screen edge it is docked to (or floating), its
// auto-hide and always-on-top flags, its thickness per edge and its floating rectangle, and
// the 48-byte block in which that placement is stored ("ticker_bar"): twelve 32-bit
// little-endian signed integers, the first of which is the block's own size.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tickora {

// States of a bar: the four edges, floating, and not registered with the desktop.
enum : int {
    BAR_EDGE_LEFT = 0,
    BAR_EDGE_TOP = 1,
    BAR_EDGE_RIGHT = 2,
    BAR_EDGE_BOTTOM = 3,
    BAR_UNREGISTERED = -1,
    BAR_FLOATING = -2,
};

inline bool IsBarEdge(int state)
{
    return state >= BAR_EDGE_LEFT && state <= BAR_EDGE_BOTTOM;
}
inline bool IsVerticalEdge(int edge)
{
    return edge == BAR_EDGE_LEFT || edge == BAR_EDGE_RIGHT;
}

// A rectangle in screen pixels, right and bottom exclusive (the stored form).
struct BarRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const BarRect&) const = default;
    // The overlap of two rectangles; empty when they do not meet.
    BarRect Intersect(const BarRect& o) const;
    BarRect Inflated(int dx, int dy) const
    {
        return {left - dx, top - dy, right + dx, bottom + dy};
    }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

inline constexpr std::size_t kBarStateBytes = 48;

struct DesktopBarState {
    int size = static_cast<int>(kBarStateBytes);
    int state = BAR_EDGE_BOTTOM;
    int autoHide = 0;
    int alwaysOnTop = 0;
    std::array<int, 4> dockSize{};  // thickness when docked, by edge
    BarRect floatRect;

    bool operator==(const DesktopBarState&) const = default;
};

using BarStateBytes = std::array<std::uint8_t, kBarStateBytes>;

// The stored form; the size field is always written as 48.
BarStateBytes EncodeBarState(const DesktopBarState& s);

// Copies the first min(size field, 48, bytes given) bytes of a block over `into` and sets the
// size field to 48, as a bar takes a block handed to it.
void ApplyBarStateBytes(DesktopBarState& into, std::span<const std::uint8_t> bytes);

// A stored block read over `base`: nullopt when it is damaged, that is when its size field
// does not cover the state field, claims more than 48 bytes or more than were stored. A
// shorter block keeps base's values beyond its size.
std::optional<DesktopBarState> DecodeBarState(std::span<const std::uint8_t> bytes,
                                              const DesktopBarState& base);

// True when the placement can be shown: a docked or floating state, a positive thickness for
// its edge, every thickness below kMaxBarThickness, and a floating rectangle of positive size
// of which at least kMinVisibleBarPart pixels each way lie on one of the screens (no screens
// given: only the sizes are checked).
inline constexpr int kMaxBarThickness = 16384;
inline constexpr int kMinVisibleBarPart = 8;
bool IsUsableBarState(const DesktopBarState& s, std::span<const BarRect> screens);

// The placement to use from a stored value: the stored block when it is present, undamaged
// and usable, else the default block. A damaged value never puts the bar out of reach.
DesktopBarState LoadBarState(const std::optional<std::span<const std::uint8_t>>& stored,
                             const DesktopBarState& defaults, std::span<const BarRect> screens);

}  // namespace tickora
