// Recording a purchase in the portfolio and correcting a recorded one: the tranches of the
// symbol, the Buy transactions of the document and the cash symbol's balance change together.
#pragma once

#include "model/TradeEntry.h"

namespace tickora {

class CQuotewellDoc;
class CPurchaseLot;
class CStockInfo;
class CTransaction;

// A new purchase of r.dShares (> 0). Open short tranches are covered first, in list order:
// each covered part is a Buy whose basis is the short tranche's price, a short tranche
// covered in full is removed. What is left becomes a new tranche with its own Buy (pGiven,
// when one is given, is rewritten for it instead of adding a new Buy). The commission is
// charged once, on the first transaction written; a remainder after a cover carries 0. The
// whole total (price x shares + commission) comes out of pCash (none: no cash entry).
// Returns the new tranche, or null when the purchase only covered shorts.
CPurchaseLot* RecordPurchase(CQuotewellDoc& doc, CStockInfo& symbol, const CTradeRecord& r,
                             CStockInfo* pCash, CTransaction* pGiven = nullptr);

// A correction of a recorded long tranche in place (and of its Buy, when one is given): the
// tranche and the transaction take the new values and a common new stamp, and pCash gives
// or takes only the difference between the new and the old cost.
void CorrectPurchase(CQuotewellDoc& doc, CPurchaseLot& lot, CTransaction* pTransaction,
                     const CTradeRecord& r, CStockInfo* pCash);

}  // namespace tickora
