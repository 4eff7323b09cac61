// One price-history point of a symbol's intraday or end-of-day series.
#pragma once

#include "model/ObjectPool.h"
#include "model/TimeUtil.h"

#include <memory>
#include <vector>

namespace tickora {

class CHistoryRecord {
public:
    Time64 m_tTime = 0;  // for end-of-day records, the time of the day's last quote
    double m_dOpen = 0;
    double m_dClose = 0;  // the price at that time
    double m_dBid = 0;
    double m_dAsk = 0;
    double m_dHigh = 0;
    double m_dLow = 0;
    double m_dVolume = 0;

    // A series holds tens of thousands of these, read in and thrown away whole.
    static void* operator new(std::size_t n) { return PooledStorage<CHistoryRecord>::Allocate(n); }
    static void operator delete(void* p, std::size_t n)
    {
        PooledStorage<CHistoryRecord>::Free(p, n);
    }

    void CopyFrom(const CHistoryRecord& other) { *this = other; }
    // A dNew-for-dOld split: prices scaled by dOld/dNew, volume unchanged.
    void ApplySplit(double dNew, double dOld);
};

// A series in time order; records of equal time keep their arrival order.
using HistoryList = std::vector<std::unique_ptr<CHistoryRecord>>;

}  // namespace tickora
