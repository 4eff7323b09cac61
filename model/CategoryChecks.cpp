/*
 * Works out one check mark for a group of symbols and writes chosen marks back to them. The
 * symbols hold the membership, so they are changed first and the document's lists follow.
 */
#include "model/CategoryChecks.h"

namespace tickora {

ViewCheck GetViewCheck(const SymbolList& selection, std::uint16_t nViewId)
{
    int nIn = 0;
    int nOut = 0;
    for (const CStockInfo* s : selection)
        (s->IsInView(nViewId) ? nIn : nOut)++;
    // Two symbols in the view and one outside it give Indeterminate.
    if (nIn > 0 && nOut > 0)
        return ViewCheck::Indeterminate;
    return nIn > 0 ? ViewCheck::Checked : ViewCheck::Clear;
}

void ApplyCategoryChecks(CQuotewellDoc& doc, const SymbolList& selection,
                         const std::vector<CCategoryCheck>& checks)
{
    bool bRemoved = false;
    for (const CCategoryCheck& c : checks) {
        if (!IsCategoryView(c.nId))
            continue;
        if (c.check == ViewCheck::Checked) {
            for (CStockInfo* s : selection)
                s->AddCategoryId(c.nId);
        } else if (c.check == ViewCheck::Clear) {
            for (CStockInfo* s : selection)
                s->RemoveCategoryId(c.nId);
            bRemoved = true;
        }
    }
    // The rebuild must come before the hint, so that refilling views find the new member lists.
    doc.RebuildCategoryMembers();
    if (bRemoved)
        doc.UpdateAllViews(nullptr, HINT_FULL_REBUILD);
}

}  // namespace tickora
