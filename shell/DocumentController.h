// The document's life cycle in the main window: New, Open, Save, Save As and the recent-file
// list, as a command target of its own. It owns the one document (reused for New and Open) and
// answers the document's prompt and credential ports through the frame's prompts, so every
// question the document asks follows the modal rule.
#pragma once

#include "model/DocumentFile.h"
#include "model/DocumentPorts.h"
#include "model/QuotewellDoc.h"
#include "platform/CmdTarget.h"
#include "shell/RecentFileList.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace tickora {

class CFramePrompts;

class CDocumentController final : public ICmdTarget,
                                  public IPromptPort,
                                  public ICredentialsPort,
                                  public IDocumentSaver {
public:
    explicit CDocumentController(CFramePrompts& prompts);
    ~CDocumentController() override;

    CQuotewellDoc& Document() { return *m_doc; }
    const CQuotewellDoc& Document() const { return *m_doc; }
    CRecentFileList& RecentFiles() { return m_recent; }

    // Called after the document was replaced (New, Open) and after it was saved under a name.
    std::function<void()> onDocumentChanged;
    std::function<void()> onSaved;

    // New document: the current one is offered for saving first; false when the user kept it.
    bool OnFileNew();
    // Open from the dialog.
    void OnFileOpen();
    // Opens a file (after offering to save the current document); false when not opened.
    bool OpenDocumentFile(const QString& path);
    bool OnFileSave() { return SaveDocument(false); }
    bool OnFileSaveAs() { return SaveDocument(true); }

    // Where the Open and Save As dialogs start: the folder of the current document, else of
    // the last one, else the user's documents folder.
    QString StartDirectory() const;
    // A Save As name without an extension gets ".stk".
    static QString WithDefaultExtension(const QString& path);

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

    // IPromptPort
    using IPromptPort::Ask;
    PromptAnswer Ask(std::string_view text, PromptButtons buttons, PromptIcon icon) override;
    std::optional<std::string> AskSavePath(std::string_view proposedName) override;
    // ICredentialsPort
    std::optional<CCredentials> PromptForCredentials(std::string_view realm) override;
    // IDocumentSaver: every save, the one from the close question included, goes into the
    // recent-file list.
    bool SaveDocument(CQuotewellDoc& doc, const std::string& path) override;
    void SaveEndOfDayHistory(CQuotewellDoc& doc) override;

private:
    bool SaveDocument(bool bAskPath);
    void OnRecentFile(int nIndex);

    CFramePrompts& m_prompts;
    CDocumentFileSaver m_saver;
    std::unique_ptr<CQuotewellDoc> m_doc;
    CRecentFileList m_recent;
};

}  // namespace tickora
