// What a dialog that fetches one address shows for each step of the general HTTP client: the
// status text of every event, and the bytes received against the announced length.
#pragma once

#include <QtGlobal>

#include <string>
#include <string_view>

namespace tickora {

class CHttpClient;

class CHttpProgress {
public:
    void Reset();
    // The status text for the event (HCN_*; value: the bytes of an HCN_DATA event), with host
    // named where the text names one. HCN_DATA also takes the length from the header.
    std::string OnEvent(CHttpClient& client, int event, qint64 value, std::string_view host);
    qint64 BytesReceived() const { return m_nBytesReceived; }
    qint64 ContentLength() const { return m_nContentLength; }  // 0: not known yet
    // 0-100 once the length is known; -1 before.
    int Percent() const;

private:
    qint64 m_nBytesReceived = 0;
    qint64 m_nContentLength = 0;
};

}  // namespace tickora
