// Hands each good answer to the quote scraper with the request's service and symbols, and
// gives the scraper its hooks through the document (views, modified flag, status, ticker);
// the history line and the alert notice go to callbacks the main frame sets.
#pragma once

#include "quotes/QuoteScraper.h"
#include "quotes/UpdateScheduler.h"

#include <functional>

namespace tickora {

class CQuotewellDoc;
struct CSettings;

class CUpdatePageParser final : public IQuotePageParser, public IQuoteScraperPort {
public:
    CUpdatePageParser(CQuotewellDoc& doc, const CSettings& settings, const IClock& clock);

    std::function<void(CStockInfo&)> appendIntradayHistory;
    std::function<void(bool bRaised)> notifyAlert;

    void ParseQuotePage(CUpdateClient& client, const std::vector<std::string>& lines) override;

    void SetStatusText(std::string_view text) override;
    void UpdateSymbolViews(CStockInfo& stock, std::uint32_t lHint) override;
    void UpdateTickerItem(CStockInfo& stock, bool bNewQuote) override;
    void NotifyAlert(bool bRaised) override;
    void AppendIntradayHistory(CStockInfo& stock) override;
    void SetModifiedFlag() override;

private:
    CQuotewellDoc& m_doc;
    const CSettings& m_settings;
    const IClock& m_clock;
};

}  // namespace tickora
