// One HTTP/1.0 exchange on a QTcpSocket: look-up, connect, send, collect, end. Both the quote
// client and the general client drive their requests through it and translate its steps into
// their own status texts or events. An answer ends when the server closes, or as soon as the
// body bytes its Content-Length names have arrived (servers asked for Keep-Alive may never
// close); it is capped so a hostile server cannot grow it without bound.
#pragma once

#include "quotes/UpdateHttpText.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <cstdint>
#include <functional>

namespace tickora {

class IHostResolver;

class IHttpExchangeListener {
public:
    virtual ~IHttpExchangeListener() = default;
    // The name did not resolve, the look-up could not start, or the connection was refused.
    virtual void ExchangeConnectFailed() = 0;
    // The address is known and the connection attempt starts.
    virtual void ExchangeConnecting() {}
    virtual void ExchangeConnected() = 0;
    // Some request bytes left; allSent once the whole request is out.
    virtual void ExchangeSending(bool allSent) = 0;
    virtual void ExchangeSendFailed() = 0;
    virtual void ExchangeData(qint64 bytesNow) = 0;
    // The connection failed while receiving, or the answer passed the size cap.
    virtual void ExchangeReceiveFailed(bool oversize) = 0;
    // The server closed or the Content-Length body is complete. truncated: the server closed
    // before the body its Content-Length named had arrived.
    virtual void ExchangeClosed(bool truncated) = 0;
};

class CHttpExchange final : public QObject {
    Q_OBJECT
public:
    // Makes the socket of each connection attempt (a plain QTcpSocket when empty); tests hand in
    // sockets that fail the way a broken network does. The exchange takes ownership.
    using SocketFactory = std::function<QTcpSocket*()>;

    explicit CHttpExchange(IHttpExchangeListener& listener, QObject* parent = nullptr);
    ~CHttpExchange() override;

    void SetResolver(IHostResolver* resolver) { m_resolver = resolver; }
    void SetSocketFactory(SocketFactory factory) { m_socketFactory = std::move(factory); }
    void SetMaxResponseBytes(std::size_t bytes) { m_maxBytes = bytes; }

    // Starts looking up host (unless it is an address literal) and connecting; the request
    // bytes go out once connected. Every outcome arrives through the listener, never inside
    // this call.
    void Start(const QString& host, quint16 port, QByteArray request);
    // Stops everything; no listener call follows.
    void Abort();
    bool IsRunning() const { return m_running; }

    const QByteArray& Received() const { return m_received; }
    std::string_view ReceivedView() const
    {
        return {m_received.constData(), static_cast<std::size_t>(m_received.size())};
    }
    void ClearReceived() { m_received = QByteArray(); }
    qint64 BytesSent() const { return m_sent; }

private:
    void ConnectTo(const QHostAddress& address);
    void OnConnected();
    void OnBytesWritten(qint64 bytes);
    void OnReadyRead();
    void OnDisconnected();
    void OnError(QAbstractSocket::SocketError error);
    void Finish(bool truncated);
    void ReportSendFailed();
    bool BodyComplete();
    void DropSocket();

    IHttpExchangeListener& m_listener;
    IHostResolver* m_resolver = nullptr;
    SocketFactory m_socketFactory;
    QPointer<QTcpSocket> m_socket;
    QString m_host;
    quint16 m_port = 0;
    QByteArray m_request;
    QByteArray m_received;
    qint64 m_sent = 0;
    std::size_t m_maxBytes = kMaxResponseBytes;
    int m_lookupId = 0;
    qsizetype m_headerEnd = -1;   // -1 while the empty line has not been seen
    qint64 m_contentLength = -1;  // -2: the header names no length
    bool m_running = false;
    bool m_connected = false;
    bool m_sendFailed = false;       // reported once per exchange
    std::uint64_t m_generation = 0;  // bumped by Start and Abort: stale callbacks compare it
};

}  // namespace tickora
