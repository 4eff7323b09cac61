/*
 * Lets the user choose how a price alert shows itself, and copies that choice between the settings
 * and the controls. Load fills the controls, and each click then runs UpdateAlertControls, which
 * enables what fits the chosen type and marks the page modified. Validate puts the checked number
 * of seconds into m_nSeconds, from where Store takes it, so Validate has to run before Store. The
 * chosen file's full path is kept in a member, since the label shows only its name.
 */
#include "prefs/AlertConfigPage.h"

#include "platform/AlertSound.h"
#include "platform/Codec.h"
#include "prefs/NumberSpin.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tickora {

CAlertConfigPage::CAlertConfigPage(IPrefsFrame& frame, QWidget* parent)
    : CConfigPage(QStringLiteral("Price Alerts"), frame, QStringLiteral("alerts"), parent),
      m_sound(std::make_unique<CAlertSound>())
{
    auto* type = new QGroupBox(QStringLiteral("Alert Type"));
    const char* const texts[] = {"&No alerts", "&Flash window", "&Bring window to top", "B&eep",
                                 "&Play .WAV file:"};
    auto* types = new QButtonGroup(this);
    auto* t = new QGridLayout(type);
    for (int i = 0; i < 5; ++i) {
        m_types[i] = new QRadioButton(QString::fromLatin1(texts[i]));
        // The id, the place in m_types and the type number in the settings are the same value, so
        // the order of the texts must not change.
        types->addButton(m_types[i], i);
        t->addWidget(m_types[i], i, 0, 1, 3);
    }
    m_file = new QLabel(QStringLiteral("File Name"));
    m_file->setTextFormat(Qt::PlainText);
    m_file->setFrameShape(QFrame::StyledPanel);
    m_file->setMinimumWidth(m_file->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 30);
    m_select = new QPushButton(QStringLiteral("&Select..."));
    m_test = new QPushButton(QStringLiteral("&Test"));
    t->addWidget(m_file, 5, 0);
    t->addWidget(m_select, 5, 1);
    t->addWidget(m_test, 5, 2);
    t->setColumnStretch(0, 1);

    auto* frequency = new QGroupBox(QStringLiteral("Alert Frequency"));
    m_once = new QRadioButton(QStringLiteral("&Once"));
    m_repeat = new QRadioButton(QStringLiteral("&Repeat every"));
    auto* freq = new QButtonGroup(this);
    freq->addButton(m_once, 0);
    freq->addButton(m_repeat, 1);
    m_seconds = new CNumberSpin(0, 999, 3);
    auto* f = new QGridLayout(frequency);
    f->addWidget(m_once, 0, 0, 1, 3);
    f->addWidget(m_repeat, 1, 0);
    f->addWidget(m_seconds, 1, 1);
    f->addWidget(new QLabel(QStringLiteral("seconds")), 1, 2);
    f->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(type);
    layout->addWidget(frequency);
    layout->addStretch();

    // idClicked comes only from the user's clicks, not from setChecked, so Load does not set it
    // off.
    connect(types, &QButtonGroup::idClicked, this, [this] { UpdateAlertControls(); });
    connect(freq, &QButtonGroup::idClicked, this, [this] { UpdateAlertControls(); });
    // textChanged also comes when Load sets the value, so the flag is needed to tell that from
    // typing.
    connect(m_seconds, &QSpinBox::textChanged, this, [this] {
        if (!m_bLoading)
            Changed();
    });
    connect(m_select, &QPushButton::clicked, this, [this] { OnSelectFile(); });
    connect(m_test, &QPushButton::clicked, this, [this] { OnTest(); });
}

// Defined here because the header only declares CAlertSound, and the unique_ptr needs the full
// type to delete it.
CAlertConfigPage::~CAlertConfigPage() = default;

int CAlertConfigPage::AlertType() const
{
    for (int i = 0; i < 5; ++i)
        if (m_types[i]->isChecked())
            return i;
    // No button is checked, as after loading a type outside 0 to 4.
    return -1;
}

void CAlertConfigPage::ShowFile()
{
    m_file->setText(m_strWaveFile.isEmpty() ? QStringLiteral("File Name")
                                            : QFileInfo(m_strWaveFile).fileName());
    m_file->setToolTip(m_strWaveFile);
}

void CAlertConfigPage::Load()
{
    m_bLoading = true;
    const CSettings& s = m_frame.Settings();
    m_strWaveFile = FromAnsi(s.m_strAlertWavFile);
    ShowFile();
    m_seconds->setValue(s.m_nAlertFrequencySec);
    (s.m_nAlertFrequency == 1 ? m_repeat : m_once)->setChecked(true);
    // A type out of range, such as 7, checks no button; Store then leaves the 7 in the settings
    // unless the user picks a type.
    if (s.m_nAlertType >= 0 && s.m_nAlertType <= 4)
        m_types[s.m_nAlertType]->setChecked(true);
    m_bLoading = false;
    // As the page always has: opening it marks it modified.
    UpdateAlertControls();
}

// Only types 3 (beep) and 4 (wave file) can repeat. With type 3 and Repeat chosen the seconds are
// enabled but Select and Test are not; with type 1 all five controls are disabled.
void CAlertConfigPage::UpdateAlertControls()
{
    const int type = AlertType();
    m_select->setEnabled(type == 4);
    m_test->setEnabled(type == 4 && !m_strWaveFile.isEmpty());
    m_seconds->setEnabled(type > 2 && m_repeat->isChecked());
    m_once->setEnabled(type > 2);
    m_repeat->setEnabled(type > 2);
    Changed();
}

void CAlertConfigPage::OnSelectFile()
{
    // An empty answer means no file was chosen, and the present one is kept.
    const QString chosen = m_frame.ChooseSoundFile(this, m_strWaveFile);
    if (chosen.isEmpty())
        return;
    m_strWaveFile = chosen;
    ShowFile();
    // Enables Test once there is a file to play.
    UpdateAlertControls();
}

void CAlertConfigPage::OnTest()
{
    // The answer may come after the page is gone (the sound output reports late).
    QPointer<CAlertConfigPage> self(this);
    m_sound->Test(m_strWaveFile, [self](const QString& problem) {
        if (self)
            self->Tell(problem, IPrefsFrame::MessageIcon::Warning);
    });
}

bool CAlertConfigPage::Validate()
{
    return CheckNumber(m_seconds, m_nSeconds);
}

void CAlertConfigPage::Store()
{
    CSettings& s = m_frame.Settings();
    // Kept before it is overwritten, to see below whether the type changed.
    const int nOldType = s.m_nAlertType;
    s.m_nAlertFrequency = m_repeat->isChecked() ? 1 : 0;
    s.m_nAlertFrequencySec = m_nSeconds;
    if (AlertType() >= 0)
        s.m_nAlertType = AlertType();
    s.m_strAlertWavFile = ToAnsi(m_strWaveFile);
    // The frame is told last, when all the new values are in the settings, and only if the type
    // differs; a new file or interval alone does not call it.
    if (s.m_nAlertType != nOldType)
        m_frame.AlertTypeChanged(nOldType);
}

}  // namespace tickora
