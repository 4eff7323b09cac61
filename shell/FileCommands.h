// The File menu's commands that work on the document's contents rather than its file: Import
// (a list of symbols, or MetaStock history lines merged into the end-of-day files) and Set
// Password (the user name and password that guard opening the document). New, Open, Save and
// the recent files are the document controller's.
#pragma once

#include "platform/CmdTarget.h"

#include <QString>

namespace tickora {

class CMainFrame;

class CFileCommands final : public ICmdTarget {
public:
    // The two filters of the Import dialog, in their order.
    enum class ImportKind {
        Symbols,
        MetaStockHistory
    };

    explicit CFileCommands(CMainFrame& frame);

    // The Import dialog, then ImportFile with the chosen filter's kind.
    void OnFileImport();
    // Imports the file; a file that cannot be read, or that holds no line to import, is
    // reported and changes nothing. false then.
    bool ImportFile(const QString& path, ImportKind kind);

    // The authentication dialog with clearing allowed; OK replaces the document's credentials
    // (with a warning when that removed them) and marks the document modified.
    void OnFileSetPassword();

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

private:
    void Tell(const QString& text);

    CMainFrame& m_frame;
};

}  // namespace tickora
