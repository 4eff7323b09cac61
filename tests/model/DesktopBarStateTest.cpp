// The desktop toolbar's stored placement: the little-endian layout, short blocks, and damaged
// blocks that must give way to the default rather than put the bar out of reach.
#include "model/DesktopBarState.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tickora;

namespace {

// Gives a docked state in which each thickness differs from the others, so a mixed-up index shows.
// The thicknesses are indexed by edge: BAR_EDGE_RIGHT is 2, so the one that counts here is
// dockSize[2], 91.
DesktopBarState Sample()
{
    DesktopBarState s;
    s.state = BAR_EDGE_RIGHT;
    s.autoHide = 1;
    s.alwaysOnTop = 1;
    s.dockSize = {90, 40, 91, 41};
    s.floatRect = {100, 200, 420, 250};
    return s;
}

std::vector<std::uint8_t> Bytes(const DesktopBarState& s)
{
    const auto b = EncodeBarState(s);
    return {b.begin(), b.end()};
}

// Overwrites four bytes in place, lowest first; the caller must keep offset + 4 within the vector.
// Going through uint32_t lets negative values shift as plain bits: -48 becomes D0 FF FF FF.
void PutInt(std::vector<std::uint8_t>& b, std::size_t offset, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

const BarRect kScreen{0, 0, 1920, 1080};

}  // namespace

TEST(DesktopBarState, LayoutIsTwelveLittleEndianIntegers)
{
    DesktopBarState s = Sample();
    s.size = 7;  // always stored as 48
    s.floatRect.left = -3;
    const auto b = EncodeBarState(s);
    // Each row holds four integers. The thicknesses start at byte 16 and the rectangle at 32, in
    // the order left, top, right, bottom. The left of -3 shows as FD FF FF FF and the right of 420
    // (0x1A4) as A4 01 00 00.
    const std::uint8_t expected[48] = {48,  0, 0, 0, 2,    0, 0, 0, 1,    0,    0,    0,
                                       1,   0, 0, 0, 90,   0, 0, 0, 40,   0,    0,    0,
                                       91,  0, 0, 0, 41,   0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF,
                                       200, 0, 0, 0, 0xA4, 1, 0, 0, 250,  0,    0,    0};
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.end()),
              std::vector<std::uint8_t>(std::begin(expected), std::end(expected)));

    const auto back = DecodeBarState(b, DesktopBarState{});
    ASSERT_TRUE(back);
    DesktopBarState want = s;
    want.size = 48;
    EXPECT_EQ(*back, want);
}

TEST(DesktopBarState, ShortBlockTakenAsFarAsItsSizeField)
{
    // A 16-byte block (size, state, auto-hide, always on top) over a base: the rest stays.
    std::vector<std::uint8_t> b(16);
    PutInt(b, 0, 16);
    PutInt(b, 4, BAR_EDGE_TOP);
    PutInt(b, 8, 0);
    PutInt(b, 12, 0);
    const DesktopBarState base = Sample();
    const auto s = DecodeBarState(b, base);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size, 48);
    EXPECT_EQ(s->state, BAR_EDGE_TOP);
    EXPECT_EQ(s->autoHide, 0);
    EXPECT_EQ(s->dockSize, base.dockSize);
    EXPECT_EQ(s->floatRect, base.floatRect);

    // A size field smaller than the stored bytes wins: the bytes after it are not taken.
    std::vector<std::uint8_t> full = Bytes(Sample());
    // A size of 8 covers bytes 0 to 7 only, the size and the state, although 48 bytes are present.
    // The edge therefore comes from the block and the thicknesses from the base.
    PutInt(full, 0, 8);
    PutInt(full, 8, 0);  // auto-hide off, beyond the size: ignored
    DesktopBarState other;
    other.autoHide = 0;
    const auto t = DecodeBarState(full, other);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->state, BAR_EDGE_RIGHT);
    EXPECT_EQ(t->autoHide, 0);
    EXPECT_EQ(t->dockSize, other.dockSize);
}

TEST(DesktopBarState, DamagedBlocksGiveTheDefault)
{
    // The edge, thicknesses and rectangle all differ from Sample(), so a damaged block that was
    // kept even in part would not compare equal to these defaults.
    DesktopBarState defaults;
    defaults.state = BAR_EDGE_TOP;
    defaults.alwaysOnTop = 1;
    defaults.dockSize = {60, 30, 60, 30};
    defaults.floatRect = {10, 10, 250, 40};

    struct Case {
        const char* why;
        std::vector<std::uint8_t> bytes;
    };
    // Starts from a good block and changes one integer, so a refusal can be traced to that field.
    // Offsets 0 and 4 are size and state, 16 to 28 the thicknesses, 32 and 40 the left and right
    // sides.
    const auto with = [](std::size_t offset, std::int32_t v) {
        auto b = Bytes(Sample());
        PutInt(b, offset, v);
        return b;
    };
    auto truncated = Bytes(Sample());
    truncated.resize(20);  // size field says 48
    const Case cases[] = {
        {"empty value", {}},
        {"shorter than size and state", {48, 0, 0, 0}},
        {"size field of 0", with(0, 0)},
        {"size field covers no state", with(0, 4)},
        {"size field beyond 48", with(0, 49)},
        {"negative size field", with(0, -48)},
        {"fewer bytes than the size field", truncated},
        {"edge beyond bottom", with(4, 4)},
        {"edge far out of range", with(4, 0x7FFFFFFF)},
        {"stored unregistered", with(4, BAR_UNREGISTERED)},
        {"no thickness at its edge", with(16 + 4 * BAR_EDGE_RIGHT, 0)},
        {"negative thickness elsewhere", with(16, -5)},
        {"huge thickness", with(20, 1 << 30)},
        {"float rectangle inverted", with(40, 50)},
        {"float rectangle far right",
         [&] {
             auto b = with(32, 3000);
             PutInt(b, 40, 3300);
             return b;
         }()},
        {"float rectangle corners at the int limits",
         [&] {
             // The rectangle covers the whole screen, yet its width is 4294967295, more than a
             // 32-bit int holds. Width arithmetic done in int would overflow here.
             auto b = with(32, INT32_MIN);
             PutInt(b, 40, INT32_MAX);
             return b;
         }()},
        {"float rectangle leaving only a sliver",
         [&] {
             // Only x from 1915 to 1920 is on the screen: 5 columns, too few to count as
             // reachable.
             auto b = with(32, 1915);
             PutInt(b, 40, 2300);
             return b;
         }()},
    };
    const BarRect screens[] = {kScreen};
    for (const Case& c : cases) {
        // An empty vector becomes a span of length zero, which is a stored but empty value. The
        // nullopt after the loop is the separate case of no value at all.
        const std::span<const std::uint8_t> span(c.bytes);
        EXPECT_EQ(LoadBarState(span, defaults, screens), defaults) << c.why;
    }
    EXPECT_EQ(LoadBarState(std::nullopt, defaults, screens), defaults) << "no stored value";
}

TEST(DesktopBarState, UsableBlocksAreKept)
{
    DesktopBarState defaults;
    defaults.floatRect = {0, 0, 100, 30};
    defaults.dockSize = {1, 1, 1, 1};

    DesktopBarState floating = Sample();
    floating.state = BAR_FLOATING;
    floating.floatRect = {1900, 1000, 2200, 1060};  // partly off screen, 20 x 60 on it
    const BarRect screens[] = {kScreen, {1920, 0, 3840, 1080}};
    for (const DesktopBarState& s : {Sample(), floating}) {
        const auto b = Bytes(s);
        EXPECT_EQ(LoadBarState(std::span<const std::uint8_t>(b), defaults, screens), s);
    }
    // The second screen holds a rectangle the first does not.
    floating.floatRect = {2500, 100, 2800, 140};
    const auto b = Bytes(floating);
    EXPECT_EQ(LoadBarState(std::span<const std::uint8_t>(b), defaults, screens), floating);
    // The same bytes that were just kept now give the default: with only the first screen passed,
    // a left side of 2500 lies beyond its right edge at 1920.
    EXPECT_EQ(LoadBarState(std::span<const std::uint8_t>(b), defaults,
                           std::span<const BarRect>(screens, 1)),
              defaults);
}
