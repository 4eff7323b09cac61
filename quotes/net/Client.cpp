// The quote client over CHttpExchange.
#include "quotes/net/Client.h"

#include "model/Strings.h"
#include "quotes/QuoteServer.h"
#include "quotes/UpdateHttpText.h"
#include "quotes/UpdateScheduler.h"
#include "quotes/UpdateStrings.h"

namespace tickora {

namespace {

// Marks a client as inside one of its own notifications, so it is never freed under itself.
struct HandlerScope {
    // A count and not a flag: if one notification arrives inside another, the depth stays above
    // zero until the outer one ends. The destructor lowers it on every early return too.
    explicit HandlerScope(CUpdateClient& c) : client(c) { ++client.m_nHandlerDepth; }
    ~HandlerScope() { --client.m_nHandlerDepth; }
    CUpdateClient& client;
};

}  // namespace

CClient::CClient(CUpdateScheduler& scheduler, IHostResolver* resolver,
                 CHttpExchange::SocketFactory sockets)
    : m_scheduler(scheduler), m_exchange(*this)
{
    m_exchange.SetResolver(resolver);
    m_exchange.SetSocketFactory(std::move(sockets));
}

CClient::~CClient() = default;

void CClient::Touch()
{
    m_scheduler.TouchActivity(*this);
}

void CClient::Status(unsigned nMessageId, std::string_view arg)
{
    m_scheduler.SetStatusText(SubstituteArgs(UpdateString(nMessageId), {arg}));
}

// Reports the host the socket connects to, which differs from the service's own host when a proxy
// is used.
void CClient::Fail(unsigned nMessageId)
{
    m_scheduler.FailRequest(*this, nMessageId, m_request.strConnectHost);
}

// Picks the server, builds the request and hands it to the exchange; the later steps come back
// through the Exchange functions below. A client that has no symbols or no server is closed
// without a connection.
void CClient::StartRequest()
{
    HandlerScope scope(*this);
    if (m_symbols.empty()) {
        m_scheduler.CloseClient(this);
        return;
    }
    Touch();
    m_receivedTotal = 0;
    // The first symbol chooses the server for the whole request, so the symbols of one client must
    // belong to the same service.
    m_pServer = m_scheduler.ServerForSymbol(m_symbols.front());
    if (!m_pServer) {
        m_scheduler.CloseClient(this);  // no listed service: nothing can be asked
        return;
    }
    m_request = BuildQuoteRequest(*m_pServer, m_symbols, m_bMultiSymbol,
                                  m_scheduler.RequestContext(*m_pServer));
    m_strSentCookie = m_pServer->m_strCook;
    // A request that could not be built is reported as a failed connection, and the exchange is
    // never started.
    if (m_request.strText.empty() || m_request.strConnectHost.empty()) {
        Fail(IDS_UNABLE_TO_CONNECT);
        return;
    }
    // Written before Start, so that it cannot overwrite the text of a step reported from inside
    // Start.
    Status(IDS_LOOKING_UP, m_pServer->m_strName);
    m_exchange.Start(
        QString::fromLatin1(m_request.strConnectHost.data(),
                            static_cast<qsizetype>(m_request.strConnectHost.size())),
        static_cast<quint16>(m_request.nConnectPort),
        QByteArray(m_request.strText.data(), static_cast<qsizetype>(m_request.strText.size())));
}

// Only stops the exchange; the scheduler is not told from here.
void CClient::CloseSocket()
{
    m_exchange.Abort();
}

void CClient::ExchangeConnectFailed()
{
    HandlerScope scope(*this);
    Touch();
    Fail(IDS_UNABLE_TO_CONNECT);
}

void CClient::ExchangeConnecting()
{
    HandlerScope scope(*this);
    Touch();
    Status(IDS_CONNECTING_TO, m_pServer ? m_pServer->m_strName : std::string());
}

void CClient::ExchangeConnected()
{
    HandlerScope scope(*this);
    Touch();
    m_scheduler.ConnectionSucceeded(*this);
    Status(IDS_SENDING_REQUEST);
}

// A partial send counts as activity but leaves the status text alone.
void CClient::ExchangeSending(bool allSent)
{
    HandlerScope scope(*this);
    Touch();
    if (allSent)
        Status(IDS_REQUEST_SENT);
}

void CClient::ExchangeSendFailed()
{
    HandlerScope scope(*this);
    Touch();
    Fail(IDS_UNABLE_TO_SEND);  // never "waiting for response" for a request that did not go out
}

void CClient::ExchangeData(qint64 bytesNow)
{
    HandlerScope scope(*this);
    Touch();
    // bytesNow is just the latest piece: 1000 and then 500 bytes show as 1500. StartRequest sets
    // the sum back to zero.
    m_receivedTotal += bytesNow;
    Status(IDS_RECEIVED, FormatReceivedSize(m_receivedTotal));
}

void CClient::ExchangeReceiveFailed(bool /*oversize*/)
{
    HandlerScope scope(*this);
    Touch();
    Fail(IDS_RECEIVE_FAILED);
}

void CClient::ExchangeClosed(bool truncated)
{
    HandlerScope scope(*this);
    Touch();
    if (truncated) {
        Fail(IDS_RECEIVE_FAILED);  // half a page would be read as a page
        return;
    }
    // "Idle" is shown only if no other client is active and this one still stands for its first
    // symbol. It comes before OnResponse, so any text written there replaces it.
    if (m_scheduler.GetActiveClientCount() == 1 &&
        m_scheduler.FindClientForSymbol(m_symbols.front()) == this)
        Status(IDS_IDLE);
    // The lines are copies, so the receive buffer can be emptied before the scheduler gets them.
    // That has to happen first, since OnResponse may close this client.
    const std::vector<std::string> lines =
        SplitQuoteResponseLines(m_exchange.ReceivedView(), m_pServer && m_pServer->m_nRsp);
    m_exchange.ClearReceived();
    m_scheduler.OnResponse(this, lines);  // may close this client; it is freed later, at idle
}

std::unique_ptr<CUpdateClient> CClientFactory::CreateClient(CUpdateScheduler& scheduler)
{
    // The socket factory is copied, not moved, because this object goes on to make further
    // clients.
    return std::make_unique<CClient>(scheduler, m_resolver, m_sockets);
}

}  // namespace tickora
