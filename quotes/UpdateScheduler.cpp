// Update queue, batching per service, connection limit, time-outs and client ending.
#include "quotes/UpdateScheduler.h"

#include "model/CashAccount.h"
#include "model/Hints.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/StockInfo.h"
#include "quotes/QuoteServerList.h"
#include "quotes/UpdateStrings.h"

#include <algorithm>

namespace tickora {

// Symbols wait in an ordered queue until dispatch hands one, or a batch for a single quote
// service, to a new client that sends the request. Dispatch does nothing until SetPorts has
// supplied a network port. Two pairs must be changed together: m_queue with its lookup set
// m_queued, and the symbols of m_active with m_inRequest. A closed client moves from m_active to
// m_finished and is destroyed later by DeleteFinishedClients, since code further up the stack may
// still be using it. A failed exchange stamps its service, which is then left alone for a few
// seconds.
CUpdateScheduler::CUpdateScheduler(CQuotewellDoc& doc, CSettings& settings,
                                   CQuoteServerList& servers, IUpdateClientFactory& factory,
                                   const IClock& clock)
    : m_doc(doc), m_settings(settings), m_servers(servers), m_factory(factory), m_clock(clock)
{}

CUpdateScheduler::~CUpdateScheduler()
{
    // Clients in m_finished had their sockets closed on the way there by CloseClient, so only the
    // active ones are left to close.
    for (auto& client : m_active)
        client->CloseSocket();
}

void CUpdateScheduler::SetStatusText(std::string_view text) const
{
    m_doc.SetStatusText(text);
}

int CUpdateScheduler::MaxConnections() const
{
    // At least one, because with a limit of 0 StartUpdate would put each symbol straight back and
    // the queue could not drain.
    return std::max(1, m_settings.m_nMaxConnections);
}

int CUpdateScheduler::EffectiveServerId(const CStockInfo* pSymbol) const
{
    const int id = pSymbol->m_nQuoteServer;
    if (id != -1 && m_servers.FindServerById(id) >= 0)
        return id;
    return m_settings.m_nQuoteServer;
}

CQuoteServer* CUpdateScheduler::ServerForSymbol(const CStockInfo* pSymbol) const
{
    return m_servers.GetServerById(EffectiveServerId(pSymbol));
}

CQuoteRequestContext CUpdateScheduler::RequestContext(const CQuoteServer& server) const
{
    CQuoteRequestContext context;
    context.bProxyEnabled = m_settings.m_bProxyEnabled;
    context.strProxyHost = m_settings.m_strProxyHost;
    context.nProxyPort = m_settings.m_nProxyPort;
    context.strProxyCredential = m_settings.m_strProxyCredential;
    context.bFirewallAsked = m_firewallServices.count(server.m_nId) > 0;
    if (m_ports.pFrame)
        context.strVersionText = m_ports.pFrame->VersionText();
    return context;
}

// ---- the queue ----

void CUpdateScheduler::QueueSymbol(CStockInfo* pSymbol)
{
    // Callers may pass null or a cash record: both are dropped here, which is why QueueDueSymbols
    // does not test for cash itself.
    if (!pSymbol || pSymbol->IsCash())
        return;
    // A symbol already waiting or being fetched keeps its place, so repeated calls add nothing and
    // do not renew m_tQueued.
    if (m_inRequest.count(pSymbol) || m_queued.count(pSymbol))
        return;
    pSymbol->m_tQueued = Now();
    m_queue.push_back(pSymbol);
    m_queued.insert(pSymbol);
    if (m_ports.pNetwork && !m_ports.pNetwork->IsNetworkUp())
        m_ports.pNetwork->RequestConnect();
}

void CUpdateScheduler::QueueAllSymbols()
{
    for (CStockInfo* s : m_doc.GetSymbols()) {
        if (s->m_nUpdateMode != 0 && !s->IsCash() && !s->m_bRequestPending)
            QueueSymbol(s);
    }
}

void CUpdateScheduler::QueueDueSymbols()
{
    const Time64 now = Now();
    for (CStockInfo* s : m_doc.GetSymbols()) {
        if (s->m_nUpdateMode == 0 || s->m_bRequestPending)
            continue;
        const Time64 t = GetNextUpdateTime(s);
        if (t == 0 || t > now)
            continue;
        // Without this a failed symbol would stay due on each later pass, since GetNextUpdateTime
        // counts from m_tError while m_bError is set.
        if (s->m_bError)
            s->m_tError = now;  // the next retry counts from this attempt
        QueueSymbol(s);
    }
}

// The interval in minutes is the larger of the service's minimum and the wanted value, where mode
// 1 uses the symbol's own interval and other modes the general one. A service minimum of 15 with a
// wanted 5 gives 60 * 15 = 900 seconds. If the service is not listed, the minimum is 5 minutes.
int CUpdateScheduler::GetUpdateInterval(const CStockInfo* pSymbol) const
{
    const CQuoteServer* server = m_servers.GetServerById(
        pSymbol->m_nQuoteServer == -1 ? m_settings.m_nQuoteServer : pSymbol->m_nQuoteServer);
    const int m = server ? server->m_nMu : 5;
    const int n =
        pSymbol->m_nUpdateMode == 1 ? pSymbol->m_nUpdateInterval : m_settings.m_nUpdateInterval;
    return 60 * std::max(m, n);
}

Time64 CUpdateScheduler::GetNextUpdateTime(const CStockInfo* pSymbol) const
{
    if (pSymbol->m_nUpdateMode == 0)
        return 0;
    // With this setting on, symbols outside the current view have no next update, so neither
    // QueueDueSymbols nor GetNextDueSymbol picks them.
    if (m_settings.m_bUpdateCurrentCategory &&
        !pSymbol->IsInView(static_cast<std::uint16_t>(m_doc.m_nCurrentView)))
        return 0;
    // A symbol in error follows the retry setting, in minutes, instead of its normal interval.
    // With a setting of 10 and an error at 1000, it is due at 1600; a setting of 0 turns retries
    // off.
    if (pSymbol->m_bError) {
        if (m_settings.m_nUpdateUnknown == 0)
            return 0;
        return pSymbol->m_tError + Time64{60} * m_settings.m_nUpdateUnknown;
    }
    return pSymbol->m_tLastUpdate + GetUpdateInterval(pSymbol);
}

// Finds the earliest due time by one pass over the document; on a tie the first symbol in document
// order wins. The seconds are negative when the symbol is overdue, and *pSeconds is left unchanged
// when null is returned.
CStockInfo* CUpdateScheduler::GetNextDueSymbol(int* pSeconds) const
{
    CStockInfo* best = nullptr;
    Time64 bestTime = 0;
    for (CStockInfo* s : m_doc.GetSymbols()) {
        if (s->IsCash() || s->m_nUpdateMode == 0 || s->m_bRequestPending)
            continue;
        const Time64 t = GetNextUpdateTime(s);
        if (t == 0)
            continue;
        if (!best || t < bestTime) {
            best = s;
            bestTime = t;
        }
    }
    if (best && pSeconds)
        *pSeconds = static_cast<int>(bestTime - Now());
    return best;
}

int CUpdateScheduler::FindInQueue(const CStockInfo* pSymbol) const
{
    // The set answers for symbols that are not queued, so the linear search runs only when it will
    // find something.
    if (!m_queued.count(pSymbol))
        return -1;
    const auto it = std::find(m_queue.begin(), m_queue.end(), pSymbol);
    return static_cast<int>(it - m_queue.begin());
}

void CUpdateScheduler::EmptyQueue()
{
    m_queue.clear();
    m_queued.clear();
}

void CUpdateScheduler::RemoveFromQueue(CStockInfo* pSymbol)
{
    if (!m_queued.erase(pSymbol))
        return;
    m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), pSymbol), m_queue.end());
}

void CUpdateScheduler::CancelAllRequests()
{
    // A client in the middle of its response refuses to close and stays active, so requests can
    // remain after this call. Finished clients whose last activity is under 3 seconds old are kept
    // too.
    CloseAllClients();
    EmptyQueue();
    DeleteFinishedClients(3);
}

// Appends to the caller's list: symbols in requests first, then the queue in its order.
// RequeueSymbols can take the list back once the requests are cancelled; before that QueueSymbol
// would skip them as already queued or in a request.
void CUpdateScheduler::CollectPendingSymbols(std::vector<CStockInfo*>& out) const
{
    for (const auto& client : m_active)
        out.insert(out.end(), client->RequestSymbols().begin(), client->RequestSymbols().end());
    out.insert(out.end(), m_queue.begin(), m_queue.end());
}

void CUpdateScheduler::RequeueSymbols(const std::vector<CStockInfo*>& symbols)
{
    for (CStockInfo* s : symbols) {
        if (s)
            QueueSymbol(s);
    }
}

void CUpdateScheduler::ClearUpdateErrors()
{
    for (CStockInfo* s : m_doc.GetSymbols()) {
        s->m_nRetryCount = 0;
        // The retry count is cleared for each symbol, but the views are told only about those
        // whose error mark changes.
        if (s->m_bError) {
            s->m_bError = false;
            m_doc.UpdateAllViews(nullptr, HINT_SYMBOL_STATE, s);
        }
    }
}

int CUpdateScheduler::CollectCashSymbols(std::vector<CStockInfo*>& out) const
{
    // The namespace is needed: inside the class the plain name means this member, which hides the
    // free function.
    const std::vector<CStockInfo*> cash = tickora::CollectCashSymbols(m_doc);
    out.insert(out.end(), cash.begin(), cash.end());
    return static_cast<int>(cash.size());
}

// ---- dispatch ----

bool CUpdateScheduler::DispatchNextUpdate()
{
    if (!m_ports.pNetwork || !m_ports.pNetwork->IsSocketsStarted() || m_queue.empty())
        return false;
    if (IsPrompting())
        return false;  // a prompt's nested loop must not start requests
    // The queue is left as it is while the network is down, so a later call can try the same
    // symbols again.
    if (!m_ports.pNetwork->IsNetworkUp()) {
        m_ports.pNetwork->ReconnectNetwork();
        return false;
    }
    if (m_settings.m_bMultiQuote) {
        ScheduleUpdates();
    } else {
        // One symbol per request holds a failed service just as batching does; without this
        // a server that resets every connection would be asked again on every tick.
        if (IsServiceHeld(EffectiveServerId(m_queue.front())))
            return false;
        CStockInfo* head = m_queue.front();
        m_queue.erase(m_queue.begin());
        // Must come before StartUpdate: at the connection limit it puts the symbol back through
        // InsertAtHead, which ignores symbols still in m_queued, and the symbol would be lost.
        m_queued.erase(head);
        StartUpdate(head);
    }
    return true;
}

// The symbol at the head chooses the service, and the batch then collects others for that service
// from the whole queue, up to the service's limit. For a queue A1 B1 A2 A3 and a limit of 2, A1
// and A2 are sent and B1 A3 remain in order. Returns true only if a client was started.
bool CUpdateScheduler::ScheduleUpdates()
{
    if (m_queue.empty())
        return false;
    const int serviceId = EffectiveServerId(m_queue.front());
    CQuoteServer* server = m_servers.GetServerById(serviceId);
    if (!server) {
        // Neither the symbol's service nor the default one is listed: it cannot be fetched.
        m_queued.erase(m_queue.front());
        m_queue.erase(m_queue.begin());
        return false;
    }
    if (IsServiceHeld(serviceId))
        return false;  // the whole queue waits

    const std::size_t limit = static_cast<std::size_t>(std::max(1, server->m_nMms));
    std::vector<CStockInfo*> batch;
    auto keep = m_queue.begin();
    // One pass splits the queue in place: symbols not taken are shifted down to `keep`, and the
    // tail is cut off afterwards. Pending symbols stay queued until their present request ends.
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        CStockInfo* s = *it;
        if (batch.size() < limit && !s->m_bRequestPending && EffectiveServerId(s) == serviceId) {
            batch.push_back(s);
            m_queued.erase(s);
        } else {
            *keep++ = s;
        }
    }
    m_queue.erase(keep, m_queue.end());
    if (batch.empty())
        return false;
    // Both lists are counted because a client may move from active to finished inside
    // StartRequest. At the connection limit the batch goes back to the queue, the sum does not
    // change and the result is false.
    const std::size_t before = m_active.size() + m_finished.size();
    if (server->m_nMms > 1)
        StartBatchUpdate(std::move(batch));
    else
        StartUpdate(batch.front());
    return m_active.size() + m_finished.size() >
           before;  // a client that failed at once started too
}

CUpdateClient* CUpdateScheduler::CreateActiveClient()
{
    m_active.push_back(m_factory.CreateClient(*this));
    CUpdateClient* client = m_active.back().get();
    client->m_tLastActivity = Now();
    client->m_tStarted = client->m_tLastActivity;
    return client;
}

void CUpdateScheduler::SetPending(CStockInfo* pSymbol, bool bPending)
{
    pSymbol->m_bRequestPending = bPending;
    m_doc.UpdateAllViews(nullptr, HINT_SYMBOL_STATE, pSymbol);
}

// Puts symbols back in front of the queue in their given order: A B before C D gives A B C D. The
// insert into m_queued also filters out those already queued and repeats within the list.
void CUpdateScheduler::InsertAtHead(const std::vector<CStockInfo*>& symbols)
{
    std::vector<CStockInfo*> fresh;
    for (CStockInfo* s : symbols) {
        if (m_queued.insert(s).second)
            fresh.push_back(s);
    }
    m_queue.insert(m_queue.begin(), fresh.begin(), fresh.end());
}

void CUpdateScheduler::StartUpdate(CStockInfo* pSymbol)
{
    if (!pSymbol)
        return;
    // At the limit, or while an earlier request for this symbol is open, it waits at the head so
    // that it does not lose its turn.
    if (pSymbol->m_bRequestPending || static_cast<int>(m_active.size()) >= MaxConnections()) {
        InsertAtHead({pSymbol});
        return;
    }
    SetPending(pSymbol, true);
    CUpdateClient* client = CreateActiveClient();
    client->AddRequestSymbol(pSymbol);
    m_inRequest[pSymbol] = client;
    client->StartRequest();  // may close the client at once; it is not touched afterwards
}

void CUpdateScheduler::StartBatchUpdate(std::vector<CStockInfo*> symbols)
{
    if (symbols.empty())
        return;
    if (static_cast<int>(m_active.size()) >= MaxConnections()) {
        InsertAtHead(symbols);
        return;
    }
    // The symbols are marked, added to the client and entered in m_inRequest before StartRequest,
    // because a request that fails at once goes through CloseClient, which undoes all of this by
    // way of ReleaseSymbols.
    for (CStockInfo* s : symbols)
        SetPending(s, true);
    CUpdateClient* client = CreateActiveClient();
    for (CStockInfo* s : symbols) {
        client->AddRequestSymbol(s);
        m_inRequest[s] = client;
    }
    client->m_bMultiSymbol = true;
    client->StartRequest();
}

// ---- clients ----

CUpdateClient* CUpdateScheduler::FindClientForSymbol(const CStockInfo* pSymbol) const
{
    const auto it = m_inRequest.find(pSymbol);
    return it == m_inRequest.end() ? nullptr : it->second;
}

void CUpdateScheduler::ReleaseSymbols(CUpdateClient& client)
{
    for (CStockInfo* s : client.RequestSymbols()) {
        const auto it = m_inRequest.find(s);
        // The entry is removed only if it still points to this client, so a newer request for the
        // same symbol keeps its own.
        if (it != m_inRequest.end() && it->second == &client)
            m_inRequest.erase(it);
        SetPending(s, false);
    }
}

// Returns false for a client that is not active, null included, or that is handling its response.
// The search compares addresses only, so a client already finished can be passed again without
// effect.
bool CUpdateScheduler::CloseClient(CUpdateClient* pClient)
{
    const auto it = std::find_if(m_active.begin(), m_active.end(),
                                 [pClient](const auto& c) { return c.get() == pClient; });
    if (it == m_active.end() || pClient->m_bInResponse)
        return false;
    // Ownership is taken out first so that the connection slot is free and m_active no longer
    // holds the client while the views are notified. The object itself lives on in m_finished.
    std::unique_ptr<CUpdateClient> owned = std::move(*it);
    m_active.erase(it);
    ReleaseSymbols(*owned);
    owned->CloseSocket();
    m_finished.push_back(std::move(owned));
    return true;
}

void CUpdateScheduler::CloseAllClients()
{
    std::size_t i = 0;
    while (i < m_active.size()) {
        // A successful close erases the entry and the next client slides into index i, so i moves
        // on only when a close is refused.
        if (!CloseClient(m_active[i].get()))
            ++i;
    }
}

bool CUpdateScheduler::IsServiceHeld(int nServerId) const
{
    const CQuoteServer* server = m_servers.GetServerById(nServerId);
    // The limit is inclusive: after a failure at 100 the service is held through 105 and free at
    // 106. An unlisted service is not held.
    return server && Now() - server->m_tLastFailure <= kServiceHoldSeconds;
}

void CUpdateScheduler::HoldService(CQuoteServer* pServer)
{
    if (pServer)
        pServer->m_tLastFailure = Now();
}

// Three time-outs, cut at the 600-second cap, but not less than one time-out: 30 gives 90, 300
// gives 600 and 900 stays 900. Values below 1 count as 1.
Time64 RequestDeadlineSeconds(int nInactivityTimeout)
{
    const Time64 timeout = std::max(1, nInactivityTimeout);
    return std::max(timeout,
                    std::min(timeout * kRequestDeadlineTimeouts, kRequestDeadlineCapSeconds));
}

void CUpdateScheduler::CheckTimeouts(int nSeconds)
{
    const Time64 now = Now();
    const Time64 deadline = RequestDeadlineSeconds(nSeconds);
    std::size_t i = 0;
    while (i < m_active.size()) {
        CUpdateClient* client = m_active[i].get();
        // Silence is measured from the last activity, the deadline from the start, so a server
        // that keeps sending small pieces still runs into the second test.
        const bool silent = now - client->m_tLastActivity >= nSeconds;
        const bool overdue = now - client->m_tStarted >= deadline;
        if ((silent || overdue) && !client->m_bInResponse) {
            SetStatusText(UpdateString(IDS_REQUEST_TIMED_OUT));
            HoldService(client->m_pServer);  // a silent server is a failed exchange too
            if (CloseClient(client))
                continue;
        }
        ++i;
    }
}

// Works from the oldest closed client and stops at the first that must stay, so later ones wait
// behind it. An age of 0 or less drops the age test but not the handler test, which protects an
// object whose own method is still running.
void CUpdateScheduler::DeleteFinishedClients(int nMinAgeSeconds)
{
    const Time64 now = Now();
    while (!m_finished.empty()) {
        const CUpdateClient& head = *m_finished.front();
        if (head.m_nHandlerDepth > 0)
            break;  // still inside its own notification
        if (nMinAgeSeconds > 0 && now - head.m_tLastActivity < nMinAgeSeconds)
            break;
        m_finished.erase(m_finished.begin());
    }
}

void CUpdateScheduler::TouchActivity(CUpdateClient& client)
{
    // Only the silence test starts afresh; m_tStarted is not moved, so the overall deadline keeps
    // running.
    client.m_tLastActivity = Now();
    if (m_ports.pNetwork)
        m_ports.pNetwork->NoteNetworkActivity(client.m_tLastActivity);
}

void CUpdateScheduler::FailRequest(CUpdateClient& client, unsigned nMessageId,
                                   std::string_view connectHost)
{
    SetStatusText(SubstituteArgs(UpdateString(nMessageId), {connectHost}));
    // The hold is set before the client is closed, so symbols released by the close find the
    // service already held.
    HoldService(client.m_pServer);
    client.CloseSocket();
    CloseClient(&client);
}

void CUpdateScheduler::ConnectionSucceeded(CUpdateClient& client)
{
    if (client.m_pServer)
        client.m_pServer->m_tLastFailure = 0;
}

}  // namespace tickora
