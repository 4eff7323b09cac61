/*
 * Builds the stores, the client factory and the dial-up service, lends them to the main frame as
 * plain pointers and keeps them alive until the frame is gone. InitInstance has to run first,
 * since the command handlers work through the frame, whose router passes them their commands. It
 * also fills the message, help and file functions that are still empty, so a replacement meant for
 * the start-up must be set before that call. The default dialogs and the warnings run through the
 * frame's RunModal once there is a frame.
 */
#include "shell/QuotewellApp.h"

#include "controls/HyperlinkLabel.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/TipOfDayDlg.h"
#include "model/Strings.h"
#include "model/TimeUtil.h"
#include "model/VersionCode.h"
#include "platform/Codec.h"
#include "platform/CredentialStore.h"
#include "platform/DialUp.h"
#include "platform/QtSettingsStore.h"
#include "platform/SecretServiceStore.h"
#include "quotes/net/Client.h"
#include "res/CommandIds.h"
#include "shell/AppPaths.h"
#include "shell/CommandRouter.h"
#include "shell/FramePrompts.h"
#include "shell/TrayNotifyIcon.h"
#include "shell/UpdateWizardFeature.h"
#include "shell/WindowPlacement.h"

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

namespace tickora {

namespace {

constexpr const char* kMissingDocument = "'%s' does not exist; Creating new document.";  // 532
constexpr const char* kRequiredFilesFailed =
    "An error has occurred while opening one or more required files.  This may indicate a "
    "corrupt installation or an out of memory condition.  Please reinstall this software or "
    "close other programs as necessary and try again.";                   // 199
constexpr const char* kFileNotFound = "Error: file '%s' not found";       // 537
constexpr const char* kUnableToStartBrowser = "Unable to start browser";  // 530
constexpr const char* kReleaseNotes = "release.txt";
constexpr const char* kTipsFileName = "tips.txt";
constexpr const char* kUpdateWizardReminder =  // 131
    "It has been %d days since you last ran the Software Update Wizard.  Would you like to run it "
    "now?";

// Finished connections are freed at idle time at most this often.
constexpr qint64 kIdleIntervalMs = 500;

}  // namespace

CQuotewellApp::CQuotewellApp()
{
    MakeOwnStores();
}

// The settings store decides for both: without one the program makes its own pair, and with one
// the caller's credential store is used as given, even when it is null.
CQuotewellApp::CQuotewellApp(Stores stores) : m_stores(stores)
{
    if (!m_stores.pSettings)
        MakeOwnStores();
}

CQuotewellApp::~CQuotewellApp()
{
    // The frame goes before the wait, so that whatever it saves while closing is already pending.
    // From here on the credential store's status callback finds no frame and drops its text.
    m_frame.reset();
    // Passwords saved at close go to the keyring asynchronously; give them a bounded moment
    // once the window is gone.
    if (m_ownCredentials)
        m_ownCredentials->FinishPending(3000);
}

void CQuotewellApp::MakeOwnStores()
{
    m_ownSettings = std::make_unique<CQtSettingsStore>();
    m_stores.pSettings = m_ownSettings.get();
    // The callback can come before the frame exists or after it is gone, so it looks at m_frame on
    // each call instead of holding a pointer.
    m_ownCredentials = CreateProgramCredentialStore([this](const std::string& text) {
        if (m_frame)
            m_frame->SetStatusText(FromAnsi(text));
    });
    m_stores.pCredentials = m_ownCredentials.get();
}

bool CQuotewellApp::InitInstance(const std::vector<std::string>& args)
{
    if (!showInformation) {
        showInformation = [](const QString& text) {
            QMessageBox box(QMessageBox::Information, QStringLiteral("Tickora"), text);
            // The text can contain a file name; as plain text, Qt does not take markup characters
            // in it for formatting.
            box.setTextFormat(Qt::PlainText);
            box.exec();
        };
    }
    if (!showWarning) {
        // The parent is looked up when the box is shown, so this function can be set up before the
        // frame is made.
        showWarning = [this](const QString& text) {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Tickora"), text, QMessageBox::Ok,
                            m_frame.get());
            box.setTextFormat(Qt::PlainText);
            box.exec();
        };
    }
    if (!showHelp) {
        showHelp = [this](const HelpRequest& r) {
            const QString file = FindReadOnlyFile(QString::fromLatin1(kHelpFileName));
            if (file.isEmpty()) {
                ShowFileNotFound(QString::fromLatin1(kHelpFileName));
                // A false here would make WinHelp add the browser warning on top of the message
                // just shown.
                return true;  // told
            }
            QUrl url = QUrl::fromLocalFile(file);
            const std::string anchor = HelpTopicAnchor(r);
            if (!anchor.empty())
                url.setFragment(QString::fromLatin1(anchor.c_str()));
            return QDesktopServices::openUrl(url);
        };
    }
    if (!openFile)
        openFile = [](const QString& path) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        };

    ISettingsStore& store = *m_stores.pSettings;

    // The command line, then the document to open: the one given, else the last one used.
    m_cmdInfo = ParseCommandLine(args);
    using SC = CAppCommandLineInfo::ShellCommand;
    const std::string lastPath = store.ReadString("document_path").value_or(std::string());
    // A FileNew request becomes FileOpen of the stored "document_path". If that file has since
    // gone, the check below tells the user and falls back to FileNew with an empty name.
    if (m_cmdInfo.nShellCommand == SC::FileNew && !lastPath.empty()) {
        m_cmdInfo.nShellCommand = SC::FileOpen;
        m_cmdInfo.strFileName = lastPath;
    }
    if (m_cmdInfo.nShellCommand == SC::FileOpen && !m_cmdInfo.strFileName.empty() &&
        !QFileInfo::exists(FromAnsi(m_cmdInfo.strFileName))) {
        showInformation(FromAnsi(SubstituteArgs(kMissingDocument, {m_cmdInfo.strFileName})));
        m_cmdInfo.nShellCommand = SC::FileNew;
        m_cmdInfo.strFileName.clear();
    }

    // The main frame: its creation loads every setting.
    CMainFrameServices services;
    services.pStore = &store;
    services.pCredentials = m_stores.pCredentials;
    services.serverParamsDirs = serverParamsDirs;
    services.prompt = prompt;
    // The frame receives only raw pointers to these two. The members that own them are declared
    // before m_frame, so they are destroyed after it.
    m_clientFactory = std::make_unique<CClientFactory>();
    m_dialup = CreateDialUp();
    services.pClientFactory = m_clientFactory.get();
    services.pDialUp = m_dialup.get();
    m_frame = std::make_unique<CMainFrame>(services);
    m_frame->Create();
    m_frame->Router()->AddTarget(this);

    bool opened = false;
    if (m_cmdInfo.nShellCommand == SC::FileOpen)
        opened = m_frame->OpenDocumentFile(FromAnsi(m_cmdInfo.strFileName));
    // A document that exists but cannot be read has been reported by the open; the program
    // goes on with a new document rather than refuse to start with its last file.
    if (!opened)
        m_frame->InitialUpdate();

    // Window placement, then into the tray when it was saved minimised and there is a tray.
    int showCmd = SW_SHOWNORMAL;
    const bool placed =
        CWindowPlacement::Restore(store, kSettingsSection, m_frame.get(), -1, &showCmd);
    // The window may stay hidden only when its tray icon is really shown; otherwise the user would
    // have no icon to bring it back with.
    if (placed && m_frame->TrayAvailable() && m_frame->Tray() && m_frame->Tray()->IsShown() &&
        IsMinimizedShowCommand(showCmd)) {
        // Stays hidden: the tray icon brings it back.
    } else {
        if (!placed)
            m_frame->resize(800, 500);
        m_frame->show();
    }

    // Missing Server Parameters do not end the start-up: the warning is shown and the program goes
    // on.
    if (!m_frame->ServerParamsLoaded())
        m_frame->RunModal([&] {
            showWarning(QString::fromLatin1(kRequiredFilesFailed));
            return 0;
        });

    CSettings& settings = m_frame->Settings();
    COneSecondScheduler& tick = m_frame->Scheduler();
    // The tip and the help message can run nested event loops in which the timer keeps firing;
    // while stopped, nothing is queued automatically behind them. The stop is lifted without
    // regard to its earlier state, so the "offline" switch has to be applied after this.
    tick.SetStopped(true);
    ShowTipAtStartup();
    if (settings.m_bFirstRun)
        OnHelpQuickStart();
    tick.SetStopped(false);

    // Zero means no time is stored yet. It is filled in before RemindUpdateWizard, which works out
    // the days from it.
    if (settings.m_tLastVer == 0)
        settings.m_tLastVer = tick.CurrentTime();
    RemindUpdateWizard();

    // The switches last, so they override what the settings said.
    if (m_cmdInfo.bOffline)
        tick.SetStopped(true);
    // "dialup" wins over "lan". They hold for this run; the saved "ras_enabled" stays the
    // user's choice.
    if (m_cmdInfo.bDialup)
        m_frame->SetDialUpOverride(true);
    else if (m_cmdInfo.bLan)
        m_frame->SetDialUpOverride(false);

    // aboutToBlock comes just before the event loop waits for new events, when nothing else is
    // pending. It can come many times a second, which is why OnIdle limits itself.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CQuotewellApp::OnIdle);
    return true;
}

void CQuotewellApp::OnIdle()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // After a run at 10000 ms a call at 10300 returns here and one at 10500 goes on. The first
    // call passes, as m_lastIdle starts at 0.
    if (now - m_lastIdle < kIdleIntervalMs)
        return;
    m_lastIdle = now;
    if (m_frame && m_frame->Updates())
        m_frame->Updates()->DeleteFinishedClients(3);
}

void CQuotewellApp::WinHelp(unsigned context, unsigned command)
{
    // The request is remapped first, and the default showHelp turns the result into an anchor on
    // the help page; with an empty anchor the page opens without one.
    if (showHelp && !showHelp(RemapHelpRequest(context, command)))
        ShowWarningModal(QString::fromLatin1(kUnableToStartBrowser));
}

void CQuotewellApp::ShowWarningModal(const QString& text)
{
    // The 0 only satisfies RunModal's int result. Without a frame the box is shown directly.
    if (m_frame)
        m_frame->RunModal([&] {
            showWarning(text);
            return 0;
        });
    else
        showWarning(text);
}

void CQuotewellApp::ShowFileNotFound(const QString& name)
{
    const QString shown = ProgramDirectory() + QLatin1Char('/') + name;
    ShowWarningModal(FromAnsi(SubstituteArgs(kFileNotFound, {ToAnsi(shown)})));
}

void CQuotewellApp::OnHelpQuickStart()
{
    WinHelp(kHelpContextBase + ID_HELP_QUICKSTART, HELP_CONTEXT);
}

void CQuotewellApp::OnHelpReleaseNotes()
{
    const QString path = FindReadOnlyFile(QString::fromLatin1(kReleaseNotes));
    // No path and a path to nothing both end in the file message, which leaves the browser warning
    // to a viewer that does not start.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        ShowFileNotFound(QString::fromLatin1(kReleaseNotes));
        return;
    }
    if (openFile && !openFile(path))
        ShowWarningModal(QString::fromLatin1(kUnableToStartBrowser));
}

void CQuotewellApp::OnHelpTipOfTheDay()
{
    if (showTipOfTheDay) {
        showTipOfTheDay();
        return;
    }
    // The dialog gets the same settings store that ShowTipAtStartup asks for the user's choice.
    CTipOfDayDlg dlg(*m_stores.pSettings, FindReadOnlyFile(QString::fromLatin1(kTipsFileName)),
                     m_frame.get());
    m_frame->RunModal([&] { return dlg.exec(); });
}

void CQuotewellApp::OnAppAbout()
{
    if (showAbout) {
        showAbout();
        return;
    }
    CAboutDlg dlg("Tickora", FormatVersionCode(m_frame->VersionCode()),
                  m_frame->Settings().m_strProductUrl, m_frame.get());
    // A click on the link goes through the frame's OpenUrl, as the dialog is given no opener of
    // its own here.
    dlg.Link()->openUrl = [this](const std::string& address) { m_frame->OpenUrl(address); };
    m_frame->RunModal([&] { return dlg.exec(); });
}

void CQuotewellApp::ShowTipAtStartup()
{
    // Not for a program started only to print or to answer another program: this one has no
    // such launches, so it is the stored choice alone.
    if (CTipOfDayDlg::ShowAtStartup(*m_stores.pSettings))
        OnHelpTipOfTheDay();
}

void CQuotewellApp::RemindUpdateWizard()
{
    const CSettings& s = m_frame->Settings();
    COneSecondScheduler& tick = m_frame->Scheduler();
    const int days = CUpdateWizardFeature::ReminderDays(tick.CurrentTime(), s.m_tLastVer,
                                                        s.m_nLastVerInt, s.m_bFirstRun);
    // A negative result means no reminder is due. With 45, the question reads "It has been 45 days
    // since you last ran the Software Update Wizard."
    if (days < 0)
        return;
    // The earlier state is put back afterwards, so a scheduler that was already stopped stays
    // stopped.
    const bool wasStopped = tick.Stopped();
    tick.SetStopped(true);
    const PromptAnswer answer = m_frame->Prompts().Ask(
        SubstituteArgs(kUpdateWizardReminder, {std::to_string(days)}), PromptButtons::YesNo);
    tick.SetStopped(wasStopped);
    // The wizard starts from the event loop, after InitInstance has applied the command-line
    // switches. With the frame as context, the call is dropped if the frame is destroyed first.
    if (answer == PromptAnswer::Yes)
        QTimer::singleShot(0, m_frame.get(),
                           [this] { m_frame->Router()->Execute(ID_HELP_UPDATEWIZARD); });
}

bool CQuotewellApp::OnCommand(unsigned id)
{
    switch (id) {
    case ID_HELP_TIPOFTHEDAY:
        OnHelpTipOfTheDay();
        return true;
    case ID_APP_ABOUT:
        OnAppAbout();
        return true;
    case ID_HELP_TECHSUPPORT:
        WinHelp(kHelpContextBase + ID_HELP_TECHSUPPORT, HELP_CONTEXT);
        return true;
    case ID_HELP_QUICKSTART:
        OnHelpQuickStart();
        return true;
    case ID_HELP_FINDER:
        WinHelp(0, HELP_FINDER);
        return true;
    case ID_HELP_RELEASENOTES:
        OnHelpReleaseNotes();
        return true;
    default:
        return false;
    }
}

bool CQuotewellApp::OnUpdateCommand(CCmdUI& ui)
{
    // These are the ids OnCommand handles; a command added there needs its case here too, or this
    // object will not enable it.
    switch (ui.id) {
    case ID_HELP_TIPOFTHEDAY:
    case ID_APP_ABOUT:
    case ID_HELP_TECHSUPPORT:
    case ID_HELP_QUICKSTART:
    case ID_HELP_FINDER:
    case ID_HELP_RELEASENOTES:
        ui.Enable(true);
        return true;
    default:
        return false;
    }
}

}  // namespace tickora
