// The portfolio commands a command target or a property page calls: record a purchase or a
// sale of a symbol, correct one of its tranches, split it. Each runs its dialog through the
// context and returns whether the portfolio changed; the caller then refreshes what it shows
// (for the symbol list: RebuildPortfolio and HINT_HOLDING_CHANGED for the symbol).
#pragma once

#include "dialogs/PortfolioDialogContext.h"
#include "dialogs/SplitDlg.h"

namespace tickora {

class CPurchaseLot;
class CStockInfo;

bool EnterPurchase(const CPortfolioDialogContext& ctx, CStockInfo& symbol);
bool EnterSale(const CPortfolioDialogContext& ctx, CStockInfo& symbol);
// A long tranche in the Purchase dialog with its Buy, a short one in the Sale dialog with its
// Short; either is corrected in place, the cash by the difference.
bool EditTranche(const CPortfolioDialogContext& ctx, CStockInfo& symbol, CPurchaseLot& lot);

}  // namespace tickora
