// The Network page: the preferred quote and news services, the connection limits, multi-quote
// and whether service passwords are kept. "Modify List..." opens the Available Quote Servers
// dialog, which changes the live service list at once; the page keeps a snapshot of the list
// and puts it back when the sheet is cancelled.
#pragma once

#include "prefs/ConfigPage.h"
#include "quotes/ServerListSnapshot.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tickora {

class CNumberSpin;
class CServerListDlg;

class CNetworkConfigPage : public CConfigPage {
    Q_OBJECT
public:
    explicit CNetworkConfigPage(IPrefsFrame& frame, QWidget* parent = nullptr);

    void OnCancel() override;

    QComboBox* m_quoteCombo;
    QCheckBox* m_multiQuote;
    QCheckBox* m_savePasswords;
    QPushButton* m_modifyList;
    CNumberSpin* m_connections;
    CNumberSpin* m_dropAfter;
    QComboBox* m_newsCombo;

    // Runs the server list dialog (tests drive the dialog here instead of exec).
    std::function<int(CServerListDlg&)> runServerList;

protected:
    void Load() override;
    bool Validate() override;
    void Store() override;

private:
    void FillCombos(int nQuoteId, int nNewsId);
    void OnModifyList();

    CServerListSnapshot m_copy;
    int m_nConnections = 1;
    int m_nDropAfter = 0;
    bool m_bLoading = false;
};

}  // namespace tickora
