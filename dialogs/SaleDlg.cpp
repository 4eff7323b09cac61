/*
 * Takes the input for a sale and records it in one of three ways, fixed by m_mode at construction:
 * a new sale, the correction of a short tranche, or the correction of a Sell. The mode decides
 * which object supplies the presets and which model function OnOK calls. A new sale splits once
 * more on the Short box: a short sale is recorded directly, while a normal one is first matched to
 * held tranches by RecordNewSale. m_bInvalid carries the last check of the numbers from OnChanged
 * to OnDateChanged.
 */
#include "dialogs/SaleDlg.h"

#include "controls/DateEdit.h"
#include "model/QuotewellDoc.h"
#include "model/SaleRecord.h"
#include "model/Settings.h"
#include "model/Strings.h"
#include "platform/Codec.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace tickora {

// The public constructors delegate here and call OnInitDialog themselves, since this one does not
// yet have the tranche or transaction to read presets from.
CSaleDlg::CSaleDlg(const CPortfolioDialogContext& ctx, CStockInfo& symbol, Mode mode)
    : QDialog(ctx.host.pParent),
      m_ctx(ctx),
      m_symbol(symbol),
      m_mode(mode),
      m_form(this,
             {tr("Sale Information"), tr("Sale &Date:"), tr("Sale &Price:"), tr("Net Sale:"), true})
{
    setWindowTitle(mode == Mode::NewSale ? tr("Sale") : tr("Edit Sale"));
}

CSaleDlg::CSaleDlg(const CPortfolioDialogContext& ctx, CStockInfo& symbol)
    : CSaleDlg(ctx, symbol, Mode::NewSale)
{
    OnInitDialog();
}

CSaleDlg::CSaleDlg(const CPortfolioDialogContext& ctx, CStockInfo& symbol, CPurchaseLot& shortLot,
                   CTransaction* pShort)
    : CSaleDlg(ctx, symbol, Mode::CorrectShort)
{
    // Both pointers are set before OnInitDialog, which reads the presets through m_pLot in this
    // mode.
    m_pLot = &shortLot;
    m_pTransaction = pShort;
    OnInitDialog();
}

CSaleDlg::CSaleDlg(const CPortfolioDialogContext& ctx, CStockInfo& symbol, CTransaction& sell)
    : CSaleDlg(ctx, symbol, Mode::CorrectSell)
{
    m_pTransaction = &sell;
    OnInitDialog();
}

int CSaleDlg::DoModal()
{
    return m_ctx.host.Run(*this);
}

void CSaleDlg::OnInitDialog()
{
    const CDisplayFormat fmt = m_ctx.DisplayFormat();
    m_form.ShowSymbol(m_symbol, fmt);
    if (m_mode == Mode::CorrectShort) {
        if (m_pLot->m_tPurchaseDate != 0)
            m_form.m_pDate->SetTime(m_pLot->m_tPurchaseDate);
        // A short tranche holds negative shares, so -50 is shown as 50.
        m_form.SetNumbers(SharesText(m_symbol, std::fabs(m_pLot->m_dShares), fmt),
                          MoneyText(m_symbol, m_pLot->m_dPrice, fmt),
                          MoneyText(m_symbol, m_pLot->m_dCommission, fmt));
    } else if (m_mode == Mode::CorrectSell) {
        // The Sell's own shares, price, commission and date: what was sold.
        if (m_pTransaction->m_tDate != 0)
            m_form.m_pDate->SetTime(m_pTransaction->m_tDate);
        m_form.SetNumbers(SharesText(m_symbol, m_pTransaction->m_dShares, fmt),
                          MoneyText(m_symbol, m_pTransaction->m_dPrice, fmt),
                          MoneyText(m_symbol, m_pTransaction->m_dCommission, fmt));
    } else {
        if (fmt.m_tNow != 0)
            m_form.m_pDate->SetTime(fmt.m_tNow);
        const std::string& def = m_ctx.pSettings ? m_ctx.pSettings->m_strCommission : "";
        m_form.SetNumbers(QStringLiteral("0"), MoneyText(m_symbol, m_symbol.m_dLast, fmt),
                          def.empty() ? QStringLiteral("0") : FromAnsi(def));
    }
    // A correction keeps its kind: a Sell stays a sale, a short tranche stays short.
    m_form.m_pShort->setChecked(m_mode == Mode::CorrectShort);
    m_form.m_pShort->setEnabled(m_mode == Mode::NewSale);

    // The edits and the Short box already hold their presets here, so filling them does not run
    // the handlers.
    for (QLineEdit* e : {m_form.m_pShares, m_form.m_pPrice, m_form.m_pCommission})
        connect(e, &QLineEdit::textChanged, this, &CSaleDlg::OnChanged);
    connect(m_form.m_pShort, &QCheckBox::toggled, this, &CSaleDlg::OnChanged);
    connect(m_form.m_pDate, &CDateEdit::dateChanged, this, &CSaleDlg::OnDateChanged);
    connect(m_form.m_pOk, &QPushButton::clicked, this, &CSaleDlg::OnOK);
    // This first check fills the labels and m_bInvalid. OK is then disabled again, so an untouched
    // dialog cannot be confirmed, even with valid presets.
    OnChanged();
    m_form.EnableOk(false);
}

void CSaleDlg::OnChanged()
{
    // The Short box is part of the check, which is why toggling it runs this handler too: the same
    // numbers are judged and labelled again for the other kind of sale.
    const bool bShort = m_form.m_pShort->isChecked();
    const std::optional<CTradeEntry> e = m_form.Read();
    m_bInvalid = !e || !e->IsValidSale(bShort);
    if (m_bInvalid)
        m_form.ShowInvalid();
    else
        m_form.ShowLabels(SaleLabels(*e, bShort, m_symbol, m_ctx.DisplayFormat()));
    m_form.EnableOk(!m_bInvalid);
}

void CSaleDlg::OnDateChanged()
{
    // The date does not affect validity, so the last result for the numbers still holds.
    if (!m_bInvalid)
        m_form.EnableOk(true);
}

void CSaleDlg::OnOK()
{
    const bool bShort = m_form.m_pShort->isChecked();
    const std::optional<CTradeEntry> e = m_form.Read();
    if (!e || !e->IsValidSale(bShort))
        return;
    CQuotewellDoc& doc = *m_ctx.pDoc;
    const CTradeRecord r = CTradeRecord::From(*e, m_form.m_pDate->GetDayStart(), doc.Now());
    switch (m_mode) {
    case Mode::CorrectSell:
        // The Sell's existing basis is passed along with the new record, because the form has no
        // field for it.
        CorrectSale(doc, *m_pTransaction, m_pTransaction->m_dBasis, r,
                    m_ctx.ChooseCashSymbol(this, m_symbol));
        break;
    case Mode::CorrectShort:
        CorrectShortSale(doc, m_symbol, *m_pLot, m_pTransaction, r,
                         m_ctx.ChooseCashSymbol(this, m_symbol));
        break;
    case Mode::NewSale:
        // Stored before the sale is recorded, so the typed commission becomes the next default
        // even if RecordNewSale then returns false.
        if (m_ctx.pSettings)
            m_ctx.pSettings->m_strCommission = ToAnsi(m_form.CommissionText());
        // A short sale needs no held shares, so it skips the holdings check and the choice of
        // tranches.
        if (bShort)
            RecordShortSale(doc, m_symbol, r, m_ctx.ChooseCashSymbol(this, m_symbol));
        else if (!RecordNewSale(r))
            return;
        break;
    }
    accept();
}

// false keeps the dialog open: more shares than held, or a tranche choice cancelled.
bool CSaleDlg::RecordNewSale(const CTradeRecord& r)
{
    // Selling exactly what is held passes: with 100 long shares, 100 is accepted and 101 brings
    // the warning. The focus then returns to the shares for correction.
    if (r.dShares > GetLongShares(m_symbol)) {
        m_ctx.Warn(this, IDS_SELL_MORE_THAN_HELD);
        m_form.m_pShares->setFocus();
        m_form.m_pShares->selectAll();
        return false;
    }
    const CDisplayFormat fmt = m_ctx.DisplayFormat();
    // The plan gathers tranches until it covers the shares sold, and RecordSale runs once after
    // the loop. Cancelling a later choice therefore returns before RecordSale, even if earlier
    // tranches were already taken.
    CSalePlan plan(m_symbol, r.dShares);
    while (!plan.IsComplete()) {
        const std::vector<CPurchaseLot*> candidates = plan.GetCandidates();
        // front() needs at least one candidate while the plan is incomplete; the holdings check
        // above has ruled out selling more than is held. A single candidate is taken without
        // asking.
        CPurchaseLot* pLot = candidates.front();
        if (candidates.size() > 1) {
            std::vector<QString> items;
            for (const CPurchaseLot* c : candidates)
                items.push_back(FromAnsi(SaleChoiceText(*c, m_symbol, fmt)));
            const std::optional<int> n = m_ctx.Choose(this, tr("Sell From"), items, 0);
            // The index refers to items, which was built in the same order as candidates: choosing
            // entry 1 takes the second tranche. Cancel or an index outside the list ends the sale.
            if (!n || *n < 0 || static_cast<size_t>(*n) >= candidates.size())
                return false;
            pLot = candidates[static_cast<size_t>(*n)];
        }
        plan.Take(pLot);
    }
    RecordSale(*m_ctx.pDoc, m_symbol, plan, r, m_ctx.ChooseCashSymbol(this, m_symbol));
    return true;
}

}  // namespace tickora
