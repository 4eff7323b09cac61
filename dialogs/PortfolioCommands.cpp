/*
 * Runs the matching dialog for each trade command and returns true only when that dialog ended
 * with OK.
 */
#include "dialogs/PortfolioCommands.h"

#include "dialogs/PurchaseDlg.h"
#include "dialogs/SaleDlg.h"
#include "model/PurchaseRecord.h"
#include "model/QuotewellDoc.h"
#include "model/TradeJournal.h"

namespace tickora {

bool EnterPurchase(const CPortfolioDialogContext& ctx, CStockInfo& symbol)
{
    CPurchaseDlg dlg(ctx, symbol);
    return dlg.DoModal() == QDialog::Accepted;
}

bool EnterSale(const CPortfolioDialogContext& ctx, CStockInfo& symbol)
{
    CSaleDlg dlg(ctx, symbol);
    return dlg.DoModal() == QDialog::Accepted;
}

bool EditTranche(const CPortfolioDialogContext& ctx, CStockInfo& symbol, CPurchaseLot& lot)
{
    CTransaction* pTransaction = FindTrancheTransaction(*ctx.pDoc, symbol, lot);
    // The sign of the shares picks the dialog: a tranche of -50 is short and goes to Sale, one of
    // 50 goes to Purchase.
    if (lot.m_dShares < 0) {
        CSaleDlg dlg(ctx, symbol, lot, pTransaction);
        return dlg.DoModal() == QDialog::Accepted;
    }
    CPurchaseDlg dlg(ctx, symbol, &lot, pTransaction);
    return dlg.DoModal() == QDialog::Accepted;
}

}  // namespace tickora
