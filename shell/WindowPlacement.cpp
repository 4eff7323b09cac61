/*
 * Converts a widget's normal rectangle and window state to a record of ten integers and back, with
 * the settings store in between. Save goes through FromWindow and SavePlacement. Restore goes
 * through LoadPlacement, tests the record against the attached screens, and only then touches the
 * window. One table of keys drives both reading and writing, so the two stay in step.
 */
#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <string>

namespace tickora {

namespace {

// Pairs a settings key with a pointer to a record member, so a new value needs one table row and
// no change to the loops.
struct Field {
    const char* name;
    int CWindowPlacementRecord::*member;
};

// The order in which they are read.
constexpr Field kFields[] = {
    {"wp.showCmd", &CWindowPlacementRecord::showCmd},
    {"wp.flags", &CWindowPlacementRecord::flags},
    {"wp.minx", &CWindowPlacementRecord::minX},
    {"wp.miny", &CWindowPlacementRecord::minY},
    {"wp.maxx", &CWindowPlacementRecord::maxX},
    {"wp.maxy", &CWindowPlacementRecord::maxY},
    {"wp.left", &CWindowPlacementRecord::left},
    {"wp.right", &CWindowPlacementRecord::right},
    {"wp.top", &CWindowPlacementRecord::top},
    {"wp.bottom", &CWindowPlacementRecord::bottom},
};

// QRect takes inclusive corners while the record's right and bottom are exclusive: left 100 and
// right 900 become columns 100 to 899, a width of 800.
QRect NormalRect(const CWindowPlacementRecord& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

}  // namespace

CWindowPlacementRecord LoadPlacement(const ISettingsStore& store, std::string_view section)
{
    CWindowPlacementRecord rec;
    for (const Field& f : kFields) {
        const auto v = store.ReadInt(f.name, section);
        rec.*f.member = v ? static_cast<int>(*v) : 0;
    }
    return rec;
}

void SavePlacement(ISettingsStore& store, std::string_view section,
                   const CWindowPlacementRecord& rec)
{
    for (const Field& f : kFields)
        store.WriteInt(f.name, rec.*f.member, section);
}

bool PlacementIntersects(const CWindowPlacementRecord& rec, const QRect& screen)
{
    // Reversed edges are turned away before a QRect is built, so left 500 with right 100 counts as
    // off screen.
    if (rec.right <= rec.left || rec.bottom <= rec.top)
        return false;
    return NormalRect(rec).intersects(screen);
}

bool CWindowPlacement::Restore(const ISettingsStore& store, std::string_view section,
                               QWidget* window, int showCmd, int* pShowCmd)
{
    CWindowPlacementRecord rec = LoadPlacement(store, section);
    // Any screen will do: a window left on a second monitor that is still attached is where
    // the user put it.
    bool onScreen = false;
    for (const QScreen* s : QGuiApplication::screens())
        onScreen = onScreen || PlacementIntersects(rec, s->geometry());
    // *pShowCmd is not written on this path either, so the caller's value stays.
    if (!onScreen)
        return false;
    if (showCmd != -1)
        rec.showCmd = showCmd;

    // The normal rectangle is set before the state, so a maximised window has a size to return to.
    window->setGeometry(NormalRect(rec));
    // Just these two bits are replaced; others, such as full screen, survive.
    Qt::WindowStates state = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (rec.showCmd == SW_SHOWMAXIMIZED)
        state |= Qt::WindowMaximized;
    else if (IsMinimizedShowCommand(rec.showCmd)) {
        // With both bits set, the window comes back maximised when it is un-minimised.
        state |= Qt::WindowMinimized;
        if (rec.flags & WPF_RESTORETOMAXIMIZED)
            state |= Qt::WindowMaximized;
    }
    window->setWindowState(state);
    if (pShowCmd)
        *pShowCmd = rec.showCmd;
    return true;
}

CWindowPlacementRecord CWindowPlacement::FromWindow(const QWidget* window)
{
    CWindowPlacementRecord rec;
    const Qt::WindowStates state = window->windowState();
    const bool minimized = state & Qt::WindowMinimized;
    const bool maximized = state & Qt::WindowMaximized;
    // Minimised is tested first because a window can have both bits; it then stores show command 2
    // with flag 2, not show command 3.
    rec.showCmd = minimized ? SW_SHOWMINIMIZED : maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // A minimised window that was maximised before keeps the flag, so it comes back maximised.
    rec.flags = maximized ? WPF_RESTORETOMAXIMIZED : 0;
    // Restore loads these four values but applies none of them.
    rec.minX = rec.minY = rec.maxX = rec.maxY = -1;
    QRect normal = window->normalGeometry();
    if (!normal.isValid())
        normal = window->geometry();
    rec.left = normal.left();
    rec.top = normal.top();
    // QRect::right() is the last column inside, so adding 1 gives the exclusive edge that
    // NormalRect expects.
    rec.right = normal.right() + 1;
    rec.bottom = normal.bottom() + 1;
    return rec;
}

void CWindowPlacement::Save(ISettingsStore& store, std::string_view section, const QWidget* window)
{
    SavePlacement(store, section, FromWindow(window));
}

}  // namespace tickora
