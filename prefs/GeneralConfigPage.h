// The General page: confirmations, upper-case symbols, saving on exit, the tray icon, and how
// numbers are shown (fractions or decimals with a precision, zero values, thousands
// separators, volumes in hundreds).
#pragma once

#include "prefs/ConfigPage.h"

class QCheckBox;
class QRadioButton;

namespace tickora {

class CNumberSpin;

class CGeneralConfigPage : public CConfigPage {
    Q_OBJECT
public:
    explicit CGeneralConfigPage(IPrefsFrame& frame, QWidget* parent = nullptr);

    QCheckBox* m_confirmDelete;
    QCheckBox* m_confirmRename;
    QCheckBox* m_upperCase;
    QCheckBox* m_autoSave;
    QCheckBox* m_trayIcon;
    QRadioButton* m_fractions;
    QRadioButton* m_decimals;
    CNumberSpin* m_precision;
    QCheckBox* m_showZero;
    QCheckBox* m_thousands;
    QCheckBox* m_vol100s;

protected:
    void Load() override;
    bool Validate() override;
    void Store() override;

private:
    void OnDisplayChanged();

    int m_nSavedPrecision = 0;
    bool m_bLoading = false;
};

}  // namespace tickora
