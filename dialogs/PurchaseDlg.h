// The Purchase dialog: records a new purchase of a symbol (covering its open short tranches
// first) or corrects a recorded tranche and its Buy. The dialog only collects the input; the
// portfolio changes are the model's (PurchaseRecord.h), made at once when OK is pressed.
#pragma once

#include "dialogs/PortfolioDialogContext.h"
#include "dialogs/TradeForm.h"

#include <QDialog>

namespace tickora {

class CPurchaseLot;
class CStockInfo;
class CTransaction;

class CPurchaseDlg : public QDialog {
    Q_OBJECT
public:
    // pLot: the tranche to correct, null for a new purchase; pTransaction: its Buy, when one
    // is known. bEditCaption titles the dialog "Edit Purchase".
    CPurchaseDlg(const CPortfolioDialogContext& ctx, CStockInfo& symbol,
                 CPurchaseLot* pLot = nullptr, CTransaction* pTransaction = nullptr,
                 bool bEditCaption = false);

    // Through the context's modal runner; QDialog::Accepted when the portfolio changed.
    int DoModal();
    CTradeForm& Form() { return m_form; }

private:
    void OnInitDialog();
    void OnChanged();
    void OnDateChanged();
    void OnOK();

    CPortfolioDialogContext m_ctx;
    CStockInfo& m_symbol;
    CPurchaseLot* m_pLot;
    CTransaction* m_pTransaction;
    CTradeForm m_form;
    bool m_bInvalid = false;
};

}  // namespace tickora
