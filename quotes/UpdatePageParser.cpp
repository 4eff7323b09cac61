// The scraper behind the response handling.
#include "quotes/UpdatePageParser.h"

#include "model/QuotewellDoc.h"
#include "model/Settings.h"

namespace tickora {

// Only references are kept, so the document, settings and clock must outlive this parser.
CUpdatePageParser::CUpdatePageParser(CQuotewellDoc& doc, const CSettings& settings,
                                     const IClock& clock)
    : m_doc(doc), m_settings(settings), m_clock(clock)
{}

void CUpdatePageParser::ParseQuotePage(CUpdateClient& client, const std::vector<std::string>& lines)
{
    // The service describes how to read the page; without one the answer is dropped and no hook
    // runs.
    if (!client.m_pServer)
        return;
    QuoteScrapeContext context;
    // The clock and the alert setting are read once per page, so a changed setting takes effect
    // with the next answer.
    context.tNow = m_clock.Now();
    context.nAlertType = m_settings.m_nAlertType;
    context.pPort = this;
    // The qualified name reaches the free scraper function; unqualified, it would name this
    // member. The scraper calls back through pPort.
    tickora::ParseQuotePage(*client.m_pServer, client.RequestSymbols(), client.m_bMultiSymbol,
                            std::span<const std::string>(lines), context);
}

void CUpdatePageParser::SetStatusText(std::string_view text)
{
    m_doc.SetStatusText(text);
}

void CUpdatePageParser::UpdateSymbolViews(CStockInfo& stock, std::uint32_t lHint)
{
    m_doc.UpdateAllViews(nullptr, lHint, &stock);
}

void CUpdatePageParser::UpdateTickerItem(CStockInfo& stock, bool bNewQuote)
{
    if (ITickerPort* ticker = m_doc.GetPorts().pTicker)
        ticker->UpdateTickerItem(&stock, bNewQuote);
}

void CUpdatePageParser::NotifyAlert(bool bRaised)
{
    // Calling an empty std::function throws, so an unset callback is skipped.
    if (notifyAlert)
        notifyAlert(bRaised);
}

void CUpdatePageParser::AppendIntradayHistory(CStockInfo& stock)
{
    if (appendIntradayHistory)
        appendIntradayHistory(stock);
}

void CUpdatePageParser::SetModifiedFlag()
{
    m_doc.SetModifiedFlag(true);
}

}  // namespace tickora
