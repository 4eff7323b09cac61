/*
 * Moves the general and number display options between their widgets and the settings. Load fills
 * the widgets, OnDisplayChanged reacts to edits of the display mode and precision, and Store
 * writes everything back after Validate has accepted the precision. The display options are
 * compared with the settings first, so the frame is told of a new format only when one of them
 * differs. m_nSavedPrecision holds the last acceptable precision, to which a refused entry
 * returns.
 */
#include "prefs/GeneralConfigPage.h"

#include "model/PreferenceChecks.h"
#include "prefs/NumberSpin.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tickora {

CGeneralConfigPage::CGeneralConfigPage(IPrefsFrame& frame, QWidget* parent)
    : CConfigPage(QStringLiteral("General"), frame, QStringLiteral("prefs_general"), parent)
{
    auto* general = new QGroupBox(QStringLiteral("General Options"));
    m_confirmDelete = new QCheckBox(QStringLiteral("Confirm &deleting symbol"));
    m_confirmRename = new QCheckBox(QStringLiteral("Confirm &renaming symbol"));
    m_upperCase = new QCheckBox(QStringLiteral("Force symbols to &upper-case"));
    m_autoSave = new QCheckBox(QStringLiteral("&Auto-save document on exit"));
    m_trayIcon = new QCheckBox(QStringLiteral("Icon in system &tray"));
    auto* g = new QVBoxLayout(general);
    for (QCheckBox* c : {m_confirmDelete, m_confirmRename, m_upperCase, m_autoSave, m_trayIcon})
        g->addWidget(c);

    auto* display = new QGroupBox(QStringLiteral("Numeric Display Options"));
    m_fractions = new QRadioButton(QStringLiteral("Display as &fractions"));
    m_decimals = new QRadioButton(QStringLiteral("Display as d&ecimals"));
    // The group makes the two radio buttons exclusive and gives them one common signal. Its ids
    // match the stored m_nFractions for decimals (1), but Load and Store ask the buttons
    // themselves.
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_fractions, 0);
    modes->addButton(m_decimals, 1);
    m_precision = new CNumberSpin(0, kMaxPrecision, 1);
    auto* precisionLabel = new QLabel(QStringLiteral("&Precision:"));
    precisionLabel->setBuddy(m_precision);
    m_showZero = new QCheckBox(QStringLiteral("Show &zero values"));
    m_thousands = new QCheckBox(QStringLiteral("&Separate thousands"));
    m_vol100s = new QCheckBox(QStringLiteral("&Volumes in 100's"));
    auto* d = new QGridLayout(display);
    d->addWidget(m_fractions, 0, 0, 1, 3);
    d->addWidget(m_decimals, 1, 0, 1, 3);
    auto* precisionRow = new QHBoxLayout;
    precisionRow->addSpacing(20);
    precisionRow->addWidget(precisionLabel);
    precisionRow->addWidget(m_precision);
    precisionRow->addWidget(new QLabel(QStringLiteral("digits")));
    precisionRow->addStretch();
    d->addLayout(precisionRow, 2, 0, 1, 3);
    d->addWidget(m_showZero, 3, 0, 1, 3);
    d->addWidget(m_thousands, 4, 0, 1, 3);
    d->addWidget(m_vol100s, 5, 0, 1, 3);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(general, 0, Qt::AlignTop);
    layout->addWidget(display, 0, Qt::AlignTop);

    // The handler also runs when Load calls setChecked, so it reports a change only outside
    // loading.
    for (QCheckBox* c : {m_confirmDelete, m_confirmRename, m_upperCase, m_autoSave, m_trayIcon,
                         m_showZero, m_thousands, m_vol100s})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (!m_bLoading)
                Changed();
        });
    // This signal comes from clicks and not from setChecked, so choosing the mode in Load does not
    // trigger it. The precision field's textChanged does fire for setValue, which is why
    // OnDisplayChanged tests m_bLoading.
    connect(modes, &QButtonGroup::idClicked, this, [this] { OnDisplayChanged(); });
    connect(m_precision, &QSpinBox::textChanged, this, [this] { OnDisplayChanged(); });
}

void CGeneralConfigPage::Load()
{
    m_bLoading = true;
    const CSettings& s = m_frame.Settings();
    m_confirmDelete->setChecked(s.m_bConfirmSymDelete);
    m_confirmRename->setChecked(s.m_bConfirmSymRename);
    m_upperCase->setChecked(s.m_bForceUpper);
    m_autoSave->setChecked(s.m_bSaveOnExit);
    m_trayIcon->setChecked(s.m_bSysTray);
    // Without a tray the box keeps its stored value but cannot be changed.
    m_trayIcon->setEnabled(m_frame.TrayAvailable());
    (s.m_nFractions == 1 ? m_decimals : m_fractions)->setChecked(true);
    m_precision->setValue(s.m_nPrecision);
    // Gives OnDisplayChanged a value to return to if the very first digit typed is refused.
    m_nSavedPrecision = s.m_nPrecision;
    m_showZero->setChecked(s.m_bShowZero);
    m_thousands->setChecked(s.m_bThousands);
    m_vol100s->setChecked(s.m_bVol100s);
    // Has to follow the choice of radio button above, since the precision can be edited only in
    // decimal mode.
    m_precision->setEnabled(m_decimals->isChecked());
    m_bLoading = false;
}

// Runs for a click on either mode and for each change of the precision text. It returns before
// reporting a change when the entry is refused.
void CGeneralConfigPage::OnDisplayChanged()
{
    if (m_bLoading || !IsLoaded())
        return;
    m_precision->setEnabled(m_decimals->isChecked());
    int precision = 0;
    QString message;
    const bool bTyped = m_precision->Check(precision, message);
    // An empty field is not refused here, so the user can delete the digit before typing another;
    // Validate checks the field later. In fraction mode a bad number is not refused here either.
    if (m_decimals->isChecked() && !bTyped && !m_precision->cleanText().isEmpty()) {
        // A digit above the bound is refused at once; the last good value comes back.
        m_bLoading = true;
        m_precision->setValue(m_nSavedPrecision);
        m_bLoading = false;
        Tell(PrecisionMessage().c_str(), IPrefsFrame::MessageIcon::Information);
        return;
    }
    // If 2 is accepted and the next digit is refused, the field goes back to 2.
    if (bTyped)
        m_nSavedPrecision = precision;
    Changed();
}

bool CGeneralConfigPage::Validate()
{
    int precision = 0;
    // The number is only checked here and then dropped; Store reads it from the field again. The
    // check applies in fraction mode too.
    return CheckNumber(m_precision, precision);
}

void CGeneralConfigPage::Store()
{
    CSettings& s = m_frame.Settings();
    s.m_bConfirmSymDelete = m_confirmDelete->isChecked();
    s.m_bConfirmSymRename = m_confirmRename->isChecked();
    s.m_bForceUpper = m_upperCase->isChecked();
    s.m_bSaveOnExit = m_autoSave->isChecked();
    // When no tray is available the box is disabled but still holds the value from Load, so the
    // stored choice survives.
    s.m_bSysTray = m_trayIcon->isChecked();
    if (m_frame.TrayAvailable())
        m_frame.ShowTrayIcon(s.m_bSysTray);

    // Validate has passed, so the typed precision is within the bound.
    int precision = s.m_nPrecision;
    QString unused;
    m_precision->Check(precision, unused);
    const int fractions = m_decimals->isChecked() ? 1 : 0;
    // All five display options are compared before any is written, because writing them first
    // would hide the difference. Going from fractions to decimals changes 0 to 1 and so leads to
    // one DisplayFormatChanged call, made after the settings hold the new values.
    if (fractions != s.m_nFractions || precision != s.m_nPrecision ||
        m_showZero->isChecked() != s.m_bShowZero || m_thousands->isChecked() != s.m_bThousands ||
        m_vol100s->isChecked() != s.m_bVol100s) {
        s.m_nFractions = fractions;
        s.m_nPrecision = precision;
        s.m_bShowZero = m_showZero->isChecked();
        s.m_bThousands = m_thousands->isChecked();
        s.m_bVol100s = m_vol100s->isChecked();
        m_frame.DisplayFormatChanged();
    }
}

}  // namespace tickora
