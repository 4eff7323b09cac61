// "Export To File": the export format, append or replace, which symbols, and the file. The
// choices are remembered in the settings ("export_type", "export_append", "export_symbols",
// "export_path") and the file name in the document. Success is reported in the status bar
// only when every byte was written; a failed write says so with the path and the reason and
// leaves the dialog open.
#pragma once

#include "dialogs/DialogHost.h"
#include "model/QuotewellDoc.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;

namespace tickora {

struct CSettings;

// What the export needs of the symbol list it was opened from.
class IExportView {
public:
    virtual ~IExportView() = default;
    // The symbols of the selected rows, in list order.
    virtual SymbolList GetSelectedSymbols() const = 0;
    // The shown columns' field ids in their shown order.
    virtual std::vector<std::uint32_t> GetColumnFieldIds() const = 0;
};

struct CExportContext {
    CDialogHost host;
    CQuotewellDoc* pDoc = nullptr;
    CSettings* pSettings = nullptr;
    const IExportView* pView = nullptr;  // null: no selection, the formats' own columns
    std::string strProgramFolder;
    std::function<void(const QString& text)> setStatusText;
    // The Save As prompt: the chosen path, empty after Cancel. Empty: a file dialog.
    std::function<QString(const QString& caption, const QString& proposedPath,
                          const QString& filter, const QString& defaultSuffix)>
        askSavePath;
};

class CExportDlg : public QDialog {
    Q_OBJECT
public:
    explicit CExportDlg(CExportContext& context);

    // Preset by the opener: the document's path and title.
    std::string m_strFolder;
    std::string m_strFileName;
    int m_nAppend = 0;
    int m_nFormat = -1;
    int m_nSelection = -1;
    std::string m_strFullPath;
    bool m_bShowDialog = true;  // false: export at once to the proposed file

    int DoModal();

    QComboBox* GetFormatCombo() const { return m_pFormat; }
    QCheckBox* GetAppendBox() const { return m_pAppend; }
    QButtonGroup* GetSelectionGroup() const { return m_pSelection; }

    void accept() override;

private:
    void OnInitDialog();
    bool Export();
    QString AskSavePath(const QString& proposed);

    CExportContext& m_ctx;
    QComboBox* m_pFormat = nullptr;
    QCheckBox* m_pAppend = nullptr;
    QButtonGroup* m_pSelection = nullptr;
};

// The Export and Export Category commands: the dialog for the document, or with bShowDialog
// false an immediate export to the proposed file. true when the file was written.
bool RunExportDlg(CExportContext& context, bool bShowDialog = true);

}  // namespace tickora
