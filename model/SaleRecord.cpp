/*
 * Plans sales and books them, together with short sales and later corrections of either. A plan is
 * filled lot by lot through Take until IsComplete, and only RecordSale then changes the lots,
 * writing one Sell transaction per step. Short sales skip the plan and add a lot with negative
 * shares. Every booking passes its proceeds to the cash symbol, and a correction passes only the
 * difference from the old proceeds.
 */
#include "model/SaleRecord.h"

#include "model/CashAccount.h"
#include "model/QuotewellDoc.h"
#include "model/TradeJournal.h"

#include <algorithm>
#include <cmath>

namespace tickora {

// Short lots hold negative shares and are left out, not netted: lots of 100, -40 and 50 give 150.
double GetLongShares(const CStockInfo& symbol)
{
    double d = 0;
    for (const auto& lot : symbol.m_lots)
        if (lot->m_dShares > 0)
            d += lot->m_dShares;
    return d;
}

std::string SaleChoiceText(const CPurchaseLot& lot, const CStockInfo& symbol,
                           const CDisplayFormat& fmt)
{
    const CDisplayFormat f = EntryFormat(fmt);
    std::string shares, price;
    symbol.FormatNumber(lot.m_dShares, shares, FMT_USER, true, f);
    symbol.FormatNumber(lot.m_dPrice, price, FMT_USER, true, f);
    return FormatLocalTime(lot.m_tPurchaseDate, "%m/%d/%y") + " (" + shares + " @ " + price + ")";
}

// ---- the plan ----

CSalePlan::CSalePlan(const CStockInfo& symbol, double dShares)
    : m_symbol(symbol), m_dRemaining(dShares)
{}

// Also true when no lot is left to take, so a request for more shares than are held ends with part
// of it unfilled.
bool CSalePlan::IsComplete() const
{
    return m_dRemaining <= 0 || GetCandidates().empty();
}

std::vector<CPurchaseLot*> CSalePlan::GetCandidates() const
{
    std::vector<CPurchaseLot*> out;
    for (const auto& lot : m_symbol.m_lots) {
        // A lot enters the plan at most once, even when only part of it was taken.
        const bool bTaken = std::any_of(m_steps.begin(), m_steps.end(),
                                        [&](const CSaleStep& s) { return s.pLot == lot.get(); });
        if (lot->m_dShares > 0 && !bTaken)
            out.push_back(lot.get());
    }
    return out;
}

bool CSalePlan::Take(CPurchaseLot* pLot)
{
    if (m_dRemaining <= 0)
        return false;
    const std::vector<CPurchaseLot*> c = GetCandidates();
    if (std::find(c.begin(), c.end(), pLot) == c.end())
        return false;
    // With 150 to sell, a lot of 100 gives 100 and a following lot of 80 gives 50, which brings
    // the remainder to exactly 0.
    const double dTaken = std::min(m_dRemaining, pLot->m_dShares);
    m_steps.push_back({pLot, dTaken});
    m_dRemaining -= dTaken;
    return true;
}

double CSalePlan::GetSoldShares() const
{
    double d = 0;
    for (const CSaleStep& s : m_steps)
        d += s.dShares;
    return d;
}

// ---- recording ----

namespace {

void Announce(CQuotewellDoc& doc, CTransaction* p)
{
    doc.SetModifiedFlag();
    doc.UpdateAllViews(nullptr, HINT_TRANSACTION, p);
}

}  // namespace

void RecordSale(CQuotewellDoc& doc, CStockInfo& symbol, const CSalePlan& plan,
                const CTradeRecord& r, CStockInfo* pCash)
{
    double dCommission = r.dCommission;
    for (const CSaleStep& step : plan.GetSteps()) {
        auto t = std::make_unique<CTransaction>();
        t->m_strSymbol = symbol.m_strSymbol;
        t->m_tDate = r.tDate;
        t->m_nType = TRANS_SELL;
        t->m_dBasis = step.pLot->m_dPrice;
        t->m_dPrice = r.dPrice;
        t->m_dShares = step.dShares;
        t->m_dCommission = dCommission;
        t->m_tCreated = r.tNow;
        // The first Sell carries the whole commission, so the transactions together count it once.
        dCommission = 0;
        Announce(doc, doc.AddTransaction(std::move(t)));

        step.pLot->m_dShares -= step.dShares;
        // The exact comparison works because a fully taken lot's step holds the very same number.
        if (step.pLot->m_dShares == 0)
            symbol.RemoveLot(step.pLot);
        else
            step.pLot->m_tCreated = r.tNow;
    }
    // GetSoldShares reads only the step counts, not the lots, some of which were removed above.
    // 150 shares at 20 with commission 10 credit 2990.
    if (!plan.GetSteps().empty())
        CreditCashSymbol(doc, pCash, r.dPrice * plan.GetSoldShares() - r.dCommission);
}

CPurchaseLot* RecordShortSale(CQuotewellDoc& doc, CStockInfo& symbol, const CTradeRecord& r,
                              CStockInfo* pCash, CTransaction* pGiven)
{
    auto lot = std::make_unique<CPurchaseLot>();
    // The sign marks the lot as short, whichever sign the caller passed.
    lot->m_dShares = -std::fabs(r.dShares);
    lot->m_dPrice = r.dPrice;
    lot->m_dCommission = r.dCommission;
    lot->m_tPurchaseDate = r.tDate;
    lot->m_tCreated = r.tNow;
    CPurchaseLot* pLot = symbol.AddLot(std::move(lot));
    CreditCashSymbol(doc, pCash, r.dPrice * std::fabs(r.dShares) - r.dCommission);

    if (pGiven) {
        RewriteFromLot(doc, *pGiven, *pLot, r.tNow);
        return pLot;
    }
    // Dated before it is added, so that it goes to its place in the date order.
    auto t = std::make_unique<CTransaction>();
    t->SetFromLot(*pLot);
    // Set after SetFromLot, so that these values stand whatever it filled in.
    t->m_nType = TRANS_SHORT;
    t->m_strSymbol = symbol.m_strSymbol;
    t->m_tCreated = r.tNow;
    Announce(doc, doc.AddTransaction(std::move(t)));
    return pLot;
}

void CorrectShortSale(CQuotewellDoc& doc, CStockInfo& symbol, CPurchaseLot& lot,
                      CTransaction* pTransaction, const CTradeRecord& r, CStockInfo* pCash)
{
    // Looked up before the lot is overwritten, since the lot is what the search goes by.
    if (!pTransaction || pTransaction->m_nType != TRANS_SHORT)
        pTransaction = doc.FindLotTransaction(symbol.m_strSymbol, TRANS_SHORT, &lot);
    // Short shares are negative, hence the minus: -100 at 50 with commission 10 gives 4990.
    // Correcting the price to 52 makes 5190, so 200 is credited.
    const double dOldProceeds = -lot.m_dShares * lot.m_dPrice - lot.m_dCommission;
    lot.m_dShares = -std::fabs(r.dShares);
    lot.m_dPrice = r.dPrice;
    lot.m_dCommission = r.dCommission;
    lot.m_tPurchaseDate = r.tDate;
    lot.m_tCreated = r.tNow;
    if (pTransaction)
        RewriteFromLot(doc, *pTransaction, lot, r.tNow);
    CreditCashSymbol(doc, pCash, std::fabs(r.dShares) * r.dPrice - r.dCommission - dOldProceeds);
    doc.SetModifiedFlag();
}

void CorrectSale(CQuotewellDoc& doc, CTransaction& sell, double dBasis, const CTradeRecord& r,
                 CStockInfo* pCash)
{
    // Taken before the fields change; the credit below may be negative.
    const double dOldProceeds = sell.m_dShares * sell.m_dPrice - sell.m_dCommission;
    // The new date must be in place before the move. An unchanged date skips it, as reordering
    // would put the sale behind others of its day.
    if (sell.m_tDate != r.tDate) {
        sell.m_tDate = r.tDate;
        doc.ReorderTransaction(&sell);
    }
    sell.m_dBasis = dBasis;
    sell.m_dPrice = r.dPrice;
    sell.m_dCommission = r.dCommission;
    sell.m_dShares = std::fabs(r.dShares);
    sell.m_nType = TRANS_SELL;
    sell.m_tCreated = r.tNow;
    Announce(doc, &sell);
    CreditCashSymbol(doc, pCash,
                     sell.m_dShares * sell.m_dPrice - sell.m_dCommission - dOldProceeds);
}

}  // namespace tickora
