/*
 * Builds the preferences pages, runs them as one modal sheet through the frame, and keeps the
 * index of the last shown page in a variable shared by all sheets.
 */
#include "prefs/ConfigSheet.h"

#include "model/Strings.h"
#include "platform/Codec.h"
#include "prefs/AlertConfigPage.h"
#include "prefs/DialupConfigPage.h"
#include "prefs/GeneralConfigPage.h"
#include "prefs/HistoryConfigPage.h"
#include "prefs/NetworkConfigPage.h"
#include "prefs/PrefsFrame.h"
#include "prefs/ProxyConfigPage.h"
#include "prefs/UpdateConfigPage.h"

namespace tickora {

namespace {
int g_nRememberedPage = 0;  // for the run only
}

CConfigSheet::CConfigSheet(IPrefsFrame& frame, QWidget* parent)
    : CPropertySheet(FromAnsi(LoadString(IDS_PREFERENCES)), parent), m_frame(frame)
{
    setObjectName(QStringLiteral("ConfigSheet"));
    m_general = new CGeneralConfigPage(frame);
    m_updates = new CUpdateConfigPage(frame);
    m_history = new CHistoryConfigPage(frame);
    m_alerts = new CAlertConfigPage(frame);
    m_network = new CNetworkConfigPage(frame);
    m_proxy = new CProxyConfigPage(frame);
    m_ticker = frame.CreateTickerPage();
    m_dialup = new CDialupConfigPage(frame);
    // The frame may give no ticker page. Dial-Up is then the seventh page added instead of the
    // eighth, so a remembered index depends on it.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{
             m_general, m_updates, m_history, m_alerts, m_network, m_proxy, m_ticker, m_dialup})
        if (page)
            AddPage(page);
    SetHelpHandler([this](const QString& topic) { m_frame.ShowHelp(topic); });
}

int CConfigSheet::RememberedPage()
{
    return g_nRememberedPage;
}

void CConfigSheet::SetRememberedPage(int index)
{
    g_nRememberedPage = index;
}

bool CConfigSheet::DoModal()
{
    SetActivePage(g_nRememberedPage);
    // The frame gets exec() as a callback, so it decides what happens around the modal loop.
    return m_frame.RunModal([this] { return exec(); }) == QDialog::Accepted;
}

// The index is read before the base class closes the sheet; a negative one, meaning no active
// page, is stored as 0.
void CConfigSheet::done(int result)
{
    // Remembered however the sheet was left.
    g_nRememberedPage = std::max(0, GetActiveIndex());
    CPropertySheet::done(result);
}

}  // namespace tickora
