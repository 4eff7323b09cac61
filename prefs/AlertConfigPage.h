// The Price Alerts page: what the window does when a symbol crosses an alert limit (nothing,
// flash, come to the top, beep, play a wave file) and whether a beep or sound repeats. Its
// Test button plays the chosen file and says plainly why one cannot be played.
#pragma once

#include "prefs/ConfigPage.h"

#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;

namespace tickora {

class CAlertSound;
class CNumberSpin;

class CAlertConfigPage : public CConfigPage {
    Q_OBJECT
public:
    explicit CAlertConfigPage(IPrefsFrame& frame, QWidget* parent = nullptr);
    ~CAlertConfigPage() override;

    QRadioButton* m_types[5];
    QLabel* m_file;
    QPushButton* m_select;
    QPushButton* m_test;
    QRadioButton* m_once;
    QRadioButton* m_repeat;
    CNumberSpin* m_seconds;

    // The file the page holds (the label may show it shortened).
    QString WaveFile() const { return m_strWaveFile; }

protected:
    void Load() override;
    bool Validate() override;
    void Store() override;

private:
    int AlertType() const;
    void UpdateAlertControls();
    void OnSelectFile();
    void OnTest();
    void ShowFile();

    QString m_strWaveFile;
    int m_nSeconds = 0;
    bool m_bLoading = false;
    std::unique_ptr<CAlertSound> m_sound;
};

}  // namespace tickora
