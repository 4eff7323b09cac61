// Transactions: date order in the document, gains, the transactions-view texts and the
// lookups by day and by tranche.
#include "model/Transaction.h"
#include "model/QuotewellDoc.h"

#include "ModelTestTime.h"

using namespace tickora;

namespace {

// Builds a transaction for the tests below, with the price before the basis. It returns a
// unique_ptr because AddTransaction takes ownership, and leaves the symbol for the caller to fill
// in.
std::unique_ptr<CTransaction> Trans(int nType, double shares, double price, double basis,
                                    double commission, Time64 date = 0)
{
    auto t = std::make_unique<CTransaction>();
    t->m_nType = nType;
    t->m_dShares = shares;
    t->m_dPrice = price;
    t->m_dBasis = basis;
    t->m_dCommission = commission;
    t->m_tDate = date;
    return t;
}

// AddTransaction inserts by date and returns a plain pointer to the stored object, which the test
// uses to tell the two transactions of date 2 apart. Dates 3, 1, 2, 2 end up as the second, third,
// fourth and first added.
TEST(Transactions, DateOrderKeepsArrivalOrderOfEqualDates)
{
    CQuotewellDoc doc;
    std::vector<CTransaction*> added;
    for (Time64 d : {3, 1, 2, 2})
        added.push_back(doc.AddTransaction(Trans(TRANS_BUY, 1, 1, 0, 0, d)));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(doc.GetTransactionCount(), 4);
    EXPECT_EQ(doc.GetTransaction(0), added[1]);
    EXPECT_EQ(doc.GetTransaction(1), added[2]) << "the earlier-added of the two";
    EXPECT_EQ(doc.GetTransaction(2), added[3]);
    EXPECT_EQ(doc.GetTransaction(3), added[0]);
    // An index outside the list gives null, and adding null is refused with null in return.
    EXPECT_EQ(doc.GetTransaction(-1), nullptr);
    EXPECT_EQ(doc.GetTransaction(4), nullptr);
    EXPECT_EQ(doc.AddTransaction(nullptr), nullptr);
    EXPECT_EQ(doc.GetTransactionIndex(added[0]), 3);

    // The flag is cleared first, since the additions above have set it and would hide whether
    // RemoveTransaction touches it.
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(doc.RemoveTransaction(added[0]));
    // This one was never added to the document, so removing it must fail and leave the count
    // alone.
    CTransaction stranger;
    EXPECT_FALSE(doc.RemoveTransaction(&stranger));
    EXPECT_FALSE(doc.IsModified()) << "the caller marks the document";
    EXPECT_EQ(doc.GetTransactionCount(), 3);
}

// One document receives the transactions one by one, the other gets the second list in a single
// AddTransactions call, and both must end up in the same order.
TEST(Transactions, ManyAtOnceLandWhereAddingEachWouldPutThem)
{
    // Lists in order, out of order and overlapping the dates already there; the shares number
    // the transactions.
    struct Case {
        std::vector<Time64> there, added;
    };
    // In the last case the dates 2, 5 are numbered 1, 2 and the added 1, 5, 2, 9 are numbered 3 to
    // 6. The merged order is 3, 1, 5, 2, 4, 6: on equal dates, those already there come first.
    const Case cases[] = {
        {{}, {1, 2, 2, 3}},
        {{}, {3, 1, 2, 2}},
        {{1, 2}, {2, 3}},
        {{2, 5}, {1, 5, 2, 9}},
    };
    for (const auto& c : cases) {
        CQuotewellDoc one, many;
        double n = 0;
        std::vector<std::unique_ptr<CTransaction>> list;
        for (Time64 d : c.there) {
            // The count goes up in the first call only, so the matching transactions in both
            // documents carry the same number.
            one.AddTransaction(Trans(TRANS_BUY, ++n, 1, 0, 0, d));
            many.AddTransaction(Trans(TRANS_BUY, n, 1, 0, 0, d));
        }
        for (Time64 d : c.added) {
            one.AddTransaction(Trans(TRANS_BUY, ++n, 1, 0, 0, d));
            list.push_back(Trans(TRANS_BUY, n, 1, 0, 0, d));
        }
        list.push_back(nullptr);  // dropped
        // Building the starting list has marked the document as modified, so the flag is cleared
        // to see that the bulk call sets it by itself.
        many.SetModifiedFlag(false);
        many.AddTransactions(std::move(list));
        EXPECT_TRUE(many.IsModified());
        ASSERT_EQ(many.GetTransactionCount(), one.GetTransactionCount());
        for (int i = 0; i < one.GetTransactionCount(); ++i)
            EXPECT_EQ(many.GetTransaction(i)->m_dShares, one.GetTransaction(i)->m_dShares) << i;
    }
}

// A sale gains shares * (price - basis) less commission: 10 * (15 - 10) - 5 = 45. A purchase that
// has a basis covers a short position, so the difference is turned round: 10 * (10 - 8) - 5 = 15.
// The percentage is taken of shares times basis, 100 in both rows.
TEST(Transactions, GainsAndColumnTexts)
{
    CDisplayFormat fmt;
    fmt.m_nFractions = 0;  // decimals are forced anyway
    // Four decimals apply to shares, basis and price, as in "10.5000", whereas gains and
    // commission keep two whatever is set here.
    fmt.m_nPrecision = 4;
    fmt.m_bThousands = true;
    CDisplayFormat blank = fmt;
    blank.m_bShowZero = false;
    struct Case {
        std::unique_ptr<CTransaction> t;
        double gain;
        const char* gainText;       // showzero on
        const char* percentText;    // showzero on
        const char* blankGainText;  // showzero off
        const char* why;
    };
    // A zero gain is text "0.00" or empty depending on the show-zero setting. The sale without a
    // basis has an empty percentage even with zeros shown, because there is no cost to divide by.
    Case cases[] = {
        {Trans(TRANS_SELL, 10, 15, 10, 5), 45, "45.00", "45.00", "45.00", "a sale"},
        {Trans(TRANS_BUY, 10, 8, 10, 5), 15, "15.00", "15.00", "15.00", "covering a short"},
        {Trans(TRANS_BUY, 10, 8, 0, 5), 0, "0.00", "0.00", "", "a plain purchase"},
        {Trans(TRANS_SHORT, 10, 8, 0, 5), 0, "0.00", "0.00", "", "a short sale"},
        {Trans(TRANS_SPLIT, 2, 0, 1, 0), 0, "0.00", "0.00", "", "a split"},
        {Trans(TRANS_DIVIDEND, 1, 0.5, 0, 0), 0, "0.00", "0.00", "", "a dividend"},
        {Trans(TRANS_SELL, 10, 15, 0, 0), 150, "150.00", "", "150.00",
         "a sale without basis has no percentage"},
        {Trans(TRANS_SELL, 1000, 20, 10, 0), 10000, "10,000.00", "100.00", "10,000.00",
         "thousands"},
    };
    for (const auto& c : cases) {
        std::string s;
        EXPECT_DOUBLE_EQ(c.t->GetGain(), c.gain) << c.why;
        c.t->GetColumnText(TRANSCOL_GAIN, s, fmt);
        EXPECT_EQ(s, c.gainText) << c.why;
        c.t->GetColumnText(TRANSCOL_PERCENT_GAIN, s, fmt);
        EXPECT_EQ(s, c.percentText) << c.why;
        c.t->GetColumnText(TRANSCOL_GAIN, s, blank);
        EXPECT_EQ(s, c.blankGainText) << c.why;
    }

    auto t = Trans(TRANS_SELL, 10.5, 15, 10, 5);
    t->m_strSymbol = "MSFT";
    std::string s;
    // Valid columns are 1 to 9, so 0 and 10 lie just outside. The same string is reused
    // throughout, which means an unknown column has to clear it and not leave the commission text
    // standing.
    const std::pair<int, const char*> columns[] = {
        {TRANSCOL_SYMBOL, "MSFT"},
        {TRANSCOL_TYPE, "Sell"},
        {TRANSCOL_SHARES, "10.5000"},
        {TRANSCOL_BASIS, "10.0000"},
        {TRANSCOL_PRICE, "15.0000"},
        {TRANSCOL_COMMISSION, "5.00"},
        {0, ""},
        {10, ""},
    };
    for (const auto& [col, want] : columns) {
        t->GetColumnText(col, s, fmt);
        EXPECT_EQ(s, want) << "column " << col;
    }
    // An unknown type gives an empty string and not a null pointer, so callers can print it
    // directly.
    EXPECT_STREQ(CTransaction::GetTypeText(9), "");
}

class TransactionLookup : public NewYorkTime {};

// FindTransactionOnDay returns an index, or -1 when symbol, type or day does not match, and the
// symbol is case-sensitive. FindLotTransaction returns a pointer and matches the lot by its
// creation time, here 777, so changing that to 778 loses the link.
TEST_F(TransactionLookup, ByDayAndByTranche)
{
    CQuotewellDoc doc;
    const Time64 day = MakeLocalDateTime(2024, 3, 10);
    auto buy = Trans(TRANS_BUY, 1, 1, 0, 0, day);
    buy->m_strSymbol = "MSFT";
    buy->m_tCreated = 777;
    CTransaction* pBuy = doc.AddTransaction(std::move(buy));
    EXPECT_EQ(doc.FindTransactionOnDay("MSFT", TRANS_BUY, day + 15 * 3600 + 30 * 60), 0)
        << "15:30 finds the transaction dated 00:00";
    EXPECT_EQ(doc.FindTransactionOnDay("MSFT", TRANS_SELL, day), -1);
    EXPECT_EQ(doc.FindTransactionOnDay("msft", TRANS_BUY, day), -1);
    // On this date New York clocks go forward and the day has 23 hours, so 86400 seconds after its
    // midnight is 01:00 on the following day.
    EXPECT_EQ(doc.FindTransactionOnDay("MSFT", TRANS_BUY, day + 86400), -1);

    CPurchaseLot lot;
    lot.m_tCreated = 777;
    EXPECT_EQ(doc.FindLotTransaction("MSFT", TRANS_BUY, &lot), pBuy);
    lot.m_tCreated = 778;
    EXPECT_EQ(doc.FindLotTransaction("MSFT", TRANS_BUY, &lot), nullptr);
    EXPECT_EQ(doc.FindLotTransaction("MSFT", TRANS_BUY, nullptr), nullptr);
}

// Always tells the same time, so the creation time given to converted transactions can be checked
// exactly.
class FixedClock : public IClock {
public:
    Time64 Now() const override { return 5000; }
};

// ConvertLotsToTransactions makes one transaction per lot and leaves them in date order. The sign
// of the shares picks the type: -20 becomes a short sale of 20 shares, 5 becomes a purchase.
TEST(Transactions, LotsOfOlderFilesBecomeTransactions)
{
    CQuotewellDoc doc;
    FixedClock clock;
    CDocumentPorts ports;
    ports.pClock = &clock;
    // The clock has to be in place before the conversion, which takes the creation time from it.
    doc.SetPorts(ports);
    CStockInfo* p = doc.GetSymbol(doc.AddSymbol("MSFT"));
    auto lot = std::make_unique<CPurchaseLot>();
    lot->m_dShares = -20;
    lot->m_dPrice = 30;
    lot->m_dCommission = 4;
    lot->m_tPurchaseDate = 200;
    p->AddLot(std::move(lot));
    auto lot2 = std::make_unique<CPurchaseLot>();
    lot2->m_dShares = 5;
    lot2->m_tPurchaseDate = 100;
    p->AddLot(std::move(lot2));
    doc.ConvertLotsToTransactions();
    ASSERT_EQ(doc.GetTransactionCount(), 2);
    const CTransaction* first = doc.GetTransaction(0);
    const CTransaction* second = doc.GetTransaction(1);
    EXPECT_EQ(first->m_nType, TRANS_BUY) << "date order: the later tranche's date is earlier";
    EXPECT_EQ(second->m_nType, TRANS_SHORT);
    EXPECT_EQ(second->m_dShares, 20) << "shares are positive";
    EXPECT_EQ(second->m_dPrice, 30);
    EXPECT_EQ(second->m_dCommission, 4);
    EXPECT_EQ(second->m_dBasis, 0);
    EXPECT_EQ(second->m_strSymbol, "MSFT");
    EXPECT_EQ(first->m_tCreated, 5000);
    EXPECT_EQ(second->m_tCreated, 5000);
}

}  // namespace
