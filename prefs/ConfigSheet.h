// The Preferences sheet: General, Updates, History, Price Alerts, Network, Proxy, Ticker Bar
// (when the ticker gives its page) and Dial-Up. It reopens on the page that was shown when it
// last closed, for as long as the program runs.
#pragma once

#include "controls/PropertySheet.h"

namespace tickora {

class IPrefsFrame;
class CGeneralConfigPage;
class CUpdateConfigPage;
class CHistoryConfigPage;
class CAlertConfigPage;
class CNetworkConfigPage;
class CProxyConfigPage;
class CDialupConfigPage;

class CConfigSheet : public CPropertySheet {
    Q_OBJECT
public:
    explicit CConfigSheet(IPrefsFrame& frame, QWidget* parent = nullptr);

    // Opens on the remembered page and runs modally; true when left with OK.
    bool DoModal();

    void done(int result) override;

    // The page the next sheet opens on (the one shown when the last sheet closed).
    static int RememberedPage();
    static void SetRememberedPage(int index);

    CGeneralConfigPage* m_general;
    CUpdateConfigPage* m_updates;
    CHistoryConfigPage* m_history;
    CAlertConfigPage* m_alerts;
    CNetworkConfigPage* m_network;
    CProxyConfigPage* m_proxy;
    CPropertyPage* m_ticker;  // null when the ticker brings no page
    CDialupConfigPage* m_dialup;

private:
    IPrefsFrame& m_frame;
};

}  // namespace tickora
