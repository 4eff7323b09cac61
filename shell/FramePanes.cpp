/*
 * Decides which views fill the window's splitter: the symbol list, the transactions list and the
 * chart. The symbol list is a single object kept for the window's life and moved in and out, while
 * the transactions view and the chart are made on demand and deleted when they leave. What is
 * shown is always read from the splitter, so no separate flag has to be kept in step. A new view
 * is placed first and given its initial update afterwards, and a view that goes is detached from
 * the document before its deletion. Changes that can bring in or remove the symbol list end by
 * updating the category combo.
 */
#include "shell/FramePanes.h"

#include "charts/GraphView.h"
#include "controls/InPlaceEdit.h"
#include "dialogs/PortfolioDialogContext.h"
#include "model/ListPrintLayout.h"
#include "model/VersionCode.h"
#include "platform/Codec.h"
#include "printing/ListPrintService.h"
#include "shell/CommandRouter.h"
#include "shell/FrameFeatures.h"
#include "shell/MainFrame.h"
#include "shell/PaneSplitter.h"
#include "transactions/TransactionDialogs.h"
#include "transactions/TransactionView.h"
#include "views/BaseReportView.h"
#include "views/ListViewSheet.h"

#include "model/Strings.h"
#include "res/CommandIds.h"
#include "symbolsheet/SymPropertySheet.h"
#include "views/SymbolCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>

namespace tickora {

// The callbacks hold a reference to the frame and read title, date and version when they are
// called, so a print shows the document as it is then. PrepareList runs in the body because it
// hands m_print to the list.
CFramePanes::CFramePanes(CMainFrame& frame, CPaneSplitter& splitter, CBaseReportView& list)
    : m_frame(frame),
      m_splitter(splitter),
      m_list(list),
      m_dialogs(std::make_unique<CGraphDialogs>(
          &frame, [&frame](const std::function<int()>& d) { return frame.RunModal(d); },
          [&frame] { return frame.Document().Now(); })),
      m_print(new CListPrintService(
          &frame,
          [&frame] {
              // The header as the page shows it: the document, the frame's time, the program.
              CListPrintHeader h;
              h.strTitle = FromAnsi(frame.Document().GetTitle());
              h.strDate = FromAnsi(FormatPrintDate(frame.Document().Now()));
              h.strFooter = QApplication::applicationName() + QStringLiteral(" v") +
                            FromAnsi(FormatVersionCode(frame.VersionCode()));
              return h;
          },
          [&frame](const std::function<int()>& d) { return frame.RunModal(d); }))
{
    PrepareList(m_list);
}

// Applied to the symbol list once and to each new transactions view, so both share one print
// service. The handler receives the list that asked, so one lambda serves either.
void CFramePanes::PrepareList(CListViewEx& list)
{
    list.SetPrintService(m_print);
    list.SetViewPropertiesHandler([this](CListViewEx& view) {
        RunListViewSheet(view, m_frame.Settings(), &m_frame.Document(), &m_frame,
                         [this](const std::function<int()>& d) { return m_frame.RunModal(d); });
    });
}

CTransactionView* CFramePanes::FindTransactionView() const
{
    return m_splitter.FindView<CTransactionView>();
}

bool CFramePanes::IsListShown(bool bTransactions) const
{
    return bTransactions ? FindTransactionView() != nullptr : HasReportView();
}

// The view comes back without a parent; the caller must place it in the splitter or delete it.
CTransactionView* CFramePanes::MakeTransactionView()
{
    CTransactionViewContext ctx;
    ctx.pDoc = &m_frame.Document();
    CPortfolioDialogContext dialogs;
    dialogs.pDoc = &m_frame.Document();
    dialogs.pSettings = &m_frame.Settings();
    dialogs.host.pParent = &m_frame;
    dialogs.host.runModal = [this](const std::function<int()>& d) { return m_frame.RunModal(d); };
    AttachPortfolioDialogs(ctx, dialogs);
    // The dialog context is copied into the callback, as the local one ends with this method. The
    // sheet's own context is built at each opening, so it takes the m_checkAlert set by then.
    ctx.properties = [this, dialogs](const std::vector<CStockInfo*>& symbols,
                                     const std::string& title) {
        CSymbolSheetContext sheetCtx;
        sheetCtx.portfolio = dialogs;
        sheetCtx.pServers = &m_frame.Servers();
        sheetCtx.checkAlert = m_checkAlert;
        CSymPropertySheet sheet(sheetCtx, FromAnsi(LoadString(IDS_PROPERTIES)), &m_frame);
        sheet.m_selection = symbols;
        sheet.m_strTitle = FromAnsi(title);
        return sheet.DoModal() == QDialog::Accepted;
    };
    ctx.canShowNews = [this](const CStockInfo& s) { return m_frame.CanShowNews(&s); };
    ctx.showNews = [this](CStockInfo& s) { m_frame.ShowNews(s); };
    ctx.contextMenu = [this](const QPoint& at) {
        // The row's commands, as the menus route them.
        CCommandRouter* router = m_frame.Router();
        if (!router)
            return;
        QMenu menu(&m_frame);
        // A 0 in the list stands for a separator, and an id without an action is left out.
        for (unsigned id : {ID_SYMBOL_ENTERPURCHASE, ID_SYMBOL_ENTERSALE, 0u, ID_SYMBOL_DELETE, 0u,
                            ID_SYMBOL_NEWS, ID_SYMBOL_PROPERTIES}) {
            if (id == 0)
                menu.addSeparator();
            else if (QAction* a = router->Action(id))
                menu.addAction(a);
        }
        // Brings the actions up to date for the current selection before the menu opens. The menu
        // does not own them, so they survive when it goes out of scope.
        router->UpdateMenu(&menu);
        m_frame.RunModal([&] { return menu.exec(at) ? 1 : 0; });
    };
    auto* view = new CTransactionView(std::move(ctx));
    view->setMinimumSize(10, 10);
    PrepareList(*view);
    return view;
}

// Shows one list in place of the other, or beside a chart that stands alone. Asking for the list
// already on screen changes nothing, not even the focus.
void CFramePanes::ShowListPane(bool bTransactions)
{
    if (IsListShown(bTransactions))
        return;
    QWidget* next = nullptr;
    if (bTransactions)
        next = MakeTransactionView();
    else
        next = &m_list;
    // The pane index of the other list, or a negative value when it is not shown. With the symbol
    // list in pane 0 and the chart in pane 1, asking for transactions gives 0, and the chart stays
    // where it is.
    const int other = bTransactions ? m_splitter.FindView(CBaseReportView::staticMetaObject)
                                    : m_splitter.FindView(CTransactionView::staticMetaObject);
    if (other >= 0) {
        QWidget* old = m_splitter.ReplaceView(other, next);
        if (auto* gone = qobject_cast<CTransactionView*>(old)) {
            // deleteLater keeps the view alive until control returns to the event loop, so it is
            // cut off from the document now.
            gone->DetachDocument();
            gone->deleteLater();
        } else if (old) {
            // The symbol list stays for the window's life, out of sight meanwhile.
            old->setParent(&m_frame);
            old->hide();
        }
    } else if (m_splitter.PaneCount() == 1) {
        // The one pane holds neither list, so it stays and the list joins it, in the direction set
        // by the chart's layout setting.
        m_splitter.Split(m_frame.Settings().m_bGraphHorz, next);
    } else {
        // Two panes and neither is a list: not a layout the commands make.
        if (next != &m_list)
            next->deleteLater();
        return;
    }
    if (auto* t = qobject_cast<CTransactionView*>(next))
        t->OnInitialUpdate();
    else
        m_list.OnInitialUpdate();
    next->setFocus();
    UpdateCategoryCombo();
}

void CFramePanes::UpdateCategoryCombo() const
{
    // Choosing a category is for the symbol list: only while it is shown.
    if (QComboBox* combo = m_frame.CategoryCombo())
        combo->setEnabled(HasReportView());
}

// The active pane wins if it is a list. When the chart is active, the transactions list is tried
// before the symbol list, and null means that no list is on screen.
CListViewEx* CFramePanes::ActiveList() const
{
    if (auto* list = qobject_cast<CListViewEx*>(m_splitter.ActivePane()))
        return list;
    if (CTransactionView* t = FindTransactionView())
        return t;
    return HasReportView() ? &m_list : nullptr;
}

void CFramePanes::EndCellEdit()
{
    // The focus leaves the cell first; the loop then ends whatever editor is still open.
    if (QWidget* pane = m_splitter.ActivePane())
        pane->setFocus(Qt::OtherFocusReason);
    // The casts give both pointers one type for the braced list. The second is null while no
    // transactions view is shown, which the loop body checks.
    for (const CListViewEx* list :
         {static_cast<CListViewEx*>(&m_list), static_cast<CListViewEx*>(FindTransactionView())})
        if (CInPlaceEdit* editor = list ? list->ActiveEditor() : nullptr)
            editor->EndEdit(false);
}

void CFramePanes::DetachViews()
{
    if (CTransactionView* t = FindTransactionView())
        t->DetachDocument();
}

// Defined here, where the types behind the owning pointers are complete.
CFramePanes::~CFramePanes() = default;

// Falls back to the symbol list even while it is out of sight, so the result is never null.
ICmdTarget* CFramePanes::ActiveTarget() const
{
    if (auto* t = dynamic_cast<ICmdTarget*>(m_splitter.ActivePane()))
        return t;
    return &m_list;
}

int CFramePanes::PaneCount() const
{
    return m_splitter.PaneCount();
}

CGraphView* CFramePanes::FindGraphView() const
{
    return m_splitter.FindView<CGraphView>();
}

bool CFramePanes::FirstPaneIsGraph() const
{
    return qobject_cast<CGraphView*>(m_splitter.Pane(0)) != nullptr;
}

bool CFramePanes::HasReportView() const
{
    return m_splitter.FindView<CBaseReportView>();
}

// A hidden symbol list keeps its selection, but commands must not act on rows the user cannot see,
// so it counts as empty.
std::vector<CStockInfo*> CFramePanes::SelectedSymbols() const
{
    return HasReportView() ? m_list.GetSelectedSymbols() : std::vector<CStockInfo*>{};
}

CGraphView* CFramePanes::MakeGraphView()
{
    CGraphContext ctx;
    ctx.pDoc = &m_frame.Document();
    ctx.pSettings = &m_frame.Settings();
    // The chart only borrows the dialogs; this object owns them and shares them with each chart it
    // makes.
    ctx.pDialogs = m_dialogs.get();
    ctx.now = [this] { return m_frame.Document().Now(); };
    ctx.setStatusText = [this](const std::string& t) { m_frame.SetStatusText(FromAnsi(t)); };
    // A slice's double click: the symbol list's property sheet (the chart marks it busy).
    ctx.editSymbol = [this](CStockInfo* s) {
        auto* commands = m_frame.Features().Find<CSymbolCommands>();
        return s && commands && commands->ShowProperties(*s, true);
    };
    ctx.actionFor = [this](unsigned id) {
        return m_frame.Router() ? m_frame.Router()->Action(id) : nullptr;
    };
    ctx.strAppTitle = ToAnsi(QApplication::applicationName());
    ctx.strVersion = FormatVersionCode(m_frame.VersionCode());
    ctx.printer = [this] { return &m_print->Printer(); };
    ctx.runModal = [this](const std::function<int()>& d) { return m_frame.RunModal(d); };
    auto* view = new CGraphView(ctx);
    view->setObjectName(QStringLiteral("GraphView"));
    view->setMinimumSize(10, 10);
    return view;
}

// Returns the chart after the split. With more than one pane already there, it changes nothing and
// returns the existing chart, or null when there is none.
CGraphView* CFramePanes::SplitPane(bool bRows)
{
    if (m_splitter.PaneCount() != 1)
        return FindGraphView();
    // A chart that stands alone gets the symbol list as its partner instead of a second chart.
    if (FirstPaneIsGraph()) {
        m_splitter.Split(bRows, &m_list);
        UpdateCategoryCombo();
        return FindGraphView();
    }
    CGraphView* view = MakeGraphView();
    m_splitter.Split(bRows, view);
    view->OnInitialUpdate();
    return view;
}

// With two panes the chart is taken out and the other pane remains. When the chart is the only
// pane, the symbol list takes its place, so the window is never left empty.
void CFramePanes::CloseGraphPane()
{
    const int i = m_splitter.FindView(CGraphView::staticMetaObject);
    if (i < 0)
        return;
    // Fetched before the splitter changes, because afterwards index i may name another view or
    // none.
    auto* view = qobject_cast<CGraphView*>(m_splitter.Pane(i));
    QWidget* gone =
        m_splitter.PaneCount() == 2 ? m_splitter.TakePane(i) : m_splitter.ReplaceView(i, &m_list);
    view->DetachDocument();
    UpdateCategoryCombo();
    // The command may come from the chart's own context menu: it goes once that has returned.
    if (gone)
        gone->deleteLater();
}

}  // namespace tickora
