/*
 * Gives the trade dialogs their choices, warnings and display format, using the caller's callback
 * and settings where present and the Select dialog and default settings otherwise.
 * ChooseCashSymbol asks through Choose, so a choose callback answers the cash account question
 * too.
 */
#include "dialogs/PortfolioDialogContext.h"

#include "dialogs/SelectDlg.h"
#include "model/CashAccount.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/Strings.h"
#include "platform/Codec.h"

#include <QObject>

namespace tickora {

std::optional<int> CPortfolioDialogContext::Choose(QWidget* over, const QString& title,
                                                   const std::vector<QString>& items,
                                                   int nPreselect) const
{
    // The callback's index is returned as it is, so callers compare it with the size of their
    // list.
    if (choose)
        return choose(title, items, nPreselect);
    CSelectDlg dlg(over ? over : host.pParent);
    dlg.m_strTitle = ToAnsi(title);
    for (const QString& item : items)
        dlg.m_strings.push_back(ToAnsi(item));
    dlg.m_nIndex = nPreselect;
    if (dlg.DoModal(host) != QDialog::Accepted || dlg.m_nIndex < 0)
        return std::nullopt;
    return dlg.m_nIndex;
}

void CPortfolioDialogContext::Warn(QWidget* over, unsigned nStringId) const
{
    host.Warn(over, FromAnsi(LoadString(nStringId)));
}

CDisplayFormat CPortfolioDialogContext::DisplayFormat() const
{
    const Time64 tNow = pDoc ? pDoc->Now() : 0;
    return pSettings ? CDisplayFormat::FromSettings(*pSettings, tNow)
                     : CDisplayFormat::FromSettings(CSettings(), tNow);
}

CStockInfo* CPortfolioDialogContext::ChooseCashSymbol(QWidget* over, const CStockInfo& traded) const
{
    std::vector<CStockInfo*> cash = CollectCashSymbols(*pDoc);
    // With cash symbols A and B and a trade in A, only B is left and is returned without asking.
    // With A alone the list is empty and the result is null.
    std::erase(cash, &traded);
    if (cash.size() < 2)
        return cash.empty() ? nullptr : cash.front();
    std::vector<QString> names;
    for (const CStockInfo* s : cash)
        names.push_back(FromAnsi(s->m_strSymbol));
    const std::optional<int> n = Choose(over, QObject::tr("Cash Account"), names, 0);
    // Cancel and an index outside the list both give null, the same result as having no cash
    // account.
    return n && *n >= 0 && static_cast<size_t>(*n) < cash.size() ? cash[static_cast<size_t>(*n)]
                                                                 : nullptr;
}

}  // namespace tickora
