// A local HTTP server on 127.0.0.1 for the network tests. It records every request's raw bytes,
// serves pages (from fixture files or given text) and misbehaves on request: never answer,
// drip, reset in the middle of the body, keep the connection open, answer without a status
// line, answer too much, or answer any status with any header lines.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <functional>
#include <map>
#include <string>

class QTcpSocket;

namespace tickora {

// No Q_OBJECT: it declares no signals, so a benchmark can compile it without moc.
class CTestQuoteServer : public QObject {
public:
    enum class Behaviour {
        kNormal,        // status line, header, body, then close
        kKeepOpen,      // the same with a Content-Length, and the connection stays open
        kNeverAnswer,   // reads the request and stays silent
        kDrip,          // the answer a few bytes at a time, then close
        kResetMidBody,  // half the body, then a TCP reset
        kNoStatusLine,  // only the body, then close
        kOversize,      // more than the clients accept, then close
        kCloseAtOnce,   // closes without a byte as soon as the request is in
    };

    struct Request {
        QByteArray raw;     // exactly as received
        QByteArray method;  // "GET", "POST"
        QByteArray target;  // request-target as sent (path?query, or a full URL via a proxy)
        QByteArray body;
        QByteArray Header(const QByteArray& name) const;  // first value, case-insensitive name
    };

    struct Reply {
        Behaviour behaviour = Behaviour::kNormal;
        int status = 200;
        QByteArray reason = "OK";
        QList<QByteArray> headers;  // extra header lines without line ends
        QByteArray body;
        bool contentLength = true;  // send a Content-Length header
        int dripBytes = 7;
        int dripIntervalMs = 5;
        qint64 oversizeBytes = 5 * 1024 * 1024;
        QByteArray raw;  // when set: sent exactly as it is instead of status line and header
    };

    explicit CTestQuoteServer(QObject* parent = nullptr);
    ~CTestQuoteServer() override;

    bool Listen();  // on 127.0.0.1, a free port
    quint16 Port() const;
    QString Host() const { return QStringLiteral("127.0.0.1"); }

    // Answers by handler when set, else by the route whose path prefix matches the request's
    // path (longest first), else the default reply.
    std::function<Reply(const Request&)> handler;
    void SetRoute(const QByteArray& pathPrefix, const Reply& reply)
    {
        m_routes[pathPrefix] = reply;
    }
    void SetDefaultReply(const Reply& reply) { m_default = reply; }
    // When 0 or more: every connection is reset (TCP RST) this many milliseconds after it is
    // accepted, whether a request came or not, as a server that crashes on connect.
    int resetAfterAcceptMs = -1;

    // A reply from a fixture file: a file that starts with "HTTP/" is sent byte for byte, any
    // other file becomes the body of a 200 answer.
    static Reply FileReply(const QString& path);
    static Reply TextReply(const QByteArray& body, int status = 200,
                           const QByteArray& reason = "OK");

    const QList<Request>& Requests() const { return m_requests; }
    int ConnectionCount() const { return m_connections; }
    int OpenConnections() const;
    void ClearRequests() { m_requests.clear(); }

private:
    struct Conn;
    void OnNewConnection();
    void OnReadyRead(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, const Request& request);
    static void ResetLater(QTcpSocket* socket, int ms);
    Reply Choose(const Request& request) const;

    QTcpServer m_server;
    std::map<QByteArray, Reply> m_routes;
    Reply m_default;
    QList<Request> m_requests;
    std::map<QTcpSocket*, QByteArray> m_pending;
    int m_connections = 0;
};

}  // namespace tickora
