// The portfolio dialogs behind the transactions list's commands: correcting a Buy in the
// Purchase dialog ("Edit Purchase"), a Sell in the Sale dialog, and a new purchase or sale of
// the row's symbol.
#pragma once

#include "dialogs/PortfolioDialogContext.h"
#include "transactions/TransactionView.h"

namespace tickora {

void AttachPortfolioDialogs(CTransactionViewContext& view, const CPortfolioDialogContext& ctx);

}  // namespace tickora
