/*
 * Gathers a document's cash symbols and moves an amount into or out of one, keeping balance,
 * tranche price and views in step.
 */
#include "model/CashAccount.h"

#include "model/QuotewellDoc.h"

namespace tickora {

std::vector<CStockInfo*> CollectCashSymbols(const CQuotewellDoc& doc)
{
    std::vector<CStockInfo*> out;
    for (CStockInfo* s : doc.GetSymbols())
        if (s->IsCash())
            out.push_back(s);
    return out;
}

void AdjustCashBalance(CQuotewellDoc& doc, CStockInfo* pCash, double dAmount)
{
    if (!pCash || dAmount == 0)
        return;
    // The balance changes first, because the tranche price below is copied from it.
    pCash->m_dLast += dAmount;
    if (CPurchaseLot* lot = pCash->GetLot(0))
        lot->m_dPrice = pCash->m_dLast;
    doc.SetModifiedFlag();
    doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, pCash);
}

}  // namespace tickora
