// The Proxy page: whether HTTP requests go through a proxy, its host and port, and whether the
// proxy's credentials are kept. The credentials themselves are asked for when the proxy wants
// them; they belong to the proxy they were given to, so a new host or port forgets them.
#pragma once

#include "prefs/ConfigPage.h"

class QCheckBox;
class QLineEdit;

namespace tickora {

class CProxyConfigPage : public CConfigPage {
    Q_OBJECT
public:
    explicit CProxyConfigPage(IPrefsFrame& frame, QWidget* parent = nullptr);

    QCheckBox* m_useProxy;
    QLineEdit* m_host;
    QLineEdit* m_port;
    QCheckBox* m_savePassword;

protected:
    void Load() override;
    bool Validate() override;
    void Store() override;

private:
    int m_nPort = 0;
    bool m_bLoading = false;
};

}  // namespace tickora
