// The main window and the holder of the program's run-time state. It creates and lays out its
// parts, closes and destroys them, and coordinates them; the parts live in their own units:
// the document's life cycle (CDocumentController), the prompts and the modal rule
// (CFramePrompts), the bars and combo boxes (CFrameBars), the quote wiring (CFrameQuotes), the
// alerts and the tray icon (CFrameAlerts), and the place where features register their
// command targets (CFrameFeatures). The frame itself keeps the settings and the services, the
// Server Parameters file, the splitter with the symbol list, the one-second timer, the window
// commands (Exit, Stop, Go, Always on Top, the category items) and the document's status,
// ticker, clock and frame ports.
#pragma once

#include "model/DocumentPorts.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "platform/CmdTarget.h"
#include "quotes/QuoteServerList.h"
#include "quotes/ServerParams.h"
#include "quotes/UpdateScheduler.h"
#include "quotes/net/NetworkSession.h"
#include "shell/AlertState.h"
#include "shell/DocumentController.h"
#include "shell/FrameAlerts.h"
#include "shell/FrameBars.h"
#include "shell/FrameFeatures.h"
#include "shell/FramePrompts.h"
#include "shell/FrameQuotes.h"
#include "shell/OneSecondScheduler.h"
#include "shell/RecentFileList.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;

namespace tickora {

class CBaseReportView;
class CFramePanes;
class CPaneSplitter;
class CTickerCommands;
class CCommandRouter;
class CSecretSettings;
class CTrayNotifyIcon;
class ICredentialStore;

// What the frame needs from outside; the program passes the real ones, tests fakes.
struct CMainFrameServices {
    ISettingsStore* pStore = nullptr;                // required
    ICredentialStore* pCredentials = nullptr;        // null: saved passwords are not read
    IUpdateClientFactory* pClientFactory = nullptr;  // null: no quote is ever fetched
    IDialUp* pDialUp = nullptr;                      // null: no dial-up service
    std::function<Time64()> clock;                   // null: the system clock
    // Where the Server Parameters file is looked for; empty: the data directory, then the
    // program's read-only directories.
    std::vector<std::string> serverParamsDirs;
    // Answers the document's questions and messages instead of a message box (tests).
    std::function<PromptAnswer(std::string_view text, PromptButtons buttons)> prompt;
};

class CMainFrame : public QMainWindow,
                   public ICmdTarget,
                   public IDocumentView,
                   private IStatusPort,
                   private ITickerPort,
                   private IClock,
                   private IFramePort {
    Q_OBJECT
public:
    explicit CMainFrame(const CMainFrameServices& services, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The creation sequence: bars, services, settings, tray, Server Parameters, quote wiring,
    // features, timer.
    void Create();

    // ---- the parts ----
    CDocumentController& Documents() { return m_documents; }
    CFramePrompts& Prompts() { return m_prompts; }
    CFrameBars& Bars() { return *m_bars; }
    CFrameQuotes& Quotes() { return m_quotes; }
    CFrameAlerts& AlertUnit() { return m_alertUnit; }
    CFrameFeatures& Features() { return m_features; }

    // ---- document ----
    CQuotewellDoc& Document() { return m_documents.Document(); }
    CBaseReportView* ReportView() const { return m_view; }
    // The splitter's panes: the symbol list and the chart pane.
    CFramePanes* Panes() const { return m_panes.get(); }
    bool OnFileNew() { return m_documents.OnFileNew(); }
    bool OpenDocumentFile(const QString& path) { return m_documents.OpenDocumentFile(path); }
    // The view's first full update after the document is in place.
    void InitialUpdate();
    CRecentFileList& RecentFiles() { return m_documents.RecentFiles(); }

    // ---- state read by the start-up and the commands ----
    CSettings& Settings() { return m_settings; }
    CQuoteServerList& Servers() { return m_servers; }
    COneSecondScheduler& Scheduler() { return m_tick; }
    CUpdateScheduler* Updates() const { return m_quotes.Updates(); }
    CNetworkSession* Session() const { return m_quotes.Session(); }
    IDialUp* DialUpService() const { return m_services.pDialUp; }
    // The "dialup" and "lan" switches: dial-up on or off for this run only.
    void SetDialUpOverride(std::optional<bool> enabled);
    CAlertState& Alerts() { return m_alerts; }
    bool ServerParamsLoaded() const { return m_serverParams.IsValid(); }
    const ServerParamsFile& ServerParams() const { return m_serverParams; }
    bool TrayAvailable() const { return m_bTrayAvailable; }
    CTrayNotifyIcon* Tray() const { return m_alertUnit.Tray(); }
    CCommandRouter* Router() const { return m_router; }
    QLabel* CountdownPane() const { return m_bars->CountdownPane(); }
    QLabel* MessagePane() const { return m_bars->MessagePane(); }
    QComboBox* CategoryCombo() const { return m_bars->CategoryCombo(); }
    QComboBox* ServerCombo() const { return m_bars->ServerCombo(); }
    const std::string& VersionCode() const { return m_strVersionCode; }
    ISettingsStore& Store() { return m_store; }
    // The link entries of the Server Parameters file ("title,address").
    const std::vector<std::string>& Links() const { return m_systemParams.links; }
    const std::string& HistoryTemplate() const { return m_systemParams.strHistoryTemplate; }
    // The ticker's command target; null before the features are registered.
    CTickerCommands* Ticker() const;

    // The settings as the tick reads them.
    SchedulerSettings TickSettings() const;
    void OnTimer();
    void SaveSettings() override;
    void ApplyServerParams(const std::vector<std::string>& searchDirs);

    // ---- alerts and the tray ----
    void NotifyAlert(bool bRaised) { m_alertUnit.NotifyAlert(bRaised); }
    void FireAlert() { m_alertUnit.FireAlert(); }
    void ClearAlert(CStockInfo* pSymbol) { m_alertUnit.ClearAlert(pSymbol); }
    void ShowTrayIcon(bool bShow) { m_alertUnit.ShowTrayIcon(bShow); }
    void FlashTrayIcon(bool bAlert) { m_alertUnit.FlashTrayIcon(bAlert); }
    void ShowMainWindow(bool bShow);
    using AlertEffects = CFrameAlerts::Effects;
    void SetAlertEffects(AlertEffects effects) { m_alertUnit.SetEffects(std::move(effects)); }

    // ---- status bar ----
    void SetStatusText(const QString& text);
    void SetCountdownText(const QString& text, const void* key);

    // ---- commands ----
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;
    void OnNetworkStop();
    void OnNetworkGo();
    void OnOptionsAlwaysOnTop();
    void SelectQuoteServer(int nId);
    void UpdateServerCombo();
    void RefreshCategoryCombo();
    void SelectCategory(std::uint16_t nViewId) { m_bars->SelectCategory(nViewId); }
    std::uint16_t GetSelectedCategory() const { return m_bars->GetSelectedCategory(); }
    // The combo's selection becomes the document's current view (the list is rebuilt) when
    // it differs from it.
    void OnSelChangeCategoryCombo();

    // A modal dialog runs a nested event loop; while it is open the timer does no network work.
    int RunModal(const std::function<int()>& dialog) { return m_prompts.RunModal(dialog); }

    // ---- web pages and directories ----
    // Opens a web address in the user's browser (only http and https addresses with a host).
    void OpenUrl(const std::string& address);
    void LaunchBrowser(const std::string& address, std::function<void(bool)> done);
    bool CanShowNews(const CStockInfo* pSymbol) const;
    void ShowNews(CStockInfo& symbol);
    // A directory setting as a full path ending in '/': absolute as given, else under the
    // user's data directory (the rule of the history folders).
    std::string MakeFullPath(const std::string& name);
    // Closes the window as Exit does, or as soon as an open modal dialog has ended.
    void RequestClose() { m_prompts.RequestClose(); }

    // ---- IDocumentView: the frame keeps its alert count and title in step ----
    void OnUpdate(IDocumentView* pSender, std::uint32_t lHint, const HintPayload& payload) override;

signals:
    void ticked();
    // The window accepted a close: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // document ports
    void SetStatusText(std::string_view text) override;
    void AddTickerItem(CStockInfo* pSymbol) override;
    void RemoveTickerItem(CStockInfo* pSymbol) override;
    void UpdateTickerItem(CStockInfo* pSymbol, bool bNewQuote) override;
    Time64 Now() const override;
    bool IsMarketOpen() const override;

    class TickFrame;

    void CreateRouter();
    void CreateClient();
    void LoadSettings();
    void OnSelChangeServerCombo();
    void OnPopupShown(QMenu* menu, unsigned firstId);
    void UpdateTitle();
    void AfterDocumentChanged();
    void OnDestroy();

    CMainFrameServices m_services;
    ISettingsStore& m_store;
    CSettings m_settings;
    CQuoteServerList m_servers;
    std::unique_ptr<CSecretSettings> m_secrets;
    ServerParamsFile m_serverParams;
    SystemParams m_systemParams;
    std::string m_strVersionCode = "02218000";
    CAlertState m_alerts;
    std::unique_ptr<TickFrame> m_tickFrame;
    CFramePrompts m_prompts;
    CDocumentController m_documents;
    CFrameQuotes m_quotes;
    COneSecondScheduler m_tick;
    CFrameAlerts m_alertUnit;
    CFrameBars* m_bars = nullptr;  // a child of the window
    CFrameFeatures m_features;

    CCommandRouter* m_router = nullptr;
    CPaneSplitter* m_splitter = nullptr;
    std::unique_ptr<CFramePanes> m_panes;
    CBaseReportView* m_view = nullptr;
    QTimer* m_timer = nullptr;
    bool m_bTrayAvailable = false;
    bool m_bCreated = false;
    bool m_bDestroyed = false;
};

}  // namespace tickora
