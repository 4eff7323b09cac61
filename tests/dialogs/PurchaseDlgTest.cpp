// The Purchase dialog driven by keys and clicks: what makes its input valid, and what OK and
// Cancel leave in the document.
#include "dialogs/PurchaseDlg.h"
#include "controls/DateEdit.h"
#include "dialogs/PortfolioCommands.h"

#include "PortfolioDialogFixture.h"

#include <QPushButton>
#include <QTimer>

using namespace tickora;

namespace {

using PurchaseDialog = PortfolioDialogTest;

// A fresh dialog has to open with usable values and still refuse OK, because the share count
// starts at 0 and a purchase of nothing is not valid.
TEST_F(PurchaseDialog, OpensWithTheSymbolAndTheDefaults)
{
    // The commission field is filled from this setting, so it has to hold its value before the
    // dialog opens.
    settings.m_strCommission = "9.95";
    CPurchaseDlg dlg(ctx, *symbol);
    Show(&dlg);
    CTradeForm& f = dlg.Form();
    EXPECT_EQ(dlg.windowTitle(), "Purchase");
    EXPECT_EQ(f.m_pSymbol->text(), "XYZ");
    EXPECT_EQ(f.m_pName->text(), "<b>Xyz</b> Corp");
    EXPECT_EQ(f.m_pName->textFormat(), Qt::PlainText) << "a company name is not markup";
    EXPECT_EQ(f.m_pShares->text(), "0");
    // The price comes from the symbol's last price, which the fixture sets to 20, shown with four
    // decimals.
    EXPECT_EQ(f.m_pPrice->text(), "20.0000");
    EXPECT_EQ(f.m_pCommission->text(), "9.95");
    EXPECT_EQ(f.m_pTotal->text(), "Invalid") << "no shares yet";
    EXPECT_FALSE(f.IsOkEnabled());
    EXPECT_EQ(f.m_pDate->GetDate().nYear, 2025);
    EXPECT_EQ(f.m_pDate->GetDate().nMonth, 3);
    // The fake clock stands at 5 March 2025, 14:00, so the expected date does not depend on the
    // day the test runs.
    EXPECT_EQ(f.m_pDate->GetDate().nDay, 5) << "the frame's current day";

    // The date alone never enables OK while the numbers are bad.
    f.m_pDate->setFocus();
    QTest::keyClick(f.m_pDate, Qt::Key_Up);
    EXPECT_FALSE(f.IsOkEnabled());
}

TEST_F(PurchaseDialog, ValidatesEveryChange)
{
    // The column other is the commission in its second form: an amount when a percentage was
    // typed, a percentage when an amount was typed. It is empty whenever the total is invalid.
    struct Case {
        const char *shares, *price, *commission, *other, *total;
        bool ok;
    };
    // Worked for the first row: 100 * 20 = 2,000, 1% of that is 20, so the total is 2,020. In the
    // third row the typed 20 is 20 / 2,000 = 1%. Blanks around the percentage and a thousands
    // comma in the shares are accepted; a percent sign without a number is not.
    const Case cases[] = {
        {"100", "20", "1%", "20.0000", "2,020.0000", true},
        {"100", "20", " 1% ", "20.0000", "2,020.0000", true},
        {"100", "20", "20", "1.0000%", "2,020.0000", true},
        {"1,000", "2.5", "0", "0.0000%", "2,500.0000", true},
        {"100", "20", "%", "", "Invalid", false},
        {"0", "20", "0", "", "Invalid", false},
        {"", "20", "0", "", "Invalid", false},
        {"-5", "20", "0", "", "Invalid", false},
        {"100", "-1", "0", "", "Invalid", false},
        {"100", "20", "-1", "", "Invalid", false},
        {"100", "", "0", "", "Invalid", false},
    };
    CPurchaseDlg dlg(ctx, *symbol);
    Show(&dlg);
    CTradeForm& f = dlg.Form();
    // One dialog serves all rows, so each row retypes all three fields; a field left out would
    // keep the text of the row before. An empty string leaves its field blank, since Type deletes
    // the old text first.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shares) + " | " + c.price + " | " + c.commission);
        Type(f.m_pShares, c.shares);
        Type(f.m_pPrice, c.price);
        Type(f.m_pCommission, c.commission);
        EXPECT_EQ(f.m_pTotal->text(), c.total);
        EXPECT_EQ(f.m_pCommissionOther->text(), c.other);
        EXPECT_EQ(f.IsOkEnabled(), c.ok);
    }
}

// Buying 100 against a short of 30 must split the purchase: 30 shares close the short and the
// other 70 become a new tranche, while the cash is charged for the whole trade in one step.
TEST_F(PurchaseDialog, OkCoversTheShortAndDebitsTheCashOnce)
{
    // A negative share count makes this a short tranche, opened at 12.
    AddLot(-30, 12, 1);
    CPurchaseDlg dlg(ctx, *symbol);
    Show(&dlg);
    CTradeForm& f = dlg.Form();
    // A date long ago: the field shows "6/1/60", the purchase is of 1960, not 2060.
    ASSERT_TRUE(f.m_pDate->SetDate(1960, 6, 1));
    Type(f.m_pShares, "100");
    Type(f.m_pCommission, "1%");
    // Return inside a field has to act as OK, without a click on the button.
    QTest::keyClick(f.m_pCommission, Qt::Key_Return);

    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The short tranche is used up, -30 + 30 = 0, and is removed, so the one left is the new
    // tranche.
    ASSERT_EQ(symbol->GetLotCount(), 1);
    const CPurchaseLot* kept = symbol->GetLot(0);
    EXPECT_DOUBLE_EQ(kept->m_dShares, 70);
    EXPECT_DOUBLE_EQ(kept->m_dCommission, 0) << "the commission went with the cover";
    EXPECT_EQ(kept->m_tPurchaseDate, MakeLocalDateTime(1960, 6, 1));
    // The creation time comes from the clock, not from the purchase date typed by the user.
    EXPECT_EQ(kept->m_tCreated, clock.now);
    ASSERT_EQ(doc.GetTransactionCount(), 2);
    // The first transaction is the cover: 30 shares, with the price of the short, 12, as its
    // basis. It carries the whole commission of 20, which is why the kept tranche has 0.
    EXPECT_DOUBLE_EQ(doc.GetTransaction(0)->m_dShares, 30);
    EXPECT_DOUBLE_EQ(doc.GetTransaction(0)->m_dBasis, 12);
    EXPECT_DOUBLE_EQ(doc.GetTransaction(0)->m_dCommission, 20);
    // 100 * 20 + 20 = 2,020 for the full purchase, not a separate debit for the cover and for the
    // rest.
    EXPECT_DOUBLE_EQ(cash->m_dLast, 10000 - 2020);
    EXPECT_EQ(settings.m_strCommission, "1%") << "the next purchase's default";
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(choices.empty()) << "one cash account: no question";
}

TEST_F(PurchaseDialog, CancelLeavesEverythingAsItWas)
{
    CPurchaseDlg dlg(ctx, *symbol);
    Show(&dlg);
    Type(dlg.Form().m_pShares, "10");
    QTest::keyClick(dlg.Form().m_pShares, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(symbol->GetLotCount(), 0);
    EXPECT_EQ(doc.GetTransactionCount(), 0);
    EXPECT_DOUBLE_EQ(cash->m_dLast, 10000);
    EXPECT_EQ(settings.m_strCommission, "");
    EXPECT_FALSE(doc.IsModified());
}

// With two cash accounts each purchase asks which one pays. Cancelling that question drops the
// cash entry but not the purchase itself.
TEST_F(PurchaseDialog, TwoCashAccountsAreChosenBetweenOnce)
{
    CStockInfo* bank = AddCash("@BANK", 500);
    struct Case {
        std::optional<int> answer;
        double cashAfter, bankAfter;
    };
    // Both rows run on the same document, so the balances carry over. The first purchase takes 2 *
    // 25 = 50 from @BANK, 500 to 450; the second is cancelled and leaves it at 450.
    for (const Case c : {Case{1, 10000, 450}, Case{std::nullopt, 10000, 450}}) {
        // Answers and recorded choices are reset for each run, so the size check below counts the
        // questions of this run alone.
        answers = {c.answer};
        choices.clear();
        CPurchaseDlg dlg(ctx, *symbol);
        Show(&dlg);
        Type(dlg.Form().m_pShares, "2");
        Type(dlg.Form().m_pPrice, "25");
        Click(dlg.Form().m_pOk);
        ASSERT_EQ(choices.size(), 1u);
        EXPECT_EQ(choices[0], (std::vector<QString>{"@CASH", "@BANK"}));
        EXPECT_DOUBLE_EQ(cash->m_dLast, c.cashAfter);
        EXPECT_DOUBLE_EQ(bank->m_dLast, c.bankAfter) << "Cancel: no cash entry";
    }
    EXPECT_EQ(symbol->GetLotCount(), 2) << "both purchases were recorded";
}

// A correction works on the existing tranche and books just the change in cost, since the original
// cost is taken as already paid.
TEST_F(PurchaseDialog, CorrectingATrancheChangesItInPlace)
{
    CPurchaseLot* lot = AddLot(10, 5, 1);
    CPurchaseDlg dlg(ctx, *symbol, lot, nullptr, true);
    Show(&dlg);
    CTradeForm& f = dlg.Form();
    EXPECT_EQ(dlg.windowTitle(), "Edit Purchase");
    EXPECT_EQ(f.m_pShares->text(), "10.00");
    EXPECT_EQ(f.m_pPrice->text(), "5.0000");
    EXPECT_EQ(f.m_pCommission->text(), "1.0000");
    EXPECT_EQ(f.m_pDate->GetDate().nMonth, 1);
    // 10 * 5 + 1 = 51, the cost the correction is measured against.
    EXPECT_EQ(f.m_pTotal->text(), "51.0000");
    EXPECT_FALSE(f.IsOkEnabled()) << "nothing to correct yet";

    Type(f.m_pPrice, "6");
    ASSERT_TRUE(f.IsOkEnabled());
    Click(f.m_pOk);
    ASSERT_EQ(symbol->GetLotCount(), 1);
    // The pointer must be the same one: the tranche is changed, not replaced by a new object.
    EXPECT_EQ(symbol->GetLot(0), lot);
    EXPECT_DOUBLE_EQ(lot->m_dPrice, 6);
    EXPECT_DOUBLE_EQ(cash->m_dLast, 10000 - 10) << "61.00 - 51.00";
    EXPECT_EQ(settings.m_strCommission, "") << "a correction sets no default";
}

TEST_F(PurchaseDialog, EntryPointRunsThroughTheFramesModalRunner)
{
    int modal = 0;
    ctx.host.runModal = [&](const std::function<int()>& dialog) {
        ++modal;
        return dialog();
    };
    // Queued before EnterPurchase, because that call does not return until the dialog closes. The
    // timer fires inside the dialog's event loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CPurchaseDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        Type(dlg->Form().m_pShares, "3");
        Click(dlg->Form().m_pOk);
    });
    EXPECT_TRUE(EnterPurchase(ctx, *symbol));
    EXPECT_EQ(modal, 1);
    EXPECT_DOUBLE_EQ(symbol->GetShares(), 3);

    // Editing a long tranche through the same entry corrects it and its own Buy.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CPurchaseDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        Type(dlg->Form().m_pShares, "4");
        Click(dlg->Form().m_pOk);
    });
    EXPECT_TRUE(EditTranche(ctx, *symbol, *symbol->GetLot(0)));
    EXPECT_DOUBLE_EQ(symbol->GetShares(), 4);
    // There is still one transaction: the edit rewrites the Buy recorded by the first call instead
    // of adding another.
    ASSERT_EQ(doc.GetTransactionCount(), 1);
    EXPECT_DOUBLE_EQ(doc.GetTransaction(0)->m_dShares, 4);
    // 3 * 20 = 60 was taken by the purchase and 20 more by the correction, which makes 4 * 20 =
    // 80.
    EXPECT_DOUBLE_EQ(cash->m_dLast, 10000 - 80);
}

}  // namespace

namespace {

// The symbol being edited here is the document's one cash account, so leaving it out as a paying
// account leaves none to choose from.
TEST_F(PurchaseDialog, ACashAccountIsNeverItsOwnAccount)
{
    // Correcting the cash account's own tranche: the difference is not booked against itself
    // (that would take the raise out of the same balance), and with no other account there
    // is no cash entry.
    CPurchaseDlg dlg(ctx, *cash, cash->GetLot(0));
    Show(&dlg);
    Type(dlg.Form().m_pPrice, "12000");
    Click(dlg.Form().m_pOk);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(cash->GetLot(0)->m_dPrice, 12000);
    // The tranche's price moves to 12,000 while the last price stays at 10,000, so the edit
    // neither debits nor raises the balance.
    EXPECT_DOUBLE_EQ(cash->m_dLast, 10000);
    EXPECT_TRUE(choices.empty());
}

}  // namespace
