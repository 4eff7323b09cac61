// The version query, the download and the Software Update Wizard against a version server on
// 127.0.0.1 (the local test server, reached as "version.test" through a fake resolver).
#include "quotes/ServerParams.h"
#include "quotes/ServerParamsCodec.h"
#include "tests/support/FakeHostResolver.h"
#include "tests/support/TestQuoteServer.h"
#include "tests/support/TestWait.h"
#include "wizard/DownloadDlg.h"
#include "wizard/SWUpdateWizard.h"
#include "wizard/VersionInfoDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tickora;

namespace {

using Reply = CTestQuoteServer::Reply;

// Gives each test its own local server, resolver and fetch context. The context's callbacks write
// to the fixture's counters and credentials through this, so dialogs and wizards must not outlive
// the fixture; as locals of the test bodies they don't.
struct Fixture : ::testing::Test {
    CTestQuoteServer server;
    CFakeHostResolver resolver;
    CFetchContext ctx;
    std::string credentials;
    int prompts = 0;
    int activity = 0;

    void SetUp() override
    {
        ASSERT_TRUE(server.Listen());
        // The made-up name leads to the loopback address, so requests for it stay on this machine.
        resolver.names[QStringLiteral("version.test")] = QHostAddress(QHostAddress::LocalHost);
        ctx.resolver = &resolver;
        ctx.noteActivity = [this] { ++activity; };
        ctx.proxyCredentials = [this] { return credentials; };
        // Plays the user who types new credentials: they replace the old ones, and true reports
        // that there is something to retry with. The counter shows how often the user was asked.
        ctx.promptProxyCredentials = [this] {
            ++prompts;
            credentials = "dXNlcjpwdw==";
            return true;
        };
    }
    // The port is known only once SetUp has made the server listen, so the address is put together
    // on each call.
    std::string Host() const { return "version.test:" + std::to_string(server.Port()); }
    std::string Url(const char* path) const { return "http://" + Host() + path; }
    static Reply Text(const QByteArray& body, int status = 200, const QByteArray& reason = "OK")
    {
        return CTestQuoteServer::TextReply(body, status, reason);
    }
    // Ends the dialog that the code under test opened, if it is still open after ms.
    static void CancelLater(QDialog* dlg, int ms)
    {
        // The dialog is the timer's context object, so the call is dropped if the dialog is
        // destroyed first. A DoModal that would otherwise hang ends as Rejected and fails its
        // test.
        QTimer::singleShot(ms, dlg, [dlg] {
            if (dlg->isVisible())
                dlg->reject();
        });
    }
};

}  // namespace

// The dialog has to close by itself once a ReleaseVersion line arrives; Accepted can't come from
// the timer, which rejects. The exact body fixes the order of the form's lines and the query word
// sent when m_bFirstQuery is set.
TEST_F(Fixture, VersionQueryPostsTheFormAndEndsOnAnAnswer)
{
    server.SetDefaultReply(Text("ReleaseVersion:02300000\nReleaseURL: http://dl.test/x\n"));
    CVersionInfoDlg dlg(ctx);
    dlg.m_strServerHost = Host();
    dlg.m_bFirstQuery = true;
    int answered = 0;
    dlg.onAnswered = [&] { ++answered; };
    CancelLater(&dlg, 5000);
    EXPECT_EQ(dlg.DoModal(), QDialog::Accepted);
    EXPECT_EQ(answered, 1);
    ASSERT_EQ(server.Requests().size(), 1);
    const auto& req = server.Requests()[0];
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.target, "/cgi-bin/vdgn.cgi");
    EXPECT_EQ(req.body, "ProductID: TKR\nProductName: Tickora\nQuery: ProductInfoAuto\n");
    EXPECT_GT(activity, 0);
}

TEST_F(Fixture, VersionQueryStaysOpenWithWhatWentWrong)
{
    // An Error line is shown as the server wrote it and a 404 has its own text, while an answer
    // without version lines and a 500 both end at "Idle".
    struct Case {
        Reply reply;
        QString status;
    } cases[] = {
        {Text("Error: the server is busy\n"), "Error: the server is busy"},
        {Text("Not here", 404, "Not Found"), "Verdigon not found on server"},
        {Text("Message: nothing useful\n"), "Idle"},
        {Text("oops", 500, "Internal Server Error"), "Idle"},
    };
    for (const auto& c : cases) {
        server.SetDefaultReply(c.reply);
        CVersionInfoDlg dlg(ctx);
        dlg.m_strServerHost = Host();
        QString seen;
        // The zero timer fires once DoModal runs its event loop, so the wait happens while the
        // dialog is open. If the text never comes, the wait ends after 3 seconds and seen holds
        // whatever stood there, which the failure message then shows.
        QTimer::singleShot(0, &dlg, [&] {
            WaitUntil([&] { return dlg.StatusText() == c.status; }, 3000);
            seen = dlg.StatusText();
            dlg.reject();
        });
        EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
        EXPECT_EQ(seen, c.status);
    }
}

TEST_F(Fixture, AProxyChallengeRetriesWithOneCredentialsLine)
{
    int n = 0;
    server.handler = [&](const CTestQuoteServer::Request&) {
        // The counter is 1 for the first request only, which gets the 407; the repeated request
        // gets a version and lets the dialog end.
        return ++n == 1 ? Text("", 407, "Proxy Authentication Required")
                        : Text("ReleaseVersion: 02218000\n");
    };
    credentials = "b2xkOm9sZA==";  // stale ones go out first, then the new ones, never both
    CVersionInfoDlg dlg(ctx);
    dlg.m_strServerHost = Host();
    CancelLater(&dlg, 5000);
    EXPECT_EQ(dlg.DoModal(), QDialog::Accepted);
    ASSERT_EQ(server.Requests().size(), 2);
    EXPECT_EQ(prompts, 1);
    // Counting in the raw request text catches a second credentials line that a lookup by header
    // name could hide.
    EXPECT_EQ(server.Requests()[0].raw.count("Proxy-Authorization"), 1);
    EXPECT_EQ(server.Requests()[1].raw.count("Proxy-Authorization"), 1);
    EXPECT_EQ(server.Requests()[1].Header("Proxy-Authorization"), "Basic dXNlcjpwdw==");
}

// Goes through four outcomes: an address refused at once, a complete answer, an error status that
// keeps the dialog open, and an answer of unknown length.
TEST_F(Fixture, DownloadEndsOnlyAfterAWholeOkAnswer)
{
    {
        CDownloadDlg dlg(ctx);
        EXPECT_EQ(dlg.DoModal(), QDialog::Rejected) << "no address";
        CDownloadDlg bad(ctx);
        bad.m_strAddress = "file:///etc/passwd";
        EXPECT_EQ(bad.DoModal(), QDialog::Rejected) << "not a web address";
        // Both refusals come before any connection, so the server has seen nothing.
        EXPECT_TRUE(server.Requests().isEmpty());
    }
    // The length is passed in because one measured from the text would stop at the zero byte. The
    // blank line inside the body checks that only the first one is taken as the end of the
    // headers.
    const QByteArray body("line one\r\n\r\nbinary\0tail", 22);
    server.SetDefaultReply(Text(body));
    CDownloadDlg dlg(ctx);
    dlg.m_strAddress = Url("/files/tkr.dat");
    dlg.m_bKeepBody = true;
    CancelLater(&dlg, 5000);
    EXPECT_EQ(dlg.DoModal(), QDialog::Accepted);
    // Compared by length, so bytes after the zero count too.
    EXPECT_EQ(dlg.Client().Body(), std::string_view(body.constData(), body.size()));
    EXPECT_EQ(dlg.windowTitle(), "Downloading requested file...");
    EXPECT_EQ(dlg.ProgressPos(), 100);

    Reply missing = Text("gone", 404, "Not Found");
    server.SetDefaultReply(missing);
    CDownloadDlg notFound(ctx);
    notFound.m_strAddress = Url("/nothing");
    QString seen;
    QTimer::singleShot(0, &notFound, [&] {
        WaitUntil([&] { return notFound.StatusText() == "404 Not Found"; }, 3000);
        seen = notFound.StatusText();
        notFound.reject();
    });
    EXPECT_EQ(notFound.DoModal(), QDialog::Rejected);
    EXPECT_EQ(seen, "404 Not Found") << "the server's answer is said";

    Reply noLength = Text("abcdef");
    // Without a Content-Length the client has no total to compute a percentage from; the download
    // must still end as Accepted when the answer is over.
    noLength.contentLength = false;
    server.SetDefaultReply(noLength);
    CDownloadDlg unknown(ctx);
    unknown.m_strAddress = Url("/stream");
    CancelLater(&unknown, 5000);
    EXPECT_EQ(unknown.DoModal(), QDialog::Accepted);
    EXPECT_EQ(unknown.ProgressPos(), 0) << "without a length the bar does not move";
}

namespace {

struct WizardRun {
    CSWUpdateWizard* wizard;
    std::vector<std::string> opened;
    std::vector<std::pair<std::string, bool>> messages;
};

}  // namespace

// Walks from the server page through the query to the reminder page, taking the second of two
// offered locations, then goes back and forward to show that neither the query nor the browser
// call is repeated.
TEST_F(Fixture, WizardNewerReleaseIsOpenedInTheBrowserOnce)
{
    server.SetDefaultReply(Text("ReleaseVersion: 02300000\nReleaseURL1: http://dl1.test/r\n"
                                "ReleaseURL2: http://dl2.test/r\nMessage: <b>new</b>\n"));
    std::vector<std::string> opened;
    CUpdateWizardContext wctx;
    wctx.fetch = ctx;
    // The release on offer, 02300000, is above this 02218000, which makes it newer. The installed
    // parameters version is the same kind of number without the leading zero.
    wctx.strOwnVersion = "02218000";
    wctx.nInstalledServerParams = 2218000;
    wctx.openUrl = [&](const std::string& a) { opened.push_back(a); };
    CSWUpdateWizard wizard(wctx);
    wizard.m_serverHosts = {Host()};
    wizard.m_serverPaths = {"/cgi-bin/vdgn.cgi"};
    wizard.show();
    EXPECT_TRUE(wizard.Page0()->ServerCombo()->isHidden()) << "one server: no choice";
    // Entering the next page starts the query; the wait below keeps events running until it has an
    // answer.
    wizard.next();
    ASSERT_TRUE(WaitUntil([&] { return wizard.Page1()->Queried(); }));
    EXPECT_TRUE(wizard.Page1()->Results()->text().endsWith("<b>new</b>"));
    // The message comes from the server, so its tags must appear as typed and not be interpreted.
    EXPECT_EQ(wizard.Page1()->Results()->textFormat(), Qt::PlainText);
    // The eight-digit 02300000 is shown to the user as 2.3.
    EXPECT_EQ(wizard.Page1()->Check()->text(), "Download Tickora 2.3 now");
    ASSERT_EQ(wizard.Page1()->Locations()->count(), 2);
    wizard.Page1()->Locations()->setCurrentIndex(1);
    // The test never ticks the download box, so this step relies on it being ticked when a newer
    // release is found.
    wizard.next();
    EXPECT_EQ(opened, std::vector<std::string>{"http://dl2.test/r"});
    wizard.back();
    wizard.next();
    // Leaves time for a wrongly repeated request to reach the server before the count is checked.
    Pump(50);
    EXPECT_EQ(server.Requests().size(), 1) << "Back and Next do not ask again";
    EXPECT_EQ(opened.size(), 1u) << "nor open twice";
    wizard.Page2()->Days()->setValue(30);
    wizard.button(QWizard::FinishButton)->click();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(wizard.m_nReminderDays, 30);
}

// Runs the same update twice, with a damaged and with a good parameters file. The damaged one goes
// first because both runs share a directory: a file left by the good run would spoil the check
// that nothing was installed.
TEST_F(Fixture, WizardInstallsOnlyACheckedNewerServerParametersFile)
{
    QTemporaryDir dir;
    const std::string good = ScrambleServerParams("[System]\nVersion=02219000\n");
    std::string damaged = good;
    // Flipping a single bit is enough: the file must be refused.
    damaged[8] ^= 1;
    for (const std::string& image : {damaged, good}) {
        server.ClearRequests();
        // The release equals the wizard's own version, so only the parameters file, 02219000
        // against the installed 2218000, is left to offer.
        server.SetRoute("/cgi-bin",
                        Text("ReleaseVersion: 02218000\nDatVersion: 02219000\nDatURL: " +
                             QByteArray::fromStdString(Url("/tkr.dat")) + "\n"));
        server.SetRoute("/tkr.dat", Text(QByteArray::fromStdString(image)));
        std::vector<std::pair<std::string, bool>> messages;
        CUpdateWizardContext wctx;
        wctx.fetch = ctx;
        wctx.strOwnVersion = "02218000";
        wctx.nInstalledServerParams = 2218000;
        wctx.strInstallDir = dir.path().toStdString();
        wctx.message = [&](const std::string& t, bool warn) { messages.emplace_back(t, warn); };
        CSWUpdateWizard wizard(wctx);
        wizard.m_serverHosts = {Host()};
        wizard.show();
        wizard.next();
        ASSERT_TRUE(WaitUntil([&] { return wizard.Page1()->Queried(); }));
        EXPECT_FALSE(wizard.Page1()->Check()->isHidden());
        wizard.next();
        // The wizard reports the result through the message callback, so the directory is looked
        // at only after a message has come.
        ASSERT_TRUE(WaitUntil([&] { return !messages.empty(); }));
        const bool ok = image == good;
        // The second value is the warning flag: set for the damaged file, clear for the good one.
        EXPECT_EQ(messages[0].second, !ok) << messages[0].first;
        EXPECT_EQ(std::filesystem::exists(dir.filePath("tkr.dat").toStdString()), ok);
        if (ok) {
            EXPECT_EQ(
                messages[0].first.rfind("The Server Parameters file has been successfully", 0), 0u);
            // Reads the installed file back from disk, where "02219000" has to come out as the
            // number 2219000.
            EXPECT_EQ(ReadServerParamsFile(dir.filePath("tkr.dat").toStdString()).nVersion,
                      2219000);
        }
        wizard.reject();
    }
}

// Lets the first query fail and be cancelled, then goes back and forward with a working answer,
// which must lead to a second request.
TEST_F(Fixture, WizardFailedQueryAsksAgainWhenThePageIsShownAgain)
{
    server.SetDefaultReply(Text("", 500, "Broken"));
    CUpdateWizardContext wctx;
    wctx.fetch = ctx;
    wctx.strOwnVersion = "02218000";
    CSWUpdateWizard wizard(wctx);
    wizard.m_serverHosts = {Host(), "other.test"};
    wizard.show();
    EXPECT_FALSE(wizard.Page0()->ServerCombo()->isHidden()) << "two servers: a choice";
    // The query's dialog runs its own loop: the user's Cancel comes from a timer inside it.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // OpenQuery is tested first because there may be no dialog yet. Waiting for one request
        // and "Idle" makes sure the failed answer was handled before the cancel.
        if (wizard.OpenQuery() && server.Requests().size() == 1 &&
            wizard.OpenQuery()->StatusText() == "Idle")
            wizard.OpenQuery()->reject();
    });
    user.start(10);
    wizard.next();
    ASSERT_TRUE(WaitUntil([&] { return !wizard.Page1()->Results()->text().isEmpty(); }));
    EXPECT_TRUE(wizard.Page1()->Results()->text().startsWith("An error has occurred"));
    EXPECT_TRUE(wizard.Page1()->Check()->isHidden());
    // Must stop before the second try: until its request arrives the count is still 1, and the
    // timer could cancel that dialog too.
    user.stop();
    wizard.back();
    server.SetDefaultReply(Text("ReleaseVersion: 02218000\n"));
    wizard.next();
    ASSERT_TRUE(WaitUntil([&] { return wizard.Page1()->Queried(); }));
    // One request per visit to the page: unlike an answered query, a failed one is not kept.
    EXPECT_EQ(server.Requests().size(), 2);
    EXPECT_TRUE(
        wizard.Page1()->Results()->text().startsWith("This copy of Tickora is up to date."));
    wizard.reject();
}
