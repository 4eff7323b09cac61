/*
 * Turns lists handed over by the caller into rows and hands back the row the user chose. The
 * inputs are public members set between construction and DoModal; the first show event reads them,
 * so changing them later has no effect on the rows. From then on each selection change decides
 * whether OK is enabled, and accept writes the results.
 */
#include "dialogs/SelectDlg.h"

#include "platform/Codec.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tickora {

CSelectDlg::CSelectDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select"));
    auto* layout = new QVBoxLayout(this);
    m_pList = new QListWidget(this);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setObjectName(QStringLiteral("list"));
    layout->addWidget(m_pList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSelectDlg::reject);
    connect(m_pList, &QListWidget::itemSelectionChanged, this, &CSelectDlg::UpdateOk);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    resize(260, 220);
}

int CSelectDlg::DoModal(const CDialogHost& host)
{
    return host.Run(*this);
}

void CSelectDlg::showEvent(QShowEvent* event)
{
    // A dialog can be shown more than once; without the flag a second show would append every row
    // again.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CSelectDlg::OnInitDialog()
{
    if (!m_strTitle.empty())
        setWindowTitle(FromAnsi(m_strTitle));
    // QListWidget items show their text as it is; nothing from a symbol is read as markup.
    for (const std::string& name : m_names)
        m_pList->addItem(FromAnsi(name));
    for (const std::string& text : m_strings)
        m_pList->addItem(FromAnsi(text));

    int nSelect = -1;
    // An index past the end selects nothing rather than falling back: with 3 rows, an index of 5
    // gives -1 and OK stays disabled. A preselection text that matches no row ends the same way.
    if (m_nIndex != -1) {
        nSelect = m_nIndex < m_pList->count() ? m_nIndex : -1;
    } else if (!m_strPreselect.empty()) {
        const QString prefix = FromAnsi(m_strPreselect);
        for (int i = 0; i < m_pList->count() && nSelect < 0; ++i)
            if (m_pList->item(i)->text().startsWith(prefix, Qt::CaseInsensitive))
                nSelect = i;
    } else if (m_pList->count() > 0) {
        nSelect = 0;
    }
    if (nSelect >= 0)
        m_pList->setCurrentRow(nSelect);
    else
        m_pList->clearSelection();
    m_pList->setFocus();
    // Called directly because an empty list emits no selection change, which would leave OK
    // enabled.
    UpdateOk();
}

void CSelectDlg::UpdateOk()
{
    m_pOk->setEnabled(!m_pList->selectedItems().isEmpty());
}

void CSelectDlg::accept()
{
    // m_nIndex is input and result in one; Cancel does not pass here, so it then still holds the
    // caller's value.
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty()) {
        m_nIndex = -1;
        m_strResult.clear();
    } else {
        m_nIndex = m_pList->row(selected.front());
        m_strResult = ToAnsi(selected.front()->text());
    }
    QDialog::accept();
}

}  // namespace tickora
