// Dial-up over nmcli, against a stand-in nmcli on PATH that records its arguments: the
// arguments are a list (an entry name full of shell text stays one argument), the password
// never appears on the command line and its file is private, states come from the poll.
#include "platform/NetworkManagerDialUp.h"

#include "tests/support/TestWait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace tickora;

namespace {

// The stand-in writes each argument on its own line to calls.log (one call per block), copies
// the password file and its mode, and answers from files the test writes.
constexpr char kScript[] = R"SH(#!/bin/sh
d="$(dirname "$0")"
{ echo "--call"; for a in "$@"; do printf '%s\n' "$a"; done; } >> "$d/calls.log"
prev=""
for a in "$@"; do
  if [ "$prev" = "passwd-file" ]; then cp "$a" "$d/secrets.copy"; stat -c %a "$a" > "$d/secrets.mode"; fi
  prev="$a"
done
case "$*" in
  *"connection show"*) cat "$d/show.txt" 2>/dev/null; exit "$(cat "$d/show.rc" 2>/dev/null || echo 0)";;
  *"connection up"*) exit "$(cat "$d/up.rc" 2>/dev/null || echo 0)";;
esac
exit 0
)SH";

// Puts the script in a new folder for each test. The script finds that folder from its own path,
// so its log and the answer files lie where Read and Write look.
class NetworkManagerDialUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Write("nmcli", kScript);
        QFile::setPermissions(dir.filePath("nmcli"), QFileDevice::ReadOwner |
                                                         QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner);
        oldPath = qgetenv("PATH");
        qputenv("PATH", dir.path().toUtf8() + ":" + oldPath);
    }
    // PATH belongs to the process, so leaving it changed would point later tests at a deleted
    // folder.
    void TearDown() override { qputenv("PATH", oldPath); }
    // Replaces the whole file, and the script reads its answers anew on each run, so a test can
    // change them between two calls. A failed ASSERT leaves this method but not the test.
    void Write(const QString& name, const QByteArray& text)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // A missing file reads as empty, which lets Calls return an empty list when no program was
    // started.
    QByteArray Read(const QString& name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Each "--call" line opens a new list and the lines after it are that call's arguments. Empty
    // arguments are dropped, and one with a line break would show up as two.
    QList<QStringList> Calls() const
    {
        QList<QStringList> calls;
        for (const QByteArray& line : Read("calls.log").split('\n')) {
            if (line == "--call")
                calls.append(QStringList());
            else if (!calls.isEmpty() && !line.isEmpty())
                calls.last().append(QString::fromUtf8(line));
        }
        return calls;
    }
    QTemporaryDir dir;
    QByteArray oldPath;
};

TEST_F(NetworkManagerDialUp, DialPassesArgumentsAsAListAndThePasswordInAPrivateFile)
{
    auto dialup = CreateDialUp();
    ASSERT_TRUE(dialup->IsAvailable());
    std::vector<std::pair<int, int>> events;
    dialup->onStateChange = [&](int state, int error) { events.emplace_back(state, error); };

    // A shell would split this at the semicolon and run both substitutions, which would leave the
    // file "pwned" behind.
    const std::string entry = "My ISP; rm -rf / $(touch pwned) `id`";
    ASSERT_EQ(dialup->Dial(entry, "joe", "s3cret pass"), DIALERR_NONE);
    // The connection counts as held from the start of the dial, before nmcli has ended and the
    // state arrives.
    EXPECT_TRUE(dialup->HoldsConnection());
    ASSERT_TRUE(WaitUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events[0], std::make_pair(int(DIALSTATE_CONNECTED), 0));

    const QList<QStringList> calls = Calls();
    ASSERT_EQ(calls.size(), 1);
    const QStringList& args = calls[0];
    // Guards the indexes below: two leading options, four words up to the entry name, then
    // "passwd-file" and its path, which is args[7].
    ASSERT_GE(args.size(), 8);
    EXPECT_EQ(args.mid(2, 4),
              (QStringList{"connection", "up", "id", QString::fromStdString(entry)}));
    EXPECT_EQ(args[6], "passwd-file");
    EXPECT_FALSE(args.join(' ').contains("s3cret"));
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));
    // The script took the mode and the copy while it ran, as the file itself must be gone by the
    // time the dial is over. Mode 600 lets the owner alone read and write it.
    EXPECT_EQ(Read("secrets.mode").trimmed(), "600");
    EXPECT_TRUE(Read("secrets.copy").contains("gsm.password:s3cret pass\n"));
    EXPECT_FALSE(QFile::exists(args[7])) << "the password file outlives the dial";
}

TEST_F(NetworkManagerDialUp, RefusesLineBreaksAndReportsAFailedDial)
{
    CNetworkManagerDialUp dialup;
    // The file holds one secret to a line, so a line break in the password would add a second
    // setting under another name. The dial is refused before nmcli is started.
    EXPECT_EQ(dialup.Dial("isp", "u", "pass\nvpn.secrets.other:x"), DIALERR_BAD_INPUT);
    EXPECT_TRUE(Calls().isEmpty());

    // Makes "connection up" exit with 4. Dial still returns DIALERR_NONE, because it reports only
    // that the attempt began; the failure comes through onStateChange, and the hold is given up.
    Write("up.rc", "4\n");
    std::vector<std::pair<int, int>> events;
    dialup.onStateChange = [&](int state, int error) { events.emplace_back(state, error); };
    ASSERT_EQ(dialup.Dial("isp", "u", ""), DIALERR_NONE);
    ASSERT_TRUE(WaitUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events[0], std::make_pair(int(DIALSTATE_DISCONNECTED), int(DIALERR_FAILED)));
    EXPECT_FALSE(dialup.HoldsConnection());
    EXPECT_FALSE(Calls()[0].contains("passwd-file")) << "no password, no file";
}

TEST_F(NetworkManagerDialUp, PollReadsStatesOneQueryAtATime)
{
    // Each line is name, type and state. "activating" counts as active but not as connected, an
    // empty state as neither, and all three names are listed as entries whatever their state.
    Write("show.txt", "Wired:802-3-ethernet:activated\nMy\\:ISP:gsm:activating\nOld VPN:vpn:\n");
    CNetworkManagerDialUp dialup;
    dialup.Poll();
    dialup.Poll();  // a second call while the first runs starts nothing
    ASSERT_TRUE(WaitUntil([&] { return !dialup.IsPolling(); }));
    EXPECT_EQ(Calls().size(), 1);
    EXPECT_TRUE(dialup.IsConnected("Wired"));
    EXPECT_TRUE(dialup.IsActive("My:ISP"));
    EXPECT_FALSE(dialup.IsConnected("My:ISP"));
    EXPECT_FALSE(dialup.IsActive("Old VPN"));
    EXPECT_EQ(dialup.Entries(), (std::vector<std::string>{"Wired", "My:ISP", "Old VPN"}));

    // A query that fails takes the availability away, and from then on Dial refuses at once.
    Write("show.rc", "8\n");  // NetworkManager not running
    dialup.Poll();
    ASSERT_TRUE(WaitUntil([&] { return !dialup.IsPolling(); }));
    EXPECT_FALSE(dialup.IsAvailable());
    EXPECT_EQ(dialup.Dial("Wired", "", ""), DIALERR_UNAVAILABLE);
}

TEST_F(NetworkManagerDialUp, HangUpTakesDownOnlyWhatWeDialled)
{
    CNetworkManagerDialUp dialup;
    // With nothing dialled this succeeds without starting nmcli, so a connection the user opened
    // by other means stays up.
    EXPECT_EQ(dialup.HangUp(), DIALERR_NONE);
    Pump(100);
    EXPECT_TRUE(Calls().isEmpty()) << "nothing dialled, nothing hung up";

    bool connected = false;
    dialup.onStateChange = [&](int state, int) { connected = state == DIALSTATE_CONNECTED; };
    ASSERT_EQ(dialup.Dial("isp", "", ""), DIALERR_NONE);
    ASSERT_TRUE(WaitUntil([&] { return connected; }));
    dialup.HangUp();
    // HangUp does not wait for nmcli, so the second call is awaited before its arguments are read.
    ASSERT_TRUE(WaitUntil([&] { return Calls().size() == 2; }));
    EXPECT_EQ(Calls()[1], (QStringList{"connection", "down", "id", "isp"}));
    EXPECT_FALSE(dialup.HoldsConnection());
}

TEST_F(NetworkManagerDialUp, ListsNamesWithIdsAndStartsTheEditorWithAnArgumentList)
{
    // The script prints this file for any "connection show" and does not look at the fields asked
    // for, so here the lines must hold name and UUID instead of name, type and state.
    Write("show.txt", "My\\:ISP:0b7a3c54-1e1f-4d5a-9a55-2f8a1c7d9e01\nWired:5a5b2c3d-0000-4000-"
                      "8000-00000000abcd\n");
    // The editor uses the same script and thus the same log: calls[0] is the list query, calls[1]
    // and calls[2] are the two editor runs.
    Write("nm-connection-editor", kScript);
    QFile::setPermissions(dir.filePath("nm-connection-editor"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    CNetworkManagerDialUp dialup;
    // The -1 marks that no answer has come yet; the wait ends when the callback replaces it.
    int error = -1;
    std::vector<DialUpEntry> entries;
    dialup.ListEntries([&](int e, std::vector<DialUpEntry> list) {
        error = e;
        entries = std::move(list);
    });
    ASSERT_TRUE(WaitUntil([&] { return error != -1; }));
    EXPECT_EQ(error, DIALERR_NONE);
    EXPECT_EQ(entries,
              (std::vector<DialUpEntry>{{"My:ISP", "0b7a3c54-1e1f-4d5a-9a55-2f8a1c7d9e01"},
                                        {"Wired", "5a5b2c3d-0000-4000-8000-00000000abcd"}}));
    EXPECT_EQ(Calls()[0], (QStringList{"-t", "-f", "NAME,UUID", "connection", "show"}));

    ASSERT_TRUE(dialup.CanEditEntries());
    // Passed on, "--help" would be read as an option of the editor. That the log holds three calls
    // at the end shows that neither refused id started anything.
    EXPECT_FALSE(dialup.EditEntry("--help", [] {}))
        << "an id that is no UUID never reaches the editor";
    EXPECT_FALSE(dialup.EditEntry("x; rm -rf /", [] {}));
    bool closed = false;
    ASSERT_TRUE(dialup.EditEntry(entries[0].strId, [&] { closed = true; }));
    ASSERT_TRUE(WaitUntil([&] { return closed; }));
    // Without this reset the next wait would end at once on the value left by the first editor
    // run.
    closed = false;
    ASSERT_TRUE(dialup.CreateEntry([&] { closed = true; }));
    ASSERT_TRUE(WaitUntil([&] { return closed; }));
    const QList<QStringList> calls = Calls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[1], (QStringList{"--edit", "0b7a3c54-1e1f-4d5a-9a55-2f8a1c7d9e01"}));
    EXPECT_EQ(calls[2], (QStringList{"--create"}));

    Write("show.rc", "8\n");
    error = -1;
    dialup.ListEntries([&](int e, std::vector<DialUpEntry>) { error = e; });
    ASSERT_TRUE(WaitUntil([&] { return error != -1; }));
    EXPECT_EQ(error, DIALERR_UNAVAILABLE) << "NetworkManager not running";
}

// An empty folder as the whole PATH hides any installed nmcli. PATH is restored before the checks,
// so the object must have settled on being unavailable when it was created. It is still a real
// object whose methods can be called, which spares callers a null check.
TEST(NetworkManagerAbsent, NullServiceWhenNoNmcli)
{
    const QByteArray oldPath = qgetenv("PATH");
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toUtf8());
    auto dialup = CreateDialUp();
    qputenv("PATH", oldPath);
    EXPECT_FALSE(dialup->IsAvailable());
    EXPECT_EQ(dialup->Dial("isp", "u", "p"), DIALERR_UNAVAILABLE);
    EXPECT_FALSE(dialup->IsConnected("isp"));
}

}  // namespace
