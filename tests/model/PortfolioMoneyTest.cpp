// The money of a portfolio: purchases (covering shorts first), sales over chosen tranches,
// short sales, corrections of each and splits, checked against a ledger worked out by hand:
// the cash balance, every tranche and every transaction after each step.
#include "model/PurchaseRecord.h"
#include "model/SaleRecord.h"
#include "model/SplitRecord.h"
#include "model/TradeJournal.h"

#include "PortfolioLedger.h"

#include <functional>

using namespace tickora;

namespace {

using Ledger = PortfolioLedger;

// The steps build on one another: each starts from the tranches, cash and journal the step before
// left behind, so they can't be reordered or run alone, and one wrong step shows up in those after
// it too.
TEST_F(Ledger, HandWorkedExamples)
{
    CStockInfo* xyz = Symbol("XYZ");
    CStockInfo* abc = Symbol("ABC");
    const Time64 tDay = MakeLocalDateTime(2025, 3, 3);
    // Looked up by position at the moment a step runs, not when the table is built. The indexes in
    // the table therefore mean the state at that step: trans(4) is the Sell of 50 only after the
    // sale has added its three rows.
    const auto lot = [](CStockInfo* s, int i) { return s->GetLot(i); };
    const auto trans = [&](int i) { return doc.GetTransaction(i); };

    // The journal's rows, named once; each step lists the whole journal after it.
    const TransRow buy1{TRANS_BUY, "XYZ", 100, 20, 0, 10}, buy1c{TRANS_BUY, "XYZ", 100, 21, 0, 10},
        buy2{TRANS_BUY, "XYZ", 50, 22, 0, 5}, buy3{TRANS_BUY, "XYZ", 30, 25, 0, 0},
        sell1{TRANS_SELL, "XYZ", 100, 30, 21, 15}, sell2{TRANS_SELL, "XYZ", 50, 30, 22, 0},
        sell2c{TRANS_SELL, "XYZ", 50, 32, 22, 0}, sell3{TRANS_SELL, "XYZ", 10, 30, 25, 0},
        short1{TRANS_SHORT, "ABC", 50, 10, 0, 5}, short1c{TRANS_SHORT, "ABC", 40, 10, 0, 5},
        cover{TRANS_BUY, "ABC", 40, 8, 10, 6}, kept{TRANS_BUY, "ABC", 20, 8, 0, 0},
        keptc{TRANS_BUY, "ABC", 20, 9, 0, 0}, splitXyz{TRANS_SPLIT, "XYZ", 0, 0, 0, 0},
        splitAbc{TRANS_SPLIT, "ABC", 0, 0, 0, 0};
    // The cash, both tranche lists and the journal are the full state after act has run, not just
    // what it changed, so a side effect on the other symbol fails the step as well.
    struct Step {
        const char* what;
        std::function<void()> act;
        double cash;
        std::vector<LotRow> xyz, abc;
        std::vector<TransRow> journal;
    };
    // A correction books only the difference between the old and the new total. Changing 100 x 20
    // + 10 to 100 x 21 + 10 takes 2110 - 2010 = 100 out, and raising the Sell of 50 from 30 to 32
    // brings 1600 - 1500 = 100 in.
    const Step steps[] = {
        {"buy 100 XYZ @ 20, commission 10: 2010 out",
         [&] { RecordPurchase(doc, *xyz, Trade(100, 20, 10), cash); },
         7990,
         {{100, 20, 10}},
         {},
         {buy1}},
        {"correct it to 100 @ 21: only the difference of 100 out",
         [&] { CorrectPurchase(doc, *lot(xyz, 0), trans(0), Trade(100, 21, 10), cash); },
         7890,
         {{100, 21, 10}},
         {},
         {buy1c}},
        {"buy 50 @ 22, commission 5: 1105 out",
         [&] { RecordPurchase(doc, *xyz, Trade(50, 22, 5), cash); },
         6785,
         {{100, 21, 10}, {50, 22, 5}},
         {},
         {buy1c, buy2}},
        {"buy 30 @ 25 without commission: 750 out",
         [&] { RecordPurchase(doc, *xyz, Trade(30, 25, 0), cash); },
         6035,
         {{100, 21, 10}, {50, 22, 5}, {30, 25, 0}},
         {},
         {buy1c, buy2, buy3}},
        {"sell 160 @ 30, commission 15, over the three tranches: 4800 - 15 in",
         [&] {
             CSalePlan plan(*xyz, 160);
             // A taken tranche leaves the candidates, so the front is the next one each time. The
             // amount still to sell goes from 160 to 60, to 10, to 0, and the third tranche gives
             // only 10 of its 30.
             for (int i = 0; i < 3; ++i)
                 ASSERT_TRUE(plan.Take(plan.GetCandidates().front()));
             ASSERT_TRUE(plan.IsComplete());
             // Each tranche touched gets a Sell of its own whose basis is that tranche's price:
             // 21, 22 and 25. The commission of 15 is charged on the first alone, and the tranche
             // of 20 that remains keeps its price.
             RecordSale(doc, *xyz, plan, Trade(160, 30, 15), cash);
         },
         10820,
         {{20, 25, 0}},
         {},
         {buy1c, buy2, buy3, sell1, sell2, sell3}},
        {"correct the Sell of 50 to 32: its proceeds rise by 100",
         [&] { CorrectSale(doc, *trans(4), 22, Trade(50, 32, 0), cash); },
         10920,
         {{20, 25, 0}},
         {},
         {buy1c, buy2, buy3, sell1, sell2c, sell3}},
        {"short 50 ABC @ 10, commission 5: 495 in",
         [&] { RecordShortSale(doc, *abc, Trade(50, 10, 5), cash); },
         11415,
         {{20, 25, 0}},
         {{-50, 10, 5}},
         {buy1c, buy2, buy3, sell1, sell2c, sell3, short1}},
        {"correct the short tranche to 40: in place, 100 less in",
         [&] { CorrectShortSale(doc, *abc, *lot(abc, 0), nullptr, Trade(40, 10, 5), cash); },
         11315,
         {{20, 25, 0}},
         {{-40, 10, 5}},
         {buy1c, buy2, buy3, sell1, sell2c, sell3, short1c}},
        {"buy 60 ABC @ 8, commission 6: covers the 40, keeps 20 without commission; 486 out",
         [&] { RecordPurchase(doc, *abc, Trade(60, 8, 6), cash); },
         10829,
         {{20, 25, 0}},
         {{20, 8, 0}},
         {buy1c, buy2, buy3, sell1, sell2c, sell3, short1c, cover, kept}},
        {"correct the kept 20 to 9: 20 out",
         [&] {
             // The cover shares the kept tranche's stamp; its own Buy is the one to correct.
             CTransaction* buy = FindTrancheTransaction(doc, *abc, *lot(abc, 0));
             ASSERT_NE(buy, nullptr);
             // The basis tells the two Buys apart: the cover carries the short's price of 10, the
             // kept part carries 0. Correcting the cover by mistake would leave the kept tranche
             // without a matching transaction.
             ASSERT_EQ(buy->m_dBasis, 0);
             // 20 x 9 - 20 x 8 = 20 goes out, and the cover's row stays as it was.
             CorrectPurchase(doc, *lot(abc, 0), buy, Trade(20, 9, 0), cash);
         },
         10809,
         {{20, 25, 0}},
         {{20, 9, 0}},
         {buy1c, buy2, buy3, sell1, sell2c, sell3, short1c, cover, keptc}},
        {"split XYZ 3 : 2",
         [&] {
             // A split moves no money: 20 x 25 and 30 x 16.67 are both 500. The journal gets a row
             // without shares or price, and earlier rows keep their figures from before the split.
             ApplySplit(doc, *xyz, {3, 2}, tDay, false, ++tNow);
         },
         10809,
         {{30, 25.0 * 2 / 3, 0}},
         {{20, 9, 0}},
         {buy1c, buy2, buy3, sell1, sell2c, sell3, short1c, cover, keptc, splitXyz}},
        {"split ABC 1 : 10",
         [&] {
             // A reverse split works the same way: 20 shares at 9 become 2 at 90, still 180.
             ApplySplit(doc, *abc, {1, 10}, tDay, false, ++tNow);
         },
         10809,
         {{30, 25.0 * 2 / 3, 0}},
         {{2, 90, 0}},
         {buy1c, buy2, buy3, sell1, sell2c, sell3, short1c, cover, keptc, splitXyz, splitAbc}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Cleared before each step, so that IsModified below proves this very step marked the
        // document and not an earlier one.
        doc.SetModifiedFlag(false);
        s.act();
        // Cash also checks that the account's own tranche carries the same amount as its balance,
        // so both are tested after each step.
        EXPECT_DOUBLE_EQ(Cash(), s.cash);
        EXPECT_EQ(Lots(*xyz), s.xyz);
        EXPECT_EQ(Lots(*abc), s.abc);
        // The rows point at the symbol texts inside the transactions, so they are compared at once
        // and not kept past the next change.
        EXPECT_EQ(Journal(), s.journal);
        EXPECT_TRUE(doc.IsModified());
    }
    // Every gain counts each commission once: 160 x 30 - (100 x 21 + 50 x 22 + 10 x 25) - 15
    // plus the 100 of the corrected Sell, and (10 - 8) x 40 - 6 on the cover.
    double dGain = 0;
    for (int i = 0; i < doc.GetTransactionCount(); ++i)
        dGain += doc.GetTransaction(i)->GetGain();
    // The total is 1509. The commissions of 10 and 5 paid on the XYZ purchases and the 5 of the
    // short are not part of it; they show only in the cash.
    EXPECT_DOUBLE_EQ(dGain, 4800 - 3450 - 15 + 100 + 74);
}

// A tranche, its transaction and the stamps that tie them together.
TEST_F(Ledger, TranchesAndTheirTransactionsShareStamps)
{
    CStockInfo* s = Symbol("XYZ");
    // The tranche returned is owned by the symbol. The test keeps the plain pointer through a
    // correction and a partial sale, which both change the tranche in place.
    CPurchaseLot* kept = RecordPurchase(doc, *s, Trade(10, 5, 1), cash);
    ASSERT_NE(kept, nullptr);
    // The pair is found by symbol, type and stamp. Trade gives each call a new stamp, so no two
    // trades in this test can be mistaken for each other.
    EXPECT_EQ(doc.FindLotTransaction("XYZ", TRANS_BUY, kept), doc.GetTransaction(0));
    EXPECT_EQ(kept->m_tPurchaseDate, MakeLocalDateTime(2025, 3, 3));

    // The correction restamps both; the pair still finds each other.
    CorrectPurchase(doc, *kept, doc.GetTransaction(0), Trade(10, 6, 1), cash);
    // If only one side got the new stamp, this lookup would fail and the tranche could no longer
    // be corrected together with its Buy.
    EXPECT_EQ(doc.FindLotTransaction("XYZ", TRANS_BUY, kept), doc.GetTransaction(0));
    EXPECT_DOUBLE_EQ(Cash(), 10000 - 51 - 10) << "61.00 - 51.00";

    // A partly sold tranche carries the stamp of the Sell that changed it last.
    CSalePlan plan(*s, 4);
    // Four of the ten shares are sold, so the tranche lives on with six and its pointer stays
    // valid for the lookup below.
    ASSERT_TRUE(plan.Take(kept));
    RecordSale(doc, *s, plan, Trade(4, 7, 0), cash);
    EXPECT_EQ(doc.FindLotTransaction("XYZ", TRANS_SELL, kept), doc.GetTransaction(1));

    CPurchaseLot* shortLot = RecordShortSale(doc, *s, Trade(3, 8, 0), cash);
    // The Short is the third row, after the Buy and the Sell; the correction changed its row and
    // added none.
    EXPECT_EQ(doc.FindLotTransaction("XYZ", TRANS_SHORT, shortLot), doc.GetTransaction(2));
}

TEST_F(Ledger, ACorrectedDateMovesTheTransactionToItsPlace)
{
    CStockInfo* s = Symbol("XYZ");
    // Both trades start with the same day from Trade and get their own dates below, so the order
    // in the journal comes from the dates.
    tickora::CTradeRecord early = Trade(1, 1, 0), late = Trade(1, 2, 0);
    early.tDate = MakeLocalDateTime(2025, 1, 10);
    late.tDate = MakeLocalDateTime(2025, 2, 10);
    CPurchaseLot* first = RecordPurchase(doc, *s, early, cash);
    RecordPurchase(doc, *s, late, cash);
    CTransaction* buy = FindTrancheTransaction(doc, *s, *first);
    ASSERT_EQ(doc.GetTransactionIndex(buy), 0);

    // Shares, price and commission are unchanged, so only the date can be what moves the
    // transaction.
    tickora::CTradeRecord moved = Trade(1, 1, 0);
    moved.tDate = MakeLocalDateTime(2025, 3, 10);
    CorrectPurchase(doc, *first, buy, moved, cash);
    // 10 March is later than the other Buy's 10 February, so the two change places. The pointer
    // still names the same transaction after the move, while its index does not.
    EXPECT_EQ(doc.GetTransactionIndex(buy), 1) << "the journal stays in date order";
    EXPECT_EQ(buy->m_tDate, moved.tDate);

    // A Sell corrected to an earlier day moves before both.
    auto t = std::make_unique<CTransaction>();
    t->m_nType = TRANS_SELL;
    t->m_tDate = MakeLocalDateTime(2025, 4, 1);
    // The document takes ownership and hands back a plain pointer, which is used for the
    // correction below.
    CTransaction* sell = doc.AddTransaction(std::move(t));
    tickora::CTradeRecord sold = Trade(0, 0, 0);
    sold.tDate = MakeLocalDateTime(2024, 12, 31);
    // Without a cash account the correction is only about the date, and the Sell goes from the
    // last place to the first.
    CorrectSale(doc, *sell, 0, sold, nullptr);
    EXPECT_EQ(doc.GetTransactionIndex(sell), 0);
}

TEST_F(Ledger, PurchasesCoverShortsFirstAndChargeTheCommissionOnce)
{
    struct Case {
        const char* why;
        std::vector<LotRow> before;
        double shares, price, commission;
        std::vector<LotRow> after;
        std::vector<TransRow> journal;
    };
    // In the first case 100 shares cover 30 and then 50, and 20 are left to keep. Each cover is a
    // Buy whose basis is the price of the short it closes, 12 and then 11, while the kept part has
    // basis 0. A short covered in part keeps its own price and commission: -50 + 30 = -20.
    const Case cases[] = {
        {"two shorts covered, 20 kept: the commission only on the first Buy",
         {{-30, 12, 1}, {-50, 11, 1}},
         100,
         10,
         9,
         {{20, 10, 0}},
         {{TRANS_BUY, "S", 30, 10, 12, 9},
          {TRANS_BUY, "S", 50, 10, 11, 0},
          {TRANS_BUY, "S", 20, 10, 0, 0}}},
        {"part of one short covered: no tranche and no third transaction",
         {{-50, 12, 1}},
         30,
         10,
         9,
         {{-20, 12, 1}},
         {{TRANS_BUY, "S", 30, 10, 12, 9}}},
        {"exactly the short: it is gone and nothing is kept",
         {{-30, 12, 1}},
         30,
         10,
         9,
         {},
         {{TRANS_BUY, "S", 30, 10, 12, 9}}},
        {"long tranches are passed by; the short after them is covered",
         {{10, 5, 0}, {-30, 12, 0}, {5, 6, 0}},
         40,
         10,
         2,
         {{10, 5, 0}, {5, 6, 0}, {10, 10, 0}},
         {{TRANS_BUY, "S", 30, 10, 12, 2}, {TRANS_BUY, "S", 10, 10, 0, 0}}},
        {"nothing short: one tranche with the whole commission",
         {{10, 5, 0}},
         10,
         6,
         1,
         {{10, 5, 0}, {10, 6, 1}},
         {{TRANS_BUY, "S", 10, 6, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh document for each case, so the journal holds only what this one purchase wrote.
        CQuotewellDoc d;
        CStockInfo* s = d.GetSymbol(d.AddSymbol("S"));
        for (const LotRow& r : c.before) {
            auto l = std::make_unique<CPurchaseLot>();
            l->m_dShares = r.shares;
            l->m_dPrice = r.price;
            l->m_dCommission = r.commission;
            s->AddLot(std::move(l));
        }
        // This account has no tranche and starts at zero, so its balance afterwards is exactly
        // what was debited.
        CStockInfo* acct = d.GetSymbol(d.AddSymbol("@C"));
        RecordPurchase(d, *s, Trade(c.shares, c.price, c.commission), acct);
        EXPECT_EQ(Lots(*s), c.after);
        // Read here by hand because the fixture's Journal looks at its own document, not at this
        // one.
        std::vector<TransRow> journal;
        for (int i = 0; i < d.GetTransactionCount(); ++i) {
            const CTransaction* t = d.GetTransaction(i);
            journal.push_back({t->m_nType, t->m_strSymbol.c_str(), t->m_dShares, t->m_dPrice,
                               t->m_dBasis, t->m_dCommission});
        }
        EXPECT_EQ(journal, c.journal);
        // In the first case 100 x 10 + 9 = 1009 goes out, although three transactions were
        // written. The balance may go below zero.
        EXPECT_DOUBLE_EQ(acct->m_dLast, -(c.shares * c.price + c.commission))
            << "debited once by the whole total";
    }
}

TEST_F(Ledger, SalesTakeOnlyLongTranchesInTheChosenOrder)
{
    CStockInfo* s = Symbol("S");
    // The short tranche sits between the long ones on purpose: skipping it must not upset the
    // order or the positions of the others.
    for (const LotRow& r : std::vector<LotRow>{{10, 1, 0}, {-50, 9, 0}, {10, 2, 0}, {10, 3, 0}}) {
        auto l = std::make_unique<CPurchaseLot>();
        l->m_dShares = r.shares;
        l->m_dPrice = r.price;
        s->AddLot(std::move(l));
    }
    // 10 - 50 + 10 + 10 = -20. The net figure can't tell how much may be sold; the long tranches
    // alone add up to 30.
    EXPECT_DOUBLE_EQ(s->GetShares(), -20);
    EXPECT_DOUBLE_EQ(GetLongShares(*s), 30) << "a short tranche is not held for sale";

    // Fetched before the sale, because used-up tranches are removed and the positions shift.
    CPurchaseLot* first = s->GetLot(0);
    CPurchaseLot* shortLot = s->GetLot(1);
    CPurchaseLot* second = s->GetLot(2);
    CPurchaseLot* third = s->GetLot(3);
    CSalePlan plan(*s, 25);
    EXPECT_EQ(plan.GetCandidates(), (std::vector<CPurchaseLot*>{first, second, third}));
    // A refused Take changes nothing in the plan: the candidates are the same for the next call.
    EXPECT_FALSE(plan.Take(shortLot));
    // The last tranche is taken first, so that the order of the Sells below can come only from the
    // choice and not from the list.
    ASSERT_TRUE(plan.Take(third));
    EXPECT_FALSE(plan.Take(third)) << "a tranche is taken once";
    EXPECT_EQ(plan.GetCandidates(), (std::vector<CPurchaseLot*>{first, second}));
    ASSERT_TRUE(plan.Take(first));
    // Two tranches of 10 cover 20 of the 25, and a candidate is still left, so the plan is open
    // until the second tranche gives the last 5.
    EXPECT_FALSE(plan.IsComplete());
    ASSERT_TRUE(plan.Take(second));
    EXPECT_TRUE(plan.IsComplete());
    EXPECT_DOUBLE_EQ(plan.GetRemaining(), 0);
    EXPECT_EQ(Lots(*s).size(), 4u) << "planning changes nothing";
    EXPECT_EQ(doc.GetTransactionCount(), 0);

    RecordSale(doc, *s, plan, Trade(25, 4, 2), cash);
    // The first and third tranches are used up and removed, the second keeps 5 of its 10, and the
    // short is untouched.
    EXPECT_EQ(Lots(*s), (std::vector<LotRow>{{-50, 9, 0}, {5, 2, 0}}));
    // The bases 3, 1, 2 follow the order of taking. The commission of 2 falls on the first Sell,
    // whichever tranche that is.
    EXPECT_EQ(Journal(), (std::vector<TransRow>{{TRANS_SELL, "S", 10, 4, 3, 2},
                                                {TRANS_SELL, "S", 10, 4, 1, 0},
                                                {TRANS_SELL, "S", 5, 4, 2, 0}}));
    EXPECT_DOUBLE_EQ(Cash(), 10000 + 100 - 2);
}

TEST_F(Ledger, ASaleEndsWhenNoTrancheIsLeft)
{
    // Fractional shares that add up to a hair less than the sale: the plan is complete once
    // every tranche is taken, and only the shares really sold are booked.
    CStockInfo* s = Symbol("S");
    // As doubles 0.1 and 0.2 add up to slightly more than 0.3, so the sale below asks for 1e-12 on
    // top to be surely above what is held.
    for (double d : {0.1, 0.2}) {
        auto l = std::make_unique<CPurchaseLot>();
        l->m_dShares = d;
        l->m_dPrice = 10;
        s->AddLot(std::move(l));
    }
    CSalePlan plan(*s, 0.3 + 1e-12);
    ASSERT_TRUE(plan.Take(s->GetLot(0)));
    ASSERT_TRUE(plan.Take(s->GetLot(1)));
    EXPECT_TRUE(plan.IsComplete());
    // Complete therefore does not mean that the whole amount was found; GetRemaining tells what is
    // missing.
    EXPECT_GT(plan.GetRemaining(), 0);
    RecordSale(doc, *s, plan, Trade(0.3, 10, 0), cash);
    // Both tranches are gone, without a leftover of some tiny fraction.
    EXPECT_EQ(s->GetLotCount(), 0);
    EXPECT_NEAR(Cash(), 10003, 1e-9);

    // The sale above emptied the symbol, so this plan has no candidates and is complete from the
    // start, with nothing taken.
    CSalePlan nothing(*s, 5);
    EXPECT_TRUE(nothing.IsComplete()) << "no long tranche at all";
}

TEST_F(Ledger, ShortSaleCreditsTheSignedProceeds)
{
    struct Case {
        double shares, price, commission, cashChange;
        const char* why;
    };
    // The credit is the absolute number of shares times the price, less the commission: 50 x 10 -
    // 5 = 495 for either sign, and 1 x 2 - 5 = -3, which lowers the balance.
    const Case cases[] = {
        {50, 10, 5, 495, "the usual short sale"},
        {-50, 10, 5, 495, "shares typed negative with Short checked"},
        {1, 2, 5, -3, "a commission above the proceeds takes cash out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CStockInfo* s = Symbol("S");
        // Clears the tranche of the case before, so that exactly one is left to compare.
        s->DeleteAllLots();
        // The account is shared by the cases, so each one is measured by the change and not by the
        // balance.
        const double before = Cash();
        CPurchaseLot* l = RecordShortSale(doc, *s, Trade(c.shares, c.price, c.commission), cash);
        EXPECT_EQ(Lots(*s), (std::vector<LotRow>{{-std::fabs(c.shares), c.price, c.commission}}));
        EXPECT_DOUBLE_EQ(Cash() - before, c.cashChange);
        // Found through the tranche, because the journal still holds the Shorts of earlier cases.
        const CTransaction* t = doc.FindLotTransaction("S", TRANS_SHORT, l);
        ASSERT_NE(t, nullptr);
        // The sign lives in the tranche only: it holds -50 where the transaction says 50.
        EXPECT_DOUBLE_EQ(t->m_dShares, std::fabs(c.shares));
    }
}

TEST_F(Ledger, CorrectingAShortTrancheKeepsOneTrancheAndOneShort)
{
    CStockInfo* s = Symbol("S");
    CPurchaseLot* l = RecordShortSale(doc, *s, Trade(50, 10, 5), cash);
    ASSERT_DOUBLE_EQ(Cash(), 10495);
    // The tranche editor may hand over no transaction, or a Sell that happens to share the
    // stamp: either way the tranche's own Short is the one corrected.
    CTransaction stray;
    stray.m_nType = TRANS_SELL;
    CorrectShortSale(doc, *s, *l, &stray, Trade(60, 11, 4), cash);
    EXPECT_EQ(Lots(*s), (std::vector<LotRow>{{-60, 11, 4}}));
    EXPECT_EQ(Journal(), (std::vector<TransRow>{{TRANS_SHORT, "S", 60, 11, 0, 4}}));
    // The first entry brought 495 in, so the correction adds only 656 - 495 = 161.
    EXPECT_DOUBLE_EQ(Cash(), 10000 + 656) << "660 - 4 in all, not 495 + 656";
    EXPECT_EQ(stray.m_dShares, 0) << "the stray Sell is left alone";
}

TEST_F(Ledger, CashStepChoosesNothingOrTheGivenAccount)
{
    CStockInfo* s = Symbol("S");
    // The tranche and the transaction are recorded as usual; a null account leaves out just the
    // cash entry.
    RecordPurchase(doc, *s, Trade(10, 5, 0), nullptr);
    EXPECT_DOUBLE_EQ(Cash(), 10000) << "no cash symbol chosen: no cash entry";
    EXPECT_EQ(s->GetLotCount(), 1);

    // A cash account without a tranche has only its balance.
    CStockInfo* bare = Symbol("@BANK");
    CreditCashSymbol(doc, bare, 12.5);
    DebitCashSymbol(doc, bare, 2.5);
    // Read directly from the balance, since the fixture's Cash needs a tranche to compare with.
    EXPECT_DOUBLE_EQ(bare->m_dLast, 10);
    // The accounts come in the order they were added, and S, an ordinary symbol, is not among
    // them.
    EXPECT_EQ(CollectCashSymbols(doc), (std::vector<CStockInfo*>{cash, bare}));
}

// ---- splits ----

TEST(SplitRatio, OnlyNumbersAboveZeroAreTaken)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // The whole text must be one number, with blanks around it allowed: 2x is refused, where a
    // reader like atof would take the 2. Infinity, nan and an overflow such as 1e999 are refused
    // too, and so is a decimal comma.
    const Case cases[] = {
        {"2", true, 2},      {" 1.5 ", true, 1.5}, {"+3", true, 3},   {"10", true, 10},
        {"0", false, 0},     {"-2", false, 0},     {"", false, 0},    {"  ", false, 0},
        {"two", false, 0},   {"2x", false, 0},     {"inf", false, 0}, {"nan", false, 0},
        {"1e999", false, 0}, {"0.0", false, 0},    {"1,5", false, 0}, {"+-1", false, 0},
    };
    for (const Case& c : cases) {
        // A start value that no case can produce shows that a refused text leaves the output
        // alone.
        double v = -7;
        EXPECT_EQ(ParseSplitNumber(c.text, v), c.ok) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -7) << '"' << c.text << '"';
    }
}

TEST_F(Ledger, SplitRescalesTranchesAndRecordsOneSplitADay)
{
    struct Case {
        CSplitRatio ratio;
        std::vector<LotRow> before, after;
    };
    // Shares are multiplied by the ratio and prices divided by it, while the commission stays: at
    // 2 : 1, 100 at 50 becomes 200 at 25. A short keeps its sign, from -10 at 30 to -20 at 15.
    const Case cases[] = {
        {{2, 1}, {{100, 50, 1}, {-10, 30, 0}}, {{200, 25, 1}, {-20, 15, 0}}},
        {{1, 10}, {{100, 5, 0}}, {{10, 50, 0}}},
        {{3, 2}, {{20, 25, 0}}, {{30, 25.0 * 2 / 3, 0}}},
    };
    // A time in the afternoon, so that the checks below show the split is stored and found by its
    // day alone.
    const Time64 tDay = MakeLocalDateTime(2025, 6, 2, 15, 30);
    for (const Case& c : cases) {
        CQuotewellDoc d;
        CStockInfo* s = d.GetSymbol(d.AddSymbol("S"));
        for (const LotRow& r : c.before) {
            auto l = std::make_unique<CPurchaseLot>();
            *l = CPurchaseLot{r.shares, r.price, 0, r.commission, 0, 0};
            s->AddLot(std::move(l));
        }
        EXPECT_FALSE(HasSplitOnDay(d, *s, tDay));
        const CSplitResult res = ApplySplit(d, *s, c.ratio, tDay, false, 99);
        EXPECT_EQ(Lots(*s), c.after);
        ASSERT_NE(res.pTransaction, nullptr);
        EXPECT_FALSE(res.bHistoryChanged);
        EXPECT_EQ(res.pTransaction->m_tDate, MakeLocalDateTime(2025, 6, 2)) << "the day, 00:00";
        EXPECT_EQ(res.pTransaction->m_tCreated, 99);
        EXPECT_EQ(res.pTransaction->m_dShares, 0) << "the ratio is not kept";
        // Another hour of the same day finds the split, and the next day does not.
        EXPECT_TRUE(HasSplitOnDay(d, *s, MakeLocalDateTime(2025, 6, 2, 9)));
        EXPECT_FALSE(HasSplitOnDay(d, *s, MakeLocalDateTime(2025, 6, 3)));
    }
    CStockInfo* s = Symbol("T");
    auto l = std::make_unique<CPurchaseLot>();
    l->m_dShares = 10;
    l->m_dPrice = 4;
    s->AddLot(std::move(l));
    // Either part at zero or below refuses the split before anything is touched: no transaction
    // comes back, and the tranche keeps its 10 shares at 4.
    for (const CSplitRatio bad : {CSplitRatio{0, 1}, CSplitRatio{2, 0}, CSplitRatio{-2, 1}}) {
        EXPECT_EQ(ApplySplit(doc, *s, bad, tDay, true, 1).pTransaction, nullptr);
        EXPECT_EQ(Lots(*s), (std::vector<LotRow>{{10, 4, 0}}));
    }
}

}  // namespace
