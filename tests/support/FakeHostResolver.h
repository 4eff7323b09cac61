// A resolver for tests: knows only the names it is given, answers from the event loop, and can
// be told to refuse to start. Nothing here ever reaches a real name server.
#pragma once

#include "quotes/net/HostResolver.h"

#include <QTimer>
#include <map>
#include <set>

namespace tickora {

class CFakeHostResolver final : public QObject, public IHostResolver {
public:
    std::map<QString, QHostAddress> names;  // anything else fails to resolve
    bool refuseToStart = false;
    bool neverAnswer = false;
    int lookups = 0;
    QStringList asked;

    int Lookup(const QString& host, Callback callback) override
    {
        if (refuseToStart)
            return 0;
        ++lookups;
        asked << host;
        const int id = ++m_nextId;
        m_live.insert(id);
        if (neverAnswer)
            return id;
        auto it = names.find(host);
        const bool ok = it != names.end();
        const QHostAddress address = ok ? it->second : QHostAddress();
        QTimer::singleShot(0, this, [this, id, ok, address, callback] {
            if (m_live.erase(id))
                callback(ok, address);
        });
        return id;
    }
    void Cancel(int id) override { m_live.erase(id); }
    int Pending() const { return static_cast<int>(m_live.size()); }

private:
    int m_nextId = 0;
    std::set<int> m_live;
};

}  // namespace tickora
