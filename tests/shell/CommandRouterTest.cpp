// The command tables and their routing: every accelerator typed as keys reaches its command,
// no two actions share a shortcut, menus and bars name only known commands and show the keys
// the accelerator table really has, and a command goes to the first target on the route.
#include "shell/CommandRouter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

using namespace tickora;

namespace {

// A target that claims a given set of commands (all, when the set is empty) and records them.
class Target : public ICmdTarget {
public:
    explicit Target(std::set<unsigned> ids = {}) : m_ids(std::move(ids)) {}
    bool OnCommand(unsigned id) override
    {
        if (!Claims(id))
            return false;
        ran.push_back(id);
        return true;
    }
    bool OnUpdateCommand(CCmdUI& ui) override
    {
        if (!Claims(ui.id))
            return false;
        ui.Enable(enabled);
        return true;
    }
    bool Claims(unsigned id) const { return m_ids.empty() || m_ids.count(id); }

    std::vector<unsigned> ran;
    bool enabled = true;

private:
    std::set<unsigned> m_ids;
};

// The focused list pane is the active view, as in the program.
class PaneView : public QTreeView, public Target {
public:
    using Target::Target;
};

struct Window {
    Window()
    {
        win.resize(600, 400);
        router = new CCommandRouter(&win);
        router->FillMenuBar(win.menuBar());
        pane = new PaneView;
        win.setCentralWidget(pane);
        router->SetActivePane([this] { return static_cast<ICmdTarget*>(pane); });
        win.show();
        win.activateWindow();
        QApplication::setActiveWindow(&win);
        pane->setFocus();
        QApplication::processEvents();
        router->UpdateAll();
    }
    QMainWindow win;
    CCommandRouter* router;
    PaneView* pane;
};

std::string Name(unsigned id)
{
    const CommandDef* c = FindCommand(id);
    return c ? c->name : std::to_string(id);
}

}  // namespace

TEST(CommandTableTest, EveryPlaceNamesAKnownCommand)
{
    for (const auto& m : MainMenu()) {
        if (m.kind == MenuKind::Item) {
            EXPECT_NE(FindCommand(m.id), nullptr) << m.text;
        }
    }
    for (const auto& a : Accelerators())
        EXPECT_NE(FindCommand(a.id), nullptr) << a.keys;
    for (auto bar : {StandardToolBar(), SymbolToolBar(), NetworkToolBar()}) {
        for (const auto& s : bar) {
            if (s.id == 0 || s.comboWidth != 0)
                continue;
            ASSERT_NE(FindCommand(s.id), nullptr) << s.id;
            EXPECT_NE(FindCommand(s.id)->icon, nullptr) << Name(s.id) << " has no button image";
        }
    }
    std::set<unsigned> seen;
    for (const auto& c : Commands())
        EXPECT_TRUE(seen.insert(c.id).second) << "twice in the table: " << c.name;
}

TEST(CommandTableTest, MenuShortcutTextsMatchTheAcceleratorTable)
{
    // A menu that shows a key the accelerators do not have, or for another command, lies.
    std::multimap<unsigned, QKeySequence> accel;
    for (const auto& a : Accelerators())
        accel.emplace(a.id, QKeySequence(QString::fromLatin1(a.keys)));
    int shown = 0;
    for (const auto& m : MainMenu()) {
        if (m.kind != MenuKind::Item)
            continue;
        const QString text = QString::fromLatin1(m.text);
        const int tab = text.indexOf('\t');
        if (tab < 0)
            continue;
        ++shown;
        const QKeySequence wanted(text.mid(tab + 1));
        ASSERT_FALSE(wanted.isEmpty()) << m.text;
        bool found = false;
        for (auto [it, end] = accel.equal_range(m.id); it != end; ++it)
            found = found || it->second == wanted;
        EXPECT_TRUE(found) << m.text << " shows a key its command does not have";
    }
    EXPECT_EQ(shown, 23);
}

// The accelerator table as the program must have it: keys as typed, the command by its number.
struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    unsigned id;
    const char* what;
};
const KeyCase kKeyTable[] = {
    {Qt::Key_N, Qt::ControlModifier, 57600, "Ctrl+N: New"},
    {Qt::Key_O, Qt::ControlModifier, 57601, "Ctrl+O: Open"},
    {Qt::Key_S, Qt::ControlModifier, 57603, "Ctrl+S: Save"},
    {Qt::Key_P, Qt::ControlModifier, 57607, "Ctrl+P: Print"},
    {Qt::Key_X, Qt::ControlModifier, 57635, "Ctrl+X: Cut"},
    {Qt::Key_Delete, Qt::ShiftModifier, 57635, "Shift+Delete: Cut"},
    {Qt::Key_C, Qt::ControlModifier, 57634, "Ctrl+C: Copy"},
    {Qt::Key_Insert, Qt::ControlModifier, 57634, "Ctrl+Insert: Copy"},
    {Qt::Key_V, Qt::ControlModifier, 57637, "Ctrl+V: Paste"},
    {Qt::Key_Insert, Qt::ShiftModifier, 57637, "Shift+Insert: Paste"},
    {Qt::Key_Z, Qt::ControlModifier, 57643, "Ctrl+Z: Undo"},
    {Qt::Key_Backspace, Qt::AltModifier, 57643, "Alt+Backspace: Undo"},
    {Qt::Key_A, Qt::ControlModifier, 32815, "Ctrl+A: Select All"},
    {Qt::Key_F, Qt::ControlModifier, 57636, "Ctrl+F: Find"},
    {Qt::Key_G, Qt::ControlModifier, 57645, "Ctrl+G: Find Next"},
    {Qt::Key_L, Qt::AltModifier, 32839, "Alt+L: Lookup"},
    {Qt::Key_Insert, Qt::AltModifier, 32780, "Alt+Insert: New Symbol"},
    {Qt::Key_Delete, Qt::AltModifier, 32779, "Alt+Delete: Delete Symbol"},
    {Qt::Key_F2, Qt::NoModifier, 32826, "F2: Rename"},
    {Qt::Key_U, Qt::AltModifier, 32781, "Alt+U: Update Selected"},
    {Qt::Key_U, Qt::ControlModifier, 32778, "Ctrl+U: Update All"},
    {Qt::Key_F5, Qt::NoModifier, 32778, "F5: Update All"},
    {Qt::Key_A, Qt::AltModifier, 32788, "Alt+A: Clear Alert"},
    {Qt::Key_C, Qt::AltModifier, 32789, "Alt+C: Clear All Alerts"},
    {Qt::Key_W, Qt::AltModifier, 32868, "Alt+W: News"},
    {Qt::Key_Return, Qt::AltModifier, 32787, "Alt+Enter (main key): Symbol Properties"},
    {Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, 32787,
     "Alt+Enter (keypad): Symbol Properties"},
    {Qt::Key_P, Qt::AltModifier, 32790, "Alt+P: View Properties"},
    {Qt::Key_T, Qt::ControlModifier, 32901, "Ctrl+T: Securities"},
    {Qt::Key_T, Qt::AltModifier, 32881, "Alt+T: Transactions"},
    {Qt::Key_F6, Qt::NoModifier, 57680, "F6: Next Pane"},
    {Qt::Key_F6, Qt::ShiftModifier, 57681, "Shift+F6: Previous Pane"},
    // Not in the table of keys, but the Help menu shows it: F1 opens the help topics.
    {Qt::Key_F1, Qt::NoModifier, 57667, "F1: Help Topics"},
};

TEST(CommandRouterTest, EveryAcceleratorReachesItsCommand)
{
    Window w;
    ASSERT_EQ(QApplication::focusWidget(), w.pane);
    std::set<int> wanted;
    for (const KeyCase& k : kKeyTable) {
        w.pane->ran.clear();
        QKeyEvent press(QEvent::KeyPress, k.key, k.mods);
        QApplication::sendEvent(w.pane, &press);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.mods);
        QApplication::sendEvent(w.pane, &release);
        ASSERT_EQ(w.pane->ran.size(), 1u) << k.what << " ran nothing";
        EXPECT_EQ(w.pane->ran[0], k.id) << k.what << " ran " << Name(w.pane->ran[0]);
        wanted.insert(QKeyCombination(k.mods & ~Qt::KeypadModifier, k.key).toCombined());
    }

    // And no key beyond the table is bound to a command.
    for (QAction* a : w.win.findChildren<QAction*>())
        for (const QKeySequence& seq : a->shortcuts())
            EXPECT_TRUE(wanted.count(seq[0].toCombined()))
                << seq.toString().toStdString() << " on "
                << Name(a->property("tickoraCommand").toUInt());
}

TEST(CommandRouterTest, NoTwoActionsShareAShortcut)
{
    Window w;
    std::map<QKeySequence, QString> owner;
    int count = 0;
    for (QAction* a : w.win.findChildren<QAction*>()) {
        for (const QKeySequence& k : a->shortcuts()) {
            ++count;
            auto [it, fresh] = owner.emplace(k, a->text());
            EXPECT_TRUE(fresh) << k.toString().toStdString() << " on " << a->text().toStdString()
                               << " and " << it->second.toStdString();
        }
    }
    EXPECT_EQ(count, static_cast<int>(Accelerators().size()));
}

TEST(CommandRouterTest, RouteOrderAndDisabledCommands)
{
    QMainWindow win;
    CCommandRouter router(&win);
    Target pane({ID_EDIT_COPY, ID_FILE_PRINT});
    Target frame({ID_EDIT_COPY, ID_NETWORK_STOP});
    Target app({ID_APP_ABOUT, ID_NETWORK_STOP});
    ICmdTarget* active = &pane;
    router.SetActivePane([&] { return active; });
    router.AddTarget(&frame);
    router.AddTarget(&app);

    struct Case {
        unsigned id;
        Target* runs;  // null: nobody, the command is disabled
        const char* why;
    } cases[] = {
        {ID_EDIT_COPY, &pane, "the active pane wins over the frame"},
        {ID_FILE_PRINT, &pane, "handled by the pane only"},
        {ID_NETWORK_STOP, &frame, "the frame comes before the application"},
        {ID_APP_ABOUT, &app, "the application is last"},
        {ID_EDIT_UNDO, nullptr, "no handler anywhere"},
    };
    for (const auto& c : cases) {
        for (Target* t : {&pane, &frame, &app})
            t->ran.clear();
        EXPECT_EQ(router.Query(c.id).enabled, c.runs != nullptr) << c.why;
        EXPECT_EQ(router.Execute(c.id), c.runs != nullptr) << c.why;
        for (Target* t : {&pane, &frame, &app})
            EXPECT_EQ(t->ran.size(), t == c.runs ? 1u : 0u) << c.why;
    }

    // Without an active pane the frame handles Copy; a target that claims a command but
    // disables it stops the route there.
    active = nullptr;
    frame.ran.clear();
    EXPECT_TRUE(router.Execute(ID_EDIT_COPY));
    EXPECT_EQ(frame.ran, std::vector<unsigned>{ID_EDIT_COPY});
    active = &pane;
    pane.enabled = false;
    frame.ran.clear();
    EXPECT_FALSE(router.Execute(ID_EDIT_COPY));
    EXPECT_TRUE(frame.ran.empty());

    // The action shows the state the route gives it.
    router.UpdateAll();
    EXPECT_FALSE(router.Action(ID_EDIT_COPY)->isEnabled());
    EXPECT_TRUE(router.Action(ID_APP_ABOUT)->isEnabled());
    EXPECT_FALSE(router.Action(ID_EDIT_UNDO)->isEnabled());
}

TEST(CommandRouterTest, MenusAndBarsShareOneActionPerCommand)
{
    QMainWindow win;
    CCommandRouter router(&win);
    router.FillMenuBar(win.menuBar());
    auto* bar = win.addToolBar("Network");
    int combos = 0;
    router.FillToolBar(bar, NetworkToolBar(), [&](unsigned, int) {
        ++combos;
        return new QWidget;
    });
    EXPECT_EQ(combos, 1);
    QAction* update = router.Action(ID_SYMBOL_UPDATEALL);
    EXPECT_TRUE(bar->actions().contains(update));
    EXPECT_EQ(update->text(), "Update All\tCtrl+U");
    EXPECT_EQ(update->statusTip(), "Update all stock prices");

    // The Sort and Category popups are found by their first command (for their dynamic items).
    ASSERT_NE(router.PopupStartingWith(ID_SORT_ASCENDING), nullptr);
    EXPECT_EQ(router.PopupStartingWith(ID_SORT_ASCENDING)->title(), "&Sort");
    ASSERT_NE(router.PopupStartingWith(ID_CATEGORY_NEW), nullptr);

    // Tray menu: its own texts, the first item the default, routed like the rest.
    std::unique_ptr<QMenu> tray(router.BuildTrayMenu(nullptr));
    tray.release();  // owned by the router
    Target app({ID_SYMBOL_UPDATEALL});
    router.AddTarget(&app);
    QMenu* trayMenu = router.BuildTrayMenu(&win);
    ASSERT_EQ(trayMenu->actions().size(), 4);
    EXPECT_EQ(trayMenu->defaultAction()->text(), "&Update All Symbols");
    trayMenu->defaultAction()->trigger();
    EXPECT_EQ(app.ran, std::vector<unsigned>{ID_SYMBOL_UPDATEALL});
}
