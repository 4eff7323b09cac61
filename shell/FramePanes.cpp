#include "shell/FramePanes.h"

#include "charts/GraphView.h"
#include "model/VersionCode.h"
#include "platform/Codec.h"
#include "shell/CommandRouter.h"
#include "shell/MainFrame.h"
#include "shell/PaneSplitter.h"
#include "views/BaseReportView.h"

namespace tickora {

CFramePanes::CFramePanes(CMainFrame& frame, CPaneSplitter& splitter, CBaseReportView& list)
    : m_frame(frame),
      m_splitter(splitter),
      m_list(list),
      m_dialogs(std::make_unique<CGraphDialogs>(
          &frame, [&frame](const std::function<int()>& d) { return frame.RunModal(d); },
          [&frame] { return frame.Document().Now(); }))
{
}

CFramePanes::~CFramePanes() = default;

ICmdTarget* CFramePanes::ActiveTarget() const
{
    if (auto* t = dynamic_cast<ICmdTarget*>(m_splitter.ActivePane()))
        return t;
    return &m_list;
}

int CFramePanes::PaneCount() const { return m_splitter.PaneCount(); }

CGraphView* CFramePanes::FindGraphView() const { return m_splitter.FindView<CGraphView>(); }

bool CFramePanes::FirstPaneIsGraph() const
{
    return qobject_cast<CGraphView*>(m_splitter.Pane(0)) != nullptr;
}

bool CFramePanes::HasReportView() const { return m_splitter.FindView<CBaseReportView>(); }

std::vector<CStockInfo*> CFramePanes::SelectedSymbols() const
{
    return HasReportView() ? m_list.GetSelectedSymbols() : std::vector<CStockInfo*>{};
}

CGraphView* CFramePanes::MakeGraphView()
{
    CGraphContext ctx;
    ctx.pDoc = &m_frame.Document();
    ctx.pSettings = &m_frame.Settings();
    ctx.pDialogs = m_dialogs.get();
    ctx.now = [this] { return m_frame.Document().Now(); };
    ctx.setStatusText = [this](const std::string& t) { m_frame.SetStatusText(FromAnsi(t)); };
    ctx.actionFor = [this](unsigned id) {
        return m_frame.Router() ? m_frame.Router()->Action(id) : nullptr;
    };
    ctx.strVersion = FormatVersionCode(m_frame.VersionCode());
    auto* view = new CGraphView(ctx);
    view->setObjectName(QStringLiteral("GraphView"));
    view->setMinimumSize(10, 10);
    return view;
}

CGraphView* CFramePanes::SplitPane(bool bRows)
{
    if (m_splitter.PaneCount() != 1)
        return FindGraphView();
    if (FirstPaneIsGraph()) {
        m_splitter.Split(bRows, &m_list);
        return FindGraphView();
    }
    CGraphView* view = MakeGraphView();
    m_splitter.Split(bRows, view);
    view->OnInitialUpdate();
    return view;
}

void CFramePanes::CloseGraphPane()
{
    const int i = m_splitter.FindView(CGraphView::staticMetaObject);
    if (i < 0)
        return;
    auto* view = qobject_cast<CGraphView*>(m_splitter.Pane(i));
    QWidget* gone = m_splitter.PaneCount() == 2 ? m_splitter.TakePane(i)
                                                : m_splitter.ReplaceView(i, &m_list);
    view->DetachDocument();
    // The command may come from the chart's own context menu: it goes once that has returned.
    if (gone)
        gone->deleteLater();
}

}  // namespace tickora
