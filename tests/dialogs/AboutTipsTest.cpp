// The About box and its link, and the Tip of the Day with its remembered place in the tips file.
#include "controls/HyperlinkLabel.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/TipOfDayDlg.h"
#include "model/SettingsStore.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tickora;

namespace {

// Checks the About box's texts and link, and how the tip dialog walks through a tips file and
// keeps its place in a settings store. Write creates such a file and sets its modification time
// back by a number of seconds, so a test can replace a file with a clearly newer one without
// waiting. Tip reads one number back from the store. Most tip tests open several dialogs one after
// another on the same store, because what one dialog leaves behind is what the next one starts
// from.
void Write(const QString& path, const QByteArray& text, int ageSeconds)
{
    QFile f(path);
    // A fatal assertion leaves only this function; the calling test would run on without the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    // The file is closed before its time is set, since text still being written out later would
    // make it new again.
    f.close();
    const auto when =
        std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds);
    std::filesystem::last_write_time(path.toStdString(), when);
}

std::optional<std::int64_t> Tip(const CMemorySettingsStore& s, const char* name)
{
    // The result is empty when the value was never written, which the tests tell apart from any
    // stored number.
    return s.ReadInt(name, "Tip");
}

}  // namespace

TEST(AboutDlg, NameVersionLinkAndMemory)
{
    CAboutDlg dlg("Tickora", "2.2.1", "https://www.verdigon.com/tickora/");
    EXPECT_EQ(dlg.windowTitle(), "About Tickora");
    EXPECT_EQ(dlg.VersionLabel()->text(), "Tickora v2.2.1");
    EXPECT_TRUE(dlg.VersionLabel()->font().bold());
    EXPECT_EQ(dlg.Link()->text(), "https://www.verdigon.com/tickora/");
    EXPECT_EQ(dlg.Link()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(dlg.Link()->cursor().shape(), Qt::PointingHandCursor);
    // Only the start is compared, because the amount depends on the machine running the test.
    EXPECT_TRUE(dlg.SystemText().startsWith("RAM: ")) << dlg.SystemText().toStdString();
    // 8 << 30 bytes divided by 1024 gives 8388608 KB.
    EXPECT_EQ(CAboutDlg::MemoryText(8ull << 30), "RAM: 8388608 KB");

    std::vector<std::string> opened;
    // Replacing the opener records the address, so the click starts no browser.
    dlg.Link()->openUrl = [&](const std::string& a) { opened.push_back(a); };
    dlg.show();
    QTest::mouseClick(dlg.Link(), Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.verdigon.com/tickora/"});

    CHyperlinkLabel empty;
    empty.SetURL("");
    empty.openUrl = [&](const std::string& a) { opened.push_back(a); };
    empty.show();
    QTest::mouseClick(&empty, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1u) << "no address, no link";
}

TEST(TipOfDay, TipsInTurnAndThePlaceIsKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tips.txt");
    // The comment line and the indented line are no tips, which leaves First, Second and Third.
    Write(path, "; tips\nFirst.\n  skipped\nSecond.\nThird.\n", 100);
    CMemorySettingsStore store;
    {
        // The block destroys this dialog before the next one reads the place from the store.
        CTipOfDayDlg dlg(store, path);
        EXPECT_EQ(dlg.TipText(), "First.");
        EXPECT_TRUE(dlg.StartupCheck()->isChecked());
        QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
        EXPECT_EQ(dlg.TipText(), "Second.");
    }
    {
        CTipOfDayDlg dlg(store, path);
        EXPECT_EQ(dlg.TipText(), "Third.") << "the next start goes on after the last tip shown";
        dlg.OnNextTip();
        EXPECT_EQ(dlg.TipText(), "First.") << "and wraps at the end";
    }
    // Ages of 100 and 10 seconds put the two file times about 90 seconds apart, enough even where
    // times are kept in whole seconds.
    Write(path, "New first.\nNew second.\n", 10);  // a newer tips file
    CTipOfDayDlg dlg(store, path);
    EXPECT_EQ(dlg.TipText(), "New first.") << "a changed file starts again at its first tip";
}

TEST(TipOfDay, ShowAtStartupIsWrittenOnlyByClose)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tips.txt");
    Write(path, "Tip.\n", 5);
    CMemorySettingsStore store;
    {
        CTipOfDayDlg dlg(store, path);
        dlg.StartupCheck()->setChecked(false);
        dlg.reject();  // the window's close box
    }
    EXPECT_FALSE(Tip(store, "StartUp"));
    // With nothing stored, tips are shown at startup.
    EXPECT_TRUE(CTipOfDayDlg::ShowAtStartup(store));
    {
        CTipOfDayDlg dlg(store, path);
        dlg.StartupCheck()->setChecked(false);
        dlg.accept();
    }
    // The stored number is the reverse of the box: unchecked is written as 1, and ShowAtStartup
    // then answers false.
    EXPECT_EQ(Tip(store, "StartUp"), 1);
    EXPECT_FALSE(CTipOfDayDlg::ShowAtStartup(store));
}

TEST(TipOfDay, MissingOrTiplessFiles)
{
    QTemporaryDir dir;
    CMemorySettingsStore store;
    {
        CTipOfDayDlg dlg(store, dir.filePath("none.txt"));
        EXPECT_EQ(dlg.TipText(), "Tips file does not exist in the prescribed directory");
        EXPECT_FALSE(dlg.NextButton()->isEnabled());
    }
    EXPECT_FALSE(Tip(store, "FilePos")) << "no file, no position";
    const QString path = dir.filePath("tips.txt");
    Write(path, "; only comments\n\n", 5);
    CTipOfDayDlg dlg(store, path);
    // Going back to the start, as after the last tip, would never end in a file without one.
    EXPECT_EQ(dlg.TipText(), "Trouble reading the tips file") << "one pass, then it stops";
}
