// The program's list of quote services in display order: found by id (symbols, settings), by
// name (Server Parameters sections) or by position (dialogs). Names are unique in the list.
#pragma once

#include "quotes/QuoteServer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

// What the service combo boxes list: enabled services with a name and an id, in list order.
struct ServerChoice {
    std::string strName;
    int nId = -1;
};

enum class ServerChoiceFilter {
    All,     // the current-service combos
    News,    // services with a news page ("urlfN")
    Lookup,  // services with a symbol lookup ("Lurl")
};

class CQuoteServerList {
public:
    // The twelve built-in services in their order; ids equal the positions they start at.
    void AddBuiltinServers();

    // Appends a copy; -1 (and no change) when a listed service has the same name.
    int AddServer(const CQuoteServer& server);
    CQuoteServer* GetServer(int nIndex);
    const CQuoteServer* GetServer(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_servers.size()); }

    // Positions, first match in list order; -1 when absent. Names compare exactly.
    int FindServerById(int nId) const;
    int FindServerByName(std::string_view strName) const;
    int IndexOfServer(const CQuoteServer* pServer) const;
    CQuoteServer* GetServerById(int nId);
    const CQuoteServer* GetServerById(int nId) const;

    // Moves a listed service to nIndex by swapping it with the one there. Nothing when it is
    // already there, nIndex is outside the list, or the service is not listed.
    void SetServerPosition(int nIndex, const CQuoteServer* pServer);
    void DeleteAllServers();

    // Entries for a combo box; a caller selects by id and maps the chosen row back by id.
    std::vector<ServerChoice> GetServerChoices(ServerChoiceFilter filter) const;

private:
    std::vector<std::unique_ptr<CQuoteServer>> m_servers;
};

// Position of the first choice with that id; -1 when none (FindServerComboItem).
int FindServerChoice(const std::vector<ServerChoice>& choices, int nId);

}  // namespace tickora
