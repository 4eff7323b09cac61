// The main window's quote wiring: the update scheduler and the network session from quotes/,
// the credentials and dial-up prompts they ask for, the page scraper and its hooks into the
// document, and the document's and the network's side of the one-second tick.
#pragma once

#include "model/DocumentPorts.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "quotes/QuoteScraper.h"
#include "quotes/QuoteServerList.h"
#include "quotes/UpdateScheduler.h"
#include "quotes/net/NetworkSession.h"
#include "shell/OneSecondScheduler.h"

#include <memory>
#include <string>

namespace tickora {

class CFramePrompts;
class IDialUp;

class CFrameQuotes final : public ISchedulerDocument,
                           public ISchedulerNetwork,
                           private IUpdateFramePort,
                           private IQuotePageParser,
                           private IQuoteScraperPort {
public:
    // What the wiring reaches in the frame.
    struct Context {
        CQuotewellDoc& doc;
        CSettings& settings;
        CQuoteServerList& servers;
        const IClock& clock;
        CFramePrompts& prompts;
        ITickerPort& ticker;
        IFramePort& frame;               // settings saved after an intraday purge
        const std::string& versionCode;  // the program's eight-digit version code
    };

    explicit CFrameQuotes(const Context& context);
    ~CFrameQuotes() override;

    // Builds the update scheduler and the network session and hands the scheduler to the
    // document and the prompts. Without a client factory no quote is ever fetched.
    void Create(IUpdateClientFactory* pFactory, IDialUp* pDialUp);
    // Closes every request, empties the queue and ends the network session.
    void Shutdown();

    CUpdateScheduler* Updates() const { return m_updates.get(); }
    CNetworkSession* Session() const { return m_session.get(); }

    // ISchedulerDocument
    bool HasActiveRequests() const override;
    bool HasSymbols() const override;
    void CheckTimeouts(int seconds) override;
    void SaveEndOfDayHistory() override;
    void PurgeIntradayHistory() override;
    void CloseAllClients() override;
    void EmptyQueue() override;
    std::optional<NextDue> GetNextDueSymbol() const override;
    // ISchedulerNetwork: the session's part of the tick
    void NetworkStep(bool updatesOn, bool stopped) override;
    bool IsDialupConnected() const override;

private:
    // IUpdateFramePort
    bool PromptForCredentials(std::string_view realm, std::string& credentials,
                              std::string_view caption) override;
    std::string VersionText() const override;
    // IQuotePageParser
    void ParseQuotePage(CUpdateClient& client, const std::vector<std::string>& lines) override;
    // IQuoteScraperPort
    void UpdateSymbolViews(CStockInfo& stock, std::uint32_t lHint) override;
    void UpdateTickerItem(CStockInfo& stock, bool bNewQuote) override;
    void AppendIntradayHistory(CStockInfo& stock) override;
    void SetModifiedFlag() override;

    Context m_ctx;
    std::unique_ptr<CUpdateScheduler> m_updates;
    std::unique_ptr<IDialUp> m_nullDialUp;
    std::unique_ptr<CNetworkSession> m_session;
};

}  // namespace tickora
