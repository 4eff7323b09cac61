#include "model/TransactionColumns.h"

#include "model/Transaction.h"

#include <algorithm>
#include <cmath>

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

enum class Kind { None, Date, Text, Type, Number };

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

double NumberOf(const CTransaction& t, int nColumn)
{
    switch (nColumn) {
    case TRANSCOL_SHARES: return t.m_dShares;
    case TRANSCOL_BASIS: return t.m_dBasis;
    case TRANSCOL_PRICE: return t.m_dPrice;
    case TRANSCOL_COMMISSION: return t.m_dCommission;
    case TRANSCOL_GAIN: return t.GetGain();
    case TRANSCOL_PERCENT_GAIN: return TransactionPercentGain(t);
    default: return 0;
    }
}

template <typename T>
int Sign(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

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
    if (t.m_dBasis == 0 || t.m_dShares == 0 || base == 0)
        return 0;
    return t.GetGain() / base * 100;
}

int CompareTransactions(const CTransaction* p1, const CTransaction* p2,
                        std::uint32_t lParamSort)
{
    if (!p1)
        return 1;
    if (!p2)
        return -1;
    const int column = static_cast<int>(lParamSort & ~kTransactionSortDescending);
    const int c = CompareBy(*p1, *p2, column, KindOf(column));
    return (lParamSort & kTransactionSortDescending) ? -c : c;
}

void SortTransactions(std::vector<CTransaction*>& rows, int nColumn, bool bAscending)
{
    const Kind kind = KindOf(nColumn);
    if (kind == Kind::None)
        return;
    // The numbers are taken once per row, not once per comparison.
    struct Key {
        double v;
        CTransaction* t;
    };
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (CTransaction* t : rows)
        keys.push_back({kind == Kind::Number && t ? NumberOf(*t, nColumn) : 0.0, t});
    std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (!a.t || !b.t)
            return b.t == nullptr && a.t != nullptr;  // rows without a record last
        int c = kind == Kind::Number ? Sign(a.v, b.v) : CompareBy(*a.t, *b.t, nColumn, kind);
        if (!bAscending)
            c = -c;
        return c < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = keys[i].t;
}

}  // namespace tickora
