// The main window and the holder of the program's run-time state: the settings, the quote
// services and the Server Parameters file, the document and its update scheduler, the three
// tool bars with their combo boxes, the status bar's message and countdown panes, the splitter
// with the symbol list, the one-second timer, the alert state and the tray icon. It implements
// the document's ports (status text, prompts, ticker forwarders, clock, paths) and routes the
// commands it owns.
#pragma once

#include "model/DocumentFile.h"
#include "model/DocumentPorts.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "platform/CmdTarget.h"
#include "quotes/QuoteScraper.h"
#include "quotes/QuoteServerList.h"
#include "quotes/ServerParams.h"
#include "quotes/UpdateScheduler.h"
#include "quotes/net/NetworkSession.h"
#include "shell/AlertState.h"
#include "shell/OneSecondScheduler.h"
#include "shell/RecentFileList.h"

#include <QMainWindow>
#include <QPointer>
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
class QToolBar;

namespace tickora {

class CBaseReportView;
class CCommandRouter;
class CSecretSettings;
class CTrayNotifyIcon;
class ICredentialStore;
class CAlertSound;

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
                   private IPromptPort,
                   private ICredentialsPort,
                   private ITickerPort,
                   private IClock,
                   private IFramePort,
                   private IUpdateFramePort,
                   private IQuotePageParser,
                   private IQuoteScraperPort {
    Q_OBJECT
public:
    explicit CMainFrame(const CMainFrameServices& services, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The creation sequence: bars, services, settings, tray, Server Parameters, timer.
    // False when a bar could not be made (the program does not start).
    bool Create();

    // ---- document ----
    CQuotewellDoc& Document() { return *m_doc; }
    CBaseReportView* ReportView() const { return m_view; }
    // New document: the current one is offered for saving first; false when the user kept it.
    bool OnFileNew();
    // Opens a file (after offering to save the current document); false when not opened.
    bool OpenDocumentFile(const QString& path);
    // The view's first full update after the document is in place.
    void InitialUpdate();
    CRecentFileList& RecentFiles() { return m_recent; }

    // ---- state read by the start-up and the commands ----
    CSettings& Settings() { return m_settings; }
    CQuoteServerList& Servers() { return m_servers; }
    COneSecondScheduler& Scheduler() { return m_tick; }
    CUpdateScheduler* Updates() const { return m_updates.get(); }
    CNetworkSession* Session() const { return m_session.get(); }
    // The "dialup" and "lan" switches: dial-up on or off for this run only.
    void SetDialUpOverride(std::optional<bool> enabled);
    CAlertState& Alerts() { return m_alerts; }
    bool ServerParamsLoaded() const { return m_serverParams.IsValid(); }
    const ServerParamsFile& ServerParams() const { return m_serverParams; }
    bool TrayAvailable() const { return m_bTrayAvailable; }
    CTrayNotifyIcon* Tray() const { return m_tray.get(); }
    CCommandRouter* Router() const { return m_router; }
    QLabel* CountdownPane() const { return m_countdown; }
    QLabel* MessagePane() const { return m_message; }
    QComboBox* CategoryCombo() const { return m_categoryCombo; }
    QComboBox* ServerCombo() const { return m_serverCombo; }
    const std::string& VersionCode() const { return m_strVersionCode; }

    // The settings as the tick reads them.
    SchedulerSettings TickSettings() const;
    void OnTimer();
    void SaveSettings() override;
    void ApplyServerParams(const std::vector<std::string>& searchDirs);

    // ---- alerts and the tray ----
    void NotifyAlert(bool bRaised);
    void FireAlert();
    void ClearAlert(CStockInfo* pSymbol);
    void ShowTrayIcon(bool bShow);
    void FlashTrayIcon(bool bAlert);
    void ShowMainWindow(bool bShow);
    // How the alert actions reach the desktop; tests count them.
    struct AlertEffects {
        std::function<void()> flashWindow;
        std::function<void()> beep;
        std::function<void(const QString&)> playSound;
    };
    void SetAlertEffects(AlertEffects effects) { m_effects = std::move(effects); }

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
    void RefreshCategoryCombo();
    void SelectCategory(std::uint16_t nViewId);
    std::uint16_t GetSelectedCategory() const;

    // A modal dialog runs a nested event loop; while it is open the timer does no network work.
    int RunModal(const std::function<int()>& dialog);
    // Closes the window as Exit does, or as soon as an open modal dialog has ended.
    void RequestClose();

    // ---- IDocumentView: the frame keeps its alert count in step with the symbols ----
    void OnUpdate(IDocumentView* pSender, std::uint32_t lHint,
                  const HintPayload& payload) override;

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
    PromptAnswer Ask(std::string_view text, PromptButtons buttons) override;
    std::optional<std::string> AskSavePath(std::string_view proposedName) override;
    std::optional<CCredentials> PromptForCredentials(std::string_view realm) override;
    void AddTickerItem(CStockInfo* pSymbol) override;
    void RemoveTickerItem(CStockInfo* pSymbol) override;
    void UpdateTickerItem(CStockInfo* pSymbol) override;
    Time64 Now() const override;
    bool IsMarketOpen() const override;
    // update ports
    bool PromptForCredentials(std::string_view realm, std::string& credentials,
                              std::string_view caption) override;
    std::string VersionText() const override;
    bool PromptForDialUp(std::string& user, std::string& password);
    void ParseQuotePage(CUpdateClient& client, const std::vector<std::string>& lines) override;
    // scraper port
    void UpdateSymbolViews(CStockInfo& stock, std::uint32_t lHint) override;
    void UpdateTickerItem(CStockInfo& stock, bool bNewQuote) override;
    void AppendIntradayHistory(CStockInfo& stock) override;
    void SetModifiedFlag() override;

    class SchedulerPorts;
    friend class SchedulerPorts;

    void CreateBars();
    void CreateClient();
    void LoadSettings();
    void UpdateServerCombo();
    void OnSelChangeCategoryCombo();
    void OnSelChangeServerCombo();
    void OnPopupShown(QMenu* menu, unsigned firstId);
    void OnMenuBarPopup(bool shown);
    void UpdateTitle();
    void AfterDocumentChanged();
    bool SaveDocument(bool bAskPath);
    void OnDestroy();
    void HideToTray();
    void LoadBarState();
    void SaveBarState();

    CMainFrameServices m_services;
    ISettingsStore& m_store;
    CSettings m_settings;
    CQuoteServerList m_servers;
    std::unique_ptr<CSecretSettings> m_secrets;
    ServerParamsFile m_serverParams;
    SystemParams m_systemParams;
    std::string m_strVersionCode = "02218000";
    CDocumentFileSaver m_saver;
    std::unique_ptr<CQuotewellDoc> m_doc;
    std::unique_ptr<CUpdateScheduler> m_updates;
    std::unique_ptr<IDialUp> m_nullDialUp;
    std::unique_ptr<CNetworkSession> m_session;
    std::unique_ptr<SchedulerPorts> m_ports;
    CAlertState m_alerts;
    COneSecondScheduler m_tick;
    CRecentFileList m_recent;
    AlertEffects m_effects;
    std::unique_ptr<CAlertSound> m_sound;

    CCommandRouter* m_router = nullptr;
    QToolBar* m_standardBar = nullptr;
    QToolBar* m_symbolBar = nullptr;
    QToolBar* m_networkBar = nullptr;
    QComboBox* m_categoryCombo = nullptr;
    QComboBox* m_serverCombo = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_countdown = nullptr;
    const void* m_countdownKey = nullptr;
    QSplitter* m_splitter = nullptr;
    CBaseReportView* m_view = nullptr;
    QTimer* m_timer = nullptr;
    std::unique_ptr<CTrayNotifyIcon> m_tray;
    QMenu* m_trayMenu = nullptr;
    bool m_bTrayAvailable = false;
    bool m_bCreated = false;
    bool m_bDestroyed = false;
    bool m_bFillingCombo = false;
    int m_nModalDepth = 0;
    bool m_bCloseAfterModal = false;
};

}  // namespace tickora
