// The general one-URL HTTP/1.0 client of the dialogs (symbol lookup, version query, download).
// It knows nothing of quotes: it reports every step to its listener with an HCN_* event and
// keeps the answer as lines, or as header lines plus the raw body.
#pragma once

#include "quotes/UpdateHttpText.h"
#include "quotes/net/HttpExchange.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

enum HttpClientEvent {
    HCN_STARTED = 0,
    HCN_CONNECTED = 1,
    HCN_CONNECT_FAILED = 2,
    HCN_SENDING = 3,
    HCN_SEND_FAILED = 4,
    HCN_DATA = 5,
    HCN_RECEIVE_FAILED = 6,
    HCN_DONE = 7,
    HCN_SENT = 8,
};

class CHttpClient;

// Called synchronously from inside the client's socket handling: a listener may read the
// answer or call AbortRequest there, and may even delete the client (the client notices).
class IHttpClientListener {
public:
    virtual ~IHttpClientListener() = default;
    // value: the bytes read now for HCN_DATA, else 0.
    virtual void OnHttpClientNotify(CHttpClient& client, int clientId, int event, qint64 value) = 0;
};

class CHttpClient final : public QObject, private IHttpExchangeListener {
    Q_OBJECT
public:
    enum Method {
        kGet = 0,
        kPost = 1
    };

    explicit CHttpClient(QObject* parent = nullptr);
    ~CHttpClient() override;

    // Set by the owner before StartRequest.
    std::string proxyHost;  // empty: direct
    int proxyPort = 0;      // 0: no proxy
    int method = kGet;      // anything but GET or POST builds no request
    std::string host;
    int port = 80;
    std::string path;   // with its leading '/'
    std::string query;  // without the '?'
    std::string body;   // form data of a POST
    std::vector<std::string> extraHeaders;
    IHttpClientListener* listener = nullptr;
    int clientId = 0;
    bool keepBody = false;

    void SetResolver(IHostResolver* resolver) { m_exchange.SetResolver(resolver); }
    void SetSocketFactory(CHttpExchange::SocketFactory sockets)
    {
        m_exchange.SetSocketFactory(std::move(sockets));
    }
    // The answer cap; the download of a large file may raise it.
    void SetMaxResponseBytes(std::size_t bytes) { m_exchange.SetMaxResponseBytes(bytes); }

    void StartRequest();
    void AbortRequest();
    void BuildRequest();
    void ResetRequest();
    void SetRequestUrl(std::string_view url, int nMethod);

    const std::string& RequestText() const { return m_request; }
    bool GetStatusCode(int& status) const;
    // Works while the raw answer is held: during HCN_DATA, and after HCN_DONE until the next
    // start or abort.
    std::string GetHeaderValue(std::string_view name) const;
    int FindResponseLine(std::string_view text, bool matchCase, int start) const;
    bool GetResponseLine(int index, std::string& line) const;
    int ResponseLineCount() const { return static_cast<int>(m_lines.size()); }
    const std::vector<std::string>& ResponseLines() const { return m_lines; }
    void SplitLinesAtBreaks();
    void SplitLinesAtCells();

    // With keepBody, after HCN_DONE: the bytes after the empty line that ends the header.
    std::string_view Body() const;
    qint64 BodyLength() const { return static_cast<qint64>(Body().size()); }
    qint64 BytesReceived() const { return m_exchange.Received().size(); }

private:
    void NotifyOwner(int event, qint64 value = 0);

    void ExchangeConnectFailed() override;
    void ExchangeConnected() override;
    void ExchangeSending(bool allSent) override;
    void ExchangeSendFailed() override;
    void ExchangeData(qint64 bytesNow) override;
    void ExchangeReceiveFailed(bool oversize) override;
    void ExchangeClosed(bool truncated) override;

    CHttpExchange m_exchange;
    std::string m_request;
    std::vector<std::string> m_lines;
    std::size_t m_bodyOffset = std::string::npos;
};

}  // namespace tickora
