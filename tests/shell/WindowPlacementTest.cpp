// The saved window placement: the ten "wp.*" values, a placement off every screen ignored,
// and the state a window comes back in.
#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tickora;

// Checks how a window's placement is written to the settings store, tested against the screen and
// applied to a widget again. A record goes through SavePlacement and LoadPlacement as separate
// named values. Restore reads them, gives up when the rectangle misses every screen, and otherwise
// sets geometry and window state; FromWindow builds a record back from a widget.
TEST(WindowPlacementTest, TenValuesRoundTripUnderTheirNames)
{
    CMemorySettingsStore store;
    // The values all differ, so two fields swapped on the way through the store would show up.
    const CWindowPlacementRecord rec{
        SW_SHOWMAXIMIZED, WPF_RESTORETOMAXIMIZED, -1, -2, -3, -4, 10, 20, 610, 420};
    SavePlacement(store, "Settings", rec);
    EXPECT_EQ(store.ReadInt("wp.showCmd"), 3);
    EXPECT_EQ(store.ReadInt("wp.flags"), 2);
    EXPECT_EQ(store.ReadInt("wp.miny"), -2);
    EXPECT_EQ(store.ReadInt("wp.maxx"), -3);
    EXPECT_EQ(store.ReadInt("wp.right"), 610);
    EXPECT_EQ(store.ReadInt("wp.top"), 20);
    EXPECT_EQ(LoadPlacement(store, "Settings"), rec);
    EXPECT_EQ(LoadPlacement(CMemorySettingsStore(), "Settings"), CWindowPlacementRecord{})
        << "absent values read as 0";
}

TEST(WindowPlacementTest, IntersectionWithTheScreen)
{
    const QRect screen(0, 0, 1024, 768);
    // Right and bottom are exclusive: a left edge of 1024 misses a screen whose last column is
    // 1023, while right and bottom of 1 still cover the pixel at 0,0.
    struct Case {
        int left, top, right, bottom;
        bool on;
        const char* why;
    } cases[] = {
        {0, 0, 0, 0, false, "first run: all zero"},
        {100, 100, 500, 400, true, "inside"},
        {1000, 700, 1400, 900, true, "overlapping a corner"},
        {1024, 0, 1600, 600, false, "just right of the screen (right edge exclusive)"},
        {2000, 100, 2600, 500, false, "saved on a larger screen"},
        {-700, -500, 1, 1, true, "one pixel on screen"},
        {500, 500, 400, 600, false, "inverted rectangle"},
    };
    for (const auto& c : cases) {
        CWindowPlacementRecord r;
        r.left = c.left, r.top = c.top, r.right = c.right, r.bottom = c.bottom;
        EXPECT_EQ(PlacementIntersects(r, screen), c.on) << c.why;
    }
}

TEST(WindowPlacementTest, RestoreAppliesPositionAndState)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    CMemorySettingsStore store;
    // Minimised, with the flag that it was maximised before, and a normal rectangle of 300 by 200.
    CWindowPlacementRecord rec{SW_SHOWMINIMIZED,
                               WPF_RESTORETOMAXIMIZED,
                               0,
                               0,
                               0,
                               0,
                               screen.left() + 10,
                               screen.top() + 20,
                               screen.left() + 310,
                               screen.top() + 220};
    SavePlacement(store, "Settings", rec);

    {
        QWidget w;
        int cmd = 0;
        // With -1 the stored show command is used, and cmd receives the one that was applied.
        ASSERT_TRUE(CWindowPlacement::Restore(store, "Settings", &w, -1, &cmd));
        EXPECT_EQ(cmd, SW_SHOWMINIMIZED);
        // The record holds edges but QRect takes a size: 310 - 10 gives 300 and 220 - 20 gives
        // 200.
        EXPECT_EQ(w.geometry(), QRect(screen.left() + 10, screen.top() + 20, 300, 200));
        EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized)
            << "closed maximised then minimised: comes back maximised";
        // Saved again while minimised, the flag survives.
        const auto again = CWindowPlacement::FromWindow(&w);
        EXPECT_EQ(again.showCmd, SW_SHOWMINIMIZED);
        EXPECT_EQ(again.flags, WPF_RESTORETOMAXIMIZED);
        // The width of the normal rectangle is kept, although the window is minimised.
        EXPECT_EQ(again.right - again.left, 300);
    }
    {
        QWidget w;
        int cmd = 0;
        ASSERT_TRUE(CWindowPlacement::Restore(store, "Settings", &w, SW_SHOWNORMAL, &cmd));
        EXPECT_EQ(cmd, SW_SHOWNORMAL) << "a given show command replaces the stored one";
        // The stored flag for maximising does not apply either when the caller asks for a normal
        // window.
        EXPECT_FALSE(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
        EXPECT_EQ(CWindowPlacement::FromWindow(&w).flags, 0);
    }
    {
        // Both edges move together, so the rectangle keeps its size and stays valid; only its
        // position is off the screen.
        rec.left += 100000;
        rec.right += 100000;
        SavePlacement(store, "Settings", rec);
        QWidget w;
        const QRect before = w.geometry();
        // The last argument is left out here, so callers that do not need the show command can
        // omit it.
        EXPECT_FALSE(CWindowPlacement::Restore(store, "Settings", &w, -1));
        EXPECT_EQ(w.geometry(), before) << "off every screen: nothing changes";
        EXPECT_EQ(w.windowState(), Qt::WindowNoState);
    }
}
