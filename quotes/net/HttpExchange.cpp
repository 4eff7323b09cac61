// The socket side of one exchange. Each start gets a fresh socket; an old one is detached and
// released with deleteLater, so a restart from inside a listener call never touches a socket
// that is still delivering its own signal.
#include "quotes/net/HttpExchange.h"

#include "quotes/net/HostResolver.h"

namespace tickora {

namespace {
// The empty line of an answer normally comes in its first packet; past this a text without
// one is taken as having no header, and is no longer searched at every read.
constexpr qsizetype kHeaderSearchLimit = 64 * 1024;
}  // namespace

CHttpExchange::CHttpExchange(IHttpExchangeListener& listener, QObject* parent)
    : QObject(parent), m_listener(listener)
{}

CHttpExchange::~CHttpExchange()
{
    Abort();
}

void CHttpExchange::Start(const QString& host, quint16 port, QByteArray request)
{
    Abort();
    m_running = true;
    m_host = host;
    m_port = port;
    m_request = std::move(request);
    m_received.clear();
    const std::uint64_t generation = m_generation;

    QHostAddress literal;
    if (literal.setAddress(host)) {
        QMetaObject::invokeMethod(
            this,
            [this, generation, literal] {
                if (generation == m_generation)
                    ConnectTo(literal);
            },
            Qt::QueuedConnection);
        return;
    }
    IHostResolver& resolver = m_resolver ? *m_resolver : DefaultHostResolver();
    m_lookupId = resolver.Lookup(host, [this, generation](bool ok, const QHostAddress& address) {
        if (generation != m_generation)
            return;
        m_lookupId = 0;
        if (ok) {
            ConnectTo(address);
        } else {
            m_running = false;
            m_listener.ExchangeConnectFailed();
        }
    });
    if (m_lookupId == 0) {
        // A look-up that cannot start fails now rather than leaving the request hanging.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation != m_generation)
                    return;
                m_running = false;
                m_listener.ExchangeConnectFailed();
            },
            Qt::QueuedConnection);
    }
}

void CHttpExchange::Abort()
{
    ++m_generation;
    if (m_lookupId != 0) {
        (m_resolver ? *m_resolver : DefaultHostResolver()).Cancel(m_lookupId);
        m_lookupId = 0;
    }
    DropSocket();
    m_running = false;
    m_connected = false;
    m_sendFailed = false;
    m_sent = 0;
    m_headerEnd = -1;
    m_contentLength = -1;
}

void CHttpExchange::DropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    // Not our child any more: destroying the exchange from inside the socket's own signal
    // must not delete the socket under it.
    socket->setParent(nullptr);
    socket->deleteLater();
}

void CHttpExchange::ConnectTo(const QHostAddress& address)
{
    m_received.clear();
    m_socket = m_socketFactory ? m_socketFactory() : new QTcpSocket;
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::connected, this, &CHttpExchange::OnConnected);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &CHttpExchange::OnBytesWritten);
    connect(m_socket, &QTcpSocket::readyRead, this, &CHttpExchange::OnReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &CHttpExchange::OnDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &CHttpExchange::OnError);
    QPointer<CHttpExchange> self(this);
    const std::uint64_t generation = m_generation;
    m_listener.ExchangeConnecting();
    if (!self || generation != m_generation)
        return;
    m_socket->connectToHost(address, m_port);
}

void CHttpExchange::OnConnected()
{
    const std::uint64_t generation = m_generation;
    QPointer<CHttpExchange> self(this);
    m_connected = true;
    m_listener.ExchangeConnected();
    if (!self || generation != m_generation || !m_socket)
        return;
    if (m_socket->write(m_request) < 0) {
        ReportSendFailed();
        return;
    }
    m_listener.ExchangeSending(false);
}

void CHttpExchange::OnBytesWritten(qint64 bytes)
{
    m_sent += bytes;
    m_listener.ExchangeSending(m_sent >= m_request.size());
}

void CHttpExchange::OnReadyRead()
{
    if (!m_socket)
        return;
    const std::uint64_t generation = m_generation;
    QPointer<CHttpExchange> self(this);
    const QByteArray chunk = m_socket->readAll();
    if (chunk.isEmpty())
        return;
    if (static_cast<std::size_t>(m_received.size()) + static_cast<std::size_t>(chunk.size()) >
        m_maxBytes) {
        m_running = false;
        DropSocket();
        m_listener.ExchangeReceiveFailed(true);
        return;
    }
    m_received.append(chunk);  // QByteArray grows its capacity geometrically
    m_listener.ExchangeData(chunk.size());
    if (!self || generation != m_generation)
        return;
    if (BodyComplete())
        Finish(false);
}

bool CHttpExchange::BodyComplete()
{
    if (m_headerEnd < 0) {
        if (m_received.size() > kHeaderSearchLimit + 4)
            return false;
        const std::size_t end = FindHeaderEnd(ReceivedView());
        if (end == std::string_view::npos)
            return false;
        m_headerEnd = static_cast<qsizetype>(end);
        const auto length = ContentLength(ReceivedView());
        m_contentLength = length ? static_cast<qint64>(*length) : -2;
    }
    return m_contentLength >= 0 && m_received.size() - m_headerEnd >= m_contentLength;
}

void CHttpExchange::OnDisconnected()
{
    if (m_running && m_connected && m_sent < m_request.size() && m_received.isEmpty()) {
        const std::uint64_t generation = m_generation;
        QPointer<CHttpExchange> self(this);
        ReportSendFailed();
        if (!self || generation != m_generation)
            return;
    }
    BodyComplete();
    const bool truncated =
        m_contentLength >= 0 && m_received.size() - m_headerEnd < m_contentLength;
    Finish(truncated);
}

void CHttpExchange::Finish(bool truncated)
{
    if (!m_running)
        return;
    m_running = false;
    DropSocket();
    m_listener.ExchangeClosed(truncated);
}

void CHttpExchange::ReportSendFailed()
{
    if (m_sendFailed)
        return;
    m_sendFailed = true;
    m_listener.ExchangeSendFailed();
}

void CHttpExchange::OnError(QAbstractSocket::SocketError error)
{
    if (!m_running)
        return;
    if (!m_connected) {
        m_running = false;
        DropSocket();
        m_listener.ExchangeConnectFailed();
        return;
    }
    // A connection that breaks before the whole request went out, and before any answer came,
    // failed to send, whatever the socket calls the error: a reset while sending reads as
    // "remote host closed" too.
    if (m_sent < m_request.size() && m_received.isEmpty()) {
        ReportSendFailed();
        return;
    }
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;  // the close follows
    m_listener.ExchangeReceiveFailed(false);
}

}  // namespace tickora
