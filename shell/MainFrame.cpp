#include "shell/MainFrame.h"

#include "model/DocumentFile.h"
#include "model/Strings.h"
#include "model/VersionCode.h"
#include "platform/Codec.h"
#include "platform/AlertSound.h"
#include "platform/SecretSettings.h"
#include "quotes/net/AuthenticationDlg.h"
#include "res/Resources.h"
#include "shell/AppPaths.h"
#include "shell/CommandRouter.h"
#include "shell/TrayNotifyIcon.h"
#include "shell/WindowPlacement.h"
#include "views/BaseReportView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

#include <algorithm>
#include <ctime>

namespace tickora {

namespace {

constexpr const char* kAppName = "Tickora";
constexpr int kCountdownInitialWidth = 200;
constexpr std::string_view kBarStateSection = "Toolbars3";

// The quote-service list as the settings' service-order code sees it.
class CServerListSettings final : public IQuoteServerSettings {
public:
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

std::string ToPath(const QString& s) { return QDir::toNativeSeparators(s).toStdString(); }

}  // namespace

// The tick's view of the document, the update scheduler and the network session.
class CMainFrame::SchedulerPorts final : public ISchedulerDocument,
                                         public ISchedulerNetwork,
                                         public ISchedulerFrame {
public:
    explicit SchedulerPorts(CMainFrame& f) : m_f(f) {}

    // document
    bool HasActiveRequests() const override
    {
        return m_f.m_updates && m_f.m_updates->GetActiveClientCount() > 0;
    }
    bool HasSymbols() const override { return m_f.m_doc->GetSymbolCount() > 0; }
    void CheckTimeouts(int seconds) override
    {
        if (m_f.m_updates)
            m_f.m_updates->CheckTimeouts(seconds);
    }
    void SaveEndOfDayHistory() override { m_f.m_doc->SaveEndOfDayHistory(); }
    void PurgeIntradayHistory() override
    {
        if (m_f.m_doc->PurgeIntradayHistory(m_f.m_settings))
            m_f.SaveSettings();
    }
    void CloseAllClients() override
    {
        if (m_f.m_updates)
            m_f.m_updates->CloseAllClients();
    }
    void EmptyQueue() override
    {
        if (m_f.m_updates)
            m_f.m_updates->EmptyQueue();
    }
    std::optional<NextDue> GetNextDueSymbol() const override
    {
        if (!m_f.m_updates)
            return std::nullopt;
        int secs = 0;
        CStockInfo* s = m_f.m_updates->GetNextDueSymbol(&secs);
        if (!s)
            return std::nullopt;
        return NextDue{s, s->m_strSymbol, secs};
    }

    // network: the session's part of the tick
    void NetworkStep(bool updatesOn, bool stopped) override
    {
        if (m_f.m_session)
            m_f.m_session->OnTick(updatesOn, stopped);
    }
    bool IsDialupConnected() const override
    {
        return !m_f.m_session || m_f.m_session->IsDialupConnected();
    }

    // frame
    SchedTime Now() const override
    {
        return m_f.m_services.clock ? m_f.m_services.clock()
                                    : static_cast<SchedTime>(std::time(nullptr));
    }
    bool HasDocument() const override { return m_f.m_doc != nullptr; }
    void ShowTickerBar(bool) override {}  // no ticker bar in this program yet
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
      m_doc(std::make_unique<CQuotewellDoc>()),
      m_ports(std::make_unique<SchedulerPorts>(*this)),
      m_tick(*m_ports, *m_ports, *m_ports, m_alerts)
{
    res::InitResources();
    setWindowIcon(res::LoadIcon(QStringLiteral("tickora")));
    setObjectName(QStringLiteral("MainFrame"));

    CDocumentPorts ports;
    ports.pStatus = this;
    ports.pPrompt = this;
    ports.pCredentials = this;
    ports.pTicker = this;
    ports.pClock = this;
    ports.pFrame = this;
    ports.pSaver = &m_saver;
    m_doc->SetPorts(ports);
    m_doc->SetSettings(&m_settings);
    m_doc->SetFileLocations(ToPath(DataDirectory()), ToPath(ProgramDirectory()));
    m_doc->AddView(this);

    m_sound = std::make_unique<CAlertSound>();
    m_effects.flashWindow = [this] { QApplication::alert(this, 0); };
    m_effects.beep = [] { QApplication::beep(); };
    m_effects.playSound = [this](const QString& file) { m_sound->Play(file); };
    // A sound that cannot be played beeps as the beep alert does.
    m_sound->beep = [this] {
        if (m_effects.beep)
            m_effects.beep();
    };
}

CMainFrame::~CMainFrame()
{
    OnDestroy();
}

bool CMainFrame::Create()
{
    // Bars and the client area first; the symbol list exists from here on but is filled only
    // by the initial update once the document is in place.
    CreateBars();
    CreateClient();

    m_bTrayAvailable = CTrayNotifyIcon::IsAvailable();

    // Services, then every setting (which also orders and enables the services).
    m_servers.AddBuiltinServers();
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

    if (m_services.pClientFactory) {
        m_updates = std::make_unique<CUpdateScheduler>(*m_doc, m_settings, m_servers,
                                                       *m_services.pClientFactory,
                                                       static_cast<const IClock&>(*this));
        IDialUp* dialup = m_services.pDialUp;
        if (!dialup) {
            m_nullDialUp = std::make_unique<CNullDialUp>();
            dialup = m_nullDialUp.get();
        }
        m_session = std::make_unique<CNetworkSession>(*m_updates, m_settings, *dialup,
                                                      static_cast<const IClock&>(*this));
        m_session->SetDialPrompt([this](std::string& user, std::string& password) {
            return PromptForDialUp(user, password);
        });
        CUpdatePorts up;
        up.pNetwork = m_session.get();
        up.pFrame = this;
        up.pParser = this;
        m_updates->SetPorts(up);
        CDocumentPorts ports = m_doc->GetPorts();
        ports.pRequests = m_updates.get();
        m_doc->SetPorts(ports);
    }

    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::CoarseTimer);
    connect(m_timer, &QTimer::timeout, this, &CMainFrame::OnTimer);
    m_timer->start(1000);
    m_bCreated = true;
    UpdateTitle();
    return true;
}

void CMainFrame::CreateBars()
{
    m_router = new CCommandRouter(this);
    m_router->SetActivePane([this]() -> ICmdTarget* {
        // The active pane is the view that last had the focus, as long as it still exists.
        return m_view;
    });
    m_router->AddTarget(this);
    m_router->FillMenuBar(menuBar());
    connect(m_router, &CCommandRouter::popupAboutToShow, this, &CMainFrame::OnPopupShown);
    connect(m_router, &CCommandRouter::menuBarPopupShown, this, &CMainFrame::OnMenuBarPopup);
    // Context help shows each command's prompt.
    for (const CommandDef& c : Commands())
        if (QAction* a = m_router->Action(c.id))
            a->setWhatsThis(QString::fromLatin1(c.prompt));

    auto makeBar = [this](const char* title, const char* name) {
        auto* bar = new QToolBar(QString::fromLatin1(title), this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setIconSize(QSize(16, 16));
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        return bar;
    };
    m_standardBar = makeBar("Standard", "Standard");
    m_symbolBar = makeBar("Symbol", "Symbol");
    m_networkBar = makeBar("Network", "Network");
    auto makeCombo = [this](unsigned id, int width) -> QWidget* {
        auto* combo = new QComboBox;
        combo->setObjectName(QString::number(id));
        combo->setFixedWidth(width);
        combo->setFocusPolicy(Qt::StrongFocus);
        if (id == ID_SYMBOL_CATEGORYCOMBO) {
            m_categoryCombo = combo;
            connect(combo, &QComboBox::currentIndexChanged, this,
                    [this] { OnSelChangeCategoryCombo(); });
        } else {
            m_serverCombo = combo;
            connect(combo, &QComboBox::currentIndexChanged, this,
                    [this] { OnSelChangeServerCombo(); });
        }
        return combo;
    };
    m_router->FillToolBar(m_standardBar, StandardToolBar(), makeCombo);
    m_router->FillToolBar(m_symbolBar, SymbolToolBar(), makeCombo);
    m_router->FillToolBar(m_networkBar, NetworkToolBar(), makeCombo);
    // The network bar sits right of the standard bar; the symbol bar gets a row of its own.
    addToolBar(Qt::TopToolBarArea, m_standardBar);
    addToolBar(Qt::TopToolBarArea, m_networkBar);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_symbolBar);

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("MessagePane"));
    m_message->setTextFormat(Qt::PlainText);
    m_countdown = new QLabel;
    m_countdown->setObjectName(QStringLiteral("CountdownPane"));
    m_countdown->setTextFormat(Qt::PlainText);
    m_countdown->setFixedWidth(kCountdownInitialWidth);
    statusBar()->addWidget(m_message, 1);
    statusBar()->addPermanentWidget(m_countdown);
}

void CMainFrame::CreateClient()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    m_splitter->setChildrenCollapsible(false);
    m_view = new CBaseReportView(m_doc.get(), m_splitter);
    m_view->setMinimumSize(10, 10);
    m_splitter->addWidget(m_view);
    setCentralWidget(m_splitter);
    connect(m_view, &CBaseReportView::viewChoicesChanged, this,
            [this] { RefreshCategoryCombo(); });
    connect(m_view, &CBaseReportView::activated, this,
            [this] { SelectCategory(static_cast<std::uint16_t>(m_doc->m_nCurrentView)); });
}

void CMainFrame::LoadSettings()
{
    const CTimeZoneState tz = TimeZoneStateAt(static_cast<std::int64_t>(Now()));
    tickora::LoadSettings(m_settings, m_store, tz);
    CServerListSettings servers(m_servers);
    LoadServerOrder(servers, m_store);
    if (m_services.pCredentials) {
        m_secrets = std::make_unique<CSecretSettings>(*m_services.pCredentials, m_store);
        m_secrets->Load(m_settings, servers);
    }
    SelectQuoteServer(m_settings.m_nQuoteServer);
    m_recent.Load(m_store);
    if (m_settings.m_nProfileVersion >= kProfileVersion)
        LoadBarState();
}

void CMainFrame::SaveSettings()
{
    tickora::SaveSettings(m_settings, m_store);
    CServerListSettings servers(m_servers);
    SaveServerOrder(servers, m_store);
    if (m_secrets)
        m_secrets->Save(m_settings, servers);
    m_recent.Save(m_store);
    SaveBarState();
    m_store.Flush();
}

void CMainFrame::LoadBarState()
{
    if (const auto state = m_store.ReadBinary("state", kBarStateSection)) {
        restoreState(QByteArray(reinterpret_cast<const char*>(state->data()),
                                static_cast<qsizetype>(state->size())));
    }
    if (const auto bar = m_store.ReadInt("statusbar", kBarStateSection))
        statusBar()->setVisible(*bar != 0);
}

void CMainFrame::SaveBarState()
{
    const QByteArray state = saveState();
    m_store.WriteBinary("state", std::vector<std::uint8_t>(state.begin(), state.end()),
                        kBarStateSection);
    m_store.WriteInt("statusbar", statusBar()->isVisible() ? 1 : 0, kBarStateSection);
}

void CMainFrame::ApplyServerParams(const std::vector<std::string>& searchDirs)
{
    m_serverParams = LoadServerParamsFile(searchDirs);
    if (m_serverParams.IsValid())
        tickora::ApplyServerParams(m_serverParams.strText, m_servers);
    m_systemParams = LoadSystemParams(m_serverParams);
    UpdateServerCombo();
}

SchedulerSettings CMainFrame::TickSettings() const
{
    const CSettings& s = m_settings;
    SchedulerSettings t;
    t.autoUpdate = s.m_nAutoUpdate;
    t.noWeekends = s.m_bUpdateNoWeekends;
    t.market = {s.m_nMarketOpenHour, s.m_nMarketOpenMin, s.m_nMarketCloseHour,
                s.m_nMarketCloseMin};
    t.inactivityTimeout = s.m_nInactivityTimeout;
    // Without a dial-up service the network is used as it is, so the countdown does not wait
    // for a connection that will never be dialled.
    t.rasEnabled = m_session ? m_session->UsesDialUp() : s.m_bRasEnabled;
    t.displayTicker = s.m_bDisplayTicker;
    t.alerts = {s.m_nAlertType, s.m_nAlertFrequency, s.m_nAlertFrequencySec};
    return t;
}

void CMainFrame::OnTimer()
{
    if (m_bDestroyed)
        return;
    m_tick.OnTimer(TickSettings());
    emit ticked();
}

// ---- document -------------------------------------------------------------------------------

void CMainFrame::UpdateTitle()
{
    setWindowTitle(QStringLiteral("%1 - %2").arg(QString::fromLatin1(kAppName),
                                                 FromAnsi(m_doc->GetTitle())));
}

void CMainFrame::AfterDocumentChanged()
{
    // The records are new: nothing of the old document can still be in alert.
    if (m_alerts.Reset(TickSettings().alerts)) {
        FlashTrayIcon(false);
    }
    UpdateTitle();
    if (m_view)
        m_view->OnInitialUpdate();
    RefreshCategoryCombo();
    m_router->UpdateAll();
}

bool CMainFrame::OnFileNew()
{
    if (!m_doc->SaveModified())
        return false;
    if (m_updates)
        m_updates->CancelAllRequests();
    m_doc->DeleteContents();
    // Emptying keeps the credentials (an open re-reads them); a new document starts unguarded.
    m_doc->m_strCredentials.clear();
    m_doc->SetPathName({});
    m_doc->SetModifiedFlag(false);
    AfterDocumentChanged();
    return true;
}

bool CMainFrame::OpenDocumentFile(const QString& path)
{
    if (!m_doc->SaveModified())
        return false;
    if (m_updates)
        m_updates->CancelAllRequests();
    const QString full = QFileInfo(path).absoluteFilePath();
    const bool ok = m_doc->OnOpenDocument(ToPath(full));
    if (ok) {
        // The document's own modified flag stays: a file of an older version comes back
        // converted and modified, so the user is offered to save it in the current version.
        m_doc->SetPathName(ToPath(full));
        m_recent.Add(ToPath(full));
    } else {
        m_doc->SetPathName({});
    }
    AfterDocumentChanged();
    return ok;
}

void CMainFrame::InitialUpdate() { AfterDocumentChanged(); }

bool CMainFrame::SaveDocument(bool bAskPath)
{
    std::string path = m_doc->GetPathName();
    if (bAskPath || path.empty()) {
        const auto chosen = AskSavePath(m_doc->GetTitle());
        if (!chosen)
            return false;
        path = *chosen;
    }
    if (!m_doc->OnSaveDocument(path))
        return false;
    m_doc->SetPathName(path);
    m_doc->SetModifiedFlag(false);
    m_recent.Add(path);
    UpdateTitle();
    return true;
}

// ---- document ports -------------------------------------------------------------------------

void CMainFrame::SetStatusText(std::string_view text) { SetStatusText(FromAnsi(text)); }

void CMainFrame::SetStatusText(const QString& text)
{
    // The ticker bar, once there is one, shows the same text.
    if (m_message)
        m_message->setText(text);
}

void CMainFrame::SetCountdownText(const QString& text, const void* key)
{
    if (!m_countdown || m_countdown->text() == text)
        return;
    // The pane is sized to the text once per symbol, so it does not change width every
    // second while the same symbol counts down. A text without a symbol ("Updates are off",
    // "Updates are stopped") sizes it every time, or a longer one after a shorter one is cut.
    if (!key || key != m_countdownKey) {
        const int margin = 2 * m_countdown->margin() + 12;
        m_countdown->setFixedWidth(m_countdown->fontMetrics().horizontalAdvance(text) + margin);
        m_countdownKey = key;
    }
    m_countdown->setText(text);
}

int CMainFrame::RunModal(const std::function<int()>& dialog)
{
    m_tick.EnterModal();
    ++m_nModalDepth;
    std::optional<CUpdateScheduler::PromptScope> scope;
    if (m_updates)
        scope.emplace(*m_updates);
    const int result = dialog();
    scope.reset();
    --m_nModalDepth;
    m_tick.LeaveModal();
    if (m_nModalDepth == 0 && m_bCloseAfterModal) {
        m_bCloseAfterModal = false;
        QTimer::singleShot(0, this, [this] { RequestClose(); });
    }
    return result;
}

void CMainFrame::RequestClose()
{
    if (m_nModalDepth > 0) {
        // The open dialog is cancelled first; the close follows when it has returned.
        m_bCloseAfterModal = true;
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        return;
    }
    close();
}

PromptAnswer CMainFrame::Ask(std::string_view text, PromptButtons buttons)
{
    if (m_services.prompt) {
        PromptAnswer answer = PromptAnswer::Cancel;
        RunModal([&] {
            answer = m_services.prompt(text, buttons);
            return 0;
        });
        return answer;
    }
    QMessageBox::StandardButtons b = QMessageBox::Ok;
    QMessageBox::Icon icon = QMessageBox::Information;
    if (buttons == PromptButtons::YesNo) {
        b = QMessageBox::Yes | QMessageBox::No;
        icon = QMessageBox::Question;
    } else if (buttons == PromptButtons::YesNoCancel) {
        b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        icon = QMessageBox::Question;
    }
    QMessageBox box(icon, QString::fromLatin1(kAppName), FromAnsi(text), b, this);
    box.setTextFormat(Qt::PlainText);
    const int r = RunModal([&] { return box.exec(); });
    switch (r) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    default:
        return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
    }
}

std::optional<std::string> CMainFrame::AskSavePath(std::string_view proposedName)
{
    QString name = FromAnsi(proposedName);
    if (!name.endsWith(QStringLiteral(".stk"), Qt::CaseInsensitive))
        name += QStringLiteral(".stk");
    QString path;
    RunModal([&] {
        path = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), name,
                                            QStringLiteral("STK Files (*.stk)"));
        return 0;
    });
    if (path.isEmpty())
        return std::nullopt;
    return ToPath(path);
}

std::optional<CCredentials> CMainFrame::PromptForCredentials(std::string_view realm)
{
    CAuthenticationDlg dlg(this);
    dlg.m_strRealm = std::string(realm);
    if (RunModal([&] { return dlg.DoModal(); }) != QDialog::Accepted)
        return std::nullopt;
    return CCredentials{dlg.m_strUserName, dlg.m_strPassword};
}

bool CMainFrame::PromptForCredentials(std::string_view realm, std::string& credentials,
                                      std::string_view caption)
{
    // Network work stops while the prompt is open; OK puts back what was there before, Cancel
    // leaves it stopped until Go.
    const bool wasStopped = m_tick.Stopped();
    OnNetworkStop();
    CAuthenticationDlg dlg(this);
    dlg.m_strRealm = std::string(realm);
    dlg.m_strCaption = std::string(caption);
    dlg.m_strCredentials = credentials;
    if (RunModal([&] { return dlg.DoModal(); }) != QDialog::Accepted ||
        dlg.m_strCredentials.empty())
        return false;
    credentials = dlg.m_strCredentials;
    m_tick.SetStopped(wasStopped);
    return true;
}

bool CMainFrame::PromptForDialUp(std::string& user, std::string& password)
{
    // Updates are suspended while the dial-up prompt is open; Cancel closes the requests and
    // leaves updates stopped until Go, OK puts back what was there before.
    const bool wasStopped = m_tick.Stopped();
    m_tick.SetStopped(true);
    if (!RunModal([&] { return PromptForDialUpDialog(this, user, password) ? 1 : 0; })) {
        OnNetworkStop();
        return false;
    }
    m_tick.SetStopped(wasStopped);
    return true;
}

void CMainFrame::SetDialUpOverride(std::optional<bool> enabled)
{
    if (m_session)
        m_session->SetDialUpOverride(enabled);
    else if (enabled)
        m_settings.m_bRasEnabled = *enabled;
}

std::string CMainFrame::VersionText() const { return FormatVersionCode(m_strVersionCode); }

void CMainFrame::AddTickerItem(CStockInfo*) {}
void CMainFrame::RemoveTickerItem(CStockInfo*) {}
void CMainFrame::UpdateTickerItem(CStockInfo*) {}

Time64 CMainFrame::Now() const { return m_tick.CurrentTime(); }

bool CMainFrame::IsMarketOpen() const { return m_tick.IsMarketOpen(TickSettings()); }

// ---- quotes: the scheduler's parser and the scraper's hooks ----------------------------------

void CMainFrame::ParseQuotePage(CUpdateClient& client, const std::vector<std::string>& lines)
{
    if (!client.m_pServer)
        return;
    QuoteScrapeContext ctx;
    ctx.tNow = Now();
    ctx.nAlertType = m_settings.m_nAlertType;
    ctx.pPort = this;
    const auto& symbols = client.RequestSymbols();
    tickora::ParseQuotePage(*client.m_pServer, std::span<CStockInfo* const>(symbols),
                     client.m_bMultiSymbol, std::span<const std::string>(lines), ctx);
}

void CMainFrame::UpdateSymbolViews(CStockInfo& stock, std::uint32_t lHint)
{
    m_doc->UpdateAllViews(nullptr, lHint, &stock);
}

void CMainFrame::UpdateTickerItem(CStockInfo& stock, bool) { UpdateTickerItem(&stock); }

void CMainFrame::AppendIntradayHistory(CStockInfo& stock) { m_doc->AppendIntradayHistory(&stock); }

void CMainFrame::SetModifiedFlag() { m_doc->SetModifiedFlag(true); }

// ---- the frame as a view of the document ----------------------------------------------------

void CMainFrame::OnUpdate(IDocumentView*, std::uint32_t lHint, const HintPayload& payload)
{
    CStockInfo* s = HintSymbol(payload);
    if ((lHint & HINT_SYMBOL_DELETED) && s && s->m_bAlert) {
        // A deleted symbol cannot be cleared any more: it stops counting now, or the alert
        // would repeat for ever.
        s->m_bAlert = false;
        NotifyAlert(false);
    }
    if (std::holds_alternative<std::monostate>(payload) &&
        (lHint == HINT_FULL_REBUILD || (lHint & HINT_REBUILD_MODIFIED))) {
        // The count never exceeds the symbols that really are in alert.
        int inAlert = 0;
        for (const CStockInfo* p : m_doc->GetSymbols())
            inAlert += p->m_bAlert ? 1 : 0;
        while (m_alerts.Count() > inAlert)
            NotifyAlert(false);
    }
    if (!s && lHint != HINT_RESORT)
        UpdateTitle();
}

// ---- combos ---------------------------------------------------------------------------------

void CMainFrame::UpdateServerCombo()
{
    if (!m_serverCombo)
        return;
    m_bFillingCombo = true;
    m_serverCombo->clear();
    const auto choices = m_servers.GetServerChoices(ServerChoiceFilter::All);
    for (const auto& c : choices)
        m_serverCombo->addItem(FromAnsi(c.strName), c.nId);
    m_serverCombo->setCurrentIndex(FindServerChoice(choices, m_settings.m_nQuoteServer));
    m_bFillingCombo = false;
}

void CMainFrame::SelectQuoteServer(int nId)
{
    const CQuoteServer* s = m_servers.GetServerById(nId);
    if (!s || !s->m_bEnabled) {
        s = nullptr;
        for (int i = 0; i < m_servers.GetCount() && !s; ++i)
            if (m_servers.GetServer(i)->m_bEnabled)
                s = m_servers.GetServer(i);
        if (!s)
            return;
    }
    m_settings.m_nQuoteServer = s->m_nId;
}

void CMainFrame::OnSelChangeServerCombo()
{
    if (m_bFillingCombo || !m_serverCombo || m_serverCombo->currentIndex() < 0)
        return;
    SelectQuoteServer(m_serverCombo->currentData().toInt());
    if (m_updates)
        m_updates->ClearUpdateErrors();
}

void CMainFrame::RefreshCategoryCombo()
{
    if (!m_categoryCombo)
        return;
    m_bFillingCombo = true;
    m_categoryCombo->clear();
    for (const CViewChoice& c : m_doc->GetViewChoices())
        m_categoryCombo->addItem(FromAnsi(c.strText), static_cast<uint>(c.nViewId));
    m_bFillingCombo = false;
    SelectCategory(static_cast<std::uint16_t>(m_doc->m_nCurrentView));
}

std::uint16_t CMainFrame::GetSelectedCategory() const
{
    if (!m_categoryCombo || m_categoryCombo->currentIndex() < 0)
        return 0;
    return static_cast<std::uint16_t>(m_categoryCombo->currentData().toUInt() & 0xFFFF);
}

void CMainFrame::SelectCategory(std::uint16_t nViewId)
{
    if (!m_categoryCombo || GetSelectedCategory() == nViewId)
        return;
    for (int i = 0; i < m_categoryCombo->count(); ++i) {
        if ((m_categoryCombo->itemData(i).toUInt() & 0xFFFF) == nViewId) {
            m_bFillingCombo = true;
            m_categoryCombo->setCurrentIndex(i);
            m_bFillingCombo = false;
            return;
        }
    }
}

void CMainFrame::OnSelChangeCategoryCombo()
{
    if (m_bFillingCombo)
        return;
    const std::uint16_t id = GetSelectedCategory();
    if (id == 0 || id == m_doc->m_nCurrentView)
        return;
    m_doc->m_nCurrentView = id;
    m_doc->UpdateAllViews(nullptr, HINT_REBUILD_MODIFIED);
}

// ---- menus ----------------------------------------------------------------------------------

void CMainFrame::OnPopupShown(QMenu* menu, unsigned firstId)
{
    if (firstId == ID_SORT_ASCENDING) {
        // The column items are the router's actions, so they run and update like the rest.
        if (m_view)
            m_view->BuildSortMenu(menu, [this](unsigned id) { return m_router->RangeAction(id); });
    } else if (firstId == ID_CATEGORY_NEW) {
        // Everything after "New", "Delete", "Rename" and the separator is rebuilt.
        const QList<QAction*> items = menu->actions();
        for (int i = 4; i < items.size(); ++i)
            menu->removeAction(items[i]);
        for (const CViewChoice& c : m_doc->GetViewChoices()) {
            QAction* a = m_router->RangeAction(ID_CATEGORY_FIRST + c.nViewId);
            a->setText(FromAnsi(c.strText));
            menu->addAction(a);
            m_router->UpdateAction(a);
        }
    }
}

void CMainFrame::OnMenuBarPopup(bool shown)
{
    // Menu prompts take the whole status bar while a menu from the menu bar is open.
    if (m_countdown && statusBar()->isVisible())
        m_countdown->setVisible(!shown);
}

// ---- commands -------------------------------------------------------------------------------

bool CMainFrame::OnCommand(unsigned id)
{
    if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 4) {
        const int i = static_cast<int>(id - ID_FILE_MRU_FILE1);
        if (i >= m_recent.GetSize())
            return true;
        // A file that cannot be opened leaves the list; the open has told the user why.
        const std::string path = m_recent[i];
        if (!OpenDocumentFile(FromAnsi(path))) {
            for (int j = 0; j < m_recent.GetSize(); ++j)
                if (m_recent[j] == path)
                    m_recent.Remove(j);
        }
        return true;
    }
    if (id >= ID_CATEGORY_FIRST && id <= ID_CATEGORY_LAST) {
        SelectCategory(static_cast<std::uint16_t>(id - ID_CATEGORY_FIRST));
        OnSelChangeCategoryCombo();
        return true;
    }
    switch (id) {
    case ID_FILE_NEW:
        OnFileNew();
        return true;
    case ID_FILE_OPEN: {
        QString path;
        RunModal([&] {
            path = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), {},
                                                QStringLiteral("STK Files (*.stk)"));
            return 0;
        });
        if (!path.isEmpty())
            OpenDocumentFile(path);
        return true;
    }
    case ID_FILE_SAVE:
        SaveDocument(false);
        return true;
    case ID_FILE_SAVE_AS:
        SaveDocument(true);
        return true;
    case ID_APP_EXIT:
        close();
        return true;
    case ID_VIEW_TOOLBAR:
        m_standardBar->setVisible(!m_standardBar->isVisible());
        return true;
    case ID_OPTIONS_NETWORKTOOLBAR:
        m_networkBar->setVisible(!m_networkBar->isVisible());
        return true;
    case ID_OPTIONS_SYMBOLTOOLBAR:
        m_symbolBar->setVisible(!m_symbolBar->isVisible());
        return true;
    case ID_VIEW_STATUS_BAR:
        statusBar()->setVisible(!statusBar()->isVisible());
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
    if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 4) {
        const int i = static_cast<int>(id - ID_FILE_MRU_FILE1);
        if (i < m_recent.GetSize()) {
            ui.Enable(true);
            ui.SetText(m_recent.MenuText(i, ToPath(QDir::currentPath())));
        } else {
            // The first slot stays as a disabled "Recent File" while the list is empty.
            ui.Enable(false);
            ui.SetText("Recent File");
            ui.Hide(i > 0);
        }
        return true;
    }
    if (id >= ID_CATEGORY_FIRST && id <= ID_CATEGORY_LAST) {
        ui.Enable(true);
        ui.SetCheck(id - ID_CATEGORY_FIRST == static_cast<unsigned>(m_doc->m_nCurrentView));
        return true;
    }
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_APP_EXIT:
    case ID_CONTEXT_HELP:
        ui.Enable(true);
        return true;
    case ID_VIEW_TOOLBAR:
        ui.Enable(true);
        ui.SetCheck(m_standardBar->isVisible());
        return true;
    case ID_OPTIONS_NETWORKTOOLBAR:
        ui.Enable(true);
        ui.SetCheck(m_networkBar->isVisible());
        return true;
    case ID_OPTIONS_SYMBOLTOOLBAR:
        ui.Enable(true);
        ui.SetCheck(m_symbolBar->isVisible());
        return true;
    case ID_VIEW_STATUS_BAR:
        ui.Enable(true);
        ui.SetCheck(statusBar()->isVisible());
        return true;
    case ID_NETWORK_STOP:
        ui.Enable((m_updates && m_updates->GetActiveClientCount() > 0) ||
                  (m_doc->GetSymbolCount() > 0 && m_tick.UpdatesOn() && !m_tick.Stopped()));
        return true;
    case ID_NETWORK_GO:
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

void CMainFrame::OnNetworkGo() { m_tick.SetStopped(false); }

void CMainFrame::OnOptionsAlwaysOnTop()
{
    const bool on = !m_settings.m_bTopmost;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (wasVisible)
        show();  // changing a window flag hides the window
    m_settings.m_bTopmost = on;
}

// ---- close ----------------------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The settings are saved before the document's save question, also when the user then
    // cancels the close.
    CWindowPlacement::Save(m_store, kSettingsSection, this);
    m_settings.m_strDocumentPath = m_doc->GetPathName();
    SaveSettings();
    if (!RunModal([&] { return m_doc->SaveModified() ? 1 : 0; })) {
        event->ignore();
        return;
    }
    event->accept();
    OnDestroy();
    emit closed();
}

void CMainFrame::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    if (m_timer)
        m_timer->stop();
    if (m_tray)
        m_tray->Remove();
    if (m_updates) {
        m_updates->CloseAllClients();
        m_updates->EmptyQueue();
    }
    if (m_session)
        m_session->Shutdown();
    if (m_view) {
        m_view->DetachDocument();
    }
    if (m_doc)
        m_doc->RemoveView(this);
}

}  // namespace tickora
