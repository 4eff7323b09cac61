/*
 * Lets the user type a text and hands it back through findNext, or reports closedWithoutFind when
 * the dialog ends without a search. The two outcomes exclude each other: m_bDone is set by
 * whichever comes first, and reject() stays silent once it is set.
 */
#include "views/SymbolFindDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tickora {

CSymbolFindDlg::CSymbolFindDlg(const QString& text, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    m_pEdit = new QLineEdit(text, this);
    m_pFind = new QPushButton(QStringLiteral("&Find Next"), this);
    m_pFind->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Fi&nd what:"), this));
    row->addWidget(m_pEdit, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_pFind);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addLayout(buttons);
    auto enable = [this] { m_pFind->setEnabled(!m_pEdit->text().isEmpty()); };
    enable();
    connect(m_pEdit, &QLineEdit::textChanged, this, enable);
    connect(m_pFind, &QPushButton::clicked, this, [this] {
        if (m_pEdit->text().isEmpty())
            return;
        // Set before close(), because closing a visible QDialog runs reject(), which would
        // otherwise emit closedWithoutFind too.
        m_bDone = true;
        const QString t = m_pEdit->text();
        // WA_DeleteOnClose deletes through deleteLater(), so the dialog still exists for the emit
        // below.
        close();
        emit findNext(t);
    });
    connect(cancel, &QPushButton::clicked, this, &CSymbolFindDlg::reject);
    m_pEdit->selectAll();
}

void CSymbolFindDlg::reject()
{
    if (!m_bDone) {
        m_bDone = true;
        emit closedWithoutFind();
    }
    QDialog::reject();
}

}  // namespace tickora
