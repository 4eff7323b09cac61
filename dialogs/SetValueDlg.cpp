/*
 * Asks for a line of text and, through RunSetValue, applies it to a symbol. The text stays a plain
 * string inside the dialog; its meaning is left to SetSymbolValue, which runs only after OK.
 */
#include "dialogs/SetValueDlg.h"

#include "model/FieldIds.h"
#include "model/QuotewellDoc.h"
#include "model/SymbolValue.h"
#include "platform/Codec.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace tickora {

CSetValueDlg::CSetValueDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set Value"));
    auto* form = new QFormLayout(this);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QStringLiteral("value"));
    form->addRow(QStringLiteral("&Value:"), m_pEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSetValueDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSetValueDlg::reject);
}

int CSetValueDlg::DoModal(const CDialogHost& host)
{
    return host.Run(*this);
}

void CSetValueDlg::showEvent(QShowEvent* event)
{
    // The caller assigns the strings after construction, so they are read at the first show. The
    // flag keeps a later show from replacing what the user has typed.
    if (!m_bInitialised) {
        m_bInitialised = true;
        if (!m_strTitle.empty())
            setWindowTitle(FromAnsi(m_strTitle));
        m_pEdit->setText(FromAnsi(m_strInitial));
        m_pEdit->selectAll();
        m_pEdit->setFocus();
    }
    QDialog::showEvent(event);
}

void CSetValueDlg::accept()
{
    // Set on OK only, and exactly as typed, blanks included.
    m_strValue = ToAnsi(m_pEdit->text());
    QDialog::accept();
}

bool RunSetValue(const CDialogHost& host, CQuotewellDoc& doc, CStockInfo& symbol,
                 const CDisplayFormat& format)
{
    CSetValueDlg dlg(host.pParent);
    dlg.m_strInitial = symbol.GetFieldText(FIELD_PRICE, true, format);
    if (dlg.DoModal(host) != QDialog::Accepted)
        return false;
    // The result is that of SetSymbolValue, so false can follow an OK as well as a Cancel.
    return SetSymbolValue(doc, symbol, dlg.m_strValue);
}

}  // namespace tickora
