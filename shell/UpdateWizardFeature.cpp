/*
 * Runs the software update wizard for the main frame and answers its menu command. FetchContext
 * packs the frame's network, proxy and modal services into callbacks. OnHelpUpdateWizard adds the
 * version and install data, runs the wizard, and takes the chosen server and reminder interval
 * back from it on acceptance. ReminderDays is a separate static calculation that needs no wizard.
 */
#include "shell/UpdateWizardFeature.h"

#include "model/TimeUtil.h"
#include "platform/Codec.h"
#include "quotes/net/NetworkSession.h"
#include "res/CommandIds.h"
#include "shell/AppPaths.h"
#include "shell/FramePrompts.h"
#include "shell/MainFrame.h"

#include <QStandardPaths>

namespace tickora {

CUpdateWizardFeature::CUpdateWizardFeature(CMainFrame& frame) : m_frame(frame) {}

// The callbacks hold a plain pointer to the frame, so the frame must outlive the context. They
// look up the session at each call and so notice one that appears or goes later.
CFetchContext CUpdateWizardFeature::FetchContext(CMainFrame& frame)
{
    CFetchContext ctx;
    CMainFrame* f = &frame;
    ctx.isNetworkUp = [f] { return !f->Session() || f->Session()->IsNetworkUp(); };
    ctx.waitForNetwork = [f](std::function<void()> ready) {
        // With no session there is nothing to wait for, which matches isNetworkUp answering true
        // in that case.
        if (!f->Session()) {
            ready();
            return;
        }
        // The callback is registered before the reconnect starts, so it is already in place when
        // the network comes up.
        f->Session()->SetNetworkNotify(std::move(ready));
        f->Session()->ReconnectNetwork();
    };
    ctx.noteActivity = [f] {
        if (f->Session())
            f->Session()->NoteNetworkActivity(f->Scheduler().CurrentTime());
    };
    const CSettings& s = frame.Settings();
    // The switch, host and port are copied now, while the credentials are read from the settings
    // when asked for.
    ctx.proxyEnabled = s.m_bProxyEnabled;
    ctx.proxyHost = s.m_strProxyHost;
    ctx.proxyPort = s.m_nProxyPort;
    ctx.proxyCredentials = [f] { return f->Settings().m_strProxyCredential; };
    ctx.promptProxyCredentials = [f] {
        return f->Prompts().PromptForCredentials("Proxy Server", f->Settings().m_strProxyCredential,
                                                 "Authentication Required");
    };
    ctx.runModal = [f](const std::function<int()>& dialog) { return f->RunModal(dialog); };
    return ctx;
}

int CUpdateWizardFeature::ReminderDays(std::int64_t now, std::int64_t lastQuery, int interval,
                                       bool firstRun)
{
    if (firstRun)
        return -1;
    // Whole days between the two midnights, rounded so a 23- or 25-hour day still counts one.
    const int whole = static_cast<int>((GetDayStart(now) - GetDayStart(lastQuery) + 43200) / 86400);
    // With an interval of 7, a query 9 days ago returns 9 and one 5 days ago returns -1. An
    // interval of 0 is due even on the same day and returns 0.
    return interval <= whole ? whole : -1;
}

void CUpdateWizardFeature::OnHelpUpdateWizard()
{
    CSettings& s = m_frame.Settings();
    CUpdateWizardContext ctx;
    ctx.fetch = FetchContext(m_frame);
    ctx.strOwnVersion = m_frame.VersionCode();
    ctx.nInstalledServerParams = m_frame.ServerParams().nVersion;
    ctx.strInstallDir = ToAnsi(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    ctx.bFirstQuery = s.m_tLastVer == 0;
    // The query time is saved as soon as this is called, so cancelling the wizard afterwards does
    // not undo it.
    ctx.onAnswered = [this] {
        m_frame.Settings().m_tLastVer = m_frame.Scheduler().CurrentTime();
        m_frame.SaveSettings();
    };
    ctx.openUrl = [this](const std::string& address) { m_frame.OpenUrl(address); };
    ctx.message = [this](const std::string& text, bool) {
        m_frame.Prompts().Ask(text, PromptButtons::Ok);
    };
    CSWUpdateWizard wizard(ctx, &m_frame);
    wizard.m_serverHosts = {s.m_strVersionHost};
    wizard.m_serverPaths = {s.m_strVersionPath};
    wizard.m_nChosenServer = s.m_nLastVerServer;
    wizard.m_nReminderDays = s.m_nLastVerInt;
    const int result = runWizard ? runWizard(wizard) : wizard.DoModal();
    // Any other result leaves the previous server and interval in the settings.
    if (result == QDialog::Accepted) {
        s.m_nLastVerServer = wizard.m_nChosenServer;
        s.m_nLastVerInt = wizard.m_nReminderDays;
    }
}

bool CUpdateWizardFeature::OnCommand(unsigned id)
{
    if (id != ID_HELP_UPDATEWIZARD)
        return false;
    OnHelpUpdateWizard();
    return true;
}

bool CUpdateWizardFeature::OnUpdateCommand(CCmdUI& ui)
{
    if (ui.id != ID_HELP_UPDATEWIZARD)
        return false;
    ui.Enable(true);
    return true;
}

}  // namespace tickora
