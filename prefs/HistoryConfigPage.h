// The History page: whether price history is recorded, and the intraday and end-of-day
// directories with their "..." pickers. Before the user goes on, both directories must exist
// (a missing one is created when the user agrees) and neither may be a directory whose other
// files the daily purge could reach.
#pragma once

#include "prefs/ConfigPage.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tickora {

class CHistoryConfigPage : public CConfigPage {
    Q_OBJECT
public:
    explicit CHistoryConfigPage(IPrefsFrame& frame, QWidget* parent = nullptr);

    QCheckBox* m_logging;
    QLineEdit* m_intraday;
    QLineEdit* m_endOfDay;
    QPushButton* m_browseIntraday;
    QPushButton* m_browseEndOfDay;
    QCheckBox* m_purgeDaily;
    QCheckBox* m_promptOnExit;

protected:
    void Load() override;
    bool Validate() override;
    void Store() override;

private:
    void UpdateEnabled();
    void Browse(QLineEdit* edit);

    bool m_bLoading = false;
};

}  // namespace tickora
