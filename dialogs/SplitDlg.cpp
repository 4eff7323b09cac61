/*
 * Collects a split ratio and a day, then carries the split out in a fixed order: dialog, check for
 * a split on that day, question about the history, change to the model. Each early return comes
 * before ApplySplit, so leaving at one of them changes nothing and yields an outcome with both
 * flags false.
 */
#include "dialogs/SplitDlg.h"

#include "controls/DateEdit.h"
#include "model/QuotewellDoc.h"
#include "model/Strings.h"
#include "platform/Codec.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tickora {

CSplitDialog::CSplitDialog(const CPortfolioDialogContext& ctx)
    : QDialog(ctx.host.pParent), m_ctx(ctx)
{
    setWindowTitle(tr("Split"));
    m_pNew = new QLineEdit(QStringLiteral("2"), this);
    m_pOld = new QLineEdit(QStringLiteral("1"), this);
    for (QLineEdit* e : {m_pNew, m_pOld}) {
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setMaxLength(16);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
    }
    m_pDate = new CDateEdit(this);
    // Without a document, or with a clock of 0, the date field keeps the value it was built with.
    const Time64 tNow = ctx.pDoc ? ctx.pDoc->Now() : 0;
    if (tNow != 0)
        m_pDate->SetTime(tNow);

    auto* ratio = new QLabel(tr("&Ratio:"), this);
    ratio->setBuddy(m_pNew);
    auto* date = new QLabel(tr("&Date:"), this);
    date->setBuddy(m_pDate);
    auto* grid = new QGridLayout;
    grid->addWidget(ratio, 0, 0);
    grid->addWidget(m_pNew, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral(":"), this), 0, 2);
    grid->addWidget(m_pOld, 0, 3);
    grid->addWidget(date, 1, 0);
    grid->addWidget(m_pDate, 1, 1, 1, 3);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    m_pOk->setDefault(true);
    // OK leads to OnOK instead of accept, so the dialog closes only once both numbers have been
    // read.
    connect(m_pOk, &QPushButton::clicked, this, &CSplitDialog::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_pNew->setFocus();
    m_pNew->selectAll();
}

int CSplitDialog::DoModal()
{
    return m_ctx.host.Run(*this);
}

void CSplitDialog::OnOK()
{
    CSplitRatio ratio;
    // Both numbers go into a local ratio first, so m_ratio never holds half an entry. With 3 : 0
    // the 3 is read, the 0 is refused, and the focus moves to the right-hand field with its text
    // selected.
    for (auto [edit, value] : {std::pair{m_pNew, &ratio.dNew}, std::pair{m_pOld, &ratio.dOld}}) {
        if (!ParseSplitNumber(ToAnsi(edit->text()), *value)) {
            // A ratio of 0 would divide by zero when the tranches are rescaled.
            m_ctx.host.Warn(this, tr(kInvalidSplitRatioText));
            edit->setFocus();
            edit->selectAll();
            return;
        }
    }
    m_ratio = ratio;
    m_tDay = m_pDate->GetDayStart();
    accept();
}

CSplitOutcome RunSplitCommand(const CPortfolioDialogContext& ctx, CStockInfo& symbol)
{
    CSplitOutcome outcome;
    CSplitDialog dlg(ctx);
    if (dlg.DoModal() != QDialog::Accepted)
        return outcome;
    // From here on the context must have a document, although the dialog itself can be built
    // without one.
    CQuotewellDoc& doc = *ctx.pDoc;
    // Checked before the prompt, so the user is not asked about history for a split that will be
    // refused.
    if (HasSplitOnDay(doc, symbol, dlg.GetDay())) {
        ctx.Warn(ctx.host.pParent, IDS_SPLIT_EXISTS);
        return outcome;
    }
    IPromptPort* prompt = doc.GetPorts().pPrompt;
    // With no prompt port the answer counts as No: the split still goes ahead, but without the
    // history adjustment.
    const PromptAnswer answer =
        prompt ? prompt->Ask(LoadString(IDS_ADJUST_HISTORY_FOR_SPLIT), PromptButtons::YesNoCancel)
               : PromptAnswer::No;
    if (answer == PromptAnswer::Cancel)
        return outcome;
    const CSplitResult r = ApplySplit(doc, symbol, dlg.GetRatio(), dlg.GetDay(),
                                      answer == PromptAnswer::Yes, doc.Now());
    outcome.bApplied = r.pTransaction != nullptr;
    outcome.bHistoryChanged = r.bHistoryChanged;
    return outcome;
}

}  // namespace tickora
