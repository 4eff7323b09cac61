// The main window's price alerts: the count of symbols in alert, the alert action ("alert_type":
// flash window and tray icon, bring the window up, beep, play a wave file), clearing one alert,
// the tray icon that blinks with them, and the Clear Alert and Clear All Alerts commands as a
// command target of their own.
#pragma once

#include "model/DocumentPorts.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "platform/CmdTarget.h"
#include "shell/AlertState.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QWidget;

namespace tickora {

class CAlertSound;
class CCommandRouter;
class CTrayNotifyIcon;

class CFrameAlerts final : public ICmdTarget {
public:
    // How the alert actions reach the desktop; tests count them.
    struct Effects {
        std::function<void()> flashWindow;
        std::function<void()> beep;
        std::function<void(const QString&)> playSound;
    };

    CFrameAlerts(QWidget& window, CAlertState& alerts, const CSettings& settings,
                 CQuotewellDoc& doc, ITickerPort& ticker);
    ~CFrameAlerts() override;

    void SetEffects(Effects effects) { m_effects = std::move(effects); }
    // The tray menu's items go through the router.
    void SetRouter(CCommandRouter* pRouter) { m_pRouter = pRouter; }
    // The frame's show or hide into the tray (the bring-to-top action and the tray click).
    std::function<void(bool show)> showMainWindow;
    // The symbols selected in the symbol list (Clear Alert); empty while there is no list.
    std::function<std::vector<CStockInfo*>()> selectedSymbols;

    CAlertState& State() { return m_alerts; }
    AlertSettings Settings() const;

    void NotifyAlert(bool bRaised);
    void FireAlert();
    void ClearAlert(CStockInfo* pSymbol);
    // Forgets every counted alert (the document's records were replaced).
    void Reset();
    // Keeps the count in step with the symbols: a deleted symbol or a rebuilt document lowers it.
    void OnDocumentUpdate(std::uint32_t lHint, const HintPayload& payload);

    void ShowTrayIcon(bool bShow);
    void FlashTrayIcon(bool bAlert);
    CTrayNotifyIcon* Tray() const { return m_tray.get(); }
    void RemoveTrayIcon();

    // Clear Alert: the selected symbols in alert. Clear All Alerts: every symbol of the
    // document.
    void OnSymbolClearAlert();
    void OnSymbolClearAllAlerts();
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

private:
    std::vector<CStockInfo*> SelectedInAlert() const;

    QWidget& m_window;
    CAlertState& m_alerts;
    const CSettings& m_settings;
    CQuotewellDoc& m_doc;
    ITickerPort& m_ticker;
    CCommandRouter* m_pRouter = nullptr;
    Effects m_effects;
    std::unique_ptr<CAlertSound> m_sound;
    std::unique_ptr<CTrayNotifyIcon> m_tray;
    QMenu* m_trayMenu = nullptr;
};

}  // namespace tickora
