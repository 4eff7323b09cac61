// "General": the symbol's current quote data (read only), its company name and its alert
// limits.
#pragma once

#include "controls/PropertySheet.h"
#include "symbolsheet/SymbolSheetContext.h"

class QLabel;
class QLineEdit;

namespace tickora {

class CSymGeneralPage : public CPropertyPage {
    Q_OBJECT
public:
    CSymGeneralPage(const CSymbolSheetContext& ctx, CStockInfo& symbol);

    bool OnApply() override;

    QLineEdit* NameEdit() const { return m_pName; }
    QLineEdit* LowEdit() const { return m_pLow; }
    QLineEdit* HighEdit() const { return m_pHigh; }

private:
    const CSymbolSheetContext& m_ctx;
    CStockInfo& m_symbol;
    QLineEdit* m_pName;
    QLineEdit* m_pLow;
    QLineEdit* m_pHigh;
};

}  // namespace tickora
