// Three-state values shared by the multi-symbol pages: a check box shows clear, checked, or
// partly checked when the symbols disagree (which then leaves each symbol as it is).
#pragma once

#include <Qt>

#include <vector>

namespace tickora {

class CStockInfo;

template <class Pred>
Qt::CheckState CommonState(const std::vector<CStockInfo*>& symbols, Pred has)
{
    std::size_t n = 0;
    for (const CStockInfo* s : symbols)
        if (has(*s))
            ++n;
    return n == 0 ? Qt::Unchecked : n == symbols.size() ? Qt::Checked : Qt::PartiallyChecked;
}

}  // namespace tickora
