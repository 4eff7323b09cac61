// A desktop that docks bars without a window manager: it records what each bar reserves and
// holds one auto-hidden bar per edge, like the real layer.
#pragma once

#include "platform/DesktopBars.h"

#include <array>
#include <vector>

namespace tickora {

class CFakeDesktopBars : public IDesktopBars {
public:
    struct Reserve {
        int edge;
        BarRect rect;
    };
    bool canDock = true;
    int registered = 0;
    std::vector<Reserve> reserves;  // every SetPos
    std::array<QWidget*, 4> autoHide{};
    std::vector<BarZOrder> zorders;
    int panelTop = 0;  // space another panel keeps at the top

    bool CanDock() const override { return canDock; }
    bool New(QWidget&, IDesktopBarHost&) override
    {
        ++registered;
        return true;
    }
    void Remove(QWidget& bar) override
    {
        --registered;
        for (auto& holder : autoHide)
            if (holder == &bar)
                holder = nullptr;
    }
    BarRect QueryPos(QWidget&, int edge, const BarRect& screen) override
    {
        BarRect r = screen;
        if (edge == BAR_EDGE_TOP)
            r.top += panelTop;
        return r;
    }
    void SetPos(QWidget&, int edge, const BarRect& rect) override
    {
        reserves.push_back({edge, rect});
    }
    unsigned GetState() const override { return 0; }
    bool IsAutoHideBar(QWidget& bar, int edge) const override
    {
        return IsBarEdge(edge) && autoHide[edge] == &bar;
    }
    bool SetAutoHideBar(QWidget& bar, int edge, bool on) override
    {
        if (!IsBarEdge(edge))
            return false;
        if (on) {
            if (autoHide[edge] && autoHide[edge] != &bar)
                return false;
            autoHide[edge] = &bar;
        } else if (autoHide[edge] == &bar) {
            autoHide[edge] = nullptr;
        }
        return true;
    }
    void PrepareWindow(QWidget&, bool) override {}
    void SetZOrder(QWidget&, BarZOrder order) override { zorders.push_back(order); }
};

}  // namespace tickora
