// The frame the Preferences tests hand the sheet: the settings and the built-in services it
// edits, a record of every effect the pages ask for, scripted answers for the prompts and
// pickers, and a save that goes through the real settings file and credential layer.
#pragma once

#include "model/Settings.h"
#include "platform/CredentialStore.h"
#include "platform/QtSettingsStore.h"
#include "platform/SecretSettings.h"
#include "prefs/ConfigSheet.h"
#include "prefs/PrefsFrame.h"
#include "quotes/QuoteServerList.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace prefstest {

using namespace tickora;

// The service list as the settings code sees it.
class ServerSettings final : public IQuoteServerSettings {
public:
    // Keeps a reference only, so the list has to outlive this object, and every setter changes the
    // live records.
    explicit ServerSettings(CQuoteServerList& l) : m_l(l) {}
    int GetServerCount() const override { return m_l.GetCount(); }
    int GetServerId(int i) const override { return m_l.GetServer(i)->m_nId; }
    bool IsServerEnabled(int i) const override { return m_l.GetServer(i)->m_bEnabled; }
    void SetServerEnabled(int i, bool b) override { m_l.GetServer(i)->m_bEnabled = b; }
    // The arguments change places: the service now at row i moves to position n, and the list
    // takes the position first.
    void SetServerPosition(int i, int n) override { m_l.SetServerPosition(n, m_l.GetServer(i)); }
    std::string GetServerCredential(int i) const override
    {
        return m_l.GetServer(i)->m_strCredentials;
    }
    void SetServerCredential(int i, std::string c) override
    {
        m_l.GetServer(i)->m_strCredentials = std::move(c);
    }

private:
    CQuoteServerList& m_l;
};

class TestFrame : public IPrefsFrame {
public:
    // Members are built in the order they are declared, not in that of this list: directory,
    // settings and services exist before the store, and the credentials before the secrets that
    // use them. The built-in services are added before Load, which goes through them by way of the
    // adapter and would otherwise find none.
    TestFrame()
        : store(dir.filePath(QStringLiteral("Tickora.conf"))),
          servers(list),
          secrets(credentials, store)
    {
        list.AddBuiltinServers();
        programDir = dir.filePath(QStringLiteral("program")).toStdString();
        dataDir = dir.filePath(QStringLiteral("data")).toStdString();
        QDir().mkpath(QString::fromStdString(programDir));
        QDir().mkpath(QString::fromStdString(dataDir));
        secrets.Load(settings, servers);
    }

    CSettings& Settings() override { return settings; }
    CQuoteServerList& Servers() override { return list; }
    bool TrayAvailable() const override { return tray; }
    void ShowTrayIcon(bool b) override { trayShown.push_back(b); }
    void DisplayFormatChanged() override { ++redraws; }
    void UpdateScheduleChanged() override { ++scheduleChanges; }
    void HistoryDirectoriesChanged() override { ++historyChanges; }
    void AlertTypeChanged(int nOld) override { alertChanges.push_back(nOld); }
    // The one effect that also changes the settings, so a test finds the chosen service in
    // m_nQuoteServer rather than in a counter.
    void SelectQuoteServer(int nId) override { settings.m_nQuoteServer = nId; }
    void ServerListChanged() override { ++serverListChanges; }
    void NetworkLimitsChanged() override { ++networkChanges; }
    std::string ProgramDirectory() const override { return programDir; }
    std::string DataDirectory() const override { return dataDir; }
    IDialUp* DialUp() override { return dialup; }
    // Without a factory set by the test there is no ticker page, and the sheet gets null.
    CPropertyPage* CreateTickerPage() override { return tickerPage ? tickerPage() : nullptr; }
    // The free function is named with its full scope because this method hides it. Settings and
    // service order go to the store, the secrets through the credential layer, and Flush comes
    // last so that SettingsFile can read the result from disk.
    void SaveSettings() override
    {
        ::tickora::SaveSettings(settings, store);
        SaveServerOrder(servers, store);
        secrets.Save(settings, servers);
        store.Flush();
        ++saves;
    }
    void ShowHelp(const QString& topic) override { help.push_back(topic); }
    void ShowMessage(QWidget*, const QString& text, MessageIcon) override
    {
        messages.push_back(text.toStdString());
    }
    // The question is recorded before the scripted answer is given, so a test can check the
    // wording for a No as well. The same answer goes to every question.
    bool AskYesNo(QWidget*, const QString& text) override
    {
        questions.push_back(text.toStdString());
        return answer;
    }
    QString ChooseDirectory(QWidget*, const QString& start) override
    {
        pickerStarts.push_back(start);
        return chosenDirectory;
    }
    QString ChooseSoundFile(QWidget*, const QString& start) override
    {
        pickerStarts.push_back(start);
        return chosenSound;
    }

    // Reads the file itself and not the store's memory. A file that can't be opened gives an empty
    // array, so a test looking for something absent should first check that it isn't empty.
    QByteArray SettingsFile() const
    {
        QFile f(store.FileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declared first and so destroyed last: the store still has its directory while it is being
    // torn down.
    QTemporaryDir dir;
    CSettings settings;
    CQuoteServerList list;
    CQtSettingsStore store;
    CMemoryCredentialStore credentials;
    ServerSettings servers;
    CSecretSettings secrets;
    std::string programDir;
    std::string dataDir;
    // Not owned. A test that sets it keeps the service alive for as long as the sheet; null means
    // there is no dial-up service.
    IDialUp* dialup = nullptr;
    std::function<CPropertyPage*()> tickerPage;
    bool tray = true;
    bool answer = true;
    QString chosenDirectory;
    QString chosenSound;

    std::vector<bool> trayShown;
    int redraws = 0;
    int scheduleChanges = 0;
    int historyChanges = 0;
    std::vector<int> alertChanges;
    int serverListChanges = 0;
    int networkChanges = 0;
    int saves = 0;
    std::vector<QString> help;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<QString> pickerStarts;
};

// A sheet shown (not run modally) over the test frame, on a given page.
struct OpenSheet {
    // Built from a frame that is already prepared, since the sheet reads it by reference. It is
    // shown without a modal loop, so the test goes on and can click the controls itself.
    explicit OpenSheet(TestFrame& frame, int page = 0) : sheet(frame)
    {
        sheet.show();
        sheet.SetActivePage(page);
    }
    void Ok() { sheet.OkButton()->click(); }
    // Calls the sheet directly because the result is wanted, while Ok and Cancel click the real
    // buttons.
    bool Apply() { return sheet.Apply(); }
    void Cancel() { sheet.CancelButton()->click(); }
    // A refused OK leaves the sheet visible, which is how the tests tell it from an accepted one.
    bool Open() const { return sheet.isVisible(); }
    CConfigSheet sheet;
};

}  // namespace prefstest
