// The ticker bar on a desktop that docks without a window manager: its default and stored
// placement (a damaged value gives the default), auto-hide held by another bar, pacing from
// clamped settings, the link menu, the right-click menu, drawing a frame, and the commands
// that show, hide and feed it.
#include "ticker/TickerBar.h"
#include "quotes/NewsQuery.h"
#include "ticker/TickerCommands.h"

#include "FakeDesktopBars.h"
#include "model/Settings.h"
#include "res/CommandIds.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

using namespace tickora;

namespace {

// Flattens a menu into its labels with "-" for a separator, so that one comparison covers order
// and grouping. Labels keep their ampersands: "Ne&ws" has a mnemonic, while "&&" stands for a
// literal ampersand.
QStringList MenuTexts(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Looks an action up by the command id in its data. Separators are skipped because they carry no
// id and would read as 0. Gives null when nothing matches, so a test that dereferences the result
// also relies on the item being there.
QAction* FindAction(QMenu* menu, unsigned id)
{
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->data().toUInt() == id)
            return a;
    return nullptr;
}

// Wires the context to members of the fixture, which outlive a bar held in a test body. A bar can
// therefore still write to the store and call the desktop while it is being destroyed. Tests set
// up the settings, desktop and callbacks before they make the bar.
class TickerBarTest : public ::testing::Test {
protected:
    TickerBarTest()
    {
        ctx.pSettings = &settings;
        ctx.pStore = &store;
        ctx.showError = [this](const QString&, const QString& text) { errors << text; };
    }
    // The slide time is set to 0 before Create, so that a slide ends at once and geometry() can be
    // checked straight after a command without waiting.
    std::unique_ptr<CTickerBar> MakeBar()
    {
        auto bar = std::make_unique<CTickerBar>(ctx, desktop);
        bar->SetSlideDuration(0);
        bar->Create();
        return bar;
    }
    // BarRect has exclusive right and bottom edges, whereas QRect::right() is the last pixel
    // inside. Adding the width avoids being one short: a screen at 0 that is 800 wide gives 800,
    // not 799.
    BarRect Screen() const
    {
        const QRect g = QGuiApplication::primaryScreen()->geometry();
        return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
    }
    // The raw pointer stays valid when the vector grows, because the vector holds owning pointers
    // and the symbols themselves do not move.
    CStockInfo* Symbol(const char* name, double last = 10, double change = 0)
    {
        symbols.push_back(std::make_unique<CStockInfo>(name));
        symbols.back()->m_dLast = last;
        symbols.back()->m_dChange = change;
        return symbols.back().get();
    }

    CSettings settings;
    CMemorySettingsStore store;
    CFakeDesktopBars desktop;
    CTickerContext ctx;
    QStringList errors;
    std::vector<std::unique_ptr<CStockInfo>> symbols;
};

}  // namespace

TEST_F(TickerBarTest, FirstBarDocksAtTheTopOnTopAndSavesItsPlacement)
{
    desktop.panelTop = 24;
    auto bar = MakeBar();
    EXPECT_EQ(desktop.registered, 1);
    const DesktopBarState& s = bar->BarData();
    EXPECT_EQ(s.state, BAR_EDGE_TOP);
    EXPECT_EQ(s.alwaysOnTop, 1);
    EXPECT_EQ(s.autoHide, 0);
    ASSERT_FALSE(desktop.reserves.empty());
    // This refers into the vector, and destroying the bar adds another entry that may reallocate
    // it. Don't read r after the reset below.
    const auto& r = desktop.reserves.back();
    EXPECT_EQ(r.edge, BAR_EDGE_TOP);
    const BarRect screen = Screen();
    // Below the other panel, the whole width, the designed thickness.
    EXPECT_EQ(r.rect, (BarRect{screen.left, 24, screen.right, 24 + s.dockSize[BAR_EDGE_TOP]}));
    // QRect takes a width and a height, so this is the reserved rectangle again in the other form:
    // the window must fill exactly the space it reserved.
    EXPECT_EQ(bar->geometry(), QRect(screen.left, 24, screen.Width(), s.dockSize[1]));
    EXPECT_EQ(desktop.zorders.back(), BarZOrder::Topmost);

    // Destruction does three things that are checked below: it unregisters the bar, sends a last
    // SetPos for the unregistered edge, and stores the placement.
    bar.reset();
    EXPECT_EQ(desktop.registered, 0);
    EXPECT_EQ(desktop.reserves.back().edge, BAR_UNREGISTERED) << "space given back";
    const auto stored = store.ReadBinary(kTickerBarValue);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 48u);
    const auto back = DecodeBarState(*stored, DesktopBarState{});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->state, BAR_EDGE_TOP) << "the live state, not the unregistered one";
}

TEST_F(TickerBarTest, StoredPlacementIsUsedAndADamagedOneReplaced)
{
    // A bottom bar, 60 pixels thick, stored by an earlier run.
    DesktopBarState saved;
    // Edge, z-order and thickness are chosen so that the checks below can tell them apart: the
    // bottom entry alone is 60, so a height of 60 shows that the right element of dockSize was
    // read.
    saved.state = BAR_EDGE_BOTTOM;
    saved.alwaysOnTop = 0;
    saved.dockSize = {50, 50, 50, 60};
    saved.floatRect = {20, 20, 300, 60};
    const auto bytes = EncodeBarState(saved);
    store.WriteBinary(kTickerBarValue, {bytes.begin(), bytes.end()});
    {
        // The inner scope ends this bar before the test writes the value again. A bar saves its
        // placement when it is destroyed, under the same name, so the order of the two writes
        // matters.
        auto bar = MakeBar();
        EXPECT_EQ(bar->BarData(), saved);
        EXPECT_EQ(desktop.reserves.back().rect.Height(), 60);
        EXPECT_EQ(desktop.reserves.back().rect.bottom, Screen().bottom);
        EXPECT_EQ(desktop.zorders.back(), BarZOrder::Normal);
    }
    // The same block with its edge damaged: the bar comes up where a first run puts it.
    auto damaged = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    // One bad field rejects the whole block. The check below expects the complete default state,
    // so the stored 60 pixel thickness and floating rectangle are dropped along with the edge.
    damaged[4] = 9;
    store.WriteBinary(kTickerBarValue, damaged);
    auto bar = MakeBar();
    EXPECT_EQ(bar->BarData(), bar->DefaultBarState());
    // A value that is not even a block.
    bar.reset();
    // Written after the reset above, since the old bar's destruction saves a good block that would
    // replace these three bytes.
    store.WriteBinary(kTickerBarValue, {1, 2, 3});
    bar = MakeBar();
    EXPECT_EQ(bar->BarData(), bar->DefaultBarState());
}

TEST_F(TickerBarTest, AutoHideHeldByAnotherBarIsRefusedWithTheMessage)
{
    // Serves just as another address in the edge's slot: the fake refuses a bar when the slot
    // holds a different widget.
    QWidget other;
    desktop.autoHide[BAR_EDGE_TOP] = &other;
    auto bar = MakeBar();
    // The command asks for auto-hide, the desktop refuses, and the state must fall back to 0 with
    // one message shown.
    bar->OnCommand(ID_TICKER_AUTOHIDE);
    EXPECT_EQ(bar->BarData().autoHide, 0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("There is already an auto hidden window on this edge."));
    EXPECT_GT(desktop.reserves.back().rect.Height(), 0) << "docked normally instead";

    // Free edge: the bar takes it, reserves nothing and slides out, two borders visible.
    desktop.autoHide[BAR_EDGE_TOP] = nullptr;
    // The refusal left autoHide at 0, so the same toggle asks for 1 again and this time gets the
    // edge.
    bar->OnCommand(ID_TICKER_AUTOHIDE);
    EXPECT_EQ(bar->BarData().autoHide, 1);
    EXPECT_EQ(desktop.autoHide[BAR_EDGE_TOP], bar.get());
    // A hidden bar still reports a position, but with an empty rectangle, which releases the space
    // it had reserved while docked.
    EXPECT_TRUE(desktop.reserves.back().rect.IsEmpty());
    // QRect::bottom() is inclusive, hence the + 1. With the screen's top at 0, rows 0 and 1 stay
    // visible and bottom() is 1.
    EXPECT_EQ(bar->geometry().bottom() + 1, Screen().top + 2);
    bar->SlideBar(true);
    EXPECT_EQ(bar->geometry().top(), Screen().top);
    // Always on top toggles by a copy of the block.
    bar->OnCommand(ID_TICKER_ALWAYSONTOP);
    EXPECT_EQ(bar->BarData().alwaysOnTop, 0);
    EXPECT_EQ(desktop.zorders.back(), BarZOrder::Normal);
}

TEST_F(TickerBarTest, WithoutDockingTheBarFloatsAndDockingItemsAreGreyed)
{
    // Set before the bar is made, because the starting state depends on it: floating here, docked
    // at the top otherwise.
    desktop.canDock = false;
    auto bar = MakeBar();
    EXPECT_EQ(bar->BarData().state, BAR_FLOATING);
    // The caller owns the returned menu. The point lies outside the bar, so no symbol is hit and
    // the plain menu is built.
    std::unique_ptr<QMenu> menu(bar->BuildContextMenu({-50, -50}));
    EXPECT_FALSE(FindAction(menu.get(), ID_TICKER_ALWAYSONTOP)->isEnabled());
    EXPECT_FALSE(FindAction(menu.get(), ID_TICKER_AUTOHIDE)->isEnabled());
    EXPECT_TRUE(FindAction(menu.get(), ID_TICKER_CLOSE)->isEnabled());
}

TEST_F(TickerBarTest, PaceComesFromClampedSettings)
{
    struct Case {
        int speed, period;
    };
    // The expected periods fit ten times a speed held to 1 through 9: 2 gives 20, 0 and -3 are
    // raised to 1 and give 10, and 1000000 is cut to 9 and gives 90.
    for (const Case& c : {Case{2, 20}, Case{0, 10}, Case{-3, 10}, Case{1000000, 90}}) {
        settings.m_nTickerSpeed = c.speed;
        auto bar = MakeBar();
        EXPECT_EQ(bar->TimerPeriod(), c.period) << c.speed;
    }
}

TEST_F(TickerBarTest, OnlyWebLinksAreListedAndOpenedAsTheyAre)
{
    std::vector<std::string> opened;
    ctx.openUrl = [&](const std::string& url) { opened.push_back(url); };
    // Two of the six entries survive. One has no comma, two use schemes other than http and https,
    // and one has a web scheme but an address that is refused. The upper-case HTTPS entry passes
    // with its spelling unchanged.
    ctx.links = [] {
        return std::vector<std::string>{
            "Home,http://h.example/",          "No comma",
            "Script,javascript:alert(1)",      "Files,file:///etc/passwd",
            "Cmd,https://x.example/;rm -rf ~", "Secure,HTTPS://s.example/a?b=c,d"};
    };
    auto bar = MakeBar();
    ASSERT_EQ(bar->Links().size(), 2u);
    EXPECT_EQ(bar->Links()[0].first, "Home");
    EXPECT_EQ(bar->Links()[1].second, "HTTPS://s.example/a?b=c,d") << "split at the first comma";
    // Link commands count from the first id over the accepted links, not over the raw list: + 1 is
    // "Secure", the sixth entry above. With two links, + 2 is just past the end and must open
    // nothing.
    bar->OnCommand(ID_TICKER_LINK_FIRST + 1);
    bar->OnCommand(ID_TICKER_LINK_FIRST + 2);  // no such link
    EXPECT_EQ(opened, (std::vector<std::string>{"HTTPS://s.example/a?b=c,d"}));

    // Twenty links: twenty commands from the first link id and one separator after them.
    ctx.links = [] {
        std::vector<std::string> v;
        for (int i = 0; i < 20; ++i)
            v.push_back("L" + std::to_string(i) + ",http://l.example/" + std::to_string(i));
        return v;
    };
    // The new bar is built before the assignment destroys the old one, so for a moment both are
    // registered with the desktop.
    bar = MakeBar();
    std::unique_ptr<QMenu> menu(bar->BuildContextMenu({-50, -50}));
    const QStringList texts = MenuTexts(menu.get());
    // The ids are checked through FindAction and the positions through the text list. A separator
    // exactly twenty places after "L0" shows that no link is missing or doubled.
    const int first = static_cast<int>(texts.indexOf("L0"));
    ASSERT_GE(first, 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(FindAction(menu.get(), ID_TICKER_LINK_FIRST + i)->text(), QString("L%1").arg(i));
    EXPECT_EQ(texts[first + 20], "-");
    EXPECT_EQ(texts[first + 21], "Ne&ws");
}

TEST_F(TickerBarTest, MenuForASymbolAndForTheEmptyBar)
{
    int news = 0, cleared = 0;
    ctx.showNews = [&](CStockInfo&) { ++news; };
    ctx.clearAlert = [&](CStockInfo& s) {
        ++cleared;
        s.m_bAlert = false;
    };
    ctx.runCommand = [](unsigned) {};
    auto bar = MakeBar();
    CStockInfo* a = Symbol("A&B", 12.25, -0.25);
    a->m_bAlert = true;
    bar->AddItem(a);
    bar->resize(600, bar->height());
    QApplication::processEvents();
    // Painting is what moves the strip, so each grab() advances it by one frame. The loop below
    // brings the item far enough in to be hit by a point.
    bar->grab();  // one frame: the item enters at the right edge
    for (int i = 0; i < 60; ++i)
        bar->grab();
    // Refers to the strip's own item, so x follows the frames. It is not read again once
    // RemoveItems has run below.
    const CTickerInfo& item = *bar->Strip().GetItems()[0];
    ASSERT_NE(item.x, kTickerOffScreen);

    // One pixel inside the item's left edge, so the menu is built for its symbol. The bar
    // remembers that symbol for the commands sent later.
    std::unique_ptr<QMenu> menu(bar->BuildContextMenu({item.x + 1, 1}));
    // The ampersand in "A&B" is doubled, as Qt would otherwise take it for a mnemonic and
    // underline the B. The Clear Alert entry is there because the symbol's alert is set.
    EXPECT_EQ(MenuTexts(menu.get()),
              (QStringList{"Always on &top", "Auto&hide", "-", "&Close ticker bar", "-",
                           "A&&B Clear &Alert", "A&&B Ne&ws", "A&&B P&roperties", "-",
                           "&General Preferences..."}));
    EXPECT_TRUE(FindAction(menu.get(), ID_TICKER_ALWAYSONTOP)->isChecked());
    EXPECT_TRUE(FindAction(menu.get(), ID_TICKER_NEWS)->isEnabled());
    EXPECT_FALSE(FindAction(menu.get(), ID_TICKER_PROPERTIES)->isEnabled())
        << "no symbol property sheet yet";
    bar->OnCommand(ID_TICKER_NEWS);
    bar->OnCommand(ID_TICKER_CLEARALERT);
    bar->OnCommand(ID_TICKER_PROPERTIES);  // nothing to open
    EXPECT_EQ(news, 1);
    EXPECT_EQ(cleared, 1);

    // The symbol's item went away while its menu was open: its commands do nothing.
    menu.reset(bar->BuildContextMenu({item.x + 1, 1}));
    // The symbol object is still alive in the fixture; just its item has left the strip. The news
    // count staying at 1 shows that removal alone is enough to cancel the remembered target.
    bar->RemoveItems(a);
    bar->OnCommand(ID_TICKER_NEWS);
    EXPECT_EQ(news, 1);

    menu.reset(bar->BuildContextMenu({1, 1}));
    EXPECT_EQ(FindAction(menu.get(), ID_TICKER_NEWS)->text(), "Ne&ws");
    EXPECT_FALSE(FindAction(menu.get(), ID_TICKER_NEWS)->isEnabled());
    EXPECT_EQ(FindAction(menu.get(), ID_TICKER_PROPERTIES)->text(), "P&roperties");
    EXPECT_FALSE(FindAction(menu.get(), ID_TICKER_PROPERTIES)->isEnabled());
    // Without a symbol this entry is left out altogether, while News and Properties stay in the
    // menu greyed.
    EXPECT_EQ(FindAction(menu.get(), ID_TICKER_CLEARALERT), nullptr);

    // Cash and indices get no news.
    EXPECT_FALSE(CanShowNews(nullptr));
    EXPECT_FALSE(CanShowNews(Symbol("$INDU")));
    EXPECT_FALSE(CanShowNews(Symbol("@CASH")));
    // A lone "@" is still an ordinary symbol, so the rule cannot rest on the first character
    // alone.
    EXPECT_TRUE(CanShowNews(Symbol("@")));
    EXPECT_TRUE(CanShowNews(Symbol("MSFT")));
}

TEST_F(TickerBarTest, AFrameShowsBackgroundStatusTextsAndTheItems)
{
    settings.m_clrTickerBg = 0x203040;  // r 0x40, g 0x30, b 0x20
    ctx.versionText = [] { return std::string("1.0"); };
    auto bar = MakeBar();
    bar->resize(500, 41);
    QApplication::processEvents();
    bar->SetStatusText("Connecting...");
    bar->SetRightText("<i>MSFT</i> in 5s");
    // The conversion gives the image a fixed 32-bit layout, whatever format the platform grabs in,
    // so pixel() compares directly with qRgb().
    QImage img = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(img.pixel(250, 5) | 0xFF000000, qRgb(0x40, 0x30, 0x20));
    // Status texts in white along the bottom, left and right.
    const auto whiteIn = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = img.pixel(x, y);
                // Adds 1 for a near-white pixel and 0 otherwise. The threshold of 200 leaves room
                // for smoothed glyph edges.
                n += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
            }
        }
        return n;
    };
    // Rows 28 to 40 are the bottom of the 41 pixel bar. The two boxes are the outer 40 columns at
    // either end, 0 to 39 and 460 to 499.
    EXPECT_GT(whiteIn(QRect(0, 28, 40, 13)), 0);
    EXPECT_GT(whiteIn(QRect(460, 28, 40, 13)), 0);
    EXPECT_EQ(whiteIn(QRect(0, 0, 500, 20)), 0) << "no items yet";

    CStockInfo* s = Symbol("MSFT", 20, 1);
    bar->AddItem(s);
    // The 1 marks the item as new, which selects the yellow looked for below. The plain green of a
    // rising price would fail that test on its red part.
    bar->InvalidateItems(s, 1);
    img = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const CTickerInfo& item = *bar->Strip().GetItems()[0];
    // One frame has been painted since the item was added, so it has moved one step in from the
    // right. With the default step of 3 it stands at 497.
    EXPECT_EQ(item.x, 500 - settings.m_nTickerSmoothness) << "entered at the right edge";
    // At 497 a mere three columns of the item are visible, too few to look for text in. The last
    // picture is kept, and it matches item.x as read below.
    for (int i = 0; i < 40; ++i)
        img = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Drawn in "ticker_new" (yellow) where it now stands.
    int yellow = 0;
    for (int y = 0; y < 20; ++y) {
        // The lower bound keeps pixel() inside the image if the item has moved past the left edge.
        for (int x = std::max(0, item.x); x < 500; ++x) {
            const QRgb p = img.pixel(x, y);
            yellow += qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 60;
        }
    }
    EXPECT_GT(yellow, 0);
}

TEST_F(TickerBarTest, CommandsShowHideAndFeedTheBar)
{
    auto fake = std::make_unique<CFakeDesktopBars>();
    // The commands object takes over the fake below, so this plain pointer is taken first. It is
    // good for as long as cmds lives, which includes the checks after the bar has closed.
    CFakeDesktopBars* desk = fake.get();
    CStockInfo* ibm = Symbol("IBM");
    CStockInfo* cash = Symbol("@CASH");
    CStockInfo* msft = Symbol("MSFT");
    ctx.viewSymbols = [=] { return std::vector<CStockInfo*>{ibm, cash, msft}; };
    CTickerCommands cmds(ctx, std::move(fake));

    // Without a bar the forwarders do nothing.
    cmds.AddTickerItem(ibm);
    cmds.UpdateTickerItem(nullptr);
    cmds.RemoveTickerItem(nullptr);
    CCmdUI ui;
    ui.id = ID_VIEW_TICKERBAR;
    // True means that the command was recognised, which is separate from whether it is enabled or
    // ticked.
    ASSERT_TRUE(cmds.OnUpdateCommand(ui));
    EXPECT_TRUE(ui.enabled);
    EXPECT_FALSE(ui.checked);

    EXPECT_TRUE(cmds.OnCommand(ID_VIEW_TICKERBAR));
    ASSERT_TRUE(cmds.Bar());
    EXPECT_TRUE(settings.m_bDisplayTicker);
    EXPECT_EQ(desk->registered, 1);
    // A view into the bar's strip, used to see later updates in place. It must not be read once
    // the bar has closed.
    const auto& items = cmds.Bar()->Strip().GetItems();
    ASSERT_EQ(items.size(), 2u) << "cash is never shown";
    EXPECT_EQ(items[0]->pObject, ibm);
    EXPECT_EQ(items[1]->pObject, msft);
    // A fresh object, so that the tick checked below cannot be left over from the earlier query.
    ui = CCmdUI{};
    ui.id = ID_VIEW_TICKERBAR;
    cmds.OnUpdateCommand(ui);
    EXPECT_TRUE(ui.checked);

    // A second show keeps the one bar.
    cmds.ShowTickerBar(true);
    EXPECT_EQ(desk->registered, 1);

    // The second argument marks the item as new, and the update also leaves it dirty so that it is
    // drawn again.
    cmds.UpdateTickerItem(msft, true);
    EXPECT_EQ(items[1]->newMark, 1);
    EXPECT_TRUE(items[1]->dirty);
    cmds.RemoveTickerItem(ibm);
    EXPECT_EQ(cmds.Bar()->Strip().GetCount(), 1);

    // Esc closes through the frame's path: the bar goes and the setting is cleared.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(cmds.Bar(), &esc);
    // sendEvent delivers the key at once, and this runs whatever the closing has queued before the
    // results are checked.
    QApplication::processEvents();
    EXPECT_FALSE(cmds.Bar());
    EXPECT_FALSE(settings.m_bDisplayTicker);
    EXPECT_EQ(desk->registered, 0);
    EXPECT_TRUE(store.ReadBinary(kTickerBarValue)) << "placement saved at destruction";
    // A command that is not the ticker's gives false, which tells the caller that it was not
    // handled here.
    EXPECT_FALSE(cmds.OnCommand(ID_OPTIONS_PREFERENCES));
}
