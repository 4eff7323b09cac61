// Desktop toolbars on X11 (EWMH): a docked bar is a _NET_WM_WINDOW_TYPE_DOCK window whose
// _NET_WM_STRUT_PARTIAL and _NET_WM_STRUT make the window manager shrink _NET_WORKAREA by it,
// stacked with _NET_WM_STATE_ABOVE or _BELOW. The edges held by auto-hidden bars are a root
// window property, so a bar of a second program on the same display sees them too.
#include "platform/DesktopBars.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#ifdef TICKORA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace tickora {

#ifdef TICKORA_HAVE_XCB

namespace {

// Root property holding, per edge 0-3, the window id of that edge's auto-hidden bar (0: none).
constexpr const char* kAutoHideProperty = "_TICKORA_AUTOHIDE_BARS";

// Works over an xcb connection that is borrowed from Qt and never closed here. BarRect values are
// in Qt's logical units while X counts device pixels, so QueryPos and SetPos convert with the
// bar's device pixel ratio. While a bar has no native window its id reads as 0, and SetPos,
// SetZOrder and SetAutoHideBar then change nothing; PrepareWindow for a docked bar creates the
// window.
class CX11DesktopBars : public IDesktopBars {
public:
    CX11DesktopBars(xcb_connection_t* c, xcb_window_t root) : m_c(c), m_root(root) {}

    bool CanDock() const override { return true; }

    // The host is held by reference and only the bar is guarded, so the host must stay alive while
    // the bar is registered.
    bool New(QWidget& bar, IDesktopBarHost& host) override
    {
        QPointer<QWidget> guard(&bar);
        // A changed work area (another panel, a resolution change) re-places the bar; queued,
        // so the bar's own strut change never recurses into itself.
        const auto notify = [guard, &host] {
            if (guard)
                host.OnAbnPosChanged();
        };
        std::vector<QMetaObject::Connection> links;
        for (QScreen* s : QGuiApplication::screens())
            links.push_back(QObject::connect(s, &QScreen::availableGeometryChanged, &bar, notify,
                                             Qt::QueuedConnection));
        m_bars[&bar] = std::move(links);
        return true;
    }

    void Remove(QWidget& bar) override
    {
        // A bar that is not registered is left untouched, so a second Remove does nothing.
        const auto it = m_bars.find(&bar);
        if (it == m_bars.end())
            return;
        // Cut before the strut is dropped, so the work area change that follows does not call the
        // host for a bar being removed.
        for (const auto& link : it->second)
            QObject::disconnect(link);
        m_bars.erase(it);
        SetPos(bar, BAR_UNREGISTERED, {});
        // Asking first means the server is grabbed only for an edge this bar really holds.
        for (int edge = 0; edge < 4; ++edge) {
            if (IsAutoHideBar(bar, edge))
                SetAutoHideBar(bar, edge, false);
        }
    }

    // Starts from the whole screen and moves in only the side at the wanted edge, past what other
    // windows reserve there. With a 30 pixel panel across the top of a 1920x1080 screen at ratio
    // 1, asking for the top edge gives top 30.
    BarRect QueryPos(QWidget& bar, int edge, const BarRect& screen) override
    {
        const double dpr = bar.devicePixelRatioF();
        BarRect r = screen;
        const xcb_window_t self = Window(bar);
        for (xcb_window_t w : ReadWindows(m_root, Atom("_NET_CLIENT_LIST"))) {
            // Counting the bar's own strut would push it further in each time its place is asked
            // for.
            if (w == self)
                continue;
            auto strut = ReadCardinals(w, Atom("_NET_WM_STRUT_PARTIAL"));
            if (strut.size() < 12) {
                strut = ReadCardinals(w, Atom("_NET_WM_STRUT"));
                if (strut.size() < 4)
                    continue;
                // The older property has just the four widths, so each is taken to run along the
                // whole root edge: for a 1920x1080 root the added ranges are 0 to 1079 for left
                // and right, 0 to 1919 for top and bottom. ApplyStrut relies on there being 12
                // values.
                strut.resize(4);
                const auto rw = static_cast<std::uint32_t>(RootSize().first - 1);
                const auto rh = static_cast<std::uint32_t>(RootSize().second - 1);
                strut.insert(strut.end(), {0, rh, 0, rh, 0, rw, 0, rw});
            }
            ApplyStrut(r, edge, strut, screen, dpr);
        }
        return r;
    }

    void SetPos(QWidget& bar, int edge, const BarRect& rect) override
    {
        const xcb_window_t w = Window(bar);
        if (!w)
            return;
        // An edge that IsBarEdge rejects, or an empty rectangle, gives the reserved space back;
        // Remove uses this.
        if (!IsBarEdge(edge) || rect.IsEmpty()) {
            xcb_delete_property(m_c, w, Atom("_NET_WM_STRUT_PARTIAL"));
            xcb_delete_property(m_c, w, Atom("_NET_WM_STRUT"));
            xcb_flush(m_c);
            return;
        }
        // Struts count from the root window's edges, in device pixels.
        const double dpr = bar.devicePixelRatioF();
        // Rounds to the nearest pixel: at ratio 1.5, 27 becomes 40.5 and then 41.
        const auto px = [dpr](int v) { return static_cast<std::int64_t>(v * dpr + 0.5); };
        const auto [rootW, rootH] = RootSize();
        std::uint32_t s[12] = {};
        const auto clampU = [](std::int64_t v) {
            return static_cast<std::uint32_t>(v < 0 ? 0 : v);
        };
        // s[0] to s[3] are the widths at left, right, top and bottom; from s[4] on comes a start
        // and end pair for each, in the same order. The bar's rectangle ends are exclusive and the
        // strut's are inclusive, hence the - 1. Values for the other edges stay 0.
        switch (edge) {
        case BAR_EDGE_LEFT:
            s[0] = clampU(px(rect.right));
            s[4] = clampU(px(rect.top));
            s[5] = clampU(px(rect.bottom) - 1);
            break;
        case BAR_EDGE_RIGHT:
            s[1] = clampU(rootW - px(rect.left));
            s[6] = clampU(px(rect.top));
            s[7] = clampU(px(rect.bottom) - 1);
            break;
        case BAR_EDGE_TOP:
            s[2] = clampU(px(rect.bottom));
            s[8] = clampU(px(rect.left));
            s[9] = clampU(px(rect.right) - 1);
            break;
        default:
            // Measured up from the bottom of the root: with a root height of 1080 and a bar top of
            // 1040 at ratio 1, 40 pixels are reserved.
            s[3] = clampU(rootH - px(rect.top));
            s[10] = clampU(px(rect.left));
            s[11] = clampU(px(rect.right) - 1);
            break;
        }
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, 12, s);
        // The first four values alone, for window managers that know only the older property.
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                            32, 4, s);
        // xcb only queues requests; without the flush the change could wait until something else
        // is sent.
        xcb_flush(m_c);
    }

    unsigned GetState() const override { return 0; }

    bool IsAutoHideBar(QWidget& bar, int edge) const override
    {
        if (!IsBarEdge(edge))
            return false;
        const xcb_window_t w = Window(bar);
        const auto holders = ReadCardinals(m_root, Atom(kAutoHideProperty));
        // The test of w matters: a free edge holds 0, which would otherwise match a bar that has
        // no window yet.
        return w && static_cast<int>(holders.size()) > edge && holders[edge] == w;
    }

    bool SetAutoHideBar(QWidget& bar, int edge, bool on) override
    {
        if (!IsBarEdge(edge))
            return false;
        const xcb_window_t w = Window(bar);
        if (!w)
            return false;
        // Read, decide and write with the server grabbed, so two programs cannot both win.
        xcb_grab_server(m_c);
        auto holders = ReadCardinals(m_root, Atom(kAutoHideProperty));
        // A property not yet set reads as empty and becomes four free edges. All four are written
        // back, so the other edges keep their holders.
        holders.resize(4, 0);
        bool ok = true;
        if (on) {
            const xcb_window_t holder = holders[edge];
            // A holder whose window is gone, as after a crash, does not block the edge. Only
            // another bar that still exists makes the call fail, and then nothing is written.
            if (holder != 0 && holder != w && WindowExists(holder))
                ok = false;
            else
                holders[edge] = w;
        } else if (holders[edge] == w) {
            holders[edge] = 0;
        }
        if (ok)
            xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, Atom(kAutoHideProperty),
                                XCB_ATOM_CARDINAL, 32, 4, holders.data());
        // Other programs get no service from the display until this is done, so no path may return
        // between the grab and here.
        xcb_ungrab_server(m_c);
        xcb_flush(m_c);
        return ok;
    }

    void PrepareWindow(QWidget& bar, bool docked) override
    {
        if (!docked)
            return;  // Qt makes a tool window a utility window itself
        // Unlike Window(), winId() creates the native window when there is none. The type should
        // be set before the window is shown, since window managers read it then.
        const xcb_window_t w = static_cast<xcb_window_t>(bar.winId());
        const xcb_atom_t type = Atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, w, Atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &type);
        xcb_flush(m_c);
    }

    void SetZOrder(QWidget& bar, BarZOrder order) override
    {
        const xcb_window_t w = Window(bar);
        if (!w)
            return;
        const xcb_atom_t above = Atom("_NET_WM_STATE_ABOVE");
        const xcb_atom_t below = Atom("_NET_WM_STATE_BELOW");
        constexpr std::uint32_t kRemove = 0, kAdd = 1;
        // Both states are sent each time, so the old one never lingers: Topmost adds above and
        // removes below, Bottom does the reverse, and any other order removes both.
        SendState(w, order == BarZOrder::Topmost ? kAdd : kRemove, above);
        SendState(w, order == BarZOrder::Bottom ? kAdd : kRemove, below);
        xcb_flush(m_c);
    }

private:
    xcb_window_t Window(QWidget& bar) const
    {
        // internalWinId() does not create a window as winId() would; 0 tells the callers there is
        // none.
        return bar.internalWinId() ? static_cast<xcb_window_t>(bar.internalWinId()) : 0;
    }

    xcb_atom_t Atom(const std::string& name) const
    {
        // Asking the server costs a round trip, and an atom keeps its value while the server runs,
        // so each name is asked for once.
        const auto it = m_atoms.find(name);
        if (it != m_atoms.end())
            return it->second;
        const auto cookie =
            xcb_intern_atom(m_c, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(m_c, cookie, nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        m_atoms[name] = atom;
        return atom;
    }

    std::vector<std::uint32_t> ReadCardinals(xcb_window_t w, xcb_atom_t prop) const
    {
        std::vector<std::uint32_t> out;
        // The length is in 32-bit units, so at most 64 values are read; the longest list used here
        // has 12.
        const auto cookie = xcb_get_property(m_c, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_c, cookie, nullptr);
        // There is no reply when the window has gone meanwhile, and the format is 0 when the
        // property is not set; both give an empty list. The value length is in bytes, hence the
        // division by 4.
        if (reply && reply->format == 32) {
            const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            out.assign(v, v + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return out;
    }

    std::vector<xcb_window_t> ReadWindows(xcb_window_t w, xcb_atom_t prop) const
    {
        std::vector<xcb_window_t> out;
        const auto cookie = xcb_get_property(m_c, 0, w, prop, XCB_ATOM_WINDOW, 0, 4096);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_c, cookie, nullptr);
        if (reply && reply->format == 32) {
            const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
            out.assign(v, v + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return out;
    }

    bool WindowExists(xcb_window_t w) const
    {
        // The server answers a request about a destroyed window with an error, which arrives here
        // as a null reply.
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, w), nullptr);
        const bool exists = reply != nullptr;
        std::free(reply);
        return exists;
    }

    std::pair<std::int64_t, std::int64_t> RootSize() const
    {
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, m_root), nullptr);
        std::pair<std::int64_t, std::int64_t> size{0, 0};
        if (reply)
            size = {reply->width, reply->height};
        std::free(reply);
        return size;
    }

    // Narrows r at `edge` by the space another window's strut reserves there, where that
    // strut overlaps the screen along the edge.
    void ApplyStrut(BarRect& r, int edge, const std::vector<std::uint32_t>& s,
                    const BarRect& screen, double dpr) const
    {
        const auto lg = [dpr](std::uint32_t v) { return static_cast<int>(v / dpr); };
        const auto [rootW, rootH] = RootSize();
        // Both ranges include their ends. A top panel over 0 to 1919 does not touch a second
        // screen that starts at 1920, so that screen keeps its full height.
        const auto overlaps = [](int a0, int a1, int b0, int b1) { return a0 <= b1 && b0 <= a1; };
        switch (edge) {
        case BAR_EDGE_LEFT:
            if (s[0] && overlaps(lg(s[4]), lg(s[5]), screen.top, screen.bottom - 1))
                r.left = std::max(r.left, lg(s[0]));
            break;
        case BAR_EDGE_RIGHT:
            // A right strut counts from the root's right edge: with a root width of 1920 and a
            // strut of 48 at ratio 1, the limit is 1872. Taking the minimum keeps the innermost of
            // several panels.
            if (s[1] && overlaps(lg(s[6]), lg(s[7]), screen.top, screen.bottom - 1))
                r.right = std::min(r.right, lg(static_cast<std::uint32_t>(rootW) - s[1]));
            break;
        case BAR_EDGE_TOP:
            if (s[2] && overlaps(lg(s[8]), lg(s[9]), screen.left, screen.right - 1))
                r.top = std::max(r.top, lg(s[2]));
            break;
        case BAR_EDGE_BOTTOM:
            if (s[3] && overlaps(lg(s[10]), lg(s[11]), screen.left, screen.right - 1))
                r.bottom = std::min(r.bottom, lg(static_cast<std::uint32_t>(rootH) - s[3]));
            break;
        default:
            break;
        }
    }

    // The state of a window on screen belongs to the window manager, so the change is requested by
    // a message to the root and not written as a property. data32[2] stays 0, as no second state
    // is named.
    void SendState(xcb_window_t w, std::uint32_t action, xcb_atom_t state)
    {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = Atom("_NET_WM_STATE");
        ev.data.data32[0] = action;
        ev.data.data32[1] = state;
        ev.data.data32[3] = 1;  // from an application
        xcb_send_event(m_c, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root;
    // Mutable because the const readers fill it too.
    mutable std::map<std::string, xcb_atom_t> m_atoms;
    // The screen connections of each registered bar, so Remove can cut exactly those.
    std::map<QWidget*, std::vector<QMetaObject::Connection>> m_bars;
};

}  // namespace

#endif  // TICKORA_HAVE_XCB

// The choice is made at run time: a build with xcb still gets the floating bars when Qt runs on
// another platform or gives no usable connection. The X11 bars use the root of the first screen in
// the connection's setup.
std::unique_ptr<IDesktopBars> CreateDesktopBars()
{
#ifdef TICKORA_HAVE_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            xcb_connection_t* c = x11->connection();
            const xcb_setup_t* setup = c ? xcb_get_setup(c) : nullptr;
            if (setup) {
                const xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
                if (it.rem > 0)
                    return std::make_unique<CX11DesktopBars>(c, it.data->root);
            }
        }
    }
#endif
    return std::make_unique<CFloatingDesktopBars>();
}

}  // namespace tickora
