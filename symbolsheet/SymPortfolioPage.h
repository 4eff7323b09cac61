// "Portfolio": the symbol's tranches with their cost, value and gain, its notes, and the
// purchase, sale, split, correct and remove commands. Tranches change on the symbol at once;
// the page keeps a deep copy taken when it opened (and at every Apply) and puts it back when
// the sheet is cancelled. Transactions and cash written meanwhile stay.
#pragma once

#include "controls/PropertySheet.h"
#include "model/StockInfo.h"
#include "symbolsheet/SymbolSheetContext.h"

class QPlainTextEdit;
class QPushButton;

namespace tickora {

class CColumnProfile;
class CPurchaseLot;
class CTitleTipListCtrl;

class CSymPortfolioPage : public CPropertyPage {
    Q_OBJECT
public:
    CSymPortfolioPage(const CSymbolSheetContext& ctx, CStockInfo& symbol);
    ~CSymPortfolioPage() override;

    bool OnApply() override;
    void OnCancel() override;

    void OnPurchase();
    void OnSale();
    void OnSplit();
    void OnEdit();
    void OnRemove();
    void SortByColumn(int nColumn);

    CTitleTipListCtrl* List() const { return m_pList; }
    QPushButton* EditButton() const { return m_pEdit; }
    QPushButton* RemoveButton() const { return m_pRemove; }
    QPlainTextEdit* NotesEdit() const { return m_pNotes; }
    CPurchaseLot* RowLot(int nRow) const;

private:
    void FillRows();
    std::vector<CPurchaseLot*> SelectedLots() const;
    void OnSelectionChanged();
    void StoreWidths();

    const CSymbolSheetContext& m_ctx;
    CStockInfo& m_symbol;
    CColumnProfile* m_pProfile = nullptr;
    CStockInfo m_saved;  // tranches at opening or the last Apply; histories of the last Apply
    bool m_bHistoriesChanged = false;
    CTitleTipListCtrl* m_pList;
    QPushButton* m_pSplit;
    QPushButton* m_pEdit;
    QPushButton* m_pRemove;
    QPlainTextEdit* m_pNotes;
};

}  // namespace tickora
