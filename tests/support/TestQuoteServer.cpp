// Local test HTTP server; see the header.
#include "tests/support/TestQuoteServer.h"

#include <QFile>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <sys/socket.h>

namespace tickora {

namespace {

// Answers HTTP requests from inside the test's own event loop, so a test must keep that loop
// running to get a reply. An accepted socket gets a buffer in m_pending; OnReadyRead adds to it
// until header and body are complete, records the request, and Answer sends what Choose picked.
// After that the buffer holds a single zero byte, which marks the connection as answered until it
// disconnects and its entry is erased. Replies and handlers are looked up when a request
// completes, so a test can change them between requests.
qsizetype FindRequestHeaderEnd(const QByteArray& data, qsizetype* bodyStart)
{
    qsizetype at = data.indexOf("\r\n\r\n");
    if (at >= 0) {
        *bodyStart = at + 4;
        return at;
    }
    at = data.indexOf("\n\n");
    if (at >= 0) {
        *bodyStart = at + 2;
        return at;
    }
    return -1;
}

// Splits on '\n' only; trimming removes the '\r' that CRLF headers leave, so both line-end styles
// work. The first match wins, and a missing header gives an empty array, which a caller reading a
// number sees as 0.
QByteArray HeaderOf(const QByteArray& head, const QByteArray& name)
{
    const QByteArray wanted = name.toLower();
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Skips lines without a colon, and those that start with one and so have no name.
        if (colon <= 0)
            continue;
        if (line.left(colon).trimmed().toLower() == wanted)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

}  // namespace

QByteArray CTestQuoteServer::Request::Header(const QByteArray& name) const
{
    qsizetype bodyStart = 0;
    const qsizetype end = FindRequestHeaderEnd(raw, &bodyStart);
    // A request without a header end is searched whole, so a hand-made Request with partial raw
    // bytes still works.
    return HeaderOf(end >= 0 ? raw.left(end) : raw, name);
}

CTestQuoteServer::CTestQuoteServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &CTestQuoteServer::OnNewConnection);
}

CTestQuoteServer::~CTestQuoteServer() = default;

bool CTestQuoteServer::Listen()
{
    // Port 0 lets the system pick a free port, so Port() is meaningful only after this has
    // succeeded.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 CTestQuoteServer::Port() const
{
    return m_server.serverPort();
}

int CTestQuoteServer::OpenConnections() const
{
    // An answered connection still counts here, because its entry stays until the socket
    // disconnects.
    return static_cast<int>(m_pending.size());
}

CTestQuoteServer::Reply CTestQuoteServer::FileReply(const QString& path)
{
    Reply reply;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing fixture becomes a 404 that carries the path, so the failing test shows which
        // file was not found.
        reply.status = 404;
        reply.reason = "Not Found";
        reply.body = "fixture missing: " + path.toUtf8();
        return reply;
    }
    const QByteArray data = file.readAll();
    if (data.startsWith("HTTP/"))
        reply.raw = data;
    else
        reply.body = data;
    return reply;
}

CTestQuoteServer::Reply CTestQuoteServer::TextReply(const QByteArray& body, int status,
                                                    const QByteArray& reason)
{
    Reply reply;
    reply.body = body;
    reply.status = status;
    reply.reason = reason;
    return reply;
}

void CTestQuoteServer::OnNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is drained.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        m_pending[socket] = QByteArray();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        // The entry is erased before the socket goes, so m_pending never keeps a key to a deleted
        // socket. deleteLater is needed because the socket is still emitting this signal.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.erase(socket);
            socket->deleteLater();
        });
        if (resetAfterAcceptMs >= 0)
            ResetLater(socket, resetAfterAcceptMs);
    }
}

void CTestQuoteServer::ResetLater(QTcpSocket* socket, int ms)
{
    // Linger 0 turns the close into a reset, as a crashed server would.
    linger lin{1, 0};
    ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &lin,
                 sizeof lin);
    // The socket may go away before the time is up. As the timer's context it cancels the call
    // when destroyed, and the guard covers the same case.
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(ms, socket, [guard] {
        if (guard)
            guard->abort();
    });
}

void CTestQuoteServer::OnReadyRead(QTcpSocket* socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    QByteArray& data = it->second;
    // An empty buffer does not count as answered, since startsWith needs at least one byte.
    const bool answered = data.startsWith('\0');  // a connection answers one request only
    if (answered) {
        // Later bytes are read and dropped, so they neither pile up nor start a second request.
        socket->readAll();
        return;
    }
    data += socket->readAll();
    qsizetype bodyStart = 0;
    const qsizetype end = FindRequestHeaderEnd(data, &bodyStart);
    if (end < 0)
        return;
    const QByteArray head = data.left(end);
    // Without a Content-Length this is 0, so a plain GET is complete as soon as its header has
    // ended.
    const qsizetype length = HeaderOf(head, "Content-Length").toLongLong();
    // The body is still short; the buffer is kept and the next readyRead continues from here.
    if (data.size() - bodyStart < length)
        return;

    Request request;
    // Cuts off anything beyond the declared length: a header part of 60 bytes with a length of 10
    // records 70 bytes.
    request.raw = data.left(bodyStart + length);
    const qsizetype lineEnd = head.indexOf('\n');
    // "POST /lookup HTTP/1.0" splits into three parts; value() gives an empty array for a part
    // that is absent instead of failing.
    const QList<QByteArray> first = (lineEnd < 0 ? head : head.left(lineEnd)).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    request.body = data.mid(bodyStart, length);
    m_requests.append(request);
    // Marked before Answer runs, because a close there can emit disconnected at once and erase the
    // entry that data refers to.
    data = QByteArray(1, '\0');
    Answer(socket, request);
}

// A set handler decides alone, and routes and the default are then not looked at.
CTestQuoteServer::Reply CTestQuoteServer::Choose(const Request& request) const
{
    if (handler)
        return handler(request);
    QByteArray path = request.target;
    if (path.startsWith("http://")) {
        const qsizetype slash = path.indexOf('/', 7);
        path = slash >= 0 ? path.mid(slash) : QByteArray("/");
    }
    const Reply* best = nullptr;
    qsizetype bestLength = -1;
    for (const auto& [prefix, reply] : m_routes) {
        // With routes "/q" and "/quotes", the path "/quotes?s=T" takes "/quotes", since 7
        // characters beat 2.
        if (path.startsWith(prefix) && prefix.size() > bestLength) {
            best = &reply;
            bestLength = prefix.size();
        }
    }
    return best ? *best : m_default;
}

void CTestQuoteServer::Answer(QTcpSocket* socket, const Request& request)
{
    const Reply reply = Choose(request);
    if (reply.behaviour == Behaviour::kNeverAnswer)
        return;
    if (reply.behaviour == Behaviour::kCloseAtOnce) {
        socket->disconnectFromHost();
        return;
    }

    QByteArray out;
    // Raw bytes replace the built answer, but the behaviour still decides below how they are sent
    // and how the connection ends.
    if (!reply.raw.isEmpty()) {
        out = reply.raw;
    } else if (reply.behaviour == Behaviour::kNoStatusLine) {
        out = reply.body;
    } else {
        QByteArray body = reply.body;
        if (reply.behaviour == Behaviour::kOversize)
            body = QByteArray(reply.oversizeBytes, 'x');
        out = "HTTP/1.0 " + QByteArray::number(reply.status) + " " + reply.reason + "\r\n";
        out += "Server: TestQuoteServer\r\n";
        for (const QByteArray& line : reply.headers)
            out += line + "\r\n";
        // Keep-open replies need the length because no close marks their end. A reset reply
        // declares the full length, so the client can tell that the body was cut.
        if (reply.contentLength || reply.behaviour == Behaviour::kKeepOpen ||
            reply.behaviour == Behaviour::kResetMidBody)
            out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        out += "\r\n" + body;
        // Keeps the header and the first half, rounded down: of an 11-byte body 6 bytes are cut
        // and 5 are sent.
        if (reply.behaviour == Behaviour::kResetMidBody)
            out.chop(body.size() - body.size() / 2);
    }

    switch (reply.behaviour) {
    case Behaviour::kKeepOpen:
        socket->write(out);
        return;
    case Behaviour::kResetMidBody: {
        socket->write(out);
        // Hands the bytes to the system first, because abort() discards whatever Qt still has
        // buffered.
        socket->flush();
        ResetLater(socket, 20);
        return;
    }
    case Behaviour::kDrip: {
        // Owned by the socket, so a client that leaves early ends the dripping too.
        auto* timer = new QTimer(socket);
        // Shared so that the position survives from one timeout to the next. With 20 bytes and a
        // step of 7 the writes are 7, 7 and 6 bytes, and the offset of 21 then ends it.
        auto offset = std::make_shared<qsizetype>(0);
        // At least one byte per tick, or a dripBytes of 0 would never reach the end.
        const int step = std::max(1, reply.dripBytes);
        connect(timer, &QTimer::timeout, socket, [socket, timer, out, offset, step] {
            socket->write(out.mid(*offset, step));
            *offset += step;
            if (*offset >= out.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(reply.dripIntervalMs);
        return;
    }
    default:
        socket->write(out);
        // disconnectFromHost waits until the written bytes have gone out, so the answer is
        // complete before the close.
        socket->disconnectFromHost();
        return;
    }
}

}  // namespace tickora
