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

void SendKeys(QWidget* to, const QKeySequence& seq)
{
    const QKeyCombination k = seq[0];
    QKeyEvent press(QEvent::KeyPress, k.key(), k.keyboardModifiers());
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, k.key(), k.keyboardModifiers());
    QApplication::sendEvent(to, &release);
}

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

TEST(CommandRouterTest, EveryAcceleratorReachesItsCommand)
{
    Window w;
    ASSERT_EQ(QApplication::focusWidget(), w.pane);
    for (const auto& a : Accelerators()) {
        w.pane->ran.clear();
        SendKeys(w.pane, QKeySequence(QString::fromLatin1(a.keys)));
        ASSERT_EQ(w.pane->ran.size(), 1u) << a.keys << " ran nothing";
        EXPECT_EQ(w.pane->ran[0], a.id) << a.keys << " ran " << Name(w.pane->ran[0]);
    }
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
