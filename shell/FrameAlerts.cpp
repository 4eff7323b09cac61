/*
 * Turns changes in the number of symbols in alert into something the user notices: a flashing
 * window and tray icon, a raised window, a beep or a sound. Raised and cleared alerts pass through
 * NotifyAlert, where the shared alert state decides whether to act and FireAlert performs the
 * configured action. Each symbol's m_bAlert flag and the count in that state have to move
 * together, so code that clears a flag also notifies once. The tray icon is made on first use and
 * needs the router set beforehand.
 */
#include "shell/FrameAlerts.h"

#include "platform/AlertSound.h"
#include "platform/Codec.h"
#include "res/CommandIds.h"
#include "res/Resources.h"
#include "shell/CommandRouter.h"
#include "shell/TrayNotifyIcon.h"

#include <QApplication>
#include <QMenu>
#include <QWidget>

namespace tickora {

namespace {
constexpr int kTrayNormal = 0;
constexpr int kTrayAlert = 1;

QIcon TrayImage(int key)
{
    return res::LoadIcon(key == kTrayAlert ? QStringLiteral("tray-alert") : QStringLiteral("tray"));
}
}  // namespace

CFrameAlerts::CFrameAlerts(QWidget& window, CAlertState& alerts, const CSettings& settings,
                           CQuotewellDoc& doc, ITickerPort& ticker)
    : m_window(window),
      m_alerts(alerts),
      m_settings(settings),
      m_doc(doc),
      m_ticker(ticker),
      m_sound(std::make_unique<CAlertSound>())
{
    // A duration of 0 keeps the window alert going until the window becomes active.
    m_effects.flashWindow = [this] { QApplication::alert(&m_window, 0); };
    m_effects.beep = [] { QApplication::beep(); };
    m_effects.playSound = [this](const QString& file) { m_sound->Play(file); };
    // A sound that cannot be played beeps as the beep alert does.
    m_sound->beep = [this] {
        if (m_effects.beep)
            m_effects.beep();
    };
}

CFrameAlerts::~CFrameAlerts() = default;

AlertSettings CFrameAlerts::Settings() const
{
    return {m_settings.m_nAlertType, m_settings.m_nAlertFrequency, m_settings.m_nAlertFrequencySec};
}

void CFrameAlerts::NotifyAlert(bool bRaised)
{
    // Clearing goes through the same call as raising, and both answers are acted on. Firing comes
    // first, so if both are set the tray icon still ends on its normal image.
    const CAlertState::Change c = m_alerts.Notify(bRaised, Settings());
    if (c.fire)
        FireAlert();
    if (c.stopFlashing)
        FlashTrayIcon(false);
}

void CFrameAlerts::FireAlert()
{
    switch (m_settings.m_nAlertType) {
    case ALERT_FLASH:
        // The effects are replaceable functions and may be empty; calling an empty std::function
        // throws, hence the test before each use.
        if (m_effects.flashWindow)
            m_effects.flashWindow();
        FlashTrayIcon(true);
        break;
    case ALERT_TOTOP:
        if (!m_window.isVisible()) {
            if (showMainWindow)
                showMainWindow(true);
        } else if (m_window.isMinimized()) {
            // Drops only the minimized bit, so a window that was maximized before comes back
            // maximized.
            m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
        }
        m_window.raise();
        m_window.activateWindow();
        break;
    case ALERT_BEEP:
        if (m_effects.beep)
            m_effects.beep();
        break;
    case ALERT_WAVE:
        if (!m_settings.m_strAlertWavFile.empty() && m_effects.playSound)
            m_effects.playSound(FromAnsi(m_settings.m_strAlertWavFile));
        break;
    default:
        break;
    }
}

void CFrameAlerts::ClearAlert(CStockInfo* pSymbol)
{
    // The flag test keeps the count right: clearing the same symbol twice notifies once. The flag
    // is dropped before the ticker and views are told, so they redraw from the new state.
    if (!pSymbol || !pSymbol->m_bAlert)
        return;
    pSymbol->m_bAlert = false;
    NotifyAlert(false);
    m_ticker.UpdateTickerItem(pSymbol, false);
    m_doc.UpdateAllViews(nullptr, HINT_SYMBOL_STATE, pSymbol);
}

void CFrameAlerts::Reset()
{
    // The records are new: nothing of the old document can still be in alert.
    if (m_alerts.Reset(Settings()))
        FlashTrayIcon(false);
}

void CFrameAlerts::OnDocumentUpdate(std::uint32_t lHint, const HintPayload& payload)
{
    CStockInfo* s = HintSymbol(payload);
    if ((lHint & HINT_SYMBOL_DELETED) && s && s->m_bAlert) {
        // A deleted symbol cannot be cleared any more: it stops counting now, or the alert
        // would repeat for ever.
        s->m_bAlert = false;
        NotifyAlert(false);
    }
    // A rebuild without a symbol payload may have removed symbols in alert without naming them, so
    // the count is compared with the flags still set. With a count of 3 and one flagged symbol,
    // NotifyAlert(false) runs twice. The loop relies on each call lowering the count.
    if (std::holds_alternative<std::monostate>(payload) &&
        (lHint == HINT_FULL_REBUILD || (lHint & HINT_REBUILD_MODIFIED))) {
        // The count never exceeds the symbols that really are in alert.
        int inAlert = 0;
        for (const CStockInfo* p : m_doc.GetSymbols())
            inAlert += p->m_bAlert ? 1 : 0;
        while (m_alerts.Count() > inAlert)
            NotifyAlert(false);
    }
}

// ---- tray icon ------------------------------------------------------------------------------

void CFrameAlerts::ShowTrayIcon(bool bShow)
{
    if (bShow && !(m_tray && m_tray->IsShown())) {
        // The icon object, its menu and its callbacks are built once and kept. Hiding only removes
        // the icon, and showing it again reuses them.
        if (!m_tray) {
            m_tray = std::make_unique<CTrayNotifyIcon>();
            m_trayMenu = m_pRouter->BuildTrayMenu(&m_window);
            m_tray->onRestore = [this] {
                if (showMainWindow)
                    showMainWindow(true);
            };
            m_tray->onCommand = [this](unsigned id) { m_pRouter->Execute(id); };
        }
        m_tray->Create(QString::fromLatin1("Tickora"), TrayImage(kTrayNormal), m_trayMenu);
    } else if (!bShow && m_tray && m_tray->IsShown()) {
        m_tray->Remove();
    }
}

void CFrameAlerts::RemoveTrayIcon()
{
    if (m_tray)
        m_tray->Remove();
}

void CFrameAlerts::FlashTrayIcon(bool bAlert)
{
    if (!m_tray || !m_tray->IsShown())
        return;
    // An alert toggles the image, so repeated firing makes it flash: normal, alert, normal. With
    // bAlert false the result is the normal image whatever was showing. The key is stored along
    // with the image because the next toggle reads it.
    const int key = bAlert && m_tray->IconKey() == kTrayNormal ? kTrayAlert : kTrayNormal;
    m_tray->SetIcon(TrayImage(key));
    m_tray->SetIconKey(key);
}

// ---- commands -------------------------------------------------------------------------------

std::vector<CStockInfo*> CFrameAlerts::SelectedInAlert() const
{
    std::vector<CStockInfo*> out;
    if (selectedSymbols)
        for (CStockInfo* s : selectedSymbols())
            if (s && s->m_bAlert)
                out.push_back(s);
    return out;
}

void CFrameAlerts::OnSymbolClearAlert()
{
    // The selection is gathered into its own list before the first clear, so view updates made by
    // ClearAlert cannot disturb this loop.
    for (CStockInfo* s : SelectedInAlert())
        ClearAlert(s);
}

void CFrameAlerts::OnSymbolClearAllAlerts()
{
    // Every symbol of the document, not only the rows of the category on screen: the command
    // (also in the tray menu, with the window hidden) must end the alert action.
    const SymbolList symbols = m_doc.GetSymbols();
    for (CStockInfo* s : symbols)
        ClearAlert(s);
}

bool CFrameAlerts::OnCommand(unsigned id)
{
    switch (id) {
    case ID_SYMBOL_CLEARALERT:
        OnSymbolClearAlert();
        return true;
    case ID_SYMBOL_CLEARALLALERTS:
        OnSymbolClearAllAlerts();
        return true;
    default:
        return false;
    }
}

bool CFrameAlerts::OnUpdateCommand(CCmdUI& ui)
{
    switch (ui.id) {
    case ID_SYMBOL_CLEARALERT:
        ui.Enable(!SelectedInAlert().empty());
        return true;
    case ID_SYMBOL_CLEARALLALERTS:
        // Enabled from the count rather than from the selection, so it works with nothing
        // selected.
        ui.Enable(m_alerts.Count() != 0);
        return true;
    default:
        return false;
    }
}

}  // namespace tickora
