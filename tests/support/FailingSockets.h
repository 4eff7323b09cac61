// Sockets that fail to send the way a broken network does, for the send-failure paths of the
// clients: one whose write is refused outright, and one that takes the request but never puts
// it on the wire, so the peer can break the connection while the request is still unsent.
#pragma once

#include <QTcpSocket>

namespace tickora {

class CWriteRefusingSocket final : public QTcpSocket {
protected:
    qint64 writeData(const char*, qint64) override { return -1; }
};

class CWriteStallingSocket final : public QTcpSocket {
protected:
    qint64 writeData(const char*, qint64 length) override { return length; }
};

}  // namespace tickora
