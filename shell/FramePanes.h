// The main window's panes: the splitter with the symbol list, and the chart pane that the
// graph commands open beside or below it. Makes the chart view with its context from the
// frame and answers the graph commands' questions about the panes.
#pragma once

#include "charts/GraphDialogs.h"
#include "charts/GraphPaneCommands.h"

#include <memory>

class QWidget;

namespace tickora {

class CBaseReportView;
class CGraphView;
class CMainFrame;
class CPaneSplitter;
class ICmdTarget;

class CFramePanes : public IGraphPaneHost {
public:
    CFramePanes(CMainFrame& frame, CPaneSplitter& splitter, CBaseReportView& list);
    ~CFramePanes() override;

    // The active pane's command target (the view with the focus).
    ICmdTarget* ActiveTarget() const;

    int PaneCount() const override;
    CGraphView* FindGraphView() const override;
    bool FirstPaneIsGraph() const override;
    bool HasReportView() const override;
    std::vector<CStockInfo*> SelectedSymbols() const override;
    CGraphView* SplitPane(bool bRows) override;
    void CloseGraphPane() override;

private:
    CGraphView* MakeGraphView();

    CMainFrame& m_frame;
    CPaneSplitter& m_splitter;
    CBaseReportView& m_list;
    std::unique_ptr<CGraphDialogs> m_dialogs;
};

}  // namespace tickora
