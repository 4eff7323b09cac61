/*
 * Makes one QAction for each table command and keeps it in step with the targets. Query asks the
 * active pane and then the targets in order, and the first to claim the command decides its state;
 * Execute checks that state and offers the command along the same route. UpdateAll copies the
 * answers into the actions, at idle and after a command. The menu bar and tool bars only place
 * actions the constructor has made. Targets are plain pointers, so a target must be removed before
 * it is destroyed.
 */
#include "shell/CommandRouter.h"

#include "platform/Codec.h"
#include "res/Resources.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDateTime>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

namespace tickora {

namespace {

// Ties an action to its command id, and a popup to the id of its first item. When it is not set it
// reads as 0, which means no command.
constexpr const char* kCommandProperty = "tickoraCommand";
// The idle update walks every action; at most ten times a second (and before every menu and
// command) is plenty and keeps an idle program idle.
constexpr qint64 kIdleUpdateMs = 100;

unsigned CommandOf(const QAction* a)
{
    return a ? a->property(kCommandProperty).toUInt() : 0u;
}

QString MenuText(const char* stored)
{
    return FromAnsi(stored);
}

}  // namespace

CCommandRouter::CCommandRouter(QWidget* window) : QObject(window), m_window(window)
{
    for (const auto& c : Commands())
        MakeAction(c.id);

    // Shortcuts come from the accelerator table only; a command may have several.
    std::map<unsigned, QList<QKeySequence>> keys;
    // Keys are gathered by command first because setShortcuts replaces the whole list: Ctrl+U and
    // F5 both belong to ID_SYMBOL_UPDATEALL and must be set together.
    for (const auto& a : Accelerators())
        keys[a.id].append(QKeySequence(QString::fromLatin1(a.keys)));
    for (auto& [id, list] : keys)
        if (QAction* act = Action(id))
            act->setShortcuts(list);

    // aboutToBlock is sent each time the event loop is about to wait, which serves as the idle
    // moment.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CCommandRouter::OnIdle);
}

CCommandRouter::~CCommandRouter()
{
    // Only tray menus built without a parent are listed here; others are deleted by their parent,
    // and the actions by the window.
    for (QMenu* m : m_trayMenus)
        delete m;
}

QAction* CCommandRouter::MakeAction(unsigned id)
{
    // The window owns the action. It starts disabled and stays so until an update finds a target
    // that enables it. An id outside the command table gets at most a status prompt, so its text
    // must come from the target or from whoever places it.
    auto* act = new QAction(m_window);
    act->setProperty(kCommandProperty, id);
    if (const CommandDef* def = FindCommand(id)) {
        act->setText(QString::fromLatin1(def->tip));
        act->setStatusTip(QString::fromLatin1(def->prompt));
        act->setToolTip(QString::fromLatin1(def->tip));
        if (def->icon)
            act->setIcon(res::LoadIcon(QString::fromLatin1(def->icon)));
    } else if (const char* prompt = RangePrompt(id)) {
        act->setStatusTip(QString::fromLatin1(prompt));
    }
    act->setEnabled(false);
    act->setShortcutContext(Qt::WindowShortcut);
    // Menu clicks, buttons and shortcuts all arrive here, so each passes the check in Execute.
    connect(act, &QAction::triggered, this, [this, id] { Execute(id); });
    if (m_window)
        m_window->addAction(act);
    m_actions[id] = act;
    return act;
}

void CCommandRouter::SetActivePane(std::function<ICmdTarget*()> activePane)
{
    m_activePane = std::move(activePane);
}

void CCommandRouter::AddTarget(ICmdTarget* target)
{
    m_targets.push_back(target);
}

void CCommandRouter::RemoveTarget(ICmdTarget* target)
{
    m_targets.erase(std::remove(m_targets.begin(), m_targets.end(), target), m_targets.end());
    // A handler may use its owner, so it must not outlive it.
    std::erase_if(m_idleHandlers, [target](const auto& h) { return h.first == target; });
}

void CCommandRouter::AddIdleHandler(ICmdTarget* owner, std::function<void()> handler)
{
    m_idleHandlers.emplace_back(owner, std::move(handler));
}

QAction* CCommandRouter::Action(unsigned id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QAction* CCommandRouter::RangeAction(unsigned id)
{
    // A menu rebuilt many times reuses the same action instead of adding another to the window.
    if (QAction* a = Action(id))
        return a;
    return MakeAction(id);
}

CCmdUI CCommandRouter::Query(unsigned id) const
{
    CCmdUI ui;
    ui.id = id;
    if (m_activePane)
        if (ICmdTarget* pane = m_activePane(); pane && pane->OnUpdateCommand(ui))
            return ui;
    for (ICmdTarget* t : m_targets) {
        // A fresh probe for each target, so nothing written by one that declines reaches the next
        // one's answer.
        CCmdUI probe;
        probe.id = id;
        if (t->OnUpdateCommand(probe))
            return probe;
    }
    return ui;  // unclaimed: disabled
}

bool CCommandRouter::Execute(unsigned id)
{
    // The state is asked again at the moment of the command, as a menu or button may show a
    // state that changed since the last update (the accelerators never look at the menu).
    const CCmdUI ui = Query(id);
    if (!ui.enabled)
        return false;
    bool done = false;
    // Enabling and running are separate answers: a target that enabled the command may still
    // return false here, and the offer then goes on.
    if (m_activePane)
        if (ICmdTarget* pane = m_activePane())
            done = pane->OnCommand(id);
    // The loop holds an iterator into m_targets, so OnCommand must not add or remove targets.
    for (auto it = m_targets.begin(); !done && it != m_targets.end(); ++it)
        done = (*it)->OnCommand(id);
    UpdateAll();
    return done;
}

void CCommandRouter::ApplyState(QAction* a, const CCmdUI& ui) const
{
    // Values are written only when they differ, so an update that finds no change sends no signals
    // to menus and tool bars.
    if (a->isEnabled() != ui.enabled)
        a->setEnabled(ui.enabled);
    // Checkable is turned on at the first check and stays on, so a later unchecked answer can
    // clear the mark. Qt flips the mark itself on a click; the update that ends Execute sets it
    // back to the target's answer.
    if (ui.checked && !a->isCheckable())
        a->setCheckable(true);
    if (a->isCheckable() && a->isChecked() != ui.checked)
        a->setChecked(ui.checked);
    if (ui.text) {
        const QString t = FromAnsi(*ui.text);
        if (a->text() != t)
            a->setText(t);
    }
    // Equal values mean disagreement here: visible but to be hidden, or invisible but to be shown.
    if (a->isVisible() == ui.hidden)
        a->setVisible(!ui.hidden);
}

void CCommandRouter::UpdateAction(QAction* a) const
{
    // Separators and submenu entries carry no id and are left alone.
    if (const unsigned id = CommandOf(a))
        ApplyState(a, Query(id));
}

void CCommandRouter::UpdateAll() const
{
    for (const auto& [id, a] : m_actions)
        ApplyState(a, Query(id));
    for (const auto& [owner, handler] : m_idleHandlers)
        handler();
}

void CCommandRouter::UpdateMenu(QMenu* menu) const
{
    for (QAction* a : menu->actions())
        UpdateAction(a);
}

void CCommandRouter::OnIdle()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // After an update at 1000 ms, a call at 1060 is dropped and one at 1100 runs.
    if (now - m_lastIdleUpdate < kIdleUpdateMs)
        return;
    m_lastIdleUpdate = now;
    UpdateAll();
}

void CCommandRouter::FillMenuBar(QMenuBar* bar)
{
    // The stack holds the open popups, innermost last, and firstIds runs parallel to it. At
    // "Graph" inside "Symbol" it is two deep; the End row brings it back to one, and the next item
    // lands in "Symbol" again.
    std::vector<QMenu*> stack;
    std::vector<unsigned> firstIds;
    for (const MenuDef& m : MainMenu()) {
        switch (m.kind) {
        case MenuKind::Popup: {
            QMenu* menu = stack.empty() ? bar->addMenu(MenuText(m.text))
                                        : stack.back()->addMenu(MenuText(m.text));
            stack.push_back(menu);
            firstIds.push_back(0);
            m_popups.push_back(menu);
            break;
        }
        case MenuKind::Item: {
            QAction* a = Action(m.id);
            if (!a)
                break;
            a->setText(MenuText(m.text));
            stack.back()->addAction(a);
            // Only direct items count: the View popup gets ID_VIEW_SPLITVERTICALLY, as the items
            // of its Category and Sort submenus go into their own entries.
            if (firstIds.back() == 0)
                firstIds.back() = m.id;
            // The table has one row for the recent files; the other three actions are placed right
            // behind it.
            if (m.id == ID_FILE_MRU_FILE1)
                for (unsigned i = 1; i < 4; ++i)
                    stack.back()->addAction(Action(ID_FILE_MRU_FILE1 + i));
            break;
        }
        case MenuKind::Separator:
            stack.back()->addSeparator();
            break;
        case MenuKind::End: {
            QMenu* menu = stack.back();
            const unsigned first = firstIds.back();
            menu->setProperty(kCommandProperty, first);
            // Read before the pop below: a depth of one means the popup hangs on the menu bar
            // itself.
            const bool topLevel = stack.size() == 1;
            connect(menu, &QMenu::aboutToShow, this, [this, menu, first, topLevel] {
                UpdateMenu(menu);
                emit popupAboutToShow(menu, first);
                if (topLevel)
                    emit menuBarPopupShown(true);
            });
            if (topLevel)
                connect(menu, &QMenu::aboutToHide, this, [this] { emit menuBarPopupShown(false); });

            stack.pop_back();
            firstIds.pop_back();
            break;
        }
        }
    }
}

QMenu* CCommandRouter::PopupStartingWith(unsigned id) const
{
    // For example, ID_SORT_ASCENDING finds the Sort popup.
    for (QMenu* m : m_popups)
        if (m->property(kCommandProperty).toUInt() == id)
            return m;
    return nullptr;
}

void CCommandRouter::FillToolBar(QToolBar* bar, std::span<const ToolBarSlot> items,
                                 const std::function<QWidget*(unsigned, int)>& makeCombo)
{
    for (const ToolBarSlot& s : items) {
        if (s.id == 0) {
            bar->addSeparator();
        } else if (s.comboWidth > 0) {
            // The width is tested before any action lookup, as a combo's id need not have an
            // action. Without makeCombo, or when it returns null, the slot is left out.
            if (QWidget* w = makeCombo ? makeCombo(s.id, s.comboWidth) : nullptr)
                bar->addWidget(w);
        } else if (QAction* a = Action(s.id)) {
            bar->addAction(a);
        }
    }
}

QMenu* CCommandRouter::BuildTrayMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    for (const TrayMenuDef& t : TrayMenu()) {
        if (t.id == 0) {
            menu->addSeparator();
            continue;
        }
        // Tray items are actions of their own because their wording differs from the main menu's.
        // They are not in m_actions, so UpdateAll passes them by and they are updated when the
        // menu opens.
        QAction* a = menu->addAction(MenuText(t.text));
        a->setProperty(kCommandProperty, t.id);
        const unsigned id = t.id;
        connect(a, &QAction::triggered, this, [this, id] { Execute(id); });
        // True only after the first command was added, which makes that one the default item.
        if (menu->actions().size() == 1)
            menu->setDefaultAction(a);
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    if (!parent)
        m_trayMenus.push_back(menu);
    return menu;
}

}  // namespace tickora
