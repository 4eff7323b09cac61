// System host look-up over QHostInfo, with cancellation that also drops a late answer.
#include "quotes/net/HostResolver.h"

#include <QHostInfo>
#include <algorithm>

namespace tickora {

// Resolves host names through QHostInfo and hands one address to a callback. m_pending owns a
// record for each running look-up while the Qt handler holds only a weak pointer, so removing the
// record is enough to silence a late answer. A settable global pointer decides which resolver
// DefaultHostResolver returns.
struct CSystemHostResolver::Pending {
    int id = 0;
    bool cancelled = false;
    Callback callback;
};

int CSystemHostResolver::Lookup(const QString& host, Callback callback)
{
    if (host.isEmpty() || !callback)
        return 0;
    auto pending = std::make_shared<Pending>();
    pending->callback = std::move(callback);
    std::weak_ptr<Pending> weak = pending;
    const int id = QHostInfo::lookupHost(host, this, [this, weak](const QHostInfo& info) {
        auto p = weak.lock();
        if (!p || p->cancelled)
            return;
        // Removed before the callback runs, so the callback may start or cancel look-ups; p keeps
        // the record alive meanwhile.
        std::erase(m_pending, p);
        QHostAddress chosen;
        // The first IPv4 address wins, wherever it stands; without one, the first address listed
        // is kept.
        for (const QHostAddress& a : info.addresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                chosen = a;
                break;
            }
            if (chosen.isNull())
                chosen = a;
        }
        p->callback(info.error() == QHostInfo::NoError && !chosen.isNull(), chosen);
    });
    if (id <= 0)
        return 0;
    pending->id = id;
    m_pending.push_back(pending);
    return id;
}

// An id that has finished or was cancelled before is no longer in the list, and the call does
// nothing.
void CSystemHostResolver::Cancel(int id)
{
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [id](const auto& p) { return p->id == id; });
    if (it == m_pending.end())
        return;
    (*it)->cancelled = true;
    QHostInfo::abortHostLookup(id);
    m_pending.erase(it);
}

namespace {
IHostResolver* g_resolver = nullptr;
}

IHostResolver& DefaultHostResolver()
{
    if (g_resolver)
        return *g_resolver;
    static CSystemHostResolver system;
    return system;
}

void SetDefaultHostResolver(IHostResolver* resolver)
{
    // The pointer is not owned and must outlive its use; null brings the system resolver back.
    g_resolver = resolver;
}

bool IsAddressLiteral(const QString& host)
{
    QHostAddress address;
    return address.setAddress(host);
}

}  // namespace tickora
