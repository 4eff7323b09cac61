// The History page in a temporary tree: the proposed folders, the refusals of directories the
// purge could reach, the question before a directory is made, and the picker.
#include "prefs/HistoryConfigPage.h"

#include "tests/prefs/PrefsTestFrame.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace prefstest;

namespace {

// Zero-based position of the History page, the third in the sheet.
constexpr int kHistoryPage = 2;

// Typing an empty text presses no key and leaves the old text selected but still there. A caller
// that wants an empty field has to call clear() itself.
void SetText(QLineEdit* e, const QString& text)
{
    e->selectAll();
    QTest::keyClicks(e, text);
}

TEST(HistoryConfigPage, ProposedFoldersAreAskedForAndStored)
{
    TestFrame frame;
    OpenSheet s(frame, kHistoryPage);
    CHistoryConfigPage& p = *s.sheet.m_history;
    EXPECT_EQ(p.m_intraday->text(), "intraday");
    EXPECT_EQ(p.m_endOfDay->text(), "endofday");
    EXPECT_FALSE(p.m_intraday->isEnabled()) << "logging is off";
    // The fields and their browse buttons are disabled while logging is off, so the box is ticked
    // before anything else is tried on the page.
    p.m_logging->click();
    EXPECT_TRUE(p.m_browseEndOfDay->isEnabled());
    s.Ok();
    // The intraday folder is asked about before the end-of-day one. The extra parentheses keep the
    // macro from splitting the braced list at its comma.
    EXPECT_EQ(frame.questions,
              (std::vector<std::string>{"Directory 'intraday' does not exist.  Create it?",
                                        "Directory 'endofday' does not exist.  Create it?"}));
    EXPECT_FALSE(s.Open());
    // The relative name is resolved against the data directory when the folder is made, while the
    // setting keeps the short "intraday".
    EXPECT_TRUE(QDir(QString::fromStdString(frame.dataDir + "/intraday")).exists());
    EXPECT_TRUE(frame.settings.m_bAutoExport);
    EXPECT_EQ(frame.settings.m_strAutoExportDirDaily, "intraday");
    EXPECT_EQ(frame.settings.m_strAutoExportDirEndDay, "endofday");
    // Two new folders in one OK still make one notification.
    EXPECT_EQ(frame.historyChanges, 1);
}

TEST(HistoryConfigPage, RefusesDirectoriesThePurgeCouldReach)
{
    struct Case {
        std::string intraday;
        std::string endOfDay;
        const char* message;
    };
    // One frame serves all cases, since the table needs the paths of its temporary directories.
    // That is why messages and questions are cleared in every pass and each case ends with Cancel.
    TestFrame frame;
    const Case cases[] = {
        {frame.programDir, "endofday",
         "History directory must be different from application directory."},
        {"intraday", frame.dataDir, "History directory must be different from the data directory."},
        {"same", "same", "The intraday and end-of-day directories must be different."},
        {"intraday", "", "Enter directory name"},
    };
    for (const Case& c : cases) {
        frame.messages.clear();
        frame.questions.clear();
        OpenSheet s(frame, kHistoryPage);
        CHistoryConfigPage& p = *s.sheet.m_history;
        p.m_logging->click();
        SetText(p.m_intraday, QString::fromStdString(c.intraday));
        SetText(p.m_endOfDay, QString::fromStdString(c.endOfDay));
        // SetText can't empty the field, so the old proposal would still stand there and the case
        // would not test a missing name.
        if (c.endOfDay.empty())
            p.m_endOfDay->clear();
        s.Ok();
        EXPECT_TRUE(s.Open()) << c.message;
        EXPECT_EQ(frame.messages, std::vector<std::string>{c.message});
        // The refusals come before the question, so a forbidden folder is never offered for
        // creation.
        EXPECT_TRUE(frame.questions.empty()) << c.message;
        // Tried after the messages have been compared, so whatever the refused switch reports
        // doesn't count there; the next pass clears it.
        s.sheet.Tabs()->setCurrentIndex(0);
        EXPECT_EQ(s.sheet.GetActiveIndex(), kHistoryPage) << "leaving is refused too";
        s.Cancel();
        EXPECT_FALSE(frame.settings.m_bAutoExport) << c.message;
    }
    EXPECT_FALSE(QDir(QString::fromStdString(frame.dataDir + "/same")).exists());
}

TEST(HistoryConfigPage, NoToTheQuestionKeepsTheUserOnThePage)
{
    TestFrame frame;
    frame.answer = false;
    OpenSheet s(frame, kHistoryPage);
    s.sheet.m_history->m_logging->click();
    s.Ok();
    EXPECT_TRUE(s.Open());
    // The first No ends the check: the second folder is missing as well but is not asked about. No
    // message follows, as the user has just given the answer.
    EXPECT_EQ(frame.questions.size(), 1u);
    EXPECT_TRUE(frame.messages.empty());
    // Logging off: anything is accepted as it is.
    s.sheet.m_history->m_logging->click();
    s.Ok();
    EXPECT_FALSE(s.Open());
    // The name is stored although the folder was not made, because with logging off it is not
    // checked.
    EXPECT_EQ(frame.settings.m_strAutoExportDirDaily, "intraday");
}

TEST(HistoryConfigPage, ThePickerKeepsWhatWasTypedInTheOtherField)
{
    TestFrame frame;
    // The chosen folder exists beforehand, so it brings no question at OK. The folder "typed" does
    // not, and the frame's default answer of yes lets it be created.
    QDir().mkpath(QString::fromStdString(frame.dataDir + "/eod"));
    frame.chosenDirectory = QString::fromStdString(frame.dataDir + "/eod");
    OpenSheet s(frame, kHistoryPage);
    CHistoryConfigPage& p = *s.sheet.m_history;
    p.m_logging->click();
    SetText(p.m_intraday, "typed");
    p.m_browseEndOfDay->click();
    // The picker starts in the folder named by its own field, made absolute with the data
    // directory: "endofday" becomes the data directory followed by /endofday/.
    EXPECT_EQ(frame.pickerStarts,
              std::vector<QString>{QString::fromStdString(frame.dataDir + "/endofday/")});
    EXPECT_EQ(p.m_intraday->text(), "typed");
    EXPECT_EQ(p.m_endOfDay->text(), frame.chosenDirectory);
    s.Ok();
    EXPECT_EQ(frame.settings.m_strAutoExportDirEndDay, frame.dataDir + "/eod");
    EXPECT_EQ(frame.settings.m_strAutoExportDirDaily, "typed");
}

}  // namespace
