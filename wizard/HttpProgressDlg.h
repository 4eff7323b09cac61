// The small modal dialog shared by the version query and the download: a status line, a
// progress bar and Cancel over one general HTTP request. It shows every step of the request,
// waits for the network when it is down, sends the proxy's credentials once per attempt and
// asks for new ones after a 407; what a finished answer means is the subclass's.
#pragma once

#include "quotes/net/HttpClient.h"
#include "quotes/net/HttpProgress.h"
#include "wizard/FetchContext.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tickora {

class CHttpProgressDlg : public QDialog, protected IHttpClientListener {
    Q_OBJECT
public:
    CHttpProgressDlg(CFetchContext context, QWidget* parent = nullptr);

    // exec() through the context's modal rule.
    int DoModal();

    CHttpClient& Client() { return m_client; }
    QString StatusText() const;
    int ProgressPos() const;
    QPushButton* CancelButton() const { return m_cancel; }
    // Cancel: the request is aborted, then the dialog ends.
    void reject() override;

protected:
    // Fills the client's request (host, path, method, body); false ends the dialog cancelled.
    virtual bool PrepareRequest() = 0;
    // The answer is complete; the status line has been read into status (0 when none).
    virtual void OnRequestDone(int status) = 0;

    // Prepares and starts (or waits for the network first). Run at start and after a 407.
    void StartRequest();
    void SetStatus(const std::string& text);
    const CFetchContext& Context() const { return m_context; }
    void showEvent(QShowEvent* event) override;

private:
    void OnHttpClientNotify(CHttpClient& client, int clientId, int event, qint64 value) override;
    void Send();

    CFetchContext m_context;
    CHttpClient m_client;
    QLabel* m_status;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
    CHttpProgress m_progressText;
    bool m_bStarted = false;
};

}  // namespace tickora
