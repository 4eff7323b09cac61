// The desktop toolbar's placement block: little-endian coding and the checks that keep a
// damaged stored value from hiding the bar.
#include "model/DesktopBarState.h"

#include <algorithm>
#include <cstring>

namespace tickora {

namespace {

constexpr std::size_t kFields = kBarStateBytes / 4;

// This order is the stored layout, and FromFields must mirror it; moving a field in either one
// would misread blocks already stored.
std::array<std::int32_t, kFields> ToFields(const DesktopBarState& s)
{
    return {s.size,           s.state,         s.autoHide,        s.alwaysOnTop,
            s.dockSize[0],    s.dockSize[1],   s.dockSize[2],     s.dockSize[3],
            s.floatRect.left, s.floatRect.top, s.floatRect.right, s.floatRect.bottom};
}

DesktopBarState FromFields(const std::array<std::int32_t, kFields>& f)
{
    DesktopBarState s;
    s.size = f[0];
    s.state = f[1];
    s.autoHide = f[2];
    s.alwaysOnTop = f[3];
    for (int i = 0; i < 4; ++i)
        s.dockSize[i] = f[4 + i];
    s.floatRect = {f[8], f[9], f[10], f[11]};
    return s;
}

// The caller must have checked for at least four bytes. Each byte is widened to unsigned before
// shifting, so the top byte cannot shift into the sign of an int.
std::int32_t SizeField(std::span<const std::uint8_t> bytes)
{
    const std::uint32_t u = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                            std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return static_cast<std::int32_t>(u);
}

}  // namespace

BarRect BarRect::Intersect(const BarRect& o) const
{
    BarRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
              std::min(bottom, o.bottom)};
    // Rectangles that do not meet would give crossed corners; returning zeros keeps width and
    // height from being negative.
    if (r.IsEmpty())
        return {};
    return r;
}

BarStateBytes EncodeBarState(const DesktopBarState& s)
{
    auto fields = ToFields(s);
    fields[0] = static_cast<std::int32_t>(kBarStateBytes);
    BarStateBytes out{};
    for (std::size_t i = 0; i < kFields; ++i) {
        // Shifting the unsigned value gives negative fields a fixed byte form: state -2 is stored
        // as FE FF FF FF.
        const auto u = static_cast<std::uint32_t>(fields[i]);
        for (int b = 0; b < 4; ++b)
            out[i * 4 + b] = static_cast<std::uint8_t>(u >> (8 * b));
    }
    return out;
}

void ApplyBarStateBytes(DesktopBarState& into, std::span<const std::uint8_t> bytes)
{
    // Starting from the encoded current state lets a short block replace only its leading bytes.
    // With a size field of 16, the state and the two flags change while the thicknesses and the
    // floating rectangle stay.
    BarStateBytes block = EncodeBarState(into);
    std::size_t n = std::min(bytes.size(), kBarStateBytes);
    // Fewer than four bytes hold no full size field; they are copied as they are but touch only
    // the size, which is reset at the end. A negative size copies nothing.
    if (n >= 4) {
        const std::int32_t size = SizeField(bytes);
        n = std::min<std::size_t>(n, size < 0 ? 0 : static_cast<std::size_t>(size));
    }
    std::memcpy(block.data(), bytes.data(), n);
    std::array<std::int32_t, kFields> fields{};
    for (std::size_t i = 0; i < kFields; ++i) {
        std::uint32_t u = 0;
        for (int b = 0; b < 4; ++b)
            u |= std::uint32_t{block[i * 4 + b]} << (8 * b);
        fields[i] = static_cast<std::int32_t>(u);
    }
    into = FromFields(fields);
    into.size = static_cast<int>(kBarStateBytes);
}

std::optional<DesktopBarState> DecodeBarState(std::span<const std::uint8_t> bytes,
                                              const DesktopBarState& base)
{
    if (bytes.size() < 8)
        return std::nullopt;
    const std::int32_t size = SizeField(bytes);
    // The lower bound is tested first, so a negative size never reaches the unsigned cast, where
    // it would turn into a huge value.
    if (size < 8 || size > static_cast<std::int32_t>(kBarStateBytes) ||
        static_cast<std::size_t>(size) > bytes.size())
        return std::nullopt;
    DesktopBarState s = base;
    ApplyBarStateBytes(s, bytes);
    return s;
}

bool IsUsableBarState(const DesktopBarState& s, std::span<const BarRect> screens)
{
    if (!IsBarEdge(s.state) && s.state != BAR_FLOATING)
        return false;
    for (int d : s.dockSize) {
        if (d < 0 || d > kMaxBarThickness)
            return false;
    }
    // The edge test also guards the index, since BAR_FLOATING is -2. Edges other than the current
    // one may have thickness 0.
    if (IsBarEdge(s.state) && s.dockSize[s.state] <= 0)
        return false;
    // The floating rectangle matters in every state: the bar floats there when it leaves
    // its edge.
    // Sizes in 64 bits: a damaged block may hold any 32-bit corners.
    const BarRect& f = s.floatRect;
    const std::int64_t w = std::int64_t{f.right} - f.left;
    const std::int64_t h = std::int64_t{f.bottom} - f.top;
    // Each side may be up to 4 * 16384 = 65536 pixels.
    if (w <= 0 || h <= 0 || w > kMaxBarThickness * 4 || h > kMaxBarThickness * 4)
        return false;
    if (screens.empty())
        return true;
    return std::any_of(screens.begin(), screens.end(), [&](const BarRect& screen) {
        const BarRect part = f.Intersect(screen);
        // One screen alone must show enough of the bar: 6 pixels of width on each of two adjoining
        // screens do not add up to the required 8.
        return part.Width() >= kMinVisibleBarPart && part.Height() >= kMinVisibleBarPart;
    });
}

DesktopBarState LoadBarState(const std::optional<std::span<const std::uint8_t>>& stored,
                             const DesktopBarState& defaults, std::span<const BarRect> screens)
{
    if (!stored)
        return defaults;
    // Fields a short block lacks come from defaults and are checked together with the stored ones.
    // If any check fails the whole block is dropped, not just the bad field; defaults itself is
    // returned unchecked.
    const auto decoded = DecodeBarState(*stored, defaults);
    if (!decoded || !IsUsableBarState(*decoded, screens))
        return defaults;
    return *decoded;
}

}  // namespace tickora
