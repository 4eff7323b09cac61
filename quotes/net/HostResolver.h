// Asynchronous host-name look-up behind a seam, so the clients never block on a resolver and
// tests never resolve a real name: they hand in a resolver that knows only their own hosts.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace tickora {

class IHostResolver {
public:
    // ok = false with an empty address when the name does not resolve.
    using Callback = std::function<void(bool ok, const QHostAddress& address)>;

    virtual ~IHostResolver() = default;

    // Starts a look-up and returns its id (> 0), or 0 when it cannot start. The callback runs
    // later from the event loop, never inside this call, and never after Cancel.
    virtual int Lookup(const QString& host, Callback callback) = 0;
    virtual void Cancel(int id) = 0;
};

// The system resolver through QHostInfo; prefers an IPv4 address as the services expect.
class CSystemHostResolver final : public QObject, public IHostResolver {
public:
    int Lookup(const QString& host, Callback callback) override;
    void Cancel(int id) override;

private:
    struct Pending;
    std::vector<std::shared_ptr<Pending>> m_pending;
};

// The resolver a client uses unless it was given one: the system resolver, or the one a test
// installed. The pointer stays owned by the caller of SetDefaultHostResolver.
IHostResolver& DefaultHostResolver();
void SetDefaultHostResolver(IHostResolver* resolver);

// A host written as an address literal needs no look-up.
bool IsAddressLiteral(const QString& host);

}  // namespace tickora
