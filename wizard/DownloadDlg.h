// Fetches one address with a GET and shows the progress; ends by itself with Accepted once the
// server has answered 200 with the whole body. The caller then reads the answer from Client():
// as lines, or with m_bKeepBody as the header and the raw body.
#pragma once

#include "wizard/HttpProgressDlg.h"

#include <string>

namespace tickora {

class CDownloadDlg : public CHttpProgressDlg {
    Q_OBJECT
public:
    explicit CDownloadDlg(CFetchContext context, QWidget* parent = nullptr);

    std::string m_strTitle;    // caption; empty: "Downloading requested file..."
    std::string m_strAddress;  // only http:// and https:// addresses are fetched
    bool m_bKeepBody = false;
    // The largest answer taken; a download of a bigger file fails instead of filling memory.
    std::size_t m_nMaxBytes = 4 * 1024 * 1024;

protected:
    bool PrepareRequest() override;
    void OnRequestDone(int status) override;
    void showEvent(QShowEvent* event) override;
};

}  // namespace tickora
