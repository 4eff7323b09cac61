/*
 * Carries out the import and password commands on the frame's current document. OnCommand starts a
 * handler, which gets its input from a dialog and changes the document; nothing is kept here
 * between commands except the frame reference. An import runs from file choice through reading the
 * whole text to the document's own parser, and ImportFile can also be called directly with a path.
 * Messages go through the frame's prompts.
 */
#include "shell/FileCommands.h"

#include "model/FileIo.h"
#include "model/ImportExport.h"
#include "model/StkCredentials.h"
#include "platform/Codec.h"
#include "quotes/net/AuthenticationDlg.h"
#include "res/CommandIds.h"
#include "shell/MainFrame.h"

#include <QFile>
#include <QStringList>

namespace tickora {

namespace {

const QString kSymbolsFilter = QStringLiteral("Symbols Only (*)");
const QString kHistoryFilter = QStringLiteral("MetaStock History Files (*)");
constexpr std::string_view kMetaStockFormatName = "MetaStock";

constexpr const char* kUnreadableText = "Unable to import from '%1'.\n%2";
constexpr const char* kNoSymbolsText = "No symbols were found in '%1'.";
constexpr const char* kNoHistoryText = "No history lines were found in '%1'.";
constexpr std::string_view kPasswordRemovedText =
    "WARNING:  You have removed the user name and password.  Access to this document is now "
    "unrestricted.";  // 197

}  // namespace

CFileCommands::CFileCommands(CMainFrame& frame) : m_frame(frame) {}

void CFileCommands::Tell(const QString& text)
{
    m_frame.Prompts().Ask(ToAnsi(text), PromptButtons::Ok);
}

void CFileCommands::OnFileImport()
{
    QString filter;
    const QString path = m_frame.Prompts().AskOpenPath(
        QStringLiteral("Import"), m_frame.Documents().StartDirectory(),
        QStringList{kSymbolsFilter, kHistoryFilter}.join(";;"), &filter);
    if (path.isEmpty())
        return;
    // Only an exact match with the history filter selects history. Anything else, such as a filter
    // string left empty, imports as symbols.
    ImportFile(path, filter == kHistoryFilter ? ImportKind::MetaStockHistory : ImportKind::Symbols);
}

bool CFileCommands::ImportFile(const QString& path, ImportKind kind)
{
    CQuotewellDoc& doc = m_frame.Document();
    const CExportFormat* format = nullptr;
    // The format is looked up before the file is read, so a document without it returns false with
    // no message and no file access.
    if (kind == ImportKind::MetaStockHistory) {
        format = doc.FindExportFormat(kMetaStockFormatName);
        if (!format)
            return false;
    }
    std::string text, error;
    if (!ReadWholeFile(QFile::encodeName(path).toStdString(), text, &error, kMaxImportFileBytes)) {
        // Both values go into one arg() call, which replaces the markers in a single pass. With
        // two chained calls, a path containing "%2" would take the error text in the wrong place.
        Tell(QString::fromLatin1(kUnreadableText).arg(path, QString::fromStdString(error)));
        return false;
    }
    if (kind == ImportKind::Symbols) {
        if (doc.ImportSymbolLines(text) == 0) {
            Tell(QString::fromLatin1(kNoSymbolsText).arg(path));
            return false;
        }
        return true;
    }
    int lines = 0;
    // An end-of-day file that cannot be written is reported by the import itself.
    const bool written = doc.ImportHistoryLines(text, format, &lines);
    // The line count is tested before the write result, so false has two meanings here: no lines
    // found, told here, or lines found but not all written. With 3 lines and a failed write, this
    // test passes and the function returns false without a second message.
    if (lines == 0) {
        Tell(QString::fromLatin1(kNoHistoryText).arg(path));
        return false;
    }
    return written;
}

void CFileCommands::OnFileSetPassword()
{
    CQuotewellDoc& doc = m_frame.Document();
    CAuthenticationDlg dlg(&m_frame);
    dlg.m_strRealm = doc.GetTitle();
    // A guard kept as a one-way hash cannot be shown; a file of an earlier version still holds
    // the credential text itself, which the dialog shows as its fields.
    if (!IsProtectedCredentials(doc.m_strCredentials))
        dlg.m_strCredentials = doc.m_strCredentials;
    dlg.m_bAllowClearing = true;
    if (m_frame.RunModal([&] { return dlg.DoModal(); }) != QDialog::Accepted)
        return;
    // Must run before SetDocumentCredentials, while the document still holds the old guard. The
    // warning appears only when a guard existed and the dialog came back empty; leaving an
    // unguarded document empty stays silent.
    if (doc.HasDocumentCredentials() && dlg.m_strCredentials.empty())
        m_frame.Prompts().Ask(kPasswordRemovedText, PromptButtons::Ok);
    doc.SetDocumentCredentials(dlg.m_strCredentials);
}

bool CFileCommands::OnCommand(unsigned id)
{
    switch (id) {
    case ID_FILE_IMPORT:
        OnFileImport();
        return true;
    case ID_FILE_SETPASSWORD:
        OnFileSetPassword();
        return true;
    default:
        return false;
    }
}

bool CFileCommands::OnUpdateCommand(CCmdUI& ui)
{
    if (ui.id == ID_FILE_IMPORT || ui.id == ID_FILE_SETPASSWORD) {
        ui.Enable(true);
        return true;
    }
    return false;
}

}  // namespace tickora
