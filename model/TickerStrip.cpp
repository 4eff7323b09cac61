// Placement and movement of the ticker's items.
#include "model/TickerStrip.h"

#include <algorithm>

namespace tickora {

// A value outside the range goes to the nearer end: 0 becomes 1, 50 becomes 9.
int ClampTickerPace(int value)
{
    return std::clamp(value, kTickerMinPace, kTickerMaxPace);
}

bool CTickerCountdown::Tick(int speed, bool dragging)
{
    // With a reload of 3, the third call reaches 0 and fires; a fresh count of 0 fires on the
    // first call.
    --m_count;
    if (m_count > 0)
        return false;
    // The reload happens even while dragging, so a repaint that falls due then is dropped, not
    // postponed.
    m_count = ClampTickerPace(speed);
    return !dragging;
}

CTickerInfo* CTickerStrip::AddItem(CStockInfo* pObject)
{
    if (!pObject)
        return nullptr;
    // The strip owns the item on the heap, so the returned pointer survives growth and rotation of
    // the vector, until RemoveItems takes the item out.
    m_items.push_back(std::make_unique<CTickerInfo>(pObject));
    return m_items.back().get();
}

int CTickerStrip::RemoveItems(const CStockInfo* pObject)
{
    if (!pObject) {
        const int n = GetCount();
        m_items.clear();
        return n;
    }
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [&](const auto& item) { return item->pObject == pObject; });
    if (it == m_items.end())
        return 0;
    m_items.erase(it);
    return 1;
}

void CTickerStrip::InvalidateItems(const CStockInfo* pObject, int nNewMark)
{
    for (const auto& item : m_items) {
        if (pObject && item->pObject != pObject)
            continue;
        item->FreeImage();
        item->dirty = true;
        // Zero leaves an earlier mark standing; only Layout clears it, on recycling.
        if (nNewMark != 0)
            item->newMark = nNewMark;
        if (pObject)
            return;
    }
}

// Unlike InvalidateItems this keeps the old images; the dirty mark alone makes Layout call Render.
void CTickerStrip::MarkAllDirty()
{
    for (const auto& item : m_items)
        item->dirty = true;
}

void CTickerStrip::Layout(int barWidth, bool dragging, int smoothness, ITickerPainter& painter)
{
    const int step = ClampTickerPace(smoothness);
    int pos = kTickerOffScreen;
    // A recycled item is never recycled again in the same frame (it enters at the right or
    // right after a shown predecessor), so at most twice the count of visits.
    std::size_t guard = 2 * m_items.size() + 1;
    for (std::size_t i = 0; i < m_items.size() && guard > 0; --guard) {
        CTickerInfo& item = *m_items[i];
        if (i == 0)
            pos = item.x;
        // An item with no place enters at the right edge, or, while dragging, directly after its
        // predecessor. A placed item keeps its x unless the predecessor now reaches past it, which
        // pushes it right.
        if ((!dragging && item.x == kTickerOffScreen) || pos == kTickerOffScreen)
            pos = barWidth;
        else if (item.x != kTickerOffScreen && pos <= item.x)
            pos = item.x;
        item.x = pos;
        // Rendering comes before the width is used below, since a new item's width is still -1.
        if (item.dirty || !item.image)
            painter.Render(item);
        painter.Draw(item, pos);
        pos += std::max(item.width, 0) + kTickerGap;
        // With width 100, x = -110 gives 0 and stays, while -111 gives -1 and is recycled.
        if (pos < 0) {
            // Left the bar at the left: to the end of the order, as a stranger again.
            item.newMark = 0;
            item.x = kTickerOffScreen;
            item.FreeImage();
            std::rotate(m_items.begin() + static_cast<std::ptrdiff_t>(i),
                        m_items.begin() + static_cast<std::ptrdiff_t>(i) + 1, m_items.end());
            // i stays put because the rotation has brought the next item to this index.
            continue;
        }
        if (!dragging)
            item.x -= step;
        // On a 300 pixel bar an 80 wide item holds back its successor until its x is 210 or less.
        if (pos > barWidth)
            break;
        ++i;
    }
}

bool CTickerStrip::Drag(int dx, int barWidth)
{
    if (dx == 0 || m_items.empty())
        return false;
    for (const auto& item : m_items) {
        // -1000 is a marker, not a position; shifting it would put the item on the bar.
        if (item->x == kTickerOffScreen)
            continue;
        item->x += dx;
        if (dx > 0 && item->x > barWidth)
            item->x = kTickerOffScreen;
    }
    // Dragging right opens room at the left, which the last item fills once it has a known width.
    // With first.x = 15 and width 80 it lands at -75, so its end plus the gap meets 15 again.
    if (dx > 0 && m_items.size() >= 2) {
        const CTickerInfo& first = *m_items.front();
        CTickerInfo& last = *m_items.back();
        if (first.x != kTickerOffScreen && first.x > 0 && last.x == kTickerOffScreen &&
            last.width != -1) {
            last.x = first.x - last.width - kTickerGap;
            std::rotate(m_items.rbegin(), m_items.rbegin() + 1, m_items.rend());
        }
    }
    return true;
}

CTickerInfo* CTickerStrip::HitTest(int x, int y) const
{
    for (const auto& item : m_items) {
        // The right end is exclusive and the gaps hit nothing; an unrendered item, with width -1,
        // can't match either.
        if (item->x != kTickerOffScreen && item->x <= x && x < item->x + item->width &&
            y < item->height)
            return item.get();
    }
    return nullptr;
}

}  // namespace tickora
