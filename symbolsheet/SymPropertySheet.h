// The symbol property sheet: General, Portfolio (not for an index), History and Advanced for
// one symbol; History and Advanced only for several. The pages change the symbols when the
// sheet applies (the Portfolio page's tranches at once, undone by Cancel). The sheet reopens
// on the page last used during the run.
#pragma once

#include "controls/PropertySheet.h"
#include "symbolsheet/SymbolSheetContext.h"

#include <vector>

namespace tickora {

class CSymAdvancedPage;
class CSymGeneralPage;
class CSymHistoryPage;
class CSymPortfolioPage;

class CSymPropertySheet : public CPropertySheet {
    Q_OBJECT
public:
    CSymPropertySheet(const CSymbolSheetContext& ctx, const QString& caption,
                      QWidget* parent = nullptr);
    ~CSymPropertySheet() override;

    std::vector<CStockInfo*> m_selection;  // filled by the opener, not owned
    QString m_strTitle;                    // shown after the caption

    // Cancel at once for an empty selection; else builds the pages and runs the sheet
    // through the window host. QDialog::Accepted after OK.
    int DoModal();
    // Builds the pages and chooses the start page without running (DoModal does this first).
    void Prepare();

    CSymGeneralPage* GeneralPage() const { return m_pGeneral; }
    CSymPortfolioPage* PortfolioPage() const { return m_pPortfolio; }
    CSymHistoryPage* HistoryPage() const { return m_pHistory; }
    CSymAdvancedPage* AdvancedPage() const { return m_pAdvanced; }

    // The page last used, over the four pages (0 General .. 3 Advanced).
    static int RememberedPage();
    static void SetRememberedPage(int nPage);

protected:
    void done(int result) override;

private:
    int PageOffset() const;

    const CSymbolSheetContext& m_ctx;
    bool m_bPrepared = false;
    CSymGeneralPage* m_pGeneral = nullptr;
    CSymPortfolioPage* m_pPortfolio = nullptr;
    CSymHistoryPage* m_pHistory = nullptr;
    CSymAdvancedPage* m_pAdvanced = nullptr;
};

}  // namespace tickora
