/*
 * Wraps one system tray icon that lives from a successful Create until Remove or destruction, with
 * m_bAdded telling the two states apart. Mouse activations pass through OnLeftClick and
 * OnDoubleClick, which call the owner's onRestore and onCommand callbacks when these are set.
 */
#include "shell/TrayNotifyIcon.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace tickora {

namespace {
// Shared by all instances: 0 forces "no", a positive value forces "yes", a negative one leaves the
// answer to Qt.
int g_availableOverride = -1;
}

CTrayNotifyIcon::CTrayNotifyIcon() = default;

CTrayNotifyIcon::~CTrayNotifyIcon()
{
    Remove();
}

bool CTrayNotifyIcon::IsAvailable()
{
    if (g_availableOverride >= 0)
        return g_availableOverride != 0;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void CTrayNotifyIcon::SetAvailableForTesting(int available)
{
    g_availableOverride = available;
}

bool CTrayNotifyIcon::Create(const QString& tooltip, const QIcon& icon, QMenu* menu)
{
    // A second call keeps the first tooltip, image and menu; call Remove before creating the icon
    // with others.
    if (m_bAdded)
        return true;
    if (!IsAvailable())
        return false;
    m_tip = tooltip.left(kMaxTipLength);
    // The menu is not owned here; the QPointer turns null if it is destroyed, which OnDoubleClick
    // checks.
    m_menu = menu;
    m_icon = std::make_unique<QSystemTrayIcon>(icon);
    m_icon->setToolTip(m_tip);
    if (menu)
        m_icon->setContextMenu(menu);
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) {
                if (r == QSystemTrayIcon::Trigger)
                    OnLeftClick();
                else if (r == QSystemTrayIcon::DoubleClick)
                    OnDoubleClick();
            });
    m_icon->show();
    m_nIconKey = 0;
    m_bAdded = true;
    return true;
}

void CTrayNotifyIcon::Remove()
{
    if (!m_bAdded)
        return;
    if (m_icon)
        m_icon->hide();
    m_icon.reset();
    m_bAdded = false;
}

bool CTrayNotifyIcon::SetIcon(const QIcon& icon)
{
    if (!m_bAdded)
        return false;
    if (m_icon)
        m_icon->setIcon(icon);
    return true;
}

void CTrayNotifyIcon::OnLeftClick()
{
    if (onRestore)
        onRestore();
}

void CTrayNotifyIcon::OnDoubleClick()
{
    // A double click brings the window back too, whether or not its first release did.
    if (onRestore)
        onRestore();
    if (!m_menu || m_menu->actions().isEmpty())
        return;
    const QAction* first = m_menu->actions().first();
    // A missing property converts to 0, which counts as no command.
    const unsigned id = first->property("tickoraCommand").toUInt();
    if (id && onCommand)
        onCommand(id);
}

}  // namespace tickora
