// Opening pages in a browser: which addresses are opened at all, the command a desktop entry
// gives, the answers of the program's own WWW_* service, and, on a private session bus (see
// tools/browser-link-test.sh), the whole route through a browser that answers on the bus, the
// desktop's handler and the registered program.
#include "platform/BrowserLink.h"
#include "model/DdeArgs.h"
#include "platform/DdeLink.h"
#include "platform/DesktopExec.h"
#include "tests/support/TestWait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tickora;

namespace {

using Args = std::vector<std::string>;

// Looks at the first character of the variable only; unset or empty counts as no. The bus tests
// skip themselves on false, so a plain run does not claim service names on the user's session bus.
bool OnPrivateBus()
{
    const char* flag = std::getenv("TICKORA_DBUS_TEST");
    return flag && *flag == '1';
}

// A folder with stand-in programs on PATH and a desktop file for the registered-program step.
struct StandIns {
    QTemporaryDir dir;
    // The old values are taken by member initialisers, which run before the constructor body
    // changes the environment. Moving them into the body after the qputenv calls would save the
    // changed values.
    QByteArray oldPath = qgetenv("PATH");
    QByteArray oldData = qgetenv("XDG_DATA_HOME");

    StandIns()
    {
        QDir().mkpath(dir.filePath("bin"));
        QDir().mkpath(dir.filePath("data/applications"));
        qputenv("PATH", dir.filePath("bin").toUtf8() + ":" + oldPath);
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    }
    // The environment belongs to the whole process, so later tests would otherwise look for
    // programs in a deleted folder. An unset XDG_DATA_HOME reads as empty here, hence an empty
    // value is put back by unsetting it.
    ~StandIns()
    {
        qputenv("PATH", oldPath);
        if (oldData.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldData);
    }
    // A program that writes each of its arguments on a line of `log`.
    void Recorder(const QString& name, const QString& log, const QByteArray& stdoutText = {})
    {
        QFile f(dir.filePath("bin/" + name));
        f.open(QIODevice::WriteOnly);
        // The script writes to a .tmp file and renames it at the end, so the log appears complete.
        // The tests wait for the log to exist and read it at once; writing to it directly could
        // show them half the arguments. A second run replaces the log.
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.toUtf8() +
                ".tmp'\nmv '" + log.toUtf8() + ".tmp' '" + log.toUtf8() + "'\n");
        if (!stdoutText.isEmpty())
            f.write("printf '%s\\n' '" + stdoutText + "'\n");
        f.close();
        // The script can be started from PATH only with the execute right, which a newly written
        // file does not have.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void DesktopFile(const QString& id, const QByteArray& exec)
    {
        QFile f(dir.filePath("data/applications/" + id));
        f.open(QIODevice::WriteOnly);
        // The action group comes first with an Exec line of its own, so a reader that takes the
        // first Exec it meets would start "wrong" and fail the test.
        f.write("[Desktop Action New]\nExec=wrong %u\n[Desktop Entry]\nType=Application\nExec=" +
                exec + "\n");
    }
    // Gives an empty list when the file cannot be opened. Empty lines are dropped because the
    // final line break leaves an empty piece after the split; an empty argument is therefore not
    // seen either.
    static Args Lines(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        Args out;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.isEmpty())
                out.push_back(l.toStdString());
        return out;
    }
};

}  // namespace

TEST(DesktopExec, TheAddressIsAlwaysOneArgument)
{
    // A shell would run $(id) and end the command at the semicolon. The address has to come out
    // unchanged as one element of the list.
    const std::string url = "http://a.test/q?s=$(id);x";
    // No value means that nothing may be started. Where a placeholder is present the command ends
    // there, so --extra is lost; where there is none, as in "tool 100%%", the address is added at
    // the end.
    struct Case {
        const char* exec;
        std::optional<Args> command;
        const char* why;
    } cases[] = {
        {"firefox %u", Args{"firefox", url}, "the placeholder becomes the address"},
        {"/usr/bin/browser --new-window %U --extra", Args{"/usr/bin/browser", "--new-window", url},
         "cut at the placeholder, as the command text was"},
        {"\"/opt/My Browser/run\" -a \"b \\\"c\\\"\" %F",
         Args{"/opt/My Browser/run", "-a", "b \"c\"", url},
         "quoting and escapes of the desktop entry rules"},
        {"viewer --icon %i %c", Args{"viewer", "--icon", url},
         "other field codes dropped, address appended"},
        {"tool 100%%", Args{"tool", "100%", url}, "a literal percent"},
        {"\"unterminated %u", std::nullopt, "a broken entry is not run"},
        {"", std::nullopt, "no command"},
        {"%u", std::nullopt, "a placeholder is no program"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowserCommandFor(c.exec, url), c.command) << c.why;

    // Exec counts only inside [Desktop Entry]: the action's "a" is passed over, and the blanks
    // around '=' and the carriage return are removed.
    EXPECT_EQ(
        DesktopEntryExec("[Desktop Action A]\nExec=a\n[Desktop Entry]\nName=B\nExec = b %u\r\n"),
        "b %u");
    // An Exec line before the first group or in another group gives an empty text, not a command.
    EXPECT_EQ(DesktopEntryExec("Exec=outside\n[Other]\nExec=x"), "");
}

TEST(DdeServer, AnswersAndAcknowledgementsByTopic)
{
    // No connection named "none" was opened, so the object has no bus and the test calls Answer
    // and HandlePoke directly. The function supplies the window number that shows up in the
    // replies below.
    CDDEObject dde(QDBusConnection(QStringLiteral("none")), [] { return std::int64_t{1234567}; });
    EXPECT_TRUE(dde.GetServiceName().startsWith("TKR"));
    EXPECT_EQ(dde.Answer(WWW_Alert, "\"Hello\",1,2"), CreateDdeReply("DW", {0u}));
    EXPECT_EQ(dde.Answer(WWW_BeginProgress, "0x1,\"Loading\""), CreateDdeReply("DW", {1234567u}));
    EXPECT_EQ(dde.Answer(WWW_MakingProgress, "1,\"x\",50"), std::string("\0\0", 2))
        << "never cancel";
    EXPECT_EQ(dde.Answer(WWW_OpenURL, "\"http://x.test\",,0,0,,,"),
              CreateDdeReply("DW", {1234567u}));
    // The reply is a quoted text with one more byte behind it, which is cut off before the text is
    // parsed back into a file name.
    const auto viewer = dde.Answer(WWW_QueryViewer, "\"http://x.test/a.pdf\",\"application/pdf\"");
    ASSERT_TRUE(viewer);
    const std::string file =
        DdeText(ParseDdeItemArgs(viewer->substr(0, viewer->size() - 1), "QCS")[0]);
    EXPECT_NE(file.find("/nstest"), std::string::npos) << file;
    // Clears the file away in case the answer created it, so that repeated runs leave nothing
    // behind.
    QFile::remove(QString::fromStdString(file));
    // The first three are known topics that give no data on a request; -1 and 99 lie outside the
    // topics and must be turned down in the same way.
    for (int topic : {int(WWW_Activate), int(WWW_Exit), int(WWW_ShowFile), -1, 99})
        EXPECT_FALSE(dde.Answer(topic, "")) << "no data for topic " << topic;
    // The item is 100000 quote characters, none of which makes a proper argument. Parsing has to
    // come to an end and still yield a reply.
    EXPECT_FALSE(dde.Answer(WWW_Alert, std::string(100000, '"')) == std::nullopt)
        << "a damaged item is still answered";

    for (int topic : {int(WWW_EndProgress), int(WWW_SetProgressRange), int(WWW_URLEcho),
                      int(WWW_ViewDocFile), int(WWW_WindowChange)})
        EXPECT_EQ(dde.HandlePoke(topic, "1,2,3"), kDdeAck) << DdeTopicName(topic);
    // WWW_Alert is answered as a request above, but as a poke it returns 0 and not the
    // acknowledgement.
    EXPECT_EQ(dde.HandlePoke(WWW_Alert, "x"), 0u) << "an unknown poke is not processed";
}

TEST(BrowserLink, OnlyWebAddressesAreOpened)
{
    // With no DDE object there is no browser to ask on the bus, so an accepted address goes to
    // openWithDesktop. Returning true there ends the route.
    CBrowserLink link(nullptr);
    std::vector<QString> opened;
    std::vector<std::string> errors;
    int activity = 0;
    link.openWithDesktop = [&](const QString& a) {
        opened.push_back(a);
        return true;
    };
    link.onError = [&](const std::string& m) { errors.push_back(m); };
    link.onNetworkActivity = [&] { ++activity; };
    // The list covers local and script schemes, a missing host, a blank before the host, plain
    // shell text, a line break that carries an option, and the empty address.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "http://",
                            "http:// a.test", "sh -c 'rm -rf ~'", "https://a.test/\n--help", ""}) {
        link.OpenUrl(bad);
    }
    EXPECT_TRUE(opened.empty());
    // One message for each of the seven refused addresses; none is dropped silently or reported
    // twice.
    EXPECT_EQ(errors, std::vector<std::string>(7, "Unable to start browser"));
    link.OpenUrl("https://news.test/q?s=IBM");
    EXPECT_EQ(opened, std::vector<QString>{"https://news.test/q?s=IBM"});
    // The 8 is made of the seven refused addresses and the one that was opened, so the activity
    // call does not depend on the outcome.
    EXPECT_EQ(activity, 8) << "every open counts as network activity";
}

TEST(BrowserLink, TheRegisteredProgramGetsTheAddressAsOneArgument)
{
    // Must stand before the link is used, since the programs it starts are looked up on the
    // changed PATH. Being declared first, it is also destroyed last.
    StandIns env;
    const QString log = env.dir.filePath("browser.log");
    env.Recorder("xdg-mime", env.dir.filePath("mime.log"), "fake-browser.desktop");
    env.Recorder("fake-browser", log);
    env.DesktopFile("fake-browser.desktop",
                    env.dir.filePath("bin/fake-browser").toUtf8() + " --new-window %u --ignored");

    CBrowserLink link(nullptr);
    std::vector<std::string> errors;
    link.onError = [&](const std::string& m) { errors.push_back(m); };
    link.openWithDesktop = [](const QString&) { return false; };  // the desktop has no handler
    // Holds a command substitution, a variable, a semicolon and backquotes. Any shell on the way
    // would change or split it, and the comparison with the log would fail.
    const std::string url = "http://a.test/$(touch${IFS}/tmp/owned);`id`";
    link.OpenUrl(url);
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(log); }));
    EXPECT_EQ(StandIns::Lines(log), (Args{"--new-window", url}));
    EXPECT_EQ(StandIns::Lines(env.dir.filePath("mime.log")),
              (Args{"query", "default", "text/html"}));
    EXPECT_TRUE(errors.empty());
}

TEST(BrowserLink, NothingToStartSaysSo)
{
    StandIns env;
    // The name climbs out of the applications folder. It must be refused before it is joined to a
    // path, and the refusal ends in the same message as a failed start.
    env.Recorder("xdg-mime", env.dir.filePath("mime.log"), "../../etc/evil.desktop");
    CBrowserLink link(nullptr);
    std::vector<std::string> errors;
    link.onError = [&](const std::string& m) { errors.push_back(m); };
    link.openWithDesktop = [](const QString&) { return false; };
    link.OpenUrl("http://a.test/");
    ASSERT_TRUE(WaitUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<std::string>{"Unable to start browser"})
        << "a path is no desktop file name";

    // A query program that cannot be started is the other way to fail. The count is checked
    // without waiting, so the error has to be reported before OpenUrl returns.
    link.m_strMimeQueryProgram = QStringLiteral("no-such-query-program");
    link.OpenUrl("http://a.test/");
    EXPECT_EQ(errors.size(), 2u);
}

// ---- on a private session bus only ----

namespace {

// A browser answering the WWW_* calls on its own connection to the bus.
class FakeBrowser : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvane.Tickora.Dde")
public:
    // The window is the number given in each reply; 0 plays a browser without a window. The object
    // is registered before the service name, so a caller that sees the name also finds the object.
    explicit FakeBrowser(std::uint32_t window) : m_window(window)
    {
        m_bus.registerObject(kDdeObjectPath, this, QDBusConnection::ExportScriptableSlots);
        m_registered = m_bus.registerService(DdeBusName(kBrowserDdeService));
    }
    // Frees the name so that a later test can run without a browser. The connection is also closed
    // by name, because connectToBus would otherwise hand the same old connection to the next
    // FakeBrowser.
    ~FakeBrowser() override
    {
        m_bus.unregisterService(DdeBusName(kBrowserDdeService));
        m_bus.unregisterObject(kDdeObjectPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-browser"));
    }
    // A connection of its own makes the calls cross the bus as they would from another program. It
    // is set up by the initialiser, before the constructor body uses it.
    QDBusConnection m_bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-browser"));
    // Stays false when the name could not be taken, for example because another program owns it;
    // the first bus test checks this before it goes on.
    bool m_registered = false;
    std::uint32_t m_window;
    std::vector<std::pair<std::string, std::string>> requests;  // (topic, item)

public slots:
    Q_SCRIPTABLE bool Connect(const QString&) { return true; }
    Q_SCRIPTABLE void Disconnect(const QString&) {}
    // Notes each request in order and gives the same window whatever the topic. The reply is
    // passed with its length because it is binary and may hold zero bytes.
    Q_SCRIPTABLE QByteArray Request(const QString& topic, const QByteArray& item)
    {
        requests.emplace_back(topic.toStdString(), item.toStdString());
        const std::string reply = CreateDdeReply("DW", {m_window});
        return QByteArray(reply.data(), static_cast<qsizetype>(reply.size()));
    }
};

}  // namespace

TEST(BrowserLinkBus, ABrowserOnTheBusIsAskedFirst)
{
    if (!OnPrivateBus())
        GTEST_SKIP() << "needs the private session bus of tools/browser-link-test.sh";
    // Any window other than 0 lets the link go on from the activation to the open request.
    FakeBrowser browser(0x77);
    ASSERT_TRUE(browser.m_registered);
    CDDEObject dde;
    ASSERT_TRUE(dde.IsRegistered());
    CBrowserLink link(&dde);
    int desktop = 0;
    link.openWithDesktop = [&](const QString&) {
        ++desktop;
        return true;
    };
    link.OpenUrl("http://news.test/q?s=\"IBM\"");
    // Two requests are expected in this order: first the activation, then the address. In the
    // second the quotes of the address carry backslashes, since the address is itself a quoted
    // argument.
    ASSERT_TRUE(WaitUntil([&] { return browser.requests.size() == 2; }));
    EXPECT_EQ(browser.requests[0],
              (std::pair<std::string, std::string>{"WWW_Activate", "0xffffffff,0"}));
    EXPECT_EQ(browser.requests[1].first, "WWW_OpenURL");
    EXPECT_EQ(browser.requests[1].second, "\"http://news.test/q?s=\\\"IBM\\\"\",,0xffffffff,0,,," +
                                              dde.GetServiceName().toStdString());
    // Leaves time for a late call to the desktop handler to show up; checking at once could miss
    // it.
    Pump(100);
    EXPECT_EQ(desktop, 0);
    EXPECT_EQ(dde.ConversationCount(), 0u) << "each call's conversation ended";
}

TEST(BrowserLinkBus, NoWindowOrNoBrowserGoesToTheDesktop)
{
    if (!OnPrivateBus())
        GTEST_SKIP() << "needs the private session bus of tools/browser-link-test.sh";
    CDDEObject dde;
    std::vector<QString> desktop;
    {
        // The window 0 stops the route after WWW_Activate, and the address goes to the desktop.
        // The end of this block destroys the browser and frees its bus name, which the second half
        // relies on.
        FakeBrowser browser(0);  // answers, but has no window
        CBrowserLink link(&dde);
        link.openWithDesktop = [&](const QString& a) {
            desktop.push_back(a);
            return true;
        };
        link.OpenUrl("http://a.test/1");
        ASSERT_TRUE(WaitUntil([&] { return desktop.size() == 1; }));
        EXPECT_EQ(browser.requests.size(), 1u) << "no OpenURL without a window";
    }
    // No browser at all: the shell step, here the real desktop handler with a stand-in xdg-open.
    StandIns env;
    const QString log = env.dir.filePath("xdg-open.log");
    env.Recorder("xdg-open", log);
    CBrowserLink link(&dde);
    std::vector<std::string> errors;
    link.onError = [&](const std::string& m) { errors.push_back(m); };
    link.OpenUrl("http://a.test/2?x=1&y=2");
    // An error also ends the wait. The log is then missing, Lines gives an empty list, and the
    // comparison fails at once instead of after a timeout.
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(log) || !errors.empty(); }));
    EXPECT_EQ(StandIns::Lines(log), (Args{"http://a.test/2?x=1&y=2"}));
}

TEST(BrowserLinkBus, TheProgramsServiceAnswersOnlyItsConversations)
{
    if (!OnPrivateBus())
        GTEST_SKIP() << "needs the private session bus of tools/browser-link-test.sh";
    CDDEObject dde(QDBusConnection::sessionBus(), [] { return std::int64_t{4242}; });
    ASSERT_TRUE(dde.IsRegistered());
    // Calls from a second connection reach the service over the bus, as those of another program
    // would.
    QDBusConnection peer =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("peer"));
    // Sends the call without blocking and lets events run until the reply is there. The service
    // lives in this same thread, so a blocking call would keep it from answering until the 5000 ms
    // ran out.
    auto call = [&](const char* method, QVariantList args) {
        QDBusMessage m =
            QDBusMessage::createMethodCall(DdeBusName(dde.GetServiceName()), kDdeObjectPath,
                                           kDdeInterface, QString::fromLatin1(method));
        m.setArguments(args);
        QDBusPendingCall pending = peer.asyncCall(m, 5000);
        WaitUntil([&] { return pending.isFinished(); });
        return pending.reply();
    };
    // The same request succeeds further down once Connect was called, so it is the open
    // conversation that makes the difference.
    EXPECT_EQ(call("Request", {QStringLiteral("WWW_BeginProgress"), QByteArray("1,\"x\"")}).type(),
              QDBusMessage::ErrorMessage)
        << "no conversation, no data";
    EXPECT_TRUE(
        call("Connect", {QStringLiteral("WWW_BeginProgress")}).arguments().value(0).toBool());
    const QDBusMessage reply =
        call("Request", {QStringLiteral("WWW_BeginProgress"), QByteArray("1,\"x\"")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    const QByteArray data = reply.arguments().value(0).toByteArray();
    EXPECT_EQ(DdeNumber(DecodeDdeReply(std::string(data.constData(), data.size()), "DW")[0]),
              4242u);
    call("Connect", {QStringLiteral("WWW_EndProgress")});
    EXPECT_EQ(call("Poke", {QStringLiteral("WWW_EndProgress"), QByteArray("1"), QByteArray()})
                  .arguments()
                  .value(0)
                  .toUInt(),
              kDdeAck);
    // The result of Connect is left unchecked; what counts is that a request on an unknown topic
    // ends in an error and not in empty data.
    call("Connect", {QStringLiteral("WWW_Bogus")});
    EXPECT_EQ(call("Request", {QStringLiteral("WWW_Bogus"), QByteArray()}).type(),
              QDBusMessage::ErrorMessage);
    // Closing the conversation takes the right to ask away again: the topic that answered 4242
    // above now gives an error.
    call("Disconnect", {QStringLiteral("WWW_BeginProgress")});
    EXPECT_EQ(call("Request", {QStringLiteral("WWW_BeginProgress"), QByteArray()}).type(),
              QDBusMessage::ErrorMessage);
    // Qt keeps a named connection for the life of the process unless it is closed by name.
    QDBusConnection::disconnectFromBus(QStringLiteral("peer"));
}

#include "BrowserLinkTest.moc"
