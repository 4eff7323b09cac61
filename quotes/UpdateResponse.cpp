// Handling of one whole answer: status line, cookie, Basic challenges of the service, the
// proxy and the firewall, error texts, the scraper, and keeping the queue moving. Every header
// search looks at the header lines only, never into the page.
#include "quotes/UpdateScheduler.h"

#include "model/CharClass.h"
#include "model/Hints.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "quotes/LabelledValue.h"
#include "quotes/QuoteServer.h"
#include "quotes/UpdateHttpText.h"
#include "quotes/UpdateStrings.h"

namespace tickora {

namespace {

std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The lines before the first empty line: the answer's header.
std::size_t HeaderLineCount(const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty())
            return i;
    }
    return lines.size();
}

// The first header line containing text (any case), with the position just after it.
const std::string* FindHeaderLine(const std::vector<std::string>& lines, std::string_view text,
                                  std::size_t* pPos = nullptr)
{
    const std::size_t count = HeaderLineCount(lines);
    const std::string needle = AsciiLower(text);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = AsciiLower(lines[i]).find(needle);
        if (at != std::string::npos) {
            if (pPos)
                *pPos = at + needle.size();
            return &lines[i];
        }
    }
    return nullptr;
}

}  // namespace

bool CUpdateScheduler::ParseStatusLine(const std::vector<std::string>& lines, int* pCode,
                                       std::string& reason)
{
    const std::size_t count = HeaderLineCount(lines);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& line = lines[i];
        const std::size_t at = line.find("HTTP/1.");
        if (at == std::string::npos)
            continue;
        std::size_t pos = at + 7 + 2;  // past the minor version digit and the blank
        if (pos >= line.size() || !IsAsciiDigit(line[pos]))
            return false;
        int code = 0;
        while (pos < line.size() && IsAsciiDigit(line[pos]) && code < 100000)
            code = code * 10 + (line[pos++] - '0');
        *pCode = code;
        reason = std::string(TrimView(std::string_view(line).substr(pos)));
        return true;
    }
    return false;
}

bool CUpdateScheduler::HandleAuthChallenge(const std::string& challenge, std::string& credentials,
                                           std::string_view target)
{
    const std::string line = AsciiLower(challenge);
    if (line.find("basic") == std::string::npos) {
        SetStatusText(SubstituteArgs(UpdateString(IDS_UNKNOWN_AUTH_TYPE), {line}));
        return false;
    }
    const std::size_t at = line.find("ealm=");
    if (at == std::string::npos)
        return false;
    std::string realm;
    ReadTextValue(line, at + 5, realm);
    SetStatusText(SubstituteArgs(UpdateString(IDS_AUTH_REQUIRED_FOR), {realm}));
    // A prompt is already open (its nested loop delivered this answer): never a second one.
    if (IsPrompting() || !m_ports.pFrame)
        return false;
    PromptScope scope(*this);
    return m_ports.pFrame->PromptForCredentials(realm, credentials, target);
}

void CUpdateScheduler::OnResponse(CUpdateClient* pClient, const std::vector<std::string>& lines)
{
    CUpdateClient& client = *pClient;
    CQuoteServer* server = client.m_pServer;
    bool requeue = false;
    std::vector<CStockInfo*> collected;
    auto closeOthers = [&] {
        client.m_bInResponse = true;
        CollectPendingSymbols(collected);
        CloseAllClients();  // this client survives: it is in its response
    };

    int code = 0;
    std::string reason;
    if (!ParseStatusLine(lines, &code, reason)) {
        SetStatusText(UpdateString(IDS_INVALID_RESPONSE));
        HoldService(server);
    } else if (code == 200 && server) {
        std::size_t pos = 0;
        if (const std::string* line = FindHeaderLine(lines, "Set-Cookie:", &pos)) {
            std::string_view value = std::string_view(*line).substr(pos);
            value = TrimView(value.substr(0, value.find(';')));
            const bool changed = value != client.m_strSentCookie;
            server->m_strCook = std::string(value);
            // Only a cookie the request did not already carry is worth asking again for;
            // a service that sets the same cookie on every answer would loop forever.
            if (changed && server->m_nCookRR) {
                closeOthers();
                requeue = true;
                client.m_bInResponse = false;
            }
        }
        if (!requeue && m_ports.pParser)
            m_ports.pParser->ParseQuotePage(client, lines);
        server->m_bCredentialsAccepted = true;
    } else if (code == 401 && server) {
        if (const std::string* challenge = FindHeaderLine(lines, "WWW-Authenticate")) {
            closeOthers();
            if (FindHeaderLine(lines, "Server: InterLock")) {
                m_firewallServices.insert(server->m_nId);
                requeue = HandleAuthChallenge(*challenge, m_settings.m_strProxyCredential,
                                              "InterLock Firewall");
            } else if (!server->m_strCredentials.empty() && server->m_bCredentialsAccepted) {
                server->m_bCredentialsAccepted = false;
                requeue = true;
                SetStatusText(
                    SubstituteArgs(UpdateString(IDS_SKIPPING_AUTHORIZATION), {server->m_strName}));
            } else {
                requeue =
                    HandleAuthChallenge(*challenge, server->m_strCredentials, server->m_strName);
                server->m_bCredentialsAccepted = requeue;
            }
            client.m_bInResponse = false;
        }
    } else if (code == 404) {
        SetStatusText(UpdateString(IDS_OBJECT_NOT_FOUND));
        HoldService(server);
    } else if (code == 407) {
        if (const std::string* challenge = FindHeaderLine(lines, "Proxy-Authenticate")) {
            closeOthers();
            requeue =
                HandleAuthChallenge(*challenge, m_settings.m_strProxyCredential, "Proxy server");
            client.m_bInResponse = false;
        }
    } else if (code == 500) {
        SetStatusText((server ? server->m_strUrl : std::string()) + ": " + reason);
        HoldService(server);
    } else if (code >= 500) {
        HoldService(server);  // other server errors: no text, but the same hold
    }

    if (client.m_bInResponse)
        return;
    CloseClient(&client);
    if (requeue)
        RequeueSymbols(collected);
    if (!DispatchNextUpdate() && m_queue.empty() && m_active.empty() && m_settings.m_bAutoResort)
        m_doc.UpdateAllViews(nullptr, HINT_RESORT);
}

}  // namespace tickora
