// The symbol list's clipboard and Find commands.
#include "views/SymbolCommands.h"

#include "model/DisplayFormat.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "model/Strings.h"
#include "model/SymbolPaste.h"
#include "platform/Codec.h"
#include "views/BaseReportView.h"
#include "views/SymbolFindDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <algorithm>

namespace tickora {

namespace {

// Folds ASCII letters alone and leaves bytes from 0x80 up as they are, so an accented letter
// matches only in the same case.
std::string Upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c < 0x80 ? std::toupper(c) : c);
    });
    return out;
}

}  // namespace

std::string CSymbolCommands::CopyText() const
{
    CBaseReportView& view = *m_ctx.pView;
    std::vector<std::uint32_t> fields;
    view.GetColumnFieldIds(fields);
    const CDisplayFormat fmt = CDisplayFormat::FromSettings(*m_ctx.pSettings, m_ctx.pDoc->Now());
    std::string text, cell;
    for (int row : view.GetSelectedRows()) {
        const CStockInfo* symbol = view.GetRowSymbol(row);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i)
                text += '\t';
            if (symbol) {
                // One buffer serves all cells, so it is emptied before each symbol's field is
                // written.
                cell.clear();
                symbol->GetFieldText(static_cast<int>(fields[i]), cell, false, fmt);
                text += cell;
            } else {
                // A row without a symbol takes its cells from the view's totals.
                text += view.GetTotalsText(static_cast<int>(fields[i]));
            }
        }
        text += "\r\n";
    }
    return text;
}

void CSymbolCommands::OnEditCopy()
{
    const std::string text = CopyText();
    // Each copied row ends in CR LF, so the text is empty only when no row is selected, and the
    // clipboard then keeps what it had.
    if (!text.empty())
        QApplication::clipboard()->setText(FromAnsi(text));
}

void CSymbolCommands::OnEditPaste()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    PasteSymbolText(*m_ctx.pDoc, ToAnsi(text));
}

void CSymbolCommands::OnEditFind()
{
    if (m_pFindDlg)
        return;
    auto* dlg = new CSymbolFindDlg(FromAnsi(m_strFind), m_ctx.pView);
    m_pFindDlg = dlg;
    connect(dlg, &CSymbolFindDlg::findNext, this, [this](const QString& t) {
        // Cleared before the search, so the Find command is no longer held back by this dialog
        // when FindNextSymbol runs.
        m_pFindDlg = nullptr;
        m_strFind = ToAnsi(t);
        FindNextSymbol();
    });
    connect(dlg, &CSymbolFindDlg::closedWithoutFind, this, [this] { m_pFindDlg = nullptr; });
    dlg->show();
}

int CSymbolCommands::FindNextSymbol()
{
    CBaseReportView& view = *m_ctx.pView;
    const std::string needle = Upper(m_strFind);
    const int count = view.RowCount();
    const std::vector<int> selected = view.GetSelectedRows();
    const int first = selected.empty() ? -1 : selected.front();
    // With five rows and row 3 the first selected, the order is 4, 0, 1, 2, 3, so the selected row
    // is tried last and can be found again. With no selection the start is 0. An empty list skips
    // the loop and goes straight to the message.
    const int start = first + 1;
    for (int k = 0; k < count; ++k) {
        const int row = (start + k) % count;
        const CStockInfo* s = view.GetRowSymbol(row);
        if (!s)
            continue;
        if (Upper(s->m_strSymbol).find(needle) == std::string::npos &&
            Upper(s->m_strCompany).find(needle) == std::string::npos)
            continue;
        view.SelectRows({row});
        // SelectRows has already made the selection; NoUpdate moves the current index without
        // changing it.
        view.selectionModel()->setCurrentIndex(view.model()->index(row, 0),
                                               QItemSelectionModel::NoUpdate);
        view.scrollTo(view.model()->index(row, 0));
        view.setFocus();
        return row;
    }
    m_ctx.Ask(LoadString(IDS_SEARCH_NOT_FOUND), PromptButtons::Ok);
    return -1;
}

}  // namespace tickora
