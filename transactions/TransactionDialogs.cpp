#include "transactions/TransactionDialogs.h"

#include "dialogs/PortfolioCommands.h"
#include "dialogs/PurchaseDlg.h"
#include "dialogs/SaleDlg.h"

#include <QDialog>

namespace tickora {

void AttachPortfolioDialogs(CTransactionViewContext& view, const CPortfolioDialogContext& ctx)
{
    view.editPurchase = [ctx](CStockInfo& symbol, CPurchaseLot& lot, CTransaction& t) {
        CPurchaseDlg dlg(ctx, symbol, &lot, &t, true);
        return dlg.DoModal() == QDialog::Accepted;
    };
    // The Sale dialog starts from what the Sell sold (shares, price, commission, date) and
    // keeps its basis.
    view.editSale = [ctx](CStockInfo& symbol, CPurchaseLot& /*lot*/, CTransaction& t) {
        CSaleDlg dlg(ctx, symbol, t);
        return dlg.DoModal() == QDialog::Accepted;
    };
    view.enterPurchase = [ctx](CStockInfo& symbol) { return EnterPurchase(ctx, symbol); };
    view.enterSale = [ctx](CStockInfo& symbol) { return EnterSale(ctx, symbol); };
}

}  // namespace tickora
