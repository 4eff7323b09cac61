/*
 * Turns the events of an HTTP client into status lines and keeps the two counters behind a
 * progress display. OnEvent picks the text for an event and, on data, adds to the byte count and
 * looks for the announced length, which Percent then divides by. Reset must come before another
 * request, or the old length and bytes carry over into it.
 */
#include "quotes/net/HttpProgress.h"

#include "model/Strings.h"
#include "quotes/UpdateStrings.h"
#include "quotes/net/HttpClient.h"

#include <algorithm>
#include <charconv>

namespace tickora {

namespace {
constexpr unsigned kConnected = 823;
}  // namespace

void CHttpProgress::Reset()
{
    m_nBytesReceived = 0;
    m_nContentLength = 0;
}

int CHttpProgress::Percent() const
{
    if (m_nContentLength <= 0)
        return -1;
    // Bytes beyond the announced length stay at 100: 250 of 200 would otherwise give 125.
    return static_cast<int>(std::min<qint64>(100, m_nBytesReceived * 100 / m_nContentLength));
}

std::string CHttpProgress::OnEvent(CHttpClient& client, int event, qint64 value,
                                   std::string_view host)
{
    switch (event) {
    case HCN_STARTED:
        return SubstituteArgs(UpdateString(IDS_CONNECTING_TO), {host});
    case HCN_CONNECTED:
        return std::string(UpdateString(kConnected));
    case HCN_CONNECT_FAILED:
        return SubstituteArgs(UpdateString(IDS_UNABLE_TO_CONNECT), {host});
    case HCN_SENDING:
        return std::string(UpdateString(IDS_SENDING));
    case HCN_SEND_FAILED:
        return SubstituteArgs(UpdateString(IDS_UNABLE_TO_SEND), {host});
    case HCN_DATA: {
        // A missing or unreadable length leaves n at 0, so the next data event looks again.
        if (m_nContentLength == 0) {
            const std::string length = client.GetHeaderValue("Content-Length");
            long long n = 0;
            std::from_chars(length.data(), length.data() + length.size(), n);
            if (n > 0)
                m_nContentLength = n;
        }
        m_nBytesReceived += value;
        return SubstituteArgs(UpdateString(IDS_RECEIVED), {FormatReceivedSize(m_nBytesReceived)});
    }
    case HCN_RECEIVE_FAILED:
        return std::string(UpdateString(IDS_RECEIVE_FAILED));
    case HCN_SENT:
        return std::string(UpdateString(IDS_REQUEST_SENT));
    case HCN_DONE:
        return std::string(UpdateString(IDS_IDLE));
    default:
        return {};
    }
}

}  // namespace tickora
