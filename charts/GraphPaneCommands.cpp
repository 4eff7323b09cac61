/*
 * Turns the graph menu commands into pane operations on the host and hints to the document's
 * views. OnUpdateCommand sets the state of the same ids that OnCommand carries out, and both rest
 * on the Shows... tests, which look at the chart view afresh at each call. Nothing about the pane
 * is kept here; the one thing remembered is the split direction, in the settings.
 */
#include "charts/GraphPaneCommands.h"

#include "charts/GraphView.h"
#include "model/Hints.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "res/CommandIds.h"

namespace tickora {

CGraphPaneCommands::CGraphPaneCommands(IGraphPaneHost& host, CQuotewellDoc& doc,
                                       CSettings& settings)
    : m_host(host), m_doc(doc), m_settings(settings)
{}

namespace {

int ShownType(CGraphView* v)
{
    // Without a view the type is -1, which matches none of the chart types tested below.
    return v ? v->Graph().GraphType.GetValue() : -1;
}
int AskedType(CGraphView* v)
{
    return v ? v->ChartTypeBuilt() : -1;
}

}  // namespace

bool CGraphPaneCommands::ShowsIntraday() const
{
    CGraphView* v = m_host.FindGraphView();
    const int t = ShownType(v), k = AskedType(v);
    // Either type is enough, so the command counts as shown as soon as the chart was built for it,
    // even if GraphType still says something else.
    return v && (t == 6 || t == 13 || k == 6 || k == 13);
}

bool CGraphPaneCommands::ShowsEndOfDay() const
{
    CGraphView* v = m_host.FindGraphView();
    const int t = ShownType(v), k = AskedType(v);
    return v && (t == 11 || t == 18 || k == 11 || k == 18);
}

bool CGraphPaneCommands::ShowsAllocation() const
{
    CGraphView* v = m_host.FindGraphView();
    const int t = ShownType(v), k = AskedType(v);
    // Unlike the other two tests, both types must agree: a shown type 1 with a built type 6 is no
    // allocation chart but passes ShowsIntraday.
    return v && (t == 1 || t == 2) && (k == 1 || k == 2);
}

CGraphView* CGraphPaneCommands::ShowGraphPane()
{
    if (CGraphView* v = m_host.FindGraphView())
        return v;
    // With two panes and no chart among them there is nothing left to split, so the caller gets
    // null and must send no hint.
    if (m_host.PaneCount() != 1)
        return nullptr;
    return m_host.SplitPane(m_settings.m_bGraphHorz);
}

bool CGraphPaneCommands::CanChartSelection() const
{
    const std::vector<CStockInfo*> sel = m_host.SelectedSymbols();
    // A cash entry, a symbol whose request is still pending, or a selection of none or several
    // leaves the commands disabled.
    return sel.size() == 1 && !sel[0]->IsCash() && !sel[0]->m_bRequestPending;
}

void CGraphPaneCommands::OnGraph(unsigned id)
{
    const bool bShown = id == ID_GRAPH_INTRADAY   ? ShowsIntraday()
                        : id == ID_GRAPH_ENDOFDAY ? ShowsEndOfDay()
                                                  : ShowsAllocation();
    // Tested before the list is looked at, so a shown chart can be closed even when no symbol list
    // is left.
    if (bShown) {
        m_host.CloseGraphPane();
        return;
    }
    if (id == ID_GRAPH_ALLOCATION) {
        if (ShowGraphPane())
            m_doc.UpdateAllViews(nullptr, HINT_GRAPH_ALLOCATION);
        return;
    }
    if (!m_host.HasReportView())
        return;
    // Read before the pane is split, so the hint carries the symbol that was selected when the
    // command came.
    const std::vector<CStockInfo*> sel = m_host.SelectedSymbols();
    if (!ShowGraphPane())
        return;
    // An empty selection sends the hint with a null symbol; with several selected, the first in
    // row order is used.
    CStockInfo* first = sel.empty() ? nullptr : sel.front();
    m_doc.UpdateAllViews(
        nullptr, id == ID_GRAPH_INTRADAY ? HINT_GRAPH_INTRADAY : HINT_GRAPH_ENDOFDAY, first);
}

bool CGraphPaneCommands::OnCommand(unsigned id)
{
    switch (id) {
    case ID_GRAPH_INTRADAY:
    case ID_GRAPH_ENDOFDAY:
    case ID_GRAPH_ALLOCATION:
        OnGraph(id);
        return true;
    case ID_VIEW_SPLITHORIZONTALLY:
    case ID_VIEW_SPLITVERTICALLY: {
        const bool bRows = id == ID_VIEW_SPLITHORIZONTALLY;
        if (m_host.PaneCount() != 1)
            return true;
        // Stored before the split, so a later ShowGraphPane opens the chart in the same direction.
        m_settings.m_bGraphHorz = bRows;
        m_host.SplitPane(bRows);
        m_host.TrackSplitter();
        return true;
    }
    case ID_VIEW_CLOSEGRAPH:
    case ID_GRAPH_CLOSE:
        if (m_host.FindGraphView())
            m_host.CloseGraphPane();
        return true;
    default:
        return false;
    }
}

bool CGraphPaneCommands::OnUpdateCommand(CCmdUI& ui)
{
    switch (ui.id) {
    case ID_GRAPH_INTRADAY:
        ui.SetRadio(ShowsIntraday());
        // Stays enabled while the chart shows, whatever is selected, because the same command
        // closes it.
        ui.Enable(ShowsIntraday() || CanChartSelection());
        return true;
    case ID_GRAPH_ENDOFDAY:
        ui.SetRadio(ShowsEndOfDay());
        ui.Enable(ShowsEndOfDay() || CanChartSelection());
        return true;
    case ID_GRAPH_ALLOCATION:
        ui.SetRadio(ShowsAllocation());
        ui.Enable(ShowsAllocation() || m_doc.GetSymbolCount() > 0);
        return true;
    case ID_VIEW_SPLITHORIZONTALLY:
    case ID_VIEW_SPLITVERTICALLY:
        ui.Enable(m_host.PaneCount() == 1);
        return true;
    case ID_VIEW_CLOSEGRAPH:
    case ID_GRAPH_CLOSE:
        ui.Enable(m_host.FindGraphView() != nullptr);
        return true;
    default:
        return false;
    }
}

}  // namespace tickora
