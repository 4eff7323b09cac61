/*
 * Loads the recording flags and file names of the given symbols into widgets and writes them back
 * only in OnApply, so the symbols stay unchanged until then. Exactly one symbol gets two-state
 * boxes and editable names; a larger selection gets three-state boxes, and its file names are
 * derived from each symbol. EnableControls works out after each click what can be edited, and
 * CheckNames guards both leaving the page and applying. The symbols are borrowed pointers and must
 * outlive the page.
 */
#include "symbolsheet/SymHistoryPage.h"

#include "model/FileName.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "model/Strings.h"
#include "platform/Codec.h"
#include "symbolsheet/SheetChecks.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace tickora {

namespace {

// An empty stored name falls back to the symbol plus ".txt", passed through MakeSafeFileName.
// Either way the result is put in lower case, so a stored "ABC.TXT" is shown as "abc.txt", and
// OnApply then saves that form.
std::string DefaultName(const std::string& stored, const std::string& symbol)
{
    std::string name = stored.empty() ? MakeSafeFileName(symbol + ".txt") : stored;
    // std::tolower is undefined for negative values other than EOF, so bytes above 127 have to
    // pass through unsigned char first.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

QCheckBox* MakeBox(const char* text, const char* id, bool bTriState)
{
    auto* box = new QCheckBox(QString::fromLatin1(text));
    box->setObjectName(QString::fromLatin1(id));
    box->setTristate(bTriState);
    return box;
}

QLineEdit* MakeName(const QString& text, const char* id)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setMaxLength(50);
    return edit;
}

}  // namespace

// The global switch is read once, here; without settings it counts as off, and EnableControls then
// disables all five controls.
CSymHistoryPage::CSymHistoryPage(const CSymbolSheetContext& ctx, std::vector<CStockInfo*> symbols)
    : CPropertyPage(QStringLiteral("History")),
      m_ctx(ctx),
      m_symbols(std::move(symbols)),
      m_bAutoExport(ctx.portfolio.pSettings && ctx.portfolio.pSettings->m_bAutoExport)
{
    const bool bSingle = m_symbols.size() == 1;
    m_pOverride = MakeBox("Override global settings", "1216", !bSingle);
    m_pIntraday = MakeBox("Save intraday history", "1080", !bSingle);
    m_pEod = MakeBox("Save end-of-day history", "1081", !bSingle);
    QString intradayName = QStringLiteral("(symbol).txt"), eodName = intradayName;
    if (bSingle) {
        const CStockInfo& s = *m_symbols.front();
        m_pOverride->setChecked(s.m_bHistoryOverride);
        // Without an override the boxes show the global switch, not the stored flags: with auto
        // export on, both appear checked even where m_bSaveIntraday is false.
        m_pIntraday->setChecked(s.m_bHistoryOverride ? s.m_bSaveIntraday : m_bAutoExport);
        m_pEod->setChecked(s.m_bHistoryOverride ? s.m_bSaveEndOfDay : m_bAutoExport);
        intradayName = FromAnsi(DefaultName(s.m_strIntradayFile, s.m_strSymbol));
        eodName = FromAnsi(DefaultName(s.m_strEodFile, s.m_strSymbol));
    } else {
        m_pOverride->setCheckState(
            CommonState(m_symbols, [](const CStockInfo& s) { return s.m_bHistoryOverride; }));
        m_pIntraday->setCheckState(
            CommonState(m_symbols, [](const CStockInfo& s) { return s.m_bSaveIntraday; }));
        m_pEod->setCheckState(
            CommonState(m_symbols, [](const CStockInfo& s) { return s.m_bSaveEndOfDay; }));
    }
    m_pIntradayName = MakeName(intradayName, "1118");
    m_pEodName = MakeName(eodName, "1119");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pOverride);
    auto* group = new QGroupBox(QStringLiteral("Automatic Export"));
    auto* form = new QFormLayout(group);
    form->addRow(m_pIntraday);
    form->addRow(QStringLiteral("Filename:"), m_pIntradayName);
    form->addRow(m_pEod);
    form->addRow(QStringLiteral("Filename:"), m_pEodName);
    layout->addWidget(group);
    layout->addStretch();

    // Qt emits clicked and textEdited for user input only, so filling in the initial states and
    // texts does not mark the page modified.
    for (QCheckBox* box : {m_pOverride, m_pIntraday, m_pEod})
        connect(box, &QCheckBox::clicked, this, [this] {
            SetModified();
            EnableControls();
        });
    for (QLineEdit* e : {m_pIntradayName, m_pEodName})
        connect(e, &QLineEdit::textEdited, this, [this] { SetModified(); });
    EnableControls();
}

// The controls depend on each other in a chain. The save boxes need auto export and a fully
// checked override, so a partly checked one locks them; a name also needs a single symbol and its
// own box on. With override checked and intraday clear, the intraday name is disabled while the
// end-of-day side stays open.
void CSymHistoryPage::EnableControls()
{
    const bool bOverride = m_pOverride->checkState() == Qt::Checked;
    m_pOverride->setEnabled(m_bAutoExport);
    m_pIntraday->setEnabled(m_bAutoExport && bOverride);
    m_pEod->setEnabled(m_bAutoExport && bOverride);
    const bool bSingle = m_symbols.size() == 1;
    const bool bNames = bSingle && m_bAutoExport && m_pOverride->checkState() != Qt::Unchecked;
    m_pIntradayName->setEnabled(bNames && m_pIntraday->checkState() != Qt::Unchecked);
    m_pEodName->setEnabled(bNames && m_pEod->checkState() != Qt::Unchecked);
}

bool CSymHistoryPage::CheckNames()
{
    if (m_symbols.size() != 1)
        return true;
    const std::pair<QCheckBox*, QLineEdit*> names[] = {{m_pIntraday, m_pIntradayName},
                                                       {m_pEod, m_pEodName}};
    for (const auto& [box, edit] : names) {
        const std::string name = ToAnsi(edit->text());
        // A blank name is refused only when its box is checked, but a name that is present is
        // tested even with the box clear, because OnApply stores both names regardless.
        if (box->isChecked() && name.empty()) {
            m_ctx.portfolio.Warn(this, IDS_ENTER_FILENAME);
            edit->setFocus();
            return false;
        }
        // Beyond '\' and ':', the names pass the one sanitiser: no '/', "..", control
        // character or '*' can name a file outside the history folders.
        if (!name.empty() &&
            (name.find_first_of("\\:") != std::string::npos || !IsSafeFileName(name))) {
            m_ctx.portfolio.Warn(this, IDS_INVALID_FILENAME);
            edit->setFocus();
            return false;
        }
    }
    return true;
}

bool CSymHistoryPage::OnKillActive()
{
    return CheckNames();
}

bool CSymHistoryPage::OnApply()
{
    if (m_symbols.size() == 1) {
        if (!CheckNames())
            return false;
        // Nothing is written before CheckNames has passed, so a refused name leaves the symbol
        // untouched.
        CStockInfo& s = *m_symbols.front();
        s.m_bHistoryOverride = m_pOverride->isChecked();
        s.m_bSaveIntraday = m_pIntraday->isChecked();
        s.m_bSaveEndOfDay = m_pEod->isChecked();
        s.m_strIntradayFile = ToAnsi(m_pIntradayName->text());
        s.m_strEodFile = ToAnsi(m_pEodName->text());
    } else {
        const Qt::CheckState over = m_pOverride->checkState();
        const Qt::CheckState intraday = m_pIntraday->checkState();
        const Qt::CheckState eod = m_pEod->checkState();
        for (CStockInfo* s : m_symbols) {
            if (s->IsCash())
                continue;
            if (over != Qt::PartiallyChecked)
                s->m_bHistoryOverride = over == Qt::Checked;
            // The name fields show only the "(symbol).txt" placeholder here and are not read. A
            // checked box names the file after the symbol itself, ABC giving "ABC.txt"; a cleared
            // one keeps the stored name.
            if (intraday != Qt::PartiallyChecked) {
                s->m_bSaveIntraday = intraday == Qt::Checked;
                if (s->m_bSaveIntraday)
                    s->m_strIntradayFile = s->m_strSymbol + ".txt";
            }
            if (eod != Qt::PartiallyChecked) {
                s->m_bSaveEndOfDay = eod == Qt::Checked;
                if (s->m_bSaveEndOfDay)
                    s->m_strEodFile = s->m_strSymbol + ".txt";
            }
        }
    }
    SetModified(false);
    return true;
}

}  // namespace tickora
