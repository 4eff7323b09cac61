// A window that docks to a screen edge as a desktop toolbar (the desktop keeps its space free
// of other windows), hides itself at its edge when auto-hidden, stays on top when asked, or
// floats as a tool window; the user drags it by its margin from edge to edge or into the
// middle to float it, and sizes a docked bar at its inner side. Its whole placement is one
// DesktopBarState, which a derived bar loads and saves. The desktop itself is reached through
// IDesktopBars only.
#pragma once

#include "model/DesktopBarGeometry.h"
#include "model/DesktopBarState.h"
#include "platform/DesktopBars.h"

#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

namespace tickora {

class CDesktopBarDlg : public QWidget, protected IDesktopBarHost {
    Q_OBJECT
public:
    explicit CDesktopBarDlg(IDesktopBars& bars, QWidget* parent = nullptr);
    ~CDesktopBarDlg() override;

    // Registers the bar with the desktop and starts the auto-hide check (the window's
    // creation); Destroy gives its space back.
    void CreateBar();
    void DestroyBar();

    // Takes a placement (the first min(its size, 48) bytes, as stored) and, once the bar
    // exists, applies it.
    void SetBarData(const DesktopBarState& state);
    const DesktopBarState& BarData() const { return m_abs; }
    // Docks (0-3), floats (-2) or unregisters (-1) the bar.
    void SetBarState(int nState);
    int EffectiveState() const { return m_nProposedState != -1 ? m_nProposedState : m_abs.state; }
    bool CanDock() const { return m_bars.CanDock(); }
    bool IsShownAtEdge() const { return m_bShown; }

    // Sliding takes this long; 0 moves at once.
    void SetSlideDuration(int ms) { m_nSlideMs = ms; }
    // Slides an auto-hidden docked bar in (show) or out.
    void SlideBar(bool bShow);

protected:
    // After every applied state (bProposed false) and every proposal while dragged (true).
    virtual void OnBarStateChange(bool bProposed, int nState);
    // Another bar holds the auto-hide place of the edge.
    virtual void OnAutoHideDenied();
    void OnAbnPosChanged() override;

    // Mouse events in the client part of the bar (not its margin or sizing side).
    virtual void ClientMousePress(QMouseEvent* e);
    virtual void ClientMouseMove(QMouseEvent* e);
    virtual void ClientMouseRelease(QMouseEvent* e);

    unsigned m_nFeatures = 0;  // BAR_ALLOW_* and BAR_FOLLOW_*
    int m_nStepX = 0;          // sizing steps; 0: that axis does not size
    int m_nStepY = 0;
    QSize m_minFloatSize;  // a floating bar is never smaller

    // The screen the bar lives on, its geometry and work area in logical pixels.
    QScreen* BarScreen() const;
    static BarRect ToBarRect(const QRect& r);
    static QRect ToQRect(const BarRect& r);
    // The place of the bar at an edge as the desktop leaves it (algorithm of SetBarState).
    BarRect DockedPlace(int edge, bool bAutoHide);

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ApplyWindowKind(bool bDocked);
    void SlideWindowTo(const BarRect& target);
    void OnAutoHideTimer();
    void OnSlideStep();
    void UpdateSizingCursor(const QPoint& pos);
    BarMetrics Metrics() const;

    IDesktopBars& m_bars;
    DesktopBarState m_abs;
    unsigned m_nTaskbarState = 0;
    int m_nProposedState = -1;
    bool m_bFullScreenOpen = false;
    bool m_bShown = false;
    bool m_bRegistered = false;
    int m_nKind = -1;  // -1 not made yet, 0 floating window, 1 dock window

    QTimer m_autoHideTimer;
    enum class Track {
        None,
        Move,
        Size
    } m_track = Track::None;
    BarZone m_sizeZone = BarZone::Client;
    BarRect m_dragRect;
    QPoint m_dragStart;

    int m_nSlideMs = 400;
    QTimer m_slideTimer;
    BarRect m_slideFrom;
    BarRect m_slideTo;
    qint64 m_slideStart = 0;
    bool m_bPlacing = false;  // our own geometry changes, not the user's
};

}  // namespace tickora
