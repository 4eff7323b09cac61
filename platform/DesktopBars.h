// Desktop toolbars: a window docked to a screen edge that makes the desktop shrink its work
// area by the bar (the window manager keeps maximised windows out of it), or a floating tool
// window. This is the program's own small layer over the window system, chosen at run time:
// on X11 the bar is an EWMH dock window with struts; elsewhere (Wayland offers no way for an
// application to reserve an edge) bars only float and CanDock() says so.
//
// The taskbar's own auto-hide and always-on-top states have no common source on Linux
// desktops: GetState() reports neither, and no taskbar change is ever notified. Nor is a
// full-screen application: the bar keeps its stacking while one is open.
#pragma once

#include "model/DesktopBarState.h"

#include <memory>

class QWidget;

namespace tickora {

// What the desktop tells a registered bar.
class IDesktopBarHost {
public:
    virtual ~IDesktopBarHost() = default;
    // The work area or another docked bar changed: the bar re-applies its place.
    virtual void OnAbnPosChanged() = 0;
};

enum class BarZOrder {
    Normal,
    Topmost,
    Bottom
};

class IDesktopBars {
public:
    virtual ~IDesktopBars() = default;

    // False where bars can only float (the docking commands are then disabled).
    virtual bool CanDock() const = 0;

    // Registers and unregisters a bar; Remove also gives back its space and any auto-hide
    // edge it held.
    virtual bool New(QWidget& bar, IDesktopBarHost& host) = 0;
    virtual void Remove(QWidget& bar) = 0;

    // The part of `screen` (logical pixels) that a bar may take at an edge, after the space
    // other docked bars and panels reserve there.
    virtual BarRect QueryPos(QWidget& bar, int edge, const BarRect& screen) = 0;
    // Reserves `rect` at the edge, so the work area excludes it; an edge that is not 0-3 or
    // an empty rectangle reserves nothing.
    virtual void SetPos(QWidget& bar, int edge, const BarRect& rect) = 0;

    // Taskbar state bits (1 auto-hide, 2 always on top): always 0 here, see above.
    virtual unsigned GetState() const = 0;

    // One auto-hidden bar per edge, across every program on the display.
    virtual bool IsAutoHideBar(QWidget& bar, int edge) const = 0;
    // Claims (on) or gives up (off) the edge; false when another bar holds it.
    virtual bool SetAutoHideBar(QWidget& bar, int edge, bool on) = 0;

    // Prepares the bar's window for a docked or floating state before it is shown: a dock
    // window without a frame, or an ordinary tool window.
    virtual void PrepareWindow(QWidget& bar, bool docked) = 0;
    // Stacking of a shown bar.
    virtual void SetZOrder(QWidget& bar, BarZOrder order) = 0;
};

// The layer for the desktop the program runs on: X11 when the platform is xcb (and the
// program was built with xcb), else floating only.
std::unique_ptr<IDesktopBars> CreateDesktopBars();

// Bars that only float; also what tests without a window manager get.
class CFloatingDesktopBars : public IDesktopBars {
public:
    bool CanDock() const override { return false; }
    bool New(QWidget&, IDesktopBarHost&) override { return true; }
    void Remove(QWidget&) override {}
    BarRect QueryPos(QWidget&, int, const BarRect& screen) override { return screen; }
    void SetPos(QWidget&, int, const BarRect&) override {}
    unsigned GetState() const override { return 0; }
    bool IsAutoHideBar(QWidget&, int) const override { return false; }
    bool SetAutoHideBar(QWidget&, int, bool on) override { return !on; }
    void PrepareWindow(QWidget&, bool) override {}
    void SetZOrder(QWidget&, BarZOrder) override {}
};

}  // namespace tickora
