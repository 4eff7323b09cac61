// The main frame's alert actions, its tray icon and showing or hiding the main window.
#include "shell/MainFrame.h"

#include "platform/Codec.h"
#include "res/Resources.h"
#include "shell/CommandRouter.h"
#include "shell/TrayNotifyIcon.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>

namespace tickora {

namespace {
constexpr int kTrayNormal = 0;
constexpr int kTrayAlert = 1;

QIcon TrayImage(int key)
{
    return res::LoadIcon(key == kTrayAlert ? QStringLiteral("tray-alert") : QStringLiteral("tray"));
}
}  // namespace

void CMainFrame::NotifyAlert(bool bRaised)
{
    const CAlertState::Change c = m_alerts.Notify(bRaised, TickSettings().alerts);
    if (c.fire)
        FireAlert();
    if (c.stopFlashing)
        FlashTrayIcon(false);
}

void CMainFrame::FireAlert()
{
    switch (m_settings.m_nAlertType) {
    case ALERT_FLASH:
        if (m_effects.flashWindow)
            m_effects.flashWindow();
        FlashTrayIcon(true);
        break;
    case ALERT_TOTOP:
        if (!isVisible())
            ShowMainWindow(true);
        else if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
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

void CMainFrame::ClearAlert(CStockInfo* pSymbol)
{
    if (!pSymbol || !pSymbol->m_bAlert)
        return;
    pSymbol->m_bAlert = false;
    NotifyAlert(false);
    UpdateTickerItem(pSymbol);
    m_doc->UpdateAllViews(nullptr, HINT_SYMBOL_STATE, pSymbol);
}

void CMainFrame::ShowTrayIcon(bool bShow)
{
    if (bShow && !(m_tray && m_tray->IsShown())) {
        if (!m_tray) {
            m_tray = std::make_unique<CTrayNotifyIcon>();
            m_trayMenu = m_router->BuildTrayMenu(this);
            m_tray->onRestore = [this] { ShowMainWindow(true); };
            m_tray->onCommand = [this](unsigned id) { m_router->Execute(id); };
        }
        m_tray->Create(QString::fromLatin1("Tickora"), TrayImage(kTrayNormal), m_trayMenu);
    } else if (!bShow && m_tray && m_tray->IsShown()) {
        m_tray->Remove();
    }
}

void CMainFrame::FlashTrayIcon(bool bAlert)
{
    if (!m_tray || !m_tray->IsShown())
        return;
    const int key = bAlert && m_tray->IconKey() == kTrayNormal ? kTrayAlert : kTrayNormal;
    m_tray->SetIcon(TrayImage(key));
    m_tray->SetIconKey(key);
}

void CMainFrame::ShowMainWindow(bool bShow)
{
    const bool visible = isVisible();
    if (visible && !bShow) {
        if (!isMinimized())
            showMinimized();
        hide();
    } else if (bShow) {
        if (!visible || isMinimized()) {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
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
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_bTrayAvailable &&
        m_tray && m_tray->IsShown()) {
        QTimer::singleShot(0, this, [this] {
            if (isMinimized() && isVisible())
                ShowMainWindow(false);
        });
    }
}

}  // namespace tickora
