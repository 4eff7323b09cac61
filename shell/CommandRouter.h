// The command tables turned into Qt: one QAction per command (menu item, shortcuts, button and
// status prompt share it), the menu bar, the tool bars and the tray menu; and the route that
// offers a command to the active pane, then the main frame, then the application. Before a menu
// drops down, at idle time and again just before a command runs, the same route decides whether
// the command is enabled, checked or renamed.
#pragma once

#include "platform/CmdTarget.h"
#include "shell/CommandTable.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace tickora {

class CCommandRouter : public QObject {
    Q_OBJECT
public:
    // The actions are added to window, so their shortcuts work wherever its focus is.
    explicit CCommandRouter(QWidget* window);
    ~CCommandRouter() override;

    // The route: the active pane (asked each time), then the fixed targets in order.
    void SetActivePane(std::function<ICmdTarget*()> activePane);
    void AddTarget(ICmdTarget* target);
    // Also drops the target's idle handlers.
    void RemoveTarget(ICmdTarget* target);
    // State that follows the route's answers but belongs to no action (a tool bar's combo
    // box), kept up to date with every full update: at idle and after every command.
    void AddIdleHandler(ICmdTarget* owner, std::function<void()> handler);

    // The action of a table command; null for an id the table does not hold.
    QAction* Action(unsigned id) const;
    // An action for an id of a dynamic menu range (sort columns, categories), made on first
    // use and routed like the others.
    QAction* RangeAction(unsigned id);

    // Runs the command along the route when it is enabled; false when nobody ran it.
    bool Execute(unsigned id);
    // The update state the route gives the command (disabled when nobody claims it).
    CCmdUI Query(unsigned id) const;

    void UpdateAction(QAction* action) const;
    void UpdateAll() const;
    void UpdateMenu(QMenu* menu) const;

    // Builds the main menu; popupShown is called with each popup and its first command id
    // right before it drops down, after its items were updated (for rebuilding dynamic items).
    void FillMenuBar(QMenuBar* bar);
    // Fills a tool bar from its slots; makeCombo gives the widget for a combo slot.
    void FillToolBar(QToolBar* bar, std::span<const ToolBarSlot> items,
                     const std::function<QWidget*(unsigned id, int width)>& makeCombo);
    // The tray icon's menu; its items are routed like the main menu's.
    QMenu* BuildTrayMenu(QWidget* parent);

    // The popup whose first item is the command (the Sort and Category popups).
    QMenu* PopupStartingWith(unsigned id) const;

signals:
    void popupAboutToShow(QMenu* menu, unsigned firstId);
    void menuBarPopupShown(bool shown);

private:
    QAction* MakeAction(unsigned id);
    void ApplyState(QAction* action, const CCmdUI& ui) const;
    void OnIdle();

    QPointer<QWidget> m_window;
    std::function<ICmdTarget*()> m_activePane;
    std::vector<ICmdTarget*> m_targets;
    std::vector<std::pair<ICmdTarget*, std::function<void()>>> m_idleHandlers;
    std::map<unsigned, QAction*> m_actions;
    std::vector<QMenu*> m_popups;
    std::vector<QMenu*> m_trayMenus;
    qint64 m_lastIdleUpdate = 0;
};

}  // namespace tickora
