// "History": a symbol's own choice of recording its intraday and end-of-day history and the
// files it goes to, overriding the global setting; for several symbols every choice is a
// three-state box whose third state leaves each symbol as it is.
#pragma once

#include "controls/PropertySheet.h"
#include "symbolsheet/SymbolSheetContext.h"

#include <vector>

class QCheckBox;
class QLineEdit;

namespace tickora {

class CSymHistoryPage : public CPropertyPage {
    Q_OBJECT
public:
    CSymHistoryPage(const CSymbolSheetContext& ctx, std::vector<CStockInfo*> symbols);

    bool OnKillActive() override;
    bool OnApply() override;

    QCheckBox* OverrideBox() const { return m_pOverride; }
    QCheckBox* IntradayBox() const { return m_pIntraday; }
    QCheckBox* EodBox() const { return m_pEod; }
    QLineEdit* IntradayName() const { return m_pIntradayName; }
    QLineEdit* EodName() const { return m_pEodName; }

private:
    void EnableControls();
    bool CheckNames();

    const CSymbolSheetContext& m_ctx;
    std::vector<CStockInfo*> m_symbols;
    bool m_bAutoExport;
    QCheckBox* m_pOverride;
    QCheckBox* m_pIntraday;
    QCheckBox* m_pEod;
    QLineEdit* m_pIntradayName;
    QLineEdit* m_pEodName;
};

}  // namespace tickora
