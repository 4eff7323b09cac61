// The real program, started offscreen with its own home, settings, portfolio and Server
// Parameters file that send the Yahoo! service to a local test quote server: after a few ticks
// its intraday history files hold the served prices, and it ends cleanly on SIGTERM with its
// settings saved.
#include "model/DocumentFile.h"
#include "model/QuotewellDoc.h"
#include "platform/QtSettingsStore.h"
#include "quotes/ServerParamsCodec.h"
#include "tests/support/TestQuoteServer.h"
#include "tests/support/TestWait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <map>

namespace {

// A Yahoo! quote page for one symbol, as the service sends it.
QByteArray YahooPage(const QByteArray& symbol, const QByteArray& price)
{
    return "<html><head><title>Yahoo! Finance - " + symbol +
           "</title></head>\n<body>\n<table border=0 cellspacing=0>\n"
           "<tr><td colspan=2><strong>" + symbol + " Corp</strong> (NYSE:" + symbol +
           ")</td></tr>\n"
           "<tr><td>Last Trade</td>\n<td>&nbsp;</td>\n<td nowrap>4:01PM &middot; <b>" + price +
           "</b></td></tr>\n"
           "<tr><td>Change</td>\n<td>&nbsp;</td>\n<td>+1 1/8 (+1.07%)</td></tr>\n"
           "<tr><td>Volume</td>\n<td>&nbsp;</td>\n<td>3,456,700</td></tr>\n"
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

TEST(AppEndToEndTest, FetchesOnScheduleWritesHistoryAndExitsCleanly)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path();
    const QString config = root + "/config", data = root + "/data", run = root + "/run";
    const QString appData = data + "/Orvane/Tickora";
    const QString intraday = root + "/intraday";
    for (const QString& d : {config + "/Orvane", appData, run, intraday, root + "/eod"})
        ASSERT_TRUE(QDir().mkpath(d));
    QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner);

    const std::map<QByteArray, QByteArray> served = {
        {"IBM", "104 1/4"}, {"MSFT", "85 1/16"}, {"T", "41 1/2"}};
    const std::map<QByteArray, double> expected = {{"IBM", 104.25}, {"MSFT", 85.0625}, {"T", 41.5}};
    CTestQuoteServer server;
    ASSERT_TRUE(server.Listen());
    server.handler = [&](const CTestQuoteServer::Request& r) {
        const QByteArray target = r.target;
        const QUrlQuery q(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
        const QByteArray symbol = q.queryItemValue("SYMBOLS").toLatin1();
        const auto it = served.find(symbol);
        return CTestQuoteServer::TextReply(
            it == served.end() ? QByteArray("No such ticker symbol") : YahooPage(symbol, it->second));
    };

    // The Server Parameters file in the user's data directory, where the program looks first.
    const std::string params = "[System]\r\nVersion=02218000\r\n\r\n[Yahoo!]\r\nurl=127.0.0.1:" +
                               std::to_string(server.Port()) + "\r\n\r\n";
    {
        QFile f(appData + "/tkr.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string image = ScrambleServerParams(params);
        f.write(image.data(), static_cast<qint64>(image.size()));
    }

    // A portfolio of three symbols.
    const QString stk = root + "/stocks.stk";
    {
        CQuotewellDoc doc;
        for (const char* s : {"IBM", "MSFT", "T"})
            doc.AddSymbol(s);
        std::string error;
        const auto image = WriteStkImage(doc, &error);
        ASSERT_TRUE(image) << error;
        ASSERT_TRUE(WriteFileAtomic(stk.toStdString(), *image, &error)) << error;
    }

    // Settings: not a first run, updates at all times, history on, one symbol per request.
    const QString confFile = config + "/Orvane/Tickora.conf";
    {
        tickora::CQtSettingsStore store(confFile);
        for (const auto& [name, value] :
             std::map<std::string, int>{{"profile_version", 3}, {"autoupdate", 1},
                                        {"update_noweekends", 0}, {"autoexport", 1},
                                        {"save_onexit", 1}, {"multiquote", 0}, {"systray", 0},
                                        {"quote_server", 8}, {"lastver", 1700000000}})
            store.WriteInt(name, value);
        store.WriteString("document_path", stk.toStdString());
        store.WriteString("autoexport_dir_daily", intraday.toStdString());
        store.WriteString("autoexport_dir_endday", (root + "/eod").toStdString());
        ASSERT_TRUE(store.Flush());
    }

    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", root);
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("XDG_DATA_HOME", data);
    env.insert("XDG_RUNTIME_DIR", run);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("DBUS_SESSION_BUS_ADDRESS");  // no keyring: nothing to ask
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(QStringLiteral(TICKORA_EXE), {});
    ASSERT_TRUE(WaitUntil([&] { return proc.state() == QProcess::Running; }, 10000));

    auto historyDone = [&] {
        for (const auto& [sym, price] : expected) {
            const auto prices = Prices(ReadAll(intraday + "/" + QString::fromLatin1(sym) + ".txt"));
            if (prices.empty())
                return false;
        }
        return true;
    };
    const bool done = WaitUntil([&] { return historyDone() || proc.state() != QProcess::Running; },
                                30000);
    const QByteArray output = proc.readAll();
    ASSERT_TRUE(done && proc.state() == QProcess::Running)
        << "no history after 30 s; program output:\n" << output.toStdString();
    for (const auto& [sym, price] : expected) {
        const auto prices = Prices(ReadAll(intraday + "/" + QString::fromLatin1(sym) + ".txt"));
        ASSERT_FALSE(prices.empty()) << sym.toStdString();
        EXPECT_DOUBLE_EQ(prices.front(), price) << sym.toStdString();
    }
    EXPECT_GE(server.Requests().size(), 3);
    for (const auto& r : server.Requests())
        EXPECT_TRUE(r.target.startsWith("/quotes?SYMBOLS=")) << r.target.toStdString();

    proc.terminate();
    ASSERT_TRUE(WaitUntil([&] { return proc.state() == QProcess::NotRunning; }, 15000))
        << "the program did not end on SIGTERM";
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0) << proc.readAll().toStdString();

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
