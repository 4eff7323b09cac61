/*
 * Decides which of the symbol list's commands can run now and carries them out on the view, the
 * document and the callbacks in m_ctx. OnCommand first asks OnUpdateCommand, so the enabling rules
 * there are also the preconditions that the command cases rely on. The constructor hooks the view:
 * an event filter catches the menu keys, Delete and context menu events, and connections bring
 * finished label edits to EndLabelEdit and double-clicks to OnSymbolProperties. A symbol's
 * m_bRequestPending is the shared busy mark that many of the rules test.
 */
#include "views/SymbolCommands.h"

#include "dialogs/CategoriesDlg.h"
#include "dialogs/PortfolioCommands.h"
#include "model/Hints.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "platform/Codec.h"
#include "res/CommandIds.h"
#include "views/BaseReportView.h"
#include "views/SymbolFindDlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <array>
#include <span>

namespace tickora {

namespace {

// The ids this target answers for; any other id is left to the rest of the route. A new command
// needs an entry here, a rule in OnUpdateCommand, whose default leaves it disabled, and a case in
// OnCommand. The menus below also carry ids that are not in this list, such as
// ID_SYMBOL_CLEARALERT and the graph ids.
constexpr std::array kCommands = {
    ID_SYMBOL_UPDATEALL,  ID_SYMBOL_UPDATESELECTED,
    ID_SYMBOL_DELETE,     ID_SYMBOL_NEW,
    ID_SYMBOL_RENAME,     ID_SYMBOL_ENTERPURCHASE,
    ID_SYMBOL_ENTERSALE,  ID_SYMBOL_SETVALUE,
    ID_SYMBOL_NEWS,       ID_SYMBOL_CATEGORIES,
    ID_SYMBOL_PROPERTIES, ID_EDIT_SELECTALL,
    ID_EDIT_COPY,         ID_EDIT_CUT,
    ID_EDIT_PASTE,        ID_EDIT_FIND,
    ID_EDIT_FINDNEXT,     ID_FILE_EXPORT,
    ID_CATEGORY_EXPORT,   ID_SYMBOL_LOOKUP,
    ID_SYMBOL_GETHISTORY,
};

struct MenuItem {
    const char* text;  // null: separator; "&Graph": the graph popup
    unsigned id;
};

constexpr MenuItem kNoSelectionMenu[] = {
    {"&New Symbol...", ID_SYMBOL_NEW},
    {nullptr, 0},
    {"View P&roperties...", ID_VIEW_PROPERTIES},
};

constexpr MenuItem kSelectionMenu[] = {
    {"&New Symbol...", ID_SYMBOL_NEW},
    {"&Delete Symbol", ID_SYMBOL_DELETE},
    {"Rena&me Symbol", ID_SYMBOL_RENAME},
    {nullptr, 0},
    {"Update &Selected", ID_SYMBOL_UPDATESELECTED},
    {"&Clear Alert", ID_SYMBOL_CLEARALERT},
    {nullptr, 0},
    {"Enter P&urchase...", ID_SYMBOL_ENTERPURCHASE},
    {"Enter S&ale...", ID_SYMBOL_ENTERSALE},
    {"&Graph", 0},
    {"Ne&ws...", ID_SYMBOL_NEWS},
    {"Ca&tegories...", ID_SYMBOL_CATEGORIES},
    {nullptr, 0},
    {"P&roperties...", ID_SYMBOL_PROPERTIES},
};

constexpr MenuItem kGraphMenu[] = {
    {"&Intraday", ID_GRAPH_INTRADAY},
    {"&End of Day", ID_GRAPH_ENDOFDAY},
    {"&Allocation", ID_GRAPH_ALLOCATION},
    {nullptr, 0},
    {"Get &History Data...", ID_SYMBOL_GETHISTORY},
};

}  // namespace

// The callback goes first, then the document's prompt port. With neither, the answer is Cancel, so
// a question that cannot be shown counts as refused.
PromptAnswer CSymbolCommandsContext::Ask(std::string_view text, PromptButtons buttons) const
{
    if (ask)
        return ask(text, buttons);
    IPromptPort* prompt = pDoc ? pDoc->GetPorts().pPrompt : nullptr;
    return prompt ? prompt->Ask(text, buttons) : PromptAnswer::Cancel;
}

CSymbolCommands::CSymbolCommands(CSymbolCommandsContext ctx) : m_ctx(std::move(ctx))
{
    CBaseReportView* view = m_ctx.pView;
    // Key events reach the view itself, while mouse and context menu events arrive at its
    // viewport, so both are watched.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    view->setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(view, &CListViewEx::subLabelEditEnded, this,
            [this](int, int nSubItem, void* pData, const QString& text, bool bCancelled) {
                // The view hands back a bare pointer, so the document is asked whether it still
                // holds the symbol before the record is touched. A cancelled edit is passed on
                // with a null text, because EndLabelEdit must also lift the busy mark and allow
                // sorting again.
                auto* symbol = static_cast<CStockInfo*>(pData);
                if (symbol && m_ctx.pDoc->GetSymbolIndex(symbol) >= 0)
                    EndLabelEdit(symbol, nSubItem, bCancelled ? nullptr : &text);
            });
    connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_ctx.pView->GetSelectedRows().size() == 1)
            OnSymbolProperties();
    });
}

CSymbolCommands::~CSymbolCommands()
{
    // The dialog and the menu have other widgets as parents and could outlast this object. The
    // QPointers are null when either has already been deleted.
    if (m_pFindDlg)
        delete m_pFindDlg.data();
    if (m_lastMenu)
        delete m_lastMenu.data();
}

bool CSymbolCommands::Handles(unsigned id) const
{
    if (m_ctx.isListShown && !m_ctx.isListShown())
        return false;
    return std::find(kCommands.begin(), kCommands.end(), id) != kCommands.end();
}

std::vector<CStockInfo*> CSymbolCommands::Selected() const
{
    return m_ctx.pView->GetSelectedSymbols();
}

// Null for no row, for several rows, and also for one selected row that carries no symbol, such as
// the totals. One selected row therefore does not imply a symbol.
CStockInfo* CSymbolCommands::SingleSelected() const
{
    const std::vector<int> rows = m_ctx.pView->GetSelectedRows();
    return rows.size() == 1 ? m_ctx.pView->GetRowSymbol(rows.front()) : nullptr;
}

int CSymbolCommands::RowCount() const
{
    return m_ctx.pView->RowCount();
}

bool CSymbolCommands::AnySelectedBusy() const
{
    // The mark is set by SetBusy for label edits and property sheets too, not just for quote
    // requests.
    for (const CStockInfo* s : Selected())
        if (s->m_bRequestPending)
            return true;
    return false;
}

// The result tells whether the id belongs to this target; whether the command may run is told
// through ui.Enable.
bool CSymbolCommands::OnUpdateCommand(CCmdUI& ui)
{
    if (!Handles(ui.id))
        return false;
    const std::size_t nRows = m_ctx.pView->GetSelectedRows().size();
    CStockInfo* single = SingleSelected();
    const std::vector<CStockInfo*> selected = Selected();
    bool on = false;
    switch (ui.id) {
    case ID_SYMBOL_UPDATEALL:
        // Both callbacks are required because OnCommand picks one or the other by
        // m_bUpdateCurrentCategory.
        on = RowCount() > 0 && m_ctx.queueSymbol && m_ctx.queueAll;
        break;
    case ID_SYMBOL_UPDATESELECTED:
        on = m_ctx.queueSymbol && !AnySelectedBusy() && m_ctx.pView->CountSelected(true) > 0;
        break;
    case ID_SYMBOL_DELETE:
        on = nRows > 0 && !(m_ctx.isRequestActive && m_ctx.isRequestActive());
        break;
    case ID_SYMBOL_NEW:
        on = m_ctx.pDoc->m_nCurrentView != VIEW_PORTFOLIO;
        break;
    case ID_SYMBOL_RENAME:
        on = single && !single->m_bRequestPending;
        break;
    case ID_SYMBOL_ENTERPURCHASE:
    case ID_SYMBOL_ENTERSALE:
        on = single && !single->IsCash() && !single->IsIndex();
        break;
    case ID_SYMBOL_SETVALUE:
        on = single != nullptr;
        break;
    case ID_SYMBOL_NEWS:
        // Calling an empty std::function throws, so canShowNews is tested before it is asked about
        // the symbol.
        on = single && m_ctx.canShowNews && m_ctx.showNews && m_ctx.canShowNews(*single);
        break;
    case ID_SYMBOL_CATEGORIES:
        on = !selected.empty();
        break;
    case ID_SYMBOL_PROPERTIES:
        // Cash is refused here, but a double-click calls OnSymbolProperties without passing this
        // rule, and cash is then sent on to Set Value.
        if (nRows == 1)
            on = single && !single->IsCash() && !single->m_bRequestPending;
        else
            on = m_ctx.pView->CountSelected(true) > 0;
        break;
    case ID_EDIT_SELECTALL:
    case ID_FILE_EXPORT:
    case ID_CATEGORY_EXPORT:
        on = RowCount() > 0;
        break;
    case ID_EDIT_COPY:
        on = nRows > 0;
        break;
    case ID_EDIT_CUT:
        on = nRows > 0 && !AnySelectedBusy();
        break;
    case ID_EDIT_PASTE: {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        on = data && data->hasText();
        break;
    }
    case ID_EDIT_FIND:
        on = m_ctx.pDoc->GetSymbolCount() > 0 && !m_pFindDlg;
        break;
    case ID_EDIT_FINDNEXT:
        on = !m_strFind.empty();
        break;
    case ID_SYMBOL_LOOKUP:
        on = static_cast<bool>(m_ctx.lookup);
        break;
    case ID_SYMBOL_GETHISTORY:
        on = selected.size() == 1 && !selected.front()->IsCash() && m_ctx.download;
        break;
    default:
        break;
    }
    ui.Enable(on);
    return true;
}

bool CSymbolCommands::OnCommand(unsigned id)
{
    if (!Handles(id))
        return false;
    CCmdUI ui;
    ui.id = id;
    OnUpdateCommand(ui);
    // A disabled command still counts as handled, so it does not travel on to another target. The
    // cases below use their callbacks, rows.front() and *SingleSelected() unchecked because this
    // test has already vouched for them.
    if (!ui.enabled)
        return true;
    switch (id) {
    case ID_SYMBOL_UPDATEALL:
        // With the setting on, only the symbols in the view's rows are queued, one at a time.
        if (m_ctx.pSettings && m_ctx.pSettings->m_bUpdateCurrentCategory) {
            for (CStockInfo* s : m_ctx.pView->GetRowSymbols())
                m_ctx.queueSymbol(s);
        } else {
            m_ctx.queueAll();
        }
        break;
    case ID_SYMBOL_UPDATESELECTED:
        for (CStockInfo* s : Selected())
            m_ctx.queueSymbol(s);
        break;
    case ID_SYMBOL_DELETE:
        OnSymbolDelete();
        break;
    case ID_SYMBOL_NEW:
        OnSymbolNew();
        break;
    case ID_SYMBOL_RENAME: {
        const std::vector<int> rows = m_ctx.pView->GetSelectedRows();
        BeginLabelEdit(rows.front(), 0);
        break;
    }
    case ID_SYMBOL_ENTERPURCHASE:
    case ID_SYMBOL_ENTERSALE: {
        CStockInfo* s = SingleSelected();
        CPortfolioDialogContext pc;
        pc.pDoc = m_ctx.pDoc;
        pc.pSettings = m_ctx.pSettings;
        pc.host = m_ctx.host;
        const bool bDone =
            id == ID_SYMBOL_ENTERPURCHASE ? EnterPurchase(pc, *s) : EnterSale(pc, *s);
        // The portfolio is rebuilt before the views are told, so that they draw the new totals. A
        // false result changes nothing here.
        if (bDone) {
            m_ctx.pDoc->RebuildPortfolio();
            m_ctx.pDoc->UpdateAllViews(nullptr, HINT_TOTALS | HINT_SYMBOL_ALL, s);
        }
        break;
    }
    case ID_SYMBOL_SETVALUE:
        OnSetValue();
        break;
    case ID_SYMBOL_NEWS:
        m_ctx.showNews(*SingleSelected());
        break;
    case ID_SYMBOL_CATEGORIES: {
        CCategoriesDlg dlg(m_ctx.host, *m_ctx.pDoc);
        dlg.m_selection = Selected();
        if (dlg.DoModal() == QDialog::Accepted)
            m_ctx.pDoc->SetModifiedFlag();
        break;
    }
    case ID_SYMBOL_PROPERTIES:
        OnSymbolProperties();
        break;
    case ID_EDIT_SELECTALL:
        m_ctx.pView->selectAll();
        m_ctx.pView->setFocus();
        break;
    case ID_EDIT_COPY:
        OnEditCopy();
        break;
    case ID_EDIT_CUT:
        OnEditCopy();
        // Going back through OnCommand applies Delete's own rule and its questions. If the
        // deletion is refused or cancelled, the rows stay and the copied text is still on the
        // clipboard.
        OnCommand(ID_SYMBOL_DELETE);
        break;
    case ID_EDIT_PASTE:
        OnEditPaste();
        break;
    case ID_EDIT_FIND:
        OnEditFind();
        break;
    case ID_EDIT_FINDNEXT:
        FindNextSymbol();
        break;
    case ID_FILE_EXPORT:
        ExportList(true);
        break;
    case ID_CATEGORY_EXPORT:
        ExportList(false);
        break;
    case ID_SYMBOL_LOOKUP:
        m_ctx.lookup();
        break;
    case ID_SYMBOL_GETHISTORY:
        OnGetHistory();
        break;
    default:
        break;
    }
    return true;
}

// ---- the context menu ----

QMenu* CSymbolCommands::BuildContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool bSelection = !m_ctx.pView->GetSelectedRows().empty();
    // A lambda cannot name itself, so it receives itself as the last argument in order to fill the
    // popup by recursion.
    auto addItems = [this](QMenu* into, std::span<const MenuItem> items, auto& self) -> void {
        for (const MenuItem& item : items) {
            if (!item.text) {
                into->addSeparator();
            } else if (item.id == 0) {
                // Any item with a text and id 0 opens the graph popup; the text itself is not
                // examined.
                QMenu* graph = into->addMenu(QString::fromLatin1(item.text));
                self(graph, std::span<const MenuItem>(kGraphMenu), self);
            } else {
                auto* a = into->addAction(QString::fromLatin1(item.text));
                const unsigned id = item.id;
                bool bEnabled = false;
                // Without the callback this target alone decides, and an id missing from kCommands
                // comes out disabled because OnUpdateCommand returns false.
                if (m_ctx.isEnabled) {
                    bEnabled = m_ctx.isEnabled(id);
                } else {
                    CCmdUI ui;
                    ui.id = id;
                    bEnabled = OnUpdateCommand(ui) && ui.enabled;
                }
                a->setEnabled(bEnabled);
                a->setData(id);
                // The id is captured by value, since the action fires long after this loop has
                // ended.
                connect(a, &QAction::triggered, this, [this, id] {
                    if (m_ctx.execute)
                        m_ctx.execute(id);
                    else
                        OnCommand(id);
                });
            }
        }
    };
    if (bSelection)
        addItems(menu, std::span<const MenuItem>(kSelectionMenu), addItems);
    else
        addItems(menu, std::span<const MenuItem>(kNoSelectionMenu), addItems);
    m_lastMenu = menu;
    return menu;
}

void CSymbolCommands::ShowContextMenu(const QPoint& globalPos)
{
    QMenu* menu = BuildContextMenu(m_ctx.pView->window());
    // popup returns at once, so the menu lives on the heap and deletes itself when it closes.
    menu->popup(globalPos);
}

bool CSymbolCommands::eventFilter(QObject* watched, QEvent* event)
{
    CBaseReportView* view = m_ctx.pView;
    if (event->type() == QEvent::KeyPress && watched == view) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool shiftF10 = key->key() == Qt::Key_F10 && (key->modifiers() & Qt::ShiftModifier);
        if (shiftF10 || key->key() == Qt::Key_Menu) {
            ShowContextMenu(view->viewport()->mapToGlobal(QPoint(5, 5)));
            return true;
        }
        // Only Delete without modifiers is taken, and the key is consumed even when the command is
        // disabled.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            OnCommand(ID_SYMBOL_DELETE);
            return true;
        }
    }
    if (event->type() == QEvent::ContextMenu && (watched == view || watched == view->viewport())) {
        auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        // Only a mouse event carries a useful position; otherwise the menu opens near the
        // viewport's top left corner, as it does for the menu keys.
        const QPoint at = menuEvent->reason() == QContextMenuEvent::Mouse
                              ? menuEvent->globalPos()
                              : view->viewport()->mapToGlobal(QPoint(5, 5));
        ShowContextMenu(at);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tickora
