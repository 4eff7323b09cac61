#include "shell/PrefsFeature.h"

#include "model/Hints.h"
#include "shell/AlertState.h"
#include "shell/AppPaths.h"
#include "shell/HelpTopics.h"
#include "shell/MainFrame.h"
#include "ticker/TickerCommands.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace tickora {

CPrefsFeature::CPrefsFeature(CMainFrame& frame) : m_frame(frame), m_commands(*this, &frame) {}

CSettings& CPrefsFeature::Settings()
{
    return m_frame.Settings();
}

CQuoteServerList& CPrefsFeature::Servers()
{
    return m_frame.Servers();
}

bool CPrefsFeature::TrayAvailable() const
{
    return m_frame.TrayAvailable();
}

void CPrefsFeature::ShowTrayIcon(bool bShow)
{
    m_frame.ShowTrayIcon(bShow);
}

void CPrefsFeature::DisplayFormatChanged()
{
    // Number texts are made from the settings at paint time; every row repaints.
    m_frame.Document().UpdateAllViews(nullptr, HINT_SYMBOL_ALL);
}

void CPrefsFeature::UpdateScheduleChanged()
{
    m_frame.Scheduler().UpdateAutoState(m_frame.TickSettings());
}

void CPrefsFeature::HistoryDirectoriesChanged()
{
    // The history writer resolves its directories from the settings at every write.
}

void CPrefsFeature::AlertTypeChanged(int nOldType)
{
    if (nOldType == ALERT_FLASH)
        m_frame.FlashTrayIcon(false);
}

void CPrefsFeature::SelectQuoteServer(int nId)
{
    m_frame.SelectQuoteServer(nId);
    // Symbols that failed at the old service get their chance at the new one.
    if (m_frame.Updates())
        m_frame.Updates()->ClearUpdateErrors();
}

void CPrefsFeature::ServerListChanged()
{
    m_frame.UpdateServerCombo();
}

void CPrefsFeature::NetworkLimitsChanged()
{
    // The update queue reads the connection limit, the drop time and multi-quote at every
    // dispatch and sweep; the next tick works with the new values.
}

std::string CPrefsFeature::ProgramDirectory() const
{
    return QDir::toNativeSeparators(tickora::ProgramDirectory()).toStdString();
}

std::string CPrefsFeature::DataDirectory() const
{
    return QDir::toNativeSeparators(tickora::DataDirectory()).toStdString();
}

IDialUp* CPrefsFeature::DialUp()
{
    return m_frame.DialUpService();
}

CPropertyPage* CPrefsFeature::CreateTickerPage()
{
    CTickerCommands* ticker = m_frame.Ticker();
    return ticker ? ticker->CreatePreferencesPage() : nullptr;
}

void CPrefsFeature::SaveSettings()
{
    m_frame.SaveSettings();
}

int CPrefsFeature::RunModal(const std::function<int()>& dialog)
{
    return m_frame.RunModal(dialog);
}

void CPrefsFeature::ShowHelp(const QString& topic)
{
    const QString file = FindReadOnlyFile(QString::fromLatin1(kHelpFileName));
    if (file.isEmpty())
        return;
    QUrl url = QUrl::fromLocalFile(file);
    if (!topic.isEmpty())
        url.setFragment(topic);
    QDesktopServices::openUrl(url);
}

}  // namespace tickora
