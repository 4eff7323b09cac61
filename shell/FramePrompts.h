// The main window's prompts and the rule every modal dialog follows: it runs through RunModal,
// which marks the one-second scheduler and the update scheduler as prompting, so a tick fired by
// the dialog's nested event loop only moves the clock, repeats alerts and refreshes the
// countdown. Also the message boxes, the credentials prompt of the quote services and the
// dial-up prompt, and a close asked for while a dialog is open.
#pragma once

#include "model/DocumentPorts.h"
#include "quotes/UpdateScheduler.h"

#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace tickora {

class COneSecondScheduler;

class CFramePrompts {
public:
    using TestPrompt = std::function<PromptAnswer(std::string_view text, PromptButtons buttons)>;

    // testPrompt answers the message boxes instead of the user (tests); empty: message boxes.
    CFramePrompts(QWidget& window, COneSecondScheduler& tick, TestPrompt testPrompt);

    // Once the update scheduler exists, prompts hold its dispatch too.
    void SetUpdates(CUpdateScheduler* pUpdates) { m_pUpdates = pUpdates; }

    // Runs the dialog (a function that shows it modally and returns its result).
    int RunModal(const std::function<int()>& dialog);
    bool InModal() const { return m_nModalDepth > 0; }
    // Closes the window as Exit does, or as soon as an open modal dialog has ended.
    void RequestClose();

    // A message box with the program's title; the answer.
    PromptAnswer Ask(std::string_view text, PromptButtons buttons,
                     PromptIcon icon = PromptIcon::ForButtons);
    // The file dialogs; empty when cancelled. A name typed without an extension is saved with
    // defaultSuffix (a suffix without its dot).
    // pSelectedFilter (when given) receives the name filter the user chose.
    QString AskOpenPath(const QString& caption, const QString& startDir, const QString& filter,
                        QString* pSelectedFilter = nullptr);
    QString AskSavePath(const QString& caption, const QString& proposed, const QString& filter,
                        const QString& defaultSuffix);

    // The "Authentication Required" prompt of a quote service or the proxy. Network work stops
    // while it is open; OK with credentials puts back the stopped state of before, Cancel
    // leaves it stopped until Go.
    bool PromptForCredentials(std::string_view realm, std::string& credentials,
                              std::string_view caption);
    // The document's password prompt.
    std::optional<CCredentials> PromptForDocumentCredentials(std::string_view realm);
    // The dial-up user name and password, with updates suspended while it is open.
    bool PromptForDialUp(std::string& user, std::string& password);

private:
    QWidget& m_window;
    COneSecondScheduler& m_tick;
    TestPrompt m_testPrompt;
    CUpdateScheduler* m_pUpdates = nullptr;
    int m_nModalDepth = 0;
    bool m_bCloseAfterModal = false;
};

}  // namespace tickora
