#include "wizard/DownloadDlg.h"

#include "model/WebAddress.h"
#include "platform/Codec.h"
#include "quotes/VersionCheck.h"

namespace tickora {

CDownloadDlg::CDownloadDlg(CFetchContext context, QWidget* parent)
    : CHttpProgressDlg(std::move(context), parent)
{}

void CDownloadDlg::showEvent(QShowEvent* event)
{
    setWindowTitle(
        FromAnsi(m_strTitle.empty() ? std::string(VersionString(IDS_DOWNLOADING)) : m_strTitle));
    CHttpProgressDlg::showEvent(event);
}

bool CDownloadDlg::PrepareRequest()
{
    // The address may come from the Server Parameters file or a server's answer.
    if (m_strAddress.empty() || !IsWebAddress(m_strAddress))
        return false;
    Client().SetRequestUrl(m_strAddress, CHttpClient::kGet);
    Client().keepBody = m_bKeepBody;
    Client().SetMaxResponseBytes(m_nMaxBytes);
    return true;
}

void CDownloadDlg::OnRequestDone(int status)
{
    if (status == 200) {
        accept();
        return;
    }
    // Anything else stays open and says what the server answered.
    std::string line;
    if (Client().GetResponseLine(0, line) && line.rfind("HTTP/", 0) == 0) {
        const std::size_t space = line.find(' ');
        SetStatus(line.substr(space == std::string::npos ? line.size() : space + 1));
    }
}

}  // namespace tickora
