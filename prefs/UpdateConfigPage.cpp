/*
 * Edits the automatic-update settings: Load fills the controls, Validate turns their texts into
 * numbers, and Store writes those numbers to the settings and then notifies the frame. Validate
 * leaves its results in m_times, m_nInterval and m_nRetry, and Store reads them from there, so it
 * must follow a successful Validate. The chosen radio button is the mode, and it also decides
 * whether the market hours can be edited.
 */
#include "prefs/UpdateConfigPage.h"

#include "model/PreferenceChecks.h"
#include "prefs/NumberSpin.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tickora {

namespace {

// Pads both parts to two digits, so 9 and 5 give "09:05", which just fits the five characters the
// time fields accept.
QString TimeText(int hour, int minute)
{
    return QStringLiteral("%1:%2")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

}  // namespace

CUpdateConfigPage::CUpdateConfigPage(IPrefsFrame& frame, QWidget* parent)
    : CConfigPage(QStringLiteral("Updates"), frame, QStringLiteral("updates"), parent)
{
    auto* automatic = new QGroupBox(QStringLiteral("Automatic updates"));
    m_modes[0] = new QRadioButton(QStringLiteral("&Disable automatic updates"));
    m_modes[1] = new QRadioButton(QStringLiteral("Enable automatic updates at &all times"));
    m_modes[2] = new QRadioButton(QStringLiteral("Enable automatic updates during &market hours"));
    auto* modes = new QButtonGroup(this);
    auto* a = new QGridLayout(automatic);
    for (int i = 0; i < 3; ++i) {
        // The array index serves as the mode number throughout: it is the button's id, its grid
        // row, and the value kept in m_nAutoUpdate.
        modes->addButton(m_modes[i], i);
        a->addWidget(m_modes[i], i, 0, 1, 5);
    }
    m_open = new QLineEdit;
    m_close = new QLineEdit;
    for (QLineEdit* e : {m_open, m_close}) {
        e->setMaxLength(5);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    }
    auto* openLabel = new QLabel(QStringLiteral("&Open:"));
    openLabel->setBuddy(m_open);
    auto* closeLabel = new QLabel(QStringLiteral("&Close:"));
    closeLabel->setBuddy(m_close);
    auto* hours = new QHBoxLayout;
    hours->addSpacing(20);
    hours->addWidget(openLabel);
    hours->addWidget(m_open);
    hours->addSpacing(12);
    hours->addWidget(closeLabel);
    hours->addWidget(m_close);
    hours->addStretch();
    a->addLayout(hours, 3, 0, 1, 5);
    auto* note = new QLabel(QStringLiteral("(Specify market hours as HH:MM 24-hour local time.)"));
    note->setWordWrap(true);
    a->addWidget(note, 4, 0, 1, 5);

    // Both fields offer 0 to 999 and take three characters, so the typing limit matches the
    // largest number offered.
    m_interval = new CNumberSpin(0, 999, 3);
    m_retry = new CNumberSpin(0, 999, 3);
    auto* intervalLabel = new QLabel(QStringLiteral("Update current symbols &every"));
    intervalLabel->setBuddy(m_interval);
    auto* retryLabel = new QLabel(QStringLiteral("Update &unknown symbols after"));
    retryLabel->setBuddy(m_retry);
    m_currentCategory = new QCheckBox(QStringLiteral("Update only current ca&tegory"));
    m_noWeekends = new QCheckBox(QStringLiteral("Disable on &weekends"));

    auto* times = new QGridLayout;
    times->addWidget(intervalLabel, 0, 0);
    times->addWidget(m_interval, 0, 1);
    times->addWidget(new QLabel(QStringLiteral("minutes")), 0, 2);
    times->addWidget(retryLabel, 1, 0);
    times->addWidget(m_retry, 1, 1);
    times->addWidget(new QLabel(QStringLiteral("minutes")), 1, 2);
    times->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(automatic);
    layout->addLayout(times);
    layout->addWidget(m_currentCategory);
    layout->addWidget(m_noWeekends);
    layout->addStretch();

    // idClicked comes from the user's clicks and not from setChecked, so Load has to call
    // UpdateEnabled itself.
    connect(modes, &QButtonGroup::idClicked, this, [this] {
        UpdateEnabled();
        Changed();
    });
    for (QLineEdit* e : {m_open, m_close})
        connect(e, &QLineEdit::textEdited, this, [this] { Changed(); });
    // textChanged also fires when Load calls setValue, hence the flag. The signal follows the
    // text, so typing is reported along with the arrows.
    for (CNumberSpin* s : {m_interval, m_retry})
        connect(s, &QSpinBox::textChanged, this, [this] {
            if (!m_bLoading)
                Changed();
        });
    for (QCheckBox* c : {m_currentCategory, m_noWeekends})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (!m_bLoading)
                Changed();
        });
}

// Gives the index of the checked button, 0 to 2, or -1 when none is checked, which can be the case
// after Load met a stored mode outside that range.
int CUpdateConfigPage::Mode() const
{
    for (int i = 0; i < 3; ++i)
        if (m_modes[i]->isChecked())
            return i;
    return -1;
}

void CUpdateConfigPage::UpdateEnabled()
{
    // The times stay (and are checked) in every mode; only mode 2 uses them.
    m_open->setEnabled(Mode() == 2);
    m_close->setEnabled(Mode() == 2);
}

void CUpdateConfigPage::Load()
{
    // Held until the end of Load so that the spin boxes and check boxes set below do not report a
    // change by the user.
    m_bLoading = true;
    const CSettings& s = m_frame.Settings();
    m_open->setText(TimeText(s.m_nMarketOpenHour, s.m_nMarketOpenMin));
    m_close->setText(TimeText(s.m_nMarketCloseHour, s.m_nMarketCloseMin));
    m_interval->setValue(s.m_nUpdateInterval);
    m_retry->setValue(s.m_nUpdateUnknown);
    // The test keeps a stored mode such as 3 from indexing past the three buttons; in that case
    // the buttons are left as they are.
    if (s.m_nAutoUpdate >= 0 && s.m_nAutoUpdate <= 2)
        m_modes[s.m_nAutoUpdate]->setChecked(true);
    m_currentCategory->setChecked(s.m_bUpdateCurrentCategory);
    m_noWeekends->setChecked(s.m_bUpdateNoWeekends);
    // Must come after the mode button is set, because it reads the mode back from the buttons.
    UpdateEnabled();
    m_bLoading = false;
}

bool CUpdateConfigPage::Validate()
{
    // The mode goes along with both texts, and m_times is passed to receive the parsed hours for
    // Store.
    const std::string message = CheckMarketHours(m_open->text().toStdString(),
                                                 m_close->text().toStdString(), Mode(), m_times);
    if (!message.empty()) {
        Tell(QString::fromStdString(message));
        return false;
    }
    // The interval is checked first; if it is refused, the retry field is not looked at, so the
    // user deals with one field at a time.
    return CheckNumber(m_interval, m_nInterval) && CheckNumber(m_retry, m_nRetry);
}

void CUpdateConfigPage::Store()
{
    // The times and both numbers come from the members set during Validate, not from the controls
    // again; the check boxes and the mode have nothing to parse and are read directly.
    CSettings& s = m_frame.Settings();
    s.m_nMarketCloseHour = m_times.nCloseHour;
    s.m_nMarketCloseMin = m_times.nCloseMin;
    s.m_nMarketOpenHour = m_times.nOpenHour;
    s.m_nMarketOpenMin = m_times.nOpenMin;
    s.m_nUpdateInterval = m_nInterval;
    s.m_nUpdateUnknown = m_nRetry;
    s.m_bUpdateCurrentCategory = m_currentCategory->isChecked();
    s.m_bUpdateNoWeekends = m_noWeekends->isChecked();
    // With no button checked Mode is -1, and the stored mode is kept instead of being replaced by
    // it.
    if (Mode() >= 0)
        s.m_nAutoUpdate = Mode();
    // Comes last so that a frame reading the settings in this call finds all the new values.
    m_frame.UpdateScheduleChanged();
}

}  // namespace tickora
