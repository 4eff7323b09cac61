/*
 * Runs one HTTP request behind a modal progress dialog and turns the client's notifications into
 * status text and a bar position. The first showing queues StartRequest, which lets the subclass
 * fill in the request through PrepareRequest, adds proxy settings and sends at once or when the
 * network is ready. The client reports back through OnHttpClientNotify, which ends in
 * OnRequestDone, or for a 407 in a credentials prompt and a fresh StartRequest. The same client
 * object serves all attempts, so each one begins by resetting it.
 */
#include "wizard/HttpProgressDlg.h"

#include "model/Strings.h"
#include "platform/Codec.h"
#include "quotes/UpdateStrings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tickora {

CHttpProgressDlg::CHttpProgressDlg(CFetchContext context, QWidget* parent)
    : QDialog(parent),
      m_context(std::move(context)),
      m_status(new QLabel(this)),
      m_progress(new QProgressBar(this))
{
    m_status->setTextFormat(Qt::PlainText);  // host names and reasons come from outside
    m_status->setMinimumWidth(m_status->fontMetrics().averageCharWidth() * 48);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &CHttpProgressDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addWidget(buttons);
    m_client.listener = this;
    m_client.clientId = 0;
    if (m_context.resolver)
        m_client.SetResolver(m_context.resolver);
}

int CHttpProgressDlg::DoModal()
{
    return m_context.RunModal([this] { return exec(); });
}

QString CHttpProgressDlg::StatusText() const
{
    return m_status->text();
}
int CHttpProgressDlg::ProgressPos() const
{
    return m_progress->value();
}

void CHttpProgressDlg::SetStatus(const std::string& text)
{
    m_status->setText(FromAnsi(text));
}

void CHttpProgressDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown again after being hidden; the flag keeps that from starting a second
    // request.
    if (m_bStarted)
        return;
    m_bStarted = true;
    // Started from the event loop, so a request that fails at once still finds the dialog open.
    QTimer::singleShot(0, this, &CHttpProgressDlg::StartRequest);
}

void CHttpProgressDlg::StartRequest()
{
    m_progressText.Reset();
    m_progress->setValue(0);
    m_client.ResetRequest();
    // Comes after ResetRequest so that what the subclass sets on the client survives. On false
    // nothing has been sent, so the base reject ends the dialog without the abort done in the
    // override.
    if (!PrepareRequest()) {
        QDialog::reject();
        return;
    }
    if (m_context.proxyEnabled) {
        m_client.proxyHost = m_context.proxyHost;
        m_client.proxyPort = m_context.proxyPort;
    } else {
        // Clears what an earlier attempt may have left in the reused client.
        m_client.proxyHost.clear();
        m_client.proxyPort = 0;
    }
    // Exactly one credentials line per attempt, with the credentials as they are now.
    m_client.extraHeaders.clear();
    const std::string credentials = m_context.proxyCredentials ? m_context.proxyCredentials() : "";
    if (!credentials.empty())
        m_client.extraHeaders.push_back("Proxy-Authorization: Basic " + credentials);
    if (!m_context.isNetworkUp || m_context.isNetworkUp()) {
        Send();
        return;
    }
    SetStatus(std::string(UpdateString(IDS_WAITING_FOR_NETWORK)));
    if (m_context.waitForNetwork) {
        // The ready callback may run after the dialog is gone; QPointer turns null then, and the
        // call does nothing.
        QPointer<CHttpProgressDlg> self(this);
        m_context.waitForNetwork([self] {
            if (self)
                self->Send();
        });
    }
}

void CHttpProgressDlg::Send()
{
    m_client.StartRequest();
}

void CHttpProgressDlg::reject()
{
    // Stops the transfer before the dialog ends, so Cancel does not leave a request running behind
    // a closed window.
    m_client.AbortRequest();
    QDialog::reject();
}

void CHttpProgressDlg::OnHttpClientNotify(CHttpClient& client, int, int event, qint64 value)
{
    if (m_context.noteActivity)
        m_context.noteActivity();
    const std::string text = m_progressText.OnEvent(client, event, value, client.host);
    if (!text.empty())
        SetStatus(text);
    if (event == HCN_CONNECT_FAILED)
        client.AbortRequest();
    // A negative percentage leaves the bar where it is.
    if (event == HCN_DATA && m_progressText.Percent() >= 0)
        m_progress->setValue(m_progressText.Percent());
    if (event != HCN_DONE)
        return;
    int status = 0;
    client.GetStatusCode(status);
    if (status == 407) {
        // Asked from the event loop: the client is still inside its own notification here.
        QTimer::singleShot(0, this, [this] {
            // A retry goes through StartRequest, not Send, so that the new credentials are read
            // and the header is rebuilt. If the prompt is missing or declined, the dialog stays
            // open with its last status text until the user cancels.
            if (m_context.promptProxyCredentials && m_context.promptProxyCredentials())
                StartRequest();
        });
        return;
    }
    OnRequestDone(status);
}

}  // namespace tickora
