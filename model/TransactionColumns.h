// The transactions list's columns without a window: the default column table of its view
// profile and the order its sort gives two transactions.
#pragma once

#include "model/ColumnProfile.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace tickora {

class CTransaction;

// The profile the transactions list keeps its columns in.
inline constexpr std::string_view kTransactionProfileName = "TransactionView";

// Date, Symbol, Type, Shares, Basis, Price, Commission, $ Gain (shown) and % Gain (hidden),
// ended by a null-title row.
extern const COLUMN_DEFAULT g_defaultTransactionColumns[];

// Descending sorts set this bit of the sort word; the rest is the column id.
inline constexpr std::uint32_t kTransactionSortDescending = 0x80000000u;

// The gain as a percentage of what the shares cost (|shares x basis|); 0 without a basis.
double TransactionPercentGain(const CTransaction& t);

// The sort order of two transactions by the column of lParamSort: a null first one after,
// a null second one before; other column ids compare equal; negated for a descending sort.
int CompareTransactions(const CTransaction* p1, const CTransaction* p2, std::uint32_t lParamSort);

// The order rows take when sorted by a column: order[i] is the old position of the row that
// comes i-th. Rows that compare equal keep their order; rows without a record go last. An
// unknown column gives the rows as they are.
std::vector<std::uint32_t> TransactionSortOrder(const std::vector<CTransaction*>& rows, int nColumn,
                                                bool bAscending);
// Sorts rows by a column in that order.
void SortTransactions(std::vector<CTransaction*>& rows, int nColumn, bool bAscending);

}  // namespace tickora
