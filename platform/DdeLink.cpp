/*
 * Both ends of a DDE-like exchange over D-Bus. As a client, OneCall opens a conversation, sends
 * one encoded request, disconnects at once and hands the first number of the reply to a callback,
 * with 0 standing for failure. As a server, the object registers a numbered name and serves
 * Connect, Disconnect, Request and Poke. It keeps pairs of peer and topic in m_peers, and a
 * Request or Poke gets data or an acknowledgement only if its pair was entered by an earlier
 * Connect.
 */
#include "platform/DdeLink.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QTemporaryFile>

#include <algorithm>
#include <ctime>

namespace tickora {

namespace {

// A name's position is its topic number: DdeTopicName indexes this table and FindDdeTopic returns
// the index. Moving a row would send and accept the wrong topics.
constexpr const char* kTopicNames[kDdeTopicCount] = {"WWW_Activate",
                                                     "WWW_Alert",
                                                     "WWW_BeginProgress",
                                                     "WWW_CancelProgress",
                                                     "WWW_EndProgress",
                                                     "WWW_Exit",
                                                     "WWW_GetWindowInfo",
                                                     "WWW_ListWindows",
                                                     "WWW_MakingProgress",
                                                     "WWW_OpenURL",
                                                     "WWW_ParseAnchor",
                                                     "WWW_QueryURLFile",
                                                     "WWW_QueryViewer",
                                                     "WWW_RegisterProtocol",
                                                     "WWW_RegisterURLEcho",
                                                     "WWW_RegisterViewer",
                                                     "WWW_RegisterWindowChange",
                                                     "WWW_SetProgressRange",
                                                     "WWW_ShowFile",
                                                     "WWW_UnRegisterProtocol",
                                                     "WWW_UnRegisterURLEcho",
                                                     "WWW_UnRegisterViewer",
                                                     "WWW_UnRegisterWindowChange",
                                                     "WWW_URLEcho",
                                                     "WWW_Version",
                                                     "WWW_ViewDocFile",
                                                     "WWW_WindowChange"};

// Never counted down, so a later object in the same process does not get the name of one already
// destroyed.
int g_nObjectsCreated = 0;
constexpr std::size_t kMaxPeerConversations =
    1024;  // process-wide, as the service names count from it

// Both conversions pass the length, so zero bytes inside the encoded data survive.
std::string ToBytes(const QByteArray& a)
{
    return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}
QByteArray ToArray(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// A unique file for a viewer, as the browser asks for one; "delme.nst" when none can be made.
std::string TemporaryViewerFile()
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/nstestXXXXXX"));
    // The file must stay on disk after this local object is destroyed, as the caller receives just
    // its name.
    file.setAutoRemove(false);
    if (!file.open())
        return QDir::tempPath().toStdString() + "/delme.nst";
    return file.fileName().toStdString();
}

}  // namespace

// A number outside the table gives an empty string, so the result can be used without a null test.
const char* DdeTopicName(int topic)
{
    return topic >= 0 && topic < kDdeTopicCount ? kTopicNames[topic] : "";
}

// The match is exact, including case; -1 means the topic is unknown.
int FindDdeTopic(const QString& name)
{
    for (int i = 0; i < kDdeTopicCount; ++i)
        if (name == QLatin1String(kTopicNames[i]))
            return i;
    return -1;
}

QString DdeBusName(const QString& service)
{
    return QLatin1String(kDdeBusPrefix) + service;
}

// ---- conversations ----

CDDEConversation::CDDEConversation(CDDEObject& owner, QString peer, int topic)
    : m_owner(owner), m_peer(std::move(peer)), m_topic(topic)
{}

// Sends the request without waiting. done is called later from the event loop, with no value when
// the call failed or timed out.
void CDDEConversation::Request(const std::string& item,
                               std::function<void(std::optional<std::string>)> done)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_peer, QLatin1String(kDdeObjectPath),
                                       QLatin1String(kDdeInterface), QStringLiteral("Request"));
    call << QString::fromLatin1(DdeTopicName(m_topic)) << ToArray(item);
    // The watcher belongs to the owner and its handler uses nothing of this conversation. That
    // lets OneCall disconnect, and so destroy, the conversation while the reply is still
    // outstanding.
    auto* watcher =
        new QDBusPendingCallWatcher(m_owner.Bus().asyncCall(call, kDdeRequestTimeoutMs), &m_owner);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &m_owner,
                     [done = std::move(done)](QDBusPendingCallWatcher* w) {
                         QDBusPendingReply<QByteArray> reply = *w;
                         w->deleteLater();
                         // An error reply, a timeout and a reply of another type all count as an
                         // error here.
                         if (reply.isError())
                             done(std::nullopt);
                         else
                             done(ToBytes(reply.value()));
                     });
}

void CDDEConversation::Disconnect()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_peer, QLatin1String(kDdeObjectPath),
                                       QLatin1String(kDdeInterface), QStringLiteral("Disconnect"));
    call << QString::fromLatin1(DdeTopicName(m_topic));
    // A peer that has already gone must not be started by the bus just to be told goodbye.
    call.setAutoStartService(false);
    m_owner.Bus().asyncCall(call);  // no answer is awaited
    // This destroys the conversation, so it has to be the last statement, and callers must drop
    // their pointer afterwards.
    m_owner.RemoveConversation(this);
}

// ---- the object ----

CDDEObject::CDDEObject(QDBusConnection bus, std::function<std::int64_t()> clock, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    ++g_nObjectsCreated;
    // The first object in a process is TKR1, the second TKR2.
    m_serviceName = QStringLiteral("TKR") + QString::number(g_nObjectsCreated);
    if (m_bus.isConnected()) {
        // The object is exported before the name is claimed, so a peer that sees the name finds
        // something to call. If the export fails, the name is not requested.
        m_bRegistered = m_bus.registerObject(QLatin1String(kDdeObjectPath), this,
                                             QDBusConnection::ExportScriptableSlots) &&
                        m_bus.registerService(DdeBusName(m_serviceName));
    }
}

CDDEObject::~CDDEObject()
{
    // Each Disconnect removes its own conversation from the list, which is what ends the loop.
    while (!m_conversations.empty())
        m_conversations.back()->Disconnect();
    if (m_bRegistered) {
        m_bus.unregisterService(DdeBusName(m_serviceName));
        m_bus.unregisterObject(QLatin1String(kDdeObjectPath));
    }
}

// The list owns the conversation returned, and the pointer holds until its Disconnect. Null means
// no bus, a topic out of range or nobody holding the service name.
CDDEConversation* CDDEObject::Connect(int topic, const QString& service)
{
    if (!m_bus.isConnected() || topic < 0 || topic >= kDdeTopicCount)
        return nullptr;
    const QString name = DdeBusName(service);
    // Asking the bus who holds the name is answered by the bus itself, at once.
    if (!m_bus.interface() || !m_bus.interface()->isServiceRegistered(name).value())
        return nullptr;
    m_conversations.push_back(std::make_unique<CDDEConversation>(*this, name, topic));
    return m_conversations.back().get();
}

void CDDEObject::RemoveConversation(CDDEConversation* conversation)
{
    std::erase_if(m_conversations, [&](const auto& c) { return c.get() == conversation; });
}

// Without a peer, done(0) runs before this returns; otherwise done runs when the reply or an error
// arrives. Callers must cope with both orders.
void CDDEObject::OneCall(int topic, const char* signature, const std::vector<DdeArg>& args,
                         std::function<void(std::uint32_t)> done)
{
    CDDEConversation* conv = Connect(topic);
    if (!conv) {
        done(0);
        return;
    }
    const std::string item = EncodeDdeArgs(signature, args);
    conv->Request(item, [done = std::move(done)](std::optional<std::string> data) {
        // Just the first value of the reply is used. A reply that carries 0 looks the same to the
        // caller as a failed request.
        done(data ? DdeNumber(DecodeDdeReply(*data, "DW").front()) : 0);
    });
    conv->Disconnect();  // the request is on its way; the reply still arrives
}

void CDDEObject::Activate(std::uint32_t windowId, std::uint32_t flags,
                          std::function<void(std::uint32_t)> done)
{
    OneCall(WWW_Activate, "DW,DW", {windowId, flags}, std::move(done));
}

void CDDEObject::OpenURL(const std::string& url, const std::string& targetFile,
                         std::uint32_t windowId, std::uint32_t flags, const std::string& postData,
                         const std::string& postMimeType, const std::string& progressServer,
                         std::function<void(std::uint32_t)> done)
{
    // An empty string is passed as a default DdeArg rather than as a text argument.
    auto text = [](const std::string& s) { return s.empty() ? DdeArg() : DdeArg(s); };
    // The seven type codes pair with the seven arguments by position, so the two lists must change
    // together.
    OneCall(WWW_OpenURL, "QCS,QCS,DW,DW,QCS,QCS,CS",
            {text(url), text(targetFile), windowId, flags, text(postData), text(postMimeType),
             text(progressServer)},
            std::move(done));
}

// ---- server side ----

bool CDDEObject::Connect(const QString& topic)
{
    // Any topic of ours is accepted: the bus already routed the call by our service name.
    const int index = FindDdeTopic(topic);
    // For a call over the bus this is the sender's name. A direct call from within the program has
    // an empty peer, so such calls share one identity.
    const QString peer = calledFromDBus() ? message().service() : QString();
    // An unknown topic is accepted but not recorded, so a later Request for it finds no
    // conversation and gets no data.
    if (index < 0)
        return true;
    // With 1023 pairs held one more is taken; at 1024 the connection is refused. Unknown topics
    // returned above and do not count.
    if (m_peers.size() >= kMaxPeerConversations)
        return false;  // a peer that never disconnects
    m_peers.insert({peer, index});
    return true;
}

void CDDEObject::Disconnect(const QString& topic)
{
    const QString peer = calledFromDBus() ? message().service() : QString();
    // An unknown topic gives -1, which Connect never stores, so nothing is erased.
    m_peers.erase({peer, FindDdeTopic(topic)});
}

QByteArray CDDEObject::Request(const QString& topic, const QByteArray& item)
{
    const int index = FindDdeTopic(topic);
    const QString peer = calledFromDBus() ? message().service() : QString();
    std::optional<std::string> answer;
    // No conversation and a topic without data both leave answer empty and end in the same error
    // below.
    if (m_peers.count({peer, index}))
        answer = Answer(index, ToBytes(item));
    if (!answer) {
        // An error can be sent only when there is a bus message to reply to. Qt then ignores the
        // empty array returned, which a direct caller does receive.
        if (calledFromDBus())
            sendErrorReply(QDBusError::NotSupported, QStringLiteral("no data for this topic"));
        return {};
    }
    return ToArray(*answer);
}

uint CDDEObject::Poke(const QString& topic, const QByteArray& item, const QByteArray& data)
{
    (void)data;
    const int index = FindDdeTopic(topic);
    const QString peer = calledFromDBus() ? message().service() : QString();
    // 0 tells the peer that the poke was not taken, here because it has no conversation on the
    // topic.
    if (!m_peers.count({peer, index}))
        return 0;
    return HandlePoke(index, ToBytes(item));
}

// Makes the reply for the topics that return data. The arguments are parsed but their values are
// dropped, so no reply depends on what the peer sent.
std::optional<std::string> CDDEObject::Answer(int topic, const std::string& item) const
{
    // The low 32 bits of the clock serve as the number returned for BeginProgress and OpenURL.
    const auto now = static_cast<std::uint32_t>(m_clock());
    switch (topic) {
    case WWW_Alert:
        (void)ParseDdeItemArgs(item, "QCS,DW,DW");
        return CreateDdeReply("DW", {0u});
    case WWW_BeginProgress:
        (void)ParseDdeItemArgs(item, "DW,QCS");
        return CreateDdeReply("DW", {now});
    case WWW_MakingProgress:
        (void)ParseDdeItemArgs(item, "DW,QCS,DW");
        return CreateDdeReply("BL", {false});  // never cancel
    case WWW_OpenURL:
        (void)ParseDdeItemArgs(item, "QCS,QCS,DW,DW,QCS,QCS,CS");
        return CreateDdeReply("DW", {now});  // nothing is opened
    case WWW_QueryViewer:
        (void)ParseDdeItemArgs(item, "QCS,QCS");
        // Each request makes a new file, so two viewers are not given the same one unless the
        // fallback name is used.
        return CreateDdeReply("QCS", {TemporaryViewerFile()});
    default:
        // Distinct from an empty reply: Request turns it into an error.
        return std::nullopt;
    }
}

std::uint32_t CDDEObject::HandlePoke(int topic, const std::string& item) const
{
    // Topics that are acknowledged, each with the layout of its item. A topic not listed returns
    // 0, even when the peer has connected to it.
    static const std::pair<int, const char*> kPokes[] = {
        {WWW_EndProgress, "DW"},
        {WWW_SetProgressRange, "DW,DW"},
        {WWW_URLEcho, "QCS,QCS,DW,QCS"},
        {WWW_ViewDocFile, "QCS,QCS,QCS,DW"},
        {WWW_WindowChange, "DW,DW,DW,DW,DW,DW"},
    };
    for (const auto& [t, signature] : kPokes) {
        if (t == topic) {
            (void)ParseDdeItemArgs(item, signature);  // read, and otherwise ignored
            return kDdeAck;
        }
    }
    return 0;
}

}  // namespace tickora
