// The journal entry of one portfolio event: a purchase, sale, short sale, split or dividend.
// The document keeps them in date order. A transaction and the tranche it recorded carry the
// same creation stamp.
#pragma once

#include "model/DisplayFormat.h"
#include "model/ObjectPool.h"
#include "model/TimeUtil.h"

#include <cstddef>
#include <string>

namespace tickora {

class CPurchaseLot;

enum : int {
    TRANS_BUY = 1,
    TRANS_SELL = 2,
    TRANS_SHORT = 3,
    TRANS_SPLIT = 4,
    TRANS_DIVIDEND = 5,
};

// Columns of the transactions view, as GetColumnText numbers them.
enum : int {
    TRANSCOL_DATE = 1,
    TRANSCOL_SYMBOL = 2,
    TRANSCOL_TYPE = 3,
    TRANSCOL_SHARES = 4,
    TRANSCOL_BASIS = 5,
    TRANSCOL_PRICE = 6,
    TRANSCOL_COMMISSION = 7,
    TRANSCOL_GAIN = 8,
    TRANSCOL_PERCENT_GAIN = 9,
};

class CTransaction {
public:
    static constexpr unsigned kSchema = 1;

    Time64 m_tDate = 0;       // day of the event, 00:00 local
    std::string m_strSymbol;  // text, not a pointer: it outlives a deleted or renamed symbol
    int m_nType = 0;          // TRANS_BUY .. TRANS_DIVIDEND
    double m_dBasis = 0;      // price per share of the shares sold or covered
    double m_dShares = 0;     // positive
    double m_dPrice = 0;
    double m_dCommission = 0;
    Time64 m_tCreated = 0;  // equals the stamp of its tranche

    // Taken from the pool of transactions: a document holds them by the ten thousand.
    static void* operator new(std::size_t n) { return PooledStorage<CTransaction>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PooledStorage<CTransaction>::Free(p, n); }

    // Date, |shares|, price and commission from the tranche.
    void SetFromLot(const CPurchaseLot& lot);
    double GetGain() const;
    void GetColumnText(int nColumn, std::string& strText, const CDisplayFormat& fmt) const;
    // "Buy", "Sell", "Short", "Split", "Div."; empty for any other type.
    static const char* GetTypeText(int nType);
};

}  // namespace tickora
