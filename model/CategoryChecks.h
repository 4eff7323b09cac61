// The Symbol Categories choice without its window: the check each view shows for a group of
// selected symbols, and putting the symbols into or out of categories by those checks.
#pragma once

#include "model/QuotewellDoc.h"

#include <cstdint>
#include <vector>

namespace tickora {

enum class ViewCheck {
    Clear = 0,
    Checked = 1,
    Indeterminate = 2
};

// Checked when every selected symbol is in the view, clear when none is (or nothing is
// selected), indeterminate when they disagree.
ViewCheck GetViewCheck(const SymbolList& selection, std::uint16_t nViewId);

struct CCategoryCheck {
    std::uint16_t nId;
    ViewCheck check;
};

// Checked categories take every selected symbol, clear ones lose them, indeterminate ones
// change nothing; ids outside 100-199 are skipped. The document's member lists are rebuilt
// from the symbols; when a category lost members (or was cleared) every view is told to
// refill (hint 0).
void ApplyCategoryChecks(CQuotewellDoc& doc, const SymbolList& selection,
                         const std::vector<CCategoryCheck>& checks);

}  // namespace tickora
