// The application object: starts the program in its fixed order (settings store, command line,
// the document to open, the main frame, window placement, the start-up messages, the command-line
// switches), frees finished quote connections when the program is idle, and handles the Help
// menu's application commands.
#pragma once

#include "platform/CmdTarget.h"
#include "shell/CommandLine.h"
#include "shell/HelpTopics.h"
#include "shell/MainFrame.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tickora {

class ISettingsStore;
class ICredentialStore;

class CQuotewellApp : public QObject, public ICmdTarget {
    Q_OBJECT
public:
    // The stores the program keeps its settings and passwords in; tests pass their own.
    struct Stores {
        ISettingsStore* pSettings = nullptr;
        ICredentialStore* pCredentials = nullptr;
    };

    CQuotewellApp();
    explicit CQuotewellApp(Stores stores);
    ~CQuotewellApp() override;

    // The start-up; false when the main window could not be made (the program ends).
    bool InitInstance(const std::vector<std::string>& args);

    CMainFrame* MainFrame() const { return m_frame.get(); }
    const CAppCommandLineInfo& CommandLine() const { return m_cmdInfo; }

    // Frees quote connections that finished at least three seconds ago.
    void OnIdle();

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

    // Shows a help request in the help viewer (an HTML page of topics); false when no viewer
    // could be started. Tests replace it.
    std::function<bool(const HelpRequest&)> showHelp;
    // Opens a file (the release notes, plain text) with the desktop's program for it; false
    // when it could not start.
    std::function<bool(const QString&)> openFile;
    // The start-up messages (the missing document, the required files); tests replace them.
    std::function<void(const QString&)> showInformation;
    std::function<void(const QString&)> showWarning;
    // The document's questions and messages (tests answer them; empty: message boxes).
    std::function<PromptAnswer(std::string_view, PromptButtons)> prompt;
    // The Tip of the Day and the About box (tests replace them: both are modal).
    std::function<void()> showTipOfTheDay;
    std::function<void()> showAbout;
    // Where the Server Parameters file is looked for (empty: the usual places).
    std::vector<std::string> serverParamsDirs;

    void WinHelp(unsigned context, unsigned command);
    void OnHelpQuickStart();
    void OnHelpReleaseNotes();
    void OnHelpTipOfTheDay();
    void OnAppAbout();
    // At start-up: the Tip of the Day when the user wants it, then the update-wizard reminder.
    void ShowTipAtStartup();
    void RemindUpdateWizard();

private:
    void MakeOwnStores();
    void ShowWarningModal(const QString& text);
    void ShowFileNotFound(const QString& name);

    std::unique_ptr<ISettingsStore> m_ownSettings;
    std::unique_ptr<IUpdateClientFactory> m_clientFactory;
    std::unique_ptr<IDialUp> m_dialup;
    std::unique_ptr<ICredentialStore> m_ownCredentials;
    Stores m_stores;
    CAppCommandLineInfo m_cmdInfo;
    std::unique_ptr<CMainFrame> m_frame;
    qint64 m_lastIdle = 0;
};

}  // namespace tickora
