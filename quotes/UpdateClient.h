// What the update scheduler knows of one quote request: its symbols, its state flags and how to
// start and stop it. The socket work lives in the Qt client (quotes/net/Client.h); tests use a
// fake. Clients are made by a factory so the scheduler never names a socket type.
#pragma once

#include "model/TimeUtil.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tickora {

class CQuoteServer;
class CStockInfo;
class CUpdateScheduler;

class CUpdateClient {
public:
    virtual ~CUpdateClient() = default;

    void AddRequestSymbol(CStockInfo* pSymbol) { m_symbols.push_back(pSymbol); }
    int IndexOfRequestSymbol(const CStockInfo* pSymbol) const
    {
        const auto it = std::find(m_symbols.begin(), m_symbols.end(), pSymbol);
        return it == m_symbols.end() ? -1 : static_cast<int>(it - m_symbols.begin());
    }
    const std::vector<CStockInfo*>& RequestSymbols() const { return m_symbols; }

    // Builds the request and starts it; the outcome reaches the scheduler later through
    // CloseClient (failure) or OnResponse (an answer). It may close itself at once.
    virtual void StartRequest() = 0;
    // Stops every network step; nothing reaches the scheduler from this client afterwards.
    virtual void CloseSocket() = 0;

    bool m_bMultiSymbol = false;
    bool m_bInResponse = false;  // the response handler holds it: it must not be closed
    int m_nHandlerDepth = 0;     // >0 while one of its own notifications runs: never freed then
    Time64 m_tLastActivity = 0;
    Time64 m_tStarted = 0;  // when the scheduler made it; bounds the request's whole life
    CQuoteServer* m_pServer = nullptr;  // chosen at start; not owned
    std::string m_strSentCookie;        // the cookie this request carried

protected:
    std::vector<CStockInfo*> m_symbols;
};

class IUpdateClientFactory {
public:
    virtual ~IUpdateClientFactory() = default;
    virtual std::unique_ptr<CUpdateClient> CreateClient(CUpdateScheduler& scheduler) = 0;
};

}  // namespace tickora
