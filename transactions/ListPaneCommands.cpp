/*
 * Passes the two list commands on to the host and returns false for any other id, holding no state
 * of its own beyond the host reference.
 */
#include "transactions/ListPaneCommands.h"

#include "res/CommandIds.h"

namespace tickora {

bool CListPaneCommands::OnCommand(unsigned id)
{
    if (id != ID_VIEW_SECURITIES && id != ID_VIEW_TRANSACTIONS)
        return false;
    m_host.ShowListPane(id == ID_VIEW_TRANSACTIONS);
    return true;
}

bool CListPaneCommands::OnUpdateCommand(CCmdUI& ui)
{
    if (ui.id != ID_VIEW_SECURITIES && ui.id != ID_VIEW_TRANSACTIONS)
        return false;
    ui.Enable(true);
    ui.SetRadio(m_host.IsListShown(ui.id == ID_VIEW_TRANSACTIONS));
    return true;
}

}  // namespace tickora
