/*
 * Takes the input for a purchase, shows its computed labels while the user types, and hands a
 * finished record to the model on OK. m_pLot decides the path: null records a new purchase,
 * otherwise that tranche is corrected. Each edit runs OnChanged, which keeps m_bInvalid in step
 * with the numbers; a date change relies on that flag instead of reading the form again.
 */
#include "dialogs/PurchaseDlg.h"

#include "controls/DateEdit.h"
#include "model/PurchaseRecord.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "platform/Codec.h"

#include <QLineEdit>
#include <QPushButton>

namespace tickora {

CPurchaseDlg::CPurchaseDlg(const CPortfolioDialogContext& ctx, CStockInfo& symbol,
                           CPurchaseLot* pLot, CTransaction* pTransaction, bool bEditCaption)
    : QDialog(ctx.host.pParent),
      m_ctx(ctx),
      m_symbol(symbol),
      m_pLot(pLot),
      m_pTransaction(pTransaction),
      m_form(this, {tr("Purchase Information"), tr("Purchase &Date:"), tr("Purchase &Price:"),
                    tr("Total Price:"), false})
{
    setWindowTitle(bEditCaption ? tr("Edit Purchase") : tr("Purchase"));
    OnInitDialog();
    // Connected only after OnInitDialog has filled the edits, so the presets do not trigger the
    // handlers one by one.
    for (QLineEdit* e : {m_form.m_pShares, m_form.m_pPrice, m_form.m_pCommission})
        connect(e, &QLineEdit::textChanged, this, &CPurchaseDlg::OnChanged);
    connect(m_form.m_pDate, &CDateEdit::dateChanged, this, &CPurchaseDlg::OnDateChanged);
    connect(m_form.m_pOk, &QPushButton::clicked, this, &CPurchaseDlg::OnOK);
}

int CPurchaseDlg::DoModal()
{
    return m_ctx.host.Run(*this);
}

void CPurchaseDlg::OnInitDialog()
{
    const CDisplayFormat fmt = m_ctx.DisplayFormat();
    m_form.ShowSymbol(m_symbol, fmt);
    if (m_pLot) {
        if (m_pLot->m_tPurchaseDate != 0)
            m_form.m_pDate->SetTime(m_pLot->m_tPurchaseDate);
        m_form.SetNumbers(SharesText(m_symbol, m_pLot->m_dShares, fmt),
                          MoneyText(m_symbol, m_pLot->m_dPrice, fmt),
                          MoneyText(m_symbol, m_pLot->m_dCommission, fmt));
    } else {
        if (fmt.m_tNow != 0)
            m_form.m_pDate->SetTime(fmt.m_tNow);
        // The conditional makes a temporary string, which the reference keeps alive to the end of
        // the block. An empty stored commission is shown as "0".
        const std::string& def = m_ctx.pSettings ? m_ctx.pSettings->m_strCommission : "";
        m_form.SetNumbers(QStringLiteral("0"), MoneyText(m_symbol, m_symbol.m_dLast, fmt),
                          def.empty() ? QStringLiteral("0") : FromAnsi(def));
    }
    // Judged from the start, so that a date change alone cannot enable OK for bad numbers;
    // OK itself waits for the first change.
    OnChanged();
    m_form.EnableOk(false);
}

void CPurchaseDlg::OnChanged()
{
    const std::optional<CTradeEntry> e = m_form.Read();
    m_bInvalid = !e || !e->IsValidPurchase();
    if (m_bInvalid)
        m_form.ShowInvalid();
    else
        m_form.ShowLabels(PurchaseLabels(*e, m_symbol, m_ctx.DisplayFormat()));
    m_form.EnableOk(!m_bInvalid);
}

// The date has no part in the validity check, so a new date only enables OK when the numbers
// already passed.
void CPurchaseDlg::OnDateChanged()
{
    if (!m_bInvalid)
        m_form.EnableOk(true);
}

void CPurchaseDlg::OnOK()
{
    // The form is read again here, and numbers that fail the check leave the dialog open with
    // nothing recorded.
    const std::optional<CTradeEntry> e = m_form.Read();
    if (!e || !e->IsValidPurchase())
        return;
    CQuotewellDoc& doc = *m_ctx.pDoc;
    const CTradeRecord r = CTradeRecord::From(*e, m_form.m_pDate->GetDayStart(), doc.Now());
    // Only a new purchase sets the commission proposed next time; correcting an old tranche leaves
    // that default alone.
    if (!m_pLot && m_ctx.pSettings)
        m_ctx.pSettings->m_strCommission = ToAnsi(m_form.CommissionText());
    // A null account, from Cancel or from a document without one, does not stop the purchase; it
    // is passed on to the model as null.
    CStockInfo* pCash = m_ctx.ChooseCashSymbol(this, m_symbol);
    if (m_pLot)
        CorrectPurchase(doc, *m_pLot, m_pTransaction, r, pCash);
    else
        RecordPurchase(doc, m_symbol, r, pCash, m_pTransaction);
    accept();
}

}  // namespace tickora
