// The sheet's four moments reach the pages in the right order, and a page that refuses keeps
// the user where the problem is.
#include "controls/PropertySheet.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>

#include <string>
#include <vector>

using namespace tickora;

namespace {

// Records what a property sheet calls on its pages as "title:event" strings in one log shared by
// both pages, so a single comparison checks the order across pages. The fixture puts pages A and B
// into a sheet and empties the log; the tests then switch pages or press the sheet's buttons. A
// test makes a page refuse by clearing m_valid, the answer of OnKillActive, or m_applies, the
// answer of OnApply.
struct RecordingPage : CPropertyPage {
    RecordingPage(const QString& title, std::vector<std::string>& log)
        : CPropertyPage(title), m_log(log)
    {}
    void OnSetActive() override { m_log.push_back(Title().toStdString() + ":active"); }
    bool OnKillActive() override
    {
        m_log.push_back(Title().toStdString() + ":kill");
        return m_valid;
    }
    bool OnApply() override
    {
        m_log.push_back(Title().toStdString() + ":apply");
        return m_applies;
    }
    void OnCancel() override { m_log.push_back(Title().toStdString() + ":cancel"); }
    QString HelpTopic() const override { return Title() + "-topic"; }

    std::vector<std::string>& m_log;
    bool m_valid = true;
    bool m_applies = true;
};

struct SheetFixture : ::testing::Test {
    // The pages hold a reference to this vector, so it is declared before them and the sheet and
    // is destroyed after the sheet.
    std::vector<std::string> log;
    CPropertySheet sheet{"Preferences"};
    RecordingPage* a = new RecordingPage("A", log);
    RecordingPage* b = new RecordingPage("B", log);
    void SetUp() override
    {
        sheet.AddPage(a);
        sheet.AddPage(b);
        // Drops anything logged while the pages were added, so each test sees only its own calls.
        log.clear();
    }
};

}  // namespace

TEST_F(SheetFixture, SwitchingPagesAsksTheShownPageFirst)
{
    EXPECT_EQ(sheet.GetActivePage(), a);
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(log, (std::vector<std::string>{"A:kill", "B:active"}));

    log.clear();
    b->m_valid = false;  // B holds an invalid value: the user stays on B
    EXPECT_FALSE(sheet.SetActivePage(a));
    EXPECT_EQ(sheet.GetActivePage(), b);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);
    // The missing "A:active" matters as much as the kill: the refused page must not be followed by
    // an activation.
    EXPECT_EQ(log, (std::vector<std::string>{"B:kill"}));
}

TEST_F(SheetFixture, ApplyValidatesTheShownPageThenAppliesEveryPage)
{
    a->SetModified();
    EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
    EXPECT_TRUE(sheet.Apply());
    // B is applied although only A was modified, while the validating call goes to the shown page
    // alone.
    EXPECT_EQ(log, (std::vector<std::string>{"A:kill", "A:apply", "B:apply"}));
    EXPECT_FALSE(a->IsModified());
    EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
}

TEST_F(SheetFixture, APageThatCannotApplyKeepsTheSheetOpenOnIt)
{
    b->m_applies = false;
    sheet.show();
    sheet.OkButton()->click();
    EXPECT_TRUE(sheet.isVisible());
    // A was shown when OK was pressed, so the sheet itself must have moved to the page that
    // refused.
    EXPECT_EQ(sheet.GetActivePage(), b);
    EXPECT_EQ(sheet.result(), 0);
}

TEST_F(SheetFixture, InvalidShownPageStopsOkBeforeAnythingIsApplied)
{
    a->m_valid = false;
    sheet.OkButton()->click();
    EXPECT_EQ(log, (std::vector<std::string>{"A:kill"}));
}

TEST_F(SheetFixture, CancelReachesEveryPageAndApplyNone)
{
    sheet.show();
    sheet.CancelButton()->click();
    EXPECT_EQ(log, (std::vector<std::string>{"A:cancel", "B:cancel"}));
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(SheetFixture, HelpOpensTheShownPagesTopicAndIsHiddenWithoutAHandler)
{
    // The sheet is not shown in this test, so isVisible would be false in any case; isHidden tells
    // whether the button itself was hidden.
    EXPECT_TRUE(sheet.HelpButton()->isHidden());
    QString opened;
    sheet.SetHelpHandler([&](const QString& topic) { opened = topic; });
    EXPECT_FALSE(sheet.HelpButton()->isHidden());
    sheet.SetActivePage(1);
    sheet.HelpButton()->click();
    EXPECT_EQ(opened, "B-topic");
}
