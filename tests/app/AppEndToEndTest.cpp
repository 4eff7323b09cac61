// The real program, started offscreen with its own home, settings, portfolio and Server
// Parameters file that send the Yahoo! service to a local test quote server: after a few ticks
// its intraday history files hold the served prices, and it ends cleanly on SIGTERM with its
// settings saved. A disabled case of the same set-up takes the screenshot in docs/ (run it
// under xvfb-run, see docs/ARCHITECTURE.md).
#include "model/DocumentFile.h"
#include "model/PurchaseLot.h"
#include "model/QuotewellDoc.h"
#include "platform/QtSettingsStore.h"
#include "quotes/ServerParamsCodec.h"
#include "tests/support/TestQuoteServer.h"
#include "tests/support/TestWait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <unistd.h>

using namespace tickora;

namespace {

struct Quote {
    const char* name;
    const char* price;  // as the page shows it
    double value;       // what the program must store
    const char* change;
    const char* volume;
    const char* range;  // the day's low - high
};

// A Yahoo! quote page for one symbol, as the service sends it.
QByteArray YahooPage(const QByteArray& symbol, const Quote& q)
{
    return "<html><head><title>Yahoo! Finance - " + symbol +
           "</title></head>\n<body>\n<table border=0 cellspacing=0>\n"
           "<tr><td colspan=2><strong>" +
           QByteArray(q.name) + "</strong> (NYSE:" + symbol +
           ")</td></tr>\n"
           "<tr><td>Last Trade</td>\n<td>&nbsp;</td>\n<td nowrap>4:01PM &middot; <b>" +
           QByteArray(q.price) +
           "</b></td></tr>\n"
           "<tr><td>Change</td>\n<td>&nbsp;</td>\n<td>" +
           QByteArray(q.change) +
           "</td></tr>\n"
           "<tr><td>Volume</td>\n<td>&nbsp;</td>\n<td>" +
           QByteArray(q.volume) +
           "</td></tr>\n"
           "<tr><td>Day's Range</td>\n<td>&nbsp;</td>\n<td>" +
           QByteArray(q.range) +
           "</td></tr>\n"
           "</table>\n</body></html>\n";
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The price field (third, TAB-separated) of each line of a history file.
std::vector<double> Prices(const QByteArray& text)
{
    std::vector<double> prices;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() >= 3)
            prices.push_back(fields[2].toDouble());
    }
    return prices;
}

}  // namespace

// The program's world in a temporary directory: home, settings, data directory with the Server
// Parameters file, a portfolio, and the local quote server the file points at.
class ProgramRun : public ::testing::Test {
protected:
    const std::map<QByteArray, Quote> served = {
        {"IBM",
         {"International Business Machines", "104 1/4", 104.25, "-1 1/8 (-1.07%)", "3,456,700",
          "103 7/8 - 105 1/2"}},
        {"MSFT",
         {"Microsoft Corp", "85 1/16", 85.0625, "+1 5/16 (+1.57%)", "12,345,600",
          "83 1/2 - 85 3/8"}},
        {"T", {"AT&amp;T Corp", "41 1/2", 41.5, "+0 1/4 (+0.61%)", "2,101,300", "41 1/8 - 41 7/8"}},
        {"KO",
         {"Coca-Cola Co", "67 3/8", 67.375, "-0 5/8 (-0.92%)", "1,870,200", "67 1/4 - 68 1/8"}},
        {"GE",
         {"General Electric Co", "98 7/8", 98.875, "+2 1/16 (+2.13%)", "4,410,900", "96 3/4 - 99"}},
    };

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
        config = root + "/config";
        appData = root + "/data/Orvane/Tickora";
        intraday = root + "/intraday";
        run = root + "/run";
        for (const QString& d : {config + "/Orvane", appData, run, intraday, root + "/eod"})
            ASSERT_TRUE(QDir().mkpath(d));
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
        ASSERT_TRUE(server.Listen());
        server.handler = [this](const CTestQuoteServer::Request& r) {
            const QByteArray target = r.target;
            const QUrlQuery q(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
            const QByteArray symbol = q.queryItemValue("SYMBOLS").toLatin1();
            const auto it = served.find(symbol);
            return CTestQuoteServer::TextReply(it == served.end()
                                                   ? QByteArray("No such ticker symbol")
                                                   : YahooPage(symbol, it->second));
        };
        // The Server Parameters file in the user's data directory, where the program looks
        // first.
        const std::string params =
            "[System]\r\nVersion=02218000\r\n\r\n[Yahoo!]\r\nurl=127.0.0.1:" +
            std::to_string(server.Port()) + "\r\n\r\n";
        QFile f(appData + "/tkr.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string image = ScrambleServerParams(params);
        f.write(image.data(), static_cast<qint64>(image.size()));
    }

    void WriteDocument(const std::vector<const char*>& symbols, bool holdings)
    {
        stk = root + "/stocks.stk";
        CQuotewellDoc doc;
        for (const char* s : symbols) {
            CStockInfo* rec = doc.GetSymbol(doc.AddSymbol(s));
            if (holdings) {
                auto lot = std::make_unique<CPurchaseLot>();
                lot->m_dShares = 100;
                lot->m_dPrice = served.at(s).value * 0.9;
                rec->AddLot(std::move(lot));
            }
        }
        doc.RebuildPortfolio();
        std::string error;
        const auto image = WriteStkImage(doc, &error);
        ASSERT_TRUE(image) << error;
        ASSERT_TRUE(WriteFileAtomic(stk.toStdString(), *image, &error)) << error;
    }

    // Not a first run, updates at all times, history on, one symbol per request; the wizard
    // asked today and no Tip of the Day, so nothing modal waits at start-up.
    void WriteSettings(const std::map<std::string, int>& more = {})
    {
        confFile = config + "/Orvane/Tickora.conf";
        tickora::CQtSettingsStore store(confFile);
        std::map<std::string, int> values{{"profile_version", 3},
                                          {"autoupdate", 1},
                                          {"update_noweekends", 0},
                                          {"autoexport", 1},
                                          {"save_onexit", 1},
                                          {"multiquote", 0},
                                          {"systray", 0},
                                          {"quote_server", 8},
                                          {"lastver", static_cast<int>(std::time(nullptr))}};
        for (const auto& [k, v] : more)
            values[k] = v;
        for (const auto& [name, value] : values)
            store.WriteInt(name, value);
        store.WriteInt("StartUp", 1, "Tip");
        store.WriteString("document_path", stk.toStdString());
        store.WriteString("autoexport_dir_daily", intraday.toStdString());
        store.WriteString("autoexport_dir_endday", (root + "/eod").toStdString());
        ASSERT_TRUE(store.Flush());
    }

    void Start(bool offscreen)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root);
        env.insert("XDG_CONFIG_HOME", config);
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("XDG_RUNTIME_DIR", run);
        if (offscreen)
            env.insert("QT_QPA_PLATFORM", "offscreen");
        else
            env.remove("QT_QPA_PLATFORM");
        env.remove("DBUS_SESSION_BUS_ADDRESS");  // no keyring: nothing to ask
        proc.setProcessEnvironment(env);
        proc.setProcessChannelMode(QProcess::MergedChannels);
        proc.start(QStringLiteral(TICKORA_EXE), {});
        ASSERT_TRUE(WaitUntil([&] { return proc.state() == QProcess::Running; }, 10000));
    }

    std::vector<double> History(const QByteArray& symbol) const
    {
        return Prices(ReadAll(intraday + "/" + QString::fromLatin1(symbol) + ".txt"));
    }

    // Waits until every served symbol of the document has a history line.
    bool WaitForHistory(const std::vector<const char*>& symbols, int timeoutMs)
    {
        return WaitUntil(
                   [&] {
                       if (proc.state() != QProcess::Running)
                           return true;
                       for (const char* s : symbols)
                           if (History(s).empty())
                               return false;
                       return true;
                   },
                   timeoutMs) &&
               proc.state() == QProcess::Running;
    }

    void Stop()
    {
        proc.terminate();
        ASSERT_TRUE(WaitUntil([&] { return proc.state() == QProcess::NotRunning; }, 15000))
            << "the program did not end on SIGTERM";
        EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(proc.exitCode(), 0) << proc.readAll().toStdString();
    }

    QTemporaryDir tmp;
    QString root, config, appData, intraday, run, stk, confFile;
    CTestQuoteServer server;
    QProcess proc;
};

TEST_F(ProgramRun, FetchesOnScheduleWritesHistoryAndExitsCleanly)
{
    const std::vector<const char*> symbols{"IBM", "MSFT", "T"};
    WriteDocument(symbols, false);
    WriteSettings();
    Start(true);
    ASSERT_TRUE(WaitForHistory(symbols, 30000)) << "no history after 30 s; program output:\n"
                                                << proc.readAll().toStdString();
    for (const char* s : symbols) {
        const auto prices = History(s);
        ASSERT_FALSE(prices.empty()) << s;
        EXPECT_DOUBLE_EQ(prices.front(), served.at(s).value) << s;
    }
    EXPECT_GE(server.Requests().size(), 3);
    for (const auto& r : server.Requests())
        EXPECT_TRUE(r.target.startsWith("/quotes?SYMBOLS=")) << r.target.toStdString();

    Stop();

    // Closing saved the settings, the placement and the document (quotes made it modified).
    QSettings saved(confFile, QSettings::IniFormat);
    EXPECT_EQ(saved.value("Settings/profile_version").toInt(), 3);
    EXPECT_EQ(saved.value("Settings/document_path").toString(), stk);
    EXPECT_EQ(saved.value("Settings/autoupdate").toInt(), 1);
    EXPECT_TRUE(saved.contains("Settings/wp.showCmd"));
    CQuotewellDoc reopened;
    std::string image, error;
    ASSERT_TRUE(ReadWholeFile(stk.toStdString(), image, &error)) << error;
    ASSERT_TRUE(ReadStkImage(reopened, image).bOk);
    const int ibm = reopened.FindSymbol("IBM");
    ASSERT_GE(ibm, 0);
    EXPECT_DOUBLE_EQ(reopened.GetSymbol(ibm)->m_dLast, 104.25);
}

// The picture of docs/screenshot.png. Needs a display (xvfb-run) and ImageMagick's import;
// TICKORA_SCREENSHOT names the file to write.
TEST_F(ProgramRun, DISABLED_Screenshot)
{
    const QByteArray out = qgetenv("TICKORA_SCREENSHOT");
    if (out.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "set TICKORA_SCREENSHOT and run under xvfb-run";
    const std::vector<const char*> symbols{"IBM", "MSFT", "T", "KO", "GE"};
    WriteDocument(symbols, true);
    WriteSettings(
        {{"wp.showCmd", 1}, {"wp.left", 0}, {"wp.top", 0}, {"wp.right", 1000}, {"wp.bottom", 460}});
    Start(false);
    ASSERT_TRUE(WaitForHistory(symbols, 30000)) << proc.readAll().toStdString();
    Pump(1500);  // the last rows and the countdown repainted
    const int rc = QProcess::execute("import", {"-window", "root", QString::fromLocal8Bit(out)});
    EXPECT_EQ(rc, 0);
    Stop();
}

// Preferences changed in the running program survive a restart. Needs a display and xdotool,
// which types into the program as a user would; TICKORA_SCREENSHOT, when set, names a picture of
// the restarted window (its countdown follows the new interval):
//   xvfb-run -a -s "-screen 0 1000x600x24" env QT_QPA_PLATFORM=xcb build/tests/app_tests
//   --gtest_also_run_disabled_tests --gtest_filter='*PreferencesSurvive*'
TEST_F(ProgramRun, DISABLED_PreferencesSurviveARestart)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "run under xvfb-run with xdotool installed";
    auto xdo = [](const QStringList& args) { return QProcess::execute("xdotool", args); };
    auto focus = [&](const QString& title) {
        return xdo({"search", "--sync", "--onlyvisible", "--name", title, "windowfocus", "--sync"});
    };
    WriteDocument({"IBM"}, false);
    WriteSettings();
    Start(false);
    ASSERT_EQ(focus("^Tickora - "), 0);
    Pump(500);
    xdo({"key", "--clearmodifiers", "alt+o"});
    Pump(300);
    xdo({"key", "g"});  // "&General Preferences..."
    ASSERT_EQ(focus("^Preferences$"), 0);
    Pump(300);
    xdo({"key", "ctrl+Tab"});  // the Updates page
    Pump(200);
    xdo({"key", "alt+m"});  // "Enable automatic updates during &market hours"
    xdo({"key", "alt+e"});  // "Update current symbols &every"
    xdo({"key", "ctrl+a"});
    xdo({"type", "7"});
    xdo({"key", "shift+Tab"});  // Close:
    xdo({"type", "23:30"});
    xdo({"key", "shift+Tab"});  // Open:
    xdo({"type", "00:05"});
    xdo({"key", "Return"});  // OK
    Pump(500);
    {
        QSettings saved(confFile, QSettings::IniFormat);
        EXPECT_EQ(saved.value("Settings/update_interval").toInt(), 7) << "OK saved at once";
    }
    Stop();

    QSettings saved(confFile, QSettings::IniFormat);
    EXPECT_EQ(saved.value("Settings/update_interval").toInt(), 7);
    EXPECT_EQ(saved.value("Settings/marketopen").toInt(), 0 | (5 << 16));
    EXPECT_EQ(saved.value("Settings/marketclose").toInt(), 23 | (30 << 16));

    Start(false);
    ASSERT_TRUE(WaitForHistory({"IBM"}, 30000)) << proc.readAll().toStdString();
    Pump(1500);
    const QByteArray out = qgetenv("TICKORA_SCREENSHOT");
    if (!out.isEmpty()) {
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out)));
    }
    Stop();
}

// The ticker bar in the real program, under a window manager (tools/wm-test.sh's display, or
// xvfb-run with openbox): docked at the top of the screen, scrolling the quotes of the local
// server. TICKORA_SCREENSHOT names the picture (docs/ticker.png).
TEST_F(ProgramRun, DISABLED_TickerScreenshot)
{
    const QByteArray out = qgetenv("TICKORA_SCREENSHOT");
    if (out.isEmpty() || qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "set TICKORA_SCREENSHOT and run with a display";
    const std::vector<const char*> symbols{"IBM", "MSFT", "T", "KO", "GE"};
    WriteDocument(symbols, true);
    WriteSettings({{"displayticker", 1},
                   {"fractions", 0},
                   {"wp.showCmd", 1},
                   {"wp.left", 0},
                   {"wp.top", 60},
                   {"wp.right", 1000},
                   {"wp.bottom", 460}});
    Start(false);
    ASSERT_TRUE(WaitForHistory(symbols, 30000)) << proc.readAll().toStdString();
    Pump(6000);  // the items have entered the bar
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out)));
    Stop();
}

// What the scrolling costs: the program with 100 quoted symbols and the ticker at its default
// pace, its processor time read from /proc over 60 seconds. Prints the share of one core;
// run with a display as above.
TEST_F(ProgramRun, DISABLED_TickerProcessorTime)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "run with a display";
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i)
        names.push_back("S" + std::to_string(100 + i));
    server.handler = [](const CTestQuoteServer::Request& r) {
        const QUrlQuery q(QString::fromLatin1(r.target.mid(r.target.indexOf('?') + 1)));
        const QByteArray symbol = q.queryItemValue("SYMBOLS").toLatin1();
        return CTestQuoteServer::TextReply(YahooPage(
            symbol, {"Some Company", "25 1/4", 25.25, "+0 1/8 (+0.50%)", "1,000", "25 - 26"}));
    };
    std::vector<const char*> symbols;
    for (const std::string& n : names)
        symbols.push_back(n.c_str());
    stk = root + "/stocks.stk";
    {
        CQuotewellDoc doc;
        for (const char* s : symbols)
            doc.AddSymbol(s);
        std::string error;
        const auto image = WriteStkImage(doc, &error);
        ASSERT_TRUE(image) << error;
        ASSERT_TRUE(WriteFileAtomic(stk.toStdString(), *image, &error)) << error;
    }
    WriteSettings({{"displayticker", 1}, {"autoexport", 0}});
    Start(false);
    // The first quotes are in; the rest keep arriving while the time is measured, as in a
    // real session.
    ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() >= 10; }, 60000))
        << server.Requests().size() << " requests";
    const auto cpuTicks = [&] {
        QFile f(QStringLiteral("/proc/%1/stat").arg(proc.processId()));
        if (!f.open(QIODevice::ReadOnly))
            return -1LL;
        const QByteArray stat = f.readAll();
        // Fields after the command name in parentheses: utime and stime are the 12th and 13th.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1LL;
    };
    const long long before = cpuTicks();
    QElapsedTimer clock;
    clock.start();
    Pump(60000);
    const long long after = cpuTicks();
    const double seconds = clock.elapsed() / 1000.0;
    ASSERT_GE(before, 0);
    const double percent = 100.0 * (after - before) / sysconf(_SC_CLK_TCK) / seconds;
    std::printf("ticker with 100 symbols: %.2f%% of one core over %.1f s (%d requests)\n", percent,
                seconds, static_cast<int>(server.Requests().size()));
    RecordProperty("cpu_percent", QString::number(percent, 'f', 2).toStdString());
    Stop();
}
