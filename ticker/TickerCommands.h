// The ticker's command target and the main window's way to the bar: View > Ticker Bar, the
// one-second tick's show or hide, and the forwarders that add, remove and refresh items and
// copy the status texts. They do nothing while no bar exists.
#pragma once

#include "controls/PropertySheet.h"
#include "platform/CmdTarget.h"
#include "platform/DesktopBars.h"
#include "ticker/TickerBar.h"
#include "ticker/TickerContext.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace tickora {

class CTickerCommands : public QObject, public ICmdTarget {
    Q_OBJECT
public:
    // bars: null takes the desktop's own layer.
    explicit CTickerCommands(CTickerContext ctx, std::unique_ptr<IDesktopBars> bars = nullptr);
    ~CTickerCommands() override;

    CTickerContext& Context() { return m_ctx; }
    CTickerBar* Bar() const { return m_bar; }
    IDesktopBars& DesktopBars() { return *m_bars; }

    // Makes the bar with one item per symbol of the current view (cash symbols left out), or
    // destroys it; "displayticker" follows.
    void ShowTickerBar(bool bShow);
    void AddTickerItem(CStockInfo* pSymbol);
    void RemoveTickerItem(CStockInfo* pSymbol);
    // Re-renders the symbol's item (every item and the fonts for null); bNewQuote shows it as
    // freshly quoted.
    void UpdateTickerItem(CStockInfo* pSymbol, bool bNewQuote = false);
    void SetStatusText(const QString& text);
    void SetCountdownText(const QString& text);
    // The window is closing: the bar saves its placement and goes; "displayticker" stays as
    // it is, so the next start shows it again.
    void CloseBar();
    // The open bar's placement into the settings store.
    void SaveBarState();
    // The main window is back from the tray: the open bar takes its place on the screen again.
    void RestoreBarPlacement();
    // The Ticker Bar page for the Preferences sheet (the sheet owns it); Apply redraws the
    // open bar.
    CPropertyPage* CreatePreferencesPage();

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(CCmdUI& ui) override;

private:
    CTickerContext m_ctx;
    std::unique_ptr<IDesktopBars> m_bars;
    QPointer<CTickerBar> m_bar;
    bool m_bInShow = false;
};

}  // namespace tickora
