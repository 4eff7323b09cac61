/*
 * Holds the arithmetic and the texts of a journal entry. GetGain derives the profit from type,
 * basis, price and commission each time it is asked, so no stored gain can go stale when
 * SetFromLot rewrites the entry. GetColumnText formats the fields and takes both gain columns from
 * GetGain.
 */
#include "model/Transaction.h"

#include "model/PurchaseLot.h"
#include "model/StockInfo.h"

#include <cmath>

namespace tickora {

// Type, symbol, basis and creation stamp stay as they were. The sign of the tranche's shares is
// dropped because a transaction keeps its count positive and tells its direction by type.
void CTransaction::SetFromLot(const CPurchaseLot& lot)
{
    m_tDate = lot.m_tPurchaseDate;
    m_dShares = std::fabs(lot.m_dShares);
    m_dPrice = lot.m_dPrice;
    m_dCommission = lot.m_dCommission;
}

// A sale of 100 at 12 with basis 10 and commission 5 gains 195. A Buy with a basis covers a short,
// so the terms swap: basis 50, price 40, 100 shares and commission 10 gain 990. A Buy without a
// basis only opens a position and gains 0, like the remaining types.
double CTransaction::GetGain() const
{
    if (m_nType == TRANS_SELL)
        return m_dShares * (m_dPrice - m_dBasis) - m_dCommission;
    if (m_nType == TRANS_BUY && m_dBasis != 0)
        return (m_dBasis - m_dPrice) * m_dShares - m_dCommission;
    return 0;
}

const char* CTransaction::GetTypeText(int nType)
{
    switch (nType) {
    case TRANS_BUY:
        return "Buy";
    case TRANS_SELL:
        return "Sell";
    case TRANS_SHORT:
        return "Short";
    case TRANS_SPLIT:
        return "Split";
    case TRANS_DIVIDEND:
        return "Div.";
    default:
        return "";
    }
}

void CTransaction::GetColumnText(int nColumn, std::string& text, const CDisplayFormat& fmt) const
{
    // Numbers as a symbol without a text formats them, with decimals forced.
    static const CStockInfo s_scratch;
    // Cleared first because an unknown column, or a zero gain with m_bShowZero off, writes nothing
    // afterwards.
    text.clear();
    switch (nColumn) {
    case TRANSCOL_DATE:
        CStockInfo::FormatDate(m_tDate, text);
        break;
    case TRANSCOL_SYMBOL:
        text = m_strSymbol;
        break;
    case TRANSCOL_TYPE:
        text = GetTypeText(m_nType);
        break;
    case TRANSCOL_SHARES:
        s_scratch.FormatNumber(m_dShares, text, FMT_USER, true, fmt);
        break;
    case TRANSCOL_BASIS:
        s_scratch.FormatNumber(m_dBasis, text, FMT_USER, true, fmt);
        break;
    case TRANSCOL_PRICE:
        s_scratch.FormatNumber(m_dPrice, text, FMT_USER, true, fmt);
        break;
    case TRANSCOL_COMMISSION:
        s_scratch.FormatNumber(m_dCommission, text, FMT_DECIMAL2, true, fmt);
        break;
    case TRANSCOL_GAIN: {
        const double dGain = GetGain();
        if (dGain != 0 || fmt.m_bShowZero)
            s_scratch.FormatNumber(dGain, text, FMT_DECIMAL2, true, fmt);
        break;
    }
    case TRANSCOL_PERCENT_GAIN: {
        const double dGain = GetGain();
        // The base leaves commission out, though the gain has it deducted: a gain of 195 on 100
        // shares with basis 10 shows 195 / 1000 x 100 = 19.5.
        const double dBase = std::fabs(m_dShares * m_dBasis);
        if (dGain != 0) {
            // A sale without a basis has no percentage: the column stays empty.
            if (dBase != 0)
                s_scratch.FormatNumber(dGain / dBase * 100, text, FMT_DECIMAL2, true, fmt);
        } else if (fmt.m_bShowZero) {
            text = "0.00";
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace tickora
