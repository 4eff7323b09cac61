/*
 * Connects the quote machinery to the frame and the document. Create builds the update scheduler
 * and the session on top of it, then plugs both into each other, the document and the prompts;
 * Shutdown stops them again. In between, the one-second tick comes in through the public methods
 * and is passed on to the scheduler, session or document, while fetched pages come in through
 * ParseQuotePage, whose results return through the scraper hooks to the document and the ticker.
 */
#include "shell/FrameQuotes.h"

#include "model/VersionCode.h"
#include "platform/DialUp.h"
#include "shell/FramePrompts.h"

namespace tickora {

CFrameQuotes::CFrameQuotes(const Context& context) : m_ctx(context) {}

CFrameQuotes::~CFrameQuotes() = default;

void CFrameQuotes::Create(IUpdateClientFactory* pFactory, IDialUp* pDialUp)
{
    // After this return m_updates and m_session stay null for good, which is why the methods below
    // test them.
    if (!pFactory)
        return;
    m_updates = std::make_unique<CUpdateScheduler>(m_ctx.doc, m_ctx.settings, m_ctx.servers,
                                                   *pFactory, m_ctx.clock);
    IDialUp* dialup = pDialUp;
    if (!dialup) {
        m_nullDialUp = std::make_unique<CNullDialUp>();
        dialup = m_nullDialUp.get();
    }
    m_session = std::make_unique<CNetworkSession>(*m_updates, m_ctx.settings, *dialup, m_ctx.clock);
    m_session->SetDialPrompt([this](std::string& user, std::string& password) {
        return m_ctx.prompts.PromptForDialUp(user, password);
    });
    CUpdatePorts up;
    up.pNetwork = m_session.get();
    up.pFrame = this;
    up.pParser = this;
    m_updates->SetPorts(up);
    // The ports are read, changed and set again, so those the frame's constructor installed stay
    // in place and only pRequests is added.
    CDocumentPorts ports = m_ctx.doc.GetPorts();
    ports.pRequests = m_updates.get();
    m_ctx.doc.SetPorts(ports);
    m_ctx.prompts.SetUpdates(m_updates.get());
}

void CFrameQuotes::Shutdown()
{
    // Running requests are closed before the queue is emptied, and the session ends last because
    // it was built on the scheduler.
    if (m_updates) {
        m_updates->CloseAllClients();
        m_updates->EmptyQueue();
    }
    if (m_session)
        m_session->Shutdown();
}

// ---- the tick's view of the document and the update scheduler -------------------------------

bool CFrameQuotes::HasActiveRequests() const
{
    return m_updates && m_updates->GetActiveClientCount() > 0;
}

bool CFrameQuotes::HasSymbols() const
{
    return m_ctx.doc.GetSymbolCount() > 0;
}

void CFrameQuotes::CheckTimeouts(int seconds)
{
    if (m_updates)
        m_updates->CheckTimeouts(seconds);
}

void CFrameQuotes::SaveEndOfDayHistory()
{
    m_ctx.doc.SaveEndOfDayHistory();
}

void CFrameQuotes::PurgeIntradayHistory()
{
    // The settings are written only when the purge reports true, not at each call.
    if (m_ctx.doc.PurgeIntradayHistory(m_ctx.settings))
        m_ctx.frame.SaveSettings();
}

void CFrameQuotes::CloseAllClients()
{
    if (m_updates)
        m_updates->CloseAllClients();
}

void CFrameQuotes::EmptyQueue()
{
    if (m_updates)
        m_updates->EmptyQueue();
}

std::optional<NextDue> CFrameQuotes::GetNextDueSymbol() const
{
    if (!m_updates)
        return std::nullopt;
    int secs = 0;
    CStockInfo* s = m_updates->GetNextDueSymbol(&secs);
    if (!s)
        return std::nullopt;
    return NextDue{s, s->m_strSymbol, secs};
}

void CFrameQuotes::NetworkStep(bool updatesOn, bool stopped)
{
    if (m_session)
        m_session->OnTick(updatesOn, stopped);
}

bool CFrameQuotes::IsDialupConnected() const
{
    // Without a session there is no connection to wait for, so the answer is true.
    return !m_session || m_session->IsDialupConnected();
}

// ---- the update scheduler's frame services ---------------------------------------------------

bool CFrameQuotes::PromptForCredentials(std::string_view realm, std::string& credentials,
                                        std::string_view caption)
{
    return m_ctx.prompts.PromptForCredentials(realm, credentials, caption);
}

std::string CFrameQuotes::VersionText() const
{
    return FormatVersionCode(m_ctx.versionCode);
}

// ---- the scheduler's parser and the scraper's hooks ------------------------------------------

void CFrameQuotes::ParseQuotePage(CUpdateClient& client, const std::vector<std::string>& lines)
{
    if (!client.m_pServer)
        return;
    // The context lives for this one call; pPort sends the scraper's results back to the hooks
    // below.
    QuoteScrapeContext ctx;
    ctx.tNow = m_ctx.clock.Now();
    ctx.nAlertType = m_ctx.settings.m_nAlertType;
    ctx.pPort = this;
    const auto& symbols = client.RequestSymbols();
    tickora::ParseQuotePage(*client.m_pServer, std::span<CStockInfo* const>(symbols),
                            client.m_bMultiSymbol, std::span<const std::string>(lines), ctx);
}

void CFrameQuotes::UpdateSymbolViews(CStockInfo& stock, std::uint32_t lHint)
{
    m_ctx.doc.UpdateAllViews(nullptr, lHint, &stock);
}

void CFrameQuotes::UpdateTickerItem(CStockInfo& stock, bool bNewQuote)
{
    m_ctx.ticker.UpdateTickerItem(&stock, bNewQuote);
}

void CFrameQuotes::AppendIntradayHistory(CStockInfo& stock)
{
    m_ctx.doc.AppendIntradayHistory(&stock);
}

void CFrameQuotes::SetModifiedFlag()
{
    m_ctx.doc.SetModifiedFlag(true);
}

}  // namespace tickora
