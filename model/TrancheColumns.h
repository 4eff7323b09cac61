// The rows of a symbol's tranche list (the property sheet's Portfolio page): the eight column
// texts, the annualised gain and the sort order, free of any window code.
#pragma once

#include "model/ColumnProfile.h"
#include "model/TimeUtil.h"

#include <cstdint>
#include <string>

namespace tickora {

class CPurchaseLot;
class CStockInfo;
struct CDisplayFormat;

enum : int {
    TRANCHECOL_DATE = 0,
    TRANCHECOL_SHARES,
    TRANCHECOL_BASIS,
    TRANCHECOL_COMMISSION,
    TRANCHECOL_TOTAL,
    TRANCHECOL_VALUE,
    TRANCHECOL_GAIN,
    TRANCHECOL_GAIN_PER_YEAR,
    TRANCHECOL_COUNT
};

// The default columns of the "PortfolioPage" profile, ended by a null-title row.
extern const COLUMN_DEFAULT g_defaultTrancheColumns[];
inline constexpr const char* kTrancheProfileName = "PortfolioPage";

// (gain / cost x 100) per year held; 0 when the cost is 0 or the tranche is not a day old.
double AnnualisedGain(const CStockInfo& symbol, const CPurchaseLot& lot, Time64 tNow);
std::string TrancheColumnText(const CStockInfo& symbol, const CPurchaseLot& lot, int nColumn,
                              const CDisplayFormat& fmt);
// Sort order of two tranches by a column; lParamSort = column, bit 31 set for descending.
// A null first tranche sorts after, a null second one before.
int CompareTranches(const CStockInfo& symbol, const CPurchaseLot* p1, const CPurchaseLot* p2,
                    std::uint32_t lParamSort);

}  // namespace tickora
