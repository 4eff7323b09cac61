// The Split dialog and the split command: a ratio that is not two numbers above zero is
// refused with a message, a second split on a day is refused, the history question decides
// whether the histories change, and Cancel anywhere changes nothing.
#include "dialogs/SplitDlg.h"
#include "controls/DateEdit.h"
#include "model/SplitRecord.h"
#include "model/Strings.h"

#include "PortfolioDialogFixture.h"

#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace tickora;

namespace {

using SplitDialog = PortfolioDialogTest;

TEST_F(SplitDialog, RefusesARatioThatIsNotTwoNumbersAboveZero)
{
    // One dialog serves all the refused ratios and the accepted one at the end, so this also shows
    // that a refusal leaves it usable.
    CSplitDialog dlg(ctx);
    Show(&dlg);
    EXPECT_EQ(dlg.windowTitle(), "Split");
    EXPECT_EQ(dlg.m_pNew->text(), "2");
    EXPECT_EQ(dlg.m_pOld->text(), "1");
    EXPECT_EQ(dlg.m_pDate->GetDayStart(), MakeLocalDateTime(2025, 3, 5));
    struct Case {
        const char *a, *b;
    };
    for (const Case c : {Case{"0", "1"}, Case{"2", "0"}, Case{"-2", "1"}, Case{"two", "1"},
                         Case{"", "1"}, Case{"3", "1/2"}}) {
        // Clearing the list first lets the whole-vector comparison prove exactly one message per
        // bad ratio. A result of 0 is also what a rejected QDialog reports, so the visibility
        // check is what tells a refused OK from a closed dialog.
        SCOPED_TRACE(std::string(c.a) + " : " + c.b);
        warnings.clear();
        Type(dlg.m_pNew, c.a);
        Type(dlg.m_pOld, c.b);
        Click(dlg.m_pOk);
        EXPECT_EQ(warnings, (std::vector<std::string>{kInvalidSplitRatioText}));
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), 0);
    }
    Type(dlg.m_pNew, "3");
    Type(dlg.m_pOld, "2");
    // Return typed in the ratio field has to accept the dialog just as a click on OK does.
    QTest::keyClick(dlg.m_pOld, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dlg.GetRatio().dNew, 3);
    EXPECT_DOUBLE_EQ(dlg.GetRatio().dOld, 2);
}

class SplitCommand : public PortfolioDialogTest {
protected:
    // Runs the command with the dialog answered by act (which presses OK or Cancel).
    CSplitOutcome Run(const std::function<void(CSplitDialog&)>& act)
    {
        // The timer must be queued before the command starts, because the command does not return
        // while its modal dialog is open; the dialog's own event loop then fires it. The action
        // has to close the dialog, or the command never comes back. A failed ASSERT here leaves
        // only the lambda, not the test.
        QTimer::singleShot(0, [act] {
            auto* dlg = qobject_cast<CSplitDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            act(*dlg);
        });
        return RunSplitCommand(ctx, *symbol);
    }
    static void PressOk(CSplitDialog& d) { Click(d.m_pOk); }
};

TEST_F(SplitCommand, TheHistoryQuestionDecidesWhatChanges)
{
    struct Case {
        PromptAnswer answer;
        bool applied, history;
        double shares;
    };
    // The cases share one lot, so the share counts build on each other at the dialog's 2 : 1
    // ratio: Cancel leaves 100, No makes it 200, and Yes makes it 400. Reordering the rows changes
    // the expected numbers.
    const Case cases[] = {
        {PromptAnswer::Cancel, false, false, 100},
        {PromptAnswer::No, true, false, 200},
        {PromptAnswer::Yes, true, true, 400},
    };
    AddLot(100, 50);
    int day = 3;
    for (const Case& c : cases) {
        prompt.answers = {c.answer};
        prompt.asked.clear();
        // Each case takes its own day (3, 4, 5), since a second split on a day would be refused
        // before the question is asked.
        const int d = day++;
        const CSplitOutcome out = Run([d](CSplitDialog& dlg) {
            dlg.m_pDate->SetDate(2025, 3, d);
            PressOk(dlg);
        });
        const std::string question(LoadString(IDS_ADJUST_HISTORY_FOR_SPLIT));
        EXPECT_EQ(prompt.asked, (std::vector<std::string>{question}));
        EXPECT_EQ(out.bApplied, c.applied);
        EXPECT_EQ(out.bHistoryChanged, c.history);
        EXPECT_DOUBLE_EQ(symbol->GetLot(0)->m_dShares, c.shares);
    }
    EXPECT_EQ(doc.GetTransactionCount(), 2) << "no Split for the cancelled one";
}

TEST_F(SplitCommand, ASecondSplitOnTheSameDayIsRefused)
{
    AddLot(100, 50);
    // The answer list stays empty here, so the first split gets its No from the default answer.
    prompt.defaultAnswer = PromptAnswer::No;
    ASSERT_TRUE(Run(PressOk).bApplied);
    // Forgets the first run's question, so that an empty list later proves the refusal came before
    // any question.
    prompt.asked.clear();
    const CSplitOutcome again = Run([](CSplitDialog& d) {
        Type(d.m_pNew, "5");  // whatever the ratio
        PressOk(d);
    });
    EXPECT_FALSE(again.bApplied);
    EXPECT_EQ(warnings, (std::vector<std::string>{std::string(LoadString(IDS_SPLIT_EXISTS))}));
    EXPECT_TRUE(prompt.asked.empty()) << "no history question";
    EXPECT_DOUBLE_EQ(symbol->GetLot(0)->m_dShares, 200);
    EXPECT_EQ(doc.GetTransactionCount(), 1);

    const CSplitOutcome cancelled = Run([](CSplitDialog& d) { d.reject(); });
    EXPECT_FALSE(cancelled.bApplied);
    EXPECT_DOUBLE_EQ(symbol->GetLot(0)->m_dShares, 200);
}

}  // namespace
