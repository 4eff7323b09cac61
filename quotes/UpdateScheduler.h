// The update queue and the request scheduler: which symbols are fetched, when, and in which
// request; the active and finished quote clients; and the handling of each answer. It holds a
// reference to the document (whose records it reads and marks) and reaches the network session,
// the main frame's credentials prompt and the page scraper only through the ports below.
//
// Queued and in-request symbols are kept in hash sets beside the ordered queue, so asking
// whether a symbol is queued or being fetched never walks a list.
#pragma once

#include "model/DocumentPorts.h"
#include "quotes/UpdateClient.h"
#include "quotes/UpdateRequest.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tickora {

class CQuotewellDoc;
class CQuoteServer;
class CQuoteServerList;
class CStockInfo;
struct CSettings;

// The network session as the scheduler sees it (CNetworkSession implements it).
class IUpdateNetworkPort {
public:
    virtual ~IUpdateNetworkPort() = default;
    virtual bool IsSocketsStarted() const = 0;
    virtual bool IsNetworkUp() const = 0;
    virtual void ReconnectNetwork() = 0;
    virtual void RequestConnect() = 0;  // the next tick brings the network up
    virtual void NoteNetworkActivity(Time64 now) = 0;
};

// The main frame's services for the requests.
class IUpdateFramePort {
public:
    virtual ~IUpdateFramePort() = default;
    // Stops network work, asks with the caption and the realm; true only after OK with
    // non-empty credentials, which then replace `credentials`.
    virtual bool PromptForCredentials(std::string_view realm, std::string& credentials,
                                      std::string_view caption) = 0;
    virtual std::string VersionText() const = 0;
};

// The page scraper.
class IQuotePageParser {
public:
    virtual ~IQuotePageParser() = default;
    virtual void ParseQuotePage(CUpdateClient& client, const std::vector<std::string>& lines) = 0;
};

struct CUpdatePorts {
    IUpdateNetworkPort* pNetwork = nullptr;
    IUpdateFramePort* pFrame = nullptr;
    IQuotePageParser* pParser = nullptr;
};

// A service that answered badly is not asked again for this long (seconds, strictly more).
inline constexpr Time64 kServiceHoldSeconds = 5;
// However often a server sends a byte, a request lives at most this many inactivity time-outs,
// and never longer than the cap: a server that drips its answer cannot keep a connection (and
// every symbol waiting behind it) for ever.
inline constexpr int kRequestDeadlineTimeouts = 3;
inline constexpr Time64 kRequestDeadlineCapSeconds = 600;
Time64 RequestDeadlineSeconds(int nInactivityTimeout);

class CUpdateScheduler final : public IQuoteRequestPort {
public:
    CUpdateScheduler(CQuotewellDoc& doc, CSettings& settings, CQuoteServerList& servers,
                     IUpdateClientFactory& factory, const IClock& clock);
    ~CUpdateScheduler() override;
    CUpdateScheduler(const CUpdateScheduler&) = delete;
    CUpdateScheduler& operator=(const CUpdateScheduler&) = delete;

    void SetPorts(const CUpdatePorts& ports) { m_ports = ports; }

    // ---- the queue ----
    void QueueSymbol(CStockInfo* pSymbol);
    void QueueAllSymbols();
    void QueueDueSymbols();
    int GetUpdateInterval(const CStockInfo* pSymbol) const;     // seconds
    Time64 GetNextUpdateTime(const CStockInfo* pSymbol) const;  // 0 = never
    CStockInfo* GetNextDueSymbol(int* pSeconds) const;
    int FindInQueue(const CStockInfo* pSymbol) const;
    bool IsQueued(const CStockInfo* pSymbol) const { return m_queued.count(pSymbol) > 0; }
    const std::vector<CStockInfo*>& GetQueue() const { return m_queue; }
    void EmptyQueue();
    void CollectPendingSymbols(std::vector<CStockInfo*>& out) const;
    void RequeueSymbols(const std::vector<CStockInfo*>& symbols);
    void ClearUpdateErrors();
    int CollectCashSymbols(std::vector<CStockInfo*>& out) const;

    // ---- dispatch ----
    bool DispatchNextUpdate();
    bool ScheduleUpdates();
    void StartUpdate(CStockInfo* pSymbol);
    void StartBatchUpdate(std::vector<CStockInfo*> symbols);

    // ---- clients ----
    CUpdateClient* FindClientForSymbol(const CStockInfo* pSymbol) const;
    bool CloseClient(CUpdateClient* pClient);
    void CloseAllClients();
    void CheckTimeouts(int nSeconds);
    void DeleteFinishedClients(int nMinAgeSeconds);
    int GetActiveClientCount() const { return static_cast<int>(m_active.size()); }
    int GetFinishedClientCount() const { return static_cast<int>(m_finished.size()); }
    const std::vector<std::unique_ptr<CUpdateClient>>& GetActiveClients() const { return m_active; }

    // ---- for the clients ----
    // The service a symbol is fetched from: its own, else the default ("quote_server"); a
    // symbol naming an unlisted service belongs to the default one. Null when neither is listed.
    CQuoteServer* ServerForSymbol(const CStockInfo* pSymbol) const;
    CQuoteRequestContext RequestContext(const CQuoteServer& server) const;
    void TouchActivity(CUpdateClient& client);
    // A request that failed at any step: status text (with %s = the connect host), the
    // service's hold starts, the client is closed.
    void FailRequest(CUpdateClient& client, unsigned nMessageId, std::string_view connectHost);
    void ConnectionSucceeded(CUpdateClient& client);
    void SetStatusText(std::string_view text) const;
    Time64 Now() const { return m_clock.Now(); }
    const CSettings& GetSettings() const { return m_settings; }
    CQuotewellDoc& GetDocument() const { return m_doc; }

    // ---- answers (UpdateResponse.cpp) ----
    void OnResponse(CUpdateClient* pClient, const std::vector<std::string>& lines);
    // The status line of the header: code and trimmed reason; false when there is none.
    static bool ParseStatusLine(const std::vector<std::string>& lines, int* pCode,
                                std::string& reason);
    bool HandleAuthChallenge(const std::string& challenge, std::string& credentials,
                             std::string_view target);

    // ---- the credentials prompt ----
    // While a prompt runs (its nested event loop keeps timers and sockets firing), nothing
    // dispatches and no second prompt opens. The session's dial-up prompt uses the same scope.
    class PromptScope {
    public:
        explicit PromptScope(CUpdateScheduler& s) : m_s(s) { ++m_s.m_nPromptDepth; }
        ~PromptScope() { --m_s.m_nPromptDepth; }
        PromptScope(const PromptScope&) = delete;
        PromptScope& operator=(const PromptScope&) = delete;

    private:
        CUpdateScheduler& m_s;
    };
    bool IsPrompting() const { return m_nPromptDepth > 0; }

    // ---- IQuoteRequestPort (the document) ----
    void RemoveFromQueue(CStockInfo* pSymbol) override;
    void CancelAllRequests() override;

private:
    void ReleaseSymbols(CUpdateClient& client);
    void SetPending(CStockInfo* pSymbol, bool bPending);
    CUpdateClient* CreateActiveClient();
    void InsertAtHead(const std::vector<CStockInfo*>& symbols);
    void HoldService(CQuoteServer* pServer);
    bool IsServiceHeld(int nServerId) const;
    int EffectiveServerId(const CStockInfo* pSymbol) const;
    int MaxConnections() const;

    CQuotewellDoc& m_doc;
    CSettings& m_settings;
    CQuoteServerList& m_servers;
    IUpdateClientFactory& m_factory;
    const IClock& m_clock;
    CUpdatePorts m_ports;

    std::vector<std::unique_ptr<CUpdateClient>> m_active;
    std::vector<std::unique_ptr<CUpdateClient>> m_finished;
    std::vector<CStockInfo*> m_queue;
    std::unordered_set<const CStockInfo*> m_queued;
    std::unordered_map<const CStockInfo*, CUpdateClient*> m_inRequest;
    std::unordered_set<int> m_firewallServices;  // ids whose requests met the firewall
    int m_nPromptDepth = 0;
};

}  // namespace tickora
