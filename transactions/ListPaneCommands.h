// View > Securities and View > Transactions: which list the main window's list pane shows.
// Either command shows its list in place of the other one (keeping the pane's size), or beside
// a chart pane that fills the window alone; the radio mark tells which list is shown. The
// window's panes do the work behind IListPaneHost.
#pragma once

#include "platform/CmdTarget.h"

namespace tickora {

class IListPaneHost {
public:
    virtual ~IListPaneHost() = default;
    // Whether a pane shows the transactions list (true) or the symbol list (false).
    virtual bool IsListShown(bool bTransactions) const = 0;
    // Shows that list: nothing when a pane shows it already, else in the place of the other
    // list, else beside the only pane.
    virtual void ShowListPane(bool bTransactions) = 0;
};

class CListPaneCommands : public ICmdTarget {
public:
    explicit CListPaneCommands(IListPaneHost& host) : m_host(host) {}

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

private:
    IListPaneHost& m_host;
};

}  // namespace tickora
