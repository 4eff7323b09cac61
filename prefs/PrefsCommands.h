// The command target of the Preferences: Options > General Preferences (and the ticker bar's
// menu, which sends the same command) opens the sheet; OK writes every setting to the file.
#pragma once

#include "platform/CmdTarget.h"

#include <functional>

class QWidget;

namespace tickora {

class CConfigSheet;
class IPrefsFrame;

class CPrefsCommands final : public ICmdTarget {
public:
    // parent: the window the sheet opens over.
    CPrefsCommands(IPrefsFrame& frame, QWidget* parent);

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

    // Opens the sheet; true when it was left with OK (the settings are saved then).
    bool OnOptionsPreferences();

    // Runs before the sheet opens (tests reach the sheet's controls here).
    std::function<void(CConfigSheet&)> onSheetOpen;

private:
    IPrefsFrame& m_frame;
    QWidget* m_parent;
};

}  // namespace tickora
