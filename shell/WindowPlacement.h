// The main window's position, size and state, saved at close and restored at start-up as the
// ten "wp.*" values of the section "Settings".
#pragma once

#include "model/SettingsStore.h"

#include <string_view>

class QRect;
class QWidget;

namespace tickora {

// Show commands and the one placement flag, with the values the stored "wp.showCmd" and
// "wp.flags" have always had.
enum ShowCommand : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_MINIMIZE = 6,
    SW_SHOWMINNOACTIVE = 7,
    SW_SHOWNA = 8,
    SW_RESTORE = 9,
};
inline constexpr int WPF_RESTORETOMAXIMIZED = 0x2;

struct CWindowPlacementRecord {
    int showCmd = 0;
    int flags = 0;
    int minX = 0, minY = 0;  // kept as stored; this system has no icon positions
    int maxX = 0, maxY = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // the normal position, right/bottom exclusive

    bool operator==(const CWindowPlacementRecord&) const = default;
};

inline bool IsMinimizedShowCommand(int cmd)
{
    return cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || cmd == SW_SHOWMINNOACTIVE;
}

// Reads the ten values (an absent value reads as 0).
CWindowPlacementRecord LoadPlacement(const ISettingsStore& store, std::string_view section);
void SavePlacement(ISettingsStore& store, std::string_view section,
                   const CWindowPlacementRecord& rec);

// Whether the normal position overlaps the rectangle (an empty position never does).
bool PlacementIntersects(const CWindowPlacementRecord& rec, const QRect& screen);

class CWindowPlacement {
public:
    // Applies the stored placement to a window that is not shown yet; showCmd -1 keeps the
    // stored show command. False, and nothing changed, when the stored position lies outside
    // every screen (also the first run, where all values are 0). The resulting show command is
    // returned in *pShowCmd.
    static bool Restore(const ISettingsStore& store, std::string_view section, QWidget* window,
                        int showCmd, int* pShowCmd = nullptr);
    static void Save(ISettingsStore& store, std::string_view section, const QWidget* window);
    // The record for a window as it is now; previous gives the flags a minimised window keeps.
    static CWindowPlacementRecord FromWindow(const QWidget* window);
};

}  // namespace tickora
