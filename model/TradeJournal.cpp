/*
 * Finds the transaction that recorded a purchase lot, and rewrites a transaction from a lot's
 * present state.
 */
#include "model/TradeJournal.h"

#include "model/QuotewellDoc.h"

namespace tickora {

CTransaction* FindTrancheTransaction(const CQuotewellDoc& doc, const CStockInfo& symbol,
                                     const CPurchaseLot& lot)
{
    if (lot.m_dShares < 0)
        return doc.FindLotTransaction(symbol.m_strSymbol, TRANS_SHORT, &lot);
    CTransaction* pFirst = nullptr;
    for (int i = 0; i < doc.GetTransactionCount(); ++i) {
        CTransaction* t = doc.GetTransaction(i);
        if (t->m_nType != TRANS_BUY || t->m_tCreated != lot.m_tCreated ||
            t->m_strSymbol != symbol.m_strSymbol)
            continue;
        // A match with zero basis wins at once; otherwise the first match is returned, or null
        // when there is none.
        if (t->m_dBasis == 0)
            return t;
        if (!pFirst)
            pFirst = t;
    }
    return pFirst;
}

void RewriteFromLot(CQuotewellDoc& doc, CTransaction& t, const CPurchaseLot& lot, Time64 tStamp)
{
    // Kept before SetFromLot can replace it, so the transaction is reordered only if its date
    // changed, and before the views are told.
    const Time64 tOld = t.m_tDate;
    t.SetFromLot(lot);
    t.m_tCreated = tStamp;
    if (t.m_tDate != tOld)
        doc.ReorderTransaction(&t);
    doc.SetModifiedFlag();
    doc.UpdateAllViews(nullptr, HINT_TRANSACTION, &t);
}

}  // namespace tickora
