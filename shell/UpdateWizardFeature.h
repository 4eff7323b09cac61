// Help > Software Update Wizard as the main window runs it: the version server from the
// settings, the network and proxy of the window, a new Server Parameters file installed into
// the user's data directory, a new release opened in the browser; and the start-up reminder.
#pragma once

#include "platform/CmdTarget.h"
#include "wizard/SWUpdateWizard.h"

#include <functional>

namespace tickora {

class CMainFrame;

class CUpdateWizardFeature final : public ICmdTarget {
public:
    explicit CUpdateWizardFeature(CMainFrame& frame);

    // The context a fetching dialog of this window gets (network, proxy, modal rule).
    static CFetchContext FetchContext(CMainFrame& frame);

    // Runs the wizard; on Finish the chosen server and the reminder days are kept.
    void OnHelpUpdateWizard();
    // The days since the last successful query when the reminder is due, else -1.
    static int ReminderDays(std::int64_t now, std::int64_t lastQuery, int interval, bool firstRun);

    // Tests answer the wizard instead of the user.
    std::function<int(CSWUpdateWizard&)> runWizard;

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

private:
    CMainFrame& m_frame;
};

}  // namespace tickora
