/*
 * Books a purchase, or the correction of one, in the symbol's tranches, the document's
 * transactions and the cash symbol. A new purchase first uses up open short tranches, writing a
 * Buy for each part, and whatever is left becomes a long tranche. Tranche and transaction take the
 * same stamp, r.tNow, by which the document later finds one from the other.
 */
#include "model/PurchaseRecord.h"

#include "model/CashAccount.h"
#include "model/QuotewellDoc.h"
#include "model/TradeJournal.h"

#include <algorithm>
#include <cmath>

namespace tickora {

namespace {

CTransaction* AddBuy(CQuotewellDoc& doc, const CStockInfo& symbol, const CPurchaseLot& lot,
                     double dShares, double dBasis, double dCommission, Time64 tNow)
{
    auto t = std::make_unique<CTransaction>();
    // The assignments after SetFromLot must stay after it: during a cover the lot holds all that
    // is left of the purchase, not just the covered part.
    t->SetFromLot(lot);
    t->m_strSymbol = symbol.m_strSymbol;
    t->m_nType = TRANS_BUY;
    t->m_dShares = dShares;
    t->m_dBasis = dBasis;
    t->m_dCommission = dCommission;
    t->m_tCreated = tNow;
    CTransaction* p = doc.AddTransaction(std::move(t));
    doc.UpdateAllViews(nullptr, HINT_TRANSACTION, p);
    return p;
}

}  // namespace

CPurchaseLot* RecordPurchase(CQuotewellDoc& doc, CStockInfo& symbol, const CTradeRecord& r,
                             CStockInfo* pCash, CTransaction* pGiven)
{
    auto lot = std::make_unique<CPurchaseLot>();
    lot->m_dShares = r.dShares;
    lot->m_dPrice = r.dPrice;
    lot->m_dCommission = r.dCommission;
    lot->m_tPurchaseDate = r.tDate;
    lot->m_tCreated = r.tNow;

    // Covering the open short tranches, in list order; the commission goes with the first
    // transaction of the purchase only.
    double dCommission = r.dCommission;
    for (size_t i = 0; i < symbol.m_lots.size() && lot->m_dShares > 0;) {
        CPurchaseLot& shortLot = *symbol.m_lots[i];
        if (shortLot.m_dShares >= 0) {
            ++i;
            continue;
        }
        // Buying 100 against shorts of -30 and -50 covers 30, then 50, and leaves 20 for a new
        // tranche.
        const double dCovered = std::min(lot->m_dShares, -shortLot.m_dShares);
        AddBuy(doc, symbol, *lot, dCovered, shortLot.m_dPrice, dCommission, r.tNow);
        dCommission = 0;
        lot->m_dShares -= dCovered;
        shortLot.m_dShares += dCovered;
        // The exact test holds: a full cover adds the very number that was negated. After an erase
        // the next tranche sits at i, so i stays.
        if (shortLot.m_dShares == 0)
            symbol.m_lots.erase(symbol.m_lots.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }

    CPurchaseLot* pKept = nullptr;
    if (lot->m_dShares > 0) {
        lot->m_dCommission = dCommission;
        pKept = symbol.AddLot(std::move(lot));
        if (pGiven) {
            RewriteFromLot(doc, *pGiven, *pKept, r.tNow);
        } else {
            AddBuy(doc, symbol, *pKept, pKept->m_dShares, 0, dCommission, r.tNow);
        }
    }
    // The total comes from r, because covering has reduced the lot and AddLot may have taken it.
    DebitCashSymbol(doc, pCash, r.dPrice * r.dShares + r.dCommission);
    doc.SetModifiedFlag();
    return pKept;
}

void CorrectPurchase(CQuotewellDoc& doc, CPurchaseLot& lot, CTransaction* pTransaction,
                     const CTradeRecord& r, CStockInfo* pCash)
{
    // Must be read before the tranche is overwritten. From 10 at 5 plus 1 (51) to 10 at 6 plus 1
    // (61), the debit is 10; a cheaper correction debits a negative amount.
    const double dOldCost = lot.m_dShares * lot.m_dPrice + lot.m_dCommission;
    lot.m_dShares = r.dShares;
    lot.m_dPrice = r.dPrice;
    lot.m_dCommission = r.dCommission;
    lot.m_tPurchaseDate = r.tDate;
    lot.m_tCreated = r.tNow;
    if (pTransaction)
        RewriteFromLot(doc, *pTransaction, lot, r.tNow);
    DebitCashSymbol(doc, pCash, r.dShares * r.dPrice + r.dCommission - dOldCost);
    doc.SetModifiedFlag();
}

}  // namespace tickora
