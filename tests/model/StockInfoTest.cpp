// The symbol record: kinds of symbols, copy and compare, holding values, tranche and history
// list operations and splits.
#include "model/StockInfo.h"

#include "model/FieldIds.h"
#include "model/Hints.h"

#include "ModelTestTime.h"

#include <functional>
#include <string>
#include <vector>

using namespace tickora;

namespace {

// Builds a tranche from the three numbers that the holding values depend on. The remaining members
// keep the values a new CPurchaseLot has. The result is a unique_ptr, so a call can be passed
// straight to AddLot, which returns a raw pointer for later use.
std::unique_ptr<CPurchaseLot> Lot(double dShares, double dPrice, double dCommission = 0)
{
    auto p = std::make_unique<CPurchaseLot>();
    p->m_dShares = dShares;
    p->m_dPrice = dPrice;
    p->m_dCommission = dCommission;
    return p;
}

// The kind is a single answer, while the two fund predicates overlap. "ABCXX" passes both
// predicates yet has the kind SYMKIND_MONEY_MARKET, so the narrower money market test has to win
// over the fund test.
TEST(StockInfoKind, DecidedByTheTextAlone)
{
    struct Case {
        const char* symbol;
        int kind;
        bool bMutual;
        bool bMoney;
        // Printed when the kind check of a row fails; left empty where the symbol explains itself.
        const char* why;
    };
    // The \xC4 symbol is written as two adjacent literals because a hex escape takes in every hex
    // digit after it, so B, C and D would otherwise become part of the number.
    const Case cases[] = {
        {"VFINX", SYMKIND_MUTUAL_FUND, true, false, "five characters ending in X"},
        {"ABCXX", SYMKIND_MONEY_MARKET, true, true, "a money market also passes the fund test"},
        {"vfinx", SYMKIND_MUTUAL_FUND, true, false, "lower case counts"},
        {"ABCDEX", SYMKIND_OTHER, false, false, "six characters"},
        {"AB-DX", SYMKIND_OTHER, false, false, "a '-' among the first four"},
        {"\xC4"
         "BCDX",
         SYMKIND_OTHER, false, false, "a byte above 0x7F is no letter"},
        {"@", SYMKIND_OTHER, false, false, "'@' alone is an ordinary symbol"},
        {"@CASH", SYMKIND_CASH, false, false, ""},
        {"^DJI", SYMKIND_INDEX, false, false, ""},
        {"$INDU", SYMKIND_INDEX, false, false, ""},
        {"#X", SYMKIND_HASH, false, false, ""},
        {"MSFT", SYMKIND_OTHER, false, false, ""},
        {"", SYMKIND_OTHER, false, false, ""},
    };
    for (const auto& c : cases) {
        const CStockInfo s(c.symbol);
        EXPECT_EQ(s.GetSymbolKind(), c.kind) << c.symbol << ": " << c.why;
        EXPECT_EQ(s.IsMutualFund(), c.bMutual) << c.symbol;
        EXPECT_EQ(s.IsMoneyMarketFund(), c.bMoney) << c.symbol;
    }
}

// The letter after '=' selects the code, and 0 means that the symbol has no type. Text before the
// '=' is required: "x=m" gives 3 but "=c" gives 0.
TEST(StockInfoKind, SymbolTypeCode)
{
    const std::pair<const char*, int> cases[] = {
        {"abc=c", 6}, {"x=m", 3}, {"x=o", 5},   {"x=t", 2},
        {"x=v", 4},   {"x=w", 7}, {"ABC=X", 0},  // no such letter
        {"=c", 0},                               // nothing before the '='
        {"abc", 0},
    };
    for (const auto& [symbol, code] : cases)
        EXPECT_EQ(CStockInfo(symbol).GetSymbolTypeCode(), code) << symbol;
}

TEST(StockInfoHolding, ValuesSumTheTranches)
{
    // Plain numbers rather than CPurchaseLot objects, since the vector in each row is filled from
    // a braced list, which copies its elements, and a unique_ptr cannot be copied.
    struct LotSpec {
        double shares, price, commission;
    };
    struct Case {
        std::vector<LotSpec> lots;
        double last;
        // Expected results in the order of the checks below. Basis is the sum of shares times
        // price, cost is basis plus commission, value is net shares times the last price, and
        // average is basis over net shares, or 0 when there are none.
        double shares, basis, commission, value, average, cost, gain, percent;
        const char* why;
    };
    // In the short sale, -100 shares at 50 give a basis of -5000, and the commission of 5 makes
    // the cost -4995. At a last price of 40 the value is -4000, so the gain is -4000 + 4995 = 995.
    // The percentage divides by |cost|, 4995, which keeps its sign the same as that of the gain.
    // Where the value is 0 the gain is forced to 0, but the percentage still uses value minus
    // cost: (0 - 205) / 205 gives -100.
    const Case cases[] = {
        {{}, 30, 0, 0, 0, 0, 0, 0, 0, 0, "no tranches: all 0, no division by zero"},
        {{{100, 20, 10}, {50, 26, 5}},
         30,
         150,
         3300,
         15,
         4500,
         22,
         3315,
         1185,
         1185.0 / 3315 * 100,
         "two purchases"},
        {{{100, 20, 0}, {-100, 25, 0}},
         30,
         0,
         -500,
         0,
         0,
         0,
         -500,
         0,
         100,
         "long and short cancel: no value, so no gain, but a percentage of |cost|"},
        {{{-100, 50, 5}},
         40,
         -100,
         -5000,
         5,
         -4000,
         50,
         -4995,
         995,
         995.0 / 4995 * 100,
         "a short sale gains when the price falls"},
        {{{10, 20, 5}},
         0,
         10,
         200,
         5,
         0,
         20,
         205,
         0,
         -100,
         "no quote yet: the gain is 0 while the percentage counts the cost as lost"},
    };
    for (const auto& c : cases) {
        CStockInfo s("MSFT");
        s.m_dLast = c.last;
        for (const auto& l : c.lots)
            s.AddLot(Lot(l.shares, l.price, l.commission));
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so a getter may multiply and
        // divide in another order than the expected expressions, such as 1185.0 / 3315 * 100.
        EXPECT_DOUBLE_EQ(s.GetShares(), c.shares) << c.why;
        EXPECT_DOUBLE_EQ(s.GetTotalBasis(), c.basis) << c.why;
        EXPECT_DOUBLE_EQ(s.GetTotalCommission(), c.commission) << c.why;
        EXPECT_DOUBLE_EQ(s.GetCurrentValue(), c.value) << c.why;
        EXPECT_DOUBLE_EQ(s.GetAverageBasis(), c.average) << c.why;
        EXPECT_DOUBLE_EQ(s.GetTotalCost(), c.cost) << c.why;
        EXPECT_DOUBLE_EQ(s.GetGain(), c.gain) << c.why;
        EXPECT_DOUBLE_EQ(s.GetPercentGain(), c.percent) << c.why;
        // Portfolio membership follows the net share count, not the number of tranches. The row
        // with 100 and -100 shares has two tranches and is outside the view, while the short
        // position of -100 is inside it.
        EXPECT_EQ(s.IsInView(VIEW_PORTFOLIO), c.shares != 0) << c.why;
        // The field table reaches the same getters.
        EXPECT_DOUBLE_EQ(s.GetFieldValue(FIELD_GAIN), c.gain) << c.why;
        EXPECT_DOUBLE_EQ(s.GetFieldValue(FIELD_TOTAL_COST), c.cost) << c.why;
    }
}

// A split acts on two separate things: ApplySplit changes the tranches of one symbol, and the
// static ApplySplitToHistory changes a list handed to it, up to a given time.
TEST(StockInfoHolding, SplitsOfTranchesAndHistory)
{
    struct Case {
        double dNew, dOld, shares, price, wantShares, wantPrice;
    };
    // Shares are multiplied by dNew / dOld and the price by dOld / dNew, so their product stays
    // the same. For 1 new per 3 old, 300 shares at 10 become 100 at 30, and both are worth 3000.
    // The sign of a short tranche survives.
    const Case cases[] = {
        {2, 1, 100, 50, 200, 25},
        {2, 1, -100, 50, -200, 25},  // a short tranche
        {1, 3, 300, 10, 100, 30},    // a reverse split
    };
    for (const auto& c : cases) {
        CStockInfo s("X");
        s.AddLot(Lot(c.shares, c.price));
        s.ApplySplit(c.dNew, c.dOld);
        EXPECT_DOUBLE_EQ(s.GetLot(0)->m_dShares, c.wantShares);
        EXPECT_DOUBLE_EQ(s.GetLot(0)->m_dPrice, c.wantPrice);
    }

    HistoryList list;
    for (Time64 t : {100, 200}) {
        auto r = std::make_unique<CHistoryRecord>();
        r->m_tTime = t;
        // All six prices start at 50, so one expected value serves for each of them after the
        // split, and a price left out of the adjustment shows up as 50.
        r->m_dOpen = r->m_dClose = r->m_dBid = r->m_dAsk = r->m_dHigh = r->m_dLow = 50;
        r->m_dVolume = 1000;
        list.push_back(std::move(r));
    }
    // The limit is exclusive: with a split time of 200, the record at 100 is halved and the one at
    // exactly 200 counts as already traded at the new price.
    CStockInfo::ApplySplitToHistory(list, 200, 2, 1);
    for (double v : {list[0]->m_dOpen, list[0]->m_dClose, list[0]->m_dBid, list[0]->m_dAsk,
                     list[0]->m_dHigh, list[0]->m_dLow})
        EXPECT_DOUBLE_EQ(v, 25);
    EXPECT_DOUBLE_EQ(list[0]->m_dVolume, 1000) << "volume is not split";
    EXPECT_DOUBLE_EQ(list[1]->m_dClose, 50) << "a record at the split time is not before it";
}

// A tranche is identified by its address, and only within the list of the symbol that is asked to
// remove it.
TEST(StockInfoHolding, RemoveLotOnlyRemovesItsOwn)
{
    CStockInfo a("A"), b("B");
    CPurchaseLot* pA = a.AddLot(Lot(1, 1));
    CPurchaseLot* pB = b.AddLot(Lot(2, 2));
    // A pointer from another symbol's list must leave both lists as they were; the two counts
    // below check each side.
    a.RemoveLot(pB);
    EXPECT_EQ(a.GetLotCount(), 1);
    EXPECT_EQ(b.GetLotCount(), 1);
    a.RemoveLot(pA);
    EXPECT_EQ(a.GetLotCount(), 0);
    // An index outside the list gives a null pointer instead of an error, so callers have to test
    // the result. Here the list is empty and 0 is already past its end.
    EXPECT_EQ(a.GetLot(0), nullptr);
    // This list still holds a tranche, so the null comes from the negative index and not from an
    // empty list.
    EXPECT_EQ(b.GetLot(-1), nullptr);
}

// Each row changes one member of a fresh tranche. A member added to CPurchaseLot needs its own row
// here, or leaving it out of IsEqual or CopyFrom would go unnoticed.
TEST(PurchaseLot, EqualityCoversEveryMember)
{
    using Change = std::function<void(CPurchaseLot&)>;
    const std::pair<const char*, Change> changes[] = {
        {"shares", [](CPurchaseLot& l) { l.m_dShares = 1; }},
        {"price", [](CPurchaseLot& l) { l.m_dPrice = 1; }},
        {"date", [](CPurchaseLot& l) { l.m_tPurchaseDate = 1; }},
        {"commission", [](CPurchaseLot& l) { l.m_dCommission = 1; }},
        {"reserved", [](CPurchaseLot& l) { l.m_dReserved = 1; }},
        {"stamp", [](CPurchaseLot& l) { l.m_tCreated = 1; }},
    };
    for (const auto& [name, change] : changes) {
        CPurchaseLot a, b;
        change(b);
        // The order of the two checks matters. Once IsEqual is known to see the member, the
        // equality after CopyFrom proves that the member was carried over.
        EXPECT_FALSE(a.IsEqual(b)) << name;
        a.CopyFrom(b);
        EXPECT_TRUE(a.IsEqual(b)) << name;
    }
}

// Each row changes one member of a record; IsEqual must see it and CopyFrom must carry it.
TEST(StockInfoCopy, EveryComparedMemberIsCopiedAndCompared)
{
    using Change = std::function<void(CStockInfo&)>;
    // Each value has to differ from what the record holds beforehand. Quote server and reserved 1
    // start at -1, and the symbol starts as "X", so "Y" is a real change. The last row alters a
    // tranche that is already there, while the one before it adds a second.
    const std::pair<const char*, Change> changes[] = {
        {"symbol", [](CStockInfo& s) { s.m_strSymbol = "Y"; }},
        {"company", [](CStockInfo& s) { s.m_strCompany = "Y"; }},
        {"notes", [](CStockInfo& s) { s.m_strNotes = "Y"; }},
        {"exchange", [](CStockInfo& s) { s.m_strExchange = "Y"; }},
        {"last", [](CStockInfo& s) { s.m_dLast = 1; }},
        {"change", [](CStockInfo& s) { s.m_dChange = 1; }},
        {"tick", [](CStockInfo& s) { s.m_nTick = 1; }},
        {"percent change", [](CStockInfo& s) { s.m_dPercentChange = 1; }},
        {"volume", [](CStockInfo& s) { s.m_dVolume = 1; }},
        {"last update", [](CStockInfo& s) { s.m_tLastUpdate = 1; }},
        {"last trade", [](CStockInfo& s) { s.m_tLastTrade = 1; }},
        {"last trade size", [](CStockInfo& s) { s.m_nLastTradeSize = 1; }},
        {"open", [](CStockInfo& s) { s.m_dOpen = 1; }},
        {"open interest", [](CStockInfo& s) { s.m_dOpenInterest = 1; }},
        {"previous close", [](CStockInfo& s) { s.m_dPrevClose = 1; }},
        {"bid", [](CStockInfo& s) { s.m_dBid = 1; }},
        {"bid size", [](CStockInfo& s) { s.m_nBidSize = 1; }},
        {"ask", [](CStockInfo& s) { s.m_dAsk = 1; }},
        {"ask size", [](CStockInfo& s) { s.m_nAskSize = 1; }},
        {"high", [](CStockInfo& s) { s.m_dHigh = 1; }},
        {"low", [](CStockInfo& s) { s.m_dLow = 1; }},
        {"52-week high", [](CStockInfo& s) { s.m_d52WeekHigh = 1; }},
        {"52-week low", [](CStockInfo& s) { s.m_d52WeekLow = 1; }},
        {"P/E", [](CStockInfo& s) { s.m_dPERatio = 1; }},
        {"EPS", [](CStockInfo& s) { s.m_dEPS = 1; }},
        {"dividend", [](CStockInfo& s) { s.m_dDividend = 1; }},
        {"yield", [](CStockInfo& s) { s.m_dYield = 1; }},
        {"alert high", [](CStockInfo& s) { s.m_dAlertHigh = 1; }},
        {"alert low", [](CStockInfo& s) { s.m_dAlertLow = 1; }},
        {"quote server", [](CStockInfo& s) { s.m_nQuoteServer = 3; }},
        {"reserved 1", [](CStockInfo& s) { s.m_nReserved1 = 3; }},
        {"update mode", [](CStockInfo& s) { s.m_nUpdateMode = 1; }},
        {"reserved 2", [](CStockInfo& s) { s.m_nReserved2 = 3; }},
        {"update interval", [](CStockInfo& s) { s.m_nUpdateInterval = 3; }},
        {"history override", [](CStockInfo& s) { s.m_bHistoryOverride = true; }},
        {"save intraday", [](CStockInfo& s) { s.m_bSaveIntraday = true; }},
        {"intraday file", [](CStockInfo& s) { s.m_strIntradayFile = "y.txt"; }},
        {"save end of day", [](CStockInfo& s) { s.m_bSaveEndOfDay = true; }},
        {"end-of-day file", [](CStockInfo& s) { s.m_strEodFile = "y.txt"; }},
        {"reserved 3", [](CStockInfo& s) { s.m_nReserved3 = 3; }},
        {"tranche count", [](CStockInfo& s) { s.AddLot(Lot(1, 1)); }},
        {"tranche content", [](CStockInfo& s) { s.GetLot(0)->m_dReserved = 5; }},
    };
    for (const auto& [name, change] : changes) {
        CStockInfo base("X");
        // One tranche is needed from the start, because the "tranche content" row dereferences
        // GetLot(0).
        base.AddLot(Lot(10, 2));
        CStockInfo changed("X");
        changed.CopyFrom(base);
        // Both records must be equal before the change; otherwise the inequality checked next
        // could come from some other member and the row would prove nothing.
        ASSERT_TRUE(changed.IsEqual(base)) << name;
        change(changed);
        // For the "tranche content" row this also shows that CopyFrom duplicates tranches: if both
        // records shared one, the edit would reach base as well and they would still compare
        // equal.
        EXPECT_FALSE(changed.IsEqual(base)) << name << " is not compared";
        // The target starts with another symbol and no tranches, so equality can only come from
        // what CopyFrom brings over.
        CStockInfo copy("Z");
        copy.CopyFrom(changed);
        EXPECT_TRUE(copy.IsEqual(changed)) << name << " is not copied";
    }
}

// CopyFrom treats the members in three ways: quote and settings are overwritten, categories and
// run-time state of the target stay, and both history series are replaced by copies of the
// source's.
TEST(StockInfoCopy, CategoriesAndRunTimeStateStayHistoryIsReplaced)
{
    CStockInfo src("X");
    src.m_categoryIds = {100};
    src.m_bRequestPending = true;
    src.m_bAlert = true;
    src.m_nRetryCount = 2;
    auto r = std::make_unique<CHistoryRecord>();
    r->m_tTime = 5;
    src.m_endOfDay.push_back(std::move(r));

    CStockInfo dst("Y");
    dst.m_categoryIds = {101};
    // The source has no intraday records, so this one has to disappear. A copy that skipped empty
    // series would leave it behind.
    dst.m_intraday.push_back(std::make_unique<CHistoryRecord>());
    dst.CopyFrom(src);
    EXPECT_EQ(dst.m_categoryIds, std::vector<std::uint16_t>{101});
    EXPECT_FALSE(dst.m_bRequestPending);
    EXPECT_FALSE(dst.m_bAlert);
    EXPECT_EQ(dst.m_nRetryCount, 0);
    EXPECT_TRUE(dst.m_intraday.empty()) << "the old series is replaced, not appended to";
    // ASSERT stops the test here on a wrong size, since the next lines index the first element.
    ASSERT_EQ(dst.m_endOfDay.size(), 1u);
    EXPECT_NE(dst.m_endOfDay[0].get(), src.m_endOfDay[0].get()) << "a deep copy";
    EXPECT_EQ(dst.m_endOfDay[0]->m_tTime, 5);

    // Categories and history are outside the comparison.
    EXPECT_TRUE(dst.IsEqual(src));
    // A copy that cleared the target's lists before reading the source would lose the record here,
    // because both are the same object.
    dst.CopyFrom(dst);  // copying onto itself keeps everything
    EXPECT_EQ(dst.m_endOfDay.size(), 1u);
}

// Adding and removing report whether the list changed, so a duplicate add and a second removal
// both return false. A category id doubles as a view id: IsInView(150) holds just while 150 is in
// the list. VIEW_ALL_SYMBOLS needs no category or tranche.
TEST(StockInfoViews, CategoryIds)
{
    CStockInfo s("X");
    EXPECT_TRUE(s.IsInView(VIEW_ALL_SYMBOLS));
    EXPECT_TRUE(s.AddCategoryId(150));
    EXPECT_FALSE(s.AddCategoryId(150)) << "already there";
    EXPECT_TRUE(s.IsInView(150));
    EXPECT_FALSE(s.IsInView(151));
    EXPECT_FALSE(s.IsInView(3)) << "no such view";
    EXPECT_TRUE(s.RemoveCategoryId(150));
    EXPECT_FALSE(s.RemoveCategoryId(150));
    EXPECT_FALSE(s.IsInView(150));
}

// The history tests share the NewYorkTime base because the day boundaries and the 23-hour day used
// below depend on the local time zone.
class StockInfoHistory : public NewYorkTime {
protected:
    // Makes a record with a time and a closing price. The insertion test uses the close as a label
    // to tell records with equal times apart.
    static std::unique_ptr<CHistoryRecord> At(Time64 t, double close = 0)
    {
        auto r = std::make_unique<CHistoryRecord>();
        r->m_tTime = t;
        r->m_dClose = close;
        return r;
    }
};

TEST_F(StockInfoHistory, InsertKeepsTimeOrderAndArrivalOrderOfEqualTimes)
{
    HistoryList list;
    // The second number is the order of arrival, so the final sequence of closes shows where each
    // record went.
    const std::pair<Time64, double> points[] = {{300, 1}, {100, 2}, {200, 3},
                                                {200, 4}, {100, 5}, {400, 6}};
    // The list of closes grows as 1; 2 1; 2 3 1; 2 3 4 1; 2 5 3 4 1; and finally 2 5 3 4 1 6. A
    // record goes in front of the first one that is strictly later, which puts equal times in
    // order of arrival.
    for (const auto& [t, close] : points)
        CStockInfo::InsertHistoryRecord(list, At(t, close));
    std::vector<double> order;
    for (const auto& r : list)
        order.push_back(r->m_dClose);
    EXPECT_EQ(order, (std::vector<double>{2, 5, 3, 4, 1, 6}));
    // -1 means that no record is later and the new one belongs at the end; it must not be used as
    // an index.
    EXPECT_EQ(CStockInfo::FindHistoryInsertIndex(list, *At(500)), -1);
    // The times are now 100, 100, 200, 200, 300, 400. The first one later than 200 is at index 4,
    // behind both records of the same time.
    EXPECT_EQ(CStockInfo::FindHistoryInsertIndex(list, *At(200)), 4);
    EXPECT_EQ(CStockInfo::FindHistoryInsertIndex(list, *At(0)), 0);
}

// Any moment of a day stands for the whole local day, and the two searches return the first and
// last index within it, or -1 if the day has no record.
TEST_F(StockInfoHistory, RecordsOfADay)
{
    HistoryList list;
    const Time64 day1 = MakeLocalDateTime(2024, 3, 9, 0, 0, 0);
    const Time64 day2 = MakeLocalDateTime(2024, 3, 10, 0, 0, 0);  // a 23-hour day
    // Clocks skip an hour on day2, so 22 hours and 59 minutes after its midnight is 23:59 local
    // time, the last minute of that day. Nothing is stored for March 11, which gives the searches
    // a gap between two filled days.
    for (Time64 t : {day1 + 3600, day1 + 7200, day2 + 60, day2 + 22 * 3600 + 59 * 60,
                     MakeLocalDateTime(2024, 3, 12, 9, 30)})
        list.push_back(At(t));
    // 50000 seconds is 13:53:20, later than both records of the day, so the search has to look
    // backwards from the given moment too.
    EXPECT_EQ(CStockInfo::FindFirstRecordOfDay(list, day1 + 50000), 0);
    EXPECT_EQ(CStockInfo::FindLastRecordOfDay(list, day1 + 50000), 1);
    EXPECT_EQ(CStockInfo::FindFirstRecordOfDay(list, day2 + 15 * 3600), 2);
    EXPECT_EQ(CStockInfo::FindLastRecordOfDay(list, day2 + 15 * 3600), 3);
    EXPECT_EQ(CStockInfo::FindFirstRecordOfDay(list, MakeLocalDateTime(2024, 3, 11, 12, 0)), -1);
    EXPECT_EQ(CStockInfo::FindLastRecordOfDay(list, MakeLocalDateTime(2024, 3, 11, 12, 0)), -1);
    // Midnight itself belongs to the day it begins, so the record at 9:30 that morning is found.
    EXPECT_EQ(CStockInfo::FindLastRecordOfDay(list, MakeLocalDateTime(2024, 3, 12, 0, 0)), 4);
    EXPECT_EQ(CStockInfo::FindFirstRecordOfDay({}, day1), -1);
}

// The values 1 to 7 are all different, so a price stored in the wrong member would show. The
// record's close comes from m_dLast and its time from m_tLastUpdate, and SetQuoteFromHistory maps
// them back.
TEST_F(StockInfoHistory, NewRecordFromTheQuoteAndBack)
{
    CStockInfo s("X");
    s.m_tLastUpdate = 1000;
    s.m_dOpen = 1;
    s.m_dLast = 2;
    s.m_dBid = 3;
    s.m_dAsk = 4;
    s.m_dHigh = 5;
    s.m_dLow = 6;
    s.m_dVolume = 7;
    const auto r = s.NewHistoryRecord();
    EXPECT_EQ(r->m_tTime, 1000);
    EXPECT_EQ(r->m_dClose, 2);
    EXPECT_EQ(r->m_dHigh, 5);
    EXPECT_EQ(r->m_dVolume, 7);
    // Starts from a fresh record, so the values checked below can only have come from the history
    // record.
    CStockInfo t;
    t.SetQuoteFromHistory(*r);
    EXPECT_EQ(t.m_tLastUpdate, 1000);
    // The first element spells out std::pair so that the list has a deducible type; the other
    // braces then convert to it.
    for (const auto& [a, b] : {std::pair{t.m_dOpen, 1.0},
                               {t.m_dLast, 2.0},
                               {t.m_dBid, 3.0},
                               {t.m_dAsk, 4.0},
                               {t.m_dHigh, 5.0},
                               {t.m_dLow, 6.0},
                               {t.m_dVolume, 7.0}})
        EXPECT_EQ(a, b);
}

TEST(StockInfoInit, ResetsQuoteKeepsUserLists)
{
    CStockInfo s("X");
    s.m_dLast = 5;
    s.m_nQuoteServer = 4;
    s.m_strNotes = "keep";
    s.m_strEodFile = "X.txt";
    s.AddLot(Lot(1, 1));
    s.m_categoryIds = {100};
    s.Init("Y");
    EXPECT_EQ(s.m_strSymbol, "Y");
    EXPECT_EQ(s.m_dLast, 0);
    // The start value of these three members is -1, not 0. The literal matters here, as the member
    // table below compares with a fresh object and would accept whatever number that holds.
    EXPECT_EQ(s.m_nQuoteServer, -1);
    EXPECT_EQ(s.m_nUpdateMode, -1);
    EXPECT_EQ(s.m_nReserved1, -1);
    EXPECT_EQ(s.m_strNotes, "keep");
    EXPECT_EQ(s.m_strEodFile, "X.txt");
    EXPECT_EQ(s.GetLotCount(), 1);
    EXPECT_EQ(s.m_categoryIds.size(), 1u);
}

// One row per member: a value other than the one Init gives, and whether Init resets the
// member to its start value or keeps it.
struct MemberRow {
    const char* name;
    // Gives the member a value that differs from its start value.
    std::function<void(CStockInfo&)> set;
    std::function<bool(const CStockInfo&)> isStart;  // at the value of a fresh record
};

// T is deduced from the member pointer and from the value, and both must agree exactly. That is
// why the rows spell out std::string("Co") or Time64{1} instead of a bare literal.
template <class T>
MemberRow Row(const char* name, T CStockInfo::*p, T value)
{
    // The start value is read from a newly built CStockInfo at each check, so the tables need no
    // list of defaults and follow any change to them.
    return {name, [p, value](CStockInfo& s) { s.*p = value; },
            [p](const CStockInfo& s) { return s.*p == CStockInfo().*p; }};
}

TEST(StockInfoInit, ResetsEveryMemberWithAStartValueAndKeepsTheRest)
{
    using C = CStockInfo;
    // The symbol has no row because Init sets it from its argument; it is checked on its own.
    const MemberRow reset[] = {
        Row("company", &C::m_strCompany, std::string("Co")),
        Row("exchange", &C::m_strExchange, std::string("NYSE")),
        Row("last", &C::m_dLast, 1.0),
        Row("change", &C::m_dChange, 1.0),
        Row("tick", &C::m_nTick, 1),
        Row("percent change", &C::m_dPercentChange, 1.0),
        Row("volume", &C::m_dVolume, 1.0),
        Row("last update", &C::m_tLastUpdate, Time64{1}),
        Row("last trade", &C::m_tLastTrade, Time64{1}),
        Row("last trade size", &C::m_nLastTradeSize, 1),
        Row("open", &C::m_dOpen, 1.0),
        Row("open interest", &C::m_dOpenInterest, 1.0),
        Row("previous close", &C::m_dPrevClose, 1.0),
        Row("bid", &C::m_dBid, 1.0),
        Row("bid size", &C::m_nBidSize, 1),
        Row("ask", &C::m_dAsk, 1.0),
        Row("ask size", &C::m_nAskSize, 1),
        Row("high", &C::m_dHigh, 1.0),
        Row("low", &C::m_dLow, 1.0),
        Row("52-week high", &C::m_d52WeekHigh, 1.0),
        Row("52-week low", &C::m_d52WeekLow, 1.0),
        Row("P/E", &C::m_dPERatio, 1.0),
        Row("EPS", &C::m_dEPS, 1.0),
        Row("dividend", &C::m_dDividend, 1.0),
        Row("yield", &C::m_dYield, 1.0),
        Row("alert high", &C::m_dAlertHigh, 1.0),
        Row("alert low", &C::m_dAlertLow, 1.0),
        Row("alert raised", &C::m_bAlert, true),
        Row("quote server", &C::m_nQuoteServer, 3),
        Row("reserved 1", &C::m_nReserved1, 3),
        Row("update mode", &C::m_nUpdateMode, 1),
        Row("reserved 2", &C::m_nReserved2, 3),
        Row("update interval", &C::m_nUpdateInterval, 3),
        Row("retry count", &C::m_nRetryCount, 3),
        Row("error", &C::m_bError, true),
        Row("error time", &C::m_tError, Time64{1}),
        Row("queue time", &C::m_tQueued, Time64{1}),
        Row("history override", &C::m_bHistoryOverride, true),
        Row("save intraday", &C::m_bSaveIntraday, true),
        Row("save end of day", &C::m_bSaveEndOfDay, true),
        Row("request pending", &C::m_bRequestPending, true),
        Row("reserved 3", &C::m_nReserved3, 3),
    };
    // Tranches and the two history series are left out because they hold unique_ptr elements,
    // which Row cannot copy as a value. They are filled and counted separately.
    const MemberRow kept[] = {
        Row("notes", &C::m_strNotes, std::string("n")),
        Row("intraday file", &C::m_strIntradayFile, std::string("i.txt")),
        Row("end-of-day file", &C::m_strEodFile, std::string("e.txt")),
        Row("categories", &C::m_categoryIds, std::vector<std::uint16_t>{100}),
    };
    CStockInfo s("X");
    for (const auto& r : reset)
        r.set(s);
    for (const auto& r : kept)
        r.set(s);
    s.AddLot(Lot(1, 1));
    s.m_intraday.push_back(std::make_unique<CHistoryRecord>());
    s.m_endOfDay.push_back(std::make_unique<CHistoryRecord>());
    // Without this guard, a row whose value happened to equal the start value would pass after
    // Init even if Init ignored the member.
    for (const auto& r : reset)
        ASSERT_FALSE(r.isStart(s)) << r.name << ": the row does not change the member";

    s.Init("Y");
    EXPECT_EQ(s.m_strSymbol, "Y");
    for (const auto& r : reset)
        EXPECT_TRUE(r.isStart(s)) << r.name << " is not reset by Init";
    for (const auto& r : kept)
        EXPECT_FALSE(r.isStart(s)) << r.name << " is kept by Init";
    EXPECT_EQ(s.GetLotCount(), 1);
    EXPECT_EQ(s.m_intraday.size(), 1u);
    EXPECT_EQ(s.m_endOfDay.size(), 1u);
    s.Init();
    EXPECT_EQ(s.m_strSymbol, "") << "no symbol gives an empty one";
}

// The counterpart of the copy table above: for these members the source's value must neither reach
// the target nor make the two records unequal.
TEST(StockInfoCopy, RunTimeMembersAndCategoriesAreNeitherCopiedNorCompared)
{
    using C = CStockInfo;
    const MemberRow rows[] = {
        Row("alert raised", &C::m_bAlert, true),
        Row("retry count", &C::m_nRetryCount, 2),
        Row("error", &C::m_bError, true),
        Row("error time", &C::m_tError, Time64{5}),
        Row("queue time", &C::m_tQueued, Time64{6}),
        Row("request pending", &C::m_bRequestPending, true),
        Row("categories", &C::m_categoryIds, std::vector<std::uint16_t>{100}),
    };
    for (const auto& r : rows) {
        CStockInfo src("X");
        r.set(src);
        // The differing symbol is overwritten by CopyFrom, which it must be for IsEqual to hold
        // below.
        CStockInfo dst("Q");
        dst.CopyFrom(src);
        EXPECT_TRUE(r.isStart(dst)) << r.name << " is copied";
        // At this point the source has the changed value and the target the start value, so
        // equality shows that IsEqual passes over the member.
        EXPECT_TRUE(dst.IsEqual(src)) << r.name << " is compared";
    }
}

}  // namespace
