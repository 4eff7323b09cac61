/*
 * Builds the main window and ties the document, settings, quote services, panes, bars and features
 * together. The constructor only wires the parts; Create then makes the widgets, loads the
 * settings and starts the timer, and InitialUpdate fills the views. From then on OnTimer passes
 * fresh settings to the tick scheduler, menu commands arrive through OnCommand, and document
 * changes through OnUpdate. The frame also serves the document as its status, ticker, clock and
 * settings port. Closing saves first and then takes everything apart in OnDestroy.
 */
#include "shell/MainFrame.h"

#include "model/HistoryFile.h"
#include "quotes/NewsQuery.h"
#include "shell/BrowserFeature.h"

#include "charts/GraphView.h"
#include "platform/Codec.h"
#include "platform/SecretSettings.h"
#include "res/Resources.h"
#include "shell/AppPaths.h"
#include "shell/CommandRouter.h"
#include "shell/FramePanes.h"
#include "shell/PaneSplitter.h"
#include "shell/TrayNotifyIcon.h"
#include "shell/WindowPlacement.h"
#include "ticker/TickerCommands.h"
#include "views/BaseReportView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWhatsThis>

#include <ctime>

namespace tickora {

namespace {

constexpr const char* kAppName = "Tickora";

// The quote-service list as the settings' service-order code sees it.
class CServerListSettings final : public IQuoteServerSettings {
public:
    // Holds a reference only, so an adapter is made on the spot wherever the order or the
    // credentials are loaded or saved. The positions passed to its methods go unchecked to the
    // list and must name an existing service.
    explicit CServerListSettings(CQuoteServerList& list) : m_list(list) {}
    int GetServerCount() const override { return m_list.GetCount(); }
    int GetServerId(int nPos) const override { return m_list.GetServer(nPos)->m_nId; }
    bool IsServerEnabled(int nPos) const override { return m_list.GetServer(nPos)->m_bEnabled; }
    void SetServerEnabled(int nPos, bool bEnabled) override
    {
        m_list.GetServer(nPos)->m_bEnabled = bEnabled;
    }
    void SetServerPosition(int nPos, int nNewPos) override
    {
        // The list takes the new position first and the service second, the reverse of this
        // method's arguments.
        m_list.SetServerPosition(nNewPos, m_list.GetServer(nPos));
    }
    std::string GetServerCredential(int nPos) const override
    {
        return m_list.GetServer(nPos)->m_strCredentials;
    }
    void SetServerCredential(int nPos, std::string strCredential) override
    {
        m_list.GetServer(nPos)->m_strCredentials = std::move(strCredential);
    }

private:
    CQuoteServerList& m_list;
};

std::string ToPath(const QString& s)
{
    return QDir::toNativeSeparators(s).toStdString();
}

}  // namespace

// The window's side of the one-second tick: clock, ticker bar, status panes, alert action.
class CMainFrame::TickFrame final : public ISchedulerFrame {
public:
    explicit TickFrame(CMainFrame& f) : m_f(f) {}

    SchedTime Now() const override
    {
        // A clock given with the services replaces the system time, and through m_tick it also
        // becomes the time the document and the quotes see.
        return m_f.m_services.clock ? m_f.m_services.clock()
                                    : static_cast<SchedTime>(std::time(nullptr));
    }
    bool HasDocument() const override { return true; }
    void ShowTickerBar(bool show) override
    {
        if (CTickerCommands* t = m_f.Ticker())
            t->ShowTickerBar(show);
    }
    void SetStatusText(const std::string& text) override { m_f.SetStatusText(FromAnsi(text)); }
    void SetCountdownText(const std::string& text, const void* key) override
    {
        m_f.SetCountdownText(FromAnsi(text), key);
    }
    void FireAlert() override { m_f.FireAlert(); }

private:
    CMainFrame& m_f;
};

CMainFrame::CMainFrame(const CMainFrameServices& services, QWidget* parent)
    : QMainWindow(parent),
      m_services(services),
      m_store(*services.pStore),
      m_tickFrame(std::make_unique<TickFrame>(*this)),
      m_prompts(*this, m_tick, services.prompt),
      m_documents(m_prompts),
      m_quotes({m_documents.Document(), m_settings, m_servers, *this, m_prompts, *this, *this,
                m_strVersionCode}),
      m_tick(m_quotes, m_quotes, *m_tickFrame, m_alerts),
      m_alertUnit(*this, m_alerts, m_settings, m_documents.Document(), *this),
      m_bars(new CFrameBars(*this)),
      m_features(*this)
{
    // The resources have to be registered before the icon can be loaded from them.
    res::InitResources();
    setWindowIcon(res::LoadIcon(QStringLiteral("tickora")));
    setObjectName(QStringLiteral("MainFrame"));

    CQuotewellDoc& doc = Document();
    CDocumentPorts ports;
    ports.pStatus = this;
    ports.pPrompt = &m_documents;
    ports.pCredentials = &m_documents;
    ports.pTicker = this;
    ports.pClock = this;
    ports.pFrame = this;
    ports.pSaver = &m_documents;
    // pRequests is still unset here; CFrameQuotes::Create adds it once the scheduler exists.
    doc.SetPorts(ports);
    doc.SetSettings(&m_settings);
    doc.SetFileLocations(ToPath(DataDirectory()), ToPath(ProgramDirectory()));
    // The frame is registered as a view so that OnUpdate hears of changes even when no list shows
    // the symbol; OnDestroy removes it again.
    doc.AddView(this);

    m_documents.onDocumentChanged = [this] { AfterDocumentChanged(); };
    m_documents.onSaved = [this] { UpdateTitle(); };
    m_alertUnit.showMainWindow = [this](bool show) { ShowMainWindow(show); };
    // Clear Alert works on the symbol list's selection while that list is shown.
    m_alertUnit.selectedSymbols = [this] {
        // The panes exist only after CreateClient, so until then the selection is empty.
        return m_panes ? m_panes->SelectedSymbols() : std::vector<CStockInfo*>();
    };
    m_bars->onCategoryChanged = [this] { OnSelChangeCategoryCombo(); };
    m_bars->onServerChanged = [this] { OnSelChangeServerCombo(); };
}

CMainFrame::~CMainFrame()
{
    // After a normal close this returns at once, because closeEvent has already run it. It does
    // the work when the window is destroyed without having been closed.
    OnDestroy();
}

void CMainFrame::Create()
{
    // Bars and the client area first; the symbol list exists from here on but is filled only
    // by the initial update once the document is in place.
    CreateRouter();
    m_bars->Create(*m_router);
    CreateClient();

    m_bTrayAvailable = CTrayNotifyIcon::IsAvailable();

    // Services, then every setting (which also orders and enables the services).
    m_servers.AddBuiltinServers();
    // The built-in services must be in the list by now, since loading applies the stored order,
    // the enabled flags and the credentials to entries that exist.
    LoadSettings();

    if (m_bTrayAvailable && m_settings.m_bSysTray)
        ShowTrayIcon(true);

    UpdateServerCombo();
    std::vector<std::string> dirs = m_services.serverParamsDirs;
    if (dirs.empty())
        for (const QString& d : ServerParamsDirectories())
            dirs.push_back(ToPath(d));
    ApplyServerParams(dirs);

    // Updates-on is derived only now, with the market hours and the Server Parameters known.
    m_tick.SetServerParamsMissing(!m_serverParams.IsValid());
    m_tick.UpdateAutoState(TickSettings());

    // Always on top: the toggle applied once to the stored value.
    m_settings.m_bTopmost = !m_settings.m_bTopmost;
    OnOptionsAlwaysOnTop();

    // Until this call there is neither an update scheduler nor a session, so everything run
    // earlier in Create, such as SelectQuoteServer and TickSettings, has to cope with both being
    // null.
    m_quotes.Create(m_services.pClientFactory, m_services.pDialUp);
    m_features.Register(*m_router);

    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::CoarseTimer);
    connect(m_timer, &QTimer::timeout, this, &CMainFrame::OnTimer);
    // The timer starts once services, settings and features are all in place, so the first tick, a
    // second later, finds them ready.
    m_timer->start(1000);
    m_bCreated = true;
    UpdateTitle();
}

void CMainFrame::CreateRouter()
{
    m_router = new CCommandRouter(this);
    m_router->SetActivePane([this]() -> ICmdTarget* {
        // The active pane is the view that last had the focus, as long as it still exists.
        return m_panes ? m_panes->ActiveTarget() : m_view;
    });
    // The frame is itself a command target; OnCommand and OnUpdateCommand return false for ids
    // that are not theirs.
    m_router->AddTarget(this);
    m_alertUnit.SetRouter(m_router);
    m_router->FillMenuBar(menuBar());
    connect(m_router, &CCommandRouter::popupAboutToShow, this, &CMainFrame::OnPopupShown);
    connect(m_router, &CCommandRouter::menuBarPopupShown, m_bars, &CFrameBars::OnMenuBarPopup);
    // Context help shows each command's prompt.
    for (const CommandDef& c : Commands())
        if (QAction* a = m_router->Action(c.id))
            a->setWhatsThis(QString::fromLatin1(c.prompt));
}

void CMainFrame::CreateClient()
{
    m_view = new CBaseReportView(&Document());
    m_view->setMinimumSize(10, 10);
    m_splitter = new CPaneSplitter(m_view, this);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    setCentralWidget(m_splitter);
    m_panes = std::make_unique<CFramePanes>(*this, *m_splitter, *m_view);
    // The list's choices may differ from what the combo holds, so the combo is refilled before the
    // current view is selected in it.
    connect(m_view, &CBaseReportView::viewChoicesChanged, this, [this] {
        RefreshCategoryCombo();
        SelectCategory(static_cast<std::uint16_t>(Document().m_nCurrentView));
    });
    connect(m_view, &CBaseReportView::activated, this,
            [this] { SelectCategory(static_cast<std::uint16_t>(Document().m_nCurrentView)); });
}

void CMainFrame::LoadSettings()
{
    const CTimeZoneState tz = TimeZoneStateAt(static_cast<std::int64_t>(Now()));
    // The qualified name is needed: inside the class, a plain LoadSettings finds this member and
    // hides the free function. The same holds for SaveSettings and ApplyServerParams.
    tickora::LoadSettings(m_settings, m_store, tz);
    CServerListSettings servers(m_servers);
    LoadServerOrder(servers, m_store);
    if (m_services.pCredentials) {
        // The secret settings load after the service order, because credentials are addressed by
        // position in the list. Without a credential store m_secrets stays null and SaveSettings
        // skips it too.
        m_secrets = std::make_unique<CSecretSettings>(*m_services.pCredentials, m_store);
        m_secrets->Load(m_settings, servers);
    }
    // This waits for the enabled flags loaded above, since a disabled service is not accepted and
    // would be replaced by another.
    SelectQuoteServer(m_settings.m_nQuoteServer);
    m_documents.RecentFiles().Load(m_store);
    // Bar state is taken over only from a profile of the current version or newer; otherwise the
    // bars keep the layout they were created with.
    if (m_settings.m_nProfileVersion >= kProfileVersion)
        m_bars->LoadState(m_store);
}

void CMainFrame::SaveSettings()
{
    tickora::SaveSettings(m_settings, m_store);
    CServerListSettings servers(m_servers);
    SaveServerOrder(servers, m_store);
    if (m_secrets)
        m_secrets->Save(m_settings, servers);
    m_documents.RecentFiles().Save(m_store);
    m_bars->SaveState(m_store);
    if (CTickerCommands* t = Ticker())
        t->SaveBarState();
    // The flush comes after every part has written its share, the ticker's bar state included.
    m_store.Flush();
}

void CMainFrame::ApplyServerParams(const std::vector<std::string>& searchDirs)
{
    // The search result is kept even when it is invalid, because Create asks m_serverParams
    // whether the parameters are missing. Only a valid text is applied to the services, but the
    // combo is refilled either way.
    m_serverParams = LoadServerParamsFile(searchDirs);
    if (m_serverParams.IsValid())
        tickora::ApplyServerParams(m_serverParams.strText, m_servers);
    m_systemParams = LoadSystemParams(m_serverParams);
    UpdateServerCombo();
}

SchedulerSettings CMainFrame::TickSettings() const
{
    // Built anew for each call, so a changed setting takes effect at the next tick without anyone
    // having to tell the scheduler.
    const CSettings& s = m_settings;
    SchedulerSettings t;
    t.autoUpdate = s.m_nAutoUpdate;
    t.noWeekends = s.m_bUpdateNoWeekends;
    t.market = {s.m_nMarketOpenHour, s.m_nMarketOpenMin, s.m_nMarketCloseHour, s.m_nMarketCloseMin};
    t.inactivityTimeout = s.m_nInactivityTimeout;
    // Without a dial-up service the network is used as it is, so the countdown does not wait
    // for a connection that will never be dialled.
    t.rasEnabled = Session() ? Session()->UsesDialUp() : s.m_bRasEnabled;
    t.displayTicker = s.m_bDisplayTicker;
    t.alerts = m_alertUnit.Settings();
    return t;
}

void CMainFrame::OnTimer()
{
    // A timeout may still arrive after OnDestroy, when the views have let go of the document.
    if (m_bDestroyed)
        return;
    m_tick.OnTimer(TickSettings());
    emit ticked();
}

void CMainFrame::SetDialUpOverride(std::optional<bool> enabled)
{
    // With a session the override is held there. Without one it is written into the setting
    // itself, and an empty override then leaves the setting as it is.
    if (Session())
        Session()->SetDialUpOverride(enabled);
    else if (enabled)
        m_settings.m_bRasEnabled = *enabled;
}

// ---- document -------------------------------------------------------------------------------

void CMainFrame::UpdateTitle()
{
    setWindowTitle(QStringLiteral("%1 - %2").arg(QString::fromLatin1(kAppName),
                                                 FromAnsi(Document().GetTitle())));
}

void CMainFrame::AfterDocumentChanged()
{
    // Old alert state goes first, then the list is filled and the combo follows it; the commands
    // are updated last, when they can see the new document. The router is used without a test, so
    // Create must have run.
    m_alertUnit.Reset();
    UpdateTitle();
    if (m_view)
        m_view->OnInitialUpdate();
    RefreshCategoryCombo();
    SelectCategory(static_cast<std::uint16_t>(Document().m_nCurrentView));
    m_router->UpdateAll();
}

void CMainFrame::InitialUpdate()
{
    AfterDocumentChanged();
}

void CMainFrame::OnUpdate(IDocumentView*, std::uint32_t lHint, const HintPayload& payload)
{
    // The alert unit sees every hint first, while a symbol about to be deleted can still be
    // reached through the payload.
    m_alertUnit.OnDocumentUpdate(lHint, payload);
    // A symbol about to be deleted leaves the ticker too, whether or not a list shows it.
    if ((lHint & HINT_SYMBOL_DELETED) && HintSymbol(payload))
        RemoveTickerItem(HintSymbol(payload));
    // Changes to a single symbol and re-sorting leave the title alone, which spares a title update
    // for each quote received.
    if (!HintSymbol(payload) && lHint != HINT_RESORT)
        UpdateTitle();
}

// ---- document ports -------------------------------------------------------------------------

void CMainFrame::SetStatusText(std::string_view text)
{
    SetStatusText(FromAnsi(text));
}

void CMainFrame::SetStatusText(const QString& text)
{
    m_bars->SetStatusText(text);
    if (CTickerCommands* t = Ticker())
        t->SetStatusText(text);
}

void CMainFrame::SetCountdownText(const QString& text, const void* key)
{
    m_bars->SetCountdownText(text, key);
    if (CTickerCommands* t = Ticker())
        t->SetCountdownText(text);
}

CTickerCommands* CMainFrame::Ticker() const
{
    return m_features.Find<CTickerCommands>();
}

void CMainFrame::AddTickerItem(CStockInfo* pSymbol)
{
    if (CTickerCommands* t = Ticker())
        t->AddTickerItem(pSymbol);
}

void CMainFrame::RemoveTickerItem(CStockInfo* pSymbol)
{
    if (CTickerCommands* t = Ticker())
        t->RemoveTickerItem(pSymbol);
}

void CMainFrame::UpdateTickerItem(CStockInfo* pSymbol, bool bNewQuote)
{
    if (CTickerCommands* t = Ticker())
        t->UpdateTickerItem(pSymbol, bNewQuote);
}

Time64 CMainFrame::Now() const
{
    // The time comes from the tick scheduler, so the document, the quote requests and the tick
    // share one clock.
    return m_tick.CurrentTime();
}

bool CMainFrame::IsMarketOpen() const
{
    return m_tick.IsMarketOpen(TickSettings());
}

// ---- combos ---------------------------------------------------------------------------------

void CMainFrame::UpdateServerCombo()
{
    m_bars->FillServerCombo(m_servers.GetServerChoices(ServerChoiceFilter::All));
    // Filling the combo does not choose an entry, so the current service is selected again
    // afterwards.
    SelectQuoteServer(m_settings.m_nQuoteServer);
}

void CMainFrame::SelectQuoteServer(int nId)
{
    const CQuoteServer* s = m_servers.GetServerById(nId);
    // An unknown or disabled service gives way to the first enabled one in list order. If id 3 is
    // disabled and ids 5 and 7 follow it enabled, 5 is chosen and stored as the setting. With none
    // enabled, the setting and the combo stay unchanged.
    if (!s || !s->m_bEnabled) {
        s = nullptr;
        for (int i = 0; i < m_servers.GetCount() && !s; ++i)
            if (m_servers.GetServer(i)->m_bEnabled)
                s = m_servers.GetServer(i);
        if (!s)
            return;
    }
    m_settings.m_nQuoteServer = s->m_nId;
    // Errors were the old service's answers: every symbol gets a fresh start with the new one.
    if (Updates())
        Updates()->ClearUpdateErrors();
    m_bars->SelectServer(s->m_nId);
}

void CMainFrame::OnSelChangeServerCombo()
{
    const int id = m_bars->GetSelectedServer();
    // A negative id means there is no selection to act on.
    if (id >= 0)
        SelectQuoteServer(id);
}

void CMainFrame::RefreshCategoryCombo()
{
    m_bars->FillCategoryCombo(Document().GetViewChoices());
}

void CMainFrame::OnSelChangeCategoryCombo()
{
    CQuotewellDoc& doc = Document();
    const std::uint16_t id = GetSelectedCategory();
    // Zero is no view, and choosing the view already shown must not rebuild the lists.
    if (id == 0 || id == doc.m_nCurrentView)
        return;
    doc.m_nCurrentView = id;
    doc.UpdateAllViews(nullptr, HINT_REBUILD_MODIFIED);
}

// ---- menus ----------------------------------------------------------------------------------

void CMainFrame::OnPopupShown(QMenu* menu, unsigned firstId)
{
    // An open cell edit ends before any menu command can act on its row.
    if (m_panes)
        m_panes->EndCellEdit();
    // The first command id tells which menu is opening; other menus need no rebuilding.
    if (firstId == ID_SORT_ASCENDING) {
        // The column items are the router's actions, so they run and update like the rest.
        if (CListViewEx* list = m_panes ? m_panes->ActiveList() : m_view)
            list->BuildSortMenu(menu, [this](unsigned id) { return m_router->RangeAction(id); });
    } else if (firstId == ID_CATEGORY_NEW) {
        // Everything after "New", "Delete", "Rename" and the separator is rebuilt.
        const QList<QAction*> items = menu->actions();
        // The loop walks a copy of the action list, so removing actions from the menu does not
        // shift the indexes.
        for (int i = 4; i < items.size(); ++i)
            menu->removeAction(items[i]);
        for (const CViewChoice& c : Document().GetViewChoices()) {
            // The view id is the offset into the category command range, and OnCommand subtracts
            // it again: view 3 gets ID_CATEGORY_FIRST + 3. The action is updated at once so that
            // its check mark is right when the menu appears.
            QAction* a = m_router->RangeAction(ID_CATEGORY_FIRST + c.nViewId);
            a->setText(FromAnsi(c.strText));
            menu->addAction(a);
            m_router->UpdateAction(a);
        }
    }
}

// ---- web pages and directories --------------------------------------------------------------

void CMainFrame::OpenUrl(const std::string& address)
{
    if (auto* browser = m_features.Find<CBrowserFeature>())
        browser->OpenUrl(address);
}

void CMainFrame::LaunchBrowser(const std::string& address, std::function<void(bool)> done)
{
    if (auto* browser = m_features.Find<CBrowserFeature>())
        browser->LaunchBrowser(address, std::move(done));
    else
        done(false);
}

bool CMainFrame::CanShowNews(const CStockInfo* pSymbol) const
{
    // Without the qualifier this would call itself without end.
    return tickora::CanShowNews(pSymbol);
}

void CMainFrame::ShowNews(CStockInfo& symbol)
{
    if (auto* browser = m_features.Find<CBrowserFeature>())
        browser->ShowNews(symbol);
}

std::string CMainFrame::MakeFullPath(const std::string& name)
{
    return MakeHistoryDirectory(name, Document().GetDataDirectory());
}

// ---- commands -------------------------------------------------------------------------------

bool CMainFrame::OnCommand(unsigned id)
{
    if (id >= ID_CATEGORY_FIRST && id <= ID_CATEGORY_LAST) {
        // The menu takes the same path as the combo: the view is selected there first, then the
        // combo's handler does the switch, so choosing the current view again changes nothing.
        SelectCategory(static_cast<std::uint16_t>(id - ID_CATEGORY_FIRST));
        OnSelChangeCategoryCombo();
        return true;
    }
    switch (id) {
    case ID_APP_EXIT:
        close();
        return true;
    case ID_NETWORK_STOP:
        OnNetworkStop();
        return true;
    case ID_NETWORK_GO:
        OnNetworkGo();
        return true;
    case ID_OPTIONS_ALWAYSONTOP:
        OnOptionsAlwaysOnTop();
        return true;
    case ID_CONTEXT_HELP:
        QWhatsThis::enterWhatsThisMode();
        return true;
    default:
        return false;
    }
}

bool CMainFrame::OnUpdateCommand(CCmdUI& ui)
{
    const unsigned id = ui.id;
    if (id >= ID_CATEGORY_FIRST && id <= ID_CATEGORY_LAST) {
        ui.Enable(true);
        ui.SetCheck(id - ID_CATEGORY_FIRST == static_cast<unsigned>(Document().m_nCurrentView));
        return true;
    }
    switch (id) {
    case ID_APP_EXIT:
    case ID_CONTEXT_HELP:
        ui.Enable(true);
        return true;
    case ID_NETWORK_STOP:
        // Stop is offered while a request is running, even if updates are off, and also when
        // updates could start at any moment. With no symbols and no running request it is greyed.
        ui.Enable((Updates() && Updates()->GetActiveClientCount() > 0) ||
                  (Document().GetSymbolCount() > 0 && m_tick.UpdatesOn() && !m_tick.Stopped()));
        return true;
    case ID_NETWORK_GO:
        // Go only lifts an earlier stop, so it needs updates to be on and stopped.
        ui.Enable(m_tick.UpdatesOn() && m_tick.Stopped());
        return true;
    case ID_OPTIONS_ALWAYSONTOP:
        ui.Enable(true);
        ui.SetCheck(m_settings.m_bTopmost);
        return true;
    default:
        return false;
    }
}

void CMainFrame::OnNetworkStop()
{
    m_tick.OnNetworkStop();
}

void CMainFrame::OnNetworkGo()
{
    m_tick.SetStopped(false);
}

void CMainFrame::OnOptionsAlwaysOnTop()
{
    const bool on = !m_settings.m_bTopmost;
    // Visibility is read before the flag changes, because afterwards the window is hidden in any
    // case. During Create the window is normally not yet shown and must stay that way.
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (wasVisible)
        show();  // changing a window flag hides the window
    m_settings.m_bTopmost = on;
}

// ---- window ---------------------------------------------------------------------------------

void CMainFrame::ShowMainWindow(bool bShow)
{
    const bool visible = isVisible();
    if (visible && !bShow) {
        // The window is minimised before it is hidden. The state change may queue another hide in
        // changeEvent, but that one finds the window no longer visible and does nothing.
        if (!isMinimized())
            showMinimized();
        hide();
    } else if (bShow) {
        if (!visible || isMinimized()) {
            // Only the minimised bit is cleared, so a maximised window comes back maximised.
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
            // Back from the tray: the ticker takes its place again.
            if (CTickerCommands* t = Ticker())
                t->RestoreBarPlacement();
        }
        raise();
        activateWindow();
    }
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimising while the tray icon is shown puts the window into the tray; the hide waits for
    // the state change to finish.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_bTrayAvailable && Tray() &&
        Tray()->IsShown()) {
        QTimer::singleShot(0, this, [this] {
            // The state is tested again because the user may have restored the window before the
            // event loop got here.
            if (isMinimized() && isVisible())
                ShowMainWindow(false);
        });
    }
}

// ---- close ----------------------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The settings are saved before the document's save question, also when the user then
    // cancels the close.
    CWindowPlacement::Save(m_store, kSettingsSection, this);
    m_settings.m_strDocumentPath = Document().GetPathName();
    SaveSettings();
    // The question runs through the modal wrapper, so ticks that fire meanwhile start no updates.
    // A result of 0 means the user cancelled or the save failed, and the window stays open with
    // nothing taken apart.
    if (!RunModal([&] { return Document().SaveModified() ? 1 : 0; })) {
        event->ignore();
        return;
    }
    // A save made from that question (perhaps under a new name) joins the recent files, and
    // the next start opens what was saved.
    if (Document().GetPathName() != m_settings.m_strDocumentPath) {
        m_settings.m_strDocumentPath = Document().GetPathName();
        m_store.WriteString("document_path", m_settings.m_strDocumentPath);
    }
    m_documents.RecentFiles().Save(m_store);
    m_store.Flush();
    event->accept();
    // The parts are taken down before closed is emitted, so its receivers see a frame that no
    // longer ticks or fetches.
    OnDestroy();
    emit closed();
}

void CMainFrame::OnDestroy()
{
    if (m_bDestroyed)
        return;
    // Set before anything is taken down, so a repeated call or a late timeout finds the work
    // already claimed.
    m_bDestroyed = true;
    if (m_timer)
        m_timer->stop();
    m_alertUnit.RemoveTrayIcon();
    // Requests end before the views detach, so no arriving page can update a list that has lost
    // its document.
    m_quotes.Shutdown();
    if (m_view)
        m_view->DetachDocument();
    if (m_panes)
        m_panes->DetachViews();
    // The chart is looked up through the panes, which still exist here; it is null when no chart
    // is open.
    if (CGraphView* graph = m_panes ? m_panes->FindGraphView() : nullptr)
        graph->DetachDocument();
    Document().RemoveView(this);
    // The bar gives its screen edge back now; its placement goes to the file with it.
    if (CTickerCommands* t = Ticker()) {
        t->CloseBar();
        m_store.Flush();
    }
    // The features go last because Ticker() finds the bar through them, and the steps above still
    // need it.
    m_features.Unregister();
}

}  // namespace tickora
