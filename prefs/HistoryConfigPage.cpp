/*
 * Edits the history recording options and the two directories it uses. Load replaces an empty
 * directory setting with the default text, the user types or picks another through Browse, and
 * Validate passes the texts to CheckHistoryDirectories, which can ask and tell the user things
 * through this page. Store then writes the texts as they stand and notifies the frame. The logging
 * box governs whether the other controls are enabled.
 */
#include "prefs/HistoryConfigPage.h"

#include "model/HistoryFile.h"
#include "model/PreferenceChecks.h"
#include "model/Strings.h"
#include "platform/Codec.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tickora {

namespace {

// Long enough for the absolute paths a desktop's home directory gives.
constexpr int kDirectoryChars = 1024;

}  // namespace

CHistoryConfigPage::CHistoryConfigPage(IPrefsFrame& frame, QWidget* parent)
    : CConfigPage(QStringLiteral("History"), frame, QStringLiteral("history"), parent)
{
    auto* config = new QGroupBox(QStringLiteral("Configuration"));
    m_logging = new QCheckBox(QStringLiteral("&Enable history logging during market hours"));
    m_intraday = new QLineEdit;
    m_endOfDay = new QLineEdit;
    // Both fields get the same character limit and a width of about 36 letters, measured in the
    // current font so that it follows the desktop's text size.
    for (QLineEdit* e : {m_intraday, m_endOfDay}) {
        e->setMaxLength(kDirectoryChars);
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 36);
    }
    m_browseIntraday = new QPushButton(QStringLiteral("..."));
    m_browseEndOfDay = new QPushButton(QStringLiteral("..."));
    // The buttons show only dots, so a screen reader needs these names to tell them apart.
    m_browseIntraday->setAccessibleName(QStringLiteral("Choose intraday directory"));
    m_browseEndOfDay->setAccessibleName(QStringLiteral("Choose end-of-day directory"));
    auto* intradayLabel = new QLabel(QStringLiteral("&Intraday directory:"));
    intradayLabel->setBuddy(m_intraday);
    auto* endOfDayLabel = new QLabel(QStringLiteral("E&nd-of-day directory:"));
    endOfDayLabel->setBuddy(m_endOfDay);
    m_purgeDaily = new QCheckBox(QStringLiteral("&Purge daily"));
    m_promptOnExit = new QCheckBox(QStringLiteral("Prompt for &save on exit"));

    auto* g = new QGridLayout(config);
    g->addWidget(m_logging, 0, 0, 1, 3);
    g->addWidget(intradayLabel, 1, 0);
    g->addWidget(m_intraday, 1, 1);
    g->addWidget(m_browseIntraday, 1, 2);
    g->addWidget(endOfDayLabel, 2, 0);
    g->addWidget(m_endOfDay, 2, 1);
    g->addWidget(m_browseEndOfDay, 2, 2);
    g->addWidget(m_purgeDaily, 3, 1);
    g->addWidget(m_promptOnExit, 4, 1);
    g->setColumnStretch(1, 1);
    auto* note = new QLabel(QStringLiteral("(Note: Updates during market hours must be enabled)"));
    note->setWordWrap(true);
    g->addWidget(note, 5, 0, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(config);
    layout->addStretch();

    // Load sets these boxes as well; the flag keeps that from being taken for an edit.
    for (QCheckBox* c : {m_logging, m_purgeDaily})
        connect(c, &QCheckBox::toggled, this, [this] {
            if (m_bLoading)
                return;
            UpdateEnabled();
            Changed();
        });
    connect(m_promptOnExit, &QCheckBox::toggled, this, [this] {
        if (!m_bLoading)
            Changed();
    });
    // This signal comes from typing only. Text set by code does not raise it, so Load needs no
    // guard for these fields and Browse has to call Changed itself.
    for (QLineEdit* e : {m_intraday, m_endOfDay})
        connect(e, &QLineEdit::textEdited, this, [this] { Changed(); });
    connect(m_browseIntraday, &QPushButton::clicked, this, [this] { Browse(m_intraday); });
    connect(m_browseEndOfDay, &QPushButton::clicked, this, [this] { Browse(m_endOfDay); });
}

// Disabling a control does not clear it: with logging off the directories and both options keep
// their values, and Store still writes them.
void CHistoryConfigPage::UpdateEnabled()
{
    const bool on = m_logging->isChecked();
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_intraday, m_endOfDay, m_browseIntraday, m_browseEndOfDay,
                                         m_purgeDaily, m_promptOnExit})
        w->setEnabled(on);
}

void CHistoryConfigPage::Load()
{
    m_bLoading = true;
    const CSettings& s = m_frame.Settings();
    m_logging->setChecked(s.m_bAutoExport);
    // Empty settings show the folders the history writer uses for them.
    m_intraday->setText(FromAnsi(s.m_strAutoExportDirDaily.empty()
                                     ? std::string(LoadString(IDS_INTRADAY_DIR))
                                     : s.m_strAutoExportDirDaily));
    m_endOfDay->setText(FromAnsi(s.m_strAutoExportDirEndDay.empty()
                                     ? std::string(LoadString(IDS_ENDOFDAY_DIR))
                                     : s.m_strAutoExportDirEndDay));
    m_purgeDaily->setChecked(s.m_bAutoExportPurgeDaily);
    m_promptOnExit->setChecked(s.m_bSaveOnExitEndOfDay);
    // The toggled handler returned early during loading, so the enabled state is set here from the
    // logging box.
    UpdateEnabled();
    m_bLoading = false;
}

// Serves both picker buttons; the argument says which field to read and to fill.
void CHistoryConfigPage::Browse(QLineEdit* edit)
{
    // The picker opens where the text points; nothing typed elsewhere on the page is touched.
    const QString start =
        FromAnsi(MakeHistoryDirectory(ToAnsi(edit->text()), m_frame.DataDirectory()));
    const QString chosen = m_frame.ChooseDirectory(this, start);
    // An empty result means no directory was chosen; the field keeps its text and no change is
    // reported.
    if (chosen.isEmpty())
        return;
    edit->setText(QDir::toNativeSeparators(chosen));
    Changed();
}

// Works on the texts in the fields, not on the settings, so a refused directory never reaches the
// settings through this page.
bool CHistoryConfigPage::Validate()
{
    HistoryDirectoryInput in;
    in.bLogging = m_logging->isChecked();
    in.strIntraday = ToAnsi(m_intraday->text());
    in.strEndOfDay = ToAnsi(m_endOfDay->text());
    in.strProgramDirectory = m_frame.ProgramDirectory();
    in.strDataDirectory = m_frame.DataDirectory();
    HistoryDirectoryPrompts prompts;
    // The check itself knows nothing of widgets. These two functions turn its questions and
    // messages into the page's dialogs and convert the text encoding on the way. They hold this,
    // which is sound because prompts lives only for this call.
    prompts.ask = [this](const std::string& q) { return Ask(FromAnsi(q)); };
    prompts.tell = [this](const std::string& m) { Tell(FromAnsi(m)); };
    return CheckHistoryDirectories(in, prompts);
}

void CHistoryConfigPage::Store()
{
    CSettings& s = m_frame.Settings();
    s.m_bAutoExport = m_logging->isChecked();
    // The text is stored as typed, without the resolving done in Browse.
    s.m_strAutoExportDirDaily = ToAnsi(m_intraday->text());
    s.m_strAutoExportDirEndDay = ToAnsi(m_endOfDay->text());
    s.m_bAutoExportPurgeDaily = m_purgeDaily->isChecked();
    s.m_bSaveOnExitEndOfDay = m_promptOnExit->isChecked();
    // Comes last so that the frame finds the new directories in the settings when it is notified.
    m_frame.HistoryDirectoriesChanged();
}

}  // namespace tickora
