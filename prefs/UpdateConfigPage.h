// The Updates page: the automatic-update mode, the update interval, the retry delay for
// symbols whose last request failed, the market hours, and the weekend and current-category
// limits. The one-second scheduler follows the applied values at once.
#pragma once

#include "model/PreferenceChecks.h"
#include "prefs/ConfigPage.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace tickora {

class CNumberSpin;

class CUpdateConfigPage : public CConfigPage {
    Q_OBJECT
public:
    explicit CUpdateConfigPage(IPrefsFrame& frame, QWidget* parent = nullptr);

    QRadioButton* m_modes[3];
    CNumberSpin* m_interval;
    CNumberSpin* m_retry;
    QLineEdit* m_open;
    QLineEdit* m_close;
    QCheckBox* m_currentCategory;
    QCheckBox* m_noWeekends;

protected:
    void Load() override;
    bool Validate() override;
    void Store() override;

private:
    int Mode() const;
    void UpdateEnabled();

    bool m_bLoading = false;
    // What Validate read, for Store.
    MarketTimes m_times;
    int m_nInterval = 0;
    int m_nRetry = 0;
};

}  // namespace tickora
