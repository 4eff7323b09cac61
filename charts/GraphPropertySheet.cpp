/*
 * Builds the graph settings page and moves its values between the controls and the settings. The
 * page keeps its own copy of the three values: the constructor fills it from the settings,
 * ToControls shows it, and OnApply takes the controls into it and on into the settings. Until
 * OnApply runs, the settings stay as they were. The page holds the settings by reference, so they
 * must outlive it.
 */
#include "charts/GraphPropertySheet.h"

#include "model/Settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tickora {

namespace {

// One digit typed freely (0 too), while the arrows keep to 1 to 9.
class CPointsSpinBox : public QSpinBox {
public:
    explicit CPointsSpinBox(QWidget* parent) : QSpinBox(parent)
    {
        setRange(0, 9);
        // One character with the range 0 to 9 leaves an emptied field as the input that
        // OnKillActive has to catch.
        lineEdit()->setMaxLength(1);
    }
    // A typed 0 steps to 1 in either direction, and a large step stops at 9.
    void stepBy(int steps) override { setValue(std::clamp(value() + steps, 1, 9)); }

protected:
    // At 0 and at 1 just the up arrow works, at 9 just the down arrow.
    StepEnabled stepEnabled() const override
    {
        StepEnabled e = StepNone;
        if (value() < 9)
            e |= StepUpEnabled;
        if (value() > 1)
            e |= StepDownEnabled;
        return e;
    }
};

}  // namespace

CGraphGenPage::CGraphGenPage(CSettings& settings, QWidget* parent)
    : CPropertyPage(QStringLiteral("General"), parent),
      m_settings(settings),
      m_hgrid(new QCheckBox(QStringLiteral("Enable horizontal grid lines"))),
      m_vgrid(new QCheckBox(QStringLiteral("Enable vertical grid lines"))),
      m_points(new CPointsSpinBox(this))
{
    auto* grid = new QGroupBox(QStringLiteral("Grid"));
    auto* gridLayout = new QVBoxLayout(grid);
    gridLayout->addWidget(m_hgrid);
    gridLayout->addWidget(m_vgrid);
    auto* curves = new QGroupBox(QStringLiteral("Curves"));
    auto* curveLayout = new QHBoxLayout(curves);
    curveLayout->addWidget(new QLabel(QStringLiteral("Moving average over")));
    curveLayout->addWidget(m_points);
    curveLayout->addWidget(new QLabel(QStringLiteral("points")));
    curveLayout->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    layout->addWidget(curves);
    layout->addStretch();

    m_nHGrid = settings.m_bGraphHGrid ? 1 : 0;
    m_nVGrid = settings.m_bGraphVGrid ? 1 : 0;
    m_nAvgPoints = settings.m_nGraphAvgPoints;
    // Filled before the signals are connected, so opening the page does not mark it as modified.
    ToControls();
    connect(m_hgrid, &QCheckBox::clicked, this, &CGraphGenPage::OnChanged);
    connect(m_vgrid, &QCheckBox::clicked, this, &CGraphGenPage::OnChanged);
    // textChanged also fires when the field is emptied, which leaves no new value to report.
    connect(m_points, &QSpinBox::textChanged, this, &CGraphGenPage::OnChanged);
}

void CGraphGenPage::ToControls()
{
    // setValue emits textChanged just as typing does; the flag keeps OnChanged from taking that
    // for an edit.
    m_bLoading = true;
    m_hgrid->setChecked(m_nHGrid != 0);
    m_vgrid->setChecked(m_nVGrid != 0);
    m_points->setValue(m_nAvgPoints);
    m_bLoading = false;
}

void CGraphGenPage::OnSetActive()
{
    // Edits not yet applied survive a change of page; otherwise the kept values are shown again.
    if (!IsModified())
        ToControls();
}

void CGraphGenPage::OnChanged()
{
    if (!m_bLoading)
        SetModified();
}

bool CGraphGenPage::OnKillActive()
{
    // False for an empty field. The user is sent back to it and the page refuses to be left.
    if (m_points->hasAcceptableInput())
        return true;
    QMessageBox::warning(this, window()->windowTitle(), QStringLiteral("Please enter an integer."));
    m_points->setFocus();
    return false;
}

bool CGraphGenPage::OnApply()
{
    m_nHGrid = m_hgrid->isChecked() ? 1 : 0;
    m_nVGrid = m_vgrid->isChecked() ? 1 : 0;
    m_nAvgPoints = m_points->value();
    m_settings.m_bGraphHGrid = m_nHGrid != 0;
    m_settings.m_bGraphVGrid = m_nVGrid != 0;
    m_settings.m_nGraphAvgPoints = m_nAvgPoints;
    SetModified(false);
    return true;
}

CGraphPropertySheet::CGraphPropertySheet(CSettings& settings, QWidget* parent)
    : CPropertySheet(QStringLiteral("Graph Properties"), parent),
      m_page(new CGraphGenPage(settings))
{
    AddPage(m_page);
    ApplyButton()->hide();
}

}  // namespace tickora
