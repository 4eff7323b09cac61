/*
 * Asks for a category name and closes with OK only when FindCategory returns 0 for it. m_strName
 * carries the preset in and the result out: AskCategoryName sets it before DoModal, the first show
 * copies it into the edit, and accept() writes the entered name back. After Cancel it still holds
 * the preset, so AskCategoryName looks at the dialog's result before it returns the name.
 */
#include "dialogs/CategoryNameDlg.h"

#include "model/QuotewellDoc.h"
#include "platform/Codec.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace tickora {

namespace {

constexpr const char* kCategoryExistsText = "Category already exists";

}  // namespace

CCategoryNameDlg::CCategoryNameDlg(const CDialogHost& host, const CQuotewellDoc& doc)
    : QDialog(host.pParent), m_host(host), m_doc(doc)
{
    setWindowTitle(QStringLiteral("New Category"));
    auto* form = new QFormLayout(this);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QStringLiteral("name"));
    // Qt applies the limit to setText as well, so a preset of 25 characters would show only its
    // first 20.
    m_pEdit->setMaxLength(kMaxNameLength);
    form->addRow(QStringLiteral("Category &Name:"), m_pEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCategoryNameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCategoryNameDlg::reject);
}

int CCategoryNameDlg::DoModal()
{
    return m_host.Run(*this);
}

void CCategoryNameDlg::showEvent(QShowEvent* event)
{
    // The preset arrives after construction, so it is read on the first show; the flag keeps a
    // later show from overwriting what was typed.
    if (!m_bInitialised) {
        m_bInitialised = true;
        if (!m_strName.empty())
            setWindowTitle(QStringLiteral("Rename Category"));
        m_pEdit->setText(FromAnsi(m_strName));
        m_pEdit->selectAll();
        m_pEdit->setFocus();
    }
    QDialog::showEvent(event);
}

void CCategoryNameDlg::accept()
{
    const std::string name = ToAnsi(m_pEdit->text());
    if (m_doc.FindCategory(name) != 0) {
        m_host.Warn(this, QString::fromLatin1(kCategoryExistsText));
        m_pEdit->setFocus();
        m_pEdit->selectAll();
        return;
    }
    m_strName = name;
    QDialog::accept();
}

std::optional<std::string> AskCategoryName(const CDialogHost& host, const CQuotewellDoc& doc,
                                           const std::string& currentName)
{
    CCategoryNameDlg dlg(host, doc);
    dlg.m_strName = currentName;
    if (dlg.DoModal() != QDialog::Accepted)
        return std::nullopt;
    return dlg.m_strName;
}

}  // namespace tickora
