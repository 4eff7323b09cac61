/*
 * Collects the format, append flag, symbol selection and path of an export and passes them to
 * RunExport as one request. DoModal first loads settings and proposals into the members; it then
 * either exports at once to the proposed path or shows the dialog, where accept() reads the
 * controls, asks for a path and exports. Both ways end in Export(), which works from the members
 * and not from the controls. The members must therefore be up to date before it is called.
 */
#include "dialogs/ExportDlg.h"

#include "model/ExportChoice.h"
#include "model/Settings.h"
#include "platform/Codec.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tickora {

namespace {

constexpr const char* kExportedText = "Data exported to '%1'";
constexpr const char* kExportFailedText = "Unable to export to '%1'.\n%2";

QString PathText(const std::string& path)
{
    return QString::fromStdString(path);
}

// An empty folder gives the bare name instead of "/name", which would point at the root.
std::string JoinPath(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

CExportDlg::CExportDlg(CExportContext& context) : QDialog(context.host.pParent), m_ctx(context)
{
    setWindowTitle(QStringLiteral("Export To File"));
    auto* layout = new QVBoxLayout(this);

    auto* form = new QFormLayout;
    m_pFormat = new QComboBox(this);
    m_pFormat->setObjectName(QStringLiteral("format"));
    form->addRow(QStringLiteral("&Format:"), m_pFormat);
    layout->addLayout(form);

    auto* settings = new QGroupBox(QStringLiteral("Settings"), this);
    auto* settingsLayout = new QVBoxLayout(settings);
    m_pAppend = new QCheckBox(QStringLiteral("&Append to file"), settings);
    settingsLayout->addWidget(m_pAppend);
    layout->addWidget(settings);

    auto* selection = new QGroupBox(QStringLiteral("Selection"), this);
    auto* selectionLayout = new QVBoxLayout(selection);
    m_pSelection = new QButtonGroup(this);
    const char* const kChoices[] = {"E&ntire document", "C&urrent category", "&Selected symbols"};
    // The index becomes the button id, which accept() stores in the settings through checkedId().
    // Reordering the texts would change what an already stored number selects.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(kChoices[i]), selection);
        m_pSelection->addButton(radio, i);
        selectionLayout->addWidget(radio);
    }
    layout->addWidget(selection);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok =
        buttons->addButton(QStringLiteral("&Export..."), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CExportDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CExportDlg::reject);
}

// Runs from DoModal and not from the constructor, because the proposals are worked out from the
// m_strFolder and m_strFileName that the opener sets in between.
void CExportDlg::OnInitDialog()
{
    const CQuotewellDoc& doc = *m_ctx.pDoc;
    const CSettings& settings = *m_ctx.pSettings;
    for (int i = 0; i < doc.GetExportFormatCount(); ++i)
        m_pFormat->addItem(FromAnsi(doc.GetExportFormat(i)->m_strName));
    m_strFolder =
        ProposeExportFolder(settings.m_strExportPath, m_strFolder, m_ctx.strProgramFolder);
    m_nAppend = settings.m_bExportAppend ? 1 : 0;
    m_nFormat = settings.m_nExportType;
    m_nSelection = settings.m_nExportSymbols;
    m_strFileName = ProposeExportFileName(doc.m_strExportFile, m_strFileName);

    // A stored index can lie outside the current list: with three formats, a stored 5 shows entry
    // 0. An unknown selection id likewise falls back to the entire document.
    m_pFormat->setCurrentIndex(m_nFormat >= 0 && m_nFormat < m_pFormat->count() ? m_nFormat : 0);
    m_pAppend->setChecked(m_nAppend != 0);
    if (QAbstractButton* b = m_pSelection->button(m_nSelection))
        b->setChecked(true);
    else
        m_pSelection->button(EXPORT_ENTIRE_DOCUMENT)->setChecked(true);
}

int CExportDlg::DoModal()
{
    OnInitDialog();
    if (!m_bShowDialog) {
        m_strFullPath = JoinPath(m_strFolder, m_strFileName);
        return Export() ? QDialog::Accepted : QDialog::Rejected;
    }
    return m_ctx.host.Run(*this);
}

// Without a view, the request's selected symbols and view columns stay empty. The result tells
// accept() whether the dialog may close, and DoModal what to return for a direct export.
bool CExportDlg::Export()
{
    CExportRequest request;
    request.strPath = m_strFullPath;
    request.nSelection = m_nSelection;
    request.nFormat = m_nFormat;
    request.bAppend = m_nAppend != 0;
    if (m_ctx.pView) {
        request.selected = m_ctx.pView->GetSelectedSymbols();
        request.viewColumns = m_ctx.pView->GetColumnFieldIds();
    }
    std::string error;
    if (!RunExport(*m_ctx.pDoc, request, &error)) {
        // In a direct export the dialog was never shown, so the message goes over the parent.
        // Passing both texts to one arg() call fills %1 and %2 in a single pass, so a "%2" inside
        // the path is not replaced by the error.
        m_ctx.host.Warn(isVisible() ? this : m_ctx.host.pParent,
                        QString::fromLatin1(kExportFailedText)
                            .arg(PathText(m_strFullPath), QString::fromStdString(error)));
        return false;
    }
    if (m_ctx.setStatusText)
        m_ctx.setStatusText(QString::fromLatin1(kExportedText).arg(PathText(m_strFullPath)));
    return true;
}

QString CExportDlg::AskSavePath(const QString& proposed)
{
    const QString caption = QStringLiteral("Export As");
    const QString filter = QStringLiteral("Text Files (*.txt)");
    if (m_ctx.askSavePath)
        return m_ctx.askSavePath(caption, proposed, filter, QStringLiteral("txt"));
    QFileDialog dlg(this, caption, QString(), filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    // Appending to an existing export is the common case: no overwrite question.
    dlg.setOption(QFileDialog::DontConfirmOverwrite);
    dlg.selectFile(proposed);
    if (m_ctx.host.Run(dlg) != QDialog::Accepted)
        return {};
    // value(0) gives an empty string for an empty list, which accept() treats like Cancel.
    return dlg.selectedFiles().value(0);
}

void CExportDlg::accept()
{
    m_nFormat = m_pFormat->currentIndex();
    m_nAppend = m_pAppend->isChecked() ? 1 : 0;
    m_nSelection = m_pSelection->checkedId();

    const QString chosen = AskSavePath(PathText(JoinPath(m_strFolder, m_strFileName)));
    if (chosen.isEmpty())
        return;  // the Export dialog stays open
    m_strFullPath = chosen.toStdString();

    // These three choices are stored before the export and stay remembered even when it fails. The
    // folder and file name are stored only after success, so a path that could not be written does
    // not become the next proposal.
    CSettings& settings = *m_ctx.pSettings;
    settings.m_nExportType = m_nFormat;
    settings.m_bExportAppend = m_nAppend != 0;
    settings.m_nExportSymbols = m_nSelection;
    if (!Export())
        return;  // the message named the file and the reason; the user may choose again
    settings.m_strExportPath = FolderOfPath(m_strFullPath);
    m_ctx.pDoc->m_strExportFile = NameOfPath(m_strFullPath);
    m_ctx.pDoc->SetModifiedFlag();
    QDialog::accept();
}

bool RunExportDlg(CExportContext& context, bool bShowDialog)
{
    // The dialog keeps a reference to the context and writes through its settings and document
    // pointers, so both pointers must be set.
    CExportDlg dlg(context);
    dlg.m_strFolder = context.pDoc->GetPathName();
    dlg.m_strFileName = context.pDoc->GetTitle();
    dlg.m_bShowDialog = bShowDialog;
    return dlg.DoModal() == QDialog::Accepted;
}

}  // namespace tickora
