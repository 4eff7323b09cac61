// Cash symbols ('@' symbols) hold a balance as their last price; every recorded purchase
// takes its cost out of one and every sale puts its proceeds into one.
#pragma once

#include <vector>

namespace tickora {

class CQuotewellDoc;
class CStockInfo;

// Every cash symbol of the document, in the stored order.
std::vector<CStockInfo*> CollectCashSymbols(const CQuotewellDoc& doc);

// Adds dAmount to the cash symbol's balance (a negative amount takes it out). A cash symbol
// that carries a tranche keeps its first tranche's price equal to the balance. The views are
// told and the document marked modified. Nothing happens without a cash symbol or for 0.
void AdjustCashBalance(CQuotewellDoc& doc, CStockInfo* pCash, double dAmount);

inline void DebitCashSymbol(CQuotewellDoc& doc, CStockInfo* pCash, double dAmount)
{
    AdjustCashBalance(doc, pCash, -dAmount);
}
inline void CreditCashSymbol(CQuotewellDoc& doc, CStockInfo* pCash, double dAmount)
{
    AdjustCashBalance(doc, pCash, dAmount);
}

}  // namespace tickora
