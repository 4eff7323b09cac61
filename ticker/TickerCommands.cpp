// Showing, hiding and feeding the ticker bar.
#include "ticker/TickerCommands.h"

#include "res/CommandIds.h"
#include "ticker/TickerConfigPage.h"

namespace tickora {

CTickerCommands::CTickerCommands(CTickerContext ctx, std::unique_ptr<IDesktopBars> bars)
    : m_ctx(std::move(ctx)), m_bars(bars ? std::move(bars) : CreateDesktopBars())
{}

CTickerCommands::~CTickerCommands()
{
    // Deleted here, before the members go, because the bar's destructor still uses m_ctx and
    // *m_bars, which it holds by reference.
    delete m_bar.data();
}

void CTickerCommands::ShowTickerBar(bool bShow)
{
    if (m_bInShow)
        return;  // a bar being made may run a nested event loop (a message box)
    m_bInShow = true;
    if (!bShow) {
        // Deleting clears the QPointer by itself, and with no bar this deletes null, which is
        // harmless.
        delete m_bar.data();
        m_ctx.pSettings->m_bDisplayTicker = false;
    } else {
        if (!m_bar) {
            auto* bar = new CTickerBar(m_ctx, *m_bars);
            m_bar = bar;
            // Queued, because the signal is emitted from the bar's own event handlers; a direct
            // call would delete the bar while one of them is still running.
            connect(
                bar, &CTickerBar::closeRequested, this, [this] { ShowTickerBar(false); },
                Qt::QueuedConnection);
            bar->Create();
            bar->RemoveItems(nullptr);
            if (m_ctx.viewSymbols) {
                for (CStockInfo* s : m_ctx.viewSymbols()) {
                    // Null entries and cash symbols get no item.
                    if (s && !s->IsCash())
                        bar->AddItem(s);
                }
            }
        }
        // Set even when the bar was already open.
        m_ctx.pSettings->m_bDisplayTicker = true;
    }
    m_bInShow = false;
}

void CTickerCommands::AddTickerItem(CStockInfo* pSymbol)
{
    if (m_bar)
        m_bar->AddItem(pSymbol);
}

void CTickerCommands::RemoveTickerItem(CStockInfo* pSymbol)
{
    if (m_bar)
        m_bar->RemoveItems(pSymbol);
}

void CTickerCommands::UpdateTickerItem(CStockInfo* pSymbol, bool bNewQuote)
{
    if (!m_bar)
        return;
    m_bar->InvalidateItems(pSymbol, bNewQuote ? 1 : 0);
    // New settings reach the bar as an update of every item: remake the fonts then.
    if (!pSymbol)
        m_bar->InvalidateFonts();
}

void CTickerCommands::CloseBar()
{
    // The bar's destructor stores the placement, so no separate save is needed.
    delete m_bar.data();
}

void CTickerCommands::SaveBarState()
{
    if (m_bar)
        m_bar->SaveBarState();
}

void CTickerCommands::RestoreBarPlacement()
{
    // A placement proposed by a drag wins over the stored one; setting the state again makes the
    // bar take its place anew.
    if (m_bar)
        m_bar->SetBarState(m_bar->EffectiveState());
}

CPropertyPage* CTickerCommands::CreatePreferencesPage()
{
    CTickerPageContext page;
    page.pSettings = m_ctx.pSettings;
    // The page calls back through this object, so it must not be applied after this object is
    // gone. Null refreshes every item and the fonts.
    page.updateTicker = [this] { UpdateTickerItem(nullptr); };
    return new CTickerConfigPage(std::move(page));
}

void CTickerCommands::SetStatusText(const QString& text)
{
    if (m_bar)
        m_bar->SetStatusText(text);
}

void CTickerCommands::SetCountdownText(const QString& text)
{
    if (m_bar)
        m_bar->SetRightText(text);
}

bool CTickerCommands::OnCommand(unsigned id)
{
    if (id != ID_VIEW_TICKERBAR)
        return false;
    // Toggles: shows the bar when none exists, otherwise destroys it.
    ShowTickerBar(!m_bar);
    return true;
}

bool CTickerCommands::OnUpdateCommand(CCmdUI& ui)
{
    if (ui.id != ID_VIEW_TICKERBAR)
        return false;
    // Where the desktop cannot dock bars the ticker still floats, so the command stays.
    ui.Enable(true);
    ui.SetCheck(static_cast<bool>(m_bar));
    return true;
}

}  // namespace tickora
