/*
 * Claims one command id, opens the Preferences sheet modally for it and has the frame save the
 * settings once the sheet reports OK.
 */
#include "prefs/PrefsCommands.h"

#include "prefs/ConfigSheet.h"
#include "prefs/PrefsFrame.h"
#include "res/CommandIds.h"

namespace tickora {

CPrefsCommands::CPrefsCommands(IPrefsFrame& frame, QWidget* parent)
    : m_frame(frame), m_parent(parent)
{}

bool CPrefsCommands::OnCommand(unsigned id)
{
    if (id != ID_OPTIONS_PREFERENCES)
        return false;
    // The result is dropped: the command counts as handled even when the sheet is cancelled.
    OnOptionsPreferences();
    return true;
}

bool CPrefsCommands::OnUpdateCommand(CCmdUI& ui)
{
    if (ui.id != ID_OPTIONS_PREFERENCES)
        return false;
    ui.Enable(true);
    return true;
}

bool CPrefsCommands::OnOptionsPreferences()
{
    CConfigSheet sheet(m_frame, m_parent);
    if (onSheetOpen)
        onSheetOpen(sheet);
    if (!sheet.DoModal())
        return false;
    m_frame.SaveSettings();
    return true;
}

}  // namespace tickora
