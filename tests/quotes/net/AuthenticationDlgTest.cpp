// The authentication prompt: credentials in and out in their Base64 form, the OK rules, and a
// realm from a hostile server shown as plain text.
#include "quotes/net/AuthenticationDlg.h"

#include "model/Base64.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tickora;

namespace {

// Decoding splits at the first colon only, so a password may contain colons but a user name may
// not. Text that can't be decoded or has no colon leaves both edits empty rather than half filled.
TEST(AuthenticationDlg, PrefillsFromCredentials)
{
    struct Case {
        std::string credentials, user, password, why;
    } cases[] = {
        {Base64Encode("joe:pa:ss:word"), "joe", "pa:ss:word", "user ends at the first colon"},
        {Base64Encode("nocolon"), "", "", "no colon fills neither"},
        {"***not base64***", "", "", "undecodable fills neither"},
    };
    for (const auto& c : cases) {
        CAuthenticationDlg dlg;
        // Credentials take precedence over the separate user name. Even when they turn out to be
        // unusable, "stale" must not appear in the user edit.
        dlg.m_strUserName = "stale";
        dlg.m_strCredentials = c.credentials;
        dlg.m_strRealm = "quotes";
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.UserEdit()->text().toStdString(), c.user) << c.why;
        EXPECT_EQ(dlg.PasswordEdit()->text().toStdString(), c.password) << c.why;
    }
}

// OK is accepted with both fields filled, or with both empty where clearing is allowed. A refused
// OK must leave the stored credentials as they were.
TEST(AuthenticationDlg, OkNeedsBothFieldsUnlessClearingIsAllowed)
{
    struct Case {
        const char* user;
        const char* password;
        bool allowClearing;
        bool accepted;
        std::string result, why;
    } cases[] = {
        {"u", "p", false, true, Base64Encode("u:p"), "both fields"},
        {"u", "", false, false, "keep", "password missing: stays open"},
        {"", "p", false, false, "keep", "user missing: stays open"},
        {"", "", false, false, "keep", "both empty without clearing"},
        {"", "", true, true, "", "both empty with clearing"},
    };
    for (const auto& c : cases) {
        CAuthenticationDlg dlg;
        dlg.m_strCredentials = "keep";
        dlg.m_bAllowClearing = c.allowClearing;
        dlg.UserEdit()->setText(c.user);
        dlg.PasswordEdit()->setText(c.password);
        dlg.OnOK();
        // A dialog that was never closed also reports Rejected, so this line alone can't tell a
        // refusal from a cancel. The unchanged "keep" below completes the check.
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.why;
        EXPECT_EQ(dlg.m_strCredentials, c.result) << c.why;
    }
}

// Two fields of 40 characters and a colon make 81 bytes. Base64 turns each 3 bytes into 4
// characters, so 27 groups give 108 with no padding.
TEST(AuthenticationDlg, FortyCharacterFieldsGive108Characters)
{
    CAuthenticationDlg dlg;
    dlg.OnInitDialog();
    dlg.UserEdit()->setText(QString(50, 'u'));  // the edits keep at most 40
    dlg.PasswordEdit()->setText(QString(50, 'p'));
    dlg.OnOK();
    EXPECT_EQ(dlg.m_strCredentials.size(), 108u);
    EXPECT_EQ(dlg.PasswordEdit()->echoMode(), QLineEdit::Password);
}

// The realm comes from the server, and a label that guesses its format would render the tags and
// might load the image. The fixed plain text format shows them literally.
TEST(AuthenticationDlg, RealmAndCaptionAreShownAsGiven)
{
    CAuthenticationDlg dlg;
    dlg.m_strRealm = "<b>evil</b><img src=x>";
    dlg.m_strCaption = "Proxy server";
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.PromptLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(dlg.PromptLabel()->text(),
              QString("Enter authentication for <b>evil</b><img src=x>:"));
    EXPECT_EQ(dlg.windowTitle(), QString("Proxy server"));

    // Without a caption the dialog falls back to its standard title.
    CAuthenticationDlg plain;
    plain.OnInitDialog();
    EXPECT_EQ(plain.windowTitle(), QString("Authentication Required"));
}

}  // namespace

namespace {

// The modal helpers, answered from inside their own event loop.
TEST(AuthenticationPrompt, ReturnsCredentialsOnlyAfterOk)
{
    std::string credentials = "old";
    // The timer is set before the call because the prompt blocks in its own event loop. The lambda
    // runs inside that loop, finds the open dialog and answers it as a user would.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CAuthenticationDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->UserEdit()->setText("u");
        dlg->PasswordEdit()->setText("p");
        dlg->OnOK();
    });
    EXPECT_TRUE(PromptForCredentialsDialog(nullptr, "realm", credentials, "Proxy server"));
    EXPECT_EQ(credentials, Base64Encode("u:p"));

    // Closing the window counts as cancel. The credentials from the first prompt must survive it,
    // and the false return tells the caller not to use them as a new answer.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_FALSE(PromptForCredentialsDialog(nullptr, "realm", credentials, ""));
    EXPECT_EQ(credentials, Base64Encode("u:p")) << "cancel leaves the credentials";

    // The dial-up form shares the dialog but works with plain text: the user name is filled in
    // beforehand, and the password comes back as typed and not in Base64.
    std::string user = "joe", password;
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CAuthenticationDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QString("Dial-Up Networking"));
        EXPECT_EQ(dlg->UserEdit()->text(), QString("joe"));
        dlg->PasswordEdit()->setText("pw");
        dlg->OnOK();
    });
    EXPECT_TRUE(PromptForDialUpDialog(nullptr, user, password));
    EXPECT_EQ(password, "pw");
}

}  // namespace
