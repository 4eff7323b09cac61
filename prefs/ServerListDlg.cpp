/*
 * Shows the quote services as checkable, draggable rows and turns the final arrangement back into
 * list order and enabled flags. The constructor only reads the service list; accept is the one
 * place that writes to it, so Cancel leaves it untouched. In between, the state lives in the rows
 * of the list box alone.
 */
#include "prefs/ServerListDlg.h"

#include "controls/CheckDragListBox.h"
#include "platform/Codec.h"
#include "quotes/QuoteServerList.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tickora {

CServerListDlg::CServerListDlg(CQuoteServerList& servers, QWidget* parent)
    : QDialog(parent), m_servers(servers)
{
    setWindowTitle(QStringLiteral("Available Quote Servers"));
    m_list = new CCheckDragListBox;
    for (int i = 0; i < servers.GetCount(); ++i) {
        const CQuoteServer* s = servers.GetServer(i);
        m_list->AddItem(FromAnsi(s->m_strName), s->m_bEnabled ? Qt::Checked : Qt::Unchecked);
    }
    // An empty list has no row 0 to select.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    auto* label = new QLabel(QStringLiteral("&Services (drag to reorder):"));
    label->setBuddy(m_list);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CServerListDlg::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CServerListDlg::reject);
    connect(m_list, &QListWidget::itemChanged, this, [this] { OnCheckChanged(); });
}

void CServerListDlg::OnCheckChanged()
{
    // The loop ends at the first checked row, since one is enough to allow OK.
    bool any = false;
    for (int i = 0; i < m_list->count() && !any; ++i)
        any = m_list->GetCheck(i) == Qt::Checked;
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(any);
}

void CServerListDlg::accept()
{
    // Names are unique in the list, so each row finds its service by its text.
    for (int i = 0; i < m_list->count(); ++i) {
        // The row index cannot be used to find the service, because the user may have dragged rows
        // and earlier passes may have moved services.
        const int nPos = m_servers.FindServerByName(ToAnsi(m_list->item(i)->text()));
        CQuoteServer* s = m_servers.GetServer(nPos);
        // A row whose service is not found is skipped, and the remaining rows are still applied.
        if (!s)
            continue;
        s->m_bEnabled = m_list->GetCheck(i) == Qt::Checked;
        // The row number becomes the position: a service dragged to the top row is given position
        // 0.
        m_servers.SetServerPosition(i, s);
    }
    QDialog::accept();
}

}  // namespace tickora
