// The ticker bar: a captionless tool window docked to a screen edge (or floating) that scrolls
// one item per symbol from right to left, with status texts along its bottom, a right-click
// menu of docking options, links and commands for the symbol under the pointer, and a double
// click for that symbol's properties. A precise timer on the GUI thread paces it: every
// "ticker_speed" x 10 ms the countdown drops, and at 0 the bar repaints and its items move by
// "ticker_smoothness" pixels. Items are rendered once into images and only re-rendered when
// marked dirty; a paint moves and copies them.
#pragma once

#include "model/TickerStrip.h"
#include "ticker/DesktopBarDlg.h"
#include "ticker/TickerContext.h"
#include "ticker/TickerRenderer.h"

#include <QString>
#include <QTimer>

#include <string>
#include <vector>

class QMenu;

namespace tickora {

// The bar's own menu commands.
inline constexpr unsigned ID_TICKER_ALWAYSONTOP = 32771;
inline constexpr unsigned ID_TICKER_AUTOHIDE = 32772;
inline constexpr unsigned ID_TICKER_CLOSE = 32774;
inline constexpr unsigned ID_TICKER_PROPERTIES = 32829;
inline constexpr unsigned ID_TICKER_NEWS = 32869;
inline constexpr unsigned ID_TICKER_CLEARALERT = 32870;
inline constexpr unsigned ID_TICKER_LINK_FIRST = 33200;
inline constexpr unsigned ID_TICKER_LINK_LAST = 33299;

// The stored value of the bar's placement.
inline constexpr const char* kTickerBarValue = "ticker_bar";

class CTickerBar : public CDesktopBarDlg {
    Q_OBJECT
public:
    CTickerBar(CTickerContext& ctx, IDesktopBars& bars);
    ~CTickerBar() override;

    // Registers the bar, loads its placement (docking or floating it), starts the timer and
    // reads the links.
    void Create();

    void AddItem(CStockInfo* pObject);
    void RemoveItems(const CStockInfo* pObject);
    // The object's item (every item for null) is rendered again at the next paint; a
    // non-zero mark shows it as freshly quoted.
    void InvalidateItems(const CStockInfo* pObject, int nNewMark);
    void InvalidateFonts() { m_bFontsStale = true; }
    void SetStatusText(const QString& text);
    void SetRightText(const QString& text);

    const CTickerStrip& Strip() const { return m_strip; }
    const std::vector<std::pair<QString, std::string>>& Links() const { return m_links; }
    // The placement a bar takes before any is stored.
    DesktopBarState DefaultBarState() const;

    // The menu for a right click at a point of the bar (client coordinates), as it would
    // open; the caller owns it.
    QMenu* BuildContextMenu(const QPoint& pos);
    void OnCommand(unsigned id);

    // One frame into a painter over the bar's client area: background, status texts, then
    // the items moved and copied (the paint handler's whole work).
    void PaintFrame(QPainter& p);

    // Pacing: the timer's period and one timer period (what the timer calls).
    int TimerPeriod() const { return m_timer.interval(); }
    void OnTimerTick();

    // Writes the placement to the store (also done when the bar is destroyed).
    void SaveBarState();

signals:
    void closeRequested();

protected:
    void OnBarStateChange(bool bProposed, int nState) override;
    void OnAutoHideDenied() override;
    void ClientMousePress(QMouseEvent* e) override;
    void ClientMouseMove(QMouseEvent* e) override;
    void ClientMouseRelease(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    class Painter;
    const CSettings& Settings() const { return *m_ctx.pSettings; }
    CDisplayFormat DisplayFormat() const;
    QString TitleText() const;
    void OnCancel();
    void OnTickerProperties();
    void LoadLinks();

    CTickerContext& m_ctx;
    CTickerStrip m_strip;
    CTickerRenderer m_renderer;
    QString m_leftText;
    QString m_rightText;
    bool m_bFontsStale = true;
    int m_nBarWidth = 0;
    int m_nBarHeight = 0;
    int m_nDragX = 0;
    bool m_bDragging = false;
    CTickerCountdown m_countdown;
    QTimer m_timer;
    CTickerInfo* m_pMenuItem = nullptr;
    std::vector<std::pair<QString, std::string>> m_links;  // title, address
};

}  // namespace tickora
