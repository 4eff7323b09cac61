// The authentication prompt. The realm comes from a server's challenge, so the label never
// interprets it as rich text.
#include "quotes/net/AuthenticationDlg.h"

#include "model/Base64.h"
#include "platform/Codec.h"
#include "quotes/UpdateStrings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tickora {

namespace {
// Shows a modal prompt for a user name and password and carries the pair as Base64 credentials
// text. The two free functions fill the dialog's public strings, run DoModal and copy results back
// only after OK. OnInitDialog must run before the dialog is shown, because it moves those strings
// into the edits; OnOK moves them back and decides whether the dialog may close.
constexpr int kMaxFieldLength = 40;
}

CAuthenticationDlg::CAuthenticationDlg(QWidget* parent)
    : QDialog(parent),
      m_prompt(new QLabel(this)),
      m_user(new QLineEdit(this)),
      m_password(new QLineEdit(this))
{
    setWindowTitle(tickora::FromAnsi(UpdateString(IDS_AUTHENTICATION_REQUIRED)));
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);
    m_user->setMaxLength(kMaxFieldLength);
    m_password->setMaxLength(kMaxFieldLength);
    m_password->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(tr("User Name:"), m_user);
    form->addRow(tr("Password:"), m_password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK goes through OnOK and not straight to accept, so that an incomplete entry can keep the
    // dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &CAuthenticationDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int CAuthenticationDlg::DoModal()
{
    OnInitDialog();
    return exec();
}

void CAuthenticationDlg::OnInitDialog()
{
    // Existing credentials override a preset user name and password; with none, the presets stay
    // as the caller set them.
    if (!m_strCredentials.empty()) {
        // Only what this dialog can produce needs decoding: two fields of 40 characters.
        const std::string text =
            m_strCredentials.substr(0, 4 * ((2 * kMaxFieldLength + 1 + 2) / 3));
        // The cut falls at 4 * 27 = 108 characters, the Base64 length of 40 + 1 + 40 = 81 bytes.
        // As a multiple of four, it never splits a Base64 group.
        const auto decoded = Base64Decode(text);
        // The first colon separates the fields, so "joe:a:b" gives user "joe" and password "a:b".
        // Text that does not decode and text without a colon both end as npos, and both fields
        // then start blank.
        const std::size_t colon = decoded ? decoded->find(':') : std::string::npos;
        if (colon != std::string::npos) {
            m_strUserName = decoded->substr(0, colon);
            m_strPassword = decoded->substr(colon + 1);
        } else {
            m_strUserName.clear();
            m_strPassword.clear();
        }
    }
    m_prompt->setText(
        tickora::FromAnsi(SubstituteArgs(UpdateString(IDS_ENTER_AUTHENTICATION), {m_strRealm})));
    if (!m_strCaption.empty())
        setWindowTitle(tickora::FromAnsi(m_strCaption));
    m_user->setText(tickora::FromAnsi(m_strUserName));
    m_password->setText(tickora::FromAnsi(m_strPassword));
    raise();
    activateWindow();
}

void CAuthenticationDlg::OnOK()
{
    m_strUserName = tickora::ToAnsi(m_user->text());
    m_strPassword = tickora::ToAnsi(m_password->text());
    if (!m_strUserName.empty() && !m_strPassword.empty()) {
        m_strCredentials = Base64Encode(m_strUserName + ":" + m_strPassword);
        accept();
    } else if (m_strUserName.empty() && m_strPassword.empty() && m_bAllowClearing) {
        // Empty credentials after OK mean the user removed them, which is accepted only if the
        // caller set m_bAllowClearing.
        m_strCredentials.clear();
        accept();
    }
    // Otherwise the dialog stays open: one field alone is no credential.
}

// Clearing stays disallowed here, so OK needs both fields filled. On false, credentials is
// untouched.
bool PromptForCredentialsDialog(QWidget* parent, const std::string& realm, std::string& credentials,
                                const std::string& caption)
{
    CAuthenticationDlg dlg(parent);
    dlg.m_strRealm = realm;
    dlg.m_strCaption = caption;
    if (dlg.DoModal() != QDialog::Accepted || dlg.m_strCredentials.empty())
        return false;
    credentials = dlg.m_strCredentials;
    return true;
}

// The pair is preset in plain form and m_strCredentials is left empty, so OnInitDialog decodes
// nothing over it. After Cancel the caller's strings keep their old values.
bool PromptForDialUpDialog(QWidget* parent, std::string& user, std::string& password)
{
    CAuthenticationDlg dlg(parent);
    const std::string title(UpdateString(IDS_DIALUP_NETWORKING));
    dlg.m_strRealm = title;
    dlg.m_strCaption = title;
    dlg.m_strUserName = user;
    dlg.m_strPassword = password;
    if (dlg.DoModal() != QDialog::Accepted)
        return false;
    user = dlg.m_strUserName;
    password = dlg.m_strPassword;
    return true;
}

}  // namespace tickora
