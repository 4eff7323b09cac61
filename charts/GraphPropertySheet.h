// The chart's "Graph Properties" sheet: one "General" page with the grid lines and the
// points of the moving average. OK and Cancel only; the settings change on OK.
#pragma once

#include "controls/PropertySheet.h"

class QCheckBox;
class QSpinBox;

namespace tickora {

struct CSettings;

class CGraphGenPage : public CPropertyPage {
    Q_OBJECT
public:
    explicit CGraphGenPage(CSettings& settings, QWidget* parent = nullptr);

    void OnSetActive() override;
    bool OnKillActive() override;
    bool OnApply() override;

    QCheckBox* HorizontalGrid() const { return m_hgrid; }
    QCheckBox* VerticalGrid() const { return m_vgrid; }
    QSpinBox* AveragePoints() const { return m_points; }

private:
    void ToControls();
    void OnChanged();

    CSettings& m_settings;
    QCheckBox* m_hgrid;
    QCheckBox* m_vgrid;
    QSpinBox* m_points;
    int m_nHGrid = 0;
    int m_nVGrid = 0;
    int m_nAvgPoints = 0;
    bool m_bLoading = false;
};

class CGraphPropertySheet : public CPropertySheet {
    Q_OBJECT
public:
    explicit CGraphPropertySheet(CSettings& settings, QWidget* parent = nullptr);
    CGraphGenPage* GeneralPage() const { return m_page; }

private:
    CGraphGenPage* m_page;
};

}  // namespace tickora
