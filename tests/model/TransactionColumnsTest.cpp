// The transactions list's sort: each column compares by its own kind (date, case-sensitive
// symbol, type number, numbers, gain, percent gain with 0 for rows without a basis), rows
// without a record go last in both directions, and equal rows keep their order.
#include "model/TransactionColumns.h"

#include "model/Transaction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace tickora;

namespace {

// Builds a transaction by value. The basis comes before the price in the argument list, and both
// are plain doubles, so swapping them would compile and change the gain.
CTransaction Make(Time64 date, const char* sym, int type, double shares, double basis, double price,
                  double commission = 0)
{
    CTransaction t;
    t.m_tDate = date;
    t.m_strSymbol = sym;
    t.m_nType = type;
    t.m_dShares = shares;
    t.m_dBasis = basis;
    t.m_dPrice = price;
    t.m_dCommission = commission;
    return t;
}

// CompareTransactions is checked directly here, apart from the sorting. The expected values are
// compared exactly, so the function has to return -1, 0 or 1 and not just a number of the right
// sign.
TEST(TransactionSort, EachColumnComparesByItsKind)
{
    // a sells 10 bought at 10 for 12 (gain 20, 20 %); b sells 10 bought at 5 for 6 (10, 20 %).
    const CTransaction a = Make(200, "ibm", TRANS_SELL, 10, 10, 12, 0);
    const CTransaction b = Make(100, "IBM", TRANS_SELL, 10, 5, 6, 0);
    const CTransaction split = Make(150, "IBM", TRANS_SPLIT, 2, 0, 0);
    struct Case {
        const CTransaction* p1;
        const CTransaction* p2;
        int column;
        int expected;
        const char* why;
    };
    // The expected column holds the ascending result. Rows a and b differ in gain but tie in
    // percent gain, 20 on 100 against 10 on 50, which shows that the two columns really compare
    // different values.
    const Case cases[] = {
        {&a, &b, TRANSCOL_DATE, 1, "by date"},
        {&a, &b, TRANSCOL_SYMBOL, 1, "case-sensitive: 'i' after 'I'"},
        {&a, &split, TRANSCOL_TYPE, -1, "Sell (2) before Split (4)"},
        {&a, &b, TRANSCOL_BASIS, 1, "by basis"},
        {&a, &b, TRANSCOL_GAIN, 1, "20 after 10"},
        {&a, &b, TRANSCOL_PERCENT_GAIN, 0, "both 20 %"},
        {&split, &b, TRANSCOL_PERCENT_GAIN, -1, "a split has 0 %"},
        {&a, &b, 42, 0, "an unknown column compares equal"},
        {nullptr, &a, TRANSCOL_DATE, 1, "no record sorts after"},
        {&a, nullptr, TRANSCOL_DATE, -1, "and before nothing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareTransactions(c.p1, c.p2, static_cast<std::uint32_t>(c.column)), c.expected)
            << c.why;
        // Setting the descending flag must negate the result for two real records. Pairs with a
        // null record are left out because their order does not turn round with the direction.
        if (c.p1 && c.p2) {
            EXPECT_EQ(CompareTransactions(c.p1, c.p2,
                                          static_cast<std::uint32_t>(c.column) |
                                              kTransactionSortDescending),
                      -c.expected)
                << c.why << ", descending";
        }
    }
    EXPECT_DOUBLE_EQ(TransactionPercentGain(split), 0);
    EXPECT_DOUBLE_EQ(TransactionPercentGain(a), 20);
}

// The sorts run one after another on the same rows, so each expected order depends on the one
// before it.
TEST(TransactionSort, SortKeepsTiesInOrderInBothDirections)
{
    std::vector<CTransaction> t = {Make(3, "C", TRANS_BUY, 1, 0, 5),
                                   Make(1, "A", TRANS_BUY, 1, 0, 5),
                                   Make(2, "B", TRANS_BUY, 1, 0, 9)};
    // Only these pointers are reordered. They point into the vector above, which must not grow
    // while they are in use.
    std::vector<CTransaction*> rows = {&t[0], &t[1], &t[2]};
    auto symbols = [&] {
        std::string s;
        for (const CTransaction* p : rows)
            s += p->m_strSymbol;
        return s;
    };
    SortTransactions(rows, TRANSCOL_PRICE, true);
    EXPECT_EQ(symbols(), "CAB") << "equal prices keep their order";
    // From C, A, B the price 9 of B moves to the front, while C and A, both at 5, stay as they
    // were. Reversing an ascending result would give "BAC" instead.
    SortTransactions(rows, TRANSCOL_PRICE, false);
    EXPECT_EQ(symbols(), "BCA");
    SortTransactions(rows, TRANSCOL_DATE, true);
    EXPECT_EQ(symbols(), "ABC");
    // With an unknown column all rows compare equal, so a stable sort has nothing to move.
    SortTransactions(rows, 42, false);
    EXPECT_EQ(symbols(), "ABC") << "an unknown column leaves the rows alone";
    SortTransactions(rows, TRANSCOL_SYMBOL, false);
    EXPECT_EQ(symbols(), "CBA");

    // A NaN from a damaged file sorts as 0 and keeps the sort well-ordered.
    std::vector<CTransaction> many(40, Make(1, "X", TRANS_BUY, 1, 0, 1));
    // Every third price, starting with the first, is NaN and the others equal their index.
    // Compared as it is, NaN is neither less nor greater than any number and would seem equal to
    // all of them, which breaks the ordering a sort relies on.
    for (size_t i = 0; i < many.size(); ++i)
        many[i].m_dPrice = i % 3 ? double(i) : std::nan("");
    std::vector<CTransaction*> nanRows;
    for (CTransaction& m : many)
        nanRows.push_back(&m);
    SortTransactions(nanRows, TRANSCOL_PRICE, true);
    // Counted as 0, the NaN rows come before the smallest real price, 1. The largest is 38, since
    // index 39 is divisible by three and holds a NaN.
    EXPECT_TRUE(std::isnan(nanRows.front()->m_dPrice));
    EXPECT_EQ(nanRows.back()->m_dPrice, 38);
}

// The table ends at the row with a null title. Field ids have to run from 1 in table order,
// without gaps, up to 9.
TEST(TransactionSort, DefaultColumnsShowAllButThePercentGain)
{
    int count = 0;
    for (const COLUMN_DEFAULT* r = g_defaultTransactionColumns; r->pszTitle; ++r, ++count) {
        EXPECT_EQ(r->nFieldId, count + 1);
        EXPECT_EQ(r->bShown, r->nFieldId != TRANSCOL_PERCENT_GAIN) << r->pszTitle;
    }
    EXPECT_EQ(count, 9);
}

}  // namespace
