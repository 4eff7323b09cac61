// The transactions that go with tranches: finding the one that recorded a tranche, and
// rewriting one from its corrected tranche.
#pragma once

#include "model/TimeUtil.h"

namespace tickora {

class CQuotewellDoc;
class CPurchaseLot;
class CStockInfo;
class CTransaction;

// The transaction that recorded a tranche, by their common stamp: the Short of a short
// tranche; the Buy of a long one. A purchase that covered shorts stamps its covering Buys
// like the tranche it kept, so the kept tranche's own Buy is the one without a basis. Null
// when none matches (a tranche partly sold since carries the stamp of that Sell).
CTransaction* FindTrancheTransaction(const CQuotewellDoc& doc, const CStockInfo& symbol,
                                     const CPurchaseLot& lot);

// The transaction takes the tranche's date, |shares|, price and commission and the stamp;
// a new date moves it to its place in the document's date order. The views are told and
// the document marked modified.
void RewriteFromLot(CQuotewellDoc& doc, CTransaction& t, const CPurchaseLot& lot, Time64 tStamp);

}  // namespace tickora
