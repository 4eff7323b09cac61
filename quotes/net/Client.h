// One quote request on a real socket: builds the service's request, looks the host up without
// blocking, connects (directly or through the proxy), sends, collects the answer, cuts it into
// lines with the quote splitter and hands them to the scheduler's response handling. Every
// step writes its status text.
#pragma once

#include "quotes/UpdateClient.h"
#include "quotes/UpdateRequest.h"
#include "quotes/net/HttpExchange.h"

#include <QObject>

namespace tickora {

class IHostResolver;

class CClient final : public QObject, public CUpdateClient, private IHttpExchangeListener {
    Q_OBJECT
public:
    CClient(CUpdateScheduler& scheduler, IHostResolver* resolver,
            CHttpExchange::SocketFactory sockets = {});
    ~CClient() override;

    void StartRequest() override;
    void CloseSocket() override;

    const CQuoteRequest& Request() const { return m_request; }
    long long ReceivedTotal() const { return m_receivedTotal; }

private:
    void ExchangeConnectFailed() override;
    void ExchangeConnecting() override;
    void ExchangeConnected() override;
    void ExchangeSending(bool allSent) override;
    void ExchangeSendFailed() override;
    void ExchangeData(qint64 bytesNow) override;
    void ExchangeReceiveFailed(bool oversize) override;
    void ExchangeClosed(bool truncated) override;

    void Touch();
    void Fail(unsigned nMessageId);
    void Status(unsigned nMessageId, std::string_view arg = {});

    CUpdateScheduler& m_scheduler;
    CHttpExchange m_exchange;
    CQuoteRequest m_request;
    long long m_receivedTotal = 0;
};

// Makes the scheduler's clients; every client resolves names through the given resolver
// (the system one when null) and connects on sockets from the given factory (plain ones when
// empty).
class CClientFactory final : public IUpdateClientFactory {
public:
    explicit CClientFactory(IHostResolver* resolver = nullptr,
                            CHttpExchange::SocketFactory sockets = {})
        : m_resolver(resolver), m_sockets(std::move(sockets))
    {}
    std::unique_ptr<CUpdateClient> CreateClient(CUpdateScheduler& scheduler) override;

private:
    IHostResolver* m_resolver;
    CHttpExchange::SocketFactory m_sockets;
};

}  // namespace tickora
