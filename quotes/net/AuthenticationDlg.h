// The one "Authentication Required" prompt for a user name and a password (quote services,
// proxies, the firewall, dial-up, the document guard). Callers hand in and get back the
// credentials text: Base64 of user name, ':' and password, the form Basic authentication sends.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;

namespace tickora {

class CAuthenticationDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAuthenticationDlg(QWidget* parent = nullptr);

    // Set before DoModal; a caller may preset the user name and password instead of the
    // credentials, and read them back after OK.
    std::string m_strUserName;
    std::string m_strPassword;
    std::string m_strCaption;      // empty: "Authentication Required"
    std::string m_strRealm;        // shown in the prompt, always as plain text
    std::string m_strCredentials;  // in: existing credentials (may be empty); out after OK
    bool m_bAllowClearing = false;

    // QDialog::Accepted or QDialog::Rejected.
    int DoModal();

    // The steps of DoModal, public so a test can drive the dialog without a nested loop.
    void OnInitDialog();
    void OnOK();

    QLabel* PromptLabel() const { return m_prompt; }
    QLineEdit* UserEdit() const { return m_user; }
    QLineEdit* PasswordEdit() const { return m_password; }

private:
    QLabel* m_prompt;
    QLineEdit* m_user;
    QLineEdit* m_password;
};

// The main frame's two uses, for its PromptForCredentials and the dial-up start: true only
// after OK with non-empty credentials (which then replace `credentials`), or after OK on the
// dial-up prompt (user and password preset and read back, never stored by the dialog).
bool PromptForCredentialsDialog(QWidget* parent, const std::string& realm, std::string& credentials,
                                const std::string& caption);
bool PromptForDialUpDialog(QWidget* parent, std::string& user, std::string& password);

}  // namespace tickora
