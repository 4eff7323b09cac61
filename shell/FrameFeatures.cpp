/*
 * Creates the main window's features, connects each to the frame through a context of callbacks
 * and puts them on the command route. Register stores the router first, then adds the frame's own
 * units and the features it makes; Add keeps a feature in m_owned, while AddTarget only records a
 * pointer for later removal. Most callbacks ask the frame for its services at the moment they run,
 * so they follow later changes and must not outlive the frame. Unregister takes the targets off
 * the route but leaves the feature objects alive until destruction.
 */
#include "shell/FrameFeatures.h"

#include "charts/GraphPaneCommands.h"
#include "model/VersionCode.h"
#include "printing/ListPrintService.h"
#include "quotes/QuoteScraper.h"
#include "quotes/QuoteServer.h"
#include "quotes/UpdateScheduler.h"
#include "shell/BrowserFeature.h"
#include "shell/CategoryCommands.h"
#include "shell/CommandRouter.h"
#include "shell/FileCommands.h"
#include "shell/FramePanes.h"
#include "shell/MainFrame.h"
#include "shell/PrefsFeature.h"
#include "shell/UpdateWizardFeature.h"
#include "symbolsheet/SymbolLookupDlg.h"
#include "ticker/TickerCommands.h"
#include "views/SymbolCommands.h"
#include "views/SymbolDownload.h"

#include <QMessageBox>

namespace tickora {

CFrameFeatures::CFrameFeatures(CMainFrame& frame) : m_frame(frame) {}

// The members are destroyed after this body, so the targets leave the router while they still
// exist. If Unregister has not been called before, the router must still be alive here.
CFrameFeatures::~CFrameFeatures()
{
    Unregister();
}

// Needs m_router, which is why Register sets it before anything else. The target is remembered so
// that Unregister can remove exactly what was added.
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

    // The ticker bar.
    CTickerContext ticker;
    ticker.pSettings = &m_frame.Settings();
    ticker.pStore = &m_frame.Store();
    // Built anew on each call, so the ticker picks up changed settings and the current time.
    ticker.displayFormat = [this] {
        return CDisplayFormat::FromSettings(m_frame.Settings(), m_frame.Scheduler().CurrentTime());
    };
    ticker.versionText = [this] { return FormatVersionCode(m_frame.VersionCode()); };
    ticker.links = [this] { return m_frame.Links(); };
    // Hands out a copy of the current view's list; a view without a list gives an empty one.
    ticker.viewSymbols = [this] {
        CQuotewellDoc& doc = m_frame.Document();
        const SymbolList* list = doc.GetViewSymbols(static_cast<std::uint16_t>(doc.m_nCurrentView));
        return list ? *list : SymbolList{};
    };
    ticker.clearAlert = [this](CStockInfo& s) { m_frame.ClearAlert(&s); };
    ticker.showNews = [this](CStockInfo& s) { m_frame.ShowNews(s); };
    // The symbol commands are added further down, so they are looked up when the callback runs and
    // not captured here. Until they are registered, the request does nothing.
    ticker.showProperties = [this](CStockInfo& s) {
        if (auto* commands = Find<CSymbolCommands>())
            commands->ShowProperties(s);
    };
    ticker.openUrl = [this](const std::string& address) { m_frame.OpenUrl(address); };
    // Going through the router gives a command started from the ticker the same handling as one
    // from a menu.
    ticker.runCommand = [this](unsigned id) { m_frame.Router()->Execute(id); };
    ticker.showError = [this](const QString& caption, const QString& text) {
        m_frame.RunModal([&] {
            return QMessageBox::critical(nullptr, caption, text) == QMessageBox::Ok ? 1 : 0;
        });
    };
    Add<CTickerCommands>(std::move(ticker));

    Add<CPrefsFeature>(m_frame);
    Add<CBrowserFeature>(m_frame);
    Add<CUpdateWizardFeature>(m_frame);

    // The symbol list's commands.
    CSymbolCommandsContext symbols;
    symbols.pView = m_frame.ReportView();
    symbols.pDoc = &m_frame.Document();
    symbols.pSettings = &m_frame.Settings();
    symbols.pServers = &m_frame.Servers();
    symbols.host.pParent = &m_frame;
    symbols.host.runModal = [this](const std::function<int()>& d) { return m_frame.RunModal(d); };
    symbols.isListShown = [this] { return m_frame.Panes()->HasReportView(); };
    // The scheduler is fetched on each call and may be null, in which case nothing is queued.
    symbols.queueSymbol = [this](CStockInfo* s) {
        if (CUpdateScheduler* u = m_frame.Updates())
            u->QueueSymbol(s);
    };
    symbols.queueAll = [this] {
        if (CUpdateScheduler* u = m_frame.Updates())
            u->QueueAllSymbols();
    };
    // Without a scheduler no request can be active, so the answer is false; with one, a single
    // active client is enough for true.
    symbols.isRequestActive = [this] {
        CUpdateScheduler* u = m_frame.Updates();
        return u && u->GetActiveClientCount() > 0;
    };
    // The frame is told only when CheckAlert returns true, and it receives the symbol's alert flag
    // as it stands after the check.
    symbols.checkAlert = [this](CStockInfo& s) {
        QuoteScrapeContext qc;
        qc.tNow = m_frame.Scheduler().CurrentTime();
        if (CheckAlert(s, qc))
            m_frame.NotifyAlert(s.m_bAlert);
    };
    // The transactions list's property sheet tests alerts the same way.
    m_frame.Panes()->SetCheckAlert(symbols.checkAlert);
    symbols.canShowNews = [this](const CStockInfo& s) { return m_frame.CanShowNews(&s); };
    symbols.showNews = [this](CStockInfo& s) { m_frame.ShowNews(s); };
    symbols.setStatusText = [this](const QString& t) { m_frame.SetStatusText(t); };
    symbols.isEnabled = [this](unsigned id) { return m_frame.Router()->Query(id).enabled; };
    symbols.execute = [this](unsigned id) { m_frame.Router()->Execute(id); };
    symbols.download = [this](const std::string& url) {
        return DownloadBody(CUpdateWizardFeature::FetchContext(m_frame), url, &m_frame);
    };
    symbols.historyTemplate = [this] { return m_frame.HistoryTemplate(); };
    // Context and dialog are made for each lookup, so nothing from an earlier search carries over
    // into the next.
    symbols.lookup = [this] {
        CSymbolLookupContext lookup;
        lookup.fetch = CUpdateWizardFeature::FetchContext(m_frame);
        lookup.pDoc = &m_frame.Document();
        lookup.pSettings = &m_frame.Settings();
        lookup.pServers = &m_frame.Servers();
        lookup.promptServerCredentials = [this](CQuoteServer& s) {
            return m_frame.Prompts().PromptForCredentials(s.m_strName, s.m_strCredentials,
                                                          "Authentication Required");
        };
        CSymbolLookupDlg dlg(std::move(lookup), &m_frame);
        dlg.DoModal();
    };
    // The move empties the context, so everything that reads it, such as the SetCheckAlert call
    // above, has to come before this line.
    Add<CSymbolCommands>(std::move(symbols));

    // New, Delete and Rename Category; the category combo follows the panes.
    auto& categories = Add<CCategoryCommands>(m_frame);
    // The captured reference stays valid when m_owned grows, because the vector moves the owning
    // pointers and not the target itself.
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

// May be called more than once: the first call clears m_router, and later ones, including the
// destructor's, return at once. Find still returns the features afterwards, since m_owned is not
// touched.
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
