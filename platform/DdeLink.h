// The browser link's conversations, carried by the desktop's session bus. A DDE service name S
// is the bus name kDdeBusPrefix + S, answering at kDdeObjectPath on kDdeInterface with three
// methods: Connect(topic) -> bool, Request(topic, item) -> data (an error reply is "no data"),
// Poke(topic, item, data) -> acknowledgement, and Disconnect(topic). The program's own service
// is "TKR" followed by a counter; browsers answer under their own names. Only the user's
// session bus is used, never a network socket.
#pragma once

#include "model/DdeArgs.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tickora {

inline constexpr char kDdeBusPrefix[] = "org.orvane.Tickora.Dde.";
inline constexpr char kDdeObjectPath[] = "/dde";
inline constexpr char kDdeInterface[] = "org.orvane.Tickora.Dde";
inline constexpr char kBrowserDdeService[] = "Netscape";
inline constexpr int kDdeRequestTimeoutMs = 60000;
inline constexpr std::uint32_t kDdeAck = 0x8000;  // the poke was processed

// The 27 WWW_* topics by their table index.
enum DdeTopic : int {
    WWW_Activate = 0,
    WWW_Alert,
    WWW_BeginProgress,
    WWW_CancelProgress,
    WWW_EndProgress,
    WWW_Exit,
    WWW_GetWindowInfo,
    WWW_ListWindows,
    WWW_MakingProgress,
    WWW_OpenURL,
    WWW_ParseAnchor,
    WWW_QueryURLFile,
    WWW_QueryViewer,
    WWW_RegisterProtocol,
    WWW_RegisterURLEcho,
    WWW_RegisterViewer,
    WWW_RegisterWindowChange,
    WWW_SetProgressRange,
    WWW_ShowFile,
    WWW_UnRegisterProtocol,
    WWW_UnRegisterURLEcho,
    WWW_UnRegisterViewer,
    WWW_UnRegisterWindowChange,
    WWW_URLEcho,
    WWW_Version,
    WWW_ViewDocFile,
    WWW_WindowChange,
    kDdeTopicCount
};
const char* DdeTopicName(int topic);
int FindDdeTopic(const QString& name);  // -1 for a name outside the table

QString DdeBusName(const QString& service);

class CDDEObject;

// One conversation with another program on one topic. Conversations the program starts live
// for one request; the reply arrives later, never inside Request.
class CDDEConversation {
public:
    CDDEConversation(CDDEObject& owner, QString peer, int topic);

    const QString& Peer() const { return m_peer; }
    int Topic() const { return m_topic; }

    // Asks the peer; done gets the reply's data, or nullopt when there is none (no such
    // service, a refused topic, an error or the time-out).
    void Request(const std::string& item, std::function<void(std::optional<std::string>)> done);
    // Ends the conversation and removes it from its object's list (which deletes it).
    void Disconnect();

private:
    CDDEObject& m_owner;
    QString m_peer;  // a bus name
    int m_topic;
};

class CDDEObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.orvane.Tickora.Dde")
public:
    // Registers "TKR<n>" on the given bus (the session bus by default); IsRegistered says
    // whether the name could be taken. Clock: the current time in seconds, for the replies.
    explicit CDDEObject(QDBusConnection bus = QDBusConnection::sessionBus(),
                        std::function<std::int64_t()> clock = {}, QObject* parent = nullptr);
    ~CDDEObject() override;

    QString GetServiceName() const { return m_serviceName; }
    bool IsRegistered() const { return m_bRegistered; }
    QDBusConnection& Bus() { return m_bus; }

    // A conversation with `service` (the browser's by default) on a topic; null when no
    // program holds that service on the bus.
    CDDEConversation* Connect(int topic, const QString& service = kBrowserDdeService);
    void RemoveConversation(CDDEConversation* conversation);
    std::size_t ConversationCount() const { return m_conversations.size(); }

    // WWW_Activate: the browser's window id, 0 when no browser answers.
    void Activate(std::uint32_t windowId, std::uint32_t flags,
                  std::function<void(std::uint32_t)> done);
    // WWW_OpenURL with the program's service name as the progress server.
    void OpenURL(const std::string& url, const std::string& targetFile, std::uint32_t windowId,
                 std::uint32_t flags, const std::string& postData, const std::string& postMimeType,
                 const std::string& progressServer, std::function<void(std::uint32_t)> done);

    // The server side, called over the bus by other programs.
public slots:
    Q_SCRIPTABLE bool Connect(const QString& topic);
    Q_SCRIPTABLE void Disconnect(const QString& topic);
    Q_SCRIPTABLE QByteArray Request(const QString& topic, const QByteArray& item);
    Q_SCRIPTABLE uint Poke(const QString& topic, const QByteArray& item, const QByteArray& data);

public:
    // The answers themselves, without the bus: nullopt where no data is given.
    std::optional<std::string> Answer(int topic, const std::string& item) const;
    std::uint32_t HandlePoke(int topic, const std::string& item) const;
    // Conversations other programs hold with us: (bus name, topic).
    std::size_t PeerConversationCount() const { return m_peers.size(); }

private:
    void OneCall(int topic, const char* signature, const std::vector<DdeArg>& args,
                 std::function<void(std::uint32_t)> done);

    QDBusConnection m_bus;
    std::function<std::int64_t()> m_clock;
    QString m_serviceName;
    bool m_bRegistered = false;
    std::vector<std::unique_ptr<CDDEConversation>> m_conversations;
    std::set<std::pair<QString, int>> m_peers;
};

}  // namespace tickora
