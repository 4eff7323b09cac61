// The main window's panes: the splitter with the symbol list or the transactions list, and the
// chart pane that the graph commands open beside or below it. Makes the chart view and the
// transactions list with their contexts from the frame, answers the graph and list commands'
// questions about the panes, and gives both lists the program's printer and their Columns
// sheet.
#pragma once

#include "charts/GraphDialogs.h"
#include "charts/GraphPaneCommands.h"
#include "transactions/ListPaneCommands.h"

#include <functional>
#include <memory>

class QWidget;

namespace tickora {

class CBaseReportView;
class CGraphView;
class CListPrintService;
class CListViewEx;
class CMainFrame;
class CTransactionView;
class CPaneSplitter;
class ICmdTarget;

class CFramePanes : public IGraphPaneHost, public IListPaneHost {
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

    bool IsListShown(bool bTransactions) const override;
    void ShowListPane(bool bTransactions) override;
    CTransactionView* FindTransactionView() const;
    // The list pane the Sort menu is for: the active pane when it is a list, else the list
    // that is shown; null while only a chart is shown.
    CListViewEx* ActiveList() const;
    CListPrintService& PrintService() const { return *m_print; }
    // A menu opens: the active pane takes the keyboard focus, which ends an open cell edit as
    // a focus loss does (it is committed); without an active window the edit is ended here.
    void EndCellEdit();
    // How a symbol's alert state is tested again after its limits changed in a property sheet.
    void SetCheckAlert(std::function<void(CStockInfo&)> check) { m_checkAlert = std::move(check); }
    // The transactions list lets go of the document (the window is closing).
    void DetachViews();

private:
    CGraphView* MakeGraphView();
    CTransactionView* MakeTransactionView();
    // Print service and Columns sheet for a list.
    void PrepareList(CListViewEx& list);
    void UpdateCategoryCombo() const;

    CMainFrame& m_frame;
    CPaneSplitter& m_splitter;
    CBaseReportView& m_list;
    std::unique_ptr<CGraphDialogs> m_dialogs;
    CListPrintService* m_print;
    std::function<void(CStockInfo&)> m_checkAlert;
};

}  // namespace tickora
