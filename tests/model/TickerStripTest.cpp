// The ticker's scrolling without a window: where items are placed frame by frame, when a new
// item may enter, recycling at the left, dragging both ways, hit testing and the repaint
// countdown.
#include "model/TickerStrip.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tickora;

namespace {

struct FakeImage : ITickerImage {};

// Renders every item at a fixed width per symbol and records each draw.
class FakePainter : public ITickerPainter {
public:
    std::map<const CStockInfo*, int> widths;
    std::vector<std::pair<const CStockInfo*, int>> draws;
    int renders = 0;

    void Render(CTickerInfo& item) override
    {
        ++renders;
        item.image = std::make_unique<FakeImage>();
        item.width = widths.count(item.pObject) ? widths[item.pObject] : 50;
        item.height = 30;
        item.dirty = false;
    }
    void Draw(const CTickerInfo& item, int x) override { draws.emplace_back(item.pObject, x); }
};

class TickerStripTest : public ::testing::Test {
protected:
    static constexpr int kBar = 300;

    CStockInfo* Symbol(const std::string& name, int width)
    {
        m_symbols.push_back(std::make_unique<CStockInfo>(name));
        painter.widths[m_symbols.back().get()] = width;
        return m_symbols.back().get();
    }
    void Frame(int step = 3, bool dragging = false)
    {
        painter.draws.clear();
        strip.Layout(kBar, dragging, step, painter);
    }
    // x of the object's item, or kTickerOffScreen.
    int X(const CStockInfo* p) const
    {
        for (const auto& item : strip.GetItems())
            if (item->pObject == p)
                return item->x;
        return -99999;
    }
    std::vector<const CStockInfo*> Order() const
    {
        std::vector<const CStockInfo*> out;
        for (const auto& item : strip.GetItems())
            out.push_back(item->pObject);
        return out;
    }

    CTickerStrip strip;
    FakePainter painter;

private:
    std::vector<std::unique_ptr<CStockInfo>> m_symbols;
};

}  // namespace

TEST_F(TickerStripTest, FirstItemEntersAtTheRightAndMovesBySmoothness)
{
    CStockInfo* a = Symbol("A", 60);
    CStockInfo* b = Symbol("B", 40);
    strip.AddItem(a);
    strip.AddItem(b);
    strip.AddItem(nullptr);
    EXPECT_EQ(strip.GetCount(), 2);

    Frame();
    ASSERT_EQ(painter.draws.size(), 1u) << "the loop stops past the right edge";
    EXPECT_EQ(painter.draws[0], std::make_pair(static_cast<const CStockInfo*>(a), kBar));
    EXPECT_EQ(X(a), kBar - 3);
    EXPECT_EQ(X(b), kTickerOffScreen);

    Frame();
    EXPECT_EQ(painter.draws[0].second, kBar - 3);
    EXPECT_EQ(painter.renders, 1) << "an unchanged item is not rendered again";
}

TEST_F(TickerStripTest, NewItemEntersOnlyAfterItsPredecessorWithTheGap)
{
    for (int step : {1, 3, 9}) {
        strip.RemoveItems(nullptr);
        CStockInfo* a = Symbol("A", 60);
        CStockInfo* b = Symbol("B", 40);
        strip.AddItem(a);
        strip.AddItem(b);
        int frames = 0;
        while (X(b) == kTickerOffScreen && frames < 1000) {
            Frame(step);
            ++frames;
        }
        ASSERT_LT(frames, 1000);
        // Where both were drawn in the frame that let B in.
        const int ax = painter.draws[0].second;
        const int bx = painter.draws[1].second;
        EXPECT_EQ(bx, kBar) << "enters at the right edge";
        const int gap = bx - (ax + 60);
        EXPECT_GE(gap, kTickerGap) << step;
        EXPECT_LE(gap, kTickerGap - 1 + step) << step;
    }
}

TEST_F(TickerStripTest, ItemLeavingAtTheLeftIsRecycledToTheEnd)
{
    CStockInfo* a = Symbol("A", 60);
    CStockInfo* b = Symbol("B", 40);
    CStockInfo* c = Symbol("C", 400);  // wider than the bar: A comes back only after it
    strip.AddItem(a);
    strip.AddItem(b);
    strip.AddItem(c);
    strip.InvalidateItems(a, 1);
    ASSERT_EQ(strip.GetItems()[0]->newMark, 1);

    // Run until A has left.
    int frames = 0;
    while (Order().front() == a && frames < 2000) {
        Frame();
        ++frames;
    }
    ASSERT_LT(frames, 2000);
    EXPECT_EQ(Order(), (std::vector<const CStockInfo*>{b, c, a}));
    const CTickerInfo& recycled = *strip.GetItems().back();
    EXPECT_EQ(recycled.x, kTickerOffScreen);
    EXPECT_EQ(recycled.newMark, 0) << "a fresh quote shows as new only until it leaves";
    EXPECT_FALSE(recycled.image) << "rendered again when it comes back";
    // The frame that recycled A went on with B.
    ASSERT_GE(painter.draws.size(), 2u);
    EXPECT_EQ(painter.draws[0].first, a);
    EXPECT_EQ(painter.draws[1].first, b);
    EXPECT_LT(X(b), kBar);
}

TEST_F(TickerStripTest, ItemsThatAllFitStillScrollThrough)
{
    CStockInfo* a = Symbol("A", 20);
    CStockInfo* b = Symbol("B", 20);
    strip.AddItem(a);
    strip.AddItem(b);
    std::vector<int> seenA;
    for (int i = 0; i < 400; ++i) {
        Frame(3);
        seenA.push_back(X(a));
    }
    // A went off at the left and came back at the right.
    bool wrapped = false;
    for (std::size_t i = 1; i < seenA.size(); ++i)
        wrapped |= seenA[i] > seenA[i - 1] + 3;
    EXPECT_TRUE(wrapped);
    // And B never overlaps A nor comes closer than the gap.
    const auto& items = strip.GetItems();
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (items[i]->x != kTickerOffScreen && items[i - 1]->x != kTickerOffScreen) {
            EXPECT_GE(items[i]->x - (items[i - 1]->x + items[i - 1]->width), kTickerGap - 3);
        }
    }
}

TEST_F(TickerStripTest, OverlappingItemIsPushedRightNeverLeft)
{
    CStockInfo* a = Symbol("A", 60);
    CStockInfo* b = Symbol("B", 40);
    strip.AddItem(a);
    strip.AddItem(b);
    Frame();
    // Place by hand: B overlaps A; then A far left of B leaves a gap that is kept.
    auto& items = strip.GetItems();
    items[0]->x = 10;
    items[1]->x = 30;
    Frame();
    EXPECT_EQ(painter.draws[1].second, 10 + 60 + kTickerGap);
    items[0]->x = 10;
    items[1]->x = 200;
    Frame();
    EXPECT_EQ(painter.draws[1].second, 200);
}

TEST_F(TickerStripTest, DraggingMovesByHandAndPullsTheLastItemInFromTheLeft)
{
    CStockInfo* a = Symbol("A", 60);
    CStockInfo* b = Symbol("B", 40);
    CStockInfo* c = Symbol("C", 50);
    strip.AddItem(a);
    strip.AddItem(b);
    strip.AddItem(c);
    Frame();
    // Lay them out by hand, as rendered: A at 5, B after it, C not on screen.
    auto& items = strip.GetItems();
    items[1]->width = 40;
    items[2]->width = 50;
    items[0]->x = 5;
    items[1]->x = 75;
    items[2]->x = kTickerOffScreen;

    EXPECT_FALSE(strip.Drag(0, kBar));
    // Dragging left moves every shown item.
    EXPECT_TRUE(strip.Drag(-4, kBar));
    EXPECT_EQ(X(a), 1);
    EXPECT_EQ(X(b), 71);
    EXPECT_EQ(X(c), kTickerOffScreen);
    // Dragging right past A's left edge brings C in before A.
    EXPECT_TRUE(strip.Drag(20, kBar));
    EXPECT_EQ(Order(), (std::vector<const CStockInfo*>{c, a, b}));
    EXPECT_EQ(X(a), 21);
    EXPECT_EQ(X(c), 21 - 50 - kTickerGap);
    // Dragged on: B leaves at the right and, C now starting right of 0, comes round before it.
    EXPECT_TRUE(strip.Drag(250, kBar));
    EXPECT_EQ(Order(), (std::vector<const CStockInfo*>{b, c, a}));
    EXPECT_EQ(X(b), 211 - 40 - kTickerGap);

    // While dragging a frame moves nothing, and a never-shown item follows its predecessor.
    const int ca = X(c);
    Frame(3, true);
    EXPECT_EQ(X(c), ca);
}

TEST_F(TickerStripTest, NeverShownItemsFollowTheirPredecessorWhileDragging)
{
    CStockInfo* a = Symbol("A", 60);
    CStockInfo* b = Symbol("B", 40);
    strip.AddItem(a);
    strip.AddItem(b);
    Frame();
    strip.GetItems()[0]->x = 20;
    Frame(3, true);
    EXPECT_EQ(X(a), 20);
    EXPECT_EQ(X(b), 20 + 60 + kTickerGap);
}

TEST_F(TickerStripTest, HitTestRemoveAndInvalidate)
{
    CStockInfo* a = Symbol("A", 60);
    CStockInfo* b = Symbol("B", 40);
    strip.AddItem(a);
    strip.AddItem(b);
    Frame();
    auto& items = strip.GetItems();
    items[0]->x = 0;
    items[1]->x = 70;
    EXPECT_EQ(strip.HitTest(0, 0), items[0].get());
    EXPECT_EQ(strip.HitTest(59, 29), items[0].get());
    EXPECT_EQ(strip.HitTest(60, 5), nullptr) << "the gap";
    EXPECT_EQ(strip.HitTest(10, 30), nullptr) << "below the item";
    EXPECT_EQ(strip.HitTest(75, 5), nullptr) << "never rendered: width -1";

    // Invalidation frees and marks one item, or all for null; mark 0 keeps the new mark.
    items[0]->newMark = 1;
    strip.InvalidateItems(a, 0);
    EXPECT_TRUE(items[0]->dirty);
    EXPECT_FALSE(items[0]->image);
    EXPECT_EQ(items[0]->newMark, 1);
    Frame();
    strip.InvalidateItems(nullptr, 0);
    for (const auto& item : items)
        EXPECT_TRUE(item->dirty);

    EXPECT_EQ(strip.RemoveItems(b), 1);
    EXPECT_EQ(strip.RemoveItems(b), 0);
    EXPECT_EQ(strip.RemoveItems(nullptr), 1);
    EXPECT_EQ(strip.GetCount(), 0);
    Frame();  // no items: nothing drawn
    EXPECT_TRUE(painter.draws.empty());
}

TEST(TickerCountdown, RepaintEverySpeedTicksUnlessHeldAndPaceClamped)
{
    CTickerCountdown c;
    c.Reset(2);
    std::vector<bool> got;
    for (int i = 0; i < 6; ++i)
        got.push_back(c.Tick(2, false));
    EXPECT_EQ(got, (std::vector<bool>{false, true, false, true, false, true}));
    c.Reset(2);
    c.Tick(2, true);
    EXPECT_FALSE(c.Tick(2, true)) << "no repaint while the user holds the bar";
    EXPECT_EQ(c.Value(), 2) << "the countdown is still reloaded";

    // Values from a damaged settings file.
    struct Case {
        int in, pace, period;
    };
    for (const Case& k : {Case{0, 1, 10}, Case{-5, 1, 10}, Case{1, 1, 10}, Case{9, 9, 90},
                          Case{10, 9, 90}, Case{INT32_MAX, 9, 90}, Case{INT32_MIN, 1, 10}}) {
        EXPECT_EQ(ClampTickerPace(k.in), k.pace) << k.in;
        EXPECT_EQ(TickerPeriodMs(k.in), k.period) << k.in;
    }
    c.Reset(0);
    EXPECT_TRUE(c.Tick(0, false)) << "speed 0 repaints every tick, not never";
    EXPECT_EQ(c.Value(), 1);
}
