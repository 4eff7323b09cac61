/*
 * Supplies the transactions list's default columns and two ways to order its rows.
 * CompareTransactions judges one pair at a time, while TransactionSortOrder reduces each row to
 * one number, sorts those and returns old positions; SortTransactions applies that result to the
 * row pointers. Both ways use KindOf to decide how a column is compared and NumberOf to read the
 * numeric ones, so a new column needs a case in each that applies. The transactions themselves are
 * not changed.
 */
#include "model/TransactionColumns.h"

#include "model/Transaction.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace tickora {

const COLUMN_DEFAULT g_defaultTransactionColumns[] = {
    {TRANSCOL_DATE, true, "Date", COLUMN_ALIGN_RIGHT, 60},
    {TRANSCOL_SYMBOL, true, "Symbol", COLUMN_ALIGN_LEFT, 60},
    {TRANSCOL_TYPE, true, "Type", COLUMN_ALIGN_LEFT, 40},
    {TRANSCOL_SHARES, true, "Shares", COLUMN_ALIGN_RIGHT, 60},
    {TRANSCOL_BASIS, true, "Basis", COLUMN_ALIGN_RIGHT, 60},
    {TRANSCOL_PRICE, true, "Price", COLUMN_ALIGN_RIGHT, 60},
    {TRANSCOL_COMMISSION, true, "Commission", COLUMN_ALIGN_RIGHT, 70},
    {TRANSCOL_GAIN, true, "$ Gain", COLUMN_ALIGN_RIGHT, 70},
    {TRANSCOL_PERCENT_GAIN, false, "% Gain", COLUMN_ALIGN_RIGHT, 70},
    {0, false, nullptr, 0, 0},
};

namespace {

// How a column's values are ordered. None stands for an id outside the table and means no sorting
// at all.
enum class Kind {
    None,
    Date,
    Text,
    Type,
    Number
};

Kind KindOf(int nColumn)
{
    switch (nColumn) {
    case TRANSCOL_DATE:
        return Kind::Date;
    case TRANSCOL_SYMBOL:
        return Kind::Text;
    case TRANSCOL_TYPE:
        return Kind::Type;
    case TRANSCOL_SHARES:
    case TRANSCOL_BASIS:
    case TRANSCOL_PRICE:
    case TRANSCOL_COMMISSION:
    case TRANSCOL_GAIN:
    case TRANSCOL_PERCENT_GAIN:
        return Kind::Number;
    default:
        return Kind::None;
    }
}

// The two gain columns are computed on each call, which is why TransactionSortOrder reads a row's
// value once instead of inside its comparison.
double NumberOf(const CTransaction& t, int nColumn)
{
    switch (nColumn) {
    case TRANSCOL_SHARES:
        return t.m_dShares;
    case TRANSCOL_BASIS:
        return t.m_dBasis;
    case TRANSCOL_PRICE:
        return t.m_dPrice;
    case TRANSCOL_COMMISSION:
        return t.m_dCommission;
    case TRANSCOL_GAIN:
        return t.GetGain();
    case TRANSCOL_PERCENT_GAIN:
        return TransactionPercentGain(t);
    default:
        return 0;
    }
}

template <typename T>
int Sign(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Symbols compare by character code, so case matters. Types compare by their TRANS_ number and not
// by the text shown: Sell (2) comes before Short (3) and Div. (5) comes last.
int CompareBy(const CTransaction& a, const CTransaction& b, int nColumn, Kind kind)
{
    switch (kind) {
    case Kind::Date:
        return Sign(a.m_tDate, b.m_tDate);
    case Kind::Text: {
        const int c = a.m_strSymbol.compare(b.m_strSymbol);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Kind::Type:
        return Sign(a.m_nType, b.m_nType);
    case Kind::Number:
        return Sign(NumberOf(a, nColumn), NumberOf(b, nColumn));
    case Kind::None:
        break;
    }
    return 0;
}

}  // namespace

double TransactionPercentGain(const CTransaction& t)
{
    const double base = std::fabs(t.m_dShares * t.m_dBasis);
    // The test of the base also catches two tiny factors whose product rounds to 0, which the
    // tests of the single factors would let through to the division.
    if (t.m_dBasis == 0 || t.m_dShares == 0 || base == 0)
        return 0;
    return t.GetGain() / base * 100;
}

int CompareTransactions(const CTransaction* p1, const CTransaction* p2, std::uint32_t lParamSort)
{
    // Settled before the negation at the end, so the direction does not move a missing record.
    if (!p1)
        return 1;
    if (!p2)
        return -1;
    const int column = static_cast<int>(lParamSort & ~kTransactionSortDescending);
    const int c = CompareBy(*p1, *p2, column, KindOf(column));
    return (lParamSort & kTransactionSortDescending) ? -c : c;
}

std::vector<std::uint32_t> TransactionSortOrder(const std::vector<CTransaction*>& rows, int nColumn,
                                                bool bAscending)
{
    std::vector<std::uint32_t> order(rows.size());
    // Starts as the identity, which is already the answer for an unknown column.
    for (size_t i = 0; i < rows.size(); ++i)
        order[i] = static_cast<std::uint32_t>(i);
    const Kind kind = KindOf(nColumn);
    if (kind == Kind::None)
        return order;
    // Every row gets a number to sort by, taken once: texts by the rank of their symbol among
    // the distinct symbols, so the sort itself compares numbers only.
    std::unordered_map<std::string_view, double> rank;
    // The map's keys are views into the transactions' own strings, which stay valid because
    // nothing here changes the rows. For the symbols B, A, B the map holds two entries, and the
    // ranks become A = 0 and B = 1.
    if (kind == Kind::Text) {
        for (const CTransaction* t : rows) {
            if (t)
                rank.emplace(t->m_strSymbol, 0.0);
        }
        std::vector<std::string_view> names;
        names.reserve(rank.size());
        for (const auto& [name, r] : rank)
            names.push_back(name);
        // Ranks follow the same character order as CompareBy, so both ways of sorting agree on
        // symbols.
        std::sort(names.begin(), names.end());
        for (size_t i = 0; i < names.size(); ++i)
            rank[names[i]] = static_cast<double>(i);
    }
    struct Key {
        double v;
        std::uint32_t pos;  // ties keep their order, in both directions
        bool none;          // no record: last
    };
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const CTransaction* t = rows[i];
        double v = 0;
        if (t) {
            switch (kind) {
            case Kind::Date:
                v = static_cast<double>(t->m_tDate);
                break;
            case Kind::Text:
                // The lookup cannot miss: the loop above entered the symbol of each row that has a
                // record.
                v = rank.find(t->m_strSymbol)->second;
                break;
            case Kind::Type:
                v = t->m_nType;
                break;
            case Kind::Number:
                v = NumberOf(*t, nColumn);
                break;
            case Kind::None:
                break;
            }
            // A damaged file may hold a NaN; it sorts as 0 so the order stays a strict one.
            if (std::isnan(v))
                v = 0;
            // Negating the value, rather than reversing the finished order, keeps equal rows in
            // their old sequence. Values 5, 7, 5 become -5, -7, -5 and give the order 1, 0, 2.
            if (!bAscending)
                v = -v;
        }
        keys.push_back({v, static_cast<std::uint32_t>(i), t == nullptr});
    }
    // Missing records go last, then the value decides, then the old position. No two positions are
    // equal, so the order is total and std::sort gives a stable result without std::stable_sort.
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.none != b.none)
            return b.none;
        if (!a.none && a.v != b.v)
            return a.v < b.v;
        return a.pos < b.pos;
    });
    for (size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].pos;
    return order;
}

void SortTransactions(std::vector<CTransaction*>& rows, int nColumn, bool bAscending)
{
    const std::vector<std::uint32_t> order = TransactionSortOrder(rows, nColumn, bAscending);
    // The order refers to positions in the old rows, so the result is gathered in a second vector;
    // writing in place would overwrite pointers still to be read. Only pointers move, and their
    // ownership stays as it was.
    std::vector<CTransaction*> sorted;
    sorted.reserve(rows.size());
    for (std::uint32_t i : order)
        sorted.push_back(rows[i]);
    rows = std::move(sorted);
}

}  // namespace tickora
