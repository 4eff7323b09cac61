#include "shell/DocumentController.h"

#include "platform/Codec.h"
#include "res/CommandIds.h"
#include "shell/FramePrompts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tickora {

namespace {

constexpr int kRecentFiles = 4;
const QString kFilter = QStringLiteral("STK Files (*.stk)");

std::string ToPath(const QString& s)
{
    return QDir::toNativeSeparators(s).toStdString();
}

}  // namespace

CDocumentController::CDocumentController(CFramePrompts& prompts)
    : m_prompts(prompts), m_doc(std::make_unique<CQuotewellDoc>())
{}

CDocumentController::~CDocumentController() = default;

bool CDocumentController::OnFileNew()
{
    if (!m_doc->SaveModified())
        return false;
    if (IQuoteRequestPort* requests = m_doc->GetPorts().pRequests)
        requests->CancelAllRequests();
    m_doc->DeleteContents();
    // Emptying keeps the credentials (an open re-reads them); a new document starts unguarded.
    m_doc->m_strCredentials.clear();
    m_doc->SetPathName({});
    m_doc->SetModifiedFlag(false);
    if (onDocumentChanged)
        onDocumentChanged();
    return true;
}

void CDocumentController::OnFileOpen()
{
    const QString path = m_prompts.AskOpenPath(QStringLiteral("Open"), StartDirectory(), kFilter);
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

bool CDocumentController::OpenDocumentFile(const QString& path)
{
    if (!m_doc->SaveModified())
        return false;
    const QString full = QFileInfo(path).absoluteFilePath();
    // The file is read into a fresh document, so one that cannot be read leaves the document
    // on screen (and the path stored at exit) as it was. The fresh one asks and tells through
    // the same ports, but reaches neither the ticker nor the requests of the open one.
    CQuotewellDoc fresh;
    CDocumentPorts ports = m_doc->GetPorts();
    ports.pTicker = nullptr;
    ports.pRequests = nullptr;
    fresh.SetPorts(ports);
    fresh.SetSettings(&m_doc->GetSettings());
    if (!fresh.OnOpenDocument(ToPath(full)))
        return false;
    if (IQuoteRequestPort* requests = m_doc->GetPorts().pRequests)
        requests->CancelAllRequests();
    m_doc->DeleteContents();
    m_doc->SwapContents(fresh);
    // The document's own modified flag stays: a file of an older version comes back
    // converted and modified, so the user is offered to save it in the current version.
    m_doc->SetPathName(ToPath(full));
    m_recent.Add(ToPath(full));
    if (onDocumentChanged)
        onDocumentChanged();
    return true;
}

bool CDocumentController::SaveDocument(bool bAskPath)
{
    std::string path = m_doc->GetPathName();
    if (bAskPath || path.empty()) {
        const auto chosen = AskSavePath(m_doc->GetTitle());
        if (!chosen)
            return false;
        path = *chosen;
    }
    if (!SaveDocument(*m_doc, path))
        return false;
    m_doc->SetPathName(path);
    m_doc->SetModifiedFlag(false);
    if (onSaved)
        onSaved();
    return true;
}

bool CDocumentController::SaveDocument(CQuotewellDoc& doc, const std::string& path)
{
    if (!m_saver.SaveDocument(doc, path))
        return false;
    m_recent.Add(path);
    return true;
}

void CDocumentController::SaveEndOfDayHistory(CQuotewellDoc& doc)
{
    m_saver.SaveEndOfDayHistory(doc);
}

QString CDocumentController::StartDirectory() const
{
    auto folderOf = [](const std::string& file) -> QString {
        if (file.empty())
            return {};
        const QFileInfo info(FromAnsi(file));
        return info.absoluteDir().exists() ? info.absolutePath() : QString();
    };
    QString dir = folderOf(m_doc->GetPathName());
    if (dir.isEmpty() && m_recent.GetSize() > 0)
        dir = folderOf(m_recent[0]);
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return dir;
}

QString CDocumentController::WithDefaultExtension(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QStringLiteral(".stk");
}

void CDocumentController::OnRecentFile(int nIndex)
{
    if (nIndex >= m_recent.GetSize())
        return;
    // A file that cannot be opened leaves the list; the open has told the user why.
    const std::string path = m_recent[nIndex];
    if (!OpenDocumentFile(FromAnsi(path))) {
        for (int j = 0; j < m_recent.GetSize(); ++j)
            if (m_recent[j] == path)
                m_recent.Remove(j);
    }
}

bool CDocumentController::OnCommand(unsigned id)
{
    if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kRecentFiles) {
        OnRecentFile(static_cast<int>(id - ID_FILE_MRU_FILE1));
        return true;
    }
    switch (id) {
    case ID_FILE_NEW:
        OnFileNew();
        return true;
    case ID_FILE_OPEN:
        OnFileOpen();
        return true;
    case ID_FILE_SAVE:
        OnFileSave();
        return true;
    case ID_FILE_SAVE_AS:
        OnFileSaveAs();
        return true;
    default:
        return false;
    }
}

bool CDocumentController::OnUpdateCommand(CCmdUI& ui)
{
    const unsigned id = ui.id;
    if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kRecentFiles) {
        const int i = static_cast<int>(id - ID_FILE_MRU_FILE1);
        if (i < m_recent.GetSize()) {
            ui.Enable(true);
            ui.SetText(m_recent.MenuText(i, ToPath(QDir::currentPath())));
        } else {
            // The first slot stays as a disabled "Recent File" while the list is empty.
            ui.Enable(false);
            ui.SetText("Recent File");
            ui.Hide(i > 0);
        }
        return true;
    }
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
        ui.Enable(true);
        return true;
    default:
        return false;
    }
}

PromptAnswer CDocumentController::Ask(std::string_view text, PromptButtons buttons, PromptIcon icon)
{
    return m_prompts.Ask(text, buttons, icon);
}

std::optional<std::string> CDocumentController::AskSavePath(std::string_view proposedName)
{
    QString name = FromAnsi(proposedName);
    if (!name.endsWith(QStringLiteral(".stk"), Qt::CaseInsensitive))
        name += QStringLiteral(".stk");
    const QString proposed = QDir(StartDirectory()).filePath(name);
    const QString path =
        m_prompts.AskSavePath(QStringLiteral("Save As"), proposed, kFilter, QStringLiteral("stk"));
    if (path.isEmpty())
        return std::nullopt;
    // The dialog adds the extension itself; a desktop's own dialog may not.
    return ToPath(WithDefaultExtension(path));
}

std::optional<CCredentials> CDocumentController::PromptForCredentials(std::string_view realm)
{
    return m_prompts.PromptForDocumentCredentials(realm);
}

}  // namespace tickora
