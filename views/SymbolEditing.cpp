// The symbol list's editing commands: new, delete, the label edits (rename and price), Set
// Value, properties, export and the history download.
#include "views/SymbolCommands.h"

#include "dialogs/CategoriesDlg.h"
#include "dialogs/DateRangeDlg.h"
#include "dialogs/ExportDlg.h"
#include "dialogs/SetValueDlg.h"
#include "model/DisplayFormat.h"
#include "model/ExportFormat.h"
#include "model/FieldIds.h"
#include "model/FileName.h"
#include "model/Hints.h"
#include "model/PurchaseLot.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "model/Strings.h"
#include "model/TextParse.h"
#include "platform/Codec.h"
#include "quotes/HistoryDownload.h"
#include "quotes/ServerParams.h"
#include "symbolsheet/SymPropertySheet.h"
#include "views/BaseReportView.h"

#include <QTimer>

namespace tickora {

namespace {

// What the export dialog reads of the list.
class ExportViewAdapter : public IExportView {
public:
    // Keeps a reference, so the view has to outlive the adapter; ExportList holds it on the stack
    // just for the dialog's run.
    explicit ExportViewAdapter(const CBaseReportView& view) : m_view(view) {}
    SymbolList GetSelectedSymbols() const override { return m_view.GetSelectedSymbols(); }
    std::vector<std::uint32_t> GetColumnFieldIds() const override
    {
        std::vector<std::uint32_t> ids;
        m_view.GetColumnFieldIds(ids);
        return ids;
    }

private:
    const CBaseReportView& m_view;
};

}  // namespace

// The window's callback is preferred; without it the text goes to the document.
void CSymbolCommands::Status(const std::string& text)
{
    if (m_ctx.setStatusText)
        m_ctx.setStatusText(FromAnsi(text));
    else
        m_ctx.pDoc->SetStatusText(text);
}

void CSymbolCommands::Locked(const CStockInfo& symbol)
{
    m_ctx.Ask(SubstituteArgs(LoadString(IDS_SYMBOL_LOCKED), {symbol.m_strSymbol}),
              PromptButtons::Ok);
}

// Edits and sheets use the same flag as quote requests, so one test of m_bRequestPending blocks a
// second edit or a deletion whichever of them holds the symbol. The views are told so that the row
// can show its state.
void CSymbolCommands::SetBusy(CStockInfo* pSymbol, bool bBusy)
{
    pSymbol->m_bRequestPending = bBusy;
    m_ctx.pDoc->UpdateAllViews(nullptr, HINT_SYMBOL_STATE, pSymbol);
}

void CSymbolCommands::OnSymbolNew()
{
    CQuotewellDoc& doc = *m_ctx.pDoc;
    CStockInfo* symbol = doc.GetSymbol(doc.AddSymbolToCurrentView("New..."));
    if (!symbol)
        return;
    // The views hear of the symbol before its row is looked up. If it has no row, it stays in the
    // document and no edit begins.
    doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, symbol);
    const int row = m_ctx.pView->FindSymbolRow(symbol);
    if (row < 0)
        return;
    m_ctx.pView->SelectRows({row});
    // Set before the edit begins: it sends the editor to column 0 and lets EndLabelEdit skip the
    // rename question. BeginLabelEdit clears it on failure, EndLabelEdit when the edit ends.
    m_bNewSymbol = true;
    BeginLabelEdit(row, 0);
}

void CSymbolCommands::OnSymbolDelete()
{
    const CSettings& settings = *m_ctx.pSettings;
    if (settings.m_bConfirmSymDelete && m_ctx.Ask(LoadString(IDS_CONFIRM_SYMBOL_DELETE),
                                                  PromptButtons::YesNoCancel) != PromptAnswer::Yes)
        return;
    // Yes deletes the history files as well, No deletes the symbols but asks the document to keep
    // the files, and Cancel stops before anything is touched.
    const PromptAnswer files =
        m_ctx.Ask(LoadString(IDS_DELETE_HISTORY_FILES), PromptButtons::YesNoCancel);
    if (files == PromptAnswer::Cancel)
        return;
    // The selection is taken once and the document deletes all of it in one pass; a symbol a
    // request holds is reported and the others still go.
    const std::vector<CStockInfo*> symbols = Selected();
    std::vector<CStockInfo*> deletable;
    for (CStockInfo* s : symbols)
        if (!s->m_bRequestPending)
            deletable.push_back(s);
    // The selection and the rows go first, while the symbol pointers behind them are still valid.
    // Busy symbols keep their rows; they are still passed to DeleteSymbols, which lists those it
    // refused for the messages below.
    m_ctx.pView->clearSelection();
    m_ctx.pView->RemoveSymbolRows(deletable);
    std::vector<CStockInfo*> refused;
    m_ctx.pDoc->DeleteSymbols(symbols, files == PromptAnswer::Yes, &refused);
    for (const CStockInfo* symbol : refused)
        Locked(*symbol);
}

// ---- label edits ----

bool CSymbolCommands::BeginLabelEdit(int nRow, int nCol)
{
    CBaseReportView& view = *m_ctx.pView;
    CStockInfo* symbol = view.GetRowSymbol(nRow);
    // A refused edit also drops the new-symbol flag, or the next ordinary rename would be taken
    // for a new symbol and skip its question.
    if (!symbol || symbol->m_bRequestPending) {
        m_bNewSymbol = false;
        return false;
    }
    // Sorting is held off before the busy update goes out, so the row cannot move under the
    // editor. When the editor opens, both this and the busy mark stay in force until EndLabelEdit.
    view.SetAllowResort(false);
    SetBusy(symbol, true);
    const int field = view.SubItemAt(nCol);
    if (m_bNewSymbol || nCol == 0 || field == FIELD_PRICE) {
        if (view.EditSubLabel(nRow, m_bNewSymbol ? 0 : nCol))
            return true;
    }
    // Any other column, or an editor that could not be opened: the edit is abandoned.
    m_bNewSymbol = false;
    view.SetAllowResort(true);
    SetBusy(symbol, false);
    return false;
}

// nSubItem is a field id, not a column number. With a null text both branches are skipped, but the
// steps at the end still run, and each edit that was opened depends on them to free its symbol.
void CSymbolCommands::EndLabelEdit(CStockInfo* pSymbol, int nSubItem, const QString* pText)
{
    CQuotewellDoc& doc = *m_ctx.pDoc;
    const CSettings& settings = *m_ctx.pSettings;
    if (pText && nSubItem == FIELD_PRICE) {
        // The parser writes straight into m_dLast, and the document counts as modified only when
        // it accepts the text.
        if (ParseHtmlNumber(ToAnsi(*pText), 0, &pSymbol->m_dLast, true)) {
            if (pSymbol->IsCash()) {
                if (pSymbol->GetLotCount() == 0)
                    pSymbol->AddLot(std::make_unique<CPurchaseLot>());
                // A cash symbol keeps its amount as one share at that price, so entering 2500
                // makes the first lot 1 x 2500. The lot is created above when there is none yet.
                pSymbol->GetLot(0)->m_dShares = 1.0;
                pSymbol->GetLot(0)->m_dPrice = pSymbol->m_dLast;
            }
            doc.SetModifiedFlag();
        }
    } else if (pText && nSubItem == FIELD_SYMBOL) {
        const std::string newName = ToAnsi(pText->trimmed());
        // An empty or unchanged name does nothing. The comparison is exact, so a change of case
        // alone is a rename. A new symbol is not asked about, since there is no former name to
        // protect.
        if (!newName.empty() && newName != pSymbol->m_strSymbol &&
            (m_bNewSymbol || !settings.m_bConfirmSymRename ||
             m_ctx.Ask(LoadString(IDS_CONFIRM_SYMBOL_RENAME), PromptButtons::YesNo) ==
                 PromptAnswer::Yes))
            RenameSymbol(*pSymbol, newName);
    }
    CBaseReportView& view = *m_ctx.pView;
    // Sorting is allowed and the mark lifted before the views update, so that they show the
    // finished state.
    view.SetAllowResort(true);
    pSymbol->m_bRequestPending = false;
    doc.UpdateAllViews(nullptr, HINT_SYMBOL_ALL, pSymbol);
    // Catches up on a sort held back during the edit, and sorts again when the list is ordered by
    // the symbol that may just have changed.
    if (view.IsResortPending() || view.GetSortField() == FIELD_SYMBOL)
        doc.UpdateAllViews(nullptr, HINT_RESORT, pSymbol);
    m_bNewSymbol = false;
}

// Asks until the name is acceptable or the user cancels. The name goes in as the first suggestion
// and comes out as the answer; after a cancel it may hold a rejected text, so the caller may use
// it only when the result is true.
bool CSymbolCommands::AskHistoryName(const std::string& kind, const std::string& symbol,
                                     std::string& name)
{
    for (;;) {
        CSetValueDlg dlg(m_ctx.host.pParent);
        dlg.m_strTitle = SubstituteArgs(LoadString(IDS_HISTORY_FILE_FOR), {kind, symbol});
        dlg.m_strInitial = name;
        if (dlg.DoModal(m_ctx.host) != QDialog::Accepted)
            return false;
        // The name goes through the one sanitiser: it names a file inside its folder only.
        if (!dlg.m_strValue.empty() && IsSafeFileName(dlg.m_strValue) &&
            dlg.m_strValue.find_first_of("\\:") == std::string::npos) {
            name = dlg.m_strValue;
            return true;
        }
        m_ctx.host.Warn(m_ctx.host.pParent, FromAnsi(LoadString(IDS_INVALID_FILENAME)));
        name = dlg.m_strValue;
    }
}

void CSymbolCommands::RenameSymbol(CStockInfo& symbol, const std::string& newText)
{
    CQuotewellDoc& doc = *m_ctx.pDoc;
    // Taken before the document renames the symbol, because the old name decides whether a file
    // still has its default name.
    const std::string oldDefault = symbol.m_strSymbol + ".txt";
    const std::string newName = newText + ".txt";
    std::string entered;
    struct File {
        std::string directory;
        std::string* pCurrent;
        const char* kind;
        bool (CStockInfo::*rename)(const std::string&, std::string_view);
    };
    const File files[] = {
        {doc.GetIntradayDirectory(), &symbol.m_strIntradayFile, "Intraday",
         &CStockInfo::RenameIntradayFile},
        {doc.GetEndOfDayDirectory(), &symbol.m_strEodFile, "End of day",
         &CStockInfo::RenameEodFile},
    };
    for (const File& f : files) {
        // When ABC becomes XYZ, an empty name or ABC.txt turns into XYZ.txt without a question; a
        // file named prices.txt is asked about.
        if (f.pCurrent->empty() || *f.pCurrent == oldDefault) {
            (symbol.*f.rename)(f.directory, newName);
            continue;
        }
        // A name accepted for the intraday file is offered again for the end of day file.
        std::string name = entered.empty() ? *f.pCurrent : entered;
        // Cancelling keeps this file's name but does not stop the rename of the symbol.
        if (AskHistoryName(f.kind, newText, name)) {
            (symbol.*f.rename)(f.directory, name);
            entered = name;
        }
    }
    doc.RenameSymbol(&symbol, newText);
    // The error and the retries belonged to the old name, so the new one starts afresh.
    symbol.m_bError = false;
    symbol.m_nRetryCount = 0;
}

// ---- Set Value and properties ----

void CSymbolCommands::OnSetValue()
{
    CStockInfo* symbol = SingleSelected();
    if (!symbol)
        return;
    const CDisplayFormat fmt = CDisplayFormat::FromSettings(*m_ctx.pSettings, m_ctx.pDoc->Now());
    RunSetValue(m_ctx.host, *m_ctx.pDoc, *symbol, fmt);
}

bool CSymbolCommands::ShowProperties(CStockInfo& symbol, bool bHeldByCaller)
{
    // bHeldByCaller lifts only the busy test; the document must still hold the record.
    // RunSymbolSheet clears the mark when its sheet ends, so a caller's own mark usually ends with
    // it.
    if ((symbol.m_bRequestPending && !bHeldByCaller) || m_ctx.pDoc->GetSymbolIndex(&symbol) < 0)
        return false;
    return RunSymbolSheet({&symbol});
}

// The list must not be empty, as front() is taken unchecked; the callers here see to that. One
// symbol is marked busy and compared afterwards, while several go to the sheet together without a
// mark.
bool CSymbolCommands::RunSymbolSheet(const std::vector<CStockInfo*>& symbols)
{
    CQuotewellDoc& doc = *m_ctx.pDoc;
    CSymbolSheetContext sheetCtx;
    sheetCtx.portfolio.pDoc = &doc;
    sheetCtx.portfolio.pSettings = m_ctx.pSettings;
    sheetCtx.portfolio.host = m_ctx.host;
    sheetCtx.pServers = m_ctx.pServers;
    sheetCtx.checkAlert = m_ctx.checkAlert;
    CSymPropertySheet sheet(sheetCtx, FromAnsi(LoadString(IDS_PROPERTIES)), m_ctx.host.pParent);
    sheet.m_selection = symbols;
    if (symbols.size() > 1) {
        sheet.m_strTitle = FromAnsi(LoadString(IDS_MULTIPLE_SYMBOLS));
        const bool accepted = sheet.DoModal() == QDialog::Accepted;
        if (accepted)
            doc.SetModifiedFlag();
        return accepted;
    }
    CStockInfo* symbol = symbols.front();
    sheet.m_strTitle = FromAnsi(symbol->m_strSymbol);
    SetBusy(symbol, true);
    // A snapshot from before the sheet opens. It lets the test below notice changes that were
    // already made to the symbol when the sheet ended with Cancel.
    CStockInfo copy;
    copy.CopyFrom(*symbol);
    const int result = sheet.DoModal();
    // The symbol may have gone meanwhile only if something ignored the busy mark; never touch
    // a record the document no longer holds.
    if (doc.GetSymbolIndex(symbol) < 0)
        return false;
    // A changed symbol needs the rebuild and the modified flag even without OK, but the result
    // still reports OK alone.
    if (result == QDialog::Accepted || !symbol->IsEqual(copy)) {
        doc.RebuildPortfolio();
        doc.UpdateAllViews(nullptr, HINT_TOTALS | HINT_SYMBOL_ALL, symbol);
        doc.SetModifiedFlag();
    }
    SetBusy(symbol, false);
    return result == QDialog::Accepted;
}

void CSymbolCommands::OnSymbolProperties()
{
    const std::vector<int> rows = m_ctx.pView->GetSelectedRows();
    // A single row is looked up by itself, so that the totals row or a busy symbol ends here and
    // cash gets Set Value in place of the sheet.
    if (rows.size() == 1) {
        CStockInfo* symbol = m_ctx.pView->GetRowSymbol(rows.front());
        if (!symbol || symbol->m_bRequestPending)
            return;
        if (symbol->IsCash()) {
            OnSetValue();
            return;
        }
        RunSymbolSheet({symbol});
        return;
    }
    const std::vector<CStockInfo*> symbols = Selected();
    if (!symbols.empty())
        RunSymbolSheet(symbols);
}

// ---- export and the history download ----

void CSymbolCommands::ExportList(bool bShowDialog)
{
    // The adapter is a local that ctx points to, so it has to stay alive until RunExportDlg
    // returns.
    ExportViewAdapter adapter(*m_ctx.pView);
    CExportContext ctx;
    ctx.host = m_ctx.host;
    ctx.pDoc = m_ctx.pDoc;
    ctx.pSettings = m_ctx.pSettings;
    ctx.pView = &adapter;
    ctx.strProgramFolder = m_ctx.pDoc->GetProgramDirectory();
    ctx.setStatusText = m_ctx.setStatusText;
    RunExportDlg(ctx, bShowDialog);
}

void CSymbolCommands::OnGetHistory()
{
    const std::vector<CStockInfo*> selected = Selected();
    // The command's rule is tested again because this method is public and can be called without
    // OnCommand.
    if (selected.size() != 1 || !m_ctx.download)
        return;
    CStockInfo* symbol = selected.front();
    CQuotewellDoc& doc = *m_ctx.pDoc;
    const Time64 now = doc.Now();
    CDateRangeDlg range(m_ctx.host, now);
    range.setWindowTitle(FromAnsi(LoadString(IDS_HISTORY_RANGE)));
    range.m_tStart = now - 31449600;
    range.m_tEnd = now;
    if (range.DoModal() != QDialog::Accepted)
        return;
    const std::string tmpl =
        m_ctx.historyTemplate ? m_ctx.historyTemplate() : std::string(kDefaultHistoryTemplate);
    const auto url =
        MakeHistoryUrl(tmpl, symbol->m_strSymbol, HistoryRangeDays(range.m_tStart, range.m_tEnd));
    // No address could be made from the template, so the user is told and nothing is fetched.
    if (!url) {
        Status("The history address is not an http or https address.");
        return;
    }
    const std::optional<std::string> body = m_ctx.download(*url);
    // The download dialog was modal; the symbol may have been deleted meanwhile.
    if (!body || doc.GetSymbolIndex(symbol) < 0)
        return;
    CExportFormat format;
    // The order tells the import how to read each line: after the date, 10,9,11,8,500 means price
    // 10, open 9, high 11, low 8 and volume 500.
    format.m_columns = {FIELD_UPDATE_DATE, FIELD_PRICE, FIELD_OPEN,
                        FIELD_HIGH,        FIELD_LOW,   FIELD_VOLUME};
    format.m_chSeparator = ',';
    // The import can succeed without adding anything. If the symbol had 250 days before and has
    // 250 after, the status says so and the views are left alone.
    const std::size_t nBefore = symbol->m_endOfDay.size();
    if (!doc.ImportSymbolHistory(symbol, QuoteHistoryLines(*body), &format)) {
        Status("The downloaded history could not be saved.");
        return;
    }
    if (symbol->m_endOfDay.size() == nBefore) {
        Status("The download held no new history lines; nothing was changed.");
        return;
    }
    doc.UpdateAllViews(m_ctx.pView, HINT_HISTORY_CHANGED, symbol);
}

}  // namespace tickora
