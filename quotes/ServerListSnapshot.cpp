/*
 * Copies each service's id and enabled flag in list order, then later compares a live list with
 * that copy or writes the flags back and swaps the records into the old order.
 */
#include "quotes/ServerListSnapshot.h"

#include "quotes/QuoteServerList.h"

namespace tickora {

CServerListSnapshot CServerListSnapshot::Take(const CQuoteServerList& list)
{
    CServerListSnapshot s;
    for (int i = 0; i < list.GetCount(); ++i)
        s.m_entries.emplace_back(list.GetServer(i)->m_nId, list.GetServer(i)->m_bEnabled);
    return s;
}

void CServerListSnapshot::Restore(CQuoteServerList& list) const
{
    int nPos = 0;
    for (const auto& [nId, bEnabled] : m_entries) {
        CQuoteServer* server = list.GetServerById(nId);
        if (!server)
            continue;
        server->m_bEnabled = bEnabled;
        // nPos grows only for ids still listed, so a removed one leaves no gap. Saved 1, 2, 3 and
        // live 3, 1, 2 goes to 1, 3, 2 and then 1, 2, 3.
        list.SetServerPosition(nPos++, server);
    }
}

bool CServerListSnapshot::Differs(const CQuoteServerList& list) const
{
    if (static_cast<int>(m_entries.size()) != list.GetCount())
        return true;
    for (int i = 0; i < list.GetCount(); ++i) {
        const CQuoteServer* s = list.GetServer(i);
        if (s->m_nId != m_entries[static_cast<size_t>(i)].first ||
            s->m_bEnabled != m_entries[static_cast<size_t>(i)].second)
            return true;
    }
    return false;
}

}  // namespace tickora
