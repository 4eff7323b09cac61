// The main window's graph commands: Intraday, End of Day and Allocation open the chart pane
// beside or below the symbol list and send the chart its hint (pressed again while that chart
// shows, they close the pane); Split Horizontally / Vertically add the chart pane and let the
// user place the bar; Close Graph removes it. The window's splitter is reached through
// IGraphPaneHost.
#pragma once

#include "platform/CmdTarget.h"

#include <vector>

namespace tickora {

class CGraphView;
class CQuotewellDoc;
class CStockInfo;
struct CSettings;

// The splitter operations the graph commands need; the shell implements them.
class IGraphPaneHost {
public:
    virtual ~IGraphPaneHost() = default;
    virtual int PaneCount() const = 0;
    virtual CGraphView* FindGraphView() const = 0;
    // Whether the first pane holds the chart (the only pane left after the list went).
    virtual bool FirstPaneIsGraph() const = 0;
    virtual bool HasReportView() const = 0;
    // The symbol list's selection in row order; empty without a list.
    virtual std::vector<CStockInfo*> SelectedSymbols() const = 0;
    // Splits the only pane in two rows (bRows) or columns at half its size; the new pane gets
    // the chart, or the symbol list when the chart fills the first pane. Returns the chart.
    virtual CGraphView* SplitPane(bool bRows) = 0;
    // Removes the chart's pane; a chart that is the only pane gives way to the symbol list.
    virtual void CloseGraphPane() = 0;
    // Lets the user place the splitter bar with the keyboard (may do nothing).
    virtual void TrackSplitter() {}
};

class CGraphPaneCommands : public ICmdTarget {
public:
    CGraphPaneCommands(IGraphPaneHost& host, CQuotewellDoc& doc, CSettings& settings);

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

    // Which chart the pane shows, from its chart type or the kind it was asked for.
    bool ShowsIntraday() const;
    bool ShowsEndOfDay() const;
    bool ShowsAllocation() const;

private:
    void OnGraph(unsigned id);
    CGraphView* ShowGraphPane();
    bool CanChartSelection() const;

    IGraphPaneHost& m_host;
    CQuotewellDoc& m_doc;
    CSettings& m_settings;
};

}  // namespace tickora
