// The program's icon in the desktop's notification area: its tooltip, its menu (right click),
// a left click that brings the main window back and a double click that runs the menu's first
// command. Alerts switch it between its normal and its alert image.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace tickora {

class CTrayNotifyIcon : public QObject {
    Q_OBJECT
public:
    // The longest tooltip the icon carries; a longer text is cut.
    static constexpr int kMaxTipLength = 63;

    CTrayNotifyIcon();
    ~CTrayNotifyIcon() override;

    // Shows the icon with its tooltip and menu (whose first item is the default); false when
    // the desktop has no notification area.
    bool Create(const QString& tooltip, const QIcon& icon, QMenu* menu);
    void Remove();
    bool IsShown() const { return m_bAdded; }

    bool SetIcon(const QIcon& icon);
    // The current icon's key (0 normal, 1 alert) while shown; -1 when not shown.
    int IconKey() const { return m_bAdded ? m_nIconKey : -1; }
    void SetIconKey(int key) { m_nIconKey = key; }
    QString ToolTip() const { return m_tip; }

    // What the mouse did; also the seam tests drive without a notification area.
    void OnLeftClick();
    void OnDoubleClick();

    std::function<void()> onRestore;          // left click
    std::function<void(unsigned)> onCommand;  // double click: the menu's first command

    // The desktop offers a notification area (tests may pretend either way).
    static bool IsAvailable();
    static void SetAvailableForTesting(int available);  // -1 asks the desktop

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
    QPointer<QMenu> m_menu;
    QString m_tip;
    bool m_bAdded = false;
    int m_nIconKey = 0;
};

}  // namespace tickora
