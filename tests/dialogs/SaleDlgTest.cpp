// The Sale dialog driven by keys and clicks: validation with and without Short, the tranche
// choices made before anything changes, and the corrections of a Sell and a short tranche.
#include "dialogs/SaleDlg.h"
#include "controls/DateEdit.h"
#include "dialogs/PortfolioCommands.h"
#include "dialogs/SelectDlg.h"
#include "model/Strings.h"

#include "PortfolioDialogFixture.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace tickora;

namespace {

using SaleDialog = PortfolioDialogTest;

// The form judges the numbers by themselves; whether enough shares are held is checked later, on
// OK. That is why the first row may sell 200 with 100 held.
TEST_F(SaleDialog, ValidatesWithAndWithoutShort)
{
    AddLot(100, 10);
    CSaleDlg dlg(ctx, *symbol);
    Show(&dlg);
    CTradeForm& f = dlg.Form();
    EXPECT_EQ(dlg.windowTitle(), "Sale");
    EXPECT_EQ(f.m_pSharesHeld->text(), "100.0000");
    struct Case {
        const char *shares, *price, *commission;
        bool bShort;
        const char *other, *net;
        bool ok;
    };
    // A sale subtracts the commission: 200 * 10 - 10 = 1,990. With Short checked, 50 and -50 mean
    // the same trade and the net turns negative: -(500 - 5) = -495. Without Short a negative count
    // is invalid, and zero shares are invalid even with Short checked.
    const Case cases[] = {
        {"200", "10", "0.5%", false, "10.0000", "1,990.0000", true},
        {"-50", "10", "5", false, "", "Invalid", false},
        {"-50", "10", "5", true, "1.0000%", "-495.0000", true},
        {"50", "10", "5.00", true, "1.0000%", "-495.0000", true},
        {"0", "10", "5", true, "", "Invalid", false},
        {"50", "10", "%", false, "", "Invalid", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shares) + (c.bShort ? " short" : ""));
        // A click toggles the box, so it is sent just when the current state differs from the
        // row's.
        if (f.m_pShort->isChecked() != c.bShort)
            Click(f.m_pShort);
        Type(f.m_pShares, c.shares);
        Type(f.m_pPrice, c.price);
        Type(f.m_pCommission, c.commission);
        EXPECT_EQ(f.m_pTotal->text(), c.net);
        EXPECT_EQ(f.m_pCommissionOther->text(), c.other);
        EXPECT_EQ(f.IsOkEnabled(), c.ok);
    }
    // Unchecking Short makes negative shares invalid again at once.
    Click(f.m_pShort);
    // The last row left Short unchecked, so the click above has checked it and -5 is valid here.
    Type(f.m_pShares, "-5");
    Type(f.m_pCommission, "0");
    ASSERT_TRUE(f.IsOkEnabled());
    // No field is typed into after this click, so the box itself has to trigger the validation.
    Click(f.m_pShort);
    EXPECT_EQ(f.m_pTotal->text(), "Invalid");
    EXPECT_FALSE(f.IsOkEnabled());
}

// Selling 25 from three long tranches of 10 takes two questions: after two full tranches one
// candidate is left, and the last 5 come from it without asking.
TEST_F(SaleDialog, SellingOverThreeTranchesAsksTwiceAndRecordsAtOnce)
{
    CPurchaseLot* a = AddLot(10, 1, 0, MakeLocalDateTime(2025, 1, 2));
    AddLot(-50, 9);  // short: never offered
    AddLot(10, 2, 0, MakeLocalDateTime(2025, 1, 3));
    AddLot(10, 3, 0, MakeLocalDateTime(2025, 1, 4));
    // An answer is an index into the list just offered, not into the symbol's tranches. The short
    // one is left out, so 2 means the tranche bought at 3, which is the symbol's fourth.
    answers = {2, 0};  // the third tranche, then the first of what is left
    CSaleDlg dlg(ctx, *symbol);
    Show(&dlg);
    Type(dlg.Form().m_pShares, "25");
    Type(dlg.Form().m_pPrice, "4");
    Type(dlg.Form().m_pCommission, "2");
    Click(dlg.Form().m_pOk);

    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0],
              (std::vector<QString>{"01/02/25 (10.0000 @ 1.0000)", "01/03/25 (10.0000 @ 2.0000)",
                                    "01/04/25 (10.0000 @ 3.0000)"}));
    EXPECT_EQ(choices[1],
              (std::vector<QString>{"01/02/25 (10.0000 @ 1.0000)", "01/03/25 (10.0000 @ 2.0000)"}));
    ASSERT_EQ(doc.GetTransactionCount(), 3);
    // One Sell is recorded per tranche, in the order chosen: 10 from the tranche at 3, 10 from the
    // one at 1, then 5 from the one at 2. The first carries the full commission, so the parts add
    // up to what was paid.
    const double basis[] = {3, 1, 2}, shares[] = {10, 10, 5}, commission[] = {2, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const CTransaction* t = doc.GetTransaction(i);
        EXPECT_EQ(t->m_nType, TRANS_SELL);
        EXPECT_DOUBLE_EQ(t->m_dBasis, basis[i]);
        EXPECT_DOUBLE_EQ(t->m_dShares, shares[i]);
        EXPECT_DOUBLE_EQ(t->m_dCommission, commission[i]) << "one commission per sale";
        // The clock says 14:00, but the trade is dated at the start of the day, as the date field
        // holds no time.
        EXPECT_EQ(t->m_tDate, MakeLocalDateTime(2025, 3, 5));
    }
    ASSERT_EQ(symbol->GetLotCount(), 2);
    EXPECT_DOUBLE_EQ(symbol->GetLot(0)->m_dShares, -50);
    // What remains is the tranche bought at 2, with 10 - 5 shares.
    EXPECT_DOUBLE_EQ(symbol->GetLot(1)->m_dShares, 5);
    // The tranche behind this pointer has been sold and has left the symbol, so the pointer is
    // compared and not dereferenced.
    EXPECT_NE(symbol->GetLot(1), a);
    EXPECT_DOUBLE_EQ(cash->m_dLast, 10000 + 25 * 4 - 2);
}

// All tranche choices have to be complete before the first change is made. If each choice were
// applied at once, cancelling the second would leave 10 of the 25 shares sold.
TEST_F(SaleDialog, CancelInAnyTrancheChoiceRecordsNothing)
{
    for (int n = 0; n < 3; ++n)
        AddLot(10, 1 + n);
    answers = {0, std::nullopt};  // the first choice made, the second cancelled
    CSaleDlg dlg(ctx, *symbol);
    Show(&dlg);
    Type(dlg.Form().m_pShares, "25");
    Click(dlg.Form().m_pOk);
    EXPECT_EQ(choices.size(), 2u);
    EXPECT_TRUE(dlg.isVisible()) << "the input stays for another try";
    EXPECT_EQ(doc.GetTransactionCount(), 0);
    EXPECT_EQ(symbol->GetLotCount(), 3);
    for (int n = 0; n < 3; ++n)
        EXPECT_DOUBLE_EQ(symbol->GetLot(n)->m_dShares, 10);
    EXPECT_DOUBLE_EQ(cash->m_dLast, 10000);
    // The tranches above were added straight to the symbol, so a set flag here would come from the
    // dialog.
    EXPECT_FALSE(doc.IsModified());
}

// The limit for a sale is the sum of the long tranches, 100, and not the net position of 100 - 50
// = 50.
TEST_F(SaleDialog, OnlyLongSharesCanBeSold)
{
    AddLot(100, 10);
    AddLot(-50, 12);
    CSaleDlg dlg(ctx, *symbol);
    Show(&dlg);
    Type(dlg.Form().m_pShares, "150");
    Click(dlg.Form().m_pOk);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{std::string(LoadString(IDS_SELL_MORE_THAN_HELD))}));
    // The warning leaves the dialog open, so the next attempt goes through the same one.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(doc.GetTransactionCount(), 0);

    // 80 is more than the 50 the tranches add up to, but less than the 100 held long.
    Type(dlg.Form().m_pShares, "80");
    Click(dlg.Form().m_pOk);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(choices.empty()) << "one long tranche: no question";
    // 100 - 80 = 20 stay in the long tranche, and the short one is not touched.
    EXPECT_DOUBLE_EQ(symbol->GetLot(0)->m_dShares, 20);
    EXPECT_DOUBLE_EQ(symbol->GetLot(1)->m_dShares, -50);
}

// The user types a positive count and the sign is added on recording: the tranche holds -50, while
// the transaction holds 50 and tells its direction by its type.
TEST_F(SaleDialog, AShortSaleOpensANegativeTrancheAndCreditsTheProceeds)
{
    CSaleDlg dlg(ctx, *symbol);
    Show(&dlg);
    Click(dlg.Form().m_pShort);
    Type(dlg.Form().m_pShares, "50");
    Type(dlg.Form().m_pPrice, "10");
    Type(dlg.Form().m_pCommission, "5.00");
    EXPECT_EQ(dlg.Form().m_pTotal->text(), "-495.0000");
    Click(dlg.Form().m_pOk);
    ASSERT_EQ(symbol->GetLotCount(), 1);
    EXPECT_DOUBLE_EQ(symbol->GetLot(0)->m_dShares, -50);
    ASSERT_EQ(doc.GetTransactionCount(), 1);
    EXPECT_EQ(doc.GetTransaction(0)->m_nType, TRANS_SHORT);
    EXPECT_DOUBLE_EQ(doc.GetTransaction(0)->m_dShares, 50);
    // The proceeds come in at once: 50 * 10 - 5 = 495 on top of 10,000.
    EXPECT_DOUBLE_EQ(cash->m_dLast, 10495);
    EXPECT_EQ(settings.m_strCommission, "5.00");
}

// A short tranche is edited in the Sale dialog, not the Purchase dialog, and its transaction has
// to follow the correction.
TEST_F(SaleDialog, EditingAShortTrancheCorrectsItInPlace)
{
    CPurchaseLot* lot = AddLot(-50, 10, 5);
    // The tranche and the transaction below get the same creation time, so that the two stand for
    // one trade.
    lot->m_tCreated = 77;
    // The fixture's AddLot creates a tranche without a transaction, so the matching Short is built
    // by hand.
    auto t = std::make_unique<CTransaction>();
    t->SetFromLot(*lot);
    t->m_nType = TRANS_SHORT;
    t->m_strSymbol = "XYZ";
    t->m_tCreated = 77;
    doc.AddTransaction(std::move(t));
    // Queued first, because EditTranche blocks until the dialog closes.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CSaleDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Edit Sale");
        EXPECT_TRUE(dlg->Form().m_pShort->isChecked());
        EXPECT_FALSE(dlg->Form().m_pShort->isEnabled()) << "it stays a short tranche";
        EXPECT_EQ(dlg->Form().m_pShares->text(), "50.00");
        Type(dlg->Form().m_pShares, "40");
        Click(dlg->Form().m_pOk);
    });
    EXPECT_TRUE(EditTranche(ctx, *symbol, *lot));
    ASSERT_EQ(symbol->GetLotCount(), 1);
    EXPECT_DOUBLE_EQ(lot->m_dShares, -40);
    ASSERT_EQ(doc.GetTransactionCount(), 1);
    EXPECT_DOUBLE_EQ(doc.GetTransaction(0)->m_dShares, 40);
    // The proceeds fall from 50 * 10 - 5 = 495 to 40 * 10 - 5 = 395, so 100 goes back out of the
    // cash.
    EXPECT_DOUBLE_EQ(cash->m_dLast, 10000 - 100) << "only the difference in proceeds";
}

// A recorded Sell is corrected as a record: the shares it once took from the tranches are not
// taken again or given back, and its basis stays as it was.
TEST_F(SaleDialog, CorrectingASellKeepsItsBasisAndTheTranches)
{
    AddLot(5, 8);
    auto t = std::make_unique<CTransaction>();
    t->m_nType = TRANS_SELL;
    t->m_strSymbol = "XYZ";
    t->m_tDate = MakeLocalDateTime(2025, 2, 10);
    t->m_dShares = 10;
    t->m_dPrice = 15;
    t->m_dBasis = 8;
    t->m_dCommission = 5;
    // The document now owns the transaction; the returned pointer lets the test look at the same
    // object after the edit.
    CTransaction* sell = doc.AddTransaction(std::move(t));
    CSaleDlg dlg(ctx, *symbol, *sell);
    Show(&dlg);
    CTradeForm& f = dlg.Form();
    EXPECT_EQ(f.m_pShares->text(), "10.00");
    EXPECT_EQ(f.m_pPrice->text(), "15.0000");
    EXPECT_EQ(f.m_pDate->GetDate().nMonth, 2);
    EXPECT_FALSE(f.m_pShort->isEnabled());
    Type(f.m_pPrice, "16");
    Click(f.m_pOk);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(sell->m_dPrice, 16);
    EXPECT_DOUBLE_EQ(sell->m_dBasis, 8);
    // The correction stamps the transaction with the current time.
    EXPECT_EQ(sell->m_tCreated, clock.now);
    EXPECT_DOUBLE_EQ(symbol->GetLot(0)->m_dShares, 5) << "tranches stay";
    // 10 * (16 - 15) = 10; the commission of 5 is the same before and after and cancels out.
    EXPECT_DOUBLE_EQ(cash->m_dLast, 10010) << "the 10 more the Sell brought in";
}

}  // namespace

namespace {

// Tab order and label mnemonics are checked together, since both decide whether the form can be
// filled in without a mouse.
TEST_F(SaleDialog, KeyboardReachesEveryFieldInOrder)
{
    CSaleDlg dlg(ctx, *symbol);
    Show(&dlg);
    dlg.activateWindow();
    // Qt reports a focus widget just while a window of the application is active, so the checks
    // below have to wait for the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    CTradeForm& f = dlg.Form();
    ASSERT_EQ(QApplication::focusWidget(), f.m_pShares);
    const QWidget* order[] = {f.m_pShort, f.m_pDate, f.m_pPrice, f.m_pCommission};
    for (const QWidget* w : order) {
        // Each Tab goes to whichever widget has the focus now, so a wrong stop also shows up in
        // the steps after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), w);
    }
    // The mnemonics of the labels lead to their fields.
    const std::pair<Qt::Key, const QWidget*> keys[] = {{Qt::Key_S, f.m_pShares},
                                                       {Qt::Key_D, f.m_pDate},
                                                       {Qt::Key_P, f.m_pPrice},
                                                       {Qt::Key_M, f.m_pCommission}};
    for (const auto& [key, w] : keys) {
        // The key is sent to the dialog and not to a field, so the jump has to come from the
        // label's shortcut. The first one leaves the commission field, where the Tab walk ended.
        QTest::keyClick(&dlg, key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), w);
    }
}

}  // namespace

namespace {

// Here the choice goes through the real list dialog, which proves that the row picked there is the
// tranche that gets sold.
TEST_F(SaleDialog, TheTrancheIsPickedInTheSelectDialog)
{
    ctx.choose = nullptr;  // the real Select dialog
    AddLot(10, 1);
    AddLot(10, 2);
    CSaleDlg dlg(ctx, *symbol);
    Show(&dlg);
    Type(dlg.Form().m_pShares, "15");
    QStringList offered;
    // The click on OK below blocks while the Select dialog is open, so the keys for it are queued
    // beforehand. The callback handles one dialog, which is enough: after the first pick a single
    // tranche is left and no second question comes.
    QTimer::singleShot(0, [&offered] {
        auto* select = qobject_cast<CSelectDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(select, nullptr);
        for (int i = 0; i < select->GetList()->count(); ++i)
            offered << select->GetList()->item(i)->text();
        // The list opens with its first entry selected, so one Down reaches the second tranche.
        QTest::keyClick(select->GetList(), Qt::Key_Down);
        QTest::keyClick(select->GetList(), Qt::Key_Return);
    });
    Click(dlg.Form().m_pOk);
    EXPECT_EQ(offered.size(), 2);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(doc.GetTransactionCount(), 2);
    EXPECT_DOUBLE_EQ(doc.GetTransaction(0)->m_dBasis, 2) << "the second tranche first";
    // 15 shares need all 10 of the chosen tranche and 5 of the other one.
    EXPECT_DOUBLE_EQ(doc.GetTransaction(1)->m_dShares, 5);
    ASSERT_EQ(symbol->GetLotCount(), 1);
    // The tranche bought at 1 remains, as it was only partly sold.
    EXPECT_DOUBLE_EQ(symbol->GetLot(0)->m_dPrice, 1);
}

}  // namespace
