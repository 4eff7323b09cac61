/*
 * Puts the chart's questions to the user through modal dialogs and turns each outcome into a plain
 * value, with Cancel as nullopt or false. Message boxes, the file dialog and the property sheet go
 * through Run, while the program's own dialogs get the same runner inside a CDialogHost. The tip
 * window at the end forwards to a bubble and tolerates its absence.
 */
#include "charts/GraphDialogs.h"

#include "charts/GraphPropertySheet.h"
#include "controls/Bubble.h"
#include "dialogs/DateRangeDlg.h"
#include "dialogs/SelectDlg.h"
#include "platform/Codec.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace tickora {

CGraphDialogs::CGraphDialogs(QWidget* parent, RunModal runModal, std::function<Time64()> now)
    : m_parent(parent), m_runModal(std::move(runModal)), m_now(std::move(now))
{}

// Returns the runner's result, so callers that compare it with a dialog code rely on the runner
// passing that code through.
int CGraphDialogs::Run(const std::function<int()>& dialog) const
{
    return m_runModal ? m_runModal(dialog) : dialog();
}

std::optional<int> CGraphDialogs::SelectEntry(const std::string& title,
                                              const std::vector<std::string>& entries,
                                              int nPreselected)
{
    CSelectDlg dlg(m_parent);
    dlg.m_strTitle = title;
    dlg.m_strings = entries;
    dlg.m_nIndex = nPreselected;
    // OK with nothing chosen leaves a negative index and counts as Cancel, so callers never
    // receive an index below 0.
    if (dlg.DoModal(Host()) != QDialog::Accepted || dlg.m_nIndex < 0)
        return std::nullopt;
    return dlg.m_nIndex;
}

bool CGraphDialogs::DefineRange(Time64& tStart, Time64& tEnd)
{
    const CDialogHost host = Host();
    // Without a clock the dialog gets 0 as the current time.
    CDateRangeDlg dlg(host, m_now ? m_now() : 0);
    dlg.m_tStart = tStart;
    dlg.m_tEnd = tEnd;
    if (dlg.DoModal() != QDialog::Accepted)
        return false;
    // Written back only after OK; on Cancel the caller's range stays as it was.
    tStart = dlg.m_tStart;
    tEnd = dlg.m_tEnd;
    return true;
}

CDialogHost CGraphDialogs::Host() const
{
    CDialogHost host;
    host.pParent = m_parent;
    host.runModal = m_runModal;
    return host;
}

void CGraphDialogs::Warn(const std::string& text)
{
    Run([&] {
        return QMessageBox::warning(m_parent, QApplication::applicationDisplayName(),
                                    FromAnsi(text));
    });
}

std::optional<std::string> CGraphDialogs::ExportPath(const std::string& initialDirectory,
                                                     const std::string& proposedName)
{
    QString path;
    // The path leaves the lambda by reference; the 0 or 1 returned only satisfies the runner's
    // signature and is ignored.
    Run([&] {
        const QString dir = FromAnsi(initialDirectory);
        // An empty directory must not add the slash: "a.bmp" would become "/a.bmp", a file in the
        // root.
        const QString start = dir.isEmpty() ? FromAnsi(proposedName)
                                            : dir + QLatin1Char('/') + FromAnsi(proposedName);
        // The view asks before replacing a file, once, after the name got its extension.
        path = QFileDialog::getSaveFileName(m_parent, QStringLiteral("Export Graph As"), start,
                                            QStringLiteral("Bitmap Files (*.bmp)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
        return path.isEmpty() ? 0 : 1;
    });
    if (path.isEmpty())
        return std::nullopt;
    return ToAnsi(path);
}

bool CGraphDialogs::ConfirmReplace(const std::string& path)
{
    const int answer = Run([&] {
        // No is the default button, so pressing Enter by reflex does not replace the file.
        return QMessageBox::question(
            m_parent, QStringLiteral("Export Graph As"),
            QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(FromAnsi(path)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    });
    return answer == QMessageBox::Yes;
}

bool CGraphDialogs::EditGraphProperties(CSettings& settings)
{
    CGraphPropertySheet sheet(settings, m_parent);
    return Run([&] { return sheet.exec(); }) == QDialog::Accepted;
}

// The bubble is held by a QPointer, which turns null if the bubble is deleted elsewhere, for
// instance before this object; hence the check before each later use.
CBubbleTipWindow::CBubbleTipWindow(QWidget* owner) : m_bubble(new CBubble(owner))
{
    m_bubble->Create();
    m_bubble->SetAlignment(CBubble::AlignLeft);
}

CBubbleTipWindow::~CBubbleTipWindow()
{
    if (m_bubble)
        m_bubble->DestroyWindow();
}

void CBubbleTipWindow::Show(int x, int y, const QString& text)
{
    if (m_bubble && m_bubble->IsCreated())
        m_bubble->Show(x, y, text);
}

void CBubbleTipWindow::Hide()
{
    if (m_bubble)
        m_bubble->Hide();
}

}  // namespace tickora
