// The desktop toolbar window: applying a placement, dragging between edges, sizing the inner
// side, auto-hide and sliding.
#include "ticker/DesktopBarDlg.h"

#include <QCursor>
#include <QDateTime>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace tickora {

namespace {

constexpr int kAutoHideCheckMs = 400;
constexpr int kSlideStepMs = 15;
// The pointer may stray this far from an auto-hidden bar before it slides out: twice the
// double-click rectangle.
constexpr int kAutoHideSlack = 2 * 4;
constexpr int kMinThickness = 8;

}  // namespace

// The timers are only set up here; CreateBar starts the auto-hide check and SlideWindowTo the
// slide. Mouse tracking is on so that the cursor can change over a sizing edge with no button
// pressed.
CDesktopBarDlg::CDesktopBarDlg(IDesktopBars& bars, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_bars(bars)
{
    m_nTaskbarState = m_bars.GetState();
    setMouseTracking(true);
    m_autoHideTimer.setInterval(kAutoHideCheckMs);
    connect(&m_autoHideTimer, &QTimer::timeout, this, &CDesktopBarDlg::OnAutoHideTimer);
    m_slideTimer.setInterval(kSlideStepMs);
    connect(&m_slideTimer, &QTimer::timeout, this, &CDesktopBarDlg::OnSlideStep);
}

// A bar still registered is taken off the desktop here. A derived class's part is already gone by
// now, so its overrides are no longer reached.
CDesktopBarDlg::~CDesktopBarDlg()
{
    if (m_bRegistered)
        DestroyBar();
}

void CDesktopBarDlg::CreateBar()
{
    if (m_bRegistered)
        return;
    m_bars.New(*this, *this);
    m_bRegistered = true;
    m_autoHideTimer.start();
}

// The order matters: the timers stop first so that none moves the bar again, then the state change
// gives up the edge while m_bars still knows the bar, and only then is it removed.
void CDesktopBarDlg::DestroyBar()
{
    if (!m_bRegistered)
        return;
    m_autoHideTimer.stop();
    m_slideTimer.stop();
    SetBarState(BAR_UNREGISTERED);
    m_bars.Remove(*this);
    m_bRegistered = false;
}

// Takes over a placement by way of its byte form and, for a registered bar, applies it at once.
// Before CreateBar it is only stored.
void CDesktopBarDlg::SetBarData(const DesktopBarState& state)
{
    BarStateBytes bytes = EncodeBarState(state);
    // A block that says it is shorter is taken only as far as it says.
    const auto size = static_cast<std::uint32_t>(state.size);
    // Writes the size over the first four bytes, lowest byte first: 300 becomes 44, 1, 0, 0.
    for (int b = 0; b < 4; ++b)
        bytes[b] = static_cast<std::uint8_t>(size >> (8 * b));
    ApplyBarStateBytes(m_abs, bytes);
    if (m_bRegistered)
        SetBarState(EffectiveState());
}

// During a drag the screen under the pointer counts, since the bar is about to go there. Otherwise
// it is the one under the window's centre, once a window kind has been applied. The window's own
// screen and then the primary one stand in when neither gives a screen.
QScreen* CDesktopBarDlg::BarScreen() const
{
    QScreen* s = nullptr;
    if (m_track == Track::Move)
        s = QGuiApplication::screenAt(QCursor::pos());
    else if (m_nKind != -1)
        s = QGuiApplication::screenAt(frameGeometry().center());
    if (!s && windowHandle())
        s = windowHandle()->screen();
    return s ? s : QGuiApplication::primaryScreen();
}

// Right and bottom lie one past the last pixel: x 10 and width 100 give right 110, where
// QRect::right() would say 109. ToQRect relies on the same rule.
BarRect CDesktopBarDlg::ToBarRect(const QRect& r)
{
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

QRect CDesktopBarDlg::ToQRect(const BarRect& r)
{
    return {r.left, r.top, r.Width(), r.Height()};
}

BarMetrics CDesktopBarDlg::Metrics() const
{
    BarMetrics m;
    m.scrollBarWidth = m.scrollBarHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return m;
}

// Works out where a bar on this edge belongs without moving it. An auto-hide bar is measured
// against the whole screen, any other against the area m_bars grants it.
BarRect CDesktopBarDlg::DockedPlace(int edge, bool bAutoHide)
{
    const BarRect screen = ToBarRect(BarScreen()->geometry());
    const BarRect area = bAutoHide ? screen : m_bars.QueryPos(*this, edge, screen);
    int w = 0, h = 0;
    MaxTrackSize(edge, screen, w, h);
    const int limit = IsVerticalEdge(edge) ? w : h;
    // The upper bound is kept from falling below the lower, as std::clamp requires. With a limit
    // of 300 a stored 500 gives 300, and a stored 2 gives 8.
    const int thickness = std::clamp(m_abs.dockSize[edge], kMinThickness, std::max(limit, 8));
    return DockedRect(edge, area, thickness);
}

// The central step that makes a state real: it gives up old auto-hide places, sets the size
// limits, places the window, sets its stacking order and reports the change. Dragging, sizing, new
// bar data and registration changes all end here.
void CDesktopBarDlg::SetBarState(int nState)
{
    // An auto-hide place held from an earlier state is given up first.
    for (int edge = 0; edge < 4; ++edge) {
        if (m_bars.IsAutoHideBar(*this, edge))
            m_bars.SetAutoHideBar(*this, edge, false);
    }
    // Where docking isn't possible, a request for an edge becomes a floating bar.
    if (IsBarEdge(nState) && !m_bars.CanDock())
        nState = BAR_FLOATING;
    m_abs.state = nState;

    // Size limits: a floating bar keeps its smallest size; no bar grows past the screen's
    // share for its state.
    int maxW = 0, maxH = 0;
    MaxTrackSize(nState, ToBarRect(BarScreen()->geometry()), maxW, maxH);
    setMinimumSize(nState == BAR_FLOATING ? m_minFloatSize : QSize(0, 0));
    setMaximumSize(std::max(maxW, m_minFloatSize.width()), std::max(maxH, m_minFloatSize.height()));

    if (nState == BAR_FLOATING) {
        ApplyWindowKind(false);
        m_bars.SetPos(*this, BAR_FLOATING, {});
        const QRect f = ToQRect(m_abs.floatRect);
        // floatRect includes the window frame but resize() takes the size without it. With a frame
        // of 10 by 30, a stored 300 by 120 gives 290 by 90. This is measured after
        // ApplyWindowKind, which changes the frame.
        const QSize frame = frameGeometry().size() - size();
        // While the flag is set, moveEvent and resizeEvent leave floatRect alone; otherwise the
        // half-finished geometry between the two calls would overwrite it.
        m_bPlacing = true;
        move(f.topLeft());
        resize((f.size() - frame).expandedTo(m_minFloatSize));
        m_bPlacing = false;
    } else if (nState == BAR_UNREGISTERED) {
        m_bars.SetPos(*this, BAR_UNREGISTERED, {});
    } else {
        // Settled before the place is computed, because a bar refused the auto-hide place carries
        // on as an ordinary docked one and needs the other area.
        if (m_abs.autoHide && !m_bars.SetAutoHideBar(*this, nState, true)) {
            m_abs.autoHide = 0;
            OnAutoHideDenied();
        }
        BarRect r = DockedPlace(nState, m_abs.autoHide != 0);
        ApplyWindowKind(true);
        m_bars.SetPos(*this, nState, m_abs.autoHide ? BarRect{} : r);
        // A bar that is slid out keeps its edge but goes to the hidden position.
        if (m_abs.autoHide)
            r = SlidRect(nState, r, m_bShown, ToBarRect(BarScreen()->geometry()), Metrics());
        SlideWindowTo(r);
    }

    if (nState != BAR_UNREGISTERED) {
        BarZOrder z = BarZOrder::Normal;
        // A topmost bar would cover a full-screen window, so it goes to the bottom while one is
        // open.
        if (m_abs.alwaysOnTop)
            z = m_bFullScreenOpen ? BarZOrder::Bottom : BarZOrder::Topmost;
        m_bars.SetZOrder(*this, z);
    }
    OnBarStateChange(false, nState);
}

// Switches between the frameless docked window and the captioned floating one. Nothing happens
// when the kind stays the same, which spares the window from being rebuilt at every change of
// state.
void CDesktopBarDlg::ApplyWindowKind(bool bDocked)
{
    const int kind = bDocked ? 1 : 0;
    if (kind == m_nKind)
        return;
    // The first call shows the bar; later ones restore whatever visibility it had, since changing
    // the flags hides it.
    const bool bShow = m_nKind == -1 || isVisible();
    Qt::WindowFlags flags = Qt::Tool;
    if (bDocked)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    m_bPlacing = true;
    setWindowFlags(flags);  // makes a new native window, hidden
    (void)winId();
    // The winId() call forces the native window into being, so it can be prepared before it is
    // shown.
    m_bars.PrepareWindow(*this, bDocked);
    m_nKind = kind;
    if (bShow)
        show();
    m_bPlacing = false;
}

// Starts a slide towards the target, or jumps there when no slide time is set or the window is
// hidden. A slide already running is dropped first.
void CDesktopBarDlg::SlideWindowTo(const BarRect& target)
{
    const BarRect now = ToBarRect(geometry());
    m_slideTimer.stop();
    if (now == target)
        return;
    if (m_nSlideMs <= 0 || !isVisible()) {
        m_bPlacing = true;
        setGeometry(ToQRect(target));
        m_bPlacing = false;
        return;
    }
    // Starting from the current geometry lets a slide that is reversed halfway turn round without
    // a jump.
    m_slideFrom = now;
    m_slideTo = target;
    m_slideStart = QDateTime::currentMSecsSinceEpoch();
    m_slideTimer.start();
}

// The position follows the time elapsed and not the number of ticks, so late ticks don't lengthen
// the slide. With 200 ms in all, a side going from 0 to 40 stands at 10 after 50 ms. Once the time
// is up the exact target is set.
void CDesktopBarDlg::OnSlideStep()
{
    const qint64 t = QDateTime::currentMSecsSinceEpoch() - m_slideStart;
    BarRect r = m_slideTo;
    if (t < m_nSlideMs) {
        const auto lerp = [&](int a, int b) {
            return a + static_cast<int>(static_cast<qint64>(b - a) * t / m_nSlideMs);
        };
        r = {lerp(m_slideFrom.left, m_slideTo.left), lerp(m_slideFrom.top, m_slideTo.top),
             lerp(m_slideFrom.right, m_slideTo.right), lerp(m_slideFrom.bottom, m_slideTo.bottom)};
    } else {
        m_slideTimer.stop();
    }
    m_bPlacing = true;
    setGeometry(ToQRect(r));
    m_bPlacing = false;
}

void CDesktopBarDlg::SlideBar(bool bShow)
{
    const int state = m_abs.state;
    if (!IsBarEdge(state) || !m_abs.autoHide) {
        // Without auto-hide the bar counts as shown, so that turning auto-hide on later starts
        // from a visible bar.
        m_bShown = true;
        return;
    }
    // A repeated request is ignored once the bar has come to rest; during a slide the target is
    // computed again.
    if (m_bShown == bShow && !m_slideTimer.isActive())
        return;
    m_bShown = bShow;
    SlideWindowTo(SlidRect(state, DockedPlace(state, true), bShow,
                           ToBarRect(BarScreen()->geometry()), Metrics()));
}

// Slides the bar out when the pointer has left it by more than the slack. An active bar, or one
// being dragged or sized, stays.
void CDesktopBarDlg::OnAutoHideTimer()
{
    if (!m_abs.autoHide || !IsBarEdge(m_abs.state) || !m_bShown || m_track != Track::None ||
        isActiveWindow())
        return;
    const QRect around =
        frameGeometry().adjusted(-kAutoHideSlack, -kAutoHideSlack, kAutoHideSlack, kAutoHideSlack);
    if (!around.contains(QCursor::pos()))
        SlideBar(false);
}

// Empty here. SetBarState calls it with false when a state has been applied, mouseMoveEvent with
// true and the proposed state during a drag.
void CDesktopBarDlg::OnBarStateChange(bool, int) {}

// The message box runs its own event loop in the middle of SetBarState. autoHide is already
// cleared by then, so the auto-hide timer does nothing meanwhile.
void CDesktopBarDlg::OnAutoHideDenied()
{
    QMessageBox::critical(this, windowTitle(),
                          QStringLiteral("There is already an auto hidden window on this edge.\n"
                                         "Only one auto hidden window is allowed on each edge."));
}

// Docks again when the space on the desktop has changed. Floating and auto-hide bars don't depend
// on that space, and a bar being dragged or sized is placed when the button is released.
void CDesktopBarDlg::OnAbnPosChanged()
{
    const int state = EffectiveState();
    if (state == BAR_FLOATING || !IsBarEdge(state) || m_abs.autoHide || m_track != Track::None)
        return;
    SetBarState(state);
}

void CDesktopBarDlg::ClientMousePress(QMouseEvent*) {}
void CDesktopBarDlg::ClientMouseMove(QMouseEvent*) {}
void CDesktopBarDlg::ClientMouseRelease(QMouseEvent*) {}

// Starts a move or a resize depending on the part of the bar that was hit. Other buttons, and
// presses during a drag, go to the client hook.
void CDesktopBarDlg::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || m_track != Track::None) {
        ClientMousePress(e);
        return;
    }
    const QPoint p = e->position().toPoint();
    const BarZone zone =
        HitTestBar(m_abs.state, m_nStepX, m_nStepY, width(), height(), p.x(), p.y());
    switch (zone) {
    case BarZone::Move:
        m_track = Track::Move;
        // -1 means that no move is in progress. Beginning with the current state makes the first
        // mouse move of a floating bar follow the pointer instead of centring the bar on it.
        if (m_nProposedState == -1)
            m_nProposedState = m_abs.state;
        m_dragRect = ToBarRect(frameGeometry());
        m_dragStart = e->globalPosition().toPoint();
        // The grab keeps move and release events coming when the pointer leaves the bar.
        grabMouse();
        return;
    case BarZone::SizeLeft:
    case BarZone::SizeTop:
    case BarZone::SizeRight:
    case BarZone::SizeBottom:
        m_track = Track::Size;
        m_sizeZone = zone;
        grabMouse();
        return;
    case BarZone::Client:
        break;
    }
    ClientMousePress(e);
}

void CDesktopBarDlg::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint g = e->globalPosition().toPoint();
    if (m_track == Track::Move) {
        QScreen* s = QGuiApplication::screenAt(g);
        if (!s)
            s = BarScreen();
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        const int prop = m_bars.CanDock()
                             ? EdgeFromPoint(m_nFeatures, g.x(), g.y(), ToBarRect(s->geometry()),
                                             ToBarRect(s->availableGeometry()), Metrics(), ctrl)
                             : BAR_FLOATING;
        BarRect r;
        if (prop == BAR_FLOATING) {
            if (m_nProposedState != BAR_FLOATING) {
                // Leaving an edge: the floating size, its top centred on the pointer.
                const int w = m_abs.floatRect.Width();
                const int h = m_abs.floatRect.Height();
                // The right side is the left plus the full width, so odd sizes survive: width 201
                // with the pointer at 500 gives 400 to 601.
                r = {g.x() - w / 2, g.y(), g.x() - w / 2 + w, g.y() + h};
            } else {
                // The step since the previous event is added to the last rectangle; m_dragStart
                // moves along with the pointer below.
                const QPoint d = g - m_dragStart;
                r = {m_dragRect.left + d.x(), m_dragRect.top + d.y(), m_dragRect.right + d.x(),
                     m_dragRect.bottom + d.y()};
            }
        } else {
            r = DockedPlace(prop, m_abs.autoHide != 0);
        }
        m_dragStart = g;
        // Stored only after the rectangle is computed, because the test above needs the state
        // proposed by the event before.
        m_nProposedState = prop;
        m_dragRect = r;
        m_bPlacing = true;
        setGeometry(ToQRect(r));
        m_bPlacing = false;
        OnBarStateChange(true, prop);
        return;
    }
    if (m_track == Track::Size) {
        const int edge = m_abs.state;
        const QRect now = geometry();
        int extent = 0;
        switch (m_sizeZone) {
        case BarZone::SizeBottom:
            extent = g.y() - now.top();
            break;
        case BarZone::SizeTop:
            // QRect::bottom() is the last pixel inside, hence the 1: with bottom at 1079 and the
            // pointer at 1000 the bar becomes 80 high.
            extent = now.bottom() + 1 - g.y();
            break;
        case BarZone::SizeRight:
            extent = g.x() - now.left();
            break;
        default:
            extent = now.right() + 1 - g.x();
            break;
        }
        // Rounded to whole steps first and limited afterwards, so at a limit the thickness need
        // not be a whole number of steps.
        extent = RoundToStep(extent, IsVerticalEdge(edge) ? m_nStepX : m_nStepY);
        int maxW = 0, maxH = 0;
        MaxTrackSize(edge, ToBarRect(BarScreen()->geometry()), maxW, maxH);
        extent = std::clamp(extent, kMinThickness,
                            std::max(kMinThickness, IsVerticalEdge(edge) ? maxW : maxH));
        // DockedPlace reads the thickness from dockSize, so the new value is put there for the one
        // call and taken back. The size is kept for good only in mouseReleaseEvent.
        const int saved = m_abs.dockSize[edge];
        m_abs.dockSize[edge] = extent;
        const BarRect r = DockedPlace(edge, m_abs.autoHide != 0);
        m_abs.dockSize[edge] = saved;
        m_bPlacing = true;
        setGeometry(ToQRect(r));
        m_bPlacing = false;
        return;
    }
    if (!(e->buttons() & Qt::LeftButton))
        UpdateSizingCursor(e->position().toPoint());
    ClientMouseMove(e);
}

void CDesktopBarDlg::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_track == Track::Move) {
        releaseMouse();
        // Cleared before SetBarState, so that BarScreen goes by the window's new place and the
        // position events are no longer treated as part of a drag.
        m_track = Track::None;
        const int prop = m_nProposedState;
        m_nProposedState = -1;
        if (prop == BAR_FLOATING)
            m_abs.floatRect = m_dragRect;
        SetBarState(prop);
        return;
    }
    if (e->button() == Qt::LeftButton && m_track == Track::Size) {
        releaseMouse();
        m_track = Track::None;
        const int edge = m_abs.state;
        // Takes the thickness from the window itself, which the last mouse move left at its
        // rounded and limited size.
        if (IsBarEdge(edge))
            m_abs.dockSize[edge] = IsVerticalEdge(edge) ? width() : height();
        SetBarState(edge);
        return;
    }
    ClientMouseRelease(e);
}

void CDesktopBarDlg::UpdateSizingCursor(const QPoint& pos)
{
    switch (HitTestBar(m_abs.state, m_nStepX, m_nStepY, width(), height(), pos.x(), pos.y())) {
    case BarZone::SizeTop:
    case BarZone::SizeBottom:
        setCursor(Qt::SizeVerCursor);
        break;
    case BarZone::SizeLeft:
    case BarZone::SizeRight:
        setCursor(Qt::SizeHorCursor);
        break;
    default:
        unsetCursor();
        break;
    }
}

void CDesktopBarDlg::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    // The strip of a hidden bar that stays on the screen catches the pointer and brings the bar
    // back.
    if (m_abs.autoHide && !m_bShown)
        SlideBar(true);
}

void CDesktopBarDlg::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The timer leaves an active bar alone, so losing activation hides it here, wherever the
    // pointer is.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && m_abs.autoHide)
        SlideBar(false);
}

void CDesktopBarDlg::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    // The window manager moved a floating bar by its caption.
    if (!m_bPlacing && m_track == Track::None && m_abs.state == BAR_FLOATING && isVisible())
        m_abs.floatRect = ToBarRect(frameGeometry());
}

// Follows the user's resizing of a floating bar under the same conditions as moveEvent. The frame
// is included, as SetBarState expects of floatRect.
void CDesktopBarDlg::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (!m_bPlacing && m_track == Track::None && m_abs.state == BAR_FLOATING && isVisible())
        m_abs.floatRect = ToBarRect(frameGeometry());
}

}  // namespace tickora
