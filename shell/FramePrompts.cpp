#include "shell/FramePrompts.h"

#include "model/Base64.h"
#include "platform/Codec.h"
#include "quotes/UpdateScheduler.h"
#include "quotes/net/AuthenticationDlg.h"
#include "shell/OneSecondScheduler.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace tickora {

namespace {
constexpr const char* kAppName = "Tickora";

// The user name of refused credentials (Base64 of user, ':' and password), so a new prompt can
// offer it again; the password never comes back into the dialog.
std::string UserNameOf(const std::string& credentials)
{
    const auto decoded = Base64Decode(credentials);
    const std::size_t colon = decoded ? decoded->find(':') : std::string::npos;
    return colon == std::string::npos ? std::string() : decoded->substr(0, colon);
}
}  // namespace

CFramePrompts::CFramePrompts(QWidget& window, COneSecondScheduler& tick, TestPrompt testPrompt)
    : m_window(window), m_tick(tick), m_testPrompt(std::move(testPrompt))
{}

int CFramePrompts::RunModal(const std::function<int()>& dialog)
{
    m_tick.EnterModal();
    ++m_nModalDepth;
    std::optional<CUpdateScheduler::PromptScope> scope;
    if (m_pUpdates)
        scope.emplace(*m_pUpdates);
    const int result = dialog();
    scope.reset();
    --m_nModalDepth;
    m_tick.LeaveModal();
    if (m_nModalDepth == 0 && m_bCloseAfterModal) {
        m_bCloseAfterModal = false;
        QTimer::singleShot(0, &m_window, [this] { RequestClose(); });
    }
    return result;
}

void CFramePrompts::RequestClose()
{
    if (m_nModalDepth > 0) {
        // The open dialog is cancelled first; the close follows when it has returned.
        m_bCloseAfterModal = true;
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        return;
    }
    m_window.close();
}

PromptAnswer CFramePrompts::Ask(std::string_view text, PromptButtons buttons, PromptIcon warn)
{
    if (m_testPrompt) {
        PromptAnswer answer = PromptAnswer::Cancel;
        RunModal([&] {
            answer = m_testPrompt(text, buttons);
            return 0;
        });
        return answer;
    }
    QMessageBox::StandardButtons b = QMessageBox::Ok;
    QMessageBox::Icon icon = QMessageBox::Information;
    if (buttons == PromptButtons::YesNo) {
        b = QMessageBox::Yes | QMessageBox::No;
        icon = QMessageBox::Question;
    } else if (buttons == PromptButtons::YesNoCancel) {
        b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        icon = QMessageBox::Question;
    } else if (buttons == PromptButtons::OkCancel) {
        b = QMessageBox::Ok | QMessageBox::Cancel;
        icon = QMessageBox::Warning;
    }
    if (warn == PromptIcon::Warning)
        icon = QMessageBox::Warning;
    QMessageBox box(icon, QString::fromLatin1(kAppName), FromAnsi(text), b, &m_window);
    box.setTextFormat(Qt::PlainText);
    const int r = RunModal([&] { return box.exec(); });
    switch (r) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    default:
        return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
    }
}

QString CFramePrompts::AskOpenPath(const QString& caption, const QString& startDir,
                                   const QString& filter, QString* pSelectedFilter)
{
    QFileDialog dlg(&m_window, caption, startDir, filter);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (RunModal([&] { return dlg.exec(); }) != QDialog::Accepted)
        return {};
    if (pSelectedFilter)
        *pSelectedFilter = dlg.selectedNameFilter();
    return dlg.selectedFiles().value(0);
}

QString CFramePrompts::AskSavePath(const QString& caption, const QString& proposed,
                                   const QString& filter, const QString& defaultSuffix)
{
    const QFileInfo info(proposed);
    QFileDialog dlg(&m_window, caption, info.path(), filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(defaultSuffix);
    dlg.selectFile(info.fileName());
    if (RunModal([&] { return dlg.exec(); }) != QDialog::Accepted)
        return {};
    return dlg.selectedFiles().value(0);
}

std::optional<CCredentials> CFramePrompts::PromptForDocumentCredentials(std::string_view realm)
{
    CAuthenticationDlg dlg(&m_window);
    dlg.m_strRealm = std::string(realm);
    if (RunModal([&] { return dlg.DoModal(); }) != QDialog::Accepted)
        return std::nullopt;
    return CCredentials{dlg.m_strUserName, dlg.m_strPassword};
}

bool CFramePrompts::PromptForCredentials(std::string_view realm, std::string& credentials,
                                         std::string_view caption)
{
    // Network work stops while the prompt is open; OK puts back what was there before, Cancel
    // leaves it stopped until Go.
    const bool wasStopped = m_tick.Stopped();
    m_tick.OnNetworkStop();
    CAuthenticationDlg dlg(&m_window);
    dlg.m_strRealm = std::string(realm);
    dlg.m_strCaption = std::string(caption);
    // The credentials handed in are the ones the server has just refused: the prompt starts
    // empty but for the user name.
    dlg.m_strUserName = UserNameOf(credentials);
    if (RunModal([&] { return dlg.DoModal(); }) != QDialog::Accepted ||
        dlg.m_strCredentials.empty())
        return false;
    credentials = dlg.m_strCredentials;
    m_tick.SetStopped(wasStopped);
    return true;
}

bool CFramePrompts::PromptForDialUp(std::string& user, std::string& password)
{
    // Updates are suspended while the dial-up prompt is open; Cancel closes the requests and
    // leaves updates stopped until Go, OK puts back what was there before.
    const bool wasStopped = m_tick.Stopped();
    m_tick.SetStopped(true);
    if (!RunModal([&] { return PromptForDialUpDialog(&m_window, user, password) ? 1 : 0; })) {
        m_tick.OnNetworkStop();
        return false;
    }
    m_tick.SetStopped(wasStopped);
    return true;
}

}  // namespace tickora
