#include "dialogs/PortfolioDialogContext.h"

#include "model/CashAccount.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/Strings.h"
#include "platform/Codec.h"

#include <QObject>

namespace tickora {

namespace {

std::optional<int> ChooseWithSelectDialog(const CPortfolioDialogContext&, const QString&,
                                          const std::vector<QString>&, int)
{
    return std::nullopt;  // PENDING: the Select dialog
}

}  // namespace

int CPortfolioDialogContext::RunModal(const std::function<int()>& dialog) const
{
    return runModal ? runModal(dialog) : dialog();
}

std::optional<int> CPortfolioDialogContext::Choose(const QString& title,
                                                   const std::vector<QString>& items,
                                                   int nPreselect) const
{
    if (choose)
        return choose(title, items, nPreselect);
    return ChooseWithSelectDialog(*this, title, items, nPreselect);
}

void CPortfolioDialogContext::Tell(unsigned nStringId) const
{
    Tell(FromAnsi(LoadString(nStringId)));
}

void CPortfolioDialogContext::Tell(const QString& text) const
{
    if (IPromptPort* prompt = pDoc ? pDoc->GetPorts().pPrompt : nullptr)
        prompt->Ask(ToAnsi(text), PromptButtons::Ok);
}

CDisplayFormat CPortfolioDialogContext::DisplayFormat() const
{
    const Time64 tNow = pDoc ? pDoc->Now() : 0;
    return pSettings ? CDisplayFormat::FromSettings(*pSettings, tNow)
                     : CDisplayFormat::FromSettings(CSettings(), tNow);
}

CStockInfo* CPortfolioDialogContext::ChooseCashSymbol() const
{
    const std::vector<CStockInfo*> cash = CollectCashSymbols(*pDoc);
    if (cash.size() < 2)
        return cash.empty() ? nullptr : cash.front();
    std::vector<QString> names;
    for (const CStockInfo* s : cash)
        names.push_back(FromAnsi(s->m_strSymbol));
    const std::optional<int> n = Choose(QObject::tr("Cash Account"), names, 0);
    return n && *n >= 0 && static_cast<size_t>(*n) < cash.size() ? cash[static_cast<size_t>(*n)]
                                                                 : nullptr;
}

}  // namespace tickora
