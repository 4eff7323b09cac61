/*
 * Compares tranches field by field and applies splits to tranches and history records, dividing
 * prices by the factor that multiplies shares.
 */
#include "model/PurchaseLot.h"
#include "model/HistoryRecord.h"

namespace tickora {

bool CPurchaseLot::IsEqual(const CPurchaseLot& o) const
{
    return m_dShares == o.m_dShares && m_dPrice == o.m_dPrice &&
           m_tPurchaseDate == o.m_tPurchaseDate && m_dCommission == o.m_dCommission &&
           m_dReserved == o.m_dReserved && m_tCreated == o.m_tCreated;
}

void CPurchaseLot::ApplySplit(double dNew, double dOld)
{
    // 100 shares at 50 split 2-for-1 become 200 at 25. Neither argument may be 0.
    m_dShares = m_dShares / dOld * dNew;
    m_dPrice = dOld * (m_dPrice / dNew);
}

void CHistoryRecord::ApplySplit(double dNew, double dOld)
{
    m_dOpen = m_dOpen / dNew * dOld;
    for (double* p : {&m_dClose, &m_dBid, &m_dAsk, &m_dHigh, &m_dLow})
        *p = dOld * (*p / dNew);
}

}  // namespace tickora
