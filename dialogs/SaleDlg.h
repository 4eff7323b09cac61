// The Sale dialog: records a sale over the tranches the user picks, or a short sale; corrects
// a recorded Sell, or a short tranche in place. Every choice (which tranches, which cash
// account) is made before anything changes; Cancel in a tranche choice records nothing and
// leaves the dialog open. The portfolio changes are the model's (SaleRecord.h).
#pragma once

#include "dialogs/PortfolioDialogContext.h"
#include "dialogs/TradeForm.h"

#include <QDialog>

namespace tickora {

class CPurchaseLot;
class CStockInfo;
class CTransaction;

class CSaleDlg : public QDialog {
    Q_OBJECT
public:
    enum class Mode {
        NewSale,       // a sale, or a short sale with the Short box
        CorrectSell,   // a recorded Sell
        CorrectShort,  // a short tranche in place
    };

    // A new sale.
    CSaleDlg(const CPortfolioDialogContext& ctx, CStockInfo& symbol);
    // A correction of a short tranche (and its Short, found when not given).
    CSaleDlg(const CPortfolioDialogContext& ctx, CStockInfo& symbol, CPurchaseLot& shortLot,
             CTransaction* pShort = nullptr);
    // A correction of a Sell: the fields start from what it sold; its basis stays.
    CSaleDlg(const CPortfolioDialogContext& ctx, CStockInfo& symbol, CTransaction& sell);

    int DoModal();
    Mode GetMode() const { return m_mode; }
    CTradeForm& Form() { return m_form; }

private:
    CSaleDlg(const CPortfolioDialogContext& ctx, CStockInfo& symbol, Mode mode);
    void OnInitDialog();
    void OnChanged();
    void OnDateChanged();
    void OnOK();
    bool RecordNewSale(const CTradeRecord& r);

    CPortfolioDialogContext m_ctx;
    CStockInfo& m_symbol;
    Mode m_mode;
    CPurchaseLot* m_pLot = nullptr;
    CTransaction* m_pTransaction = nullptr;
    CTradeForm m_form;
    bool m_bInvalid = false;
};

}  // namespace tickora
