// "Advanced": a symbol's own quote service and its own automatic-update choice, overriding
// the global settings; three-state boxes for several symbols.
#pragma once

#include "controls/PropertySheet.h"
#include "symbolsheet/SymbolSheetContext.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace tickora {

// Changes the given symbols in place when applied. The page keeps a reference to the context and
// plain pointers to the symbols, so both must outlive it.
class CSymAdvancedPage : public CPropertyPage {
    Q_OBJECT
public:
    CSymAdvancedPage(const CSymbolSheetContext& ctx, std::vector<CStockInfo*> symbols);

    bool OnApply() override;

    QCheckBox* ServerBox() const { return m_pServerBox; }
    QComboBox* ServerList() const { return m_pServers; }
    QCheckBox* UpdateBox() const { return m_pUpdateBox; }
    QRadioButton* NoUpdateRadio() const { return m_pNoUpdate; }
    QRadioButton* IntervalRadio() const { return m_pInterval; }
    QSpinBox* Minutes() const { return m_pMinutes; }

private:
    // Derives the enabled states from the boxes and the interval radio, so it must follow any
    // change to them.
    void EnableControls();
    // The id stored with the selected item, or -1 without a selection.
    int SelectedServerId() const;

    const CSymbolSheetContext& m_ctx;
    std::vector<CStockInfo*> m_symbols;
    // The layouts give these widgets Qt parents, which delete them; the page must not.
    QCheckBox* m_pServerBox;
    QComboBox* m_pServers;
    QCheckBox* m_pUpdateBox;
    QRadioButton* m_pNoUpdate;
    QRadioButton* m_pInterval;
    QSpinBox* m_pMinutes;
};

}  // namespace tickora
