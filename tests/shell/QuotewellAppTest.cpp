// The start-up: which document opens (given, last used, missing, damaged), the start-up
// messages, the switches, the first run, the saved placement into the tray; and the help
// requests' remapping.
#include "shell/QuotewellApp.h"

#include "model/DocumentFile.h"
#include "quotes/ServerParamsCodec.h"
#include "shell/CommandRouter.h"
#include "shell/TrayNotifyIcon.h"
#include "shell/WindowPlacement.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

#include <cstdlib>

using namespace tickora;

namespace {

// Runs whole program start-ups against an in-memory settings store and a temporary folder, then
// checks the window, document and messages that result. SetUp writes a scrambled parameters file
// and a few settings; a test adjusts the store and calls Start, whose hooks record messages,
// prompts, help anchors and opened files in the fixture instead of showing them. The store and
// these records live for the whole test, so several starts in one test add up unless the test
// clears them. The remapping of help requests is a pure function and is checked from a table
// without the fixture.
class QuotewellAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ::setenv("XDG_DATA_HOME", (m_tmp.path() + "/data").toLocal8Bit().constData(), 1);
        // QFile creates a file but not its folder, so the folder has to exist before the open
        // below.
        QDir().mkpath(m_tmp.path() + "/params");
        QFile f(m_tmp.path() + "/params/tkr.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string image = ScrambleServerParams("[System]\r\nVersion=02218000\r\n");
        // The size is passed because the scrambled image may hold zero bytes. The file is flushed
        // and closed when f goes out of scope, before any test calls Start.
        f.write(image.data(), static_cast<qint64>(image.size()));
        // With the values written here a start does not count as the first run.
        // FirstRunOpensQuickStartAndRemembersTheStart empties the store to get the other case.
        store.WriteInt("profile_version", 3);
        // These start-ups use the real quote client with the built-in services; no symbol may
        // ever become due, so that no test can look up or reach an outside host.
        store.WriteInt("autoupdate", 0);
        // The override is static and outlives a test: 0 means no tray, 1 a tray. TearDown puts
        // back -1 so that a forced value does not reach the next test.
        CTrayNotifyIcon::SetAvailableForTesting(0);
    }
    void TearDown() override { CTrayNotifyIcon::SetAvailableForTesting(-1); }

    // Builds an application on the fixture's store and runs its start-up. The hooks capture the
    // fixture, so the result must not outlive it; a local in the test body meets this. With params
    // false the application looks in a folder that is not created.
    std::unique_ptr<CQuotewellApp> Start(std::vector<std::string> args, bool params = true)
    {
        auto app = std::make_unique<CQuotewellApp>(CQuotewellApp::Stores{&store, nullptr});
        // The hooks are set before InitInstance, because messages, help and the tip are raised
        // while it runs.
        app->showInformation = [this](const QString& t) { infos << t; };
        app->showWarning = [this](const QString& t) { warnings << t; };
        app->showHelp = [this](const HelpRequest& r) {
            // The anchor is kept instead of the request, so that tests can compare topic names.
            help.push_back(HelpTopicAnchor(r));
            return viewerStarts;
        };
        app->openFile = [this](const QString& path) {
            opened << path;
            return viewerStarts;
        };
        app->prompt = [this](std::string_view text, PromptButtons) {
            // A string_view need not end in a zero, so its length goes along.
            prompts << QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
            return PromptAnswer::Ok;
        };
        app->showTipOfTheDay = [this] { ++tips; };
        app->serverParamsDirs = {(m_tmp.path() + (params ? "/params" : "/none")).toStdString()};
        // EXPECT is needed here: a failing ASSERT returns without a value, which does not compile
        // in a function that returns one.
        EXPECT_TRUE(app->InitInstance(args));
        return app;
    }

    // Writes a document holding one symbol and returns its path. A damaged one is cut to half its
    // length, so the file exists but its content is incomplete, which is a different case from a
    // missing file.
    std::string WriteStk(const char* name, bool damaged = false)
    {
        const std::string path = (m_tmp.path() + "/" + name).toStdString();
        CQuotewellDoc doc;
        doc.AddSymbol("IBM");
        std::string image = *WriteStkImage(doc);
        if (damaged)
            image.resize(image.size() / 2);
        EXPECT_TRUE(WriteFileAtomic(path, image, nullptr));
        return path;
    }

    QTemporaryDir m_tmp;
    // Shared by all starts of one test; this is how a later start sees what was stored before it.
    CMemorySettingsStore store;
    QStringList infos, warnings, prompts, opened;
    int tips = 0;
    std::vector<std::string> help;
    bool viewerStarts = true;  // whether a browser or viewer can be started
};

}  // namespace

TEST_F(QuotewellAppTest, WhichDocumentOpens)
{
    const std::string good = WriteStk("good.stk");
    // A null info means that the start must give no message.
    struct Case {
        std::vector<std::string> args;
        std::string lastPath;
        std::string title;
        const char* info;
        const char* why;
    } cases[] = {
        {{good}, "", "good.stk", nullptr, "the file given"},
        {{}, good, "good.stk", nullptr, "the last document when none is given"},
        {{"/nowhere/x.stk"},
         good,
         "Untitled",
         "'/nowhere/x.stk' does not exist; Creating new document.",
         "a missing file given: message and a new document, not the last one"},
        {{},
         "/nowhere/old.stk",
         "Untitled",
         "'/nowhere/old.stk' does not exist; Creating new document.",
         "a stale last document"},
        {{"-stop"}, "", "Untitled", nullptr, "only a switch: new document"},
    };
    for (const auto& c : cases) {
        // The messages pile up over the rows; without this the fourth row would also see the third
        // row's message.
        infos.clear();
        // Written for every row, even when empty, so that no path from an earlier row takes part.
        store.WriteString("document_path", c.lastPath);
        auto app = Start(c.args);
        EXPECT_EQ(app->MainFrame()->windowTitle().toStdString(), "Tickora - " + c.title) << c.why;
        if (c.info) {
            // Stops here if there is no message, since infos[0] must not be read from an empty
            // list.
            ASSERT_EQ(infos.size(), 1) << c.why;
            EXPECT_EQ(infos[0], c.info);
        } else {
            EXPECT_TRUE(infos.isEmpty()) << c.why;
        }
        EXPECT_TRUE(app->MainFrame()->isVisible());
    }
}

TEST_F(QuotewellAppTest, ADamagedLastDocumentStillStartsTheProgram)
{
    store.WriteString("document_path", WriteStk("bad.stk", true));
    auto app = Start({});
    ASSERT_NE(app->MainFrame(), nullptr);
    EXPECT_EQ(app->MainFrame()->windowTitle(), "Tickora - Untitled");
    // The file held a symbol, so 0 shows that nothing of the failed read stays in the new
    // document.
    EXPECT_EQ(app->MainFrame()->Document().GetSymbolCount(), 0);
    EXPECT_TRUE(app->MainFrame()->isVisible());
    EXPECT_EQ(prompts.size(), 1) << "the open said why it failed";
}

TEST_F(QuotewellAppTest, Switches)
{
    // The rows show that one or two dashes work alike, that names are case-sensitive (-Offline
    // does nothing), and that -dialup holds even when -lan follows it.
    struct Case {
        std::vector<std::string> args;
        bool stopped;
        bool dialup;
    } cases[] = {
        {{}, false, false},
        {{"-stop"}, true, false},
        {{"--offline"}, true, false},
        {{"-Offline"}, false, false},
        {{"-dialup", "-lan"}, false, true},
        {{"--lan"}, false, false},
    };
    for (const auto& c : cases) {
        store.WriteInt("ras_enabled", 0);
        auto app = Start(c.args);
        CMainFrame* f = app->MainFrame();
        EXPECT_EQ(f->Scheduler().Stopped(), c.stopped) << c.args.size();
        ASSERT_NE(f->Session(), nullptr);
        EXPECT_EQ(f->Session()->IsDialUpEnabled(), c.dialup);
        // Closed before the store is read, so that a value written on closing would be noticed
        // too.
        f->close();
        EXPECT_EQ(store.ReadInt("ras_enabled"), 0) << "a switch holds for its run only";
    }
    // The other direction: dial-up is on in the store and -lan turns it off for the run.
    store.WriteInt("ras_enabled", 1);
    auto app = Start({"-lan"});
    EXPECT_FALSE(app->MainFrame()->Session()->IsDialUpEnabled());
}

TEST_F(QuotewellAppTest, FirstRunOpensQuickStartAndRemembersTheStart)
{
    auto later = Start({});
    EXPECT_TRUE(help.empty());
    later->MainFrame()->close();

    CMemorySettingsStore fresh;
    // Assigned in place, because the applications hold a pointer to this very store. The profile
    // version written by SetUp is gone afterwards.
    store = fresh;
    auto first = Start({});
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0], "HID_HELP_QUICKSTART");
    EXPECT_NE(first->MainFrame()->Settings().m_tLastVer, 0) << "lastver starts at the first start";
    EXPECT_FALSE(first->MainFrame()->Scheduler().Stopped());
}

TEST_F(QuotewellAppTest, MissingServerParametersAreReported)
{
    auto app = Start({}, false);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("An error has occurred while opening one or more required "
                                       "files."));
    auto ok = Start({}, true);
    // Still the one warning of the first start, as the list is not cleared: a start that finds the
    // file adds none.
    EXPECT_EQ(warnings.size(), 1);
}

TEST_F(QuotewellAppTest, SavedMinimisedGoesStraightToTheTray)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A minimised window with a normal rectangle of 400 by 300, placed from the primary screen's
    // corner so that it is not ignored as off-screen.
    CWindowPlacementRecord rec{SW_SHOWMINIMIZED,
                               0,
                               0,
                               0,
                               0,
                               0,
                               screen.left() + 10,
                               screen.top() + 10,
                               screen.left() + 410,
                               screen.top() + 310};
    SavePlacement(store, "Settings", rec);
    // Set before Start, because the start-up itself chooses between the tray and the task bar.
    CTrayNotifyIcon::SetAvailableForTesting(1);
    auto app = Start({});
    EXPECT_FALSE(app->MainFrame()->isVisible());
    app->MainFrame()->Tray()->OnLeftClick();
    EXPECT_TRUE(app->MainFrame()->isVisible());

    // Without a tray it stays an ordinary minimised window.
    CTrayNotifyIcon::SetAvailableForTesting(0);
    auto noTray = Start({});
    // Qt counts a minimised window as visible, so the next check is needed to tell it from an
    // ordinary one.
    EXPECT_TRUE(noTray->MainFrame()->isVisible());
    EXPECT_TRUE(noTray->MainFrame()->isMinimized()) << "minimised on the task bar";
}

TEST(HelpTopicsTest, RemapTable)
{
    // Contexts of commands are 0x10000 plus the command id. Ids 33017 and 33050 both fall back to
    // 33000, which gives 0x180E8, while 33051 keeps its own 0x1811B; 33500 falls back to 33100, or
    // 0x1814C.
    struct Case {
        unsigned context, command;
        unsigned outCommand, outContext;
        const char* anchor;
        const char* why;
    } cases[] = {
        {0x10000 + 33017, HELP_CONTEXT, HELP_CONTEXTPOPUP, 0x180E8, "HID_180E8",
         "a sort column's help is the first sort topic, as a pop-up"},
        {0x10000 + 33050, HELP_CONTEXT, HELP_CONTEXTPOPUP, 0x180E8, "HID_180E8", "last sort id"},
        {0x10000 + 33051, HELP_CONTEXT, HELP_CONTEXTPOPUP, 0x1811B, "HID_1811B", "just past it"},
        {0x10000 + 33100, HELP_CONTEXT, HELP_CONTEXTPOPUP, 0x1814C, "HID_1814C", "a category"},
        {0x10000 + 33500, HELP_CONTEXT, HELP_CONTEXTPOPUP, 0x1814C, "HID_1814C", "last category"},
        {0x18050, HELP_CONTEXT, HELP_CONTEXT, 0x18050, "HID_HELP_TECHSUPPORT",
         "technical support is a full topic"},
        {0x18073, HELP_CONTEXT, HELP_COMMAND, 0x18073, "HID_HELP_QUICKSTART",
         "quick start opens in its own window"},
        {0x20000, HELP_CONTEXT, HELP_CONTEXT, 0x20000, "HID_20000", "not a command's help"},
        {0, HELP_FINDER, HELP_FINDER, 0, "", "the contents"},
    };
    for (const auto& c : cases) {
        const HelpRequest r = RemapHelpRequest(c.context, c.command);
        EXPECT_EQ(r.command, c.outCommand) << c.why;
        EXPECT_EQ(r.context, c.outContext) << c.why;
        EXPECT_EQ(HelpTopicAnchor(r), c.anchor) << c.why;
    }
    EXPECT_EQ(RemapHelpRequest(0x18073, HELP_CONTEXT).macro,
              "JI(\"tkr.hlp>proc\",\"HID_HELP_QUICKSTART\")");
}

TEST_F(QuotewellAppTest, HelpAndReleaseNotesSayWhenNoBrowserStarts)
{
    auto app = Start({});
    for (const bool starts : {true, false}) {
        SCOPED_TRACE(starts ? "a viewer starts" : "nothing can be started");
        // The hooks read this member when they are called, so it can change after the start.
        viewerStarts = starts;
        for (unsigned id : {ID_HELP_FINDER, ID_HELP_QUICKSTART, ID_HELP_RELEASENOTES}) {
            SCOPED_TRACE(FindCommand(id)->name);
            warnings.clear();
            help.clear();
            opened.clear();
            ASSERT_TRUE(app->MainFrame()->Router()->Execute(id));
            // Help topics arrive in one list and the release notes in the other; a sum of 1 means
            // that each command used exactly one route, once.
            EXPECT_EQ(help.size() + static_cast<size_t>(opened.size()), 1u);
            EXPECT_EQ(warnings, starts ? QStringList() : QStringList{"Unable to start browser"});
        }
    }
    // The release notes are plain text a desktop opens, with the notes of this release.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith("/release.txt")) << opened[0].toStdString();
    QFile notes(opened[0]);
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    const QByteArray text = notes.readAll();
    EXPECT_TRUE(text.startsWith("Tickora release notes"));
    EXPECT_TRUE(text.contains("Tray icon with Update All, Clear All Alerts and Exit"));
    EXPECT_FALSE(text.contains("\\par")) << "no markup";
}

TEST_F(QuotewellAppTest, TipOfTheDayAndTheWizardReminderAtStartUp)
{
    store.WriteInt("profile_version", 3);
    {
        auto app = Start({});
        EXPECT_EQ(tips, 1) << "shown unless the user turned it off";
        EXPECT_TRUE(prompts.isEmpty()) << "the wizard asked today: no reminder";
    }
    // The counter runs on over both starts, so it is reset before the second.
    tips = 0;
    // A stored 1 turns the tip off; the first start had no such value and showed it.
    store.WriteInt("StartUp", 1, "Tip");
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    store.WriteInt("lastver", now - 20 * 86400);
    // 20 days have passed and the interval is 15, so the reminder is due.
    store.WriteInt("lastverint", 15);
    {
        auto app = Start({});
        EXPECT_EQ(tips, 0);
        ASSERT_EQ(prompts.size(), 1);
        EXPECT_TRUE(prompts[0].startsWith(
            "It has been 20 days since you last ran the Software Update Wizard."))
            << prompts[0].toStdString();
        EXPECT_FALSE(app->MainFrame()->Scheduler().Stopped())
            << "network work is back after the question";
    }
}
