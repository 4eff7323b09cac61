// The ticker's items and their movement, without any drawing: each item has a place on the
// bar (or none), a rendered size and a dirty mark; a frame places the items from left to
// right with 10 pixels between them, lets a new or recycled item enter at the right edge only
// after its predecessor has fully entered, recycles an item that has left at the left to the
// end, and moves every shown item left by the smoothness. Dragging moves them by hand. The
// widget renders and copies the images through ITickerPainter.
#pragma once

#include "model/StockInfo.h"

#include <memory>
#include <vector>

namespace tickora {

// What the widget keeps for a rendered item (its image); freed whenever the item must be
// rendered again.
class ITickerImage {
public:
    virtual ~ITickerImage() = default;
};

inline constexpr int kTickerOffScreen = -1000;  // x of an item that is not on the bar
inline constexpr int kTickerGap = 10;           // pixels between items

struct CTickerInfo {
    explicit CTickerInfo(CStockInfo* p) : pObject(p) {}

    CStockInfo* pObject;  // not owned
    std::unique_ptr<ITickerImage> image;
    int width = -1;  // -1 until first rendered
    int height = -1;
    bool dirty = true;
    int x = kTickerOffScreen;
    int newMark = 0;  // non-zero while a freshly arrived quote is shown

    void FreeImage() { image.reset(); }
};

// The widget's side of a frame.
class ITickerPainter {
public:
    virtual ~ITickerPainter() = default;
    // Renders the item: sets its image, width and height and clears its dirty mark.
    virtual void Render(CTickerInfo& item) = 0;
    // Copies the item's image to (x, 0).
    virtual void Draw(const CTickerInfo& item, int x) = 0;
};

// The pace settings as the bar may use them: "ticker_speed" and "ticker_smoothness" held to
// the 1-9 of the preferences page wherever they are read, so a value from a damaged settings
// file can neither spin the timer nor stall the bar.
inline constexpr int kTickerMinPace = 1;
inline constexpr int kTickerMaxPace = 9;
int ClampTickerPace(int value);
// The timer period in milliseconds for "ticker_speed".
inline int TickerPeriodMs(int speed)
{
    return ClampTickerPace(speed) * 10;
}

// The repaint countdown: the timer lowers it by one per period; at 0 or below it reloads from
// the current speed and asks for a repaint, unless the user holds the bar.
class CTickerCountdown {
public:
    void Reset(int speed) { m_count = ClampTickerPace(speed); }
    // One timer period; true when the bar is to be repainted.
    bool Tick(int speed, bool dragging);
    int Value() const { return m_count; }

private:
    int m_count = 0;
};

class CTickerStrip {
public:
    using Items = std::vector<std::unique_ptr<CTickerInfo>>;

    const Items& GetItems() const { return m_items; }
    int GetCount() const { return static_cast<int>(m_items.size()); }

    // A new item at the end of the display order; null is ignored.
    CTickerInfo* AddItem(CStockInfo* pObject);
    // The first item showing the object; null removes every item. Returns how many went.
    int RemoveItems(const CStockInfo* pObject);
    // Frees the image of the object's item (every item for null) and marks it dirty; a
    // non-zero mark is stored as its newMark.
    void InvalidateItems(const CStockInfo* pObject, int nNewMark);
    // Every item must be rendered again (a new bar size).
    void MarkAllDirty();

    // One frame on a bar of the given width: places, renders where needed and draws the
    // items, recycling those that have left at the left, and (unless dragging) moves them
    // left by the smoothness for the next frame. Stops at the first item that would start
    // beyond the right edge.
    void Layout(int barWidth, bool dragging, int smoothness, ITickerPainter& painter);

    // The user drags by dx pixels; true when the bar must be repainted at once.
    bool Drag(int dx, int barWidth);

    // The first shown item under the point (x, y) in client coordinates; null when none.
    CTickerInfo* HitTest(int x, int y) const;

private:
    Items m_items;
};

}  // namespace tickora
