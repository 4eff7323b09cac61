// The order and enabled flags of the quote-service list at one moment, so a dialog that changes
// the live list at once can put it back. Restoring moves the same records back into place
// instead of replacing them, so every symbol, combo entry and running request that points at a
// record still points at a valid one.
#pragma once

#include <utility>
#include <vector>

namespace tickora {

class CQuoteServerList;

class CServerListSnapshot {
public:
    static CServerListSnapshot Take(const CQuoteServerList& list);

    // The list as it was: each service at its old position with its old enabled flag.
    // Services added since keep their place after the known ones.
    void Restore(CQuoteServerList& list) const;

    // A service at some position has another id or another enabled flag than then.
    bool Differs(const CQuoteServerList& list) const;

private:
    std::vector<std::pair<int, bool>> m_entries;  // id, enabled, by position
};

}  // namespace tickora
