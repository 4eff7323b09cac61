#include "charts/GraphDialogs.h"

#include "charts/GraphPropertySheet.h"
#include "controls/Bubble.h"
#include "controls/DateEdit.h"
#include "platform/Codec.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QMessageBox>

namespace tickora {

namespace {

constexpr const char* kInvalidTime = "Invalid time value entered";

// Start and end day, OK only when the start is not after the end.
class CRangeDialog : public QDialog {
public:
    CRangeDialog(QWidget* parent, Time64 tStart, Time64 tEnd) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Define Range"));
        auto* form = new QFormLayout(this);
        m_start = new CDateEdit(this);
        m_end = new CDateEdit(this);
        m_start->SetTime(tStart);
        m_end->SetTime(tEnd);
        form->addRow(QStringLiteral("Start Date"), m_start);
        form->addRow(QStringLiteral("End Date"), m_end);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &CRangeDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    void accept() override
    {
        if (m_start->GetDayStart() > m_end->GetDayStart()) {
            QMessageBox::warning(this, windowTitle(), QString::fromLatin1(kInvalidTime));
            return;
        }
        QDialog::accept();
    }
    Time64 Start() const { return m_start->GetDayStart(); }
    Time64 End() const { return m_end->GetDayStart(); }

private:
    CDateEdit* m_start;
    CDateEdit* m_end;
};

}  // namespace

CGraphDialogs::CGraphDialogs(QWidget* parent, RunModal runModal)
    : m_parent(parent), m_runModal(std::move(runModal))
{
}

int CGraphDialogs::Run(const std::function<int()>& dialog) const
{
    return m_runModal ? m_runModal(dialog) : dialog();
}

std::optional<int> CGraphDialogs::SelectEntry(const std::string& title,
                                              const std::vector<std::string>& entries,
                                              int nPreselected)
{
    QStringList items;
    for (const std::string& e : entries)
        items << FromAnsi(e);
    bool bOk = false;
    QString chosen;
    Run([&] {
        chosen = QInputDialog::getItem(m_parent, FromAnsi(title), QString(), items, nPreselected,
                                       false, &bOk);
        return bOk ? 1 : 0;
    });
    if (!bOk)
        return std::nullopt;
    const int i = static_cast<int>(items.indexOf(chosen));
    return i >= 0 ? std::optional<int>(i) : std::nullopt;
}

bool CGraphDialogs::DefineRange(Time64& tStart, Time64& tEnd)
{
    CRangeDialog dlg(m_parent, tStart, tEnd);
    if (Run([&] { return dlg.exec(); }) != QDialog::Accepted)
        return false;
    tStart = dlg.Start();
    tEnd = dlg.End();
    return true;
}

void CGraphDialogs::Warn(const std::string& text)
{
    Run([&] {
        return QMessageBox::warning(m_parent, QApplication::applicationDisplayName(), FromAnsi(text));
    });
}

std::optional<std::string> CGraphDialogs::ExportPath(const std::string& initialDirectory,
                                                     const std::string& proposedName)
{
    QString path;
    Run([&] {
        const QString dir = FromAnsi(initialDirectory);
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
        return QMessageBox::question(m_parent, QStringLiteral("Export Graph As"),
                                     QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                         .arg(FromAnsi(path)),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    });
    return answer == QMessageBox::Yes;
}

bool CGraphDialogs::EditGraphProperties(CSettings& settings)
{
    CGraphPropertySheet sheet(settings, m_parent);
    return Run([&] { return sheet.exec(); }) == QDialog::Accepted;
}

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
