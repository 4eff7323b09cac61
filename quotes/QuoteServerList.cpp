// The service list: ownership, look-ups and the order the user chose.
#include "quotes/QuoteServerList.h"

#include <utility>

namespace tickora {

// Stores a copy and returns its index, or -1 if the name is already present. Ids are not checked
// for duplicates.
int CQuoteServerList::AddServer(const CQuoteServer& server)
{
    if (FindServerByName(server.m_strName) >= 0)
        return -1;
    // Each record has its own allocation, so pointers from GetServer survive later additions and
    // swaps.
    auto copy = std::make_unique<CQuoteServer>();
    *copy = server;
    m_servers.push_back(std::move(copy));
    return GetCount() - 1;
}

// An index out of range gives null, including the -1 of a failed search.
CQuoteServer* CQuoteServerList::GetServer(int nIndex)
{
    return nIndex >= 0 && nIndex < GetCount() ? m_servers[static_cast<size_t>(nIndex)].get()
                                              : nullptr;
}

const CQuoteServer* CQuoteServerList::GetServer(int nIndex) const
{
    return const_cast<CQuoteServerList*>(this)->GetServer(nIndex);
}

// With duplicate ids the first in list order wins.
int CQuoteServerList::FindServerById(int nId) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_servers[static_cast<size_t>(i)]->m_nId == nId)
            return i;
    }
    return -1;
}

int CQuoteServerList::FindServerByName(std::string_view strName) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_servers[static_cast<size_t>(i)]->m_strName == strName)
            return i;
    }
    return -1;
}

// Compares addresses, not contents, so a copy of a listed record is not found.
int CQuoteServerList::IndexOfServer(const CQuoteServer* pServer) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_servers[static_cast<size_t>(i)].get() == pServer)
            return i;
    }
    return -1;
}

// An unknown id passes through as -1 and comes back as null.
CQuoteServer* CQuoteServerList::GetServerById(int nId)
{
    return GetServer(FindServerById(nId));
}

const CQuoteServer* CQuoteServerList::GetServerById(int nId) const
{
    return GetServer(FindServerById(nId));
}

// Exchanges two entries rather than inserting: moving D to 0 in A B C D gives D B C A. Assigning
// positions in ascending order leaves those already set undisturbed.
void CQuoteServerList::SetServerPosition(int nIndex, const CQuoteServer* pServer)
{
    const int from = IndexOfServer(pServer);
    if (from < 0 || nIndex < 0 || nIndex >= GetCount() || from == nIndex)
        return;
    std::swap(m_servers[static_cast<size_t>(from)], m_servers[static_cast<size_t>(nIndex)]);
}

// Destroys the records, so pointers obtained earlier become invalid.
void CQuoteServerList::DeleteAllServers()
{
    m_servers.clear();
}

// Keeps list order and leaves out disabled services.
std::vector<ServerChoice> CQuoteServerList::GetServerChoices(ServerChoiceFilter filter) const
{
    std::vector<ServerChoice> choices;
    for (const auto& server : m_servers) {
        if (!server->m_bEnabled)
            continue;
        if (filter == ServerChoiceFilter::News && server->m_strUrlfN.empty())
            continue;
        if (filter == ServerChoiceFilter::Lookup && server->m_strLurl.empty())
            continue;
        choices.push_back({server->m_strName, server->m_nId});
    }
    return choices;
}

// The result indexes the filtered choices, not the server list.
int FindServerChoice(const std::vector<ServerChoice>& choices, int nId)
{
    for (size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].nId == nId)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace tickora
