// The ticker bar: items, pacing, painting, dragging, the menu and the stored placement.
#include "ticker/TickerBar.h"

#include "platform/Codec.h"
#include "quotes/NewsQuery.h"
#include "quotes/ServerParams.h"
#include "res/CommandIds.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace tickora {

namespace {

// The client size the bar is designed for; the docked thickness adds the sizing border.
constexpr int kClientWidth = 88;
constexpr int kClientHeight = 33;

// A symbol in a menu text is shown as it is, never as a mnemonic.
QString MenuLiteral(const std::string& text)
{
    // "A&B" becomes "A&&B", which the menu draws as A&B; undoubled, the ampersand would vanish and
    // underline the B.
    return FromAnsi(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Compares addresses and never reads through item, so it can be asked about an item the strip has
// already dropped; null gives false.
bool Contains(const CTickerStrip& strip, const CTickerInfo* item)
{
    return item && std::any_of(strip.GetItems().begin(), strip.GetItems().end(),
                               [item](const auto& p) { return p.get() == item; });
}

}  // namespace

// The strip's view of a paint: renders with the bar's fonts, copies into the bar's painter.
class CTickerBar::Painter : public ITickerPainter {
public:
    // Keeps references to the bar, the painter and the format, so it must not outlive the
    // PaintFrame call that makes it.
    Painter(const CTickerBar& bar, QPainter& p, const CDisplayFormat& fmt)
        : m_bar(bar), m_p(p), m_fmt(fmt), m_dpr(bar.devicePixelRatioF())
    {}
    void Render(CTickerInfo& item) override
    {
        m_bar.m_renderer.Render(item, m_bar.Settings(), m_fmt, m_dpr);
    }
    void Draw(const CTickerInfo& item, int x) override
    {
        // An item with no image, or with an image of another type, fails the cast and is skipped
        // in this frame.
        if (const auto* img = dynamic_cast<const CTickerPixmap*>(item.image.get()))
            m_p.drawPixmap(x, 0, img->pixmap);
    }

private:
    const CTickerBar& m_bar;
    QPainter& m_p;
    const CDisplayFormat& m_fmt;
    double m_dpr;
};

CTickerBar::CTickerBar(CTickerContext& ctx, IDesktopBars& bars) : CDesktopBarDlg(bars), m_ctx(ctx)
{
    setObjectName(QStringLiteral("TickerBar"));
    // Qt then clears nothing before a paint, so PaintFrame has to cover the whole client area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CTickerBar::OnTimerTick);
}

CTickerBar::~CTickerBar()
{
    // The placement is saved before the bar is unregistered, so nothing DestroyBar does to the
    // state can reach the store. The context is still used here and must outlive the bar.
    m_timer.stop();
    SaveBarState();
    DestroyBar();
}

DesktopBarState CTickerBar::DefaultBarState() const
{
    const int b = kBarSizingBorder;
    DesktopBarState s;
    s.state = BAR_EDGE_TOP;
    s.autoHide = 0;
    s.alwaysOnTop = 1;
    // The border counts on both sides: a border of 4 would give 96 by 41 for the 88 by 33 client.
    s.dockSize = {kClientWidth + 2 * b, kClientHeight + 2 * b, kClientWidth + 2 * b,
                  kClientHeight + 2 * b};
    // Floating: twice the designed width, in the middle of the primary screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int w = 2 * (kClientWidth + 2 * b);
    const int h = kClientHeight + 2 * b;
    const QPoint c = screen.center();
    // Right and bottom are left and top plus the full size, so halving an odd size loses nothing:
    // a height of 41 runs from c.y() - 20 to c.y() + 21.
    s.floatRect = {c.x() - w / 2, c.y() - h / 2, c.x() - w / 2 + w, c.y() - h / 2 + h};
    return s;
}

void CTickerBar::Create()
{
    // Comes first because SetBarData applies a placement only to a bar that exists; the features,
    // steps and minimum size are set before that placement arrives.
    CreateBar();
    m_nFeatures = BAR_ALLOW_LEFT_RIGHT | BAR_ALLOW_TOP_BOTTOM | BAR_ALLOW_FLOAT |
                  BAR_FOLLOW_AUTOHIDE | BAR_FOLLOW_ONTOP;
    m_nStepX = m_nStepY = 1;
    m_minFloatSize = QSize(kClientWidth, kClientHeight);

    // The stored placement, unless it is damaged or would put the bar off every screen.
    std::vector<BarRect> screens;
    for (QScreen* s : QGuiApplication::screens())
        screens.push_back(ToBarRect(s->geometry()));
    std::optional<std::vector<std::uint8_t>> stored;
    if (m_ctx.pStore)
        stored = m_ctx.pStore->ReadBinary(kTickerBarValue);
    // A view into stored, which must live until LoadBarState returns. With no store or no stored
    // value it stays empty and the default placement is there to fall back on.
    std::optional<std::span<const std::uint8_t>> bytes;
    if (stored)
        bytes = std::span<const std::uint8_t>(*stored);
    SetBarData(LoadBarState(bytes, DefaultBarState(), screens));

    m_countdown.Reset(Settings().m_nTickerSpeed);
    m_timer.start(TickerPeriodMs(Settings().m_nTickerSpeed));
    LoadLinks();
}

void CTickerBar::LoadLinks()
{
    m_links.clear();
    if (!m_ctx.links)
        return;
    for (const std::string& entry : m_ctx.links()) {
        if (!IsAcceptedLinkEntry(entry))
            continue;  // no comma, or not an http/https address
        // Ids 33200 to 33299 hold 100 links, and the difference is 99, so the loop stops once 100
        // are kept. Rejected entries take no id.
        if (m_links.size() > ID_TICKER_LINK_LAST - ID_TICKER_LINK_FIRST)
            break;
        // An accepted entry has a comma, so find succeeds. The first one splits the entry: later
        // commas stay in the address, and a title cannot contain one.
        const std::size_t comma = entry.find(',');
        m_links.emplace_back(FromAnsi(entry.substr(0, comma)), entry.substr(comma + 1));
    }
}

void CTickerBar::SaveBarState()
{
    if (!m_ctx.pStore)
        return;
    const BarStateBytes b = EncodeBarState(BarData());
    m_ctx.pStore->WriteBinary(kTickerBarValue, std::vector<std::uint8_t>(b.begin(), b.end()));
}

void CTickerBar::AddItem(CStockInfo* pObject)
{
    m_strip.AddItem(pObject);
}

void CTickerBar::RemoveItems(const CStockInfo* pObject)
{
    m_strip.RemoveItems(pObject);
    // The menu's item may just have been destroyed; forgetting it here keeps a later command from
    // following a dangling pointer.
    if (!Contains(m_strip, m_pMenuItem))
        m_pMenuItem = nullptr;
}

void CTickerBar::InvalidateItems(const CStockInfo* pObject, int nNewMark)
{
    m_strip.InvalidateItems(pObject, nNewMark);
}

void CTickerBar::SetStatusText(const QString& text)
{
    // No repaint is asked for: the text shows with the next frame the timer brings.
    m_leftText = text;
}
void CTickerBar::SetRightText(const QString& text)
{
    m_rightText = text;
}

CDisplayFormat CTickerBar::DisplayFormat() const
{
    return m_ctx.displayFormat ? m_ctx.displayFormat()
                               : CDisplayFormat::FromSettings(Settings(), 0);
}

QString CTickerBar::TitleText() const
{
    // Title "T" with version "2.1" gives "T v2.1"; without a version callback the title stands
    // alone.
    std::string t = m_ctx.strTitle;
    if (m_ctx.versionText)
        t += " v" + m_ctx.versionText();
    return FromAnsi(t);
}

void CTickerBar::OnTimerTick()
{
    // Most of the pacing happens without painting: update is called only when the countdown
    // reports a frame due, and Qt merges requests that pile up before the paint.
    if (m_countdown.Tick(Settings().m_nTickerSpeed, m_bDragging))
        update();
}

void CTickerBar::paintEvent(QPaintEvent*)
{
    // The widget's backing store is the off-screen bitmap: the frame reaches the screen in
    // one copy, and nothing erases the background first.
    QPainter p(this);
    PaintFrame(p);
}

void CTickerBar::PaintFrame(QPainter& p)
{
    const CSettings& s = Settings();
    // Fonts are made at the first frame and again after InvalidateFonts. This does not mark items
    // dirty, so images already rendered keep the old fonts until InvalidateItems is called too.
    if (m_bFontsStale) {
        m_renderer.MakeFonts(s, logicalDpiY());
        m_bFontsStale = false;
    }
    // Uses the size cached by resizeEvent. The fill must precede the texts and items, since it
    // wipes the last frame.
    p.fillRect(QRect(0, 0, m_nBarWidth, m_nBarHeight), FromColorRef(s.m_clrTickerBg));
    m_renderer.DrawStatusTexts(p, s, m_nBarWidth, m_nBarHeight, m_leftText, m_rightText,
                               TitleText());
    const CDisplayFormat fmt = DisplayFormat();
    // Layout calls back into this object to render and draw items; fmt is a named local because
    // the painter refers to it throughout.
    Painter painter(*this, p, fmt);
    m_strip.Layout(m_nBarWidth, m_bDragging, s.m_nTickerSmoothness, painter);
}

void CTickerBar::resizeEvent(QResizeEvent* e)
{
    CDesktopBarDlg::resizeEvent(e);
    m_nBarWidth = width();
    m_nBarHeight = height();
    // Forces fresh images at the next paint, made with the pixel ratio the window has by then.
    m_strip.MarkAllDirty();
}

void CTickerBar::ClientMousePress(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_bDragging = true;
    m_nDragX = static_cast<int>(e->position().x());
}

void CTickerBar::ClientMouseMove(QMouseEvent* e)
{
    // The held button is checked as well as the flag, so a move arriving after an unseen release
    // drags nothing.
    if (!m_bDragging || !(e->buttons() & Qt::LeftButton))
        return;
    const int x = static_cast<int>(e->position().x());
    // Drags by the step since the last move: a press at 100 and moves to 110 and 125 give 10, then
    // 15. repaint draws at once, so the items keep up with the pointer.
    if (m_strip.Drag(x - m_nDragX, m_nBarWidth))
        repaint();
    m_nDragX = x;
}

void CTickerBar::ClientMouseRelease(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_bDragging = false;
}

void CTickerBar::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    // Shares m_pMenuItem with the context menu, so OnTickerProperties serves both; a click beside
    // the items gives null and does nothing.
    m_pMenuItem = m_strip.HitTest(p.x(), p.y());
    if (m_pMenuItem)
        OnTickerProperties();
}

void CTickerBar::OnTickerProperties()
{
    // The membership test must come before the pointer is followed.
    if (!Contains(m_strip, m_pMenuItem) || !m_ctx.showProperties)
        return;
    CStockInfo& stock = *m_pMenuItem->pObject;
    if (stock.m_bRequestPending)
        return;  // being fetched or edited
    m_ctx.showProperties(stock);
}

QMenu* CTickerBar::BuildContextMenu(const QPoint& pos)
{
    // Remembered for OnCommand, which runs after the menu has closed. Off any item stock is null,
    // and News and Properties are shown disabled without a symbol.
    m_pMenuItem = m_strip.HitTest(pos.x(), pos.y());
    const CStockInfo* stock = m_pMenuItem ? m_pMenuItem->pObject : nullptr;
    auto* menu = new QMenu(this);
    // Each action carries its command id as data, which contextMenuEvent reads back.
    const auto add = [&](const QString& text, unsigned id, bool enabled) {
        QAction* a = menu->addAction(text);
        a->setData(id);
        a->setEnabled(enabled);
        return a;
    };
    QAction* top = add(QStringLiteral("Always on &top"), ID_TICKER_ALWAYSONTOP, CanDock());
    top->setCheckable(true);
    top->setChecked(BarData().alwaysOnTop != 0);
    QAction* hide = add(QStringLiteral("Auto&hide"), ID_TICKER_AUTOHIDE, CanDock());
    hide->setCheckable(true);
    hide->setChecked(BarData().autoHide != 0);
    menu->addSeparator();
    add(QStringLiteral("&Close ticker bar"), ID_TICKER_CLOSE, true);
    menu->addSeparator();
    if (stock && stock->m_bAlert)
        add(MenuLiteral(stock->m_strSymbol) + QStringLiteral(" Clear &Alert"), ID_TICKER_CLEARALERT,
            static_cast<bool>(m_ctx.clearAlert));
    // The index is coded into the id: the third link gets 33202, and OnCommand subtracts 33200 to
    // find it again.
    for (std::size_t i = 0; i < m_links.size(); ++i)
        add(m_links[i].first, ID_TICKER_LINK_FIRST + static_cast<unsigned>(i), true);
    if (!m_links.empty())
        menu->addSeparator();
    const QString prefix = stock ? MenuLiteral(stock->m_strSymbol) + QLatin1Char(' ') : QString();
    add(prefix + QStringLiteral("Ne&ws"), ID_TICKER_NEWS,
        stock && CanShowNews(stock) && m_ctx.showNews);
    add(prefix + QStringLiteral("P&roperties"), ID_TICKER_PROPERTIES,
        stock && m_ctx.showProperties);
    menu->addSeparator();
    add(QStringLiteral("&General Preferences..."), ID_OPTIONS_PREFERENCES,
        static_cast<bool>(m_ctx.runCommand));
    return menu;
}

void CTickerBar::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = BuildContextMenu(e->pos());
    // exec runs a nested event loop, so items can be removed while the menu is open.
    QAction* chosen = menu->exec(e->globalPos());
    // Read before the menu is deleted, as the menu owns the action. A dismissed menu gives 0,
    // which is no command.
    const unsigned id = chosen ? chosen->data().toUInt() : 0;
    delete menu;
    if (id)
        OnCommand(id);
}

void CTickerBar::OnCommand(unsigned id)
{
    // Looked up again because the item may have gone since the click; commands for a symbol then
    // do nothing.
    CStockInfo* stock = Contains(m_strip, m_pMenuItem) ? m_pMenuItem->pObject : nullptr;
    switch (id) {
    case ID_TICKER_ALWAYSONTOP: {
        // BarData is read-only, so a changed copy goes through SetBarData, which also applies it
        // to the window.
        DesktopBarState copy = BarData();
        copy.alwaysOnTop = !copy.alwaysOnTop;
        SetBarData(copy);
        return;
    }
    case ID_TICKER_AUTOHIDE: {
        DesktopBarState copy = BarData();
        copy.autoHide = !copy.autoHide;
        SetBarData(copy);
        return;
    }
    case ID_TICKER_CLOSE:
        OnCancel();
        return;
    case ID_TICKER_NEWS:
        if (stock && CanShowNews(stock) && m_ctx.showNews)
            m_ctx.showNews(*stock);
        return;
    case ID_TICKER_PROPERTIES:
        OnTickerProperties();
        return;
    case ID_TICKER_CLEARALERT:
        if (stock && m_ctx.clearAlert)
            m_ctx.clearAlert(*stock);
        return;
    case ID_OPTIONS_PREFERENCES:
        if (m_ctx.runCommand)
            m_ctx.runCommand(id);
        return;
    default:
        break;
    }
    if (id >= ID_TICKER_LINK_FIRST && id <= ID_TICKER_LINK_LAST) {
        // The range covers 100 ids but fewer links may be loaded: with three links, 33205 gives 5
        // and is ignored.
        const std::size_t i = id - ID_TICKER_LINK_FIRST;
        if (i >= m_links.size())
            return;
        const std::string& url = m_links[i].second;
        if (m_ctx.openUrl)
            m_ctx.openUrl(url);
        else
            QDesktopServices::openUrl(QUrl(FromAnsi(url), QUrl::StrictMode));
    }
}

void CTickerBar::OnBarStateChange(bool, int) {}

void CTickerBar::OnAutoHideDenied()
{
    const QString text = QStringLiteral("There is already an auto hidden window on this edge.\n"
                                        "Only one auto hidden window is allowed on each edge.");
    if (m_ctx.showError)
        m_ctx.showError(windowTitle(), text);
    else
        CDesktopBarDlg::OnAutoHideDenied();
}

void CTickerBar::OnCancel()
{
    // Only asks to be closed. The bar may be inside its own key, menu or close handler here, so it
    // must not be destroyed before that returns.
    emit closeRequested();
}

void CTickerBar::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        OnCancel();
        return;
    }
    CDesktopBarDlg::keyPressEvent(e);
}

void CTickerBar::closeEvent(QCloseEvent* e)
{
    e->ignore();  // the frame destroys the bar and clears "displayticker"
    OnCancel();
}

}  // namespace tickora
