// One purchase tranche of a symbol: a block of shares bought (or sold short, negative
// shares) at one price on one day. A symbol's holding is the list of its tranches.
#pragma once

#include "model/ObjectPool.h"
#include "model/TimeUtil.h"

#include <cstddef>

namespace tickora {

class CPurchaseLot {
public:
    double m_dShares = 0;        // negative for a short position
    double m_dPrice = 0;         // price per share
    Time64 m_tPurchaseDate = 0;  // day of the purchase, 00:00 local
    double m_dCommission = 0;
    double m_dReserved = 0;  // stored, copied and compared; no other use
    Time64 m_tCreated = 0;   // equals the creation stamp of the transaction recording it

    // Taken from the pool of tranches: a large portfolio holds them by the ten thousand.
    static void* operator new(std::size_t n) { return PooledStorage<CPurchaseLot>::Allocate(n); }
    static void operator delete(void* p, std::size_t n) { PooledStorage<CPurchaseLot>::Free(p, n); }

    bool IsEqual(const CPurchaseLot& other) const;
    void CopyFrom(const CPurchaseLot& other) { *this = other; }
    // A dNew-for-dOld split: 2-for-1 doubles the shares and halves the price.
    void ApplySplit(double dNew, double dOld);
};

}  // namespace tickora
