// The Dial-Up page: whether a connection is opened before quotes are fetched, which of the
// system's connections (NetworkManager's, listed through the dial-up layer), the user name and
// password, whether the password is kept (in the credential store, never the settings file),
// and hanging up after a time without traffic. Properties and New Connection open the system's
// connection editor when it is installed. Without a dial-up service the page offers nothing.
#pragma once

#include "platform/DialUp.h"
#include "prefs/ConfigPage.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tickora {

class CNumberSpin;

class CDialupConfigPage : public CConfigPage {
    Q_OBJECT
public:
    explicit CDialupConfigPage(IPrefsFrame& frame, QWidget* parent = nullptr);

    QCheckBox* m_dial;
    QComboBox* m_entries;
    QPushButton* m_properties;
    QPushButton* m_newConnection;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QCheckBox* m_savePassword;
    QCheckBox* m_close;
    CNumberSpin* m_minutes;

    // The service answered the listing (or turned out absent).
    bool IsListed() const { return m_bListed; }
    bool IsServiceAvailable() const { return m_bAvailable; }

protected:
    void Load() override;
    bool Validate() override;
    void Store() override;

private:
    // Lists the entries and selects wanted (by name) or, when it is not listed, position nPos.
    void FillEntries(const std::string& wanted, int nPos);
    void UpdateEnabled();
    std::string ChosenConnection() const;
    void OnProperties();
    void OnNewConnection();

    IDialUp* m_dialup = nullptr;
    bool m_bAvailable = false;
    bool m_bListed = false;
    bool m_bLoading = false;
    int m_nMinutes = 0;
    std::vector<DialUpEntry> m_list;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tickora
