// The QSettings store: values survive a reopen of the file exactly, wrongly typed or damaged
// values read as absent, and the whole settings table round-trips through a real file.
#include "platform/QtSettingsStore.h"

#include "model/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tickora {
namespace {

// Checks the settings store against a real file in a temporary directory that belongs to one test.
// Round-trip tests write through one store, flush it, let it go out of scope and read with a
// second store on the same path, so the values must have come from the file. WriteFile plants text
// as a person might edit it, and ReadFile returns the raw bytes for checks that bypass the store.
// The last test lets the store choose its own path instead.
class QtSettingsStoreTest : public ::testing::Test {
protected:
    QString Path() const { return m_dir.filePath(QStringLiteral("Tickora.conf")); }
    void WriteFile(const QByteArray& text)
    {
        QFile f(Path());
        // A failed ASSERT here returns from this helper only; the test that called it runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QByteArray ReadFile() const
    {
        // A file that cannot be opened reads as empty, so a contains check on it fails instead of
        // passing by accident.
        QFile f(Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(QtSettingsStoreTest, ValuesSurviveAReopenExactly)
{
    const std::vector<std::string> texts = {
        "",
        "plain",
        "a, b,c",         // QSettings would split an unquoted comma list
        "  padded  ",     // leading and trailing blanks
        "@ByteArray(x)",  // QSettings' own escape prefix
        "C:\\Quotes\\intraday",
        "caf\xE9 \x80 \x9D",  // Windows-1252, including an unassigned byte
        "line\nbreak=equals;semi",
    };
    // Zero bytes at both ends, a line break and bytes above 0x7F: a path that treated the block as
    // text could cut it short or convert it.
    const std::vector<std::uint8_t> block = {0, 1, 0xFF, '\n', 0x80, 0};
    {
        CQtSettingsStore store(Path());
        for (std::size_t i = 0; i < texts.size(); ++i)
            store.WriteString("text" + std::to_string(i), texts[i]);
        // 2 to the power 40 is 1099511627776, which a 32-bit integer cannot hold.
        store.WriteInt("big", std::int64_t{1} << 40);
        store.WriteInt("negative", -1);
        store.WriteBinary("ticker_bar", block);
        store.WriteInt("state", 7, "Toolbars3");
        ASSERT_TRUE(store.Flush());
    }
    CQtSettingsStore store(Path());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(store.ReadString("text" + std::to_string(i)), texts[i]) << i;
    EXPECT_EQ(store.ReadInt("big"), std::int64_t{1} << 40);
    EXPECT_EQ(store.ReadInt("negative"), -1);
    EXPECT_EQ(store.ReadBinary("ticker_bar"), block);
    EXPECT_EQ(store.ReadInt("state", "Toolbars3"), 7);
    EXPECT_EQ(store.ReadInt("state"), std::nullopt) << "sections are separate";
    EXPECT_TRUE(ReadFile().contains("[Settings]"));
}

TEST_F(QtSettingsStoreTest, HandEditedAndDamagedValues)
{
    WriteFile("[Settings]\n"
              "precision=abc\n"
              "update_interval= 20 \n"
              "proxy_port=1,5\n"
              "proxy_host=a,b\n"
              "ticker_bar=@ByteArray(xyz)\n");
    // QSettings splits an unquoted comma value into a list. ReadInt gives nothing for 1,5, while
    // ReadString puts a,b together again, and the blanks around 20 do no harm to the number.
    CQtSettingsStore store(Path());
    EXPECT_EQ(store.ReadInt("precision"), std::nullopt) << "not a number: absent";
    EXPECT_EQ(store.ReadInt("update_interval"), 20);
    EXPECT_EQ(store.ReadInt("proxy_port"), std::nullopt) << "never read with a comma decimal";
    EXPECT_EQ(store.ReadString("proxy_host"), "a,b");
    EXPECT_EQ(store.ReadString("ticker_bar"), std::nullopt) << "a binary block is not a text";
    EXPECT_EQ(store.ReadBinary("proxy_host"), std::nullopt);
    EXPECT_EQ(store.ReadString("missing"), std::nullopt);

    store.Remove("proxy_host");
    store.Remove("missing");
    EXPECT_EQ(store.ReadString("proxy_host"), std::nullopt);
}

TEST_F(QtSettingsStoreTest, EveryTableValueRoundTripsThroughTheFile)
{
    CSettings changed;
    changed.m_strDocumentPath = "/home/user/My Portfolio, 2024.stk";
    changed.m_nPrecision = 2;
    changed.m_nMarketOpenHour = 22;
    changed.m_nMarketOpenMin = 5;
    changed.m_clrTickerBg = 0x123456;
    changed.m_tLastVer = 1700000000;
    changed.m_nTickerFormat = 1;
    changed.m_bSysTray = false;
    {
        CQtSettingsStore store(Path());
        SaveSettings(changed, store);
        ASSERT_TRUE(store.Flush());
    }
    CQtSettingsStore store(Path());
    CSettings loaded;
    LoadSettings(loaded, store, CTimeZoneState{300, 1});
    // The loaded table carries the current profile version, so the expected one gets it too before
    // the two are compared as a whole.
    changed.m_nProfileVersion = kProfileVersion;
    EXPECT_TRUE(loaded == changed);
    EXPECT_TRUE(ReadFile().contains("precision=2"));
}

TEST_F(QtSettingsStoreTest, TheProgramsFileIsOrvaneTickoraConf)
{
    // setPath affects QSettings objects created afterwards, so it has to come before the store;
    // otherwise the store would open the user's real settings file.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    CQtSettingsStore store;
    EXPECT_EQ(store.FileName().toStdString(),
              m_dir.filePath(QStringLiteral("Orvane/Tickora.conf")).toStdString());
    store.WriteInt("profile_version", 3);
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("Orvane/Tickora.conf"))));
}

}  // namespace
}  // namespace tickora
