/*
 * Builds the pages that suit the selection, runs them as one dialog and remembers the active page
 * for the next sheet. The opener fills m_selection first, since Prepare builds the pages from it,
 * and only once. The remembered number counts over the full set of four, so Prepare subtracts the
 * pages a smaller sheet leaves out and done adds them back.
 */
#include "symbolsheet/SymPropertySheet.h"

#include "model/StockInfo.h"
#include "symbolsheet/SymAdvancedPage.h"
#include "symbolsheet/SymGeneralPage.h"
#include "symbolsheet/SymHistoryPage.h"
#include "symbolsheet/SymPortfolioPage.h"

#include <algorithm>

namespace tickora {

namespace {
int g_nRememberedPage = 0;
}

int CSymPropertySheet::RememberedPage()
{
    return g_nRememberedPage;
}
void CSymPropertySheet::SetRememberedPage(int nPage)
{
    g_nRememberedPage = nPage;
}

CSymPropertySheet::CSymPropertySheet(const CSymbolSheetContext& ctx, const QString& caption,
                                     QWidget* parent)
    : CPropertySheet(caption, parent), m_ctx(ctx)
{}

CSymPropertySheet::~CSymPropertySheet() = default;

int CSymPropertySheet::PageOffset() const
{
    // How many of the four pages before History this sheet leaves out.
    if (m_selection.size() > 1)
        return 2;
    return m_pPortfolio ? 0 : 1;
}

void CSymPropertySheet::Prepare()
{
    // DoModal calls this again after a caller's own Prepare; the flag prevents doubled pages and a
    // doubled title.
    if (m_bPrepared || m_selection.empty())
        return;
    m_bPrepared = true;
    if (!m_strTitle.isEmpty())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + m_strTitle);
    if (m_selection.size() == 1) {
        CStockInfo& s = *m_selection.front();
        m_pGeneral = new CSymGeneralPage(m_ctx, s);
        AddPage(m_pGeneral);
        if (!s.IsIndex()) {
            m_pPortfolio = new CSymPortfolioPage(m_ctx, s);
            AddPage(m_pPortfolio);
        }
    }
    m_pHistory = new CSymHistoryPage(m_ctx, m_selection);
    AddPage(m_pHistory);
    m_pAdvanced = new CSymAdvancedPage(m_ctx, m_selection);
    AddPage(m_pAdvanced);

    // A remembered 3 opens index 1 for several symbols, 2 for an index and 3 otherwise. The clamp
    // covers numbers that SetRememberedPage took unchecked.
    const int r = g_nRememberedPage;
    int start = 0;
    if (m_selection.size() > 1)
        start = r > 1 ? r - 2 : 0;
    else if (!m_pPortfolio)
        start = r > 1 ? r - 1 : 0;
    else
        start = r;
    SetActivePage(std::clamp(start, 0, GetPageCount() - 1));
}

int CSymPropertySheet::DoModal()
{
    if (m_selection.empty())
        return QDialog::Rejected;
    Prepare();
    return m_ctx.portfolio.host.Run(*this);
}

// For an index, History at position 1 is stored as 2, while General stays 0.
void CSymPropertySheet::done(int result)
{
    const int active = GetActiveIndex();
    if (active >= 0) {
        const int offset = PageOffset();
        g_nRememberedPage = (offset == 1 && active == 0) ? 0 : active + offset;
    }
    CPropertySheet::done(result);
}

}  // namespace tickora
