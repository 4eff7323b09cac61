#include "shell/FrameFeatures.h"

#include "charts/GraphPaneCommands.h"
#include "shell/CategoryCommands.h"
#include "shell/CommandRouter.h"
#include "shell/FileCommands.h"
#include "shell/FramePanes.h"
#include "shell/MainFrame.h"
#include "printing/ListPrintService.h"
#include "shell/PrefsFeature.h"

namespace tickora {

CFrameFeatures::CFrameFeatures(CMainFrame& frame) : m_frame(frame) {}

CFrameFeatures::~CFrameFeatures() { Unregister(); }

void CFrameFeatures::AddTarget(ICmdTarget& target)
{
    m_router->AddTarget(&target);
    m_registered.push_back(&target);
}

void CFrameFeatures::Register(CCommandRouter& router)
{
    m_router = &router;

    // The frame's own units, each a command target of its own.
    AddTarget(m_frame.Documents());
    AddTarget(m_frame.AlertUnit());
    AddTarget(m_frame.Bars());

    Add<CPrefsFeature>(m_frame);

    // New, Delete and Rename Category; the category combo follows the panes.
    auto& categories = Add<CCategoryCommands>(m_frame);
    router.AddIdleHandler(&categories, [&categories] { categories.UpdateComboState(); });
    // Import and Set Password.
    Add<CFileCommands>(m_frame);

    // The chart pane's commands, over the window's splitter.
    Add<CGraphPaneCommands>(*m_frame.Panes(), m_frame.Document(), m_frame.Settings());
    // Securities and Transactions over the same panes; Print Setup for the lists' printer.
    Add<CListPaneCommands>(*m_frame.Panes());
    AddTarget(m_frame.Panes()->PrintService());

    // Features. Each gets its context from the frame's public services (Settings(),
    // Document(), RunModal(), SetStatusText(), SaveSettings(), the window itself) and is
    // registered in one line, for example:
    //
    //     CPrefsContext prefs;
    //     prefs.pWindow = &m_frame;
    //     prefs.pSettings = &m_frame.Settings();
    //     prefs.runModal = [this](const std::function<int()>& d) { return m_frame.RunModal(d); };
    //     prefs.saveSettings = [this] { m_frame.SaveSettings(); };
    //     Add<CPrefsCommands>(prefs);
}

void CFrameFeatures::Unregister()
{
    if (!m_router)
        return;
    for (ICmdTarget* t : m_registered)
        m_router->RemoveTarget(t);
    m_registered.clear();
    m_router = nullptr;
}

}  // namespace tickora
