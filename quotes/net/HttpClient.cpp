// General HTTP client: request text, URL splitting, events and the answer operations.
#include "quotes/net/HttpClient.h"

#include "model/CharClass.h"

#include <charconv>

namespace tickora {

namespace {

// Runs one HTTP request at a time and turns each step of the exchange into an HCN event for the
// listener. The owner fills the public fields, directly or through SetRequestUrl, and calls
// StartRequest, which builds the text and starts the exchange. When the answer is complete it is
// cut into m_lines for the line functions, while the raw bytes stay in the exchange for
// GetHeaderValue and Body. A new start or an abort drops those bytes.
bool IsUrlSeparator(char c)
{
    return c == ':' || c == '/' || c == ' ';
}

// Cuts each line at its first tag (tag text tried in order), visiting the cut-off rest again.
// keep: how many bytes of the tag stay on the first piece; skip: how many start the next one.
std::vector<std::string> SplitAtTags(const std::vector<std::string>& lines, std::string_view first,
                                     std::string_view second, std::size_t keep, std::size_t skip)
{
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines) {
        std::string_view rest = line;
        for (;;) {
            std::size_t at = rest.find(first);
            if (at == std::string_view::npos)
                at = rest.find(second);
            if (at == std::string_view::npos)
                break;
            // With keep 0 and skip 4, "a<BR>b" becomes "a" and "b". With keep 4 and skip 5,
            // "1</td><td>2" becomes "1</td>" and "td>2". skip must be above zero, or the loop
            // would find the same tag for ever.
            out.emplace_back(rest.substr(0, at + keep));
            rest.remove_prefix(at + skip);
        }
        out.emplace_back(rest);
    }
    return out;
}

}  // namespace

CHttpClient::CHttpClient(QObject* parent) : QObject(parent), m_exchange(*this) {}

CHttpClient::~CHttpClient() = default;

// The listener may delete this client during the call, so callers either do nothing afterwards or
// check a QPointer first.
void CHttpClient::NotifyOwner(int event, qint64 value)
{
    if (listener)
        listener->OnHttpClientNotify(*this, clientId, event, value);
}

void CHttpClient::BuildRequest()
{
    m_request.clear();
    if (method == kGet)
        m_request = "GET ";
    else if (method == kPost)
        m_request = "POST ";
    else
        return;
    if (!proxyHost.empty()) {
        // A proxy needs the whole address, port included, or it asks the wrong port.
        if (port == 443) {
            // The scheme is judged by the port alone, as SetRequestUrl does not keep the one it
            // read. 443 is the default of https and need not be written out.
            m_request += "https://" + host;
        } else {
            m_request += "http://" + host;
            if (port != 80)
                m_request += ":" + std::to_string(port);
        }
    }
    m_request += path;
    if (!query.empty())
        m_request += "?" + query;
    m_request += " HTTP/1.0\r\n";
    for (const std::string& line : extraHeaders) {
        m_request += line;
        // An entry may come with or without its line end. An empty entry adds nothing, so it
        // cannot end the header early.
        if (!m_request.ends_with("\r\n"))
            m_request += "\r\n";
    }
    if (method == kPost && !body.empty()) {
        m_request += "Content-type: application/x-www-form-urlencoded\r\n";
        // The length counts the bytes of body only, and the second line break is the empty line
        // that must stand before it.
        m_request += "Content-length: " + std::to_string(body.size()) + "\r\n\r\n";
        m_request += body;
    } else {
        m_request += "\r\n";
    }
}

// Port, proxy, listener, keepBody and the lines of the last answer are left as they are.
void CHttpClient::ResetRequest()
{
    method = kGet;
    host.clear();
    path.clear();
    query.clear();
    body.clear();
    extraHeaders.clear();
    m_bodyOffset = std::string::npos;
}

void CHttpClient::SetRequestUrl(std::string_view url, int nMethod)
{
    enum Part {
        kScheme,
        kHost,
        kPort,
        kPath,
        kQuery
    } part = kScheme;
    std::string scheme, newHost, portText, newPath, newQuery;
    std::size_t i = 0;
    while (i < url.size()) {
        const char c = url[i];
        switch (part) {
        case kScheme:
            if (IsUrlSeparator(c)) {
                part = kHost;
                // Skips the whole run "://" at once. i already stands on the first host character,
                // so continue must bypass the increment below.
                while (i < url.size() && IsUrlSeparator(url[i]))
                    ++i;
                continue;
            }
            scheme += c;
            break;
        case kHost:
            // A colon opens a port only when a digit follows; otherwise it is treated like any
            // separator and starts the path.
            if (c == ':' && i + 1 < url.size() && IsAsciiDigit(url[i + 1])) {
                part = kPort;
                break;
            }
            if (IsUrlSeparator(c)) {
                part = kPath;
                newPath += c;
                break;
            }
            newHost += c;
            break;
        case kPort:
            if (IsAsciiDigit(c)) {
                portText += c;
                break;
            }
            part = kPath;
            continue;  // the character that ended the port opens the path
        case kPath:
            if (c == '?') {
                part = kQuery;
                break;
            }
            newPath += c;
            break;
        case kQuery:
            newQuery += c;
            break;
        }
        ++i;
    }
    // Assigned only after the whole URL is read, so url may safely be a view of one of these
    // fields.
    host = newHost;
    path = newPath;
    query = newQuery;
    method = nMethod;
    int parsedPort = 0;
    if (!portText.empty()) {
        const auto [ptr, ec] =
            std::from_chars(portText.data(), portText.data() + portText.size(), parsedPort);
        // Zero stands for no usable port. Port 70000, or a number too long for an int, is dropped,
        // and an http URL then gets 80.
        if (ec != std::errc() || parsedPort <= 0 || parsedPort > 65535)
            parsedPort = 0;
    }
    // A URL without a port means its scheme's port, not whatever the last URL used.
    if (parsedPort != 0)
        port = parsedPort;
    else if (AsciiLower(scheme) == "http")
        port = 80;
    else if (AsciiLower(scheme) == "https")
        port = 443;
}

// Drops the previous exchange and its answer before anything is reported, so a listener never sees
// old lines under HCN_STARTED.
void CHttpClient::StartRequest()
{
    m_exchange.Abort();
    m_exchange.ClearReceived();
    const bool viaProxy = !proxyHost.empty() && proxyPort != 0;
    const std::string& connectHost = viaProxy ? proxyHost : host;
    const int connectPort = viaProxy ? proxyPort : port;
    m_lines.clear();
    m_bodyOffset = std::string::npos;
    BuildRequest();
    // With no request text the call ends without any event, so an owner waiting for one would wait
    // in vain.
    if (m_request.empty())
        return;
    // The listener may delete this client while handling HCN_STARTED; the guard becomes null then,
    // and no member may be touched.
    QPointer<CHttpClient> self(this);
    NotifyOwner(HCN_STARTED);
    if (!self)
        return;
    // A bad port or an empty host is reported like a failed connection, after HCN_STARTED, so the
    // owner has one path for both.
    if (connectPort <= 0 || connectPort > 65535 || connectHost.empty()) {
        NotifyOwner(HCN_CONNECT_FAILED);
        return;
    }
    m_exchange.Start(
        QString::fromLatin1(connectHost.data(), static_cast<qsizetype>(connectHost.size())),
        static_cast<quint16>(connectPort),
        QByteArray(m_request.data(), static_cast<qsizetype>(m_request.size())));
}

// Sends no event itself. The raw answer goes, and with it Body and GetHeaderValue, but m_lines
// stays until the next start.
void CHttpClient::AbortRequest()
{
    m_exchange.Abort();
    m_exchange.ClearReceived();
    m_bodyOffset = std::string::npos;
}

void CHttpClient::ExchangeConnectFailed()
{
    NotifyOwner(HCN_CONNECT_FAILED);
}

void CHttpClient::ExchangeConnected()
{
    NotifyOwner(HCN_CONNECTED);
}

void CHttpClient::ExchangeSending(bool allSent)
{
    NotifyOwner(allSent ? HCN_SENT : HCN_SENDING);
}

void CHttpClient::ExchangeSendFailed()
{
    NotifyOwner(HCN_SEND_FAILED);
}

void CHttpClient::ExchangeData(qint64 bytesNow)
{
    NotifyOwner(HCN_DATA, bytesNow);
}

void CHttpClient::ExchangeReceiveFailed(bool /*oversize*/)
{
    NotifyOwner(HCN_RECEIVE_FAILED);
}

void CHttpClient::ExchangeClosed(bool truncated)
{
    if (truncated) {
        // A body cut short is not an answer: an owner must never save half a file as done.
        NotifyOwner(HCN_RECEIVE_FAILED);
        return;
    }
    // The received bytes are not cleared here, because m_bodyOffset counts into them.
    m_lines = SplitHttpResponseLines(m_exchange.ReceivedView(), keepBody, &m_bodyOffset);
    NotifyOwner(HCN_DONE);
}

// The first line containing "http/1." decides. In "HTTP/1.0 404 Not Found" the code starts 9
// characters after the match, and reading stops at the blank, giving 404. On false, status is
// unchanged.
bool CHttpClient::GetStatusCode(int& status) const
{
    for (const std::string& line : m_lines) {
        const std::size_t at = AsciiLower(line).find("http/1.");
        if (at == std::string::npos)
            continue;
        if (at + 9 >= line.size() || !IsAsciiDigit(line[at + 9]))
            return false;
        int value = 0;
        const auto [ptr, ec] =
            std::from_chars(line.data() + at + 9, line.data() + line.size(), value);
        if (ec != std::errc())
            return false;
        status = value;
        return true;
    }
    return false;
}

// Reads the raw answer and not m_lines, so splitting lines has no effect on it. A missing header
// and an empty one both give an empty string.
std::string CHttpClient::GetHeaderValue(std::string_view name) const
{
    return FindHeaderValue(m_exchange.ReceivedView(), name, HeaderMatch::kPrefix)
        .value_or(std::string());
}

// The search includes start, so the next match is found by passing the last result plus one; a
// start past the end gives -1.
int CHttpClient::FindResponseLine(std::string_view text, bool matchCase, int start) const
{
    if (start < 0 || start >= static_cast<int>(m_lines.size()))
        return -1;
    const std::string needle = matchCase ? std::string(text) : AsciiLower(text);
    for (int i = start; i < static_cast<int>(m_lines.size()); ++i) {
        const std::string& line = m_lines[static_cast<std::size_t>(i)];
        if ((matchCase ? line : AsciiLower(line)).find(needle) != std::string::npos)
            return i;
    }
    return -1;
}

bool CHttpClient::GetResponseLine(int index, std::string& line) const
{
    if (index < 0 || index >= static_cast<int>(m_lines.size()))
        return false;
    line = m_lines[static_cast<std::size_t>(index)];
    return true;
}

// Replaces m_lines, so line numbers found earlier no longer hold.
void CHttpClient::SplitLinesAtBreaks()
{
    m_lines = SplitAtTags(m_lines, "<BR>", "<br>", 0, 4);
}

void CHttpClient::SplitLinesAtCells()
{
    m_lines = SplitAtTags(m_lines, "/td><td", "/TD><TD", 4, 5);
}

// The view points into the receive buffer and must be copied if it is needed beyond the next start
// or abort. It is empty until a complete answer has set the offset.
std::string_view CHttpClient::Body() const
{
    const std::string_view all = m_exchange.ReceivedView();
    if (!keepBody || m_bodyOffset == std::string::npos || m_bodyOffset > all.size())
        return {};
    return all.substr(m_bodyOffset);
}

}  // namespace tickora
