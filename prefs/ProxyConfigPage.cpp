/*
 * Carries the proxy settings through the page's three steps: Load copies them into the controls,
 * Validate checks the host and port texts, and Store writes the result back. Store takes the port
 * from m_nPort, which is handed to the check in Validate, so a successful Validate must come
 * first. What the user edits is reported through Changed, while the values set by Load are kept
 * silent.
 */
#include "prefs/ProxyConfigPage.h"

#include "model/PreferenceChecks.h"
#include "platform/Codec.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace tickora {

CProxyConfigPage::CProxyConfigPage(IPrefsFrame& frame, QWidget* parent)
    : CConfigPage(QStringLiteral("Proxy"), frame, QStringLiteral("prefs_proxy"), parent)
{
    auto* group = new QGroupBox(QStringLiteral("Proxy Host"));
    m_useProxy = new QCheckBox(QStringLiteral("&Use Proxy Host"));
    m_host = new QLineEdit;
    m_host->setMaxLength(100);
    m_port = new QLineEdit;
    m_port->setMaxLength(5);
    // The pattern admits digits or nothing, so the field can be emptied while typing. A number
    // such as 99999 can still be entered; the text is judged as a whole in Validate.
    m_port->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_port));
    m_port->setMaximumWidth(m_port->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) +
                            16);
    auto* hostLabel = new QLabel(QStringLiteral("&Host"));
    hostLabel->setBuddy(m_host);
    auto* portLabel = new QLabel(QStringLiteral("&Port"));
    portLabel->setBuddy(m_port);
    m_savePassword = new QCheckBox(QStringLiteral("&Save Password"));
    auto* g = new QGridLayout(group);
    g->addWidget(m_useProxy, 0, 0, 1, 2);
    g->addWidget(hostLabel, 1, 0);
    g->addWidget(m_host, 1, 1);
    g->addWidget(portLabel, 2, 0);
    g->addWidget(m_port, 2, 1, Qt::AlignLeft);
    g->addWidget(m_savePassword, 3, 0, 1, 2);
    g->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();

    // toggled also fires when code calls setChecked, so without the flag Load would mark the page
    // as changed.
    for (QCheckBox* c : {m_useProxy, m_savePassword})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (!m_bLoading)
                Changed();
        });
    // textEdited fires for the user's typing but not for setText, so no loading flag is needed
    // here.
    for (QLineEdit* e : {m_host, m_port})
        connect(e, &QLineEdit::textEdited, this, [this] { Changed(); });
}

void CProxyConfigPage::Load()
{
    m_bLoading = true;
    const CSettings& s = m_frame.Settings();
    m_useProxy->setChecked(s.m_bProxyEnabled);
    m_host->setText(FromAnsi(s.m_strProxyHost));
    m_port->setText(QString::number(s.m_nProxyPort));
    m_savePassword->setChecked(s.m_bProxySavePass);
    m_bLoading = false;
}

bool CProxyConfigPage::Validate()
{
    bool bHost = false;
    // The check gets m_nPort and bHost to fill: the port is kept for Store, and bHost picks the
    // field that receives the focus below. An empty message means the address was accepted.
    const std::string message = CheckProxyAddress(m_useProxy->isChecked(), ToAnsi(m_host->text()),
                                                  m_port->text().toStdString(), m_nPort, &bHost);
    if (message.empty())
        return true;
    Tell(QString::fromStdString(message), IPrefsFrame::MessageIcon::Warning);
    QLineEdit* field = bHost ? m_host : m_port;
    field->setFocus();
    field->selectAll();
    return false;
}

void CProxyConfigPage::Store()
{
    CSettings& s = m_frame.Settings();
    const std::string host = ToAnsi(m_host->text());
    // A credential given to one proxy is never sent to another one.
    if (host != s.m_strProxyHost || m_nPort != s.m_nProxyPort)
        s.m_strProxyCredential.clear();
    s.m_bProxySavePass = m_savePassword->isChecked();
    s.m_bProxyEnabled = m_useProxy->isChecked();
    // Host and port are overwritten only now because the comparison above needs the previous
    // values; set earlier, they would always match and the old credential would stay.
    s.m_strProxyHost = host;
    s.m_nProxyPort = m_nPort;
}

}  // namespace tickora
