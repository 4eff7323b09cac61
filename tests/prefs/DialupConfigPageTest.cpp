// The Dial-Up page against a stand-in nmcli on PATH: the connections it lists, none listed,
// NetworkManager not running, nmcli absent; and the typed password, which reaches the
// credential store and never the settings file.
#include "prefs/DialupConfigPage.h"

#include "platform/NetworkManagerDialUp.h"
#include "prefs/NumberSpin.h"
#include "tests/prefs/PrefsTestFrame.h"
#include "tests/support/TestWait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace prefstest;

namespace {

// Zero-based page index that OpenSheet hands to SetActivePage, so it has to follow the sheet's
// page order: Dial-Up is the seventh page.
constexpr int kDialupPage = 6;

// PATH holds only the test's directory, so the script finds its tools itself.
// Answers "connection show" from show.txt with the exit code in show.rc, and logs every call.
constexpr char kNmcli[] = R"SH(#!/bin/sh
PATH=/usr/bin:/bin
d="$(dirname "$0")"
{ echo "--call"; for a in "$@"; do printf '%s\n' "$a"; done; } >> "$d/calls.log"
case "$*" in
  *"connection show"*) cat "$d/show.txt" 2>/dev/null; echo "nmcli: the error" >&2; exit "$(cat "$d/show.rc" 2>/dev/null || echo 0)";;
esac
exit 0
)SH";

// Members are destroyed in reverse order: dialup goes first, then the frame that held its raw
// pointer, and the temporary directory last. Each test's sheet is a local of the test body, so it
// is gone before any of them.
class DialupConfigPage : public ::testing::Test {
protected:
    // With PATH reduced to the temporary directory, an nmcli of the host can't answer, and a test
    // that installs nothing sees a machine without it. The old value is saved before it is
    // overwritten so that TearDown can put it back for the tests that follow.
    void SetUp() override
    {
        oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8());
    }
    void TearDown() override { qputenv("PATH", oldPath); }
    // The same script serves under any name. Run as nm-connection-editor its arguments hold no
    // "connection show", so it only logs the call and exits with 0. The owner's execute bit is
    // needed, since a plain file on PATH can't be started.
    void Install(const QString& name)
    {
        Write(name, kNmcli);
        QFile::setPermissions(bin.filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner);
    }
    // WriteOnly truncates, so writing show.txt a second time replaces the listing. The text is on
    // disk once the QFile leaves scope. The function returns void because ASSERT_TRUE can only
    // leave such a function; a failure ends Write, not its caller.
    void Write(const QString& name, const QByteArray& text)
    {
        QFile f(bin.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Opens the page and waits for the listing to come in.
    std::unique_ptr<OpenSheet> Open()
    {
        // The fixture keeps ownership and the frame gets a plain pointer, set before the sheet is
        // built over that frame. A second Open in one test replaces the service, so the earlier
        // sheet must be gone by then.
        dialup = CreateDialUp();
        frame.dialup = dialup.get();
        auto s = std::make_unique<OpenSheet>(frame, kDialupPage);
        // The wait ends in either of two ways: the service is found unavailable, or its listing
        // has come in. A timeout is recorded with EXPECT, as ASSERT can't leave a function that
        // returns a value, and the sheet is returned all the same.
        EXPECT_TRUE(WaitUntil([&] {
            return !s->sheet.m_dialup->IsServiceAvailable() || s->sheet.m_dialup->IsListed();
        }));
        return s;
    }

    QTemporaryDir bin;
    QByteArray oldPath;
    TestFrame frame;
    std::unique_ptr<IDialUp> dialup;
};

TEST_F(DialupConfigPage, ListsTheConnectionsAndStoresTheChoice)
{
    Install("nmcli");
    // The C++ literal yields Mobile\:ISP, the escaping nmcli uses for a colon inside a field of
    // its terse output. The line has to be split at the first unescaped colon, which leaves the
    // name "Mobile:ISP" and the UUID behind it.
    Write("show.txt", "Wired:5a5b2c3d-0000-4000-8000-00000000abcd\nMobile\\:ISP:0b7a3c54-1e1f-4d5a-"
                      "9a55-2f8a1c7d9e01\n");
    frame.settings.m_bRasEnabled = true;
    frame.settings.m_strRasConnection = "Mobile:ISP";
    auto s = Open();
    CDialupConfigPage& p = *s->sheet.m_dialup;
    ASSERT_EQ(p.m_entries->count(), 2);
    EXPECT_EQ(p.m_entries->currentText(), "Mobile:ISP") << "the stored connection is chosen";
    EXPECT_TRUE(p.m_entries->isEnabled());
    EXPECT_FALSE(p.m_properties->isEnabled()) << "no connection editor installed";
    p.m_entries->setCurrentIndex(0);
    p.m_close->click();
    // Selecting everything first makes the typed digit replace the shown number instead of being
    // added to it.
    p.m_minutes->Edit()->selectAll();
    QTest::keyClicks(p.m_minutes->Edit(), "0");
    s->Ok();
    EXPECT_FALSE(s->Open());
    EXPECT_EQ(frame.settings.m_strRasConnection, "Wired");
    EXPECT_TRUE(frame.settings.m_bRasClose);
    // Zero is a value of its own here and must arrive as 0, not be taken for an empty field.
    EXPECT_EQ(frame.settings.m_nRasCloseTimeout, 0);
}

TEST_F(DialupConfigPage, UntickingDialGreysTheRestButKeepsItsValues)
{
    Install("nmcli");
    Install("nm-connection-editor");
    Write("show.txt", "Wired:5a5b2c3d-0000-4000-8000-00000000abcd\n");
    frame.settings.m_bRasEnabled = true;
    frame.settings.m_strRasUserName = "joe";
    auto s = Open();
    CDialupConfigPage& p = *s->sheet.m_dialup;
    EXPECT_TRUE(p.m_properties->isEnabled());
    EXPECT_TRUE(p.m_newConnection->isEnabled());
    // The settings start with dialing enabled, so this one click unticks the box.
    p.m_dial->click();
    for (QWidget* w :
         std::initializer_list<QWidget*>{p.m_entries, p.m_properties, p.m_newConnection, p.m_user,
                                         p.m_password, p.m_savePassword, p.m_close, p.m_minutes})
        EXPECT_FALSE(w->isEnabled());
    // OK stores the greyed fields as well: "joe" survives, and the connection, which this test
    // never set, comes from the single listed entry.
    s->Ok();
    EXPECT_FALSE(frame.settings.m_bRasEnabled);
    EXPECT_EQ(frame.settings.m_strRasUserName, "joe");
    EXPECT_EQ(frame.settings.m_strRasConnection, "Wired");
}

// The refill keeps the row number, not the name. B is chosen at row 1; after "0 New" arrives in
// front, row 1 holds A, and A is what the page shows.
TEST_F(DialupConfigPage, NewConnectionRefillsTheListAtTheSamePosition)
{
    Install("nmcli");
    Install("nm-connection-editor");
    Write("show.txt",
          "A:5a5b2c3d-0000-4000-8000-00000000000a\nB:5a5b2c3d-0000-4000-8000-00000000000b\n");
    frame.settings.m_bRasEnabled = true;
    frame.settings.m_strRasConnection = "B";
    auto s = Open();
    CDialupConfigPage& p = *s->sheet.m_dialup;
    ASSERT_EQ(p.m_entries->currentIndex(), 1);
    // The script writes one argument per line, so searching for "--edit\n" matches the end of a
    // whole argument. While no call has created the log yet, open fails and the answer is false,
    // which lets WaitUntil poll it.
    auto logged = [&](const char* call) {
        QFile log(bin.filePath("calls.log"));
        return log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(call);
    };
    p.m_properties->click();
    // The editor runs on its own: its refill comes before the list changes below.
    ASSERT_TRUE(WaitUntil([&] { return logged("--edit\n"); }));
    Pump(100);
    // The editor adds an entry that sorts first.
    Write("show.txt",
          "0 New:5a5b2c3d-0000-4000-8000-000000000000\n"
          "A:5a5b2c3d-0000-4000-8000-00000000000a\nB:5a5b2c3d-0000-4000-8000-00000000000b\n");
    p.m_newConnection->click();
    // Both conditions are needed: the count shows that the list was refilled, the log that the
    // editor was started with --create.
    ASSERT_TRUE(WaitUntil([&] { return p.m_entries->count() == 3 && logged("--create\n"); }));
    EXPECT_EQ(p.m_entries->currentIndex(), 1);
    EXPECT_EQ(p.m_entries->currentText(), "A") << "the same position, which is another entry now";
    QFile log(bin.filePath("calls.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The editor is given the UUID of the entry that was chosen at the click, here B's, and not
    // its name.
    EXPECT_TRUE(text.contains("--call\n--edit\n5a5b2c3d-0000-4000-8000-00000000000b\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("--call\n--create\n")) << text.toStdString();
}

TEST_F(DialupConfigPage, NoneListedRefusesDialWithoutAConnection)
{
    Install("nmcli");
    // An empty listing with exit code 0 is a success without entries, so the page stays usable and
    // the refusal only comes at OK.
    Write("show.txt", "");
    auto s = Open();
    CDialupConfigPage& p = *s->sheet.m_dialup;
    EXPECT_EQ(p.m_entries->count(), 0);
    p.m_dial->click();
    s->Ok();
    EXPECT_TRUE(s->Open());
    // Exactly one message is expected, and the sheet stays open with the setting still off, so the
    // refused OK has stored nothing of the ticked box.
    EXPECT_EQ(frame.messages, std::vector<std::string>{"No Dial-Up Service Selected"});
    EXPECT_FALSE(frame.settings.m_bRasEnabled);
}

TEST_F(DialupConfigPage, AFailedListingIsReported)
{
    Install("nmcli");
    // No show.txt is written, so the script prints nothing but its error text and exits with 2.
    // That counts as a failed listing by a working service: the error reaches the user and the
    // dial box stays enabled. Exit code 8, used in the next test, makes the page inert instead.
    Write("show.rc", "2\n");
    auto s = Open();
    EXPECT_TRUE(s->sheet.m_dialup->m_dial->isEnabled());
    EXPECT_EQ(frame.messages, std::vector<std::string>{
                                  "The network connections could not be listed: nmcli: the error"});
}

TEST_F(DialupConfigPage, WithoutNetworkManagerThePageIsInertAndOnlySwitchesDialingOff)
{
    struct Case {
        const char* why;
        bool installed;
    };
    // The absent case has to run first: the script stays in the directory once installed, so in
    // the reverse order nmcli would be found in both passes.
    for (const Case& c : {Case{"nmcli absent", false}, Case{"NetworkManager not running", true}}) {
        if (c.installed) {
            Install("nmcli");
            Write("show.rc", "8\n");
        }
        // Set anew in each pass, because the OK of the previous pass switched dialing off in the
        // same frame.
        frame.settings.m_bRasEnabled = true;
        frame.settings.m_strRasConnection = "isp";
        frame.settings.m_nRasCloseTimeout = 7;
        auto s = Open();
        CDialupConfigPage& p = *s->sheet.m_dialup;
        for (QWidget* w : std::initializer_list<QWidget*>{p.m_dial, p.m_entries, p.m_properties,
                                                          p.m_newConnection, p.m_user, p.m_password,
                                                          p.m_savePassword, p.m_close, p.m_minutes})
            EXPECT_FALSE(w->isEnabled()) << c.why;
        EXPECT_FALSE(p.m_dial->isChecked()) << c.why;
        // OK on the inert page writes just the dial switch. The connection "isp" and the 7 minutes
        // stay, although the page had no list to offer them from, so they are there again when
        // NetworkManager is.
        s->Ok();
        EXPECT_FALSE(s->Open()) << c.why;
        EXPECT_FALSE(frame.settings.m_bRasEnabled) << c.why;
        EXPECT_EQ(frame.settings.m_strRasConnection, "isp") << c.why;
        EXPECT_EQ(frame.settings.m_nRasCloseTimeout, 7) << c.why;
    }
}

TEST_F(DialupConfigPage, ATypedPasswordGoesToTheCredentialStoreNeverTheSettingsFile)
{
    Install("nmcli");
    Write("show.txt", "Wired:5a5b2c3d-0000-4000-8000-00000000abcd\n");
    auto s = Open();
    CDialupConfigPage& p = *s->sheet.m_dialup;
    // Dialing starts switched off, and the user and password fields take no keys until this box is
    // ticked.
    p.m_dial->click();
    QTest::keyClicks(p.m_user, "joe");
    QTest::keyClicks(p.m_password, "S3cret-Pass");
    p.m_savePassword->click();
    s->Ok();
    frame.SaveSettings();
    const QByteArray file = frame.SettingsFile();
    // An empty or unreadable file would pass the two checks for the missing password without
    // proving anything. The user name looked for below shows in the same way that the dial-up
    // settings did reach the file.
    ASSERT_FALSE(file.isEmpty());
    EXPECT_FALSE(file.contains("S3cret-Pass"));
    EXPECT_FALSE(file.contains(QByteArray("S3cret-Pass").toBase64())) << "not even encoded";
    EXPECT_TRUE(file.contains("ras_username=joe"));
    // A missing key makes at() throw, which fails the test just as a wrong value does.
    EXPECT_EQ(frame.credentials.Secrets().at("ras_password"), "S3cret-Pass");
}

}  // namespace
