// Recording a sale over chosen tranches, a short sale, and corrections of either. A sale is
// planned first (every tranche chosen, nothing changed) and then recorded at once, so that
// giving up during the choice leaves the portfolio as it was.
#pragma once

#include "model/DisplayFormat.h"
#include "model/TradeEntry.h"

#include <string>
#include <vector>

namespace tickora {

class CQuotewellDoc;
class CPurchaseLot;
class CStockInfo;
class CTransaction;

// The shares a sale can take: the sum of the long tranches. Short tranches are not holdings
// that can be sold.
double GetLongShares(const CStockInfo& symbol);

// "date (shares @ price)": a tranche as the sale offers it for choice.
std::string SaleChoiceText(const CPurchaseLot& lot, const CStockInfo& symbol,
                           const CDisplayFormat& fmt);

struct CSaleStep {
    CPurchaseLot* pLot = nullptr;
    double dShares = 0;  // taken from that tranche
};

// Which long tranches a sale of some shares takes, and how many of each: the whole of every
// chosen tranche until the last one, which gives what remains.
class CSalePlan {
public:
    CSalePlan(const CStockInfo& symbol, double dShares);

    double GetRemaining() const { return m_dRemaining; }
    // Nothing remains to sell, or no long tranche is left to take it from.
    bool IsComplete() const;
    // The long tranches not taken yet, in list order.
    std::vector<CPurchaseLot*> GetCandidates() const;
    // Takes the remaining shares, or the whole tranche when it holds fewer; false (nothing
    // taken) for a tranche that is not a candidate.
    bool Take(CPurchaseLot* pLot);
    const std::vector<CSaleStep>& GetSteps() const { return m_steps; }
    double GetSoldShares() const;

private:
    const CStockInfo& m_symbol;
    double m_dRemaining;
    std::vector<CSaleStep> m_steps;
};

// Records a planned sale: one Sell per step (basis = the tranche's price; the commission on
// the first only), each tranche reduced and restamped or removed when it is used up, and the
// proceeds of the shares sold (price x shares - commission) put into pCash.
void RecordSale(CQuotewellDoc& doc, CStockInfo& symbol, const CSalePlan& plan,
                const CTradeRecord& r, CStockInfo* pCash);

// A short sale of |r.dShares|: a new tranche with negative shares, a Short transaction (pGiven
// is rewritten instead when given) and the proceeds, price x shares - commission, which may
// be negative, into pCash. Returns the new tranche.
CPurchaseLot* RecordShortSale(CQuotewellDoc& doc, CStockInfo& symbol, const CTradeRecord& r,
                              CStockInfo* pCash, CTransaction* pGiven = nullptr);

// A correction of a short tranche in place: it takes -|r.dShares|, the price, commission and
// date, its Short transaction (pTransaction when it is one, else the document's Short with
// the tranche's stamp) follows, and pCash gets the difference between the new and the old
// proceeds.
void CorrectShortSale(CQuotewellDoc& doc, CStockInfo& symbol, CPurchaseLot& lot,
                      CTransaction* pTransaction, const CTradeRecord& r, CStockInfo* pCash);

// A correction of a recorded Sell: the transaction takes the new numbers and date, the basis
// given and a new stamp; the tranches stay as they are and pCash gets the difference between
// the new and the old proceeds of that transaction.
void CorrectSale(CQuotewellDoc& doc, CTransaction& sell, double dBasis, const CTradeRecord& r,
                 CStockInfo* pCash);

}  // namespace tickora
